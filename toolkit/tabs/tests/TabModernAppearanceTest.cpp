// The modern appearances: where they put header, tabs and client area, the
// faces their colour sets paint (accent bars, separators, bordered tabs),
// the navigate buttons' colours and the workspace parts.

#include <gtest/gtest.h>

#include "TabLooksFixture.h"
#include "tests/testkit/testkit.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2012.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2012.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2015.h"
#include "toolkit/tabs/tests/TabClassicHost.h"

namespace {

using classic::Row;

constexpr int kTop = ktpTabPositionTop, kLeft = ktpTabPositionLeft, kBottom = ktpTabPositionBottom,
              kRight = ktpTabPositionRight;

using classic::Geometry;

void ExpectModernGeometry(int nAppearance, const Geometry& g) {
  classic::ExpectGeometry(nAppearance, g);
  SCOPED_TRACE(testing::Message() << "appearance " << nAppearance << ", position " << g.nPosition);
  Row row(nAppearance, g.nPosition, 0);
  // The selected tab is as long as the others: it is neither grown nor moved.
  EXPECT_EQ(row.ItemRect(0).Width() + row.ItemRect(0).Height(), row.ItemRect(1).Width() + row.ItemRect(1).Height());
}

TEST(TabModernGeometry, VisualStudio2012Office2013AndNative) {
  // Header margin 2, 2, 4, 0: a 22-pixel band.
  const Geometry table[] = {
      {kTop, {0, 0, 300, 22}, {2, 2, 72, 22}, {0, 0, 74, 24}, {2, 23, 298, 198}},
      {kLeft, {0, 0, 22, 200}, {2, 2, 22, 72}, {0, 0, 24, 74}, {23, 2, 298, 198}},
      {kBottom, {0, 178, 300, 200}, {2, 178, 72, 198}, {0, 176, 74, 200}, {2, 2, 298, 177}},
      {kRight, {278, 0, 300, 200}, {278, 2, 298, 72}, {276, 0, 300, 74}, {2, 2, 277, 198}},
  };
  for (int nAppearance : {13, 14, 16, 20})
    for (const Geometry& g : table) ExpectModernGeometry(nAppearance, g);
}

TEST(TabModernGeometry, VisualStudio2015To2022StartAtTheEdge) {
  const Geometry table[] = {
      {kTop, {0, 0, 300, 20}, {0, 0, 70, 20}, {-2, -2, 72, 22}, {2, 21, 298, 198}},
      {kLeft, {0, 0, 20, 200}, {0, 0, 20, 70}, {-2, -2, 22, 72}, {21, 2, 298, 198}},
      {kBottom, {0, 180, 300, 200}, {0, 180, 70, 200}, {-2, 178, 72, 202}, {2, 2, 298, 179}},
      {kRight, {280, 0, 300, 200}, {280, 0, 300, 70}, {278, -2, 302, 72}, {2, 2, 279, 198}},
  };
  for (int nAppearance : {15, 17, 18, 19})
    for (const Geometry& g : table) ExpectModernGeometry(nAppearance, g);
}

// Office 2013: only the selected tab has a face, white with a 2-pixel accent
// bar on its outer side and separators on both sides; tabs before it show a
// separator on their near side, tabs after it on their far side, each
// stopping 3 pixels short of the client area.
TEST(TabModernLooks, Office2013AccentBarAndSeparators) {
  const COLORREF kNormal = RGB(255, 255, 255), kAccent = RGB(43, 87, 154), kSeparator = RGB(153, 153, 153),
                 kHeader = RGB(230, 230, 230);
  for (int nPosition : {kTop, kLeft, kBottom, kRight}) {
    SCOPED_TRACE(nPosition);
    Row row(14, nPosition, 1);
    classic::Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    // Points given for a top row as (along, across from the outer side),
    // turned for the others.
    auto at = [&](int nItem, int nAlong, int nAcross) {
      const CRect rc = row.ItemRect(nItem);
      switch (nPosition) {
        case kLeft: return canvas.At(rc.left + nAcross, nAlong < 0 ? rc.bottom + nAlong : rc.top + nAlong);
        case kRight: return canvas.At(rc.right - 1 - nAcross, nAlong < 0 ? rc.bottom + nAlong : rc.top + nAlong);
        case kBottom: return canvas.At(nAlong < 0 ? rc.right + nAlong : rc.left + nAlong, rc.bottom - 1 - nAcross);
        default: return canvas.At(nAlong < 0 ? rc.right + nAlong : rc.left + nAlong, rc.top + nAcross);
      }
    };
    struct {
      const char* pszWhere;
      int nItem, nAlong, nAcross;
      COLORREF clr;
    } const kPoints[] = {
        {"accent", 1, 30, 0, kAccent},
        {"accent, inner row", 1, 30, 1, kAccent},
        {"face", 1, 30, 2, kNormal},
        {"face at the client side", 1, 30, 19, kNormal},
        {"near side", 1, 0, 10, kSeparator},
        {"near side, full length", 1, 0, 19, kSeparator},
        {"far side", 1, -1, 10, kSeparator},
        {"before: near separator", 0, 0, 10, kSeparator},
        {"before: stops short", 0, 0, 17, kHeader},
        {"before: no face", 0, 30, 10, kHeader},
        {"before: far side bare", 0, -1, 10, kHeader},
        {"after: far separator", 2, -1, 16, kSeparator},
        {"after: stops short", 2, -1, 17, kHeader},
        {"after: near side bare", 2, 0, 10, kHeader},
    };
    // A vertical row is 200 pixels long: the third tab's far end is cut off.
    const BOOL bVertical = nPosition == kLeft || nPosition == kRight;
    for (const auto& p : kPoints) {
      if (bVertical && p.nItem == 2 && p.nAlong < 0) continue;
      const COLORREF clr = at(p.nItem, p.nAlong, p.nAcross);
      EXPECT_EQ(clr, p.clr) << p.pszWhere << std::hex << " " << clr;
    }
  }
}

// Visual Studio 2015: the border fills the tab, the back colour the tab
// less the border widths, given for a top row and turned; a left row takes
// its top width from the right margin and its bottom width from the left.
TEST(TabModernLooks, VisualStudio2015BorderedTabsTurnTheirMargin) {
  const COLORREF kBorder = RGB(10, 20, 30), kBack = RGB(40, 50, 60);
  const CRect rcTab(10, 10, 50, 40);
  struct {
    int nPosition;
    CRect rcBack;
  } const kCases[] = {
      {kTop, {11, 12, 47, 36}},
      {kLeft, {12, 13, 46, 39}},
      {kBottom, {11, 14, 47, 38}},
      {kRight, {14, 11, 48, 37}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nPosition);
    tab_looks_test::PaintManagerPtr pm = tab_looks_test::MakePaintManager();
    pm->SetColor(4096);
    pm->SetPosition(c.nPosition);
    auto* pSet = dynamic_cast<CKTPTabColorSetVisualStudio2015*>(pm->GetColorSet());
    ASSERT_TRUE(pSet);
    KTPTabButtonStyle& style = pSet->stylesActive.style[2];
    style.clrBorder.SetCustomValue(kBorder);
    style.clrBack.SetCustomValue(kBack);
    style.rcBorderMargin.SetRect(1, 2, 3, 4);
    tab_looks_test::TabHost host(pm.get());
    host.AddItem(0);
    host.SetCurSel(0);
    tab_looks_test::Canvas canvas(60, 50, RGB(255, 255, 255));
    EXPECT_EQ(pSet->FillTabFace(canvas.DC(), rcTab, host.GetItem(0)), kBack);
    for (int y = 5; y < 45; ++y)
      for (int x = 5; x < 55; ++x) {
        const COLORREF clr = c.rcBack.PtInRect(CPoint(x, y)) ? kBack : rcTab.PtInRect(CPoint(x, y)) ? kBorder
                                                                                                        : RGB(255, 255, 255);
        ASSERT_EQ(canvas.At(x, y), clr) << x << ", " << y;
      }
    host.DeleteAllItems();
  }
}

// A navigate button that reports the glyph colour it was asked for.
class ProbeButton : public CKTPTabManagerNavigateButton {
 public:
  explicit ProbeButton(CKTPTabManager* pManager) : CKTPTabManagerNavigateButton(pManager, ktpTabNavigateButtonClose, 0) {}
  void DrawEntry(CDC*, CRect, COLORREF clr, BOOL) override { m_clrGlyph = clr; }
  void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  COLORREF m_clrGlyph = 0xFEFEFEFE;  // not drawn
};

class ButtonHost : public tab_looks_test::TabHost {
 public:
  using TabHost::TabHost;
  void SetHotButton(CKTPTabManagerNavigateButton* pButton) { m_pHotButton = pButton; }
};

enum TabState { kHeaderButton, kOtherTab, kHotTab, kSelectedTab, kSelectedHotTab };

struct NavigateCase {
  const char* pszCase;
  int nColor;
  TabState tab;
  BOOL bActive, bHot, bPressed;
  COLORREF clrFace;   // at the button's centre; kBack when nothing is drawn
  COLORREF clrGlyph;  // 0xFEFEFEFE when the glyph is not drawn
  COLORREF clrEdge;   // at its corner
};

constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr COLORREF kNoGlyph = 0xFEFEFEFE;

void ExpectNavigate(const NavigateCase& c) {
  SCOPED_TRACE(c.pszCase);
  tab_looks_test::PaintManagerPtr pm = tab_looks_test::MakePaintManager();
  pm->SetColor(c.nColor);
  ButtonHost host(pm.get());
  host.AddItem(0);
  host.AddItem(1);
  host.SetCurSel(0);
  host.SetActive(c.bActive);
  ProbeButton button(&host);
  if (c.tab != kHeaderButton) button.SetItem(host.GetItem(c.tab == kSelectedTab || c.tab == kSelectedHotTab ? 0 : 1));
  if (c.tab == kHotTab) host.SetHighlighted(host.GetItem(1));
  if (c.tab == kSelectedHotTab) host.SetHighlighted(host.GetItem(0));
  if (c.bHot) host.SetHotButton(&button);
  button.SetPressed(c.bPressed);
  tab_looks_test::Canvas canvas(20, 20, kBack);
  pm->GetColorSet()->DrawNavigateButton(canvas.DC(), &button, CRect(2, 2, 18, 18));
  EXPECT_EQ(canvas.At(10, 10), c.clrFace) << std::hex << canvas.At(10, 10);
  EXPECT_EQ(button.m_clrGlyph, c.clrGlyph) << std::hex << button.m_clrGlyph;
  EXPECT_EQ(canvas.At(2, 2), c.clrEdge) << std::hex << canvas.At(2, 2);
  host.SetHotButton(nullptr);
  host.SetHighlighted(nullptr);
  button.SetItem(nullptr);
  host.DeleteAllItems();
}

TEST(TabModernLooks, NavigateButtonColours) {
  const COLORREF kWhite = RGB(255, 255, 255), kFace12 = RGB(238, 238, 242);
  const NavigateCase kCases[] = {
      // Visual Studio 2012: a close button on a tab the mouse is not over
      // takes the face colour for its glyph and does not show.
      {"2012 quiet tab", 512, kOtherTab, TRUE, FALSE, FALSE, kFace12, kFace12, kFace12},
      {"2012 hot tab", 512, kHotTab, TRUE, FALSE, FALSE, RGB(28, 151, 234), kWhite, RGB(28, 151, 234)},
      {"2012 hot tab, button hot", 512, kHotTab, TRUE, TRUE, FALSE, RGB(82, 176, 239), kWhite, RGB(82, 176, 239)},
      {"2012 selected, inactive", 512, kSelectedTab, FALSE, FALSE, FALSE, RGB(204, 206, 219), RGB(109, 109, 112),
       RGB(204, 206, 219)},
      {"2012 header pressed", 512, kHeaderButton, TRUE, TRUE, TRUE, RGB(0, 122, 204), kWhite, RGB(0, 122, 204)},
      // Office 2013: nothing on a quiet tab; face and glyph trade colours
      // while the button is pressed under the mouse.
      {"2013 quiet tab", 2048, kOtherTab, TRUE, FALSE, FALSE, kBack, kNoGlyph, kBack},
      {"2013 selected", 2048, kSelectedTab, TRUE, FALSE, FALSE, kWhite, RGB(43, 87, 154), kWhite},
      {"2013 selected, mouse away: kept", 2048, kSelectedTab, TRUE, TRUE, TRUE, kWhite, RGB(43, 87, 154), kWhite},
      {"2013 selected hot, pressed", 2048, kSelectedHotTab, TRUE, TRUE, TRUE, RGB(43, 87, 154), kWhite,
       RGB(43, 87, 154)},
      {"2013 hot tab, inactive", 2048, kHotTab, FALSE, FALSE, FALSE, kWhite, RGB(200, 200, 200), kWhite},
      // Visual Studio 2015: framed in the state's border, nothing on a
      // quiet tab.
      {"2015 quiet tab", 4096, kOtherTab, TRUE, FALSE, FALSE, kBack, kNoGlyph, kBack},
      {"2015 selected", 4096, kSelectedTab, TRUE, FALSE, FALSE, RGB(255, 242, 157), RGB(117, 99, 61),
       RGB(255, 242, 157)},
      {"2015 hot tab, button hot", 4096, kHotTab, TRUE, TRUE, FALSE, RGB(255, 252, 244), RGB(0, 0, 0),
       RGB(229, 195, 101)},
      {"2015 header pressed", 4096, kHeaderButton, TRUE, FALSE, TRUE, RGB(255, 232, 166), RGB(0, 0, 0),
       RGB(229, 195, 101)},
  };
  for (const NavigateCase& c : kCases) ExpectNavigate(c);
}

// The workspace parts, on a 40 x 30 rectangle at (5, 5).
TEST(TabModernLooks, WorkspaceParts) {
  tab_looks_test::PaintManagerPtr pm = tab_looks_test::MakePaintManager();
  pm->SetAppearance(13);
  CKTPTabPaintManagerColorSet* pSet = pm->GetColorSet();
  const COLORREF kClientBack = RGB(11, 12, 13), kClientBorder = RGB(21, 22, 23), kFrame = RGB(31, 32, 33);
  pSet->clrTabClientBack.SetCustomValue(kClientBack);
  pSet->clrTabClientBorder.SetCustomValue(kClientBorder);
  pSet->clrFrameBorder.SetCustomValue(kFrame);
  const COLORREF kBand = pSet->clrHeaderFace.clrLight;
  struct {
    int nPart;
    CPoint pt;
    COLORREF clr;
  } const kCases[] = {
      {0, {5, 5}, kClientBack},   {0, {6, 6}, kClientBack},   {0, {7, 7}, kBack},
      {0, {20, 34}, kClientBorder}, {0, {44, 20}, kClientBack}, {2, {44, 20}, kFrame},
      {2, {43, 20}, kBand},       {3, {20, 34}, kFrame},      {3, {20, 33}, kBand},
      {4, {20, 20}, kClientBack}, {4, {45, 20}, kBack},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "part " << c.nPart << " at " << c.pt.x << ", " << c.pt.y);
    tab_looks_test::Canvas canvas(50, 40, kBack);
    CRect rc(5, 5, 45, 35);
    pm->GetAppearanceSet()->DrawWorkspacePart(canvas.DC(), &rc, c.nPart);
    EXPECT_EQ(canvas.At(c.pt.x, c.pt.y), c.clr) << std::hex << canvas.At(c.pt.x, c.pt.y);
  }
  CRect rc(5, 5, 45, 35);
  pm->GetAppearanceSet()->DrawWorkspacePart(nullptr, &rc, 1);
  EXPECT_EQ(rc, CRect(3, 3, 47, 37));
  pm->m_bStaticFrame = TRUE;
  pm->GetAppearanceSet()->DrawWorkspacePart(nullptr, &rc, 1);
  EXPECT_EQ(rc, CRect(3, 2, 47, 37));
}

// Not a check: every modern appearance with its own colour set (and the
// dark set on the first), active and inactive, close buttons on every tab,
// the second tab hot, for a person to look at. Run with
// --gtest_also_run_disabled_tests; writes bin\screenshots\tab-modern.png.
TEST(TabModernLooks, DISABLED_WritesASheetOfEveryAppearance) {
  struct {
    int nAppearance, nColor;
  } const kRows[] = {{13, 512}, {13, 1024}, {14, 2048}, {15, 4096}, {16, 8192},
                     {17, 0x4000}, {18, 0x8000}, {19, 0x10000}, {20, 0x20000}};
  const int nCellW = 320, nCellH = 90, nW = 310, nH = 80;
  testkit::Image sheet;
  sheet.width = 4 * nCellW;
  sheet.height = static_cast<int>(std::size(kRows)) * nCellH;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFF808080u);
  for (size_t r = 0; r < std::size(kRows); ++r) {
    for (int nCol = 0; nCol < 4; ++nCol) {
      const BOOL bActive = nCol < 2;
      const int nPosition = nCol % 2 == 0 ? kTop : kBottom;
      CKTPTabPaintManager* pm = new CKTPTabPaintManager;
      pm->m_bShowIcons = FALSE;
      pm->SetAppearance(kRows[r].nAppearance);
      pm->SetColor(kRows[r].nColor);
      pm->SetPosition(nPosition);
      {
        classic::Tabs tabs(pm);
        tabs.SetTabCloseMode(ktpTabNavigateButtonAlways);
        const wchar_t* captions[] = {L"Document", L"Second", L"Third"};
        for (int i = 0; i < 3; ++i) tabs.AddItem(i)->SetCaption(captions[i]);
        CKTPTabManagerNavigateButtons& buttons = tabs.GetNavigateButtons();
        for (int i = 0; i < buttons.GetSize(); ++i) buttons[i]->SetFlags(ktpTabNavigateButtonNone);
        tabs.SetCurSel(0);
        tabs.SetActive(bActive);
        classic::Canvas canvas(nW, nH, RGB(255, 255, 255));
        pm->RepositionTabControl(&tabs, canvas.DC(), CRect(0, 0, nW, nH));
        tabs.SetHot(1);
        pm->DrawTabControl(&tabs, canvas.DC(), CRect(0, 0, nW, nH));
        const uint32_t* bits = canvas.Bits();
        for (int y = 0; y < nH; ++y)
          for (int x = 0; x < nW; ++x)
            sheet.pixels[static_cast<size_t>(r * nCellH + y) * sheet.width + nCol * nCellW + x] =
                bits[y * nW + x] | 0xFF000000u;
        tabs.DeleteAllItems();
      }
      pm->InternalRelease();
    }
  }
  EXPECT_TRUE(testkit::writePng(sheet, testkit::screenshotDir() + L"\\tab-modern.png"));
}

}  // namespace

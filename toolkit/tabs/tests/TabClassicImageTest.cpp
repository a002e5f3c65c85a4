// The image-drawn appearances with a theme module the test writes itself:
// which state of "RIBBONTAB" and "ACCESSTAB" a tab shows, the picture
// turned onto left, bottom and right rows, the client page from
// "RIBBONGROUPS", and what is drawn when an image or the whole resource set
// is missing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/testkit/ImageFiles.h"
#include "tests/testkit/ResourceModule.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPage2007.h"
#include "toolkit/tabs/tests/TabClassicHost.h"

namespace {

using classic::Canvas;
using classic::Row;
using classic::kHeader;
using classic::kSelected;
using classic::kNormal;
using classic::kHot;

constexpr COLORREF kControl = RGB(60, 60, 60);
// The images' colours: one per state, a band along each cell's outer edge
// (its top 4 rows) and a band at the start of the row (its first 3 columns).
constexpr COLORREF kState[6] = {RGB(30, 100, 50),  RGB(60, 100, 60),  RGB(90, 100, 70),
                                RGB(120, 100, 80), RGB(150, 100, 90), RGB(180, 100, 100)};
constexpr COLORREF kOuter = RGB(10, 220, 10);
constexpr COLORREF kStart = RGB(220, 10, 220);
constexpr COLORREF kPage = RGB(40, 40, 160);

// A theme module: a copy of this program with the theme's resources written
// into it, loaded as data and deleted with the object.
class ThemeModule {
 public:
  explicit ThemeModule(bool bImages) {
    std::vector<testkit::ResourceEntry> resources{{L"TEXTFILE", L"CLASSIC_INI", "[Global]\r\nPremultiplyImages=0\r\n"}};
    if (bImages) {
      // Six 20 x 20 cells.
      resources.push_back({L"PNG", L"RIBBONTAB", testkit::pngFileOf(20, 120, [](int x, int y) {
                             return y % 20 < 4 ? kOuter : x < 3 ? kStart : kState[y / 20];
                           })});
      // Four 40 x 24 cells.
      resources.push_back({L"PNG", L"ACCESSTAB", testkit::pngFileOf(40, 96, [](int, int y) { return kState[y / 24]; })});
      resources.push_back({L"PNG", L"RIBBONGROUPS", testkit::pngFileOf(20, 20, [](int, int) { return kPage; })});
    }
    m_module = std::make_unique<testkit::ResourceModule>(resources, L"tab");
  }
  HMODULE Get() const { return m_module->get(); }

 private:
  std::unique_ptr<testkit::ResourceModule> m_module;
};

// Loads a module into the process-wide store for one test, and empties the
// store again afterwards.
class ThemeScope {
 public:
  explicit ThemeScope(const ThemeModule* pModule) {
    if (pModule && pModule->Get()) m_bLoaded = KTPResourceImages()->SetHandle(pModule->Get(), L"classic.ini");
  }
  ~ThemeScope() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  bool Loaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded = false;
};

class TabClassicImage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_pImages = new ThemeModule(true);
    s_pIniOnly = new ThemeModule(false);
  }
  static void TearDownTestSuite() {
    delete s_pImages;
    delete s_pIniOnly;
  }
  static void PlainColors(Row& row) {
    row.PaintManager()->SetColor(1);
    CKTPTabPaintManagerColorSet* c = row.Colors();
    c->clrHeaderFace.clrLight.SetCustomValue(kHeader);
    c->clrHeaderFace.clrDark.SetCustomValue(kHeader);
    c->clrControlFace.SetCustomValue(kControl);
    c->clrButtonSelected.SetCustomValue(kSelected);
    c->clrButtonNormal.SetCustomValue(kNormal);
    c->clrButtonHighlighted.SetCustomValue(kHot);
  }
  static ThemeModule* s_pImages;
  static ThemeModule* s_pIniOnly;
};
ThemeModule* TabClassicImage::s_pImages = nullptr;
ThemeModule* TabClassicImage::s_pIniOnly = nullptr;

TEST_F(TabClassicImage, PropertyPage2007DrawsTheTabsState) {
  ThemeScope theme(s_pImages);
  ASSERT_TRUE(theme.Loaded());
  struct Case {
    int nHot, nPressed;
    BOOL bFocus;
    int nItem;
    int nState;  // -1: no background, the header shows
  } const table[] = {
      {-1, -1, TRUE, 0, 5},   // selected in a focused row
      {0, -1, FALSE, 0, 4},   // selected and hot
      {-1, -1, FALSE, 0, 3},  // selected
      {1, 1, FALSE, 1, 2},    // pressed
      {1, -1, FALSE, 1, 1},   // hot
      {1, -1, FALSE, 2, -1},  // neither: only the caption
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "item " << c.nItem << " state " << c.nState);
    Row row(10, ktpTabPositionTop, 0);
    PlainColors(row);
    row.TabManager().SetHot(c.nHot);
    row.TabManager().SetPressed(c.nPressed);
    row.TabManager().m_bFocus = c.bFocus;
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    const CRect rc = row.ItemRect(c.nItem);
    EXPECT_EQ(canvas.At(rc.left + 35, rc.top + 10), c.nState < 0 ? kHeader : kState[c.nState]);
  }
}

TEST_F(TabClassicImage, PropertyPage2007TurnsThePictureOntoTheRow) {
  ThemeScope theme(s_pImages);
  ASSERT_TRUE(theme.Loaded());
  // The selected first tab, state 3. The picture's top edge lies on the
  // row's outer side, its start at the row's start.
  struct Case {
    int nPosition;
    POINT outer, start, body;
  } const table[] = {
      {ktpTabPositionTop, {39, 2}, {5, 12}, {39, 12}},             // item (4, 1, 74, 21)
      {ktpTabPositionLeft, {2, 39}, {12, 5}, {12, 39}},            // item (1, 4, 21, 74)
      {ktpTabPositionBottom, {39, 197}, {5, 187}, {39, 187}},      // item (4, 179, 74, 199)
      {ktpTabPositionRight, {297, 39}, {287, 5}, {287, 39}},       // item (279, 4, 299, 74)
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.nPosition);
    Row row(10, c.nPosition, 0);
    PlainColors(row);
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    EXPECT_EQ(canvas.At(c.outer.x, c.outer.y), kOuter);
    EXPECT_EQ(canvas.At(c.start.x, c.start.y), kStart);
    EXPECT_EQ(canvas.At(c.body.x, c.body.y), kState[3]);
  }
}

TEST_F(TabClassicImage, PropertyPage2007FallsBackToThePlainFace) {
  // Without "RIBBONTAB" the colour set fills the tab, turned or not; without
  // "TABCONTROLPAGE" the page comes from "RIBBONGROUPS", and with neither
  // the client area keeps the control's face.
  struct Case {
    ThemeModule** ppModule;
    int nPosition;
    COLORREF clrTab, clrPage;
  } const table[] = {
      {&s_pIniOnly, ktpTabPositionTop, kSelected, kControl},
      {&s_pIniOnly, ktpTabPositionLeft, kSelected, kControl},
      {nullptr, ktpTabPositionBottom, kSelected, kControl},
      {&s_pImages, ktpTabPositionTop, kState[3], kPage},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << (c.ppModule ? "module" : "no set") << ", position " << c.nPosition);
    ThemeScope theme(c.ppModule ? *c.ppModule : nullptr);
    Row row(10, c.nPosition, 0);
    PlainColors(row);
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    const CPoint tab = row.ItemRect(0).CenterPoint();
    EXPECT_EQ(canvas.At(tab.x, tab.y + (c.nPosition == ktpTabPositionTop ? 4 : 0)), c.clrTab);
    EXPECT_EQ(canvas.At(150, 100), c.clrPage);
  }
}

TEST_F(TabClassicImage, PlainFaceOfATurnedTabRunsAcrossTheRow) {
  // The stand-in fill is a gradient from the row's outer side inward, as
  // on every other tab: not turned a second time with the missing image.
  struct Case {
    int nAppearance, nPosition;
  } const table[] = {{10, ktpTabPositionLeft}, {10, ktpTabPositionRight}, {11, ktpTabPositionLeft}};
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << c.nAppearance << ", position " << c.nPosition);
    ThemeScope theme(s_pIniOnly);
    Row row(c.nAppearance, c.nPosition, 0);
    row.PaintManager()->SetColor(4);
    row.Colors()->clrButtonSelected.SetCustomValue(kSelected);
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    const CRect rc = row.ItemRect(0);
    const int xOuter = c.nPosition == ktpTabPositionLeft ? rc.left + 1 : rc.right - 2;
    const int xInner = c.nPosition == ktpTabPositionLeft ? rc.right - 2 : rc.left + 1;
    EXPECT_EQ(canvas.At(xOuter, rc.top + 10), canvas.At(xOuter, rc.top + 50));
    EXPECT_GT(GetGValue(canvas.At(xOuter, rc.top + 30)), GetGValue(canvas.At(xInner, rc.top + 30)) + 50);
  }
}

TEST_F(TabClassicImage, Access2007DrawsNothingWithoutAResourceSet) {
  const int nRow = CAppearanceSetPropertyPageAccess2007::kMinRowHeight;
  {
    ThemeScope theme(nullptr);
    Row row(11, ktpTabPositionTop, 0, nRow);
    PlainColors(row);
    for (int i = 0; i < 3; ++i) row.Item(i)->SetCaption(L"Sheet");
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    // Not a face, an edge or a letter: the whole header is its plain fill.
    const CRect rc = row.TabManager().GetHeaderRect();
    int nOther = 0;
    for (int y = rc.top; y < rc.bottom - 1; ++y)
      for (int x = rc.left; x < rc.right; ++x) nOther += canvas.At(x, y) != kHeader;
    EXPECT_EQ(nOther, 0);
  }
  {
    // A set without "ACCESSTAB": the plain face, reaching half a row minus
    // one into the next tab, less 10.
    ThemeScope theme(s_pIniOnly);
    Row row(11, ktpTabPositionTop, 0, nRow);
    PlainColors(row);
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    const CRect rc = row.ItemRect(0);  // (4, 1, 74, 25)
    EXPECT_EQ(canvas.At(rc.right, 12), kSelected);
    EXPECT_EQ(canvas.At(rc.right + 1, 12), kNormal);
  }
}

TEST_F(TabClassicImage, Access2007DrawsEveryTabsState) {
  ThemeScope theme(s_pImages);
  ASSERT_TRUE(theme.Loaded());
  struct Case {
    int nPosition;
    int nHot;
    int nItem;
    int nState;
  } const table[] = {{ktpTabPositionTop, -1, 0, 2},  {ktpTabPositionTop, 0, 0, 3},  {ktpTabPositionTop, -1, 1, 0},
                     {ktpTabPositionTop, 1, 1, 1},   {ktpTabPositionLeft, 1, 1, 1}, {ktpTabPositionRight, -1, 0, 2},
                     {ktpTabPositionBottom, -1, 2, 0}};
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "position " << c.nPosition << " item " << c.nItem << " state " << c.nState);
    Row row(11, c.nPosition, 0, CAppearanceSetPropertyPageAccess2007::kMinRowHeight);
    PlainColors(row);
    row.TabManager().SetHot(c.nHot);
    Canvas canvas(300, 200, RGB(1, 2, 3));
    row.Draw(canvas);
    const CRect rc = row.ItemRect(c.nItem);
    const CPoint pt = row.PaintManager()->IsHorizontalPosition() ? CPoint(rc.left + 30, rc.top + 12)
                                                                 : CPoint(rc.left + 12, rc.top + 30);
    EXPECT_EQ(canvas.At(pt.x, pt.y), kState[c.nState]);
  }
}

}  // namespace

namespace {

// Not a check: a sheet of every classic appearance in the four positions
// (their own colour sets, the second tab hot), then the two image-drawn
// ones again with the test's theme, for a person to look at. Run with
// --gtest_also_run_disabled_tests; writes bin\screenshots\tab-classic.png.
TEST_F(TabClassicImage, DISABLED_WritesASheetOfEveryAppearance) {
  const int kIds[] = {0, 1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 10, 11};
  const int nRows = static_cast<int>(std::size(kIds)), nCell = 310;
  testkit::Image sheet;
  sheet.width = 4 * nCell;
  sheet.height = nRows * 210;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFFFFFFFFu);
  for (int r = 0; r < nRows; ++r) {
    ThemeScope theme(r >= nRows - 2 ? s_pImages : nullptr);
    for (int nPosition = 0; nPosition < 4; ++nPosition) {
      Row row(kIds[r], nPosition, 0, 0);
      const wchar_t* captions[] = {L"First", L"Second", L"Third"};
      for (int i = 0; i < 3; ++i) row.Item(i)->SetCaption(captions[i]);
      row.TabManager().SetHot(1);
      row.Layout();
      Canvas canvas(300, 200, RGB(255, 255, 255));
      row.Draw(canvas);
      const uint32_t* bits = canvas.Bits();
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
          sheet.pixels[static_cast<size_t>(r * 210 + y) * sheet.width + nPosition * nCell + x] = bits[y * 300 + x] | 0xFF000000u;
    }
  }
  EXPECT_TRUE(testkit::writePng(sheet, testkit::screenshotDir() + L"\\tab-classic.png"));
}

}  // namespace

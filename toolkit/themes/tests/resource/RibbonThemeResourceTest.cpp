// The bitmap look's ribbon painter read back by pixel with the state-coded
// style, where every state of every image and every INI colour is one flat
// colour of its own: each drawing operation shows the image and the state
// its flags pick; a context colour outside 1 .. 7 draws as an ordinary tab;
// without a style nothing is drawn and the values stay unset.
#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "ThemeStateCodedTable.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"
#include "toolkit/themes/resource/KTPResourceTheme.h"
#include "toolkit/themes/resource/KTPRibbonThemeResource.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"

namespace {

using themes_parts_test::Canvas;
using themes_parts_test::DpiScope;
using themes_parts_test::Look;
using themes_parts_test::StatesPng;
using themes_parts_test::StyleScope;

COLORREF ImageColour(const wchar_t* image, int state) {
  return static_cast<COLORREF>(ThemeStateCodedImageColour(image, state));
}
COLORREF ValueColour(const wchar_t* key) { return static_cast<COLORREF>(ThemeStateCodedValueColour(L"Ribbon", key)); }

// A tab row whose keyboard focus and hot and selected tabs a test sets.
class CRibbonStateTabRow : public CKTPRibbonControlTab {
 public:
  BOOL HasFocus() const override { return m_bTestFocus; }
  using CKTPTabManager::m_pHighlighted;
  using CKTPTabManager::m_pSelected;
  BOOL m_bTestFocus = FALSE;
};

// The state-coded style, a bitmap look and its painter, and a ribbon bar
// without a window drawn by that look: a row of an ordinary tab and a green
// context tab, a group on each.
class RibbonStyleFixture {
 public:
  // The state-coded style, none, or the one a test loaded (kStyleLoaded).
  enum Style { kNoStyle, kStateCoded, kStyleLoaded };
  explicit RibbonStyleFixture(Style style = kStateCoded) {
    if (style != kStyleLoaded) KTPResourceImages()->SetHandle(nullptr, nullptr);
    if (style == kStateCoded)
      m_bLoaded = KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), kThemeStateCodedIni);
    m_pLook = new CKTPResourceTheme();
    m_pLook->RefreshMetrics();
    m_pPainter = dynamic_cast<CKTPRibbonThemeResource*>(m_pLook->GetRibbonPaintManager());
    m_pRibbon = new CKTPRibbonBar();
    m_pRibbon->SetPaintManager(m_pLook);
    m_pRow = new CRibbonStateTabRow();
    m_pRibbon->GetControls()->Add(m_pRow, 9700, nullptr, -1, TRUE);
    m_pHome = m_pRow->InsertTab(-1, L"Home", 1);
    m_pTable = m_pRow->InsertTab(-1, L"Table", 2);
    m_pTable->SetContextColor(ktpRibbonTabContextColorGreen);
    m_pHome->SetRect(CRect(0, 0, 60, 24));
    m_pTable->SetRect(CRect(60, 0, 120, 24));
    m_pGroup = m_pHome->AddGroup(L"Clipboard", 10);
    m_pContextGroup = m_pTable->AddGroup(L"Layout", 20);
    for (CKTPRibbonGroup* pGroup : {m_pGroup, m_pContextGroup})
      if (!pGroup->GetParentBar()) pGroup->SetParentBar(m_pRibbon);
  }
  ~RibbonStyleFixture() {
    m_pRibbon->InternalRelease();
    m_pLook->InternalRelease();
    KTPResourceImages()->SetHandle(nullptr, nullptr);
  }
  RibbonStyleFixture(const RibbonStyleFixture&) = delete;
  RibbonStyleFixture& operator=(const RibbonStyleFixture&) = delete;

  // A control of the bar at rc, in the given states.
  CKTPControl* AddControl(int nType, CRect rc, int nSelected = 0, int nPressed = 0) {
    CKTPControl* pControl = m_pRibbon->GetControls()->Add(nType, 500 + m_pRibbon->GetControls()->GetCount());
    pControl->SetRect(rc);
    pControl->m_bSelected = nSelected;
    pControl->m_bPressed = nPressed;
    return pControl;
  }

  BOOL m_bLoaded = FALSE;
  CKTPResourceTheme* m_pLook = nullptr;
  CKTPRibbonThemeResource* m_pPainter = nullptr;
  CKTPRibbonBar* m_pRibbon = nullptr;
  CRibbonStateTabRow* m_pRow = nullptr;
  CKTPRibbonTab* m_pHome = nullptr;
  CKTPRibbonTab* m_pTable = nullptr;
  CKTPRibbonGroup* m_pGroup = nullptr;
  CKTPRibbonGroup* m_pContextGroup = nullptr;
};

TEST(RibbonThemeResource, TheBitmapLookMakesItOnceAsTheRibbonPainter) {
  RibbonStyleFixture f;
  ASSERT_NE(f.m_pPainter, nullptr);
  EXPECT_EQ(f.m_pLook->GetRibbonPaintManager(), f.m_pPainter) << "made once";
  EXPECT_EQ(f.m_pRibbon->GetRibbonPaintManager(), f.m_pPainter);
  // It reports the painter base as its run-time class.
  EXPECT_EQ(f.m_pPainter->GetRuntimeClass(), RUNTIME_CLASS(CKTPRibbonPaintManager));
}

TEST(RibbonThemeResource, ReadsTheStylesRibbonKeys) {
  DpiScope dpi(144);
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  CKTPRibbonThemeResource* p = f.m_pPainter;
  EXPECT_EQ(p->m_clrRibbonFace, ValueColour(L"RibbonFace"));
  EXPECT_EQ(p->m_clrRibbonInactiveFace, ValueColour(L"RibbonInactiveFace"));
  EXPECT_EQ(p->m_clrGroupCaptionText, ValueColour(L"GroupCaptionText"));
  EXPECT_EQ(p->m_clrMinimizedFrameEdgeHighLight, ValueColour(L"MinimizedFrameEdgeHighLight"));
  EXPECT_EQ(p->m_clrMinimizedFrameEdgeShadow, ValueColour(L"MinimizedFrameEdgeShadow"));
  EXPECT_EQ(p->m_clrRecentFileListEdgeShadow, ValueColour(L"RecentFileListEdgeShadow"));
  EXPECT_EQ(p->m_clrRecentFileListEdgeHighLight, ValueColour(L"RecentFileListEdgeHighLight"));
  EXPECT_EQ(p->m_clrFileButtonText, ValueColour(L"FileButtonText"));
  CKTPTabPaintManagerColorSet* pColors = p->GetTabPaintManager()->GetColorSet();
  EXPECT_EQ(pColors->clrText.GetStandardColor(), ValueColour(L"TabNormalText"));
  EXPECT_EQ(pColors->clrTextHighlighted.GetStandardColor(), ValueColour(L"TabHighlightText"));
  EXPECT_EQ(pColors->clrTextSelected.GetStandardColor(), ValueColour(L"TabSelectedText"));
  // The test style gives no spacing (2 by default, scaled) and seven file
  // tab states.
  EXPECT_EQ(p->m_nGroupSpacing, 3);
  EXPECT_EQ(p->m_nFileButtonImageCount, 7);
  EXPECT_FALSE(p->m_bFlatFrame);
}

// The style's file tab margins are held to the frame's margin range (0 to
// 64 before scaling): the tab row's layout adds and subtracts them.
TEST(RibbonThemeResource, HostileFileTabMarginsAreHeldToTheMarginRange) {
  const struct {
    const char* value;
    CRect rc;  // at 96 DPI
  } rows[] = {
      {"2147483647 2147483647 2147483647 2147483647", CRect(64, 64, 64, 64)},
      {"-2147483648 -2147483648 -2147483648 -2147483648", CRect(0, 0, 0, 0)},
      {"-5 70 4096 -1", CRect(0, 64, 64, 0)},
      {"1 2 3 4", CRect(1, 2, 3, 4)},
  };
  std::vector<std::wstring> names;
  std::vector<resfixture::Resource> resources;
  for (size_t i = 0; i < std::size(rows); ++i) names.push_back(L"HOSTILEMARGIN" + std::to_wstring(i) + L"_INI");
  for (size_t i = 0; i < std::size(rows); ++i)
    resources.push_back({L"TEXTFILE", names[i].c_str(),
                         resfixture::Text(std::string("[Ribbon]\r\nFileButtonMargin = ") + rows[i].value + "\r\n")});
  resfixture::Module module(resources);
  ASSERT_NE(module.Get(), nullptr);
  for (int nDpi : {96, 192}) {
    for (size_t i = 0; i < std::size(rows); ++i) {
      SCOPED_TRACE(testing::Message() << rows[i].value << " at " << nDpi);
      DpiScope dpi(nDpi);
      ASSERT_TRUE(KTPResourceImages()->SetHandle(module.Get(), names[i].c_str()));
      RibbonStyleFixture f(RibbonStyleFixture::kStyleLoaded);
      ASSERT_NE(f.m_pPainter, nullptr);
      const CRect& rc = rows[i].rc;
      const CRect& rcMargin = f.m_pPainter->m_rcFileButtonMargin;
      EXPECT_EQ(rcMargin.left, rc.left * nDpi / 96);
      EXPECT_EQ(rcMargin.top, rc.top * nDpi / 96);
      EXPECT_EQ(rcMargin.right, rc.right * nDpi / 96);
      EXPECT_EQ(rcMargin.bottom, rc.bottom * nDpi / 96);
    }
  }
}

// Without a style: nothing drawn, nothing measured but the option button,
// no value set, and a refresh after the style went forgets its values.
TEST(RibbonThemeResource, WithoutStyleDrawsNothing) {
  RibbonStyleFixture f(RibbonStyleFixture::kNoStyle);
  CKTPRibbonThemeResource* p = f.m_pPainter;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_clrRibbonFace, static_cast<COLORREF>(-1));
  EXPECT_EQ(p->m_nGroupSpacing, 0);
  Canvas canvas(200, 120);
  f.m_pGroup->SetRect(CRect(0, 30, 80, 110));
  p->DrawGroup(canvas.DC(), f.m_pGroup);
  p->FillGroupsArea(canvas.DC(), f.m_pHome, CRect(0, 0, 200, 120));
  CKTPControl* pButton = f.AddControl(ktpControlButton, CRect(10, 10, 40, 30));
  EXPECT_FALSE(p->DrawQuickAccessCustomizeButton(canvas.DC(), pButton));
  EXPECT_FALSE(p->DrawControlGroupEntry(canvas.DC(), pButton));
  EXPECT_EQ(p->DrawGroupPopupButton(canvas.DC(), f.m_pGroup->GetControlGroupPopup(), FALSE), CSize(0, 0));
  EXPECT_EQ(p->GetGroupOptionButtonSize(), CSize(0, 0));
  EXPECT_EQ(p->DrawGroupOptionButton(canvas.DC(), pButton, TRUE), CSize(15, 14)) << "always measured";
  const std::vector<DWORD> pixels = canvas.AllPixels();
  for (DWORD px : pixels) ASSERT_EQ(px, pixels[0]) << "something was drawn";
}

// One drawing per row: the operation, the image it must use, the state,
// and where to look.
struct PieceCase {
  const char* name;
  const wchar_t* image;
  int state;
  CPoint where;
};

void ExpectPiece(Canvas& canvas, const PieceCase& c) {
  EXPECT_EQ(canvas.At(c.where.x, c.where.y), ImageColour(c.image, c.state)) << c.name;
}

TEST(RibbonThemeResource, GroupsTakeTheirImagesAndStates) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  CKTPRibbonThemeResource* p = f.m_pPainter;
  const int H = p->m_nGroupCaptionHeight;
  ASSERT_GT(H, 4);
  const CRect rc(10, 10, 90, 110);
  f.m_pGroup->SetRect(rc);
  f.m_pContextGroup->SetRect(rc);

  for (BOOL bHot : {FALSE, TRUE}) {
    Canvas canvas(120, 120);
    f.m_pRibbon->SetHighlightedGroup(bHot ? f.m_pGroup : nullptr);
    p->DrawGroup(canvas.DC(), f.m_pGroup);
    const int nState = bHot ? 1 : 0;
    ExpectPiece(canvas, {"client", L"RIBBONGROUPCLIENT", nState, CPoint(40, 40)});
    ExpectPiece(canvas, {"caption", L"RIBBONGROUPCAPTION", nState, CPoint(12, rc.bottom - 2)});
    ExpectPiece(canvas, {"separator", L"RIBBONGROUPSEPARATOR", 0, CPoint(rc.right + 1, 60)});
  }
  f.m_pRibbon->SetHighlightedGroup(nullptr);
  {
    // A green context tab's group image covers the caption too.
    Canvas canvas(120, 120);
    p->DrawGroup(canvas.DC(), f.m_pContextGroup);
    ExpectPiece(canvas, {"context client", L"CONTEXTTABGREENGROUPCLIENT", 0, CPoint(40, 40)});
    ExpectPiece(canvas, {"context caption", L"CONTEXTTABGREENGROUPCLIENT", 0, CPoint(12, rc.bottom - 2)});
  }
  {
    // A reduced group shows as its button only.
    Canvas canvas(120, 120);
    f.m_pGroup->SetReduced(TRUE);
    p->DrawGroup(canvas.DC(), f.m_pGroup);
    EXPECT_EQ(canvas.At(40, 40), canvas.Paper());
    f.m_pGroup->SetReduced(FALSE);
  }
  {
    // The button of a reduced group: its image in the state of its flags,
    // on a context tab the colour's.
    CKTPRibbonGroupControlPopup* pButton = f.m_pGroup->GetControlGroupPopup();
    CKTPRibbonGroupControlPopup* pContextButton = f.m_pContextGroup->GetControlGroupPopup();
    struct {
      int nSelected;
      BOOL bPopup;
      int nState;
    } const states[] = {{0, FALSE, 0}, {1, FALSE, 1}, {1, TRUE, 2}};
    for (const auto& s : states) {
      for (CKTPRibbonGroupControlPopup* pControl : {pButton, pContextButton}) {
        Canvas canvas(120, 120);
        pControl->SetRect(CRect(10, 10, 60, 110));
        pControl->m_bSelected = s.nSelected;
        pControl->m_bPopup = s.bPopup;
        const CSize sz = p->DrawGroupPopupButton(canvas.DC(), pControl, TRUE);
        EXPECT_EQ(sz.cy, 3 * p->GetControlHeight());
        EXPECT_GE(sz.cx, 42);
        ExpectPiece(canvas, {"group button", pControl == pButton ? L"RIBBONGROUPBUTTON" : L"CONTEXTTABGREENGROUPBUTTON",
                             s.nState, CPoint(12, 12)});
        pControl->m_bPopup = FALSE;
      }
    }
    Canvas canvas(120, 120);
    p->DrawGroupPopupButton(canvas.DC(), pButton, FALSE);
    EXPECT_EQ(canvas.At(12, 12), canvas.Paper()) << "measuring draws nothing";
  }
  {
    // The popup of a reduced group.
    Canvas canvas(120, 120);
    p->FillGroupPopupToolBar(canvas.DC(), f.m_pGroup, f.m_pRibbon);
    ExpectPiece(canvas, {"group popup", L"RIBBONGROUPPOPUPBACKGROUND", 0, CPoint(40, 40)});
    p->FillGroupPopupToolBar(canvas.DC(), f.m_pContextGroup, f.m_pRibbon);
    ExpectPiece(canvas, {"context popup", L"CONTEXTTABGREENGROUPPOPUPBACKGROUND", 0, CPoint(40, 40)});
  }
  {
    // The option button, drawn at its own size in the middle of its
    // rectangle, in the state of its flags.
    CKTPRibbonGroupOption* pOption = f.m_pGroup->GetControlGroupOption();
    pOption->SetRect(CRect(20, 20, 50, 50));
    for (int nState : {0, 1, 2}) {
      Canvas canvas(120, 120);
      pOption->m_bSelected = nState == 1;
      pOption->m_bPressed = nState == 2;
      EXPECT_EQ(p->DrawGroupOptionButton(canvas.DC(), pOption, TRUE), CSize(15, 14));
      ExpectPiece(canvas, {"option", L"RIBBONOPTIONBUTTON", nState, CPoint(35, 35)});
      EXPECT_EQ(canvas.At(21, 21), canvas.Paper()) << "drawn at its own size";
    }
    EXPECT_EQ(p->GetGroupOptionButtonSize(), CSize(15, 14));
  }
}

// The groups area of a tab: the ordinary band, a context colour's own
// client, and a colour outside 1 .. 7 is an ordinary tab's.
TEST(RibbonThemeResource, GroupsAreaFollowsTheTabsColour) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  struct {
    int nColor;
    const wchar_t* image;
  } const cases[] = {{0, L"RIBBONGROUPS"},         {1, L"CONTEXTTABBLUECLIENT"},
                     {7, L"CONTEXTTABORANGECLIENT"}, {8, L"RIBBONGROUPS"},
                     {-1, L"RIBBONGROUPS"},         {0x7FFFFFFF, L"RIBBONGROUPS"}};
  for (const auto& c : cases) {
    Canvas canvas(100, 60);
    f.m_pHome->m_nContextColor = c.nColor;  // as a careless caller could leave it
    f.m_pPainter->FillGroupsArea(canvas.DC(), f.m_pHome, CRect(0, 0, 100, 60));
    EXPECT_EQ(canvas.At(50, 30), ImageColour(c.image, 0)) << "colour " << c.nColor;
  }
  f.m_pHome->m_nContextColor = 0;
}

// Tabs: the ordinary tab's six states, the context tab's five, and a
// context colour outside 1 .. 7 drawn as an ordinary tab.
TEST(RibbonThemeResource, TabsTakeTheirImagesAndStates) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  struct {
    const char* name;
    int nColor;
    BOOL bSelected, bHot, bFocus;
    const wchar_t* image;  // null: nothing drawn
    int nState;
  } const cases[] = {
      {"ordinary at rest", 0, FALSE, FALSE, FALSE, nullptr, 0},
      {"ordinary hot", 0, FALSE, TRUE, FALSE, L"RIBBONTAB", 1},
      {"ordinary selected", 0, TRUE, FALSE, FALSE, L"RIBBONTAB", 3},
      {"ordinary selected hot", 0, TRUE, TRUE, FALSE, L"RIBBONTAB", 4},
      {"ordinary selected focused", 0, TRUE, FALSE, TRUE, L"RIBBONTAB", 5},
      {"green hot", 3, FALSE, TRUE, FALSE, L"CONTEXTTABGREEN", 1},
      {"green selected", 3, TRUE, FALSE, FALSE, L"CONTEXTTABGREEN", 3},
      {"green selected hot", 3, TRUE, TRUE, FALSE, L"RIBBONTAB", 5},
      {"purple selected", 5, TRUE, FALSE, FALSE, L"CONTEXTTABPURPLE", 3},
      {"colour 8 selected", 8, TRUE, FALSE, FALSE, L"RIBBONTAB", 3},
      {"colour -1 hot", -1, FALSE, TRUE, FALSE, L"RIBBONTAB", 1},
  };
  for (const auto& c : cases) {
    Canvas canvas(140, 40);
    f.m_pTable->m_nContextColor = c.nColor;
    f.m_pRow->m_pSelected = c.bSelected ? f.m_pTable : f.m_pHome;
    f.m_pRow->m_pHighlighted = c.bHot ? f.m_pTable : nullptr;
    f.m_pRow->m_bTestFocus = c.bFocus;
    f.m_pPainter->DrawRibbonTab(canvas.DC(), f.m_pTable);
    const COLORREF clrExpected = c.image ? ImageColour(c.image, c.nState) : canvas.Paper();
    EXPECT_EQ(canvas.At(90, 12), clrExpected) << c.name;
  }
}

TEST(RibbonThemeResource, ContextBandsAndHeaders) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  CKTPRibbonTabContextHeaders& headers = f.m_pRibbon->GetContextHeaders();
  headers.RemoveAll();
  auto* pHeader = new CKTPRibbonTabContextHeader(f.m_pTable);
  pHeader->m_rcHeader = CRect(60, 0, 120, 20);
  headers.Add(pHeader);
  {
    Canvas canvas(140, 40);
    f.m_pPainter->FillContextTabsBackground(canvas.DC(), f.m_pRibbon, CRect(0, 0, 140, 24));
    ExpectPiece(canvas, {"band", L"CONTEXTTABGREENBACKGROUND", 0, CPoint(90, 12)});
    EXPECT_EQ(canvas.At(30, 12), canvas.Paper()) << "only behind the context tabs";
  }
  {
    Canvas canvas(140, 40);
    f.m_pPainter->DrawContextHeaders(canvas.DC(), f.m_pRibbon, &headers);
    ExpectPiece(canvas, {"header", L"CONTEXTTABGREENHEADER", 0, CPoint(62, 1)});
  }
  {
    // A first header without an image stops the drawing: the green one
    // after it is not drawn either.
    auto* pPlain = new CKTPRibbonTabContextHeader(f.m_pHome);
    pPlain->m_nColor = 0;
    pPlain->m_rcHeader = CRect(0, 0, 60, 20);
    headers.RemoveAll();
    headers.Add(pPlain);
    pHeader = new CKTPRibbonTabContextHeader(f.m_pTable);
    pHeader->m_rcHeader = CRect(60, 0, 120, 20);
    headers.Add(pHeader);
    Canvas canvas(140, 40);
    f.m_pPainter->DrawContextHeaders(canvas.DC(), f.m_pRibbon, &headers);
    EXPECT_EQ(canvas.At(62, 1), canvas.Paper());
  }
  headers.RemoveAll();
}

// The bar's buttons: each operation its own image, in the state of its
// control's flags.
TEST(RibbonThemeResource, ButtonsTakeTheirImagesAndStates) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  CKTPRibbonThemeResource* p = f.m_pPainter;
  const CRect rc(10, 10, 50, 40);
  const CPoint centre(30, 25), edge(11, 25);
  struct {
    const char* name;
    int nSelected;
    BOOL bPopup, bEnabled;
    int nCustomize, nMore, nScroll, nMenu;  // expected states
  } const cases[] = {
      {"at rest", 0, FALSE, TRUE, 0, 0, 0, 0},
      {"hot", 1, FALSE, TRUE, 1, 1, 1, 1},
      {"open", 1, TRUE, TRUE, 2, 2, 1, 1},
      {"disabled", 0, FALSE, FALSE, 4, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto* pControl = static_cast<CKTPControlPopup*>(f.AddControl(ktpControlPopup, rc, c.nSelected));
    pControl->m_bPopup = c.bPopup;
    pControl->SetEnabled(c.bEnabled);
    {
      Canvas canvas(60, 50);
      EXPECT_TRUE(p->DrawQuickAccessCustomizeButton(canvas.DC(), pControl));
      ExpectPiece(canvas, {c.name, L"RIBBONQUICKACCESSBUTTON", c.nCustomize, centre});
    }
    {
      Canvas canvas(60, 50);
      EXPECT_TRUE(p->DrawQuickAccessMoreButton(canvas.DC(), pControl));
      ExpectPiece(canvas, {c.name, L"RIBBONQUICKACCESSMORE", c.nMore, centre});
    }
    for (BOOL bLeft : {TRUE, FALSE}) {
      Canvas canvas(60, 50);
      p->DrawGroupsScrollButton(canvas.DC(), pControl, bLeft);
      ExpectPiece(canvas, {c.name, bLeft ? L"RIBBONGROUPSSCROLLLEFT" : L"RIBBONGROUPSSCROLLRIGHT", c.nScroll, edge});
      ExpectPiece(canvas, {c.name, bLeft ? L"RIBBONGROUPSSCROLLLEFTGLYPH" : L"RIBBONGROUPSSCROLLRIGHTGLYPH", c.nScroll,
                           centre});
    }
    if (c.nSelected == 0 && !c.bPopup) {
      // At rest only: the look then draws the control over it as a tool-bar
      // button, whose hot face would cover the image.
      Canvas canvas(60, 50);
      p->DrawSystemPopupBarButton(canvas.DC(), pControl);
      ExpectPiece(canvas, {c.name, L"RIBBONSYSTEMMENUBUTTON", c.nMenu, edge});
    }
  }
  {
    // A pressed scroll button.
    CKTPControl* pControl = f.AddControl(ktpControlButton, rc, 1, 1);
    Canvas canvas(60, 50);
    p->DrawGroupsScrollButton(canvas.DC(), pControl, TRUE);
    ExpectPiece(canvas, {"scroll pressed", L"RIBBONGROUPSSCROLLLEFT", 2, edge});
  }
  {
    // A popup's frame prefers the overflow popup's image.
    Canvas canvas(60, 50);
    f.AddControl(ktpControlButton, CRect(0, 0, 40, 30));
    p->DrawPopupToolBarFrame(canvas.DC(), f.m_pRibbon);
    ExpectPiece(canvas, {"popup frame", L"MOREPOPUPBARFRAME", 0, CPoint(2, 2)});
  }
}

// The file tab: "FILEBUTTON" in the state of its flags, with seven states in
// the test style; the state rule for three states beside it.
TEST(RibbonThemeResource, FileTabStates) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  struct {
    BOOL bEnabled, bPopup;
    int nSelected, nState7, nState3;
  } const cases[] = {
      {TRUE, FALSE, 0, 0, 0}, {TRUE, FALSE, 1, 1, 1}, {TRUE, FALSE, 2, 4, 1}, {TRUE, FALSE, 3, 4, 1},
      {TRUE, TRUE, 0, 2, 2},  {TRUE, TRUE, 1, 3, 2},  {FALSE, FALSE, 0, 5, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CKTPRibbonThemeResource::GetFileButtonState(7, c.bEnabled, c.bPopup, c.nSelected), c.nState7);
    EXPECT_EQ(CKTPRibbonThemeResource::GetFileButtonState(3, c.bEnabled, c.bPopup, c.nSelected), c.nState3);
    auto* pButton = static_cast<CKTPControlPopup*>(f.AddControl(ktpControlPopup, CRect(10, 10, 70, 34), c.nSelected));
    pButton->m_bPopup = c.bPopup;
    pButton->SetEnabled(c.bEnabled);
    pButton->SetStyle(1);  // a file tab, not the round button
    Canvas canvas(80, 50);
    f.m_pPainter->DrawSystemButton(canvas.DC(), pButton, pButton->GetRect());
    ExpectPiece(canvas, {"file tab", L"FILEBUTTON", c.nState7, CPoint(12, 12)});
  }
}

// A context tab's image holds three states while it is lower than 70
// pixels and five from 70 on; the file tab's image holds as many states as
// the style's "FileButtonImageCount" says (7, anything else 3).
TEST(RibbonThemeResource, StateCountsFollowTheImageAndTheKey) {
  const std::vector<COLORREF> cells = {RGB(10, 20, 30),  RGB(40, 50, 60),  RGB(70, 80, 90),  RGB(100, 110, 120),
                                       RGB(130, 140, 150), RGB(160, 170, 180), RGB(190, 200, 210)};
  auto first = [&cells](size_t n) { return std::vector<COLORREF>(cells.begin(), cells.begin() + n); };
  struct {
    const char* name;
    int nCells, nCellHeight;  // of the green context tab
    const char* fileCount;    // "FileButtonImageCount"
    int nFileCells;
    int nSelectedFocused, nSelected, nHot, nFileOpenHot;  // expected cells; -1: the ordinary tab's focused face
  } const cases[] = {
      {"69 high, count 3", 3, 23, "3", 3, 2, 1, 0, 2},
      {"70 high, count 7", 5, 14, "7", 7, -1, 3, 1, 3},
      {"69 high, count 5 (not 7: 3)", 3, 23, "5", 3, 2, 1, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ini = std::string("[Ribbon]\r\nFileButtonImageCount = ") + c.fileCount + "\r\n";
    StyleScope style(ini, {{"CONTEXTTABGREEN", StatesPng(40, c.nCellHeight, first(c.nCells))},
                           {"RIBBONTAB", StatesPng(40, 24, first(6))},
                           {"FILEBUTTON", StatesPng(40, 24, first(c.nFileCells))}});
    ASSERT_TRUE(style.IsLoaded());
    RibbonStyleFixture f(RibbonStyleFixture::kStyleLoaded);
    auto tab = [&f](BOOL bSelected, BOOL bHot, BOOL bFocus) {
      f.m_pRow->m_pSelected = bSelected ? f.m_pTable : f.m_pHome;
      f.m_pRow->m_pHighlighted = bHot ? f.m_pTable : nullptr;
      f.m_pRow->m_bTestFocus = bFocus;
      Canvas canvas(140, 40);
      f.m_pPainter->DrawRibbonTab(canvas.DC(), f.m_pTable);
      return canvas.At(90, 12);
    };
    EXPECT_EQ(tab(TRUE, FALSE, TRUE), c.nSelectedFocused < 0 ? cells[5] : cells[c.nSelectedFocused]) << "focused";
    EXPECT_EQ(tab(TRUE, FALSE, FALSE), cells[c.nSelected]) << "selected";
    EXPECT_EQ(tab(FALSE, TRUE, FALSE), cells[c.nHot]) << "hot";

    auto* pFile = static_cast<CKTPControlPopup*>(f.AddControl(ktpControlPopup, CRect(10, 10, 70, 34), 1));
    pFile->m_bPopup = TRUE;
    pFile->SetStyle(1);
    Canvas canvas(80, 50);
    f.m_pPainter->DrawSystemButton(canvas.DC(), pFile, pFile->GetRect());
    EXPECT_EQ(canvas.At(40, 20), cells[c.nFileOpenHot]) << "file tab open and hot";
  }
}

// Grouped controls: the joined piece by position in the run, in the state
// of the control's flags; controls of a group that is not grouped have none.
TEST(RibbonThemeResource, GroupedControlsJoin) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  CKTPRibbonThemeResource* p = f.m_pPainter;
  std::vector<CKTPControl*> controls;
  for (int i = 0; i < 4; ++i) {
    CKTPControl* pControl = f.m_pGroup->Add(ktpControlButton, 300 + i);
    pControl->SetRect(CRect(10 + 30 * i, 10, 40 + 30 * i, 32));
    controls.push_back(pControl);
  }
  controls[0]->SetBeginGroup(TRUE);
  controls[3]->SetBeginGroup(TRUE);  // a run of one
  f.m_pGroup->m_bControlsGrouping = TRUE;
  f.m_pRibbon->RebuildControls(f.m_pHome);
  const wchar_t* const expected[] = {L"TOOLBARBUTTONSSPECIALLEFT", L"TOOLBARBUTTONSSPECIALCENTER",
                                     L"TOOLBARBUTTONSSPECIALRIGHT", L"TOOLBARBUTTONSSPECIALSINGLE"};
  for (int i = 0; i < 4; ++i) {
    Canvas canvas(160, 40);
    EXPECT_TRUE(p->DrawControlGroupEntry(canvas.DC(), controls[i])) << i;
    ExpectPiece(canvas, {"joined", expected[i], 0, CPoint(controls[i]->GetRect().left + 5, 20)});
  }
  // States of a piece.
  struct {
    BOOL bEnabled;
    int nSelected, nPressed;
    BOOL bChecked;
    int nState;
  } const states[] = {
      {TRUE, 0, 0, FALSE, 0}, {TRUE, 1, 0, FALSE, 1}, {TRUE, 0, 1, FALSE, 1}, {TRUE, 1, 1, FALSE, 2},
      {TRUE, 0, 2, FALSE, 2}, {TRUE, 0, 0, TRUE, 3},  {TRUE, 1, 0, TRUE, 4},  {FALSE, 2, 0, FALSE, 1},
      {FALSE, 1, 0, FALSE, 0},
  };
  for (const auto& s : states) {
    CKTPControl* pControl = controls[1];
    pControl->SetEnabled(s.bEnabled);
    pControl->m_bSelected = s.nSelected;
    pControl->m_bPressed = s.nPressed;
    pControl->SetChecked(s.bChecked);
    Canvas canvas(160, 40);
    EXPECT_TRUE(p->DrawControlGroupEntry(canvas.DC(), pControl));
    ExpectPiece(canvas, {"joined state", L"TOOLBARBUTTONSSPECIALCENTER", s.nState, CPoint(45, 20)});
  }
  f.m_pGroup->m_bControlsGrouping = FALSE;
  Canvas canvas(160, 40);
  EXPECT_FALSE(p->DrawControlGroupEntry(canvas.DC(), controls[1]));
}

// The bar: the tab-row band and the rest in the ribbon face, the
// quick-access frame below the ribbon, and the caption strip.
TEST(RibbonThemeResource, BarAndCaption) {
  RibbonStyleFixture f;
  ASSERT_TRUE(f.m_bLoaded);
  CKTPRibbonThemeResource* p = f.m_pPainter;
  f.m_pRibbon->GetControlTab()->SetRect(CRect(0, 0, 160, 24));
  f.m_pRibbon->m_rcTabControl = CRect(0, 0, 160, 24);
  {
    Canvas canvas(180, 60);
    p->FillRibbonBar(canvas.DC(), f.m_pRibbon);
    EXPECT_EQ(canvas.At(80, 12), ValueColour(L"RibbonFace"));
  }
  {
    f.m_pRibbon->m_bShowQuickAccessBelow = TRUE;
    f.m_pRibbon->m_rcQuickAccess = CRect(0, 30, 160, 50);
    Canvas canvas(180, 60);
    p->FillRibbonBar(canvas.DC(), f.m_pRibbon);
    ExpectPiece(canvas, {"quick access below", L"RIBBONQUICKACCESSFRAME", 0, CPoint(80, 40)});
    f.m_pRibbon->m_bShowQuickAccessBelow = FALSE;
  }
  f.m_pRibbon->m_rcCaption = CRect(0, 0, 160, 30);
  for (BOOL bActive : {TRUE, FALSE}) {
    Canvas canvas(180, 60);
    p->DrawRibbonCaptionBar(canvas.DC(), f.m_pRibbon, bActive);
    ExpectPiece(canvas, {"caption", L"FRAMETOPCENTER", bActive ? 0 : 1, CPoint(80, 15)});
  }
  // The frame caption the ribbon takes over: the corners at their own width
  // and the middle between them, active and inactive.
  for (BOOL bActive : {TRUE, FALSE}) {
    Canvas canvas(180, 60);
    p->DrawRibbonFrameCaption(canvas.DC(), f.m_pRibbon, bActive);
    const int nState = bActive ? 0 : 1;
    ExpectPiece(canvas, {"frame left", L"FRAMETOPLEFT", nState, CPoint(1, 15)});
    ExpectPiece(canvas, {"frame middle", L"FRAMETOPCENTER", nState, CPoint(80, 15)});
    ExpectPiece(canvas, {"frame right", L"FRAMETOPRIGHT", nState, CPoint(158, 15)});
  }
  // The quick-access strip shows beside a round system button only.
  CKTPControl* pSystem = f.AddControl(ktpControlPopup, CRect(0, 0, 30, 30));
  f.m_pRibbon->GetQuickAccessControls()->Add(ktpControlButton, 901);
  f.m_pRibbon->m_rcQuickAccess = CRect(40, 4, 120, 26);
  f.m_pRibbon->m_nQuickAccessHeight = 22;
  for (int nStyle : {0, 1}) {
    f.m_pRibbon->m_pControlSystemButton = pSystem;
    pSystem->SetStyle(nStyle);
    Canvas canvas(180, 60);
    p->DrawRibbonCaptionBar(canvas.DC(), f.m_pRibbon, TRUE);
    if (nStyle == 0)
      ExpectPiece(canvas, {"quick access strip", L"RIBBONQUICKACCESSAREA", 0, CPoint(60, 17)});
    else
      ExpectPiece(canvas, {"no strip beside a file tab", L"FRAMETOPCENTER", 0, CPoint(60, 17)});
  }
  f.m_pRibbon->m_pControlSystemButton = nullptr;
}

}  // namespace

namespace {

LOGFONTW LogFontOf(CFont* pFont) {
  LOGFONTW lf{};
  if (pFont && pFont->GetSafeHandle()) ::GetObjectW(pFont->GetSafeHandle(), sizeof(lf), &lf);
  return lf;
}

}  // namespace

// A change of the system's colours reaches a ribbon of the bitmap look: its
// tab captions keep the style's colours (a dark style's light captions stay
// light) and the tab row keeps the look's font.
TEST(RibbonThemeResource, ASystemColourChangeKeepsTheStylesTabColoursAndFont) {
  RibbonStyleFixture style;
  ASSERT_TRUE(style.m_bLoaded);
  CFrameWnd site;
  site.m_bAutoDelete = FALSE;
  ASSERT_TRUE(site.Create(nullptr, L"Ribbon colours", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
  auto* pOwner = new CKTPCommandBars();
  pOwner->SetSite(&site);
  pOwner->SetPaintManager(style.m_pLook);
  auto* pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, pOwner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
  ASSERT_NE(pRibbon, nullptr);
  ASSERT_NE(pRibbon->AddTab(L"Home", 1), nullptr);
  ASSERT_EQ(pRibbon->GetRibbonPaintManager(), style.m_pPainter);

  CKTPTabPaintManager* pTabPaint = style.m_pPainter->GetTabPaintManager();
  CKTPTabPaintManagerColorSet* pColors = pTabPaint->GetColorSet();
  const LOGFONTW lfBefore = LogFontOf(pTabPaint->GetFont());
  pRibbon->SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(pColors->clrText.GetStandardColor(), ValueColour(L"TabNormalText"));
  EXPECT_EQ(pColors->clrTextHighlighted.GetStandardColor(), ValueColour(L"TabHighlightText"));
  EXPECT_EQ(pColors->clrTextSelected.GetStandardColor(), ValueColour(L"TabSelectedText"));
  const LOGFONTW lfAfter = LogFontOf(pTabPaint->GetFont());
  EXPECT_EQ(lfAfter.lfHeight, lfBefore.lfHeight);
  EXPECT_STREQ(lfAfter.lfFaceName, lfBefore.lfFaceName);

  pOwner->InternalRelease();
  site.DestroyWindow();
}

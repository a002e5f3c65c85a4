// The shared ribbon painter: its metrics from the command-bar look, the tab
// paint manager it makes for the tab row, the words of the context colours,
// its life with the look through the command bars' entry points, and what
// it draws itself.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ribbon_paint_test::CLoggingRibbonPainter;
using ribbon_paint_test::DefaultPainterScope;
using ribbon_paint_test::DpiScope;
using ribbon_paint_test::Look;
using ribbon_paint_test::NoDefaultPainterScope;
using ribbon_paint_test::Surface;

namespace {

// The height of "#" in a font, measured as the painter measures it.
int HashHeight(CFont* pFont) {
  HDC hDC = ::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HGDIOBJ hOld = ::SelectObject(hDC, pFont->GetSafeHandle());
  SIZE sz{};
  ::GetTextExtentPoint32W(hDC, L"#", 1, &sz);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  return sz.cy;
}

LOGFONTW LogFontOf(HGDIOBJ hFont) {
  LOGFONTW lf{};
  if (hFont) ::GetObjectW(hFont, sizeof(lf), &lf);
  return lf;
}

// A bar without a window holding one button at a rectangle; released at
// the end.
class ButtonBar {
 public:
  explicit ButtonBar(CRect rc) : m_pBar(new CKTPCommandBar()), m_pButton(new CKTPControlButton()) {
    m_pBar->GetControls()->Add(m_pButton, 1, nullptr, -1, FALSE);
    m_pButton->SetRect(rc);
  }
  ~ButtonBar() { m_pBar->InternalRelease(); }
  ButtonBar(const ButtonBar&) = delete;
  ButtonBar& operator=(const ButtonBar&) = delete;
  CKTPCommandBar* Bar() const { return m_pBar; }
  CKTPControl* Button() const { return m_pButton; }

 private:
  CKTPCommandBar* m_pBar;
  CKTPControl* m_pButton;
};

}  // namespace

// --- Metrics. ---

// The caption strip holds a line of the look's regular font ("#" measured)
// and a scaled pixel above and below; a text 16 pixels high gives 18 at 96
// DPI. The tab row is as high as the look says, the caption font is the
// look's regular font, and a refresh empties the file button margin.
TEST(RibbonPainterMetrics, CaptionStripTabsHeightAndFontFollowTheLook) {
  struct Row {
    int nDpi;
    LONG lfHeight;  // the look's regular font
  };
  const Row rows[] = {{96, 16}, {96, -12}, {144, 16}, {144, -20}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nDpi << " DPI, lfHeight " << row.lfHeight);
    DpiScope dpi(row.nDpi);
    DefaultPainterScope painters;
    Look look;
    LOGFONTW lf{};
    lf.lfHeight = row.lfHeight;
    ::lstrcpyW(lf.lfFaceName, L"Tahoma");
    look->SetCommonFont(&lf);
    CLoggingRibbonPainter* pPainter = look.Painter();
    ASSERT_NE(pPainter, nullptr);
    pPainter->m_rcFileButtonMargin.SetRect(1, 2, 3, 4);
    pPainter->RefreshMetrics();

    const int nHash = HashHeight(look->GetRegularFont());
    EXPECT_EQ(pPainter->m_nGroupCaptionHeight, 2 * KTPDpiHelper()->ScaleY(1) + nHash);
    if (row.nDpi == 96 && row.lfHeight == 16) {
      EXPECT_EQ(nHash, 16);
      EXPECT_EQ(pPainter->m_nGroupCaptionHeight, 18);
    }
    EXPECT_EQ(pPainter->m_nTabsHeight, look->GetTabsHeight());
    EXPECT_TRUE(pPainter->m_rcFileButtonMargin.IsRectNull());
    const LOGFONTW lfCaption = LogFontOf(pPainter->m_fontGroupCaption.GetSafeHandle());
    EXPECT_EQ(lfCaption.lfHeight, row.lfHeight);
    EXPECT_STREQ(lfCaption.lfFaceName, LogFontOf(look->GetRegularFont()->GetSafeHandle()).lfFaceName);
    // The tab row takes the same font.
    const LOGFONTW lfTabs = LogFontOf(pPainter->GetTabPaintManager()->GetFont()->GetSafeHandle());
    EXPECT_EQ(lfTabs.lfHeight, row.lfHeight);
  }
}

TEST(RibbonPainterMetrics, ControlHeightIsTheLooksButNeverBelow18) {
  struct Row {
    int nLook, nExpected;
  };
  const Row rows[] = {{0, 18}, {16, 18}, {18, 18}, {19, 19}, {23, 23}, {60, 60}};
  DefaultPainterScope painters;
  Look look;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nLook);
    look->m_nBaseControlHeight = row.nLook;
    EXPECT_EQ(look.Painter()->GetControlHeight(), row.nExpected);
  }
}

// --- The tab row. ---

// The painter's tab paint manager: the ribbon's appearance bound to the
// painter and its colour set, size-to-fit, and the ribbon's settings with
// their lengths scaled.
TEST(RibbonPainterTabRow, TabPaintManagerCarriesTheRibbonSettings) {
  for (int nDpi : {96, 144}) {
    SCOPED_TRACE(nDpi);
    DpiScope dpi(nDpi);
    DefaultPainterScope painters;
    for (BOOL bClearType : {FALSE, TRUE}) {
      Look look;
      look->m_bClearTypeTextQuality = bClearType;
      CLoggingRibbonPainter* pPainter = look.Painter();
      CKTPTabPaintManager* pTabs = pPainter->GetTabPaintManager();
      ASSERT_NE(pTabs, nullptr);
      CKTPDpi* d = KTPDpiHelper();

      auto* pTheme = dynamic_cast<CKTPRibbonTabTheme*>(pTabs->GetAppearanceSet());
      ASSERT_NE(pTheme, nullptr);
      EXPECT_EQ(pTheme->pRibbonPaintManager, pPainter);
      EXPECT_EQ(pTheme->GetHeaderMargin(), CRect(0, 1, 0, 0));
      EXPECT_TRUE(pTheme->m_bBlendCorners);
      EXPECT_FALSE(pTheme->m_bRoundedSelection);
      EXPECT_TRUE(pTheme->m_bFillAllTabs);
      EXPECT_EQ(pTheme->GetDefaultColorSet(), 1);
      EXPECT_EQ(pTheme->GetRowHeight(nullptr), pPainter->m_nTabsHeight + d->ScaleY(1));

      auto* pColors = dynamic_cast<CKTPRibbonTabColorSet*>(pTabs->GetColorSet());
      ASSERT_NE(pColors, nullptr);
      EXPECT_EQ(pColors->bDeselectOnBackstage, 1);

      EXPECT_EQ(pTabs->GetLayout(), ktpTabLayoutSizeToFit);
      EXPECT_TRUE(pTabs->m_bHotTracking);
      EXPECT_EQ(pTabs->m_nClientFrame, 1);
      EXPECT_EQ(pTabs->m_rcButtonMargin, CRect(0, d->ScaleY(2), 0, d->ScaleY(2)));
      EXPECT_EQ(pTabs->m_rcTextMargin, CRect(d->ScaleX(4), 0, d->ScaleX(4), 0));
      EXPECT_FALSE(pTabs->m_bFillBackground);
      EXPECT_FALSE(pTabs->m_bEndEllipsis);
      EXPECT_FALSE(pTabs->m_bNoPrefix);
      EXPECT_FALSE(pTabs->m_bDrawFocusRect);
      EXPECT_EQ(pTabs->m_nTabSpacing, d->ScaleX(21));
      EXPECT_EQ(pTabs->m_bClearTypeFonts, bClearType);
      EXPECT_FALSE(pTabs->m_bClipHeader);
      EXPECT_EQ(pTabs->m_nToolTipMode, ktpTabToolTipShortenedOnly);
    }
  }
}

// --- Context colours. ---

TEST(RibbonPainterContextColors, EachColoursWordAndNoneOutsideOneToSeven) {
  struct Row {
    int nColor;
    LPCWSTR lpszWord;
  };
  const Row rows[] = {{0, L""},       {1, L"BLUE"},   {2, L"YELLOW"}, {3, L"GREEN"},   {4, L"RED"},
                      {5, L"PURPLE"}, {6, L"CYAN"},   {7, L"ORANGE"}, {8, L""},        {-1, L""},
                      {100, L""},     {INT_MAX, L""}, {INT_MIN, L""}, {0x10001, L""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nColor);
    EXPECT_STREQ(CKTPRibbonPaintManager::GetContextColorName(row.nColor), row.lpszWord);
  }
}

// --- Life with the look. ---

// The ribbon's start-up fills the command bars' entries; a look without a
// painter of its own gets the system style's markup painter.
TEST(RibbonPainterOwner, StartUpFillsTheEntriesAndTheBaseLookMakesTheSystemPainter) {
  const KTPRibbonPainterEntries& entries = KTPRibbonPainter();
  EXPECT_NE(entries.pfnRefreshMetrics, nullptr);
  EXPECT_NE(entries.pfnRelease, nullptr);
  EXPECT_NE(entries.pfnDrawControlGroupEntry, nullptr);
  EXPECT_NE(entries.pfnIsCompositedRect, nullptr);
  EXPECT_NE(entries.pfnCreateDefault, nullptr);
  Look look;
  EXPECT_NE(dynamic_cast<CKTPRibbonThemeOffice2007System*>(look->GetRibbonPaintManager()), nullptr);
}

// Made on the first request and refreshed once; the same one afterwards;
// refreshed again with the look; released with it.
TEST(RibbonPainterOwner, MadeOnFirstRequestRefreshedWithTheLookAndReleasedWithIt) {
  DefaultPainterScope painters;
  const int nAlive = CLoggingRibbonPainter::s_nAlive;
  {
    Look look;
    EXPECT_EQ(DefaultPainterScope::Made(), 0);
    CLoggingRibbonPainter* pPainter = look.Painter();
    ASSERT_NE(pPainter, nullptr);
    EXPECT_EQ(DefaultPainterScope::Made(), 1);
    EXPECT_EQ(pPainter->m_nRefreshed, 1);
    EXPECT_GT(pPainter->m_nGroupCaptionHeight, 0);
    EXPECT_EQ(pPainter->GetPaintManager(), look.Get());
    EXPECT_EQ(look->GetRibbonPaintManager(), pPainter);
    EXPECT_EQ(DefaultPainterScope::Made(), 1);
    EXPECT_EQ(pPainter->m_nRefreshed, 1);

    // A new font height reaches the painter through the look's refresh.
    const int nBefore = pPainter->m_nGroupCaptionHeight;
    look->SetFontHeight(40);
    EXPECT_EQ(pPainter->m_nRefreshed, 2);
    EXPECT_GT(pPainter->m_nGroupCaptionHeight, nBefore);
    EXPECT_EQ(CLoggingRibbonPainter::s_nAlive, nAlive + 1);
  }
  EXPECT_EQ(CLoggingRibbonPainter::s_nAlive, nAlive);
}

// The base look's control background: a control standing in a ribbon group
// gets its joined piece from the painter and nothing else when the painter
// drew; a control outside groups never makes a painter.
TEST(RibbonPainterOwner, OnlyGroupedControlsAskThePainterForTheirBackground) {
  DefaultPainterScope painters;
  Look look;
  Surface surface(40, 30, RGB(1, 2, 3));
  ButtonBar bar(CRect(5, 5, 30, 25));
  CKTPControl* pButton = bar.Button();
  pButton->SetChecked(TRUE);  // the plain look fills a checked button's face

  look->DrawControlBackground(surface.DC(), pButton);
  EXPECT_EQ(DefaultPainterScope::Made(), 0) << "no painter for a control outside groups";
  EXPECT_NE(surface.At(15, 15), RGB(1, 2, 3)) << "the look drew the checked face";

  auto* pGroup = new CKTPRibbonGroup();
  pButton->SetRibbonGroup(pGroup);
  struct Row {
    BOOL bPainterDraws;
    BOOL bLookDraws;
  };
  for (const Row& row : {Row{TRUE, FALSE}, Row{FALSE, TRUE}}) {
    SCOPED_TRACE(row.bPainterDraws);
    surface.Clear();
    CLoggingRibbonPainter* pPainter = look.Painter();
    pPainter->m_bDrawGroupEntry = row.bPainterDraws;
    pPainter->m_log.clear();
    look->DrawControlBackground(surface.DC(), pButton);
    ASSERT_EQ(pPainter->m_log.size(), 1u);
    EXPECT_EQ(pPainter->m_log[0], "DrawControlGroupEntry");
    EXPECT_EQ(pPainter->m_pLastControl, pButton);
    EXPECT_EQ(surface.At(15, 15) != RGB(1, 2, 3), row.bLookDraws);
  }
  pButton->SetRibbonGroup(nullptr);
  pGroup->InternalRelease();
}

// --- The composited test. ---

// Nothing is composited without a ribbon bar, on another bar, or on a
// ribbon without composition (no frame hook); a control's own test answers
// the same there.
TEST(RibbonPainterComposited, NoGlassWithoutACompositedRibbon) {
  DefaultPainterScope painters;
  Look look;
  CLoggingRibbonPainter* pPainter = look.Painter();
  const CRect rc(0, 0, 50, 20);
  EXPECT_FALSE(pPainter->IsCompositedRect(nullptr, rc));
  ButtonBar other(rc);
  other.Bar()->SetPaintManager(look.Get());
  EXPECT_FALSE(pPainter->IsCompositedRect(other.Bar(), rc));
  EXPECT_FALSE(other.Button()->HasDwmCompositedRect());

  auto* pRibbon = new CKTPRibbonBar();
  pRibbon->SetPaintManager(look.Get());
  pRibbon->m_rcCaption = CRect(0, 0, 400, 30);
  pPainter->m_bFlatFrame = TRUE;
  EXPECT_FALSE(pRibbon->IsDwmEnabled());
  EXPECT_FALSE(pPainter->IsCompositedRect(pRibbon, rc));
  EXPECT_FALSE(KTPRibbonPainter().pfnIsCompositedRect(pRibbon, rc));
  pRibbon->InternalRelease();
}

// --- What the shared painter draws. ---

// A ribbon popup's bar is filled in the ribbon face over its client area;
// the extra drawing after it never draws anything.
TEST(RibbonPainterDrawing, PopupFillInTheFaceAndNothingExtra) {
  DefaultPainterScope painters;
  Look look;
  CLoggingRibbonPainter* pPainter = look.Painter();
  pPainter->m_clrRibbonFace = RGB(200, 10, 10);
  ButtonBar bar(CRect(4, 4, 30, 20));  // no window: the client area is the row's box
  Surface surface(40, 30, RGB(1, 2, 3));
  pPainter->DrawPopupToolBarExtra(surface.DC(), bar.Bar());
  EXPECT_EQ(surface.Ink(), 0);
  pPainter->FillPopupToolBar(surface.DC(), bar.Bar());
  EXPECT_EQ(surface.At(10, 10), RGB(200, 10, 10));
  EXPECT_EQ(surface.At(35, 25), RGB(1, 2, 3));
}

// A reduced group's popup: its background first (for the group and the bar
// showing it), then the group, clipped to its rectangle.
TEST(RibbonPainterDrawing, GroupPopupFillsThenDrawsTheGroupClipped) {
  DefaultPainterScope painters;
  Look look;
  CLoggingRibbonPainter* pPainter = look.Painter();
  auto* pRibbon = new CKTPRibbonBar();
  pRibbon->SetPaintManager(look.Get());
  CKTPRibbonTab* pTab = pRibbon->AddTab(L"Home", 1);
  CKTPRibbonGroup* pGroup = pTab->AddGroup(L"Clipboard", 10);
  pGroup->SetRect(CRect(20, 10, 60, 40));
  pPainter->m_clrFill = RGB(0, 200, 0);
  pPainter->m_log.clear();

  Surface surface(100, 60, RGB(1, 2, 3));
  pPainter->DrawGroupPopupToolBar(surface.DC(), pGroup);
  ASSERT_GE(pPainter->m_log.size(), 2u);
  EXPECT_EQ(pPainter->m_log[0], "FillGroupPopupToolBar");
  EXPECT_EQ(pPainter->m_log[1], "DrawGroup:Clipboard");
  EXPECT_EQ(pPainter->m_pLastGroup, pGroup);
  EXPECT_EQ(pPainter->m_pLastBar, pGroup->GetParentBar());
  EXPECT_EQ(surface.At(30, 20), RGB(0, 200, 0));
  EXPECT_EQ(surface.At(10, 20), RGB(1, 2, 3)) << "left of the group: clipped";
  EXPECT_EQ(surface.At(70, 20), RGB(1, 2, 3)) << "right of the group: clipped";
  EXPECT_EQ(surface.At(30, 50), RGB(1, 2, 3)) << "below the group: clipped";
  // The clip is the DC's again afterwards.
  surface.DC()->FillSolidRect(0, 0, 5, 5, RGB(9, 9, 9));
  EXPECT_EQ(surface.At(1, 1), RGB(9, 9, 9));
  pRibbon->InternalRelease();
}

// --- The bar's questions. ---

// The ribbon bar and its groups ask the look's painter; a look without one
// gets the plain answers (no tab paint manager, a 17-pixel caption strip, a
// 15 x 14 option button, nothing drawn).
TEST(RibbonBarPainting, AsksTheLooksPainterOrAnswersPlainly) {
  for (BOOL bPainter : {FALSE, TRUE}) {
    SCOPED_TRACE(bPainter ? "with a painter" : "without");
    std::unique_ptr<DefaultPainterScope> painters(bPainter ? new DefaultPainterScope : nullptr);
    // Without: the look makes no painter at all.
    std::unique_ptr<NoDefaultPainterScope> none(bPainter ? nullptr : new NoDefaultPainterScope);
    Look look;
    auto* pRibbon = new CKTPRibbonBar();
    pRibbon->SetPaintManager(look.Get());
    CKTPRibbonGroup* pGroup = pRibbon->AddTab(L"Home", 1)->AddGroup(L"Font", 20);
    CLoggingRibbonPainter* pPainter = look.Painter();
    ASSERT_EQ(pPainter != nullptr, bPainter);
    ASSERT_EQ(pRibbon->GetRibbonPaintManager(), pPainter);
    Surface surface(40, 40, RGB(1, 2, 3));
    CSize sz(-1, -1);
    const BOOL bOption = pRibbon->DrawGroupOptionButton(surface.DC(), pGroup->GetControlGroupOption());
    const BOOL bPopup = pRibbon->DrawGroupPopupButton(surface.DC(), pGroup->GetControlGroupPopup(), FALSE, &sz);
    pRibbon->DrawGroupFrame(surface.DC(), pGroup);
    EXPECT_EQ(bOption, bPainter);
    EXPECT_EQ(bPopup, bPainter);
    if (bPainter) {
      EXPECT_EQ(pRibbon->GetTabPaintManager(), pPainter->GetTabPaintManager());
      EXPECT_EQ(pRibbon->GetGroupCaptionHeight(), pPainter->m_nGroupCaptionHeight);
      EXPECT_EQ(pRibbon->GetGroupOptionButtonSize(), pPainter->GetGroupOptionButtonSize());
      EXPECT_EQ(sz, CSize(0, 0));
      EXPECT_EQ(pPainter->m_log,
                (std::vector<std::string>{"DrawGroupOptionButton", "DrawGroupPopupButton", "DrawGroup:Font"}));
    } else {
      EXPECT_EQ(pRibbon->GetTabPaintManager(), nullptr);
      EXPECT_EQ(pRibbon->GetGroupCaptionHeight(), KTPDpiHelper()->ScaleY(17));
      EXPECT_EQ(pRibbon->GetGroupOptionButtonSize(), CSize(KTPDpiHelper()->ScaleX(15), KTPDpiHelper()->ScaleY(14)));
      EXPECT_EQ(sz, CSize(-1, -1));
      EXPECT_EQ(surface.Ink(), 0);
    }
    pRibbon->InternalRelease();
  }
}

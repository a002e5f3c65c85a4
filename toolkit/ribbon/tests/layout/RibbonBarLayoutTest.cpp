// The ribbon bar's layout: its height in each state, when it hides, the
// caption band's height, the context headers over runs of context tabs,
// and a real bar's quick-access overflow, right-aligned extras and groups.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/layout/KTPRibbonBarLayout.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

// The height comes from a plain function over a set of facts, so each state is tested without
// building a bar.
TEST(RibbonBarLayout, Heights) {
  struct Case {
    const char* name;
    int nFrameTop, nCaption, nGroups, nTabs, nQuickAccess;
    BOOL bBelow;
    int nHeight;
  };
  // Frame top, caption, groups and tabs are added up. Without groups 2 more are added, unless the
  // toolbar is below, which instead adds 1 and its own height. So minimised gives 26 + 23 + 2 =
  // 51, and minimised with the toolbar below 26 + 23 + 1 + 26 = 76. A toolbar above adds nothing,
  // as the first case shows with 142.
  const Case cases[] = {
      {"groups shown, quick access above", 0, 26, 93, 23, 26, FALSE, 26 + 93 + 23},
      {"minimised, quick access above: 2 more", 0, 26, 0, 23, 26, FALSE, 26 + 23 + 2},
      {"minimised on a composited frame", 8, 26, 0, 23, 26, FALSE, 8 + 26 + 23 + 2},
      {"quick access below: its height and 1", 0, 26, 93, 23, 26, TRUE, 26 + 93 + 23 + 1 + 26},
      {"below and minimised: not the 2", 0, 26, 0, 23, 26, TRUE, 26 + 23 + 1 + 26},
      {"no caption", 0, 0, 93, 23, 26, FALSE, 93 + 23},
  };
  for (const Case& c : cases) {
    KTPRibbonBarHeightFacts facts;
    facts.nFrameTop = c.nFrameTop;
    facts.nCaption = c.nCaption;
    facts.nVisibleGroups = c.nGroups;
    facts.nTabs = c.nTabs;
    facts.nQuickAccess = c.nQuickAccess;
    facts.bQuickAccessBelow = c.bBelow;
    EXPECT_EQ(KTPRibbonBarHeight(facts), c.nHeight) << c.name;
  }
}

TEST(RibbonBarLayout, HiddenWhenNarrowOrLow) {
  struct Case {
    int nLength, nSiteHeight, nMinHeight;
    BOOL bFits;
  };
  // Both limits are inclusive: a length of 250 fits and 249 does not. A minimum height of -1
  // stands for the default of 250, while a given one replaces it, so with 100 a site 120 high fits
  // and one of 99 does not.
  const Case cases[] = {
      {250, 600, -1, TRUE}, {249, 600, -1, FALSE}, {800, 249, -1, FALSE},
      {800, 250, -1, TRUE}, {800, 120, 100, TRUE}, {800, 99, 100, FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KTPRibbonBarFits(c.nLength, 250, c.nSiteHeight, c.nMinHeight), c.bFits)
        << c.nLength << "/" << c.nSiteHeight << "/" << c.nMinHeight;
}

// The look's caption height of 20 is the starting point. The toolbar can raise it only when the
// ribbon shows its own caption and the toolbar sits above: to 30 - 4 = 26, or to the full 30 when
// a frame hook is present and the frame is not composited.
TEST(RibbonBarLayout, CaptionHeight) {
  struct Case {
    const char* name;
    BOOL bHasCaption, bOwn, bAbove, bHook, bComposited;
    int nCaption;
  };
  // The look's caption is 20; the quick-access toolbar 30 with a margin of 4.
  const Case cases[] = {
      {"no caption", FALSE, FALSE, TRUE, FALSE, FALSE, 0},
      {"the look's", TRUE, FALSE, TRUE, TRUE, FALSE, 20},
      {"own caption with the toolbar above, no hook: less the margin", TRUE, TRUE, TRUE, FALSE, FALSE, 26},
      {"with a plain frame hook: the whole toolbar", TRUE, TRUE, TRUE, TRUE, FALSE, 30},
      {"composited: less the margin", TRUE, TRUE, TRUE, TRUE, TRUE, 26},
      {"the toolbar below sets no bound", TRUE, TRUE, FALSE, FALSE, FALSE, 20},
  };
  for (const Case& c : cases) {
    KTPRibbonCaptionFacts facts;
    facts.bHasCaption = c.bHasCaption;
    facts.nLookCaption = 20;
    facts.bOwnCaptionShown = c.bOwn;
    facts.bQuickAccessAbove = c.bAbove;
    facts.nQuickAccess = 30;
    facts.nQuickAccessMargin = 4;
    facts.bFrameHook = c.bHook;
    facts.bComposited = c.bComposited;
    EXPECT_EQ(KTPRibbonCaptionHeight(facts), c.nCaption) << c.name;
  }
}

namespace {

// Builds the facts of one tab for the header cases. Colour 0 marks an ordinary tab, which gets no
// header, and left and right are the tab's horizontal extent.
KTPRibbonHeaderTab HeaderTab(int nColor, LPCWSTR lpszCaption, int nLeft, int nRight, BOOL bVisible = TRUE) {
  KTPRibbonHeaderTab tab;
  tab.bVisible = bVisible;
  tab.nColor = nColor;
  tab.strCaption = lpszCaption;
  tab.nLeft = nLeft;
  tab.nRight = nRight;
  return tab;
}

}  // namespace

// Headers are computed from plain tab facts in two steps: neighbouring visible tabs with the same
// colour and caption are joined into runs, then the runs are fitted into the band.
TEST(RibbonBarLayout, ContextHeadersShareRunsAndStayInTheBand) {
  struct Case {
    const char* name;
    std::vector<KTPRibbonHeaderTab> tabs;
    int nBandLeft, nBandRight;
    std::vector<CRect> headers;
  };
  // In the band 20 to 1000, "Chart" at 10 to 30 starts at 20 and is widened to 40, giving 20 to
  // 60. In the band 0 to 400, "Draw" at 380 to 420 ends at 400 and reaches back to 360. In the
  // last case two headers of 40 need 80 but the band from 20 to 70 has 50, so both are dropped,
  // even though one alone would fit.
  const Case cases[] = {
      {"neighbours of one colour and caption share a header",
       {HeaderTab(0, L"", 0, 50), HeaderTab(2, L"Picture", 50, 100), HeaderTab(2, L"Picture", 100, 160)},
       0, 1000, {{50, 4, 160, 30}}},
      {"another caption starts another header",
       {HeaderTab(2, L"Picture", 50, 100), HeaderTab(2, L"Table", 100, 160)}, 0, 1000,
       {{50, 4, 100, 30}, {100, 4, 160, 30}}},
      {"an ordinary tab ends the run",
       {HeaderTab(2, L"Picture", 50, 100), HeaderTab(0, L"", 100, 150), HeaderTab(2, L"Picture", 150, 200)},
       0, 1000, {{50, 4, 100, 30}, {150, 4, 200, 30}}},
      {"a hidden tab ends it too",
       {HeaderTab(2, L"Picture", 50, 100), HeaderTab(2, L"Picture", 100, 150, FALSE),
        HeaderTab(2, L"Picture", 150, 200)},
       0, 1000, {{50, 4, 100, 30}, {150, 4, 200, 30}}},
      {"a header left of the band moves right and keeps 40",
       {HeaderTab(3, L"Chart", 10, 30), HeaderTab(4, L"Draw", 100, 160)}, 20, 1000,
       {{20, 4, 60, 30}, {100, 4, 160, 30}}},
      {"a header past the band's right moves left",
       {HeaderTab(3, L"Chart", 100, 200), HeaderTab(4, L"Draw", 380, 420)}, 0, 400,
       {{100, 4, 200, 30}, {360, 4, 400, 30}}},
      {"no room: no header at all",
       {HeaderTab(3, L"Chart", 0, 30), HeaderTab(4, L"Draw", 30, 60)}, 20, 70, {}},
  };
  for (const Case& c : cases) {
    // 4 and 30 become the top and bottom of each header, and the final 40 is the least width a
    // header may have.
    const std::vector<KTPRibbonHeaderRun> runs = KTPRibbonContextHeaders(c.tabs, 4, 30, c.nBandLeft, c.nBandRight, 40);
    std::vector<CRect> rects;
    for (const KTPRibbonHeaderRun& run : runs) rects.push_back(run.rc);
    EXPECT_EQ(rects, c.headers) << c.name;
  }
}

namespace {

// A bar without a window, with one selected tab whose group holds three buttons. The fixture holds
// the bar's reference and releases it at the end; the tab pointer is only borrowed from the bar.
struct RibbonBarFixture {
  RibbonBarFixture() {
    pBar = new CKTPRibbonBar();
    pTab = pBar->AddTab(L"Home", 100);
    CKTPRibbonGroup* pGroup = pTab->GetGroups()->AddGroup(L"Clipboard", 200);
    for (int c = 0; c < 3; c++) pGroup->Add(ktpControlButton, 1000 + c)->SetCaption(L"Paste");
    // The layout works on the selected tab's groups, so the tab is selected before a test runs it.
    pBar->GetControlTab()->SetSelectedItem(pTab);
  }
  ~RibbonBarFixture() { pBar->InternalRelease(); }
  // Adds the control straight to the bar's collection and then marks it as quick access, instead
  // of going through the quick-access collection.
  CKTPControl* AddQuickAccess(int nId) {
    CKTPControl* pControl = pBar->GetControls()->Add(ktpControlButton, nId);
    pControl->SetQuickAccess(TRUE);
    pControl->SetCaption(L"Save");
    return pControl;
  }
  CKTPRibbonBar* pBar = nullptr;
  CKTPRibbonTab* pTab = nullptr;
};

}  // namespace

TEST(RibbonBarLayout, NarrowBarHasNoHeightAndComesBack) {
  RibbonBarFixture fixture;
  // 200 is below the bar's minimum width, so the layout gives no height. The commit flag makes it
  // keep its result, which is why the visible flag can be read afterwards.
  EXPECT_EQ(fixture.pBar->CalcDockingLayout(200, LM_COMMIT | LM_HORZDOCK).cy, 0);
  EXPECT_FALSE(fixture.pBar->m_bRibbonBarVisible);
  // The same bar at a sufficient width must show itself again: being too narrow is judged anew at
  // each layout and leaves nothing behind.
  const int nHeight = fixture.pBar->CalcDockingLayout(800, LM_COMMIT | LM_HORZDOCK).cy;
  EXPECT_TRUE(fixture.pBar->m_bRibbonBarVisible);
  // The expected height is built from the bar's own parts, so the check does not depend on the
  // font or the DPI.
  EXPECT_EQ(nHeight, fixture.pBar->CalcCaptionHeight() + fixture.pBar->GetGroupsHeight() + fixture.pBar->GetTabsHeight());

  // Minimised: caption, tabs and 2.
  fixture.pBar->SetRibbonMinimized(TRUE);
  // With the groups gone their height drops out and the 2 pixels of the minimised state come in,
  // scaled to the DPI here.
  EXPECT_EQ(fixture.pBar->CalcDockingLayout(800, LM_COMMIT | LM_HORZDOCK).cy,
            fixture.pBar->CalcCaptionHeight() + fixture.pBar->GetTabsHeight() + KTPDpiHelper()->ScaleY(2));
}

TEST(RibbonBarLayout, GroupsAreLaidOutUnderTheTabRow) {
  RibbonBarFixture fixture;
  fixture.pBar->CalcDockingLayout(800, LM_COMMIT | LM_HORZDOCK);
  const CRect rcGroups = fixture.pBar->GetGroupsRect();
  // The groups area starts one scaled pixel above the bottom of the tab row, so the two overlap by
  // that line, and the groups themselves begin 3 scaled pixels further down.
  EXPECT_EQ(rcGroups.top, fixture.pBar->m_rcTabControl.bottom - KTPDpiHelper()->ScaleY(1));
  CKTPRibbonGroup* pGroup = fixture.pTab->GetGroups()->GetAt(0);
  EXPECT_EQ(pGroup->GetRect().top, rcGroups.top + KTPDpiHelper()->ScaleY(3));
  EXPECT_TRUE(pGroup->GetAt(0)->IsVisible());
}

// The caption's height is the band above the tab row (the ribbon's own
// caption here, no frame border above it), not the caption rectangle, which
// starts 4 pixels higher.
TEST(RibbonBarLayout, CaptionHeightIsWhereTheTabRowStarts) {
  RibbonBarFixture fixture;
  fixture.pBar->CalcDockingLayout(800, LM_COMMIT | LM_HORZDOCK);
  // The heights compared below are those of the ribbon's own caption, so the test stops here if
  // that caption is not shown.
  ASSERT_TRUE(fixture.pBar->IsCaptionVisible());
  EXPECT_EQ(fixture.pBar->GetCaptionHeight(), fixture.pBar->m_rcTabControl.top);
  EXPECT_EQ(fixture.pBar->m_rcCaption.Height(), fixture.pBar->GetCaptionHeight() + KTPDpiHelper()->ScaleY(4));
}

TEST(RibbonBarLayout, QuickAccessOverflowsFromTheFirstControlThatDoesNotFit) {
  RibbonBarFixture fixture;
  std::vector<CKTPControl*> quick;
  // Thirty buttons are too many for a width of 600 but fit in 4000, so one set of controls serves
  // both layouts.
  for (int i = 0; i < 30; i++) quick.push_back(fixture.AddQuickAccess(3000 + i));
  fixture.pBar->CalcDockingLayout(600, LM_COMMIT | LM_HORZDOCK);
  int nShown = 0;
  while (nShown < 30 && quick[nShown]->IsVisible()) nShown++;
  // At least one button must be shown and at least one hidden; otherwise the checks on the hidden
  // rest would pass without testing anything.
  ASSERT_GT(nShown, 0);
  ASSERT_LT(nShown, 30);
  for (int i = nShown; i < 30; i++) EXPECT_FALSE(quick[i]->IsVisible()) << i;  // none after the first hidden
  // The two buttons take turns at the end of the toolbar: the more button stands there while some
  // controls are hidden, the customise button when all are shown.
  EXPECT_FALSE(fixture.pBar->GetCustomizeQuickAccessButton()->IsVisible());
  EXPECT_TRUE(fixture.pBar->GetMoreQuickAccessButton()->IsVisible());

  // Wide enough for all: the customise button is back, the more button gone.
  fixture.pBar->CalcDockingLayout(4000, LM_COMMIT | LM_HORZDOCK);
  // The controls hidden by the narrow layout must all return, so the overflow may not hide them
  // for good.
  for (CKTPControl* pControl : quick) EXPECT_TRUE(pControl->IsVisible());
  EXPECT_TRUE(fixture.pBar->GetCustomizeQuickAccessButton()->IsVisible());
  EXPECT_FALSE(fixture.pBar->GetMoreQuickAccessButton()->IsVisible());
}

TEST(RibbonBarLayout, RightAlignedExtraStaysAtTheRightOfTheTabRow) {
  RibbonBarFixture fixture;
  CKTPControl* pHelp = fixture.pBar->GetControls()->Add(ktpControlButton, 4000);
  pHelp->SetCaption(L"Help");
  // A glyph-sized button, lower than the tab row (a line of the look's
  // font and 4 pixels): it stands inside the row.
  pHelp->SetHeight(KTPDpiHelper()->ScaleY(12));
  // The flag is added to those already set, so the control keeps its other behaviour.
  pHelp->SetFlags(pHelp->GetFlags() | ktpFlagRightAlign);
  fixture.pBar->CalcDockingLayout(800, LM_COMMIT | LM_HORZDOCK);
  // The button ends 2 scaled pixels inside the bar's width of 800, and the tab row gives up the
  // space it takes by ending exactly where the button begins.
  EXPECT_EQ(pHelp->GetRect().right, 800 - KTPDpiHelper()->ScaleX(2));
  EXPECT_EQ(fixture.pBar->m_rcTabControl.right, pHelp->GetRect().left);
  // The test never sets this flag, so it must come from the layout.
  EXPECT_TRUE(pHelp->GetFlags() & ktpFlagRibbonCaptionOnly);  // beside the tab row
}

// Which caption buttons appear is decided from the window's style bits alone, so no window is
// needed here.
TEST(RibbonBarLayout, CaptionButtonsFollowTheSiteStyles) {
  struct Case {
    const char* name;
    DWORD dwStyle, dwExStyle;
    BOOL bCloseGrayed, bComposited;
    BOOL bClose, bRestore, bMaximize, bMinimize;
    int nNotShown;
  };
  const DWORD kFrame = WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;
  // The last number counts the buttons the styles provide that the ribbon does not draw; a grayed
  // close button is left out of it. A tool window with all three draws only close, which leaves 2.
  // Without a system menu, the maximise box alone is counted and not drawn, which leaves 1.
  const Case cases[] = {
      {"a frame: close, maximise, minimise", kFrame, 0, FALSE, FALSE, TRUE, FALSE, TRUE, TRUE, 0},
      {"maximised: restore in place of maximise", kFrame | WS_MAXIMIZE, 0, FALSE, FALSE, TRUE, TRUE, FALSE, TRUE, 0},
      {"composited: none, room for the frame's three", kFrame, 0, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 3},
      {"composited with close grayed: room for two", kFrame, 0, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, 2},
      {"a tool window shows close only", kFrame, WS_EX_TOOLWINDOW, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 2},
      {"a maximised child shows close only", kFrame | WS_MAXIMIZE | WS_CHILD, 0, FALSE, FALSE, TRUE, FALSE, FALSE,
       FALSE, 2},
      {"no system menu: nothing", WS_MAXIMIZEBOX, 0, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 1},
  };
  for (const Case& c : cases) {
    const KTPRibbonCaptionButtons buttons = KTPRibbonCaptionButtonsFor(c.dwStyle, c.dwExStyle, c.bCloseGrayed, c.bComposited);
    EXPECT_EQ(buttons.bClose, c.bClose) << c.name;
    EXPECT_EQ(buttons.bRestore, c.bRestore) << c.name;
    EXPECT_EQ(buttons.bMaximize, c.bMaximize) << c.name;
    EXPECT_EQ(buttons.bMinimize, c.bMinimize) << c.name;
    EXPECT_EQ(buttons.nFrameButtonsNotShown, c.nNotShown) << c.name;
  }
}

TEST(RibbonBarLayout, GroupsScrollByFortyWithinTheOverflow) {
  RibbonBarFixture fixture;
  CKTPRibbonGroups* pGroups = fixture.pTab->GetGroups();
  // Six more groups that cannot shrink make the content wider than the bar, so there is something
  // to scroll.
  for (int g = 0; g < 6; g++) {
    CKTPRibbonGroup* pGroup = pGroups->AddGroup(L"More", 300 + g);
    pGroup->Add(ktpControlButton, 5000 + g)->SetCaption(L"Alone");  // a lone control never shrinks
  }
  fixture.pBar->GetControlTab()->SetSelectedItem(fixture.pTab);
  // 260 is narrow enough for the groups to overflow and still wide enough for the ribbon to be
  // shown.
  fixture.pBar->CalcDockingLayout(260, LM_COMMIT | LM_HORZDOCK);
  ASSERT_EQ(pGroups->GetGroupsScrollPos(), 0);
  ASSERT_TRUE(fixture.pBar->GetScrollButtonRight()->IsVisible());

  // FALSE scrolls towards the right end and TRUE back to the start, each by 40 scaled pixels. The
  // left button appears as soon as something lies hidden on that side.
  fixture.pBar->OnGroupsScroll(FALSE);
  EXPECT_EQ(pGroups->GetGroupsScrollPos(), KTPDpiHelper()->ScaleX(40));
  EXPECT_TRUE(fixture.pBar->GetScrollButtonLeft()->IsVisible());
  // Fifty steps go well past the end, so the position must stop at the overflow.
  for (int i = 0; i < 50; i++) fixture.pBar->OnGroupsScroll(FALSE);
  const int nEnd = pGroups->GetGroupsScrollPos();
  EXPECT_FALSE(fixture.pBar->GetScrollButtonRight()->IsVisible());
  // Unchecked steps would have added up to 50 x 40 = 2000 at 96 DPI, so a smaller value proves the
  // stop.
  EXPECT_LT(nEnd, 50 * KTPDpiHelper()->ScaleX(40));
  fixture.pBar->OnGroupsScroll(TRUE);
  // The way back starts from the stopped position at once, a full step less; steps asked for
  // beyond the end were not stored up.
  EXPECT_EQ(pGroups->GetGroupsScrollPos(), nEnd - KTPDpiHelper()->ScaleX(40));
  for (int i = 0; i < 50; i++) fixture.pBar->OnGroupsScroll(TRUE);
  EXPECT_EQ(pGroups->GetGroupsScrollPos(), 0);
  EXPECT_FALSE(fixture.pBar->GetScrollButtonLeft()->IsVisible());
}

TEST(RibbonBarLayout, FrameTitleGivesWayToContextHeaders) {
  struct Case {
    const char* name;
    CRect rcTitle, rcHeaders;
    CRect rcAfter;
  };
  const CRect rcBand(100, 0, 900, 30);
  // The title keeps its width but loses the gap of 4 on each side. Placed after headers that end
  // at 450, a title 200 wide spans 450 to 650 and becomes 454 to 646. Placed before headers that
  // start at 480, one 100 wide spans 380 to 480 and becomes 384 to 476. The band cuts it in the
  // same way: 900 gives 896 on the right, and 100 gives 104 on the left.
  const Case cases[] = {
      {"apart: stays", {500, 0, 600, 30}, {200, 6, 300, 30}, {500, 0, 600, 30}},
      {"headers left of its centre: right of them", {400, 0, 600, 30}, {350, 6, 450, 30}, {454, 0, 646, 30}},
      {"right of them only up to the band", {700, 0, 850, 30}, {680, 6, 800, 30}, {804, 0, 896, 30}},
      {"headers right of its centre: before them", {400, 0, 500, 30}, {480, 6, 700, 30}, {384, 0, 476, 30}},
      {"too little room before them: from the band's edge", {150, 0, 400, 30}, {300, 6, 500, 30}, {104, 0, 296, 30}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KTPRibbonTitleBesideHeaders(c.rcTitle, c.rcHeaders, rcBand, 4), c.rcAfter) << c.name;
}

// The ribbon's icons follow the DPI the toolkit draws at: 16 and 32 pixels
// at 96 DPI, 32 and 64 at 192, unless the bar or its owner's options size
// them.
TEST(RibbonBarLayout, IconSizesFollowTheDpiUnlessSet) {
  struct Case {
    const char* name;
    int nDpi;
    CSize szBar, szOptions;
    CSize szSmall, szLarge;
  };
  // Sizes that are not set scale with the DPI: 16 x 144 / 96 = 24. A size set on the bar or in the
  // owner's options is taken as it is, so 20 stays 20 at 192 DPI. The large icon is twice the
  // small one in each case.
  const Case cases[] = {
      {"96 DPI", 96, {0, 0}, {0, 0}, {16, 16}, {32, 32}},
      {"144 DPI", 144, {0, 0}, {0, 0}, {24, 24}, {48, 48}},
      {"192 DPI", 192, {0, 0}, {0, 0}, {32, 32}, {64, 64}},
      {"the bar's own size at 192 DPI", 192, {20, 20}, {0, 0}, {20, 20}, {40, 40}},
      {"the owner's size at 192 DPI", 192, {0, 0}, {24, 24}, {24, 24}, {48, 48}},
  };
  // The DPI helper is shared by the whole process, so its values are kept here and put back after
  // the loop; otherwise later tests would run at 192 DPI.
  const int nSavedX = KTPDpiHelper()->GetDPIX(), nSavedY = KTPDpiHelper()->GetDPIY();
  for (const Case& c : cases) {
    KTPDpiHelper()->Init(c.nDpi, c.nDpi, TRUE);
    auto owner = std::make_unique<CKTPCommandBars>();
    owner->GetCommandBarsOptions()->szToolBarIcons = c.szOptions;
    auto* pBar = new CKTPRibbonBar();
    pBar->SetCommandBars(owner.get());
    pBar->m_szIcons = c.szBar;
    EXPECT_EQ(pBar->GetIconSize(), c.szSmall) << c.name;
    EXPECT_EQ(pBar->GetLargeIconSize(FALSE), c.szLarge) << c.name;
    // The bar is released while its owner still exists, since the owner goes only at the end of
    // the iteration.
    pBar->InternalRelease();
  }
  KTPDpiHelper()->Init(nSavedX, nSavedY, TRUE);
}

// A ribbon's buttons are squares of its look's control height, whatever
// size its icons are; a size of the bar's own wins.
TEST(RibbonBarLayout, ButtonsAreSquaresOfTheLooksControlHeight) {
  auto* pLook = new CKTPCommandBarsOffice2000Theme();
  pLook->RefreshMetrics();
  const int nHeight = pLook->GetMinimumControlHeight();
  ASSERT_GE(nHeight, 18);
  auto* pBar = new CKTPRibbonBar();
  pBar->SetPaintManager(pLook);
  // An unset size, a small one and a large one must all give the same button size.
  for (CSize szIcons : {CSize(0, 0), CSize(16, 16), CSize(48, 48)}) {
    pBar->m_szIcons = szIcons;
    // Without a ribbon painter the full square is checked; with one, only the height, against the
    // painter's control height.
    if (!pBar->GetRibbonPaintManager()) EXPECT_EQ(pBar->GetButtonSize(), CSize(nHeight, nHeight)) << szIcons.cx;
    else EXPECT_EQ(pBar->GetButtonSize().cy, pBar->GetRibbonPaintManager()->GetControlHeight()) << szIcons.cx;
  }
  // The bar's own size is deliberately not square, so it cannot be mistaken for the computed one.
  pBar->m_szButtons = CSize(30, 40);
  EXPECT_EQ(pBar->GetButtonSize(), CSize(30, 40));
  pBar->InternalRelease();
  pLook->InternalRelease();
}

// The groups area holds three rows of the look's controls, and the tab row
// one line of its font, whatever the menu font: Wine's 8-point one and
// Windows' usual 9-point one, whose controls are 23 pixels high. Three small
// buttons then stack in one column and a large button stops above the group
// caption.
TEST(RibbonBarLayout, GroupsHoldThreeRowsOfTheLooksControlsAtEitherMenuFont) {
  struct Case {
    int nFontHeight;     // pixels at 96 DPI: 8 and 9 points
    int nControlHeight;  // height x 190 / 96
  };
  // The division drops the remainder: 11 x 190 / 96 = 21.8 gives 21, and 12 x 190 / 96 = 23.75
  // gives 23.
  const Case cases[] = {{11, 21}, {12, 23}};
  const int nSavedX = KTPDpiHelper()->GetDPIX(), nSavedY = KTPDpiHelper()->GetDPIY();
  // At 96 DPI a scaled pixel is one pixel, so the plain numbers below can be compared directly.
  KTPDpiHelper()->Init(96, 96, TRUE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nFontHeight);
    // The look's font at the case's height, as the menu font gives it.
    auto* pLook = new CKTPCommandBarsOffice2000Theme();
    pLook->RefreshMetrics();
    CKTPRibbonPaintManager* pPainter = pLook->GetRibbonPaintManager();
    ASSERT_NE(pPainter, nullptr);
    pLook->SetFontHeight(c.nFontHeight);
    // The painter derives its heights from the look's font, so it is refreshed after the font
    // height is set; the look's own refresh comes before, so that it cannot undo the case's
    // height.
    pPainter->RefreshMetrics();

    auto* pBar = new CKTPRibbonBar();
    pBar->SetPaintManager(pLook);
    CKTPRibbonTab* pTab = pBar->AddTab(L"Home", 100);
    CKTPRibbonGroup* pLarge = pTab->GetGroups()->AddGroup(L"Clipboard", 200);
    CKTPControl* pPaste = pLarge->Add(ktpControlButton, 1000);
    pPaste->SetCaption(L"Paste");
    pPaste->SetStyle(ktpButtonIconAndCaptionBelow);
    CKTPRibbonGroup* pSmall = pTab->GetGroups()->AddGroup(L"Editing", 201);
    std::vector<CKTPControl*> small;
    for (LPCWSTR lpszCaption : {L"Find", L"Replace", L"Select"}) {
      CKTPControl* pControl = pSmall->Add(ktpControlButton, 1001 + static_cast<int>(small.size()));
      pControl->SetCaption(lpszCaption);
      pControl->SetStyle(ktpButtonIconAndCaption);
      small.push_back(pControl);
    }
    pBar->GetControlTab()->SetSelectedItem(pTab);
    // The width of 1000 leaves both groups ample room, so neither has to shrink and the buttons
    // keep the styles set above.
    pBar->CalcDockingLayout(1000, LM_COMMIT | LM_HORZDOCK);
    ASSERT_EQ(pPainter->GetControlHeight(), c.nControlHeight);

    // The caption strip fills the bottom of the group, so its top is the lowest line a button may
    // reach.
    const int nCaptionTop = pSmall->GetRect().bottom - pPainter->m_nGroupCaptionHeight;
    for (size_t i = 0; i < small.size(); i++) {
      const CRect rc = small[i]->GetRect();
      EXPECT_EQ(rc.Height(), c.nControlHeight) << i;
      EXPECT_EQ(rc.left, small[0]->GetRect().left) << i << ": one column";
      // Each button starts at or below the end of the one before, so with equal left edges the
      // three form a single stack.
      if (i > 0) EXPECT_GE(rc.top, small[i - 1]->GetRect().bottom) << i;
      EXPECT_LE(rc.bottom, nCaptionTop) << i;
    }
    // A large button is as high as the three rows: 63 pixels in the first case and 69 in the
    // second.
    EXPECT_EQ(pPaste->GetRect().Height(), 3 * c.nControlHeight);
    EXPECT_LE(pPaste->GetRect().bottom, pLarge->GetRect().bottom - pPainter->m_nGroupCaptionHeight);

    // The tab row: a line of the look's font (made from the menu font) and
    // 4 pixels, and the row's one-pixel overlap with the groups.
    HDC hDC = ::GetDC(nullptr);
    // The line is measured with the look's own font in a screen context; the former font is
    // selected back before the context is released.
    HGDIOBJ hOld = ::SelectObject(hDC, pLook->GetRegularFont()->GetSafeHandle());
    SIZE szLine{};
    ::GetTextExtentPoint32W(hDC, L" ", 1, &szLine);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    ASSERT_GT(szLine.cy, 0);
    EXPECT_EQ(pBar->m_rcTabControl.Height(), szLine.cy + 4 + 1);

    pBar->InternalRelease();
    pLook->InternalRelease();
  }
  KTPDpiHelper()->Init(nSavedX, nSavedY, TRUE);
}

// Where a popup bar opens, on monitors given through the monitor seam: below
// its control, above it at the bottom edge, beside it or scrolling when
// neither fits, submenus right then left at the edge, right to left, on the
// second of two screens, on a task bar and as a context menu in a short
// work area. Then the scroll arrows' timers and the animation kind.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"

using commandbar_test::CTestBar;
using commandbar_test::Held;

namespace {

using Monitors = std::vector<CKTPMultiMonitor::CMonitorArea>;

// One 1000x800 screen with a 40-pixel task bar at the bottom.
const Monitors kOneScreen{{CRect(0, 0, 1000, 800), CRect(0, 0, 1000, 760)}};
// Two 1000x800 screens side by side, no task bar.
const Monitors kTwoScreens{{CRect(0, 0, 1000, 800), CRect(0, 0, 1000, 800)},
                           {CRect(1000, 0, 2000, 800), CRect(1000, 0, 2000, 800)}};
// A task bar down the left edge.
const Monitors kLeftTaskBar{{CRect(0, 0, 1000, 800), CRect(60, 0, 1000, 800)}};
// A second screen below the first: its halves are its own.
const Monitors kStacked{{CRect(0, 0, 1000, 800), CRect(0, 0, 1000, 800)},
                        {CRect(0, 800, 1000, 1600), CRect(0, 800, 1000, 1600)}};
// A short work area: the lower half is taken.
const Monitors kShortWork{{CRect(0, 0, 1000, 800), CRect(0, 0, 1000, 400)}};

// Points the toolkit's monitors at a list for one test.
struct MonitorSeam {
  // The seam passes on the address of the list, so hand it one that outlives the seam; the
  // constants above do. The override belongs to the shared monitor object and reaches every popup
  // placed while it is set.
  explicit MonitorSeam(const Monitors& monitors) { KTPMultiMonitor()->SetMonitorsOverride(&monitors); }
  // Puts back no earlier list but none at all, so two seams must not be nested: the inner one's
  // end would leave the outer one without its monitors.
  ~MonitorSeam() { KTPMultiMonitor()->SetMonitorsOverride(nullptr); }
};

// One row of the table. nParentPosition decides which of the other fields count: with -1 the popup
// opens at ptAt and the control's fields are ignored, with ktpBarPopup the parent is a popup bar
// carrying dwParentPopupFlags, and with other positions it is a plain test bar docked on that
// side.
struct PlacementCase {
  const char* name;
  const Monitors* monitors;
  int nParentPosition;   // -1: a popup at a point (no opening control)
  DWORD dwParentPopupFlags;  // placement of a parent popup bar
  CRect rcControl;       // screen coordinates (the parent has no window)
  // The two rows with 0x4 line up right edges: a control ending at 340 puts a popup 150 wide at
  // 340 - 150 = 190. For the control ending at 60 that gives -90, off the screen, so the row
  // expects 0 to 150 and no ktpPopupLeft.
  DWORD dwControlFlags;
  CPoint ptAt;           // for popups at a point
  // Matters when there is room neither below nor above. The same control at 300 to 320 with a
  // popup 600 high opens beside it when this is TRUE, and below it, cut to 435 pixels and
  // scrolling, when it is FALSE.
  BOOL bFlipToSide;
  CSize szPopup;
  CRect rcExpected;
  // Compared as a whole, so a flag too many fails the row just as a missing one does.
  DWORD dwExpectedFlags;
  BOOL bExpectScrolling;
};

// The numbers follow from the work area less 5 pixels at its bottom. Above: 720 + 200 passes 755,
// so the popup ends at the control's top, 700 - 200 = 500. Flipped left: 950 + 150 passes 1000, so
// it starts at 800 - 150 = 650. Context menu in the upper half: 100 + 350 passes 395, so it is
// pushed up to 395 - 350 = 45; in the lower half it ends at the point, 300 - 250 = 50. Of the two
// scrolling rows on the first screen, each takes the side with more room, 435 against 300 below
// and 500 against 235 above.
const PlacementCase kPlacementCases[] = {
    {"below the control", &kOneScreen, ktpBarTop, 0, CRect(100, 10, 140, 30), 0, {}, TRUE, {150, 200},
     CRect(100, 30, 250, 230), ktpPopupDropDown, FALSE},
    {"above the control at the bottom edge", &kOneScreen, ktpBarBottom, 0, CRect(100, 700, 140, 720), 0, {}, TRUE,
     {150, 200}, CRect(100, 500, 250, 700), ktpPopupDropDown, FALSE},
    // Work area bottom 760 - 5: no room below (320 + 600) nor above (300 - 600).
    {"beside the control when neither fits", &kOneScreen, ktpBarTop, 0, CRect(100, 300, 140, 320), 0, {}, TRUE,
     {150, 600}, CRect(140, 155, 290, 755), 0, FALSE},
    {"scrolling below when flipping is off", &kOneScreen, ktpBarTop, 0, CRect(100, 300, 140, 320), 0, {}, FALSE,
     {150, 600}, CRect(100, 320, 250, 755), ktpPopupDropDown, TRUE},
    {"scrolling above when flipping is off", &kOneScreen, ktpBarTop, 0, CRect(100, 500, 140, 520), 0, {}, FALSE,
     {150, 600}, CRect(100, 0, 250, 500), ktpPopupDropDown, TRUE},
    {"a submenu to the right", &kOneScreen, ktpBarPopup, 0, CRect(300, 100, 450, 120), 0, {}, TRUE, {150, 100},
     CRect(450, 100, 600, 200), 0, FALSE},
    {"a submenu flips left at the edge", &kOneScreen, ktpBarPopup, 0, CRect(800, 100, 950, 120), 0, {}, TRUE,
     {150, 100}, CRect(650, 100, 800, 200), ktpPopupLeft, FALSE},
    {"a submenu of a popup that opened left", &kOneScreen, ktpBarPopup, ktpPopupLeft, CRect(300, 100, 450, 120), 0,
     {}, TRUE, {150, 100}, CRect(150, 100, 300, 200), ktpPopupLeft, FALSE},
    {"a submenu at the bottom moves up", &kOneScreen, ktpBarPopup, 0, CRect(300, 700, 450, 720), 0, {}, TRUE,
     {150, 100}, CRect(450, 655, 600, 755), 0, FALSE},
    {"right to left: right edges meet", &kOneScreen, ktpBarTop, 0, CRect(300, 10, 340, 30), 0x4, {}, TRUE,
     {150, 200}, CRect(190, 30, 340, 230), ktpPopupLeft | ktpPopupDropDown, FALSE},
    {"right to left at the left edge turns right", &kOneScreen, ktpBarTop, 0, CRect(20, 10, 60, 30), 0x4, {}, TRUE,
     {150, 200}, CRect(0, 30, 150, 230), ktpPopupDropDown, FALSE},
    {"a bar docked right opens left", &kOneScreen, ktpBarRight, 0, CRect(960, 100, 1000, 140), 0, {}, TRUE,
     {150, 200}, CRect(810, 100, 960, 300), ktpPopupLeft, FALSE},
    {"the first screen's right edge, not the desktop's", &kTwoScreens, ktpBarTop, 0, CRect(950, 10, 990, 30), 0, {},
     TRUE, {150, 200}, CRect(850, 30, 1000, 230), ktpPopupLeft | ktpPopupDropDown, FALSE},
    {"on the second screen", &kTwoScreens, ktpBarTop, 0, CRect(1500, 700, 1540, 720), 0, {}, TRUE, {150, 200},
     CRect(1500, 500, 1650, 700), ktpPopupDropDown, FALSE},
    {"a point on the task bar uses the whole screen", &kLeftTaskBar, -1, 0, {}, 0, {20, 100}, TRUE, {150, 200},
     CRect(20, 100, 170, 300), 0, FALSE},
    {"a point at the right edge opens left of it", &kOneScreen, -1, 0, {}, 0, {950, 100}, TRUE, {150, 100},
     CRect(800, 100, 950, 200), 0, FALSE},
    // Left of every screen (a window partly off the desktop): moved onto the
    // nearest screen, not left hanging outside it.
    {"a point left of the screen opens on it", &kOneScreen, -1, 0, {}, 0, {-80, 100}, TRUE, {150, 100},
     CRect(0, 100, 150, 200), 0, FALSE},
    {"a submenu of a control left of the screen opens on it", &kOneScreen, ktpBarPopup, 0,
     CRect(-300, 100, -150, 120), 0, {}, TRUE, {150, 100}, CRect(0, 100, 150, 200), 0, FALSE},
    {"a context menu in the upper half is bottom-aligned", &kShortWork, -1, 0, {}, 0, {500, 100}, TRUE, {150, 350},
     CRect(500, 45, 650, 395), 0, FALSE},
    {"a context menu in the lower half ends at the point", &kShortWork, -1, 0, {}, 0, {500, 300}, TRUE, {150, 250},
     CRect(500, 50, 650, 300), 0, FALSE},
    {"a context menu in the upper half of a screen below", &kStacked, -1, 0, {}, 0, {500, 1100}, TRUE, {150, 600},
     CRect(500, 995, 650, 1595), 0, FALSE},
    {"scrolling below on a screen below", &kStacked, ktpBarTop, 0, CRect(100, 1000, 140, 1020), 0, {}, FALSE,
     {150, 1200}, CRect(100, 1020, 250, 1595), ktpPopupDropDown, TRUE},
};

class PopupPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Works out the position without showing a window. Monitors, look, options, parent and control are
// all in place before the placement calls, and the flags and the scrolling state are read after
// them. The locals end in reverse order, so the popup goes before its parents and the monitor
// override goes last.
TEST_P(PopupPlacement, OpensInsideTheWorkAreaClearOfItsControl) {
  const PlacementCase& c = GetParam();
  MonitorSeam seam(*c.monitors);
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  Held<CCommandBarsTestTheme> look(new CCommandBarsTestTheme);
  owner->SetPaintManager(look.get());
  owner->GetCommandBarsOptions()->bAllowFlipToSide = c.bFlipToSide;

  // Both kinds of parent are made for every row and one of them is used, which keeps their
  // lifetime the same whichever the row picks.
  Held<CKTPPopupBar> parentPopup(CKTPPopupBar::CreatePopupBar(owner.get()));
  Held<CTestBar> parentBar(new CTestBar);
  parentBar->SetCommandBars(owner.get());
  CKTPCommandBar* pParent = parentBar.get();
  if (c.nParentPosition == ktpBarPopup) {
    parentPopup->SetPlacementFlags(c.dwParentPopupFlags);
    pParent = parentPopup.get();
  } else if (c.nParentPosition >= 0) {
    // The side is written straight into the bar, with no docking and no window, since the row
    // needs nothing of the parent but its position and its control.
    parentBar->m_barPosition = c.nParentPosition;
  }

  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(owner.get()));
  // Stays null for a popup at a point, and the code below tells the two kinds of row apart by it.
  CKTPControlPopup* pControl = nullptr;
  if (c.nParentPosition >= 0) {
    pControl = new CKTPControlPopup;
    // From here the parent's controls hold the control, so it needs no Held of its own and lives
    // as long as they do.
    pParent->GetControls()->Add(pControl, 10);
    pControl->SetRect(c.rcControl);
    pControl->SetFlags(c.dwControlFlags);
    pControl->SetCommandBar(popup.get());
    // The link has to be made both ways: the control knows its popup, and the popup finds through
    // its control the rectangle and parent it is placed by.
    popup->SetControlPopup(pControl);
  }
  // Has to come before the origin is asked for, as the origin depends on the side the popup opens
  // to.
  popup->UpdatePlacement();
  const CPoint pt = pControl ? popup->GetPopupOrigin() : c.ptAt;
  const CRect rc = popup->CalcPopupPosition(pt.x, pt.y, c.szPopup.cx, c.szPopup.cy);

  EXPECT_EQ(rc, c.rcExpected) << c.name;
  EXPECT_EQ(popup->GetPlacementFlags(), c.dwExpectedFlags) << c.name;
  EXPECT_EQ(popup->IsScrolling(), c.bExpectScrolling) << c.name;
  if (pControl) {
    CRect rcShared;
    // Rectangles exclude their right and bottom edges, so a popup starting at 30 under a control
    // ending at 30 shares nothing with it and passes.
    EXPECT_FALSE(rcShared.IntersectRect(&rc, &c.rcControl)) << c.name << ": covers its control";
    // The control outlives the popup variable, because its parent is destroyed later, so the link
    // is cut first. The checks above are EXPECTs, which let a failing row get here too.
    pControl->SetCommandBar(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PopupPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           // GoogleTest takes only letters, digits and underscores in these names
                           // and wants each one unique, so "below the control" becomes
                           // below_the_control. Two rows whose names differ in punctuation alone
                           // would clash.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += (isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                           return name;
                         });

// A popup of 30 rows of 20 pixels in a 200-pixel window: the arrows walk the
// shown rows one at a time and stop at each end.
TEST(PopupScroll, ArrowTimersStepToTheEndsAndStop) {
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  Held<CCommandBarsTestTheme> look(new CCommandBarsTestTheme);
  owner->SetPaintManager(look.get());
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(owner.get()));
  constexpr int kCount = 30;
  for (int i = 0; i < kCount; ++i) {
    CKTPControl* pButton = popup->GetControls()->Add(new CKTPControlButton, 100 + i);
    // Row i spans 2 + 20i to 22 + 20i, so the last one ends at 602, far below the window's 200
    // pixels.
    pButton->SetRect(CRect(2, 2 + i * 20, 148, 22 + i * 20));
  }
  // Set by hand in place of a placement that found too little room; the layout after it then works
  // on the row rectangles given above.
  popup->m_bScrolling = TRUE;
  popup->LayoutScroll(CSize(150, 200));

  const CRect rcBorders = popup->GetBorders();
  const int nArrow = KTPDpiHelper()->ScaleY(16);
  // One arrow strip is taken off, not two, because at the top there is no up arrow. The division
  // drops a row that would show only in part: with borders of 2 and a strip of 16, (200 - 4 - 16)
  // / 20 gives 9 rows.
  const int nShown = (200 - rcBorders.top - rcBorders.bottom - nArrow) / 20;
  // Gives the first and last index not hidden by scrolling, or -1 and -1 when no row is shown.
  // Rows hidden in between would go unnoticed.
  auto shownRange = [&]() {
    int nFirst = -1, nLast = -1;
    for (int i = 0; i < kCount; ++i) {
      if (popup->GetControls()->GetAt(i)->GetHideFlags() & ktpHideScroll) continue;
      if (nFirst < 0) nFirst = i;
      nLast = i;
    }
    return std::make_pair(nFirst, nLast);
  };
  EXPECT_EQ(popup->GetScrollFirst(), 0);
  // The end is one past the last shown row, which is why it equals the count here and kCount at
  // the bottom of the list.
  EXPECT_EQ(popup->GetScrollEnd(), nShown);
  EXPECT_TRUE(popup->GetScrollUpArrow().rc.IsRectEmpty());
  EXPECT_EQ(popup->GetScrollDownArrow().rc, CRect(rcBorders.left, 200 - rcBorders.bottom - nArrow,
                                                   150 - rcBorders.right, 200 - rcBorders.bottom));
  EXPECT_EQ(shownRange(), std::make_pair(0, nShown - 1));

  // The timer handler is called directly, with no waiting, and its result says whether to go on.
  // The limit of 100 turns a handler that never stops into a failure instead of a hang; 30 rows
  // need far fewer steps.
  int nSteps = 0;
  while (popup->OnScrollTimer(KTP_TIMER_POPUP_SCROLL_DOWN)) ASSERT_LT(++nSteps, 100);
  EXPECT_EQ(popup->GetScrollEnd(), kCount);
  EXPECT_EQ(shownRange().second, kCount - 1);
  EXPECT_GT(popup->GetScrollFirst(), 0);
  EXPECT_TRUE(popup->GetScrollDownArrow().rc.IsRectEmpty());
  EXPECT_FALSE(popup->GetScrollUpArrow().rc.IsRectEmpty());
  // The last row sits on the bottom border; the first shown clears the arrow.
  EXPECT_EQ(popup->GetControls()->GetAt(kCount - 1)->GetRect().bottom, 200 - rcBorders.bottom);
  EXPECT_GE(popup->GetControls()->GetAt(popup->GetScrollFirst())->GetRect().top, rcBorders.top + nArrow);
  // A further tick at the end must still answer FALSE, so that a late timer message moves nothing.
  EXPECT_FALSE(popup->OnScrollTimer(KTP_TIMER_POPUP_SCROLL_DOWN));

  nSteps = 0;
  while (popup->OnScrollTimer(KTP_TIMER_POPUP_SCROLL_UP)) ASSERT_LT(++nSteps, 100);
  EXPECT_EQ(popup->GetScrollFirst(), 0);
  EXPECT_EQ(shownRange().first, 0);
  EXPECT_EQ(popup->GetControls()->GetAt(0)->GetRect().top, rcBorders.top);
  EXPECT_TRUE(popup->GetScrollUpArrow().rc.IsRectEmpty());
  EXPECT_FALSE(popup->OnScrollTimer(KTP_TIMER_POPUP_SCROLL_UP));
}

// Scrolled to the middle, both arrows are drawn in their strips, pointing
// the way they scroll: the up arrow widens downwards, the down arrow upwards.
TEST(PopupScroll, ArrowsDrawnInTheirStripsPointingTheirWay) {
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  Held<CCommandBarsTestTheme> look(new CCommandBarsTestTheme);
  owner->SetPaintManager(look.get());
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(owner.get()));
  for (int i = 0; i < 20; ++i)
    popup->GetControls()->Add(new CKTPControlButton, 100 + i)->SetRect(CRect(2, 2 + i * 20, 98, 22 + i * 20));
  popup->m_bScrolling = TRUE;
  // At most 150 / 20 = 7 whole rows fit, so starting at row 8 the list ends by row 15 of 20. Rows
  // are hidden at both ends, and both arrows get a strip.
  popup->m_nScrollFirst = 8;
  popup->LayoutScroll(CSize(100, 150));
  const CRect rcUp = popup->GetScrollUpArrow().rc;
  const CRect rcDown = popup->GetScrollDownArrow().rc;
  ASSERT_FALSE(rcUp.IsRectEmpty());
  ASSERT_FALSE(rcDown.IsRectEmpty());

  // Any pixel that differs from this paper colour counts as ink. That relies on the test look
  // leaving the strips' background unpainted: a filled background would make every row equally
  // wide and fail the direction checks.
  commandbars_test::Canvas canvas(100, 150, RGB(1, 2, 3));
  popup->DrawCommandBar(canvas.DC(), CRect(0, 0, 100, 150));
  const COLORREF clrArrow = KTPGetColor(17);
  // Rows of inked pixels inside a strip: their widths top to bottom.
  auto rowWidths = [&](const CRect& rc) {
    // Rows without ink are left out, so the front and back of the list are the arrow's own top and
    // bottom rows, not the strip's.
    std::vector<int> widths;
    for (int y = rc.top; y < rc.bottom; ++y) {
      int n = 0;
      for (int x = rc.left; x < rc.right; ++x) n += canvas.At(x, y) != canvas.Paper();
      if (n) widths.push_back(n);
    }
    return widths;
  };
  const std::vector<int> up = rowWidths(rcUp);
  const std::vector<int> down = rowWidths(rcDown);
  // Centred in their strips, in the arrow colour.
  for (const CRect& rc : {rcUp, rcDown}) {
    CRect rcStrip = rc;
    // The box of all inked pixels. It starts empty, and UnionRect ignores an empty rectangle, so
    // the first pixel found sets the box rather than stretching it from the origin.
    const CRect rcInk = [&] {
      CRect rcBox;
      for (int y = rcStrip.top; y < rcStrip.bottom; ++y)
        for (int x = rcStrip.left; x < rcStrip.right; ++x)
          if (canvas.At(x, y) != canvas.Paper()) rcBox.UnionRect(&rcBox, CRect(x, y, x + 1, y + 1));
      return rcBox;
    }();
    // Only the horizontal centre is checked, with 2 pixels allowed for rounding and for arrows of
    // even width.
    EXPECT_LE(std::abs(rcInk.CenterPoint().x - rc.CenterPoint().x), 2) << rcInk.left << ".." << rcInk.right;
    const std::vector<COLORREF> pixels = canvas.Pixels(rcInk);
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), clrArrow), pixels.end());
  }
  // Needed before front and back are read, which is undefined on an empty list; a single row would
  // show no direction either.
  ASSERT_GE(up.size(), 2u);
  ASSERT_GE(down.size(), 2u);
  EXPECT_LT(up.front(), up.back());
  EXPECT_GT(down.front(), down.back());
}

// The random source is a plain function pointer that can carry no state, so the number goes to it
// through this global.
int g_nRandom = 0;
int FixedRandom() { return g_nRandom; }

TEST(PopupAnimation, KindFromTheSettingAndTheRandomNumber) {
  struct Case {
    int nSetting;
    int nRandom;
    int nKind;
  };
  // With setting 1 the random number's remainder by 3 picks the kind: 0 gives 4, 1 gives 3, 2
  // gives 2. So 3001, with remainder 1, gives 3. For -1 the C++ remainder is -1, and the row
  // expects 2. Settings 2 to 5 are themselves the kind, whatever the number.
  const Case cases[] = {
      {1, 0, 4}, {1, 1, 3}, {1, 2, 2}, {1, 3, 4}, {1, 3001, 3}, {1, -1, 2}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 1, 5},
  };
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(owner.get()));
  CKTPPopupBar::SetAnimationRandomSource(&FixedRandom);
  for (const Case& c : cases) {
    owner->GetCommandBarsOptions()->nAnimationType = c.nSetting;
    g_nRandom = c.nRandom;
    EXPECT_EQ(popup->GetAnimationKind(), c.nKind) << "setting " << c.nSetting << ", random " << c.nRandom;
  }
  // The source is shared by all popup bars, so it is put back before the test ends, or later tests
  // would get the fixed number.
  CKTPPopupBar::SetAnimationRandomSource(nullptr);

  // With no owner there are no options to read, and the popup is expected to act as if the setting
  // were 5.
  Held<CKTPPopupBar> ownerless(CKTPPopupBar::CreatePopupBar(nullptr));
  EXPECT_EQ(ownerless->GetAnimationKind(), 5);
}

// Setting 0 follows the system's menu animation and fade (changed for this
// process's session only and put back).
TEST(PopupAnimation, KindFollowsTheSystem) {
  BOOL bWasAnimated = FALSE, bWasFaded = FALSE;
  ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &bWasAnimated, 0);
  ::SystemParametersInfoW(SPI_GETMENUFADE, 0, &bWasFaded, 0);
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  owner->GetCommandBarsOptions()->nAnimationType = 0;
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(owner.get()));
  struct Case {
    BOOL bAnimate;
    BOOL bFade;
    int nKind;
  };
  // Fade counts only while animation is on: off with fade still gives 5, on without fade gives 3,
  // and both on give 4.
  for (const Case& c : {Case{FALSE, TRUE, 5}, Case{TRUE, FALSE, 3}, Case{TRUE, TRUE, 4}}) {
    ::SystemParametersInfoW(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(c.bAnimate)), 0);
    ::SystemParametersInfoW(SPI_SETMENUFADE, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(c.bFade)), 0);
    // Starts as the opposite of the wanted value, so a read that fails and leaves it untouched is
    // not mistaken for a setting that took effect.
    BOOL bAnimate = !c.bAnimate;
    ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &bAnimate, 0);
    if (bAnimate != c.bAnimate) GTEST_SKIP() << "the system keeps its menu animation setting";
    EXPECT_EQ(popup->GetAnimationKind(), c.nKind) << c.bAnimate << c.bFade;
  }
  ::SystemParametersInfoW(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(bWasAnimated)), 0);
  ::SystemParametersInfoW(SPI_SETMENUFADE, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(bWasFaded)), 0);
}

}  // namespace

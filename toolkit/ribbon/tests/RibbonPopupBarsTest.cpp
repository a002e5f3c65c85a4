// The ribbon's popup bars and the scrollable part they share: where a tab
// popup opens, scrolling and its clamping, the held scroll button's repeat
// (driven by posted timer messages), bringing a rectangle into view,
// navigation among group controls, the group popup's copy and its end when
// the group leaves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"
#include "toolkit/ribbon/tests/RibbonPopupTestKit.h"

using ribbon_popup_test::RibbonHost;

namespace {

// A tab popup that counts its scroll steps.
class CCountingTabPopup : public CKTPRibbonTabPopupToolBar {
 public:
  explicit CCountingTabPopup(CKTPRibbonTab* pTab) : CKTPRibbonTabPopupToolBar(pTab) {}
  void OnGroupsScroll(BOOL bScrollLeft) override {
    m_steps.push_back(bScrollLeft);
    CKTPRibbonTabPopupToolBar::OnGroupsScroll(bScrollLeft);
  }
  std::vector<BOOL> m_steps;
};

// Runs each posted request on this thread, inside whatever loop pumps.
class CProbeWindow : public CWnd {
 public:
  static constexpr UINT kRun = WM_APP + 0x51;
  CProbeWindow() { CreateEx(0, AfxRegisterWndClass(0), L"probe", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }
  ~CProbeWindow() override { DestroyWindow(); }
  void Post(std::function<void()> fn) {
    m_queue.push_back(std::move(fn));
    PostMessage(kRun, static_cast<WPARAM>(m_queue.size() - 1), 0);
  }

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == kRun && wParam < m_queue.size()) {
      m_queue[wParam]();
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }

 private:
  std::deque<std::function<void()>> m_queue;  // a request may post more
};

// The left mouse button reads as down (or up) for this thread.
void SetLeftButtonState(bool bDown) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_LBUTTON] = bDown ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

// The object's reference count.
long RefCount(CCmdTarget* pTarget) {
  pTarget->InternalAddRef();
  return static_cast<long>(pTarget->InternalRelease());
}

// A window for the popup, shown without activating, for the loops.
void ShowPopupWindow(CKTPPopupBar* pPopup) {
  ASSERT_TRUE(pPopup->CreatePopupWindow());
  ::SetWindowPos(pPopup->GetSafeHwnd(), nullptr, 100, 300, 400, 90, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The host's site shown above every other window, so that the mouse
// reaches its ribbon.
void ShowHostOnTop(RibbonHost& host) {
  host.Site().SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  host.Site().UpdateWindow();
}

// Fillers put in front of a group of the selected tab until it folds into
// its button at the ribbon's own width (how many depends on the captions'
// font); the ribbon laid out and shown again.
void FoldTheGroup(RibbonHost& host, CKTPRibbonGroup* pGroup) {
  CKTPRibbonBar* pRibbon = host.Ribbon();
  CKTPRibbonTab* pTab = pGroup->GetParentTab();
  CRect rcRibbon;
  pRibbon->GetClientRect(&rcRibbon);
  for (int g = 0; g < 40; ++g) {
    pRibbon->CalcDockingLayout(rcRibbon.Width(), LM_COMMIT | LM_HORZDOCK);
    if (pGroup->IsReduced()) break;
    CKTPRibbonGroup* pFiller = pTab->AddGroup(L"Filler", 200 + g, 0);
    pFiller->Add(new CKTPControlButton(), 2000 + 2 * g)->SetCaption(L"Paste");
    pFiller->Add(new CKTPControlButton(), 2001 + 2 * g)->SetCaption(L"Copy");
  }
  pRibbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

// One step is ScaleX(40) from the applied offset, and a step left never
// goes below 0.
TEST(RibbonTabPopupScroll, StepsFromTheAppliedOffsetAndClampsAtZero) {
  RibbonHost host;
  CKTPRibbonTabPopupToolBar popup(host.Ribbon()->GetTab(0));
  const int nStep = KTPDpiHelper()->ScaleX(40);
  struct Case {
    int nApplied;
    BOOL bLeft;
    int nExpected;
  };
  for (const Case& c : {Case{30, TRUE, 0}, Case{100, TRUE, 100 - nStep}, Case{0, TRUE, 0}, Case{30, FALSE, 30 + nStep}}) {
    SCOPED_TRACE(c.nApplied);
    popup.GetTab()->GetGroups()->m_nGroupsScrollPos = c.nApplied;
    popup.SetGroupsScrollPos(-1);
    popup.OnGroupsScroll(c.bLeft);
    EXPECT_EQ(popup.GetGroupsScrollPos(), c.nExpected);
  }
}

// Holding a scroll button: a step at once, the second after 4/5 of the
// double-click time, later ones every 1/10 of it; the button's release
// ends it, the timer is killed and the capture released.
TEST(RibbonScrollButton, RepeatsOnTheTimerUntilReleased) {
  RibbonHost host;
  auto* pPopup = new CCountingTabPopup(host.Ribbon()->GetTab(0));
  ShowPopupWindow(pPopup);
  pPopup->m_rcGroups = CRect(0, 0, 400, 90);
  pPopup->ShowScrollButtons(TRUE, TRUE);
  auto* pRight = static_cast<CKTPRibbonScrollableBar::CControlGroupsScroll*>(pPopup->GetScrollButtonRight());
  ASSERT_TRUE(pRight->IsVisible());
  EXPECT_EQ(pRight->GetRect(), CRect(400 - KTPDpiHelper()->ScaleX(12), 0, 400 + KTPDpiHelper()->ScaleX(1), 90));

  const HWND hPopup = pPopup->GetSafeHwnd();
  CProbeWindow probe;
  std::vector<UINT> delays;
  std::vector<size_t> steps;
  auto record = [&] {
    delays.push_back(pRight->GetTimerDelay());
    steps.push_back(pPopup->m_steps.size());
  };
  // Each tick is posted behind the last record, and the next record
  // behind it, so every record sees the loop's state after one more tick.
  int nTicks = 0;
  std::function<void()> step = [&] {
    record();
    if (nTicks < 3) {
      ++nTicks;
      ::PostMessageW(hPopup, WM_TIMER, KTP_TIMER_RIBBON_GROUPS_SCROLL, 0);
      probe.Post(step);
      return;
    }
    EXPECT_EQ(::GetCapture(), hPopup);
    EXPECT_TRUE(pRight->GetPressed());
    ::PostMessageW(hPopup, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  };
  probe.Post(step);

  SetLeftButtonState(true);
  pRight->OnClick();
  SetLeftButtonState(false);

  const UINT nFirst = ::GetDoubleClickTime() * 4 / 5;
  const UINT nLater = ::GetDoubleClickTime() / 10;
  EXPECT_EQ(delays, (std::vector<UINT>{nFirst, nLater, nLater, nLater}));
  EXPECT_EQ(steps, (std::vector<size_t>{1, 2, 3, 4}));
  EXPECT_EQ(pPopup->m_steps, (std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE}));
  EXPECT_NE(::GetCapture(), hPopup);
  EXPECT_FALSE(pRight->GetPressed());
  // The timer is gone: nothing of it is left to arrive.
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, hPopup, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  pPopup->DestroyWindow();
  pPopup->InternalRelease();
}

// The loop ends on a lost capture and when the bar lets go of the button
// meanwhile (the loop's own reference keeps it alive); without the left
// button down a click does nothing.
TEST(RibbonScrollButton, EndsOnCaptureLossAndSurvivesItsRemoval) {
  enum Ending { kCaptureLost, kRemoved, kButtonUp };
  for (Ending ending : {kCaptureLost, kRemoved, kButtonUp}) {
    SCOPED_TRACE(ending);
    RibbonHost host;
    auto* pPopup = new CCountingTabPopup(host.Ribbon()->GetTab(0));
    ShowPopupWindow(pPopup);
    pPopup->m_rcGroups = CRect(0, 0, 400, 90);
    pPopup->ShowScrollButtons(TRUE, TRUE);
    CKTPControl* pLeft = pPopup->GetScrollButtonLeft();
    pLeft->InternalAddRef();
    const long nRefsBefore = RefCount(pLeft);
    CProbeWindow probe;
    probe.Post([&] {
      if (ending == kCaptureLost) ::ReleaseCapture();
      if (ending == kRemoved) pPopup->GetControls()->Remove(pLeft);
    });
    // Should the loop miss its end, this ends it rather than hanging (and
    // finds the loop still running).
    BOOL bRunningAtFallback = FALSE;
    probe.Post([&] {
      bRunningAtFallback = pLeft->GetPressed();
      ::PostMessageW(pPopup->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    });
    SetLeftButtonState(ending != kButtonUp);
    pLeft->OnClick();
    SetLeftButtonState(false);
    EXPECT_EQ(pPopup->m_steps, (ending == kButtonUp ? std::vector<BOOL>{} : std::vector<BOOL>{TRUE}));
    EXPECT_NE(::GetCapture(), pPopup->GetSafeHwnd());
    EXPECT_FALSE(pLeft->GetPressed());
    EXPECT_FALSE(bRunningAtFallback);
    EXPECT_EQ(RefCount(pLeft), ending == kRemoved ? nRefsBefore - 1 : nRefsBefore);
    // Drain what the loop left behind.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    pLeft->InternalRelease();
    pPopup->DestroyWindow();
    pPopup->InternalRelease();
  }
}

// Where a minimised ribbon's tab popup opens: across the ribbon, cut to the
// work area on either side, above the row when there is no room below.
TEST(RibbonTabPopupPlacement, FollowsTheRibbonWithinTheWorkArea) {
  const CRect rcWork = KTPMultiMonitor()->GetWorkArea(CPoint(200, 200));
  const int nFour = KTPDpiHelper()->ScaleX(4);
  struct Result {
    int x, y, cx;
  };
  CRect rcRibbon;
  auto place = [&](CRect rcSite, Result* pResult, int* pHeight) {
    RibbonHost host(rcSite);
    CKTPRibbonTabPopupToolBar popup(host.Ribbon()->GetTab(0));
    host.Ribbon()->GetWindowRect(&rcRibbon);
    popup.m_rcExclude = CRect(rcRibbon.left, rcRibbon.top + 20, rcRibbon.left + 60, rcRibbon.top + 44);
    const CSize sz = popup.CalcDynamicLayout(0, 0);
    const CRect rc = popup.CalcPopupPosition(popup.GetPopupOrigin().x, popup.GetPopupOrigin().y, sz.cx, sz.cy);
    *pResult = Result{rc.left, rc.top, rc.Width()};
    *pHeight = host.Ribbon()->GetGroupsHeight();
    EXPECT_EQ(sz.cy, *pHeight);
    EXPECT_EQ(popup.GetGroupsRect(), CRect(0, 0, sz.cx, sz.cy));
  };
  Result r{};
  int nHeight = 0;
  {
    SCOPED_TRACE("inside the work area");
    const CRect rcSite(rcWork.left + 50, rcWork.top + 40, rcWork.left + 450, rcWork.top + 300);
    place(rcSite, &r, &nHeight);
    EXPECT_EQ(r.x, rcRibbon.left);
    EXPECT_EQ(r.y, rcRibbon.top + 44);
    EXPECT_EQ(r.cx, rcRibbon.Width());
  }
  {
    SCOPED_TRACE("wider than the work area on both sides");
    const CRect rcSite(rcWork.left - 30, rcWork.top + 40, rcWork.right + 30, rcWork.top + 300);
    place(rcSite, &r, &nHeight);
    EXPECT_EQ(r.x, rcWork.left);
    EXPECT_EQ(r.cx, rcWork.Width() - nFour);
  }
  {
    SCOPED_TRACE("at the bottom of the screen");
    const CRect rcSite(rcWork.left + 50, rcWork.bottom - 60, rcWork.left + 450, rcWork.bottom + 200);
    place(rcSite, &r, &nHeight);
    EXPECT_EQ(r.y, rcRibbon.top + 20 - nHeight);
  }
}

// A rectangle is brought into view only on a side whose scroll button
// shows: from x = 11 with the left button hidden nothing scrolls.
TEST(RibbonScrollableBar, EnsureVisibleScrollsOnlyTowardsAShownButton) {
  RibbonHost host;
  CKTPRibbonTabPopupToolBar popup(host.Ribbon()->GetTab(0));
  popup.m_rcGroups = CRect(0, 0, 300, 90);
  CKTPRibbonGroups* pGroups = popup.GetTab()->GetGroups();
  pGroups->m_nGroupsScrollPos = 50;
  const int n12 = KTPDpiHelper()->ScaleX(12);
  struct Case {
    const char* name;
    BOOL bLeft, bRight;
    CRect rc;
    int nExpected;
  };
  const Case cases[] = {
      {"left edge, left button hidden", FALSE, TRUE, CRect(11, 0, 40, 20), 50},
      {"left edge, left button shown", TRUE, TRUE, CRect(11, 0, 40, 20), std::max(0, 11 + 50 - n12)},
      {"far left, clamped at 0", TRUE, TRUE, CRect(-80, 0, -40, 20), 0},
      {"right edge, right button shown", TRUE, TRUE, CRect(280, 0, 320, 20), 50 + 320 - 300 + n12},
      {"right edge, right button hidden", TRUE, FALSE, CRect(280, 0, 320, 20), 50},
      {"inside", TRUE, TRUE, CRect(100, 0, 140, 20), 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popup.ShowScrollButtons(c.bLeft, c.bRight);
    popup.SetGroupsScrollPos(50);
    popup.CKTPRibbonScrollableBar::EnsureVisible(pGroups, c.rc);
    EXPECT_EQ(popup.GetGroupsScrollPos(), c.nExpected);
  }
}

// Left and Right wrap round within the row of the selected control; Up and
// Down move between rows and stop at the edge.
TEST(RibbonGroupNavigation, ArrowsWrapWithinARow) {
  RibbonHost host;
  auto* pRibbon = host.Ribbon();
  // Two rows: A B C over D E, placed by hand.
  CKTPControls* pControls = pRibbon->GetControls();
  std::vector<CKTPControl*> buttons;
  const CRect rects[] = {CRect(10, 50, 40, 70), CRect(50, 50, 80, 70), CRect(90, 50, 120, 70),
                         CRect(10, 74, 40, 94), CRect(90, 74, 120, 94)};
  for (const CRect& rc : rects) {
    CKTPControl* pButton = pControls->Add(new CKTPControlButton(), 5000 + static_cast<int>(buttons.size()));
    pButton->SetRect(rc);
    buttons.push_back(pButton);
  }
  auto indexOf = [&](int n) { return buttons[n]->GetIndex(); };
  struct Case {
    const char* name;
    int nFrom;
    int nCode;
    int nTo;
  };
  const Case cases[] = {
      {"right", 0, 9, 1},        {"right wraps to the row's start", 2, 9, 0},
      {"left", 2, 8, 1},         {"left wraps to the row's end", 0, 8, 2},
      {"down", 2, 3, 4},         {"down stops at the last row", 4, 3, 4},
      {"up to the nearest", 3, 2, 0}, {"right on the lower row wraps", 4, 9, 3},
  };
  // Asked directly, and as the bar's keys arrive.
  for (bool bKeys : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (bKeys ? ", as a key" : ""));
      pRibbon->SetSelected(indexOf(c.nFrom), 2);
      ASSERT_EQ(pRibbon->GetSelectedIndex(), indexOf(c.nFrom));
      EXPECT_TRUE(bKeys ? pRibbon->ProcessNavigationKey(c.nCode) : pRibbon->NavigateGroups(c.nCode));
      EXPECT_EQ(pRibbon->GetSelectedIndex(), indexOf(c.nTo));
    }
  }
  EXPECT_FALSE(pRibbon->NavigateGroups(0));
  pRibbon->SetSelected(-1);
  EXPECT_FALSE(pRibbon->NavigateGroups(9));
}

// A reduced group's popup shows a copy of the group with the group popup's
// borders; the copy leaves with the popup.
TEST(RibbonGroupPopup, ShowsACopyOfTheGroup) {
  RibbonHost host;
  CKTPRibbonGroup* pGroup = host.Ribbon()->GetTab(0)->GetGroups()->GetAt(0);
  auto* pPopup = new CKTPRibbonGroupPopupToolBar(pGroup);
  CKTPRibbonGroup* pCopy = pPopup->GetGroup();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pGroup);
  EXPECT_EQ(pPopup->GetSourceGroup(), pGroup);
  EXPECT_EQ(pCopy->GetParentBar(), pPopup);
  ASSERT_EQ(pCopy->GetCount(), 2);
  EXPECT_EQ(pCopy->GetAt(0)->GetParent(), pPopup);
  EXPECT_EQ(pCopy->GetAt(0)->GetID(), pGroup->GetAt(0)->GetID());
  EXPECT_EQ(pPopup->m_rcBorders.left, KTPDpiHelper()->ScaleX(2));
  EXPECT_EQ(pPopup->m_rcBorders.right, KTPDpiHelper()->ScaleX(3));
  EXPECT_EQ(CKTPRibbonScrollableBar::FromCommandBar(pPopup), static_cast<CKTPRibbonScrollableBar*>(pPopup));
  const CSize sz = pPopup->CalcDynamicLayout(0, 0);
  EXPECT_EQ(sz.cy, host.Ribbon()->GetGroupsHeight() - KTPDpiHelper()->ScaleY(7));
  EXPECT_GE(sz.cx, pPopup->m_rcBorders.left + pPopup->m_rcBorders.right);
  // The source group keeps its own controls.
  EXPECT_EQ(pGroup->GetAt(0)->GetParent(), host.Ribbon());

  auto* pEmpty = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pPopup->Clone());
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(pEmpty->GetGroup(), nullptr);
  pEmpty->InternalRelease();
  pPopup->InternalRelease();
  EXPECT_EQ(pGroup->GetCount(), 2);
}

// Only the ribbon and its two group-bearing popups have a scrollable part.
TEST(RibbonScrollableBar, FromCommandBarKnowsTheBarsThatShowGroups) {
  RibbonHost host;
  auto* pMore = new CKTPRibbonBarMorePopupToolBar(host.Ribbon());
  EXPECT_EQ(CKTPRibbonScrollableBar::FromCommandBar(pMore), nullptr);
  EXPECT_EQ(KTPRibbonBarOfBar(pMore), host.Ribbon());
  EXPECT_EQ(pMore->GetIconSize(), host.Ribbon()->GetIconSize());
  EXPECT_EQ(CKTPRibbonScrollableBar::FromCommandBar(host.Ribbon()),
            static_cast<CKTPRibbonScrollableBar*>(host.Ribbon()));
  EXPECT_EQ(CKTPRibbonScrollableBar::FromCommandBar(nullptr), nullptr);
  pMore->InternalRelease();
}

// The popups that show the ribbon's groups or controls size icons as the
// ribbon does, large ones too: at 192 DPI a tab popup's large buttons are
// as large as the ribbon's.
TEST(RibbonScrollableBar, PopupsSizeIconsAsTheRibbonDoes) {
  KTPDpiHelper()->Init(192, 192, TRUE);
  {
    RibbonHost host;
    CKTPRibbonBar* pRibbon = host.Ribbon();
    auto* pTabPopup = new CKTPRibbonTabPopupToolBar(pRibbon->GetTab(0));
    auto* pGroupPopup = new CKTPRibbonGroupPopupToolBar(pRibbon->GetTab(0)->GetGroups()->GetAt(0));
    auto* pMore = new CKTPRibbonBarMorePopupToolBar(pRibbon);
    for (CKTPCommandBar* pPopup : std::initializer_list<CKTPCommandBar*>{pTabPopup, pGroupPopup, pMore}) {
      EXPECT_EQ(pPopup->GetIconSize(), pRibbon->GetIconSize());
      EXPECT_EQ(pPopup->GetLargeIconSize(FALSE), pRibbon->GetLargeIconSize(FALSE));
      pPopup->InternalRelease();
    }
    EXPECT_EQ(pRibbon->GetLargeIconSize(FALSE), CSize(64, 64));
  }
  KTPDpiHelper()->Init(0, 0, TRUE);
}

// A reduced group's button opens the group's popup with a copy of the
// group; what changed in the copy stays when the popup closes.
TEST(RibbonGroupPopup, OpensFromTheGroupsButtonAndHandsChangesBack) {
  RibbonHost host;
  CKTPRibbonGroup* pGroup = host.Ribbon()->GetTab(0)->GetGroups()->GetAt(0);
  CKTPRibbonGroupControlPopup* pButton = pGroup->GetControlGroupPopup();
  ASSERT_NE(pButton, nullptr);
  ASSERT_EQ(pButton->GetParent(), host.Ribbon());
  EXPECT_EQ(pButton->GetRibbonBar(), host.Ribbon());
  ASSERT_TRUE(pButton->OnSetPopup(TRUE));
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pButton->m_pCommandBar);
  ASSERT_NE(pPopup, nullptr);
  EXPECT_TRUE(pButton->m_bPopup);
  EXPECT_FALSE(pPopup->IsCustomizable());
  EXPECT_TRUE(pPopup->GetSafeHwnd() && pPopup->m_bTracking);
  ASSERT_NE(pPopup->GetGroup(), nullptr);
  // A button of the copy finds the ribbon through its popup.
  pPopup->GetGroup()->GetAt(1)->SetCaption(L"Changed in the popup");

  // Closing may free the popup: only its window is asked about afterwards.
  const HWND hPopup = pPopup->GetSafeHwnd();
  ASSERT_TRUE(pButton->OnSetPopup(FALSE));
  EXPECT_FALSE(pButton->m_bPopup);
  EXPECT_FALSE(::IsWindow(hPopup));
  ASSERT_EQ(pGroup->GetCount(), 2);
  EXPECT_EQ(pGroup->GetAt(1)->GetCaption(), CString(L"Changed in the popup"));
  EXPECT_EQ(pGroup->GetAt(1)->GetParent(), host.Ribbon());
  EXPECT_EQ(pGroup->GetAt(1)->GetID(), 1011);
}

// A group that leaves its tab while its popup is open takes the popup with
// it: the popup closes and forgets the group, so the keyboard's tips shown
// in it afterwards (Alt) read nothing of the group that went; the group's
// own controls are not handed anything back, though the popup was opened by
// a click and so closes through its button, the way that hands a popup's
// changes back. The popup opened by the group's own button or by its copy
// on the quick-access toolbar; one group removed, or all of the tab's.
TEST(RibbonGroupPopup, ClosesWhenItsGroupLeavesTheTab) {
  const struct {
    const char* name;
    bool bFromCopy;
    bool bAll;
  } rows[] = {{"own button, Remove", false, false},
              {"own button, RemoveAll", false, true},
              {"quick-access copy, Remove", true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RibbonHost host;
    ShowHostOnTop(host);
    CKTPRibbonGroups* pGroups = host.Ribbon()->GetTab(0)->GetGroups();
    CKTPRibbonGroup* pGroup = pGroups->GetAt(0);
    FoldTheGroup(host, pGroup);
    ASSERT_TRUE(pGroup->IsReduced());
    CKTPControlPopup* pOpener = pGroup->GetControlGroupPopup();
    if (row.bFromCopy) {
      // The copy finds its group by id (a program's action gives the
      // group's button the group's id).
      pOpener->SetID(pGroup->GetID());
      pOpener = DYNAMIC_DOWNCAST(CKTPControlPopup, host.Ribbon()->GetQuickAccessControls()->AddClone(pOpener, -1));
      ASSERT_NE(pOpener, nullptr);
      FoldTheGroup(host, pGroup);
    }
    ASSERT_TRUE(pOpener->IsVisible()) << "the button a user clicks";
    commandbar_test::Play(commandbar_test::Click(commandbar_test::AtControl(pOpener)));
    auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pOpener->GetCommandBar());
    ASSERT_NE(pPopup, nullptr) << "the click opened nothing";
    ASSERT_EQ(pPopup->GetSourceGroup(), pGroup);
    ASSERT_TRUE(pPopup->m_bTracking);
    ASSERT_EQ(host.Ribbon()->GetPoppedIndex(), pOpener->GetIndex()) << "open as the bar's popped control";
    pPopup->InternalAddRef();
    pOpener->InternalAddRef();
    // What the popup's copy holds differs from the group: a hand-back would
    // show in the group that left.
    ASSERT_NE(pPopup->GetGroup(), nullptr);
    pPopup->GetGroup()->SetCaption(L"Changed in the popup");
    pGroup->InternalAddRef();
    const int nControls = host.Ribbon()->GetControlCount();

    if (row.bAll)
      pGroups->RemoveAll();
    else
      pGroups->Remove(pGroup);
    EXPECT_FALSE(pPopup->m_bTracking);
    EXPECT_EQ(pPopup->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pPopup->GetSourceGroup(), nullptr);
    EXPECT_EQ(host.Ribbon()->GetPoppedIndex(), -1);
    EXPECT_FALSE(pOpener->m_bPopup) << "the button that opened the popup was told it closed";
    EXPECT_LT(host.Ribbon()->GetControlCount(), nControls) << "nothing was handed back to the group";
    EXPECT_EQ(std::wstring(pGroup->GetCaption()), L"Group") << "the popup's copy was handed back to the group that left";
    EXPECT_EQ(pGroup->GetCount(), 0);
    CKTPCommandBars* pCommandBars = host.Ribbon()->GetCommandBars();
    pCommandBars->ShowKeyboardTips(pPopup, 1);
    pPopup->CreateKeyboardTips();
    EXPECT_EQ(pCommandBars->GetKeyboardTips().GetSize(), 0);
    pCommandBars->HideKeyboardTips();
    pGroup->InternalRelease();
    pOpener->InternalRelease();
    pPopup->InternalRelease();
  }
}

// A tab popup's keyboard tips are its copy's: every captioned control of a
// group, none for a control the keyboard skips or one without caption or
// tip, and "Z" for the group's popup button.
TEST(RibbonTabPopupTips, TipsForTheCopysGroupControls) {
  RibbonHost host;
  CKTPRibbonGroup* pGroup = host.Ribbon()->GetTab(0)->GetGroups()->GetAt(0);
  pGroup->GetAt(0)->SetCaption(L"Paste");
  pGroup->Add(new CKTPControlButton(), 1003)->SetCaption(L"Skipped");
  pGroup->GetAt(2)->SetFlags(pGroup->GetAt(2)->GetFlags() | ktpFlagSkipFocus);
  pGroup->Add(new CKTPControlButton(), 1004)->SetKeyboardTip(L"Q");
  CKTPRibbonTabPopupToolBar popup(host.Ribbon()->GetTab(0));
  popup.SetCommandBars(host.Ribbon()->GetCommandBars());
  CKTPCommandBars* pCommandBars = host.Ribbon()->GetCommandBars();
  auto& tips = pCommandBars->GetKeyboardTips();
  ASSERT_EQ(tips.GetSize(), 0);
  popup.CreateKeyboardTips();

  CKTPRibbonGroup* pCopy = popup.GetTab()->GetGroups()->GetAt(0);
  std::vector<CObject*> owners;
  CObject* pZOwner = nullptr;
  for (int i = 0; i < tips.GetSize(); ++i) {
    owners.push_back(tips[i]->GetOwner());
    if (tips[i]->GetDefaultLetters() == L"Z") pZOwner = tips[i]->GetOwner();
  }
  // The group's popup button carries the group's caption.
  ASSERT_FALSE(pCopy->GetControlGroupPopup()->GetCaption().IsEmpty());
  std::vector<CObject*> expected = {pCopy->GetAt(0), pCopy->GetAt(3), pCopy->GetControlGroupPopup()};
  // The option button shows only when the group asks for it.
  std::vector<CObject*> withoutOption;
  for (CObject* pOwner : owners)
    if (pOwner != pCopy->GetControlGroupOption()) withoutOption.push_back(pOwner);
  EXPECT_EQ(withoutOption, expected);
  EXPECT_EQ(pZOwner, pCopy->GetControlGroupPopup());
  for (int i = 0; i < tips.GetSize(); ++i) {
    if (tips[i]->GetOwner() == pCopy->GetAt(3)) {
      EXPECT_EQ(tips[i]->GetTipText(), CString(L"Q"));
    }
  }
  pCommandBars->HideKeyboardTips();
  EXPECT_EQ(tips.GetSize(), 0);
}

// The open tab popup of a minimised ribbon whose look has a logging ribbon
// painter; the first tab has two groups.
class OpenTabPopup {
 public:
  explicit OpenTabPopup(std::function<void(CKTPRibbonTab*)> prepare = {}) {
    m_host.Ribbon()->GetTab(0)->AddGroup(L"Second", 150)->Add(new CKTPControlButton(), 1500);
    if (prepare) prepare(m_host.Ribbon()->GetTab(0));
    m_host.Ribbon()->SetRibbonMinimized(TRUE);
    Row()->SetSelectedItem(Row()->GetTab(0));
    Row()->ShowPopupBar(FALSE);
    m_pPopup = DYNAMIC_DOWNCAST(CKTPRibbonTabPopupToolBar, Row()->m_pCommandBar);
  }
  CKTPRibbonControlTab* Row() { return m_host.Row(); }
  CKTPRibbonTabPopupToolBar* Popup() { return m_pPopup; }
  ribbon_paint_test::CLoggingRibbonPainter* Painter() {
    return static_cast<ribbon_paint_test::CLoggingRibbonPainter*>(m_host.Ribbon()->GetRibbonPaintManager());
  }
  CKTPRibbonGroup* CopyGroup(int n) { return m_pPopup->GetTab()->GetGroups()->GetAt(n); }
  RibbonHost& Host() { return m_host; }

 private:
  ribbon_paint_test::DefaultPainterScope m_painters;
  RibbonHost m_host;
  CKTPRibbonTabPopupToolBar* m_pPopup = nullptr;
};

// The popup fills itself and the groups area, then draws only the groups
// of its copy that meet the clip rectangle.
TEST(RibbonTabPopupDrawing, DrawsTheCopysGroupsThatMeetTheClip) {
  OpenTabPopup open;
  ASSERT_NE(open.Popup(), nullptr);
  ASSERT_NE(open.Painter(), nullptr);
  const CRect rcFirst = open.CopyGroup(0)->GetRect();
  const CRect rcSecond = open.CopyGroup(1)->GetRect();
  ASSERT_FALSE(rcFirst.IsRectEmpty());
  ASSERT_FALSE(rcSecond.IsRectEmpty());
  ASSERT_LE(rcFirst.right, rcSecond.left);
  ribbon_paint_test::Surface surface(800, 200, RGB(1, 2, 3));
  for (int nClip : {0, 1, 2}) {
    SCOPED_TRACE(nClip);
    open.Painter()->m_log.clear();
    const CRect rcClip = nClip == 0 ? rcFirst : nClip == 1 ? rcSecond : CRect(0, 0, 800, 200);
    open.Popup()->DrawCommandBar(surface.DC(), rcClip);
    // The groups' own controls draw their entries too; only the popup's
    // calls count here.
    std::vector<std::string> log;
    for (const std::string& entry : open.Painter()->m_log)
      if (entry == "FillGroupsArea" || entry.rfind("DrawGroup:", 0) == 0) log.push_back(entry);
    std::vector<std::string> expected = {"FillGroupsArea"};
    if (nClip != 1) expected.push_back("DrawGroup:Group");
    if (nClip != 0) expected.push_back("DrawGroup:Second");
    EXPECT_EQ(log, expected);
  }
}

// Over a group, the mouse makes it the hot group; leaving the popup clears
// it.
TEST(RibbonTabPopupDrawing, TheGroupUnderTheMouseIsHot) {
  OpenTabPopup open;
  ASSERT_NE(open.Popup(), nullptr);
  ASSERT_NE(open.Painter(), nullptr);
  const HWND hPopup = open.Popup()->GetSafeHwnd();
  open.Host().Site().ShowWindow(SW_SHOW);
  ::SetForegroundWindow(open.Host().Site().GetSafeHwnd());
  ASSERT_TRUE(CKTPMouseManager::IsTopParentActive(hPopup));
  const CPoint pt = open.CopyGroup(1)->GetRect().CenterPoint();
  ::SendMessageW(hPopup, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(open.Popup()->GetHighlightedGroup(), open.CopyGroup(1));
  EXPECT_TRUE(open.CopyGroup(1)->IsHighlighted());
  ::SendMessageW(hPopup, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(open.Popup()->GetHighlightedGroup(), nullptr);
}

// A tip over a control of a group covers the whole groups rectangle.
TEST(RibbonTabPopupDrawing, AGroupControlsTipCoversTheGroups) {
  OpenTabPopup open;
  ASSERT_NE(open.Popup(), nullptr);
  open.Popup()->GetCommandBars()->GetCommandBarsOptions()->bToolTipsInPopups = TRUE;
  CKTPControl* pButton = open.CopyGroup(0)->GetAt(0);
  pButton->m_strTooltipText = L"Paste the clipboard";
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  const INT_PTR nHit = open.Popup()->OnToolHitTest(pButton->GetRect().CenterPoint(), &ti);
  ASSERT_NE(nHit, -1);
  EXPECT_EQ(CRect(ti.rect), open.Popup()->GetGroupsRect());
  if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKW) ::free(ti.lpszText);
}

// A tip for a control hidden in a reduced group (hidden for want of room,
// its tip not shown) opens the group's popup from the tab popup, and the
// control at the same place there is activated (here: a popup control,
// whose menu opens).
TEST(RibbonTabPopupTips, AHiddenControlsTipOpensItsGroupsPopup) {
  OpenTabPopup open([](CKTPRibbonTab* pTab) {
    CKTPRibbonGroup* pGroup = pTab->GetGroups()->GetAt(0);
    auto* pMenuButton = new CKTPControlPopup();
    pMenuButton->SetCaption(L"More");
    // Enabled without a command handler.
    pMenuButton->SetFlags(pMenuButton->GetFlags() | ktpFlagManualUpdate);
    pGroup->Add(pMenuButton, 1002);
    CKTPPopupBar* pMenu = CKTPPopupBar::CreatePopupBar(nullptr);
    pMenu->GetControls()->Add(new CKTPControlButton(), 1099)->SetCaption(L"Item");
    pMenuButton->SetCommandBar(pMenu);
    pMenu->InternalRelease();
  });
  ASSERT_NE(open.Popup(), nullptr);
  CKTPRibbonGroup* pCopy = open.CopyGroup(0);
  ASSERT_EQ(pCopy->GetCount(), 3);
  CKTPControl* pHidden = pCopy->GetAt(2);
  pHidden->SetHideFlags(ktpHideWrap);
  CKTPCommandBars* pCommandBars = open.Popup()->GetCommandBars();
  CKTPCommandBarKeyboardTip tip(pCommandBars, pHidden, L"More", 0, 0, 0, TRUE);
  tip.SetTipVisible(FALSE);
  open.Popup()->OnKeyboardTip(&tip);

  CKTPRibbonGroupControlPopup* pGroupButton = pCopy->GetControlGroupPopup();
  auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pGroupButton->m_pCommandBar);
  ASSERT_NE(pGroupPopup, nullptr);
  EXPECT_EQ(open.Popup()->GetPoppedIndex(), pGroupButton->GetIndex());
  EXPECT_TRUE(pGroupButton->m_bPopup);
  EXPECT_TRUE(pGroupPopup->m_bTracking);
  ASSERT_NE(pGroupPopup->GetGroup(), nullptr);
  CKTPControl* pTarget = pGroupPopup->GetGroup()->GetAt(2);
  ASSERT_NE(pTarget, nullptr);
  EXPECT_EQ(pTarget->GetID(), 1002);
  EXPECT_EQ(pGroupPopup->GetPoppedIndex(), pTarget->GetIndex());
}

// A group popup's tips are those of its group's tab, the popup's copy
// standing in for the group it shows.
TEST(RibbonGroupPopup, TipsOfTheTabWithTheCopyStandingIn) {
  RibbonHost host;
  CKTPRibbonTab* pTab = host.Ribbon()->GetTab(0);
  CKTPRibbonGroup* pGroup = pTab->GetGroups()->GetAt(0);
  pGroup->GetAt(0)->SetCaption(L"Paste");
  CKTPControl* pOther = pTab->AddGroup(L"Second", 150)->Add(new CKTPControlButton(), 1500);
  pOther->SetCaption(L"Find");
  auto* pPopup = new CKTPRibbonGroupPopupToolBar(pGroup);
  pPopup->SetCommandBars(host.Ribbon()->GetCommandBars());
  auto& tips = host.Ribbon()->GetCommandBars()->GetKeyboardTips();
  pPopup->CreateKeyboardTips();
  std::vector<CObject*> owners;
  for (int i = 0; i < tips.GetSize(); ++i) owners.push_back(tips[i]->GetOwner());
  auto has = [&](CObject* p) { return std::find(owners.begin(), owners.end(), p) != owners.end(); };
  EXPECT_TRUE(has(pPopup->GetGroup()->GetAt(0)));
  EXPECT_FALSE(has(pGroup->GetAt(0)));
  EXPECT_TRUE(has(pOther));
  host.Ribbon()->GetCommandBars()->HideKeyboardTips();
  pPopup->InternalRelease();
}

// A folded group's popup stays its button's while the program changes the
// groups in front of it (as from a timer): on its tab (a group put before
// it or taken out, whose controls join or stand behind its button in the
// ribbon's controls) and in the ribbon's controls (a group of another tab
// whose controls stand before its button taken out, a control put into such
// a group or taken out of it). A click beside it, as a user closes it,
// closes it through the button that opened it, which is drawn closed again,
// and the group takes back what changed in the popup's copy then, not once
// the pointer passes over the button.
TEST(RibbonGroupPopup, ClosesThroughItsButtonAfterGroupsChangeInFrontOfIt) {
  // The opener is the View tab's group; the Home tab's group stands before
  // it in the ribbon's controls.
  enum Change { kTabInsert, kTabRemove, kFrontGroupRemoved, kFrontControlAdded, kFrontControlRemoved };
  const struct {
    const char* name;
    Change change;
  } rows[] = {{"a group put before it on its tab", kTabInsert},
              {"a group before it on its tab removed", kTabRemove},
              {"a group whose controls stand before its button removed", kFrontGroupRemoved},
              {"a control put into a group that stands before its button", kFrontControlAdded},
              {"a control taken out of a group that stands before its button", kFrontControlRemoved}};
  using namespace commandbar_test;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RibbonHost host;
    ShowHostOnTop(host);
    CKTPRibbonTab* pTab = host.Ribbon()->GetTab(2);
    host.Row()->SetSelectedItem(pTab);
    CKTPRibbonGroups* pGroups = pTab->GetGroups();
    CKTPRibbonGroup* pGroup = pGroups->GetAt(0);
    FoldTheGroup(host, pGroup);
    ASSERT_TRUE(pGroup->IsReduced());
    ASSERT_GT(pGroup->GetIndex(), 0) << "no group in front of the folded one";
    CKTPControlPopup* pOpener = pGroup->GetControlGroupPopup();
    CKTPRibbonGroup* pFront = host.Ribbon()->GetTab(0)->GetGroups()->GetAt(0);
    ASSERT_LT(pFront->GetControlGroupPopup()->GetIndex(), pOpener->GetIndex())
        << "the Home tab's group does not stand before the button";
    ASSERT_TRUE(pOpener->IsVisible()) << "the button a user clicks";
    CPoint ptOpener = pOpener->GetRect().CenterPoint();
    host.Ribbon()->ClientToScreen(&ptOpener);
    {
      CInputScript<int> script([] { return 0; });
      script.Play({MoveTo(ptOpener + CPoint(1, 1)), MoveTo(ptOpener), Press(), Release()});
    }
    auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pOpener->GetCommandBar());
    ASSERT_NE(pPopup, nullptr) << "the click opened nothing";
    ASSERT_TRUE(pPopup->m_bTracking);
    ASSERT_NE(pPopup->GetGroup(), nullptr);
    pPopup->InternalAddRef();
    pPopup->GetGroup()->SetCaption(L"Changed in the popup");

    const int nIndexBefore = pOpener->GetIndex();
    // The group's controls, its option button and its own button.
    const int nFrontControls = pFront->GetCount() + 2;
    switch (row.change) {
      case kTabInsert:
        pTab->AddGroup(L"Inserted", 300, 0)->Add(new CKTPControlButton(), 3000)->SetCaption(L"Cut");
        break;
      case kTabRemove:
        pGroups->Remove(pGroups->GetAt(0));
        break;
      case kFrontGroupRemoved:
        host.Ribbon()->GetTab(0)->GetGroups()->Remove(pFront);
        break;
      case kFrontControlAdded:
        pFront->Add(new CKTPControlButton(), 3001, 0)->SetCaption(L"Cut");
        break;
      case kFrontControlRemoved:
        pFront->Remove(pFront->GetAt(0));
        break;
    }
    const int nMoved = row.change == kFrontGroupRemoved    ? -nFrontControls
                       : row.change == kFrontControlAdded   ? 1
                       : row.change == kFrontControlRemoved ? -1
                                                            : 0;
    EXPECT_EQ(pOpener->GetIndex(), nIndexBefore + nMoved) << "the change did not move what stands before the button";
    EXPECT_TRUE(pPopup->m_bTracking);
    EXPECT_EQ(host.Ribbon()->GetPoppedIndex(), pOpener->GetIndex()) << "the ribbon still knows its open control";

    // On the site below the ribbon, beside the popup.
    CRect rcPopup;
    pPopup->GetWindowRect(&rcPopup);
    CRect rcSite;
    host.Site().GetWindowRect(&rcSite);
    CPoint ptAway(rcSite.left + 10, rcSite.bottom - 10);
    if (rcPopup.PtInRect(ptAway)) ptAway.x = rcSite.right - 10;
    ASSERT_FALSE(rcPopup.PtInRect(ptAway));
    {
      CInputScript<int> script([] { return 0; });
      script.Play({MoveTo(ptAway + CPoint(1, 1)), MoveTo(ptAway), Press(), Release()});
    }
    EXPECT_FALSE(pPopup->m_bTracking);
    EXPECT_FALSE(pOpener->m_bPopup) << "the button that opened the popup was not told it closed";
    EXPECT_EQ(std::wstring(pGroup->GetCaption()), L"Changed in the popup") << "the group took nothing back";
    pPopup->InternalRelease();
  }
}

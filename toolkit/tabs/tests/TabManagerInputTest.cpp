// The press, drag and arrow loops driven by input posted to a real host
// window: what they select, move and report, and that they end safely when
// the application quits or a handler takes the tab away.
#include <gtest/gtest.h>

#include <new>

#include "toolkit/tabs/tests/TabManagerHost.h"

using tabs_test::PostMouse;
using tabs_test::TestTabHost;

namespace {

// Takes the messages left in the queue (a loop must not leave its input behind).
void DrainQueue() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) ::DispatchMessageW(&msg);
  }
}

TEST(TabManagerInput, SelectOnReleaseOnlyInsideTheTab) {
  const struct {
    const char* name;
    int nReleaseTab;  // the tab whose centre the button comes up over; -1: below the row
    BOOL bEscape;
    BOOL bSelected;
  } cases[] = {
      {"release inside", 2, FALSE, TRUE},
      {"release on another tab", 1, FALSE, FALSE},
      {"release outside the row", -1, FALSE, FALSE},
      {"escape", 2, TRUE, FALSE},
  };
  for (const auto& c : cases) {
    TestTabHost host;
    host.SetAllowReorder(FALSE);
    host.m_pPaintManager->m_bSelectOnButtonDown = FALSE;
    host.AddTabs(4);
    host.SetCurSel(0);
    const CPoint ptDown = host.TabCentre(2);
    const CPoint ptUp = c.nReleaseTab >= 0 ? host.TabCentre(c.nReleaseTab) : CPoint(ptDown.x, 60);
    PostMouse(host.m_hWnd, WM_MOUSEMOVE, ptUp, MK_LBUTTON);
    if (c.bEscape) ::PostMessageW(host.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMouse(host.m_hWnd, WM_LBUTTONUP, ptUp);
    EXPECT_TRUE(host.PerformClick(host.m_hWnd, ptDown)) << c.name;
    // Nothing is selected while the button is down.
    EXPECT_EQ(host.GetCurSel(), c.bSelected ? 2 : 0) << c.name;
    EXPECT_EQ(host.GetPressedItem(), nullptr) << c.name;
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    DrainQueue();
  }
}

TEST(TabManagerInput, DragMovesTheTabAndReportsOnce) {
  const struct {
    const char* name;
    std::vector<int> path;  // the tabs (their places before the drag) the mouse passes over
    BOOL bEscape;           // Escape instead of the release
    const wchar_t* order;
    int nMoves;
  } cases[] = {
      {"to the end", {2, 3, 4}, FALSE, L"02341", 1},
      {"a jump over three", {4}, FALSE, L"02341", 1},
      {"back to the start", {3, 4, 1}, FALSE, L"01234", 0},
      {"escape keeps the order", {3}, TRUE, L"02314", 1},
  };
  for (const auto& c : cases) {
    TestTabHost host;
    host.AddTabs(5);
    host.SetCurSel(0);
    std::vector<CPoint> places;
    for (int i = 0; i < host.GetItemCount(); i++) places.push_back(host.TabCentre(i));
    for (int nTab : c.path) PostMouse(host.m_hWnd, WM_MOUSEMOVE, places[static_cast<size_t>(nTab)], MK_LBUTTON);
    if (c.bEscape)
      ::PostMessageW(host.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    else
      PostMouse(host.m_hWnd, WM_LBUTTONUP, places[static_cast<size_t>(c.path.back())]);
    const int nRepositions = host.m_nRepositions;
    EXPECT_TRUE(host.PerformClick(host.m_hWnd, places[1])) << c.name;
    EXPECT_EQ(host.Order(), CString(c.order)) << c.name;
    ASSERT_EQ(static_cast<int>(host.m_moves.size()), c.nMoves) << c.name;
    CKTPTabManagerItem* pDragged = nullptr;
    for (int i = 0; i < host.GetItemCount(); i++) {
      if (host.GetItem(i)->GetCaptionText() == L"1") pDragged = host.GetItem(i);
    }
    if (c.nMoves == 1) {
      EXPECT_EQ(host.m_moves[0], std::make_pair(1, pDragged->GetIndex())) << c.name;
    }
    // The dragged tab ends selected, and each index matches its place.
    EXPECT_EQ(host.GetSelectedItem(), pDragged) << c.name;
    for (int i = 0; i < host.GetItemCount(); i++) EXPECT_EQ(host.GetItem(i)->GetIndex(), i) << c.name;
    // One swap notice per place passed, one layout per mouse move (plus the
    // start's and the selection's at the end).
    EXPECT_LE(host.m_nRepositions - nRepositions, static_cast<int>(c.path.size()) + 3) << c.name;
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    DrainQueue();
  }
}

TEST(TabManagerInput, QuitDuringADragReachesTheApplicationsLoop) {
  TestTabHost host;
  host.AddTabs(4);
  PostMouse(host.m_hWnd, WM_MOUSEMOVE, host.TabCentre(2), MK_LBUTTON);
  ::PostQuitMessage(41);
  // A quit request comes after the posted messages; no button-up follows,
  // so only the request can end the drag.
  PostMouse(host.m_hWnd, WM_MOUSEMOVE, host.TabCentre(3), MK_LBUTTON);
  host.PerformClick(host.m_hWnd, host.TabCentre(0));
  EXPECT_EQ(host.Order(), CString(L"1230"));
  EXPECT_EQ(host.m_moves, (std::vector<std::pair<int, int>>{{0, 3}}));
  EXPECT_EQ(::GetCapture(), nullptr);
  // The application's own loop still sees the request, with its code.
  MSG msg;
  BOOL bQuit = FALSE;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      bQuit = TRUE;
      EXPECT_EQ(msg.wParam, 41u);
    }
  }
  EXPECT_TRUE(bQuit);
}

// A tab that counts its destruction.
class CountedItem : public CKTPTabManagerItem {
 public:
  explicit CountedItem(int* pnDeleted) : m_pnDeleted(pnDeleted) {}
  ~CountedItem() override { ++*m_pnDeleted; }

 private:
  int* m_pnDeleted;
};

TEST(TabManagerInput, HandlersThatRemoveTheTabEndTheLoopsSafely) {
  const struct {
    const char* name;
    BOOL bDrag;       // drag loop, else the press loop (select on release)
    BOOL bFromSwap;   // DeleteAllItems from OnSwapItems, else from a message handled in the loop
    BOOL bOnlyOne;    // DeleteItem of the held tab instead of DeleteAllItems
  } cases[] = {
      {"drag, from OnSwapItems", TRUE, TRUE, FALSE},
      {"drag, from a handler", TRUE, FALSE, FALSE},
      {"drag, the held tab alone", TRUE, FALSE, TRUE},
      {"press, from a handler", FALSE, FALSE, FALSE},
  };
  for (const auto& c : cases) {
    int nDeleted = 0;
    TestTabHost host;
    host.SetAllowReorder(c.bDrag);
    host.m_pPaintManager->m_bSelectOnButtonDown = FALSE;
    for (int i = 0; i < 4; i++) host.AddItem(-1, new CountedItem(&nDeleted));
    CKTPTabManagerItem* pHeld = host.GetItem(0);
    const CPoint ptDown = host.TabCentre(0);
    auto remove = [&host, &c, pHeld]() {
      if (c.bOnlyOne)
        host.DeleteItem(pHeld->GetIndex());
      else
        host.DeleteAllItems();
    };
    if (c.bFromSwap)
      host.m_onSwap = [&](CKTPTabManagerItem*, CKTPTabManagerItem*) { remove(); };
    else
      host.PostCallback(remove);
    PostMouse(host.m_hWnd, WM_MOUSEMOVE, host.TabCentre(2), MK_LBUTTON);
    PostMouse(host.m_hWnd, WM_MOUSEMOVE, host.TabCentre(3), MK_LBUTTON);
    PostMouse(host.m_hWnd, WM_LBUTTONUP, ptDown);
    const int nClicks = host.m_nClicks;
    host.PerformClick(host.m_hWnd, ptDown);
    // The held tab went once, after the loop let it go; no click or move
    // was reported for it.
    EXPECT_EQ(nDeleted, c.bOnlyOne ? 1 : 4) << c.name;
    EXPECT_EQ(host.GetItemCount(), c.bOnlyOne ? 3 : 0) << c.name;
    EXPECT_TRUE(host.m_moves.empty()) << c.name;
    EXPECT_EQ(host.m_nClicks, nClicks) << c.name;
    EXPECT_EQ(host.GetPressedItem(), nullptr) << c.name;
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    host.m_onSwap = nullptr;
    DrainQueue();
  }
}

// A tab whose memory outlives it: once deleted it still reads as its
// owner's tab, as freed memory often does, so a caller that goes on with a
// tab after it was freed acts on it where the test can see it. Its memory
// is kept for the test program's life.
class LingeringItem : public CKTPTabManagerItem {
 public:
  LingeringItem(CKTPTabManager* pOwner, int* pnDeleted) : m_pOwner(pOwner), m_pnDeleted(pnDeleted) {}
  ~LingeringItem() override {
    ++*m_pnDeleted;
    m_pManager = m_pOwner;
  }
  static void* operator new(size_t nSize) { return ::operator new(nSize); }
  static void operator delete(void*) {}

 private:
  CKTPTabManager* m_pOwner;
  int* m_pnDeleted;
};

TEST(TabManagerInput, TabRemovedBeforeItsClickIsNotClicked) {
  // The host's OnBeforeItemClick removes the tab it is asked about and
  // still answers TRUE: neither a click nor a key may go on with the tab.
  const struct {
    const char* name;
    BOOL bKey;      // VK_RIGHT from the first tab, else a click on the second
    BOOL bAnswer;   // what the handler answers after removing it
  } cases[] = {
      {"click, answered yes", FALSE, TRUE},
      {"click, answered no", FALSE, FALSE},
      {"key, answered yes", TRUE, TRUE},
      {"key, answered no", TRUE, FALSE},
  };
  for (const auto& c : cases) {
    int nDeleted = 0;
    TestTabHost host;
    host.SetAllowReorder(FALSE);
    for (int i = 0; i < 4; i++) host.AddItem(-1, new LingeringItem(&host, &nDeleted));
    host.SetCurSel(0);
    CKTPTabManagerItem* pFirst = host.GetItem(0);
    const CPoint ptSecond = host.TabCentre(1);
    host.m_onBeforeClick = [&host, &c](CKTPTabManagerItem* pItem) {
      host.DeleteItem(pItem->GetIndex());
      return c.bAnswer;
    };
    const int nClicks = host.m_nClicks;
    if (c.bKey)
      EXPECT_TRUE(host.PerformKeyDown(host.m_hWnd, VK_RIGHT)) << c.name;
    else
      EXPECT_FALSE(host.PerformClick(host.m_hWnd, ptSecond)) << c.name;
    EXPECT_EQ(nDeleted, 1) << c.name;
    EXPECT_EQ(host.GetItemCount(), 3) << c.name;
    EXPECT_EQ(host.m_nClicks, nClicks) << c.name;
    EXPECT_EQ(host.GetSelectedItem(), pFirst) << c.name;
    host.m_onBeforeClick = nullptr;
    DrainQueue();
  }
}

// ---- the arrows' auto-repeat ------------------------------------------------------

// A repeat timer whose clock reads from a schedule (one reading when the
// press starts, one per timer message); it makes no system timer: the test
// posts the WM_TIMER messages itself.
class ManualTimer : public CKTPTabRepeatTimer {
 public:
  DWORD GetTime() override {
    m_nReadings++;
    if (!m_times.empty()) {
      m_dwNow = m_times.front();
      m_times.erase(m_times.begin());
    }
    return m_dwNow;
  }
  UINT_PTR Start(HWND, UINT_PTR nId, UINT nElapse) override {
    m_nElapse = nElapse;
    return nId;
  }
  void Stop(HWND, UINT_PTR) override { m_bStopped = TRUE; }
  std::vector<DWORD> m_times;
  DWORD m_dwNow = 0;
  int m_nReadings = 0;
  UINT m_nElapse = 0;
  BOOL m_bStopped = FALSE;
};

// The system's own timer, with a clock that moves on by exactly 20 ms at
// each reading after the first; counts the readings and keeps the interval
// asked for.
class IntervalClockTimer : public CKTPTabRepeatTimer {
 public:
  DWORD GetTime() override { return 5000 + 20 * static_cast<DWORD>(m_nReadings++); }
  UINT_PTR Start(HWND hWnd, UINT_PTR nId, UINT nElapse) override {
    m_nElapse = nElapse;
    return CKTPTabRepeatTimer::Start(hWnd, nId, nElapse);
  }
  int m_nReadings = 0;
  UINT m_nElapse = 0;
};

// Installs a repeat timer for one scope.
class TimerScope {
 public:
  explicit TimerScope(CKTPTabRepeatTimer* pTimer) : m_pOld(KTPSetTabRepeatTimer(pTimer)) {}
  ~TimerScope() { KTPSetTabRepeatTimer(m_pOld); }
  TimerScope(const TimerScope&) = delete;
  TimerScope& operator=(const TimerScope&) = delete;

 private:
  CKTPTabRepeatTimer* m_pOld;
};

// A host whose header buttons are laid out by the rule the paint manager
// follows (last to first from the header's end).
class ArrowHost : public TestTabHost {
 public:
  void Reposition() override {
    TestTabHost::Reposition();
    CRect rcHeader = m_rcHeader;
    for (int i = GetNavigateButtons().GetSize() - 1; i >= 0; i--) GetNavigateButtons()[i]->Reposition(rcHeader);
  }
};

constexpr UINT_PTR kRepeatTimerId = 0x4B54;  // the id the press loop asks its timer for

// What is left where a destroyed host stood: a manager that counts every
// call made to it, which a loop must never make once its host is gone.
class Tombstone : public CKTPTabManager {
 public:
  void Reposition() override { m_nTouched++; }
  CKTPTabPaintManager* GetPaintManager() const override {
    m_nTouched++;
    return nullptr;
  }
  void RedrawControl(LPCRECT, BOOL) override { m_nTouched++; }
  BOOL DrawIcon(CDC*, CPoint, CKTPTabManagerItem*, BOOL, CSize&) const override {
    m_nTouched++;
    return FALSE;
  }
  void OnItemClick(CKTPTabManagerItem*) override { m_nTouched++; }
  void OnItemMoved(CKTPTabManagerItem*, int, int) override { m_nTouched++; }
  void OnNavigateButtonClick(UINT) override { m_nTouched++; }
  mutable int m_nTouched = 0;
};

TEST(TabManagerInput, HostDestroyedInsideALoopIsNeverTouchedAgain) {
  // A handler that runs inside a press, drag or arrow loop (or the host's
  // OnBeforeItemClick) destroys the whole host, tab manager and window;
  // a tombstone then stands where it was, counting any call the loop still
  // makes to it.
  enum Entry { press, dragFromHandler, dragFromSwap, arrow, tabClose, beforeClick, beforeKey };
  const struct {
    const char* name;
    Entry entry;
  } cases[] = {
      {"press loop", press},
      {"drag loop, from a handler", dragFromHandler},
      {"drag loop, from OnSwapItems", dragFromSwap},
      {"held arrow", arrow},
      {"held close button of a tab", tabClose},
      {"click, from OnBeforeItemClick", beforeClick},
      {"key, from OnBeforeItemClick", beforeKey},
  };
  static_assert(sizeof(Tombstone) <= sizeof(ArrowHost), "the tombstone fits where the host stood");
  for (const auto& c : cases) {
    ManualTimer timer;
    TimerScope scope(&timer);
    alignas(ArrowHost) unsigned char arena[sizeof(ArrowHost)];
    ArrowHost* pHost = new (arena) ArrowHost();
    Tombstone* pTombstone = nullptr;
    auto destroy = [&]() {
      pHost->~ArrowHost();
      pTombstone = new (arena) Tombstone();
    };
    int nDeleted = 0;
    pHost->SetAllowReorder(c.entry == dragFromHandler || c.entry == dragFromSwap);
    pHost->m_pPaintManager->m_bSelectOnButtonDown = FALSE;
    if (c.entry == tabClose) pHost->SetTabCloseMode(ktpTabNavigateButtonAlways);
    for (int i = 0; i < 10; i++) pHost->AddItem(-1, new LingeringItem(pHost, &nDeleted));
    pHost->SetCurSel(0);
    const HWND hWnd = pHost->m_hWnd;
    CPoint ptDown = pHost->TabCentre(0);
    if (c.entry == arrow) ptDown = pHost->FindNavigateButton(ktpTabNavigateButtonRight)->GetRect().CenterPoint();
    if (c.entry == tabClose) {
      CKTPTabManagerNavigateButton* pClose = pHost->GetItem(0)->GetNavigateButtons()[0];
      CRect rcTab = pHost->GetItem(0)->GetRect();
      pClose->Reposition(rcTab);
      ptDown = pClose->GetRect().CenterPoint();
    }
    switch (c.entry) {
      case dragFromSwap:
        pHost->m_onSwap = [&](CKTPTabManagerItem*, CKTPTabManagerItem*) { destroy(); };
        break;
      case beforeClick:
      case beforeKey:
        pHost->m_onBeforeClick = [&](CKTPTabManagerItem*) {
          destroy();
          return TRUE;
        };
        break;
      default:
        pHost->PostCallback(destroy);
        break;
    }
    PostMouse(hWnd, WM_MOUSEMOVE, pHost->TabCentre(2), MK_LBUTTON);
    PostMouse(hWnd, WM_MOUSEMOVE, pHost->TabCentre(3), MK_LBUTTON);
    PostMouse(hWnd, WM_LBUTTONUP, ptDown);
    if (c.entry == beforeKey)
      pHost->PerformKeyDown(hWnd, VK_RIGHT);
    else
      pHost->PerformClick(hWnd, ptDown);

    ASSERT_NE(pTombstone, nullptr) << c.name;
    EXPECT_EQ(pTombstone->m_nTouched, 0) << c.name;
    EXPECT_EQ(nDeleted, 10) << c.name;
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    EXPECT_FALSE(::IsWindow(hWnd)) << c.name;
    pTombstone->~Tombstone();
    DrainQueue();
  }
}

TEST(TabManagerInput, HeldArrowStepsOncePerIntervalHoweverTheTimerFalls) {
  // The clock as a timer set to the 20 ms interval delivers it: each tick
  // exactly 20 ms after the last must step (bar the first, which is not
  // more than 20 ms after the press). Faster ticks step every 20 ms or so;
  // slower ones step every tick; a stall does not bring a burst of steps.
  const struct {
    const char* name;
    std::vector<int> ticks;  // clock advance at each timer message
    int nSteps;
  } cases[] = {
      {"ticks on the interval", std::vector<int>(10, 20), 9},
      {"ticks one over the interval", std::vector<int>(10, 21), 10},
      {"ticks at 15 ms", std::vector<int>(8, 15), 5},
      {"ticks at 31 ms", std::vector<int>(6, 31), 6},
      {"a stall of 200 ms", {20, 20, 200, 20, 20}, 4},
  };
  for (const auto& c : cases) {
    ManualTimer timer;
    TimerScope scope(&timer);
    ArrowHost host;
    host.AddTabs(40);  // long enough never to reach its end here
    CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
    const CPoint ptButton = pRight->GetRect().CenterPoint();
    DWORD dwNow = 0xFFFFFFF0u;  // the clock wraps during the press
    timer.m_times.push_back(dwNow);
    for (int nAdvance : c.ticks) {
      dwNow += static_cast<DWORD>(nAdvance);
      timer.m_times.push_back(dwNow);
      ::PostMessageW(host.m_hWnd, WM_TIMER, kRepeatTimerId, 0);
    }
    PostMouse(host.m_hWnd, WM_LBUTTONUP, ptButton);
    host.PerformClick(host.m_hWnd, ptButton, TRUE);
    EXPECT_EQ(host.m_nScrollSteps, c.nSteps) << c.name;
    EXPECT_TRUE(pRight->IsEnabled()) << c.name;
    DrainQueue();
  }
}

TEST(TabManagerInput, HeldArrowStepsOnTheTimerOnly) {
  const struct {
    const char* name;
    std::vector<int> ticks;  // clock advance at each timer message; -1: a mouse move off the button instead
    BOOL bReleaseInside;
    int nSteps;  // -1: until the arrow is disabled, before the ticks run out
  } cases[] = {
      {"quick click: no step, only the click", {}, TRUE, 0},
      {"ticks within the interval step nothing", {10, 10}, TRUE, 0},
      {"the interval counts from the last step", {10, 11, 10, 25}, TRUE, 2},
      {"steps go on off the button; no click there", {21, -1, 21}, FALSE, 2},
      {"the end of the row disables the arrow", std::vector<int>(40, 21), TRUE, -1},
  };
  for (const auto& c : cases) {
    ManualTimer timer;
    TimerScope scope(&timer);
    ArrowHost host;
    host.AddTabs(10);  // 500 long in a 400 header
    CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
    ASSERT_TRUE(pRight->IsVisible() && pRight->IsEnabled()) << c.name;
    const CPoint ptButton = pRight->GetRect().CenterPoint();
    DWORD dwNow = 5000;
    timer.m_times.push_back(dwNow);  // the press
    int nTimerMessages = 0;
    for (int nAdvance : c.ticks) {
      if (nAdvance < 0) {
        PostMouse(host.m_hWnd, WM_MOUSEMOVE, CPoint(ptButton.x, 80), MK_LBUTTON);
        continue;
      }
      dwNow += static_cast<DWORD>(nAdvance);
      timer.m_times.push_back(dwNow);
      ::PostMessageW(host.m_hWnd, WM_TIMER, kRepeatTimerId, 0);
      nTimerMessages++;
    }
    PostMouse(host.m_hWnd, WM_LBUTTONUP, c.bReleaseInside ? ptButton : CPoint(ptButton.x, 80));
    EXPECT_TRUE(host.PerformClick(host.m_hWnd, ptButton, TRUE)) << c.name;

    EXPECT_EQ(timer.m_nElapse, 20u) << c.name;
    EXPECT_TRUE(timer.m_bStopped) << c.name;
    // The clock is read at the press and at each timer message, never between.
    EXPECT_EQ(timer.m_nReadings, 1 + nTimerMessages) << c.name;
    if (c.nSteps >= 0) {
      EXPECT_EQ(host.m_nScrollSteps, c.nSteps) << c.name;
    } else {
      EXPECT_GT(host.m_nScrollSteps, 0) << c.name;
      EXPECT_LT(host.m_nScrollSteps, nTimerMessages) << c.name;
      EXPECT_FALSE(pRight->IsEnabled()) << c.name;
    }
    EXPECT_EQ(host.GetScrollOffset(), -20 * host.m_nScrollSteps) << c.name;
    // The release inside adds the click, without another step.
    EXPECT_EQ(host.m_buttonClicks, c.bReleaseInside ? std::vector<UINT>{1} : std::vector<UINT>{}) << c.name;
    EXPECT_FALSE(pRight->IsPressed()) << c.name;
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    DrainQueue();
  }
}

TEST(TabManagerInput, HeldArrowSleepsBetweenSteps) {
  // With the system's own timer the loop wakes for each timer message only,
  // and each wake-up after the first is a step: the clock, read once per
  // wake-up, moves on by exactly the interval (as a timer that fires on
  // time would see it), so a loop that polled the clock, asked for a slower
  // timer or stepped on every second tick reads it more often than this.
  IntervalClockTimer timer;
  TimerScope scope(&timer);
  ArrowHost host;
  host.AddTabs(40);
  CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
  const CPoint ptButton = pRight->GetRect().CenterPoint();
  constexpr int kSteps = 5;
  host.m_onScroll = [&]() {
    if (host.m_nScrollSteps == kSteps) PostMouse(host.m_hWnd, WM_LBUTTONUP, ptButton);
  };
  host.PerformClick(host.m_hWnd, ptButton, TRUE);
  EXPECT_EQ(host.m_nScrollSteps, kSteps);
  EXPECT_EQ(timer.m_nElapse, 20u);
  // The press, the first tick (one interval is not yet more than one), then
  // one tick per step.
  EXPECT_EQ(timer.m_nReadings, 1 + 1 + kSteps);
  EXPECT_EQ(host.m_buttonClicks, std::vector<UINT>{1});
  DrainQueue();
}

TEST(TabManagerInput, TabCloseButtonGoesWithItsTabDuringThePress) {
  // The tab, and with it the button being held, is removed by a handler
  // while the press runs: the loop ends without touching the button.
  for (BOOL bDuringThePress : {TRUE, FALSE}) {
    ManualTimer timer;
    TimerScope scope(&timer);
    int nDeleted = 0;
    TestTabHost host;
    host.SetTabCloseMode(ktpTabNavigateButtonAlways);
    for (int i = 0; i < 3; i++) host.AddItem(-1, new CountedItem(&nDeleted));
    CKTPTabManagerItem* pItem = host.GetItem(1);
    CKTPTabManagerNavigateButton* pClose = pItem->GetNavigateButtons()[0];
    CRect rcTab = pItem->GetRect();
    pClose->Reposition(rcTab);
    const CPoint pt = pClose->GetRect().CenterPoint();
    if (bDuringThePress) host.PostCallback([&host] { host.DeleteItem(1); });
    PostMouse(host.m_hWnd, WM_LBUTTONUP, pt);
    EXPECT_TRUE(host.PerformClick(host.m_hWnd, pt));
    EXPECT_EQ(nDeleted, bDuringThePress ? 1 : 0);
    EXPECT_EQ(host.GetItemCount(), bDuringThePress ? 2 : 3);
    // The click is told only for a tab still there.
    EXPECT_EQ(host.m_buttonClicks, bDuringThePress ? std::vector<UINT>{} : std::vector<UINT>{ktpTabNavigateButtonClose});
    EXPECT_EQ(::GetCapture(), nullptr);
    DrainQueue();
  }
}

TEST(TabManagerInput, DisabledOrCapturedButtonIgnoresThePress) {
  ManualTimer timer;
  TimerScope scope(&timer);
  ArrowHost host;
  host.AddTabs(10);
  CKTPTabManagerNavigateButton* pLeft = host.FindNavigateButton(ktpTabNavigateButtonLeft);
  ASSERT_FALSE(pLeft->IsEnabled());  // nothing to scroll back to
  pLeft->PerformClick(host.m_hWnd, pLeft->GetRect().CenterPoint());
  CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
  HWND hOther = tabs_test::CreateHostWindow();
  ::SetCapture(hOther);
  pRight->PerformClick(host.m_hWnd, pRight->GetRect().CenterPoint());
  EXPECT_EQ(::GetCapture(), hOther);
  ::ReleaseCapture();
  ::DestroyWindow(hOther);
  EXPECT_EQ(timer.m_nReadings, 0);
  EXPECT_TRUE(host.m_buttonClicks.empty());
}

}  // namespace

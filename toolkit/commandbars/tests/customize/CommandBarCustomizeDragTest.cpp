// Customising by drag and drop under real mouse and key input: a press on a
// control in customise mode drags it; Escape or the right button cancels
// and changes nothing, a plain drop on another bar moves it, a drop with
// Ctrl copies it, a drop outside every bar removes it, a press and release
// without a move leaves it. The drag's result, its cursors (copy-only shows
// the copy cursor but the result follows Ctrl), and the enter, over and
// leave steps the bars under the cursor see, in their own coordinates. Bars
// register with their owner's tracker while their windows exist.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/customize/KTPCustomizeDragTracker.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using commandbar_test::CTestBar;
using commandbar_test::Held;
using Tracker = CKTPCustomizeDragTracker;

namespace {

// --- Input played one step at a time. ---

// What the test reads after a step, on its own thread.
struct Snapshot {
  bool bDragging = false;
  CKTPCommandBar* pTarget = nullptr;
  HCURSOR hCursor = nullptr;
  HWND hCapture = nullptr;
  // The customise window's context menu, when one is set.
  bool bMenuShown = false;
  CPoint ptMenu;
  CWnd* pMenuNotify = nullptr;
};

struct Step {
  enum Kind { move, down, up, rdown, keydown, keyup, key, start, quit, steal, close } kind;
  POINT pt{};
  WORD vk = 0;
};
Step MoveTo(CPoint pt) { return Step{Step::move, POINT{pt.x, pt.y}}; }
Step Press() { return Step{Step::down}; }
Step Release() { return Step{Step::up}; }
Step PressRight() { return Step{Step::rdown}; }
Step KeyDown(WORD vk) { return Step{Step::keydown, {}, vk}; }
Step KeyUp(WORD vk) { return Step{Step::keyup, {}, vk}; }
Step Key(WORD vk) { return Step{Step::key, {}, vk}; }

constexpr UINT kProbe = WM_APP + 0x51;
constexpr UINT kSettle = WM_APP + 0x52;
// Posted to the site: runs the tracker's drag there (wParam: copy only).
constexpr UINT kStartDrag = WM_APP + 0x53;
Step StartDrag(BOOL bCopyOnly) { return Step{Step::start, {}, static_cast<WORD>(bCopyOnly)}; }
// Posted to the site: another window takes the mouse capture.
constexpr UINT kStealCapture = WM_APP + 0x54;
Step StealCapture() { return Step{Step::steal}; }
Step Quit() { return Step{Step::quit}; }
// Posted to the site: the open menus close.
constexpr UINT kCloseMenus = WM_APP + 0x55;
Step CloseMenus() { return Step{Step::close}; }

// Plays steps from another thread while this one pumps: each step waits
// until this thread has taken its message from the queue, then a probe
// posted behind it comes back once the message has been handled, and the
// probe takes a snapshot. The drag loop takes the probes from inside, so
// the snapshot shows the state during the drag.
class CInputScript {
 public:
  CInputScript(HWND hSite, std::function<Snapshot()> take) : m_hSite(hSite), m_take(std::move(take)) {
    s_pThis = this;
    m_hHook = ::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, ::GetCurrentThreadId());
  }
  ~CInputScript() {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }

  std::vector<Snapshot> Play(const std::vector<Step>& steps) {
    m_bQuitReachedPump = false;
    std::atomic<bool> bDone{false};
    const DWORD dwThread = ::GetCurrentThreadId();
    m_dwThread = dwThread;
    std::thread player([&] {
      Settle(dwThread);
      for (size_t i = 0; i < steps.size(); ++i) {
        const size_t nSeen = Taken();
        Send(steps[i]);
        if (!WaitFor([&] { return Arrived(steps[i], nSeen); })) {
          ADD_FAILURE() << "step " << i << " never reached the thread's queue";
          break;
        }
        Settle(dwThread);
        ::PostThreadMessageW(dwThread, kProbe, i, 0);
        if (!WaitFor([&] { return Snapshots() > i; })) {
          ADD_FAILURE() << "the probe after step " << i << " never came back";
          break;
        }
      }
      bDone = true;
      ::PostThreadMessageW(dwThread, WM_NULL, 0, 0);
    });
    while (!bDone) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          m_bQuitReachedPump = true;
          continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    player.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshots;
  }

  // A quit request came back to the test's own pump after the drag took it.
  bool QuitReachedPump() const { return m_bQuitReachedPump; }

 private:
  void Send(const Step& step) {
    INPUT in{};
    switch (step.kind) {
      case Step::start:
        ::PostMessageW(m_hSite, kStartDrag, step.vk, 0);
        return;
      case Step::steal:
        ::PostMessageW(m_hSite, kStealCapture, 0, 0);
        return;
      case Step::close:
        ::PostMessageW(m_hSite, kCloseMenus, 0, 0);
        return;
      case Step::quit:
        ::PostThreadMessageW(m_dwThread, WM_QUIT, 0, 0);
        return;
      case Step::keydown:
      case Step::keyup:
      case Step::key:
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = step.vk;
        if (step.kind == Step::keyup) in.ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(1, &in, sizeof(INPUT));
        if (step.kind == Step::key) {
          in.ki.dwFlags = KEYEVENTF_KEYUP;
          ::SendInput(1, &in, sizeof(INPUT));
        }
        return;
      case Step::move:
        in.type = INPUT_MOUSE;
        in.mi.dx = static_cast<LONG>(65535LL * step.pt.x / (::GetSystemMetrics(SM_CXSCREEN) - 1));
        in.mi.dy = static_cast<LONG>(65535LL * step.pt.y / (::GetSystemMetrics(SM_CYSCREEN) - 1));
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &in, sizeof(INPUT));
        return;
      default:
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = step.kind == Step::down ? MOUSEEVENTF_LEFTDOWN
                        : step.kind == Step::up ? MOUSEEVENTF_LEFTUP
                                                : MOUSEEVENTF_RIGHTDOWN;
        ::SendInput(1, &in, sizeof(INPUT));
        if (step.kind == Step::rdown) {
          // The right button's release comes with it; the drag has ended
          // by then and the bar ignores it in customise mode.
          in.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
          ::SendInput(1, &in, sizeof(INPUT));
        }
        return;
    }
  }

  // Waits until the thread has handled every input message in its queue,
  // so that no two steps' messages are taken together.
  void Settle(DWORD dwThread) {
    for (int i = 0; i < 1000; ++i) {
      const int nSettled = m_nSettles;
      ::PostThreadMessageW(dwThread, kSettle, 0, 0);
      if (!WaitFor([&] { return m_nSettles > nSettled; })) return;
      if (!m_bInputPending) return;
      ::Sleep(1);
    }
  }

  static bool WaitFor(const std::function<bool()>& done) {
    // A bound for a step that never arrives, not a measure of anything. Each
    // round sleeps at least a millisecond.
    const testkit::Deadline deadline("thread answered", 5000);
    for (int i = 0; i < 5000; ++i) {
      if (done()) {
        deadline.met();
        return true;
      }
      ::Sleep(1);
    }
    return done();
  }

  bool Arrived(const Step& step, size_t nFrom) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = nFrom; i < m_taken.size(); ++i) {
      const MSG& msg = m_taken[i];
      switch (step.kind) {
        case Step::move:
          if (msg.message == WM_MOUSEMOVE && std::abs(msg.pt.x - step.pt.x) <= 1 &&
              std::abs(msg.pt.y - step.pt.y) <= 1)
            return true;
          break;
        case Step::down:
          if (msg.message == WM_LBUTTONDOWN) return true;
          break;
        case Step::up:
          if (msg.message == WM_LBUTTONUP) return true;
          break;
        case Step::rdown:
          if (msg.message == WM_RBUTTONDOWN) return true;
          break;
        case Step::keydown:
          if (msg.message == WM_KEYDOWN && msg.wParam == step.vk) return true;
          break;
        case Step::keyup:
        case Step::key:
          if (msg.message == WM_KEYUP && msg.wParam == step.vk) return true;
          break;
        case Step::start:
          if (msg.message == kStartDrag) return true;
          break;
        case Step::steal:
          if (msg.message == kStealCapture) return true;
          break;
        case Step::close:
          if (msg.message == kCloseMenus) return true;
          break;
        case Step::quit:
          if (msg.message == WM_QUIT) return true;
          break;
      }
    }
    return false;
  }
  size_t Taken() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_taken.size();
  }
  size_t Snapshots() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshots.size();
  }

  static LRESULT CALLBACK GetMessageHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pThis) {
      const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
      if (pMsg->message == kSettle && !pMsg->hwnd) {
        s_pThis->m_bInputPending = HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
        ++s_pThis->m_nSettles;
      } else if (pMsg->message == kProbe && !pMsg->hwnd) {
        Snapshot snapshot = s_pThis->m_take();
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_snapshots.push_back(snapshot);
      } else if ((pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) ||
                 (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) || pMsg->message == kStartDrag ||
                 pMsg->message == kStealCapture || pMsg->message == kCloseMenus || pMsg->message == WM_QUIT) {
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_taken.push_back(*pMsg);
      }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }

  static CInputScript* s_pThis;
  HWND m_hSite;
  DWORD m_dwThread = 0;
  bool m_bQuitReachedPump = false;
  std::function<Snapshot()> m_take;
  HHOOK m_hHook = nullptr;
  std::mutex m_mutex;
  std::vector<MSG> m_taken;
  std::vector<Snapshot> m_snapshots;
  std::atomic<int> m_nSettles{0};
  std::atomic<bool> m_bInputPending{false};
};
CInputScript* CInputScript::s_pThis = nullptr;

// --- The bars under test. ---

// One step of the customise-drop protocol a bar saw, its point in the
// bar's client coordinates.
struct DropStep {
  char kind;  // 'E' enter, 'O' over, 'L' leave, 'D' drop
  CPoint pt;
  bool operator==(const DropStep& o) const { return kind == o.kind && (kind == 'L' || pt == o.pt); }
};
std::ostream& operator<<(std::ostream& os, const DropStep& s) {
  return os << s.kind << "(" << s.pt.x << "," << s.pt.y << ")";
}

constexpr int kButton = 40;  // each button's width; 22 high, 4 from the top

// A bar that lays its buttons out in one row, records the drop steps it is
// given and, when asked, lets itself go as the drop target in its next
// over step (it unregisters and registers again, as a bar does whose
// window is made anew).
class CDragBar : public CTestBar {
 public:
  std::vector<DropStep> m_steps;
  bool m_bDropTargetOnNextOver = false;

  void OnRecalcLayout() override {
    CTestBar::OnRecalcLayout();
    for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->SetRect(CRect(2 + i * kButton, 4, 2 + (i + 1) * kButton, 26));
  }
  DWORD OnCustomizeDragEnter(CKTPControl* pDataObject, CPoint point) override {
    m_steps.push_back({'E', point});
    m_bInEnter = true;
    const DWORD dwEffect = CTestBar::OnCustomizeDragEnter(pDataObject, point);
    m_bInEnter = false;
    return dwEffect;
  }
  DWORD OnCustomizeDragOver(CKTPControl* pDataObject, CPoint point) override {
    // The enter step runs the over step of the base: only the tracker's
    // own over steps are recorded.
    if (!m_bInEnter) m_steps.push_back({'O', point});
    if (m_bDropTargetOnNextOver && !m_bInEnter) {
      m_bDropTargetOnNextOver = false;
      Tracker* pTracker = GetCommandBars()->GetDragTracker();
      pTracker->UnregisterBar(this);
      pTracker->RegisterBar(this);
    }
    return CTestBar::OnCustomizeDragOver(pDataObject, point);
  }
  void OnCustomizeDragLeave() override {
    m_steps.push_back({'L', {}});
    CTestBar::OnCustomizeDragLeave();
  }
  void OnCustomizeDrop(CKTPControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag) override {
    m_steps.push_back({'D', ptDrop});
    CTestBar::OnCustomizeDrop(pDataObject, dropEffect, ptDrop, ptDrag);
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 0; i < GetControlCount(); ++i) ids.push_back(GetControl(i)->GetID());
    return ids;
  }
  // The screen point of a client point.
  CPoint OnScreen(CPoint pt) const {
    ::ClientToScreen(m_hWnd, &pt);
    return pt;
  }
  CPoint ButtonCentre(int nIndex) const { return OnScreen(GetControl(nIndex)->GetRect().CenterPoint()); }

 private:
  bool m_bInEnter = false;  // the base's enter step runs the over step
};

// The site: a visible window over the area the gestures use, so that every
// mouse message comes to this thread; it starts the tracker's drag when
// told and counts the drag-control notifications.
class CDragSite : public CWnd {
 public:
  Tracker* m_pTracker = nullptr;
  CKTPControl* m_pDragged = nullptr;
  int m_nResult = -1;
  int m_nDragControlChanged = 0;
  HWND m_hCaptureThief = nullptr;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == kStartDrag) {
      m_nResult = m_pTracker->DoDragDrop(m_pDragged, static_cast<BOOL>(wParam));
      return 0;
    }
    if (nMessage == kCloseMenus) {
      KTPMouseManager()->SendTrackLost();
      return 0;
    }
    if (nMessage == kStealCapture) {
      ::SetCapture(m_hCaptureThief);
      return 0;
    }
    if (nMessage == 0x2857) ++m_nDragControlChanged;
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }
};

// An owner in customise mode with two bars of four buttons each: bar A
// (ids 101 to 104) above bar B (ids 201 to 204).
struct DragHost {
  DragHost() {
    CCommandBarsTestTheme::Install();
    EXPECT_TRUE(site.CreateEx(0, AfxRegisterWndClass(0), L"site", WS_POPUP | WS_VISIBLE, 0, 0, 700, 400, nullptr,
                              nullptr));
    owner->SetSite(&site);
    owner->SetPaintManager(look.get());
    owner->SetCustomizeMode(TRUE);
    site.m_pTracker = owner->GetDragTracker();
    MakeBar(a.get(), CRect(20, 20, 420, 50), 101);
    MakeBar(b.get(), CRect(20, 120, 420, 150), 201);
    ::SetForegroundWindow(site.m_hWnd);
    ::SetFocus(site.m_hWnd);
    // Every gesture starts with a move: the cursor waits where none goes.
    ::SetCursorPos(kPark.x, kPark.y);
    commandbar_test::PumpMessages();
  }
  ~DragHost() {
    owner->SetDragControl(nullptr);
    a->DestroyWindow();
    b->DestroyWindow();
    site.DestroyWindow();
    commandbar_test::PumpMessages();
  }
  void MakeBar(CDragBar* pBar, CRect rc, int nFirstId) {
    pBar->SetCommandBars(owner.get());
    EXPECT_TRUE(pBar->CreateChild(&site, 0, rc));
    for (int i = 0; i < 4; ++i) pBar->GetControls()->Add(ktpControlButton, nFirstId + i);
    pBar->OnRecalcLayout();
    pBar->m_nRecalcLayouts = 0;
  }

  Snapshot Take() const {
    Snapshot s;
    Tracker* pTracker = owner->GetDragTracker();
    s.bDragging = pTracker->IsDragging();
    s.pTarget = pTracker->GetTarget();
    s.hCursor = ::GetCursor();
    s.hCapture = ::GetCapture();
    if (menu) {
      s.bMenuShown = menu->GetSafeHwnd() && ::IsWindowVisible(menu->GetSafeHwnd());
      s.ptMenu = menu->GetPopupOrigin();
      s.pMenuNotify = menu->m_pNotifyWnd;
    }
    return s;
  }
  std::vector<Snapshot> Play(const std::vector<Step>& steps) {
    CInputScript script(site.m_hWnd, [this] { return Take(); });
    std::vector<Snapshot> snapshots = script.Play(steps);
    bQuitReachedPump = script.QuitReachedPump();
    return snapshots;
  }

  // A point on the site outside both bars, and one no step moves to.
  static CPoint Outside() { return CPoint(600, 300); }
  static constexpr POINT kPark{650, 380};

  CDragSite site;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CCommandBarsTestTheme> look{new CCommandBarsTestTheme};
  Held<CDragBar> a{new CDragBar};
  Held<CDragBar> b{new CDragBar};
  Held<CKTPPopupBar> menu;
  bool bQuitReachedPump = false;
};

// Input for a drag started by a press on bar A's second button (102) and
// ended as the case says: over B's third button (203), just left of its
// centre, so that a drop there lands before it.
enum class End { escape, rightButton, outside, ctrlOnB, onB, noMove };
std::vector<Step> DragFromA(DragHost& host, End end) {
  const CPoint ptA = host.a->ButtonCentre(1);
  const CPoint ptB = host.b->ButtonCentre(2) - CSize(5, 0);
  std::vector<Step> steps{MoveTo(ptA), Press()};
  switch (end) {
    case End::escape:
      steps.insert(steps.end(), {MoveTo(ptB), Key(VK_ESCAPE), Release()});
      break;
    case End::rightButton:
      steps.insert(steps.end(), {MoveTo(ptB), PressRight(), Release()});
      break;
    case End::outside:
      steps.insert(steps.end(), {MoveTo(ptB), MoveTo(DragHost::Outside()), Release()});
      break;
    case End::ctrlOnB:
      steps.insert(steps.end(), {MoveTo(ptB), KeyDown(VK_CONTROL), Release(), KeyUp(VK_CONTROL)});
      break;
    case End::onB:
      steps.insert(steps.end(), {MoveTo(ptB), Release()});
      break;
    case End::noMove:
      steps.push_back(Release());
      break;
  }
  return steps;
}

}  // namespace

// The whole gesture through the bar: what each bar holds afterwards.
TEST(CustomizeDrag, PressOnAControlDragsItAndTheEndOfTheGestureDecidesWhereItGoes) {
  const struct {
    const char* name;
    End end;
    std::vector<int> idsA;
    std::vector<int> idsB;
  } cases[] = {
      {"Escape", End::escape, {101, 102, 103, 104}, {201, 202, 203, 204}},
      {"right button", End::rightButton, {101, 102, 103, 104}, {201, 202, 203, 204}},
      {"outside every bar: removed", End::outside, {101, 103, 104}, {201, 202, 203, 204}},
      {"Ctrl on B: copied", End::ctrlOnB, {101, 102, 103, 104}, {201, 202, 102, 203, 204}},
      {"on B: moved", End::onB, {101, 103, 104}, {201, 202, 102, 203, 204}},
      {"no move", End::noMove, {101, 102, 103, 104}, {201, 202, 203, 204}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DragHost host;
    const std::vector<Snapshot> s = host.Play(DragFromA(host, c.end));
    ASSERT_GE(s.size(), 3u);
    // Pressed: the drag runs with the mouse captured to the site.
    EXPECT_TRUE(s[1].bDragging);
    EXPECT_EQ(s[1].hCapture, host.site.m_hWnd);
    EXPECT_EQ(host.a->Ids(), c.idsA);
    EXPECT_EQ(host.b->Ids(), c.idsB);
    // Over: B was the target (Escape and the right button came over it).
    if (c.end != End::noMove) {
      EXPECT_EQ(s[2].pTarget, host.b.get());
    }
    // Over no bar at the end: nothing left behind.
    EXPECT_FALSE(host.owner->GetDragTracker()->IsDragging());
    EXPECT_EQ(host.owner->GetDragTracker()->GetTarget(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(host.a->m_rcMarker.IsRectEmpty());
    EXPECT_TRUE(host.b->m_rcMarker.IsRectEmpty());
    // The drag control: the copy B took, or the control that stayed.
    CKTPControl* pDrag = host.owner->GetDragControl();
    if (c.idsB.size() == 5) {
      EXPECT_EQ(pDrag, host.b->GetControl(2));
    } else if (c.idsA.size() == 4) {
      EXPECT_EQ(pDrag, host.a->GetControl(1));
    } else {
      EXPECT_EQ(pDrag, nullptr);
    }
  }
}

// The tracker's own answer and the cursor it shows over a target: move or
// copy as Ctrl says, copy whenever only copying is allowed; the result
// follows Ctrl either way.
TEST(CustomizeDrag, ResultAndCursorFollowCtrlAndCopyOnlyChangesOnlyTheCursor) {
  enum Gesture { escape, rightButton, outside, ctrl, plain, noMove, quit, captureLost };
  const struct {
    const char* name;
    BOOL bCopyOnly;
    Gesture gesture;
    int nResult;
    int nCursorOverB;  // -1: not looked at
  } cases[] = {
      {"Escape", FALSE, escape, Tracker::ktpDragCancel, Tracker::ktpCursorMove},
      {"right button", FALSE, rightButton, Tracker::ktpDragCancel, Tracker::ktpCursorMove},
      {"outside", FALSE, outside, Tracker::ktpDragNone, Tracker::ktpCursorMove},
      {"Ctrl", FALSE, ctrl, Tracker::ktpDragCopy, Tracker::ktpCursorCopy},
      {"plain", FALSE, plain, Tracker::ktpDragMove, Tracker::ktpCursorMove},
      {"no move", FALSE, noMove, Tracker::ktpDragCancel, -1},
      {"copy only, plain", TRUE, plain, Tracker::ktpDragMove, Tracker::ktpCursorCopy},
      {"copy only, Ctrl", TRUE, ctrl, Tracker::ktpDragCopy, Tracker::ktpCursorCopy},
      {"quit request", FALSE, quit, Tracker::ktpDragCancel, Tracker::ktpCursorMove},
      {"capture taken by another window", FALSE, captureLost, Tracker::ktpDragCancel, Tracker::ktpCursorMove},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DragHost host;
    CKTPControl* pDragged = host.a->GetControl(1);
    host.site.m_pDragged = pDragged;
    const CPoint ptB = host.b->ButtonCentre(2) - CSize(5, 0);
    // The button goes down on the site, away from the bars; the drag starts
    // with it held.
    std::vector<Step> steps{MoveTo(DragHost::Outside()), Press(), StartDrag(c.bCopyOnly)};
    if (c.gesture == ctrl) steps.push_back(KeyDown(VK_CONTROL));
    if (c.gesture != noMove) steps.push_back(MoveTo(ptB));
    switch (c.gesture) {
      case escape: steps.push_back(Key(VK_ESCAPE)); break;
      case rightButton: steps.push_back(PressRight()); break;
      case outside: steps.push_back(MoveTo(DragHost::Outside())); break;
      case quit: steps.push_back(Quit()); break;
      case captureLost: steps.push_back(StealCapture()); break;
      default: break;
    }
    host.site.m_hCaptureThief = host.a->GetSafeHwnd();
    steps.push_back(Release());
    if (c.gesture == ctrl) steps.push_back(KeyUp(VK_CONTROL));
    const std::vector<Snapshot> s = host.Play(steps);
    ASSERT_EQ(s.size(), steps.size());
    EXPECT_EQ(host.site.m_nResult, c.nResult);
    if (c.nCursorOverB >= 0) {
      const Snapshot& over = s[c.gesture == ctrl ? 4 : 3];
      EXPECT_EQ(over.pTarget, host.b.get());
      EXPECT_EQ(over.hCursor, host.owner->GetDragTracker()->GetCursor(c.nCursorOverB));
    }
    // The tracker itself moves nothing: copying and removing are its
    // caller's; a drop on B gave B a copy.
    EXPECT_EQ(host.a->Ids(), (std::vector<int>{101, 102, 103, 104}));
    const bool bDroppedOnB = c.nResult == Tracker::ktpDragCopy || c.nResult == Tracker::ktpDragMove;
    EXPECT_EQ(host.b->GetControlCount(), bDroppedOnB ? 5 : 4);
    // The target was told to leave; the capture is given back only when it
    // was still the drag's.
    EXPECT_TRUE(host.b->m_rcMarker.IsRectEmpty());
    EXPECT_EQ(host.owner->GetDragTracker()->GetTarget(), nullptr);
    EXPECT_EQ(::GetCapture(), c.gesture == captureLost ? host.a->GetSafeHwnd() : nullptr);
    EXPECT_EQ(host.bQuitReachedPump, c.gesture == quit);
    ::ReleaseCapture();
  }
}

// Ctrl pressed and let go over a target switches the cursor both ways;
// over no bar the cursor is the no-drop one.
TEST(CustomizeDrag, CtrlSwitchesTheCursorOverATargetAndNoBarShowsNoDrop) {
  DragHost host;
  host.site.m_pDragged = host.a->GetControl(1);
  const CPoint ptB = host.b->ButtonCentre(2);
  const std::vector<Snapshot> s = host.Play({MoveTo(DragHost::Outside()), Press(), StartDrag(FALSE), MoveTo(ptB),
                                             KeyDown(VK_CONTROL), KeyUp(VK_CONTROL),
                                             MoveTo(DragHost::Outside() + CSize(5, 5)), Key(VK_ESCAPE)});
  ASSERT_EQ(s.size(), 8u);
  Tracker* pTracker = host.owner->GetDragTracker();
  EXPECT_EQ(s[3].hCursor, pTracker->GetCursor(Tracker::ktpCursorMove));
  EXPECT_EQ(s[4].hCursor, pTracker->GetCursor(Tracker::ktpCursorCopy));
  EXPECT_EQ(s[5].hCursor, pTracker->GetCursor(Tracker::ktpCursorMove));
  EXPECT_EQ(s[6].pTarget, nullptr);
  EXPECT_EQ(s[6].hCursor, pTracker->GetCursor(Tracker::ktpCursorNoDrop));
  EXPECT_EQ(host.site.m_nResult, Tracker::ktpDragCancel);
  // The three cursors are distinct: the user sees which one applies.
  EXPECT_NE(pTracker->GetCursor(Tracker::ktpCursorMove), pTracker->GetCursor(Tracker::ktpCursorCopy));
  EXPECT_NE(pTracker->GetCursor(Tracker::ktpCursorMove), pTracker->GetCursor(Tracker::ktpCursorNoDrop));
}

// Passing over A and then B: each bar is entered, gone over and left in
// its own client coordinates. When B's over step lets it go as the target,
// it is entered again at the same point, converted from the screen once.
TEST(CustomizeDrag, BarsUnderTheCursorSeeEnterOverAndLeaveInTheirOwnCoordinates) {
  DragHost host;
  host.site.m_pDragged = host.a->GetControl(0);
  const CPoint a1 = host.a->OnScreen(CPoint(100, 10)), a2 = host.a->OnScreen(CPoint(110, 12));
  const CPoint b1 = host.b->OnScreen(CPoint(60, 8)), b2 = host.b->OnScreen(CPoint(70, 9)),
               b3 = host.b->OnScreen(CPoint(90, 15));
  host.b->m_bDropTargetOnNextOver = true;
  const std::vector<Snapshot> s = host.Play({MoveTo(DragHost::Outside()), Press(), StartDrag(FALSE), MoveTo(a1),
                                             MoveTo(a2), MoveTo(b1), MoveTo(b2), MoveTo(b3),
                                             MoveTo(DragHost::Outside()), Release()});
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(s[3].pTarget, host.a.get());
  EXPECT_EQ(s[5].pTarget, host.b.get());
  EXPECT_EQ(s[6].pTarget, host.b.get());  // entered again
  EXPECT_EQ(s[8].pTarget, nullptr);
  EXPECT_EQ(host.a->m_steps, (std::vector<DropStep>{{'E', {100, 10}}, {'O', {110, 12}}, {'L', {}}}));
  EXPECT_EQ(host.b->m_steps, (std::vector<DropStep>{{'E', {60, 8}}, {'O', {70, 9}}, {'E', {70, 9}}, {'O', {90, 15}},
                                                    {'L', {}}}));
  EXPECT_EQ(host.site.m_nResult, Tracker::ktpDragNone);
}

// A bar whose window is hidden is no drop target: a drop there is a drop
// outside every bar.
TEST(CustomizeDrag, AHiddenBarIsPassedOver) {
  DragHost host;
  host.site.m_pDragged = host.a->GetControl(0);
  host.b->ShowWindow(SW_HIDE);
  const std::vector<Snapshot> s = host.Play({MoveTo(DragHost::Outside()), Press(), StartDrag(FALSE),
                                             MoveTo(host.b->ButtonCentre(1)), Release()});
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[3].pTarget, nullptr);
  EXPECT_TRUE(host.b->m_steps.empty());
  EXPECT_EQ(host.site.m_nResult, Tracker::ktpDragNone);
}

// Bars with an owner register while their window exists (a list-box bar
// does not); a bar without an owner registers nowhere. A tracker that
// cannot start a drag answers "cancelled", so nothing is removed.
TEST(CustomizeDrag, BarsRegisterWhileTheirWindowsExist) {
  CCommandBarsTestTheme::Install();
  commandbar_test::CRecordingSite site;
  ASSERT_TRUE(site.CreateSite());
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  owner->SetSite(&site);
  Tracker* pTracker = owner->GetDragTracker();
  ASSERT_NE(pTracker, nullptr);

  Held<CTestBar> bar(new CTestBar), list(new CTestBar), loose(new CTestBar);
  bar->SetCommandBars(owner.get());
  list->SetCommandBars(owner.get());
  list->m_barPosition = ktpBarListBox;
  ASSERT_TRUE(bar->CreateChild(&site));
  ASSERT_TRUE(list->CreateChild(&site));
  ASSERT_TRUE(loose->CreateChild(&site));
  ASSERT_EQ(pTracker->GetBars().GetSize(), 1);
  EXPECT_EQ(pTracker->GetBars()[0], bar.get());
  bar->DestroyWindow();
  EXPECT_EQ(pTracker->GetBars().GetSize(), 0);
  list->DestroyWindow();
  loose->DestroyWindow();

  // No site and no customise window: nothing to capture the mouse with.
  Held<CKTPCommandBars> lonely(new CKTPCommandBars);
  Held<CKTPControls> controls(new CKTPControls);
  CKTPControl* pControl = controls->Add(ktpControlButton, 7);
  EXPECT_EQ(lonely->GetDragTracker()->DoDragDrop(pControl, FALSE), Tracker::ktpDragCancel);
  EXPECT_EQ(::GetCapture(), nullptr);
  controls->RemoveAll();
  site.DestroyWindow();
}

// The drag control's changes go to the customise window while one is set,
// else to the site.
TEST(CustomizeDrag, DragControlChangesGoToTheCustomiseWindowWhileOneIsSet) {
  DragHost host;
  CDragSite dialog;
  ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), L"customise", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  host.site.m_nDragControlChanged = 0;
  host.owner->SetDragControl(host.a->GetControl(0));
  EXPECT_EQ(host.site.m_nDragControlChanged, 1);
  host.owner->GetDragTracker()->SetCustomizeWnd(&dialog);
  host.owner->SetDragControl(host.a->GetControl(1));
  EXPECT_EQ(dialog.m_nDragControlChanged, 1);
  EXPECT_EQ(host.site.m_nDragControlChanged, 1);
  host.owner->GetDragTracker()->SetCustomizeWnd(nullptr);
  host.owner->SetDragControl(nullptr);
  EXPECT_EQ(host.site.m_nDragControlChanged, 2);
  dialog.DestroyWindow();
}


// A right press on a control in customise mode, with a customise window
// open that offers a context menu: the control becomes the drag control and
// the menu opens at the press, telling the customise window.
TEST(CustomizeDrag, RightPressOffersTheCustomiseWindowsContextMenu) {
  DragHost host;
  CDragSite dialog;
  ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), L"customise", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  host.menu.reset(CKTPPopupBar::CreatePopupBar(host.owner.get()));
  host.menu->GetControls()->Add(ktpControlButton, 900);
  host.owner->GetDragTracker()->SetCustomizeWnd(&dialog, host.menu.get());
  const CPoint pt = host.a->ButtonCentre(2);
  const std::vector<Snapshot> s = host.Play({MoveTo(pt), PressRight(), CloseMenus()});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(s[1].bMenuShown);
  EXPECT_EQ(s[1].ptMenu, pt);
  EXPECT_EQ(s[1].pMenuNotify, &dialog);
  EXPECT_FALSE(s[2].bMenuShown);
  EXPECT_EQ(host.owner->GetDragControl(), host.a->GetControl(2));
  host.owner->GetDragTracker()->SetCustomizeWnd(nullptr);
  dialog.DestroyWindow();
}

// The dialog bar under real input and focus: a floating bar's borders,
// dragged by the mouse, resize it down to the minimum size and no further;
// a bar docked at the frame's right edge widens by its left border and
// keeps that width as its docked size;
// the caption turns active while the keyboard focus is in the hosted window
// and inactive when it leaves.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPDialogBar.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using commandbar_test::Held;

namespace {

// --- Input played one step at a time. ---

// What the test reads after a step, on its own thread.
struct Snapshot {
  CRect rcBar;             // the bar's window, screen coordinates
  int nTrackingMode = 0;   // its dock context's
  bool bBarCaptures = false;
};

struct Step {
  enum Kind { move, down, up, key } kind;
  POINT pt{};
  WORD vk = 0;
};
Step MoveTo(CPoint pt) { return Step{Step::move, POINT{pt.x, pt.y}}; }
Step Press() { return Step{Step::down}; }
Step Release() { return Step{Step::up}; }
Step Key(WORD vk) { return Step{Step::key, {}, vk}; }

constexpr UINT kProbe = WM_APP + 0x49;
constexpr UINT kSettle = WM_APP + 0x4A;

bool IsMouseMessage(UINT nMessage) {
  return (nMessage >= WM_MOUSEFIRST && nMessage <= WM_MOUSELAST) ||
         (nMessage >= WM_NCMOUSEMOVE && nMessage <= WM_NCMBUTTONDBLCLK);
}

// Plays steps from another thread while this one pumps: each step waits
// until this thread has taken its message from the queue, then a probe
// posted behind it comes back once the message has been handled, and the
// probe takes a snapshot. The dock context's loop takes the probe itself,
// so a snapshot during a drag shows the state inside it.
class CInputScript {
 public:
  explicit CInputScript(std::function<Snapshot()> take) : m_take(std::move(take)) {
    s_pThis = this;
    m_hHook = ::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, ::GetCurrentThreadId());
  }
  ~CInputScript() {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }
  CInputScript(const CInputScript&) = delete;
  CInputScript& operator=(const CInputScript&) = delete;

  // One snapshot per step; fewer when a step's message never came (the
  // failed step is reported).
  std::vector<Snapshot> Play(const std::vector<Step>& steps) {
    m_snapshots.clear();
    std::atomic<bool> bDone{false};
    const DWORD dwThread = ::GetCurrentThreadId();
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
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    player.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshots;
  }

 private:
  static void Send(const Step& step) {
    INPUT in{};
    if (step.kind == Step::key) {
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = step.vk;
      ::SendInput(1, &in, sizeof(INPUT));
      in.ki.dwFlags = KEYEVENTF_KEYUP;
      ::SendInput(1, &in, sizeof(INPUT));
      return;
    }
    in.type = INPUT_MOUSE;
    if (step.kind == Step::move) {
      in.mi.dx = static_cast<LONG>(65535LL * step.pt.x / (::GetSystemMetrics(SM_CXSCREEN) - 1));
      in.mi.dy = static_cast<LONG>(65535LL * step.pt.y / (::GetSystemMetrics(SM_CYSCREEN) - 1));
      in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    } else {
      in.mi.dwFlags = step.kind == Step::down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    ::SendInput(1, &in, sizeof(INPUT));
  }

  // Waits until the thread has handled every input message in its queue,
  // so that a move the handlers cause is not merged with the next step's.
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
    // A bound for a step that never arrives, not a measure of anything.
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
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
          if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && std::abs(msg.pt.x - step.pt.x) <= 1 &&
              std::abs(msg.pt.y - step.pt.y) <= 1)
            return true;
          break;
        case Step::down:
          if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
            return true;
          break;
        case Step::up:
          if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) return true;
          break;
        case Step::key:
          if (msg.message == WM_KEYUP && msg.wParam == step.vk) return true;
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
      } else if (IsMouseMessage(pMsg->message) || (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)) {
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_taken.push_back(*pMsg);
      }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }

  static CInputScript* s_pThis;
  std::function<Snapshot()> m_take;
  HHOOK m_hHook = nullptr;
  std::mutex m_mutex;
  std::vector<MSG> m_taken;
  std::vector<Snapshot> m_snapshots;
  std::atomic<int> m_nSettles{0};
  std::atomic<bool> m_bInputPending{false};
};
CInputScript* CInputScript::s_pThis = nullptr;

// --- The frame under test. ---

// The test look, a dialog bar's caption strip measured as the looks do.
class CDialogBarTestTheme : public CCommandBarsTestTheme {
 public:
  static constexpr int kCaptionHeight = 22;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override {
    if (pBar && pBar->IsDialogBar()) return CSize(6, kCaptionHeight);
    return CCommandBarsTestTheme::DrawBarGripper(pDC, pBar, bDraw);
  }
};

CRect WindowOf(CWnd* pWnd) {
  CRect rc;
  ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
  return rc;
}

// A frame without caption or border, active, with a floating dialog bar
// hosting a window that holds an edit box.
struct DialogBarHost {
  explicit DialogBarHost(int nDockPosition = -1) {
    frame.m_bAutoDelete = FALSE;
    EXPECT_TRUE(frame.Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(100, 80, 900, 680)));
    owner->SetSite(&frame);
    owner->SetPaintManager(look.get());
    ::SetForegroundWindow(frame.m_hWnd);
    ::SetFocus(frame.m_hWnd);
    bar = new CKTPDialogBar;
    bar->SetTitle(L"Properties");
    owner->AddToolBar(bar);
    bar->InternalRelease();
    hHosted = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 4, 4, 120, 20, hHosted, nullptr, nullptr, nullptr);
    bar->SetChild(hHosted);
    ::ShowWindow(hHosted, SW_SHOWNA);
    if (nDockPosition >= 0) {
      EXPECT_TRUE(owner->DockCommandBar(bar, nDockPosition));
      owner->RecalcFrameLayout();
      return;
    }
    EXPECT_TRUE(owner->FloatCommandBar(bar));
    const CRect rc = WindowOf(bar);
    bar->SetWindowPos(nullptr, 300, 250, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ~DialogBarHost() {
    KTPMouseManager()->SendTrackLost();
    while (owner->GetCount() > 0) owner->Remove(owner->GetAt(owner->GetCount() - 1));
    owner.reset();
    frame.DestroyWindow();
    commandbar_test::PumpMessages();
  }

  std::vector<Snapshot> Play(const std::vector<Step>& steps) {
    CKTPDialogBar* pBar = bar;
    CInputScript script([pBar] {
      Snapshot s;
      s.rcBar = WindowOf(pBar);
      s.nTrackingMode = pBar->GetDockContext() ? pBar->GetDockContext()->m_nTrackingMode : -1;
      s.bBarCaptures = ::GetCapture() == pBar->GetSafeHwnd();
      return s;
    });
    return script.Play(steps);
  }

  CFrameWnd frame;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CDialogBarTestTheme> look{new CDialogBarTestTheme};
  CKTPDialogBar* bar = nullptr;  // held by the owner
  HWND hHosted = nullptr;
  HWND hEdit = nullptr;
};

}  // namespace

// Each border is pressed, pulled in to exactly the minimum, then further:
// the bar takes the minimum and stops there while the mouse goes on; the
// hosted window follows below the caption.
TEST(DialogBarInput, DraggedBordersResizeDownToTheMinimumAndStop) {
  struct Case {
    const char* name;
    int nHit;
    int dx, dy;  // the direction that shrinks the bar
  } cases[] = {
      {"left", HTLEFT, 1, 0},
      {"top", HTTOP, 0, 1},
      {"bottom right", HTBOTTOMRIGHT, -1, -1},
  };
  for (const Case& c : cases) {
    DialogBarHost host;
    ASSERT_NE(host.bar->GetDockContext(), nullptr);
    const CRect rcStart = WindowOf(host.bar);
    const CSize szMin = host.bar->GetMinimumSize();
    CPoint ptEdge = rcStart.CenterPoint();
    if (c.dx > 0) ptEdge.x = rcStart.left + 1;
    if (c.dx < 0) ptEdge.x = rcStart.right - 2;
    if (c.dy > 0) ptEdge.y = rcStart.top + 1;
    if (c.dy < 0) ptEdge.y = rcStart.bottom - 2;
    ASSERT_EQ(host.bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)), c.nHit) << c.name;
    // The distance that leaves exactly the minimum, then 30 more.
    const CSize toMin(c.dx * (rcStart.Width() - szMin.cx), c.dy * (rcStart.Height() - szMin.cy));
    const CSize beyond(c.dx * 30, c.dy * 30);

    const std::vector<Snapshot> s =
        host.Play({MoveTo(ptEdge), Press(), MoveTo(ptEdge + toMin), MoveTo(ptEdge + toMin + beyond), Release()});
    ASSERT_EQ(s.size(), 5u) << c.name;
    EXPECT_EQ(s[1].nTrackingMode, c.nHit) << c.name;
    EXPECT_TRUE(s[1].bBarCaptures) << c.name;
    // At the minimum: the dragged dimensions are the minimum, the edges
    // not dragged stay.
    CRect rcMin = rcStart;
    if (c.dx > 0) rcMin.left = rcStart.right - szMin.cx;
    if (c.dx < 0) rcMin.right = rcStart.left + szMin.cx;
    if (c.dy > 0) rcMin.top = rcStart.bottom - szMin.cy;
    if (c.dy < 0) rcMin.bottom = rcStart.top + szMin.cy;
    EXPECT_EQ(s[2].rcBar, rcMin) << c.name;
    EXPECT_EQ(s[3].rcBar, rcMin) << "no smaller, " << c.name;
    EXPECT_EQ(s[4].rcBar, rcMin) << c.name;
    EXPECT_EQ(s[4].nTrackingMode, 0) << c.name;
    // The hosted window fills what is left below the caption.
    CRect rcHosted;
    ::GetWindowRect(host.hHosted, &rcHosted);
    const CRect m = host.bar->GetMargins();
    EXPECT_EQ(rcHosted, CRect(rcMin.left + m.left, rcMin.top + m.top + CDialogBarTestTheme::kCaptionHeight,
                              rcMin.right - m.right, rcMin.bottom - m.bottom))
        << c.name;
  }
}

// The caption is active exactly while the focus is in the hosted window;
// each change redraws the bar.
TEST(DialogBarInput, CaptionIsActiveWhileTheFocusIsInTheHostedWindow) {
  DialogBarHost host;
  auto* pAnimation = commandbar_test::InstallRecordingAnimation(host.bar);
  ASSERT_EQ(::GetForegroundWindow(), host.frame.m_hWnd);
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(host.bar->IsActive());

  ::SetFocus(host.hEdit);
  ASSERT_EQ(::GetFocus(), host.hEdit);
  const int nRedraws = pAnimation->m_nWholeRedraws;
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(host.bar->IsActive());
  EXPECT_GT(pAnimation->m_nWholeRedraws, nRedraws);

  // Nothing changes, nothing is redrawn for it.
  const int nSteady = pAnimation->m_nWholeRedraws;
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(host.bar->IsActive());
  EXPECT_EQ(pAnimation->m_nWholeRedraws, nSteady);

  ::SetFocus(host.frame.m_hWnd);
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(host.bar->IsActive());
  EXPECT_GT(pAnimation->m_nWholeRedraws, nSteady);
}

// Docked at the right: the left border widens the bar, the frame gives it
// the room, and only the docked width changes; pulled in past the minimum
// it stops there.
TEST(DialogBarInput, DockedAtTheRightTheLeftBorderSetsTheDockedWidth) {
  DialogBarHost host(ktpBarRight);
  ASSERT_EQ(host.bar->GetPosition(), ktpBarRight);
  const CRect rcStart = WindowOf(host.bar);
  const CRect m = host.bar->GetMargins();
  ASSERT_EQ(rcStart.Width(), host.bar->GetDockedSize().cx + m.left + m.right);
  const CSize szFloating = host.bar->GetFloatingSize();
  const CPoint ptEdge(rcStart.left + 1, rcStart.CenterPoint().y);
  ASSERT_EQ(host.bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)), HTLEFT);
  const int nMin = host.bar->GetMinimumSize().cx;

  const std::vector<Snapshot> s = host.Play({MoveTo(ptEdge), Press(), MoveTo(ptEdge - CSize(60, 0)),
                                             MoveTo(ptEdge + CSize(rcStart.Width() - nMin, 0)),
                                             MoveTo(ptEdge + CSize(rcStart.Width() - nMin + 30, 0)), Release()});
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[1].nTrackingMode, HTLEFT);
  EXPECT_EQ(s[2].rcBar.Width(), rcStart.Width() + 60) << "wider by the distance dragged";
  EXPECT_EQ(s[2].rcBar.right, rcStart.right) << "still at the frame's right edge";
  EXPECT_EQ(s[3].rcBar.Width(), nMin);
  EXPECT_EQ(s[4].rcBar.Width(), nMin) << "no narrower than the minimum";
  EXPECT_EQ(s[5].rcBar.Width(), nMin);
  EXPECT_EQ(host.bar->GetDockedSize().cx, nMin - m.left - m.right);
  EXPECT_EQ(host.bar->GetFloatingSize(), szFloating);
  EXPECT_EQ(host.bar->GetPosition(), ktpBarRight);
}

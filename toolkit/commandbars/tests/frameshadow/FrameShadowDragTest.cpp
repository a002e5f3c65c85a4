// Resizing a frame by dragging its shadow: the drag follows the mouse
// (real input from a second thread while the drag's loop runs), keeps the
// frame's minimum size, keeps the size reached when Escape or the focus
// leaving the frame ends it, and lets a WM_QUIT that arrives meanwhile reach
// the application's own loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "FrameShadowTestKit.h"

namespace {

using namespace frameshadow_test;

// Waits for the condition (polled; fn may act) up to a limit that only a
// runaway reaches.
template <class Fn>
bool WaitFor(Fn fn, DWORD dwTimeout = 5000) {
  const testkit::Deadline deadline("waited for", dwTimeout);
  while (!fn()) {
    if (deadline.passed()) return false;
    ::Sleep(5);
  }
  deadline.met();
  return true;
}

HWND CaptureOf(DWORD dwThreadId) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return ::GetGUIThreadInfo(dwThreadId, &info) ? info.hwndCapture : nullptr;
}

// Counts the frame's size-move messages.
class SizeMoveCounter : public CKTPHookManagerHookAble {
 public:
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    if (nMessage == WM_ENTERSIZEMOVE) ++m_nEnter;
    if (nMessage == WM_EXITSIZEMOVE) ++m_nExit;
    return 0;
  }
  std::atomic<int> m_nEnter{0}, m_nExit{0};
};

class FrameShadowDrag : public FrameShadowTest {
 protected:
  // Presses the shadow at ptPress (screen) and runs the drag; meanwhile a
  // second thread moves the mouse to ptTo once the drag's loop runs, waits
  // until the frame's rectangle is what reached says (input that was still
  // queued may move it first) and then calls finish (which must end the
  // drag). Returns whether the frame got there.
  //
  // What the drag needs is waited for, not timed: before the press the frame
  // is the foreground window with the focus (the system hands the mouse's
  // moves to the window holding the capture only on the foreground thread;
  // elsewhere they go to the window under the pointer, which is none of
  // ours) and the pointer is not at ptTo already (going there must be a
  // move the system reports); the moves start once the loop has handed on
  // the WM_ENTERSIZEMOVE the press posted before it, and go again while the
  // system reports the pointer elsewhere.
  bool Drag(CKTPFrameShadow* pShadow, POINT ptPress, POINT ptTo, const std::function<bool(const CRect&)>& reached,
            const std::function<void()>& finish) {
    const HWND hFrame = pShadow->GetFrameHwnd();
    const bool bReady = PumpUntil([&] {
      // A change of the foreground still on its way may come in meanwhile.
      if (::GetForegroundWindow() != hFrame) ::SetForegroundWindow(hFrame);
      if (::GetFocus() != hFrame) ::SetFocus(hFrame);
      if (CursorAt(ptTo)) PlaceMouseAt(ptPress);
      Pump();
      return ::GetForegroundWindow() == hFrame && ::GetFocus() == hFrame && !CursorAt(ptTo);
    }, 5000);
    EXPECT_TRUE(bReady) << "foreground " << ::GetForegroundWindow() << ", focus " << ::GetFocus()
                        << ", frame " << hFrame;
    if (!bReady) return false;

    SizeMoveCounter loopWatch;
    KTPHookManager()->SetHook(hFrame, &loopWatch);
    std::atomic<bool> bFollowed{false};
    std::thread driver([&] {
      if (WaitFor([&] { return loopWatch.m_nEnter > 0; })) {
        bFollowed = WaitFor([&] {
          if (reached(WindowRect(hFrame))) return true;
          PlaceMouseAt(ptTo);
          return false;
        });
      }
      finish();
    });
    POINT pt = ptPress;
    ::ScreenToClient(pShadow->GetSafeHwnd(), &pt);
    ::SendMessageW(pShadow->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    driver.join();
    KTPHookManager()->RemoveHook(hFrame, &loopWatch);
    return bFollowed;
  }

  // Takes the posted message of a kind for the window off the queue.
  static bool TakePosted(HWND hWnd, UINT nMessage, MSG* pMsg = nullptr) {
    MSG msg;
    if (!::PeekMessageW(&msg, hWnd, nMessage, nMessage, PM_REMOVE)) return false;
    if (pMsg) *pMsg = msg;
    return true;
  }
};

TEST_F(FrameShadowDrag, EscapeKeepsTheSizeReached) {
  auto pFrame = MakeFrame(CRect(200, 200, 600, 500));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hFrame = pFrame->GetSafeHwnd();
  SizeMoveCounter counter;
  KTPHookManager()->SetHook(hFrame, &counter);
  // Pressed 2 pixels right of the frame's right edge, dragged 60 right.
  const bool bFollowed = Drag(
      pShadow, CPoint(602, 300), CPoint(662, 300), [](const CRect& rc) { return rc.right == 660; },
      [&] { ::PostMessageW(hFrame, WM_KEYDOWN, VK_ESCAPE, 0); });
  ASSERT_TRUE(bFollowed);
  // The edge kept the 2 pixels between it and the press.
  const CRect rc = WindowRect(hFrame);
  EXPECT_EQ(rc, CRect(200, 200, 660, 500));
  // The shadow followed and the drag is over.
  CRect rcShadow(rc);
  rcShadow.InflateRect(5, 5);
  EXPECT_EQ(WindowRect(pShadow->GetSafeHwnd()), rcShadow);
  EXPECT_NE(::GetCapture(), hFrame);
  EXPECT_FALSE(TakePosted(nullptr, WM_QUIT));
  Pump();
  EXPECT_EQ(counter.m_nEnter, 1);
  EXPECT_EQ(counter.m_nExit, 1);
  KTPHookManager()->RemoveHook(hFrame, &counter);
}

TEST_F(FrameShadowDrag, QuitDuringTheDragReachesTheApplication) {
  auto pFrame = MakeFrame(CRect(200, 200, 600, 500));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hFrame = pFrame->GetSafeHwnd();
  const DWORD dwThread = ::GetCurrentThreadId();
  // The top edge, dragged up by 40.
  const bool bFollowed =
      Drag(pShadow, CPoint(300, 198), CPoint(300, 158), [](const CRect& rc) { return rc.top == 160; },
           [&] { ::PostThreadMessageW(dwThread, WM_QUIT, 7, 0); });
  ASSERT_TRUE(bFollowed);
  EXPECT_EQ(WindowRect(hFrame), CRect(200, 160, 600, 500));
  EXPECT_NE(::GetCapture(), hFrame);
  EXPECT_TRUE(TakePosted(hFrame, WM_EXITSIZEMOVE));
  MSG msg{};
  ASSERT_TRUE(TakePosted(nullptr, WM_QUIT, &msg));
  EXPECT_EQ(msg.wParam, 7u);
}

// Moves the focus to another window when told to by a posted message.
class FocusMover : public CKTPHookManagerHookAble {
 public:
  static constexpr UINT kMessage = WM_APP + 0x51;
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    if (nMessage == kMessage) ::SetFocus(m_hTarget);
    return 0;
  }
  HWND m_hTarget = nullptr;
};

TEST_F(FrameShadowDrag, FocusLeavingTheFrameEndsTheDrag) {
  auto pFrame = MakeFrame(CRect(200, 200, 600, 500));
  // Shown without taking the activation: a frame activated here and the
  // first one activated again would leave focus changes of the display on
  // their way, which, arriving during the drag, would end it before the
  // test does.
  auto pOther = MakeFrame(CRect(700, 600, 900, 700), WS_OVERLAPPEDWINDOW, SW_SHOWNOACTIVATE);
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hFrame = pFrame->GetSafeHwnd();
  FocusMover mover;
  mover.m_hTarget = pOther->GetSafeHwnd();
  KTPHookManager()->SetHook(pOther->GetSafeHwnd(), &mover);
  std::atomic<bool> bEndedByFocus{false};
  const bool bFollowed = Drag(pShadow, CPoint(602, 300), CPoint(652, 300), [](const CRect& rc) { return rc.right == 650; }, [&] {
    ::PostMessageW(mover.m_hTarget, FocusMover::kMessage, 0, 0);
    // Escape only when the focus did not end it.
    bEndedByFocus = WaitFor([&] { return CaptureOf(::GetWindowThreadProcessId(hFrame, nullptr)) != hFrame; }, 3000);
    if (!bEndedByFocus) ::PostMessageW(hFrame, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  ASSERT_TRUE(bFollowed);
  EXPECT_TRUE(bEndedByFocus);
  EXPECT_EQ(WindowRect(hFrame), CRect(200, 200, 650, 500));
  KTPHookManager()->RemoveHook(pOther->GetSafeHwnd(), &mover);
}

TEST_F(FrameShadowDrag, StepsKeepTheMinimumTrackSize) {
  auto pFrame = MakeFrame(CRect(200, 200, 600, 500));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hFrame = pFrame->GetSafeHwnd();
  // Bottom-left corner dragged past the top-right: stops at 150 x 100.
  pShadow->ResizeStep(CPoint(900, 100), 6, CPoint(-2, 2), CSize(150, 100));
  EXPECT_EQ(WindowRect(hFrame), CRect(450, 200, 600, 300));
  pShadow->ResizeStep(CPoint(100, 700), 6, CPoint(-2, 2), CSize(150, 100));
  EXPECT_EQ(WindowRect(hFrame), CRect(102, 200, 600, 698));
  CRect rcShadow = WindowRect(hFrame);
  rcShadow.InflateRect(5, 5);
  EXPECT_EQ(WindowRect(pShadow->GetSafeHwnd()), rcShadow);
}

}  // namespace

// Resizing a frame by dragging its shadow: the drag follows the mouse
// (real input from a second thread while the drag's loop runs), keeps the
// frame's minimum size, keeps the size reached when Escape ends it, and
// lets a WM_QUIT that arrives meanwhile reach the application's own loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "toolkit/commandbars/input/KTPHookManager.h"
#include "FrameShadowTestKit.h"

namespace {

using namespace frameshadow_test;

// Moves the real mouse to a screen point.
void MoveMouseTo(POINT pt) {
  const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((pt.x * 65536LL + cx / 2) / cx);
  input.mi.dy = static_cast<LONG>((pt.y * 65536LL + cy / 2) / cy);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &input, sizeof(input));
}

template <class Fn>
bool WaitFor(Fn fn, DWORD dwTimeout = 5000) {
  const DWORD dwStart = ::GetTickCount();
  while (!fn()) {
    if (::GetTickCount() - dwStart > dwTimeout) return false;
    ::Sleep(5);
  }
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
  int m_nEnter = 0, m_nExit = 0;
};

class FrameShadowDrag : public FrameShadowTest {
 protected:
  // Presses the shadow at ptPress (screen) and runs the drag; meanwhile a
  // second thread moves the mouse to ptTo once the frame holds the capture,
  // waits until the frame's rectangle is what reached says (input that was
  // still queued may move it first) and then calls finish (which must end
  // the drag). Returns whether the frame got there.
  bool Drag(CKTPFrameShadow* pShadow, POINT ptPress, POINT ptTo, const std::function<bool(const CRect&)>& reached,
            const std::function<void()>& finish) {
    const HWND hFrame = pShadow->GetFrameHwnd();
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bFollowed{false};
    std::thread driver([&] {
      if (WaitFor([&] { return CaptureOf(dwThread) == hFrame; })) {
        // The display may still report where an earlier program or test
        // left the pointer, once, after the move: then the move is made
        // again.
        for (int nTry = 0; nTry < 10 && !bFollowed; ++nTry) {
          MoveMouseTo(ptTo);
          bFollowed = WaitFor([&] { return reached(WindowRect(hFrame)); }, 500);
        }
      }
      finish();
    });
    POINT pt = ptPress;
    ::ScreenToClient(pShadow->GetSafeHwnd(), &pt);
    ::SendMessageW(pShadow->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    driver.join();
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
      pShadow, CPoint(602, 300), CPoint(662, 300), [](const CRect& rc) { return rc.right >= 659; },
      [&] { ::PostMessageW(hFrame, WM_KEYDOWN, VK_ESCAPE, 0); });
  ASSERT_TRUE(bFollowed);
  POINT ptCursor{};
  ::GetCursorPos(&ptCursor);
  const CRect rc = WindowRect(hFrame);
  EXPECT_EQ(rc.left, 200);
  EXPECT_EQ(rc.top, 200);
  EXPECT_EQ(rc.right, ptCursor.x - 2);
  EXPECT_GT(rc.right, 640);
  EXPECT_EQ(rc.bottom, 500);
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
      Drag(pShadow, CPoint(300, 198), CPoint(300, 158), [](const CRect& rc) { return rc.top <= 161; },
           [&] { ::PostThreadMessageW(dwThread, WM_QUIT, 7, 0); });
  ASSERT_TRUE(bFollowed);
  POINT ptCursor{};
  ::GetCursorPos(&ptCursor);
  EXPECT_EQ(WindowRect(hFrame).top, ptCursor.y + 2);
  EXPECT_EQ(WindowRect(hFrame).bottom, 500);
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
  auto pOther = MakeFrame(CRect(700, 600, 900, 700));
  ::SetForegroundWindow(pFrame->GetSafeHwnd());
  ::SetFocus(pFrame->GetSafeHwnd());
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hFrame = pFrame->GetSafeHwnd();
  FocusMover mover;
  mover.m_hTarget = pOther->GetSafeHwnd();
  KTPHookManager()->SetHook(pOther->GetSafeHwnd(), &mover);
  std::atomic<bool> bEndedByFocus{false};
  const bool bFollowed = Drag(pShadow, CPoint(602, 300), CPoint(652, 300), [](const CRect& rc) { return rc.right >= 649; }, [&] {
    ::PostMessageW(mover.m_hTarget, FocusMover::kMessage, 0, 0);
    // Escape only when the focus did not end it.
    bEndedByFocus = WaitFor([&] { return CaptureOf(::GetWindowThreadProcessId(hFrame, nullptr)) != hFrame; }, 3000);
    if (!bEndedByFocus) ::PostMessageW(hFrame, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  ASSERT_TRUE(bFollowed);
  EXPECT_TRUE(bEndedByFocus);
  POINT ptCursor{};
  ::GetCursorPos(&ptCursor);
  EXPECT_EQ(WindowRect(hFrame).right, ptCursor.x - 2);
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

// The input script the bars' mouse tests play their steps with, on a plain
// window of the test's thread that records what its window procedure gets:
// a step arrives even when the thread is still handling a move that came
// before it, a step that never reaches the thread fails naming where it
// aimed, and a click moves to its point (from beside it when the pointer is
// there already), presses and releases there.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"

namespace input_script_test {

using commandbar_test::CInputScript;
using commandbar_test::Click;
using commandbar_test::MoveTo;
using commandbar_test::MoveToWhere;
using commandbar_test::Play;
using commandbar_test::Press;
using commandbar_test::Release;
using commandbar_test::Step;

constexpr RECT kWindowRect = {100, 100, 500, 400};
constexpr POINT kStart = {200, 200};
constexpr POINT kAim = {320, 260};
constexpr POINT kBefore = {260, 320};

struct Received {
  UINT nMessage;
  POINT pt;  // on the screen
};
std::vector<Received> g_received;

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_MOUSEMOVE || nMessage == WM_LBUTTONDOWN || nMessage == WM_LBUTTONUP) {
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ClientToScreen(hWnd, &pt);
    g_received.push_back(Received{nMessage, pt});
  }
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

bool Got(UINT nMessage, POINT pt) {
  for (const auto& received : g_received)
    if (received.nMessage == nMessage && Same(received.pt, pt)) return true;
  return false;
}

// The pointer put at pt, and the move that makes handled.
void PutPointer(POINT pt) {
  ::SetCursorPos(pt.x, pt.y);
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(1);
  }
  g_received.clear();
}

// What the thread's mouse hook does to a move at ptAt: nothing, hold the
// move in the thread's hands until the player asks the thread for its next
// step (its request waits in the thread's queue), or swallow it. A hold
// records that it happened and what ended it.
struct Hold {
  enum { none, untilAsked, swallow } what = none;
  POINT ptAt{};
  bool bHeld = false;
  bool bAsked = false;
};
Hold g_hold;

// Whether the player's request for a step waits in this thread's queue.
bool StepAsked() {
  MSG msg;
  return ::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), commandbar_test::kSend, commandbar_test::kSend,
                        PM_NOREMOVE) != FALSE;
}

// A top-level window in front, the pointer on it at kStart.
class InputScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    if (!::GetClassInfoW(::GetModuleHandleW(nullptr), L"KtpInputScriptWindow", &wc)) {
      wc.lpfnWndProc = &RecordingProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = L"KtpInputScriptWindow";
      ::RegisterClassW(&wc);
    }
    m_hWnd = ::CreateWindowExW(WS_EX_TOPMOST, L"KtpInputScriptWindow", L"", WS_POPUP | WS_VISIBLE, kWindowRect.left,
                               kWindowRect.top, kWindowRect.right - kWindowRect.left,
                               kWindowRect.bottom - kWindowRect.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hWnd, nullptr);
    ::SetForegroundWindow(m_hWnd);
    PutPointer(kStart);
  }
  void TearDown() override {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    g_hold = Hold{};
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }

  void HookMoves(Hold hold) {
    g_hold = hold;
    m_hHook = ::SetWindowsHookExW(WH_MOUSE, &MouseHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(m_hHook, nullptr);
  }

  HWND m_hWnd = nullptr;
  HHOOK m_hHook = nullptr;

 private:
  static LRESULT CALLBACK MouseHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && wParam == WM_MOUSEMOVE) {
      const POINT pt = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt;
      if (g_hold.what == Hold::swallow && Same(pt, g_hold.ptAt)) return 1;
      if (g_hold.what == Hold::untilAsked && Same(pt, g_hold.ptAt)) {
        g_hold.what = Hold::none;
        g_hold.bHeld = true;
        // A bound for a player that never asks, not a measure of anything.
        const testkit::Deadline deadline("step asked for", 5000);
        for (int i = 0; i < 5000 && !(g_hold.bAsked = StepAsked()); ++i) ::Sleep(1);
        if (g_hold.bAsked) deadline.met();
      }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
};

// The thread takes a move of its own just before the step (the pointer put
// back where it was, as the bars do when their last menu closes; under Wine
// the display reports one when a menu opens under the pointer) and is still
// handling it, in its mouse hook, when the player asks for the step: the
// pointer is put at kStart while the thread takes the player's last check
// that it has nothing left to handle, and that move is taken at once.
TEST_F(InputScriptTest, AMoveArrivesWhileTheThreadIsStillHandlingTheMoveBeforeIt) {
  PutPointer(kBefore);
  CInputScript<int> script([] { return 0; });
  // Installed after the script's, so it sees each message first.
  static bool s_bArmed;
  s_bArmed = true;
  const HHOOK hSettleHook = ::SetWindowsHookExW(
      WH_GETMESSAGE,
      [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
        const bool bSettle = nCode == HC_ACTION && wParam == PM_REMOVE && !pMsg->hwnd &&
                             pMsg->message == commandbar_test::kSettle && s_bArmed;
        // The script finds the queue empty first and lets the player go on.
        const LRESULT lResult = ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        if (bSettle) {
          s_bArmed = false;
          ::SetCursorPos(kStart.x, kStart.y);
          MSG move;
          if (::PeekMessageW(&move, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) ::DispatchMessageW(&move);
        }
        return lResult;
      },
      nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hSettleHook, nullptr);
  HookMoves(Hold{Hold::untilAsked, kStart});
  const std::vector<int> snapshots = script.Play({MoveTo(CPoint(kAim))});
  ::UnhookWindowsHookEx(hSettleHook);
  EXPECT_TRUE(g_hold.bHeld) << "the thread never handled the move at " << kStart.x << "," << kStart.y;
  EXPECT_TRUE(g_hold.bAsked) << "the step was not asked for while the thread handled the move before it";
  EXPECT_EQ(snapshots.size(), 1u);
  EXPECT_TRUE(Got(WM_MOUSEMOVE, kAim)) << "the window never saw the move to " << kAim.x << "," << kAim.y;
}

// A move the thread never takes (its mouse hook swallows it), made to a
// fixed point or to one a locator finds: the script fails there, naming
// the step and where it aimed, and plays nothing after it.
TEST_F(InputScriptTest, AStepThatNeverReachesTheThreadFailsNamingWhereItAimed) {
  HookMoves(Hold{Hold::swallow, kAim, {}});
  const std::vector<Step> ways[] = {{MoveTo(CPoint(kAim)), Press(), Release()},
                                    {MoveToWhere([](POINT& pt) {
                                       pt = kAim;
                                       return true;
                                     }),
                                     Press(), Release()}};
  for (const std::vector<Step>& steps : ways) {
    PutPointer(kStart);
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
      Play(steps);
    }
    ASSERT_EQ(failures.size(), 1);
    const std::string text = failures.GetTestPartResult(0).message();
    EXPECT_NE(text.find("step 0 (move to 320,260) never reached the thread"), std::string::npos) << text;
    EXPECT_FALSE(Got(WM_LBUTTONDOWN, kAim)) << "nothing is played after the failed step";
  }
}

// A click where the pointer is not and where it is already: the window
// sees the pointer arrive at the point, then the press and the release.
TEST_F(InputScriptTest, AClickMovesToItsPointThenPressesAndReleasesThere) {
  const struct {
    const char* name;
    POINT ptFrom;
  } rows[] = {{"from elsewhere", kStart}, {"with the pointer there already", kAim}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PutPointer(row.ptFrom);
    Play(Click([](POINT& pt) {
      pt = kAim;
      return true;
    }));
    size_t nArrived = g_received.size();
    for (size_t i = 0; i < g_received.size() && nArrived == g_received.size(); ++i)
      if (g_received[i].nMessage == WM_MOUSEMOVE && Same(g_received[i].pt, kAim)) nArrived = i;
    ASSERT_LT(nArrived, g_received.size()) << "the pointer never came to the point";
    std::vector<UINT> after;
    for (size_t i = nArrived + 1; i < g_received.size(); ++i) {
      EXPECT_TRUE(Same(g_received[i].pt, kAim)) << "message " << g_received[i].nMessage << " elsewhere";
      if (g_received[i].nMessage != WM_MOUSEMOVE) after.push_back(g_received[i].nMessage);
    }
    EXPECT_EQ(after, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  }
}

}  // namespace input_script_test

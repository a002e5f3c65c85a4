#pragma once
// Real mouse and key input played one step at a time for tests of the
// bars' modal mouse loops (dragging, resizing): a player thread sends each
// step with SendInput, waits until the test's thread has taken it from its
// queue and handled what it caused, then posts a probe that takes a
// snapshot of the state on the test's thread. A loop that pumps its own
// messages takes the probe itself, so a snapshot during a drag shows the
// state inside the loop. One script at a time per thread. A move can also
// find its point when it is played, on the test's thread (the place of an
// item in a menu the steps before it opened).

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace commandbar_test {

struct Step {
  enum Kind { move, down, up, rdown, rup, key } kind;
  POINT pt{};
  WORD vk = 0;
  // Run on the test's thread when the step is played: the point to move
  // to, false when there is none (the step fails).
  std::function<bool(POINT&)> locate;
};
inline Step MoveTo(CPoint pt) { return Step{Step::move, POINT{pt.x, pt.y}}; }
inline Step MoveToWhere(std::function<bool(POINT&)> locate) { return Step{Step::move, {}, 0, std::move(locate)}; }
inline Step Press() { return Step{Step::down}; }
inline Step Release() { return Step{Step::up}; }
inline Step PressRight() { return Step{Step::rdown}; }
inline Step ReleaseRight() { return Step{Step::rup}; }
inline Step Key(WORD vk) { return Step{Step::key, {}, vk}; }

inline constexpr UINT kProbe = WM_APP + 0x47;
inline constexpr UINT kSettle = WM_APP + 0x48;
inline constexpr UINT kLocate = WM_APP + 0x49;

inline bool IsMouseMessage(UINT nMessage) {
  return (nMessage >= WM_MOUSEFIRST && nMessage <= WM_MOUSELAST) ||
         (nMessage >= WM_NCMOUSEMOVE && nMessage <= WM_NCMBUTTONDBLCLK);
}

// Plays steps from another thread while this one pumps: each step waits
// until this thread has taken its message from the queue, then a probe
// posted behind it comes back once the message has been handled, and the
// probe takes a snapshot. The dock context's loop takes the probe itself,
// so a snapshot during a drag shows the state inside it.
template <class TSnapshot>
class CInputScript {
 public:
  explicit CInputScript(std::function<TSnapshot()> take) : m_take(std::move(take)) {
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
  std::vector<TSnapshot> Play(const std::vector<Step>& steps) {
    m_snapshots.clear();
    std::atomic<bool> bDone{false};
    const DWORD dwThread = ::GetCurrentThreadId();
    std::thread player([&] {
      Settle(dwThread);
      for (size_t i = 0; i < steps.size(); ++i) {
        Step step = steps[i];
        if (step.locate && !Locate(dwThread, step)) {
          ADD_FAILURE() << "step " << i << " found no point to move to";
          break;
        }
        const size_t nSeen = Taken();
        Send(step);
        // The bars' mouse manager swallows a move to the point it saw last,
        // which a move placed while the script runs (a menu's item at the
        // place of an earlier one) can be: with the pointer there, the step
        // was made.
        const bool bArrived = WaitFor([&] { return Arrived(step, nSeen); });
        const bool bPlaced = static_cast<bool>(step.locate);
        const bool bSwallowed = !bArrived && bPlaced && PointerAt(step.pt);
        if (!bArrived && !bSwallowed) {
          POINT ptNow{};
          ::GetCursorPos(&ptNow);
          ADD_FAILURE() << "step " << i << " (at " << step.pt.x << "," << step.pt.y
                        << ") never reached the thread's queue; the pointer is at " << ptNow.x << "," << ptNow.y;
          // A menu the steps opened would wait for the user: Escape closes
          // it, so that the test ends with its failure.
          Send(Key(VK_ESCAPE));
          Send(Key(VK_ESCAPE));
          break;
        }
        Settle(dwThread);
        // Under Wine the display can report a pointer motion of an earlier
        // step after this step's move (a warp made by this thread is not
        // matched against the motion events the window's thread reads), and
        // the loop follows it back (and the pointer is there again): the
        // move is sent again until the last move taken is this step's.
        for (int nAgain = 0; !bSwallowed && step.kind == Step::move && !LastMoveAt(step.pt) && nAgain < 5; ++nAgain) {
          std::fprintf(stderr, "input script: an earlier move came after step %zu's; sent again\n", i);
          const size_t nBefore = Taken();
          Send(step);
          WaitFor([&] { return Arrived(step, nBefore); });
          Settle(dwThread);
        }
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
      in.mi.dwFlags = step.kind == Step::down    ? MOUSEEVENTF_LEFTDOWN
                      : step.kind == Step::up    ? MOUSEEVENTF_LEFTUP
                      : step.kind == Step::rdown ? MOUSEEVENTF_RIGHTDOWN
                                                 : MOUSEEVENTF_RIGHTUP;
    }
    ::SendInput(1, &in, sizeof(INPUT));
  }

  // Runs the step's locator on the test's thread, from whatever loop pumps
  // there, and takes the point it found.
  bool Locate(DWORD dwThread, Step& step) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_pLocating = &step;
      m_bLocated = false;
      m_bLocateDone = false;
    }
    ::PostThreadMessageW(dwThread, kLocate, 0, 0);
    const bool bDone = WaitFor([&] {
      std::lock_guard<std::mutex> lock(m_mutex);
      return m_bLocateDone;
    });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pLocating = nullptr;
    return bDone && m_bLocated;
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
          if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
              msg.message == WM_NCLBUTTONDBLCLK)
            return true;
          break;
        case Step::up:
          if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) return true;
          break;
        case Step::rdown:
          if (msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN || msg.message == WM_RBUTTONDBLCLK ||
              msg.message == WM_NCRBUTTONDBLCLK)
            return true;
          break;
        case Step::rup:
          if (msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP) return true;
          break;
        case Step::key:
          if (msg.message == WM_KEYUP && msg.wParam == step.vk) return true;
          break;
      }
    }
    return false;
  }
  static bool PointerAt(POINT pt) {
    POINT ptNow{};
    return ::GetCursorPos(&ptNow) && ptNow.x == pt.x && ptNow.y == pt.y;
  }
  // Whether the last mouse move the thread took was at pt.
  bool LastMoveAt(POINT pt) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it) {
      if (it->message != WM_MOUSEMOVE && it->message != WM_NCMOUSEMOVE) continue;
      return std::abs(it->pt.x - pt.x) <= 1 && std::abs(it->pt.y - pt.y) <= 1;
    }
    return true;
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
      } else if (pMsg->message == kLocate && !pMsg->hwnd) {
        Step* pStep = nullptr;
        {
          std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
          pStep = s_pThis->m_pLocating;
        }
        POINT pt{};
        const bool bFound = pStep && pStep->locate(pt);
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        if (pStep && bFound) pStep->pt = pt;
        s_pThis->m_bLocated = bFound;
        s_pThis->m_bLocateDone = true;
      } else if (pMsg->message == kProbe && !pMsg->hwnd) {
        TSnapshot snapshot = s_pThis->m_take();
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_snapshots.push_back(snapshot);
      } else if (IsMouseMessage(pMsg->message) || (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)) {
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_taken.push_back(*pMsg);
      }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }

  inline static CInputScript* s_pThis = nullptr;
  std::function<TSnapshot()> m_take;
  HHOOK m_hHook = nullptr;
  std::mutex m_mutex;
  std::vector<MSG> m_taken;
  std::vector<TSnapshot> m_snapshots;
  std::atomic<int> m_nSettles{0};
  std::atomic<bool> m_bInputPending{false};
  Step* m_pLocating = nullptr;
  bool m_bLocated = false;
  bool m_bLocateDone = false;
};

}  // namespace commandbar_test

#pragma once
// Real mouse and key input played one step at a time for tests of the
// bars' modal mouse loops (dragging, resizing) and of menus opened and
// clicked as a user does: a player thread has the test's thread send each
// step with SendInput, waits until the test's thread has taken it from its
// queue and handled what it caused, then posts a probe that takes a
// snapshot of the state on the test's thread. A loop that pumps its own
// messages takes the probe itself, so a snapshot during a drag shows the
// state inside the loop. One script at a time per thread. A move can also
// find its point when it is played, on the test's thread (the place of an
// item in a menu the steps before it opened).
//
// The test's thread sends each step itself, between two of its messages.
// Under Wine a mouse move that reaches the queue while the thread is still
// handling the move before it (its hit test and mouse hooks run before the
// thread lets go of it) is folded into that one and goes with it: the
// pointer ends where the step aimed and no move there ever comes. The
// display reports moves of its own when a window appears or changes under
// the pointer (a menu opened by a right click, a bar resized by a drag),
// and reports them late when it is busy: a step sent from another thread
// lands in the middle of them. The thread that moves the pointer for its
// step also takes what the display reported before that as older than the
// step, and drops it. A report the thread has already read is a move the
// display addresses to the window it saw under the pointer, and Wine folds
// a step's move that reaches the queue while that report still waits there
// into it: the move keeps the reported window, and the thread drops a move
// whose window is not under its point (a move out of a menu that has just
// opened), silently, though the pointer is where the step aimed. So the
// thread sends a step only when none of its input waits in its queue
// (asking for the queue's state takes in what the display has reported);
// otherwise the player lets it take that first and asks again. A step whose
// input the thread has not taken once it has nothing more to take fails
// there, with where it aimed, what the thread took instead and the windows
// at the point as the thread finds them.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"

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

// A left click as a user gives it, at the point where finds when the click
// is played: the pointer comes from a pixel beside the point (a move to
// where the pointer already is makes no message), then the button goes
// down and up there.
inline std::vector<Step> Click(const std::function<bool(POINT&)>& where) {
  return {MoveToWhere([where](POINT& pt) {
            if (!where(pt)) return false;
            pt = POINT{pt.x + 1, pt.y + 1};
            return true;
          }),
          MoveToWhere(where), Press(), Release()};
}

// The centre of a control shown in its bar's window, on the screen.
inline bool ControlCentre(CKTPControl* pControl, POINT& pt) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (!pBar || !pBar->GetSafeHwnd() || !pControl->IsVisible()) return false;
  CPoint centre = pControl->GetRect().CenterPoint();
  pBar->ClientToScreen(&centre);
  pt = centre;
  return true;
}
// The control's centre where it is when the step is played; the control
// must live until then.
inline std::function<bool(POINT&)> AtControl(CKTPControl* pControl) {
  return [pControl](POINT& pt) { return ControlCentre(pControl, pt); };
}

inline constexpr UINT kProbe = WM_APP + 0x47;
inline constexpr UINT kSettle = WM_APP + 0x48;
inline constexpr UINT kSend = WM_APP + 0x49;
inline constexpr UINT kDescribe = WM_APP + 0x4A;

inline bool IsMouseMessage(UINT nMessage) {
  return (nMessage >= WM_MOUSEFIRST && nMessage <= WM_MOUSELAST) ||
         (nMessage >= WM_NCMOUSEMOVE && nMessage <= WM_NCMBUTTONDBLCLK);
}

// Plays steps from another thread while this one pumps: this thread sends
// each step between two of its messages, then the player waits until this
// thread has taken and handled everything in its queue; a probe posted
// behind it takes a snapshot. The dock context's loop takes the probe
// itself, so a snapshot during a drag shows the state inside it. What went
// wrong is reported on this thread, under the test's traces.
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

  // One snapshot per step; fewer when a step failed (it is reported).
  std::vector<TSnapshot> Play(const std::vector<Step>& steps) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_snapshots.clear();
    }
    std::atomic<bool> bDone{false};
    std::string failure;
    const DWORD dwThread = ::GetCurrentThreadId();
    std::thread player([&] {
      failure = PlayAll(dwThread, steps);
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
    if (!failure.empty()) ADD_FAILURE() << failure;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshots;
  }

 private:
  // What the test's thread found for the step being sent.
  enum class SendState { asked, noPoint, inputWaiting, sent };

  // The player's side: every step in turn; what went wrong, or nothing.
  std::string PlayAll(DWORD dwThread, const std::vector<Step>& steps) {
    Settle(dwThread);
    for (size_t i = 0; i < steps.size(); ++i) {
      Step step = steps[i];
      size_t nSeen = 0;
      POINT ptBefore{};
      const std::string sent = SendOnThread(dwThread, step, nSeen, ptBefore);
      if (!sent.empty()) return Describe(i, step) + sent;
      Settle(dwThread);
      // The thread has nothing more to take: what it did not take of the
      // step will never come.
      std::string wrong;
      if (!Arrived(step, nSeen))
        wrong = " never reached the thread";
      else if (step.kind == Step::move && !LastMoveAt(step.pt))
        wrong = " was followed by a move somewhere else";
      if (!wrong.empty()) {
        std::ostringstream out;
        out << Describe(i, step) << wrong << "; the pointer was at " << ptBefore.x << "," << ptBefore.y
            << " before it and is at " << Pointer().x << "," << Pointer().y
            << " now; the thread took since: " << TakenSince(nSeen) << "; " << Surroundings(dwThread, step)
            << "; the windows there, topmost first: " << WindowsOnThread(dwThread, step);
        // A menu the steps opened would wait for the user: Escape closes
        // it, so that the test ends with its failure.
        Send(Key(VK_ESCAPE));
        Send(Key(VK_ESCAPE));
        return out.str();
      }
      ::PostThreadMessageW(dwThread, kProbe, i, 0);
      if (!WaitFor([&] { return Snapshots() > i; }))
        return "the probe after step " + std::to_string(i) + " never came back";
    }
    return std::string();
  }

  static std::string Describe(size_t i, const Step& step) {
    static const char* const kNames[] = {"move", "left press", "left release", "right press", "right release", "key"};
    std::ostringstream out;
    out << "step " << i << " (" << kNames[step.kind];
    if (step.kind == Step::move) out << " to " << step.pt.x << "," << step.pt.y;
    if (step.kind == Step::key) out << " " << step.vk;
    out << ")";
    return out.str();
  }

  // Has the test's thread find the step's point and send the step itself,
  // between two of its messages: nothing it is still handling can swallow
  // the step, and the display's reports of what came before the step's
  // pointer warp are known to the thread as older than it. An error, or
  // nothing.
  std::string SendOnThread(DWORD dwThread, Step& step, size_t& nSeen, POINT& ptBefore) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_pSending = &step;
    bool bAnswered = false;
    std::string error;
    for (int nAsked = 1;; ++nAsked) {
      m_sendState = SendState::asked;
      lock.unlock();
      ::PostThreadMessageW(dwThread, kSend, 0, 0);
      lock.lock();
      // A bound for a thread that never pumps, not a measure of anything.
      const testkit::Deadline deadline("step taken up", 5000);
      bAnswered = m_sendChanged.wait_for(lock, std::chrono::seconds(5),
                                         [&] { return m_sendState != SendState::asked; });
      if (bAnswered) deadline.met();
      if (!bAnswered || m_sendState != SendState::inputWaiting) break;
      // The display reported something after the last step settled: the
      // thread takes it, then is asked again. A display that never stops
      // reporting is a bound, not a measure of anything.
      lock.unlock();
      const bool bSettled = Settle(dwThread);
      lock.lock();
      if (!bSettled || nAsked == 100) {
        error = bSettled ? " found new input in the thread's queue each time it was asked for"
                         : " found input waiting in the thread's queue that the thread never took";
        break;
      }
    }
    if (error.empty() && !bAnswered)
      error = " was never taken up by the thread";
    else if (error.empty() && m_sendState == SendState::noPoint)
      error = " found no point to move to";
    nSeen = m_nSendSeen;
    ptBefore = m_ptSendBefore;
    m_pSending = nullptr;
    lock.unlock();
    // It may be in a loop that takes only input: Escape ends a menu's.
    if (!bAnswered) Send(Key(VK_ESCAPE));
    return error;
  }

  // On the test's thread, from whatever loop pumps there.
  void SendHere() {
    std::unique_lock<std::mutex> lock(m_mutex);
    Step* pStep = m_pSending;
    if (!pStep || m_sendState != SendState::asked) return;
    Step step = *pStep;
    lock.unlock();
    const bool bFound = !step.locate || step.locate(step.pt);
    const POINT ptBefore = Pointer();
    lock.lock();
    const size_t nSeen = m_taken.size();
    lock.unlock();
    // Asking takes in what the display has reported meanwhile: a move it
    // queued would swallow the step's (see above).
    const bool bInputWaiting = HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
    if (bFound && !bInputWaiting) Send(step);
    lock.lock();
    // The player gives a step up only after a long wait; then it is gone.
    if (m_pSending != pStep || m_sendState != SendState::asked) return;
    pStep->pt = step.pt;
    m_nSendSeen = nSeen;
    m_ptSendBefore = ptBefore;
    m_sendState = !bFound ? SendState::noPoint : bInputWaiting ? SendState::inputWaiting : SendState::sent;
    m_sendChanged.notify_all();
  }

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

  // Waits until the thread has handled every input message in its queue,
  // so that a move the handlers cause is not merged with the next step's;
  // false when input still waits there.
  bool Settle(DWORD dwThread) {
    for (int i = 0; i < 1000; ++i) {
      const int nSettled = m_nSettles;
      ::PostThreadMessageW(dwThread, kSettle, 0, 0);
      if (!WaitFor([&] { return m_nSettles > nSettled; })) return false;
      if (!m_bInputPending) return true;
      ::Sleep(1);
    }
    return false;
  }

  static bool WaitFor(const std::function<bool()>& done) {
    // A bound for a thread that never pumps, not a measure of anything: each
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
  // Whether the last mouse move the thread took was at pt.
  bool LastMoveAt(POINT pt) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it) {
      if (it->message != WM_MOUSEMOVE && it->message != WM_NCMOUSEMOVE) continue;
      return std::abs(it->pt.x - pt.x) <= 1 && std::abs(it->pt.y - pt.y) <= 1;
    }
    return true;
  }
  std::string TakenSince(size_t nFrom) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::ostringstream out;
    for (size_t i = nFrom; i < m_taken.size(); ++i)
      out << (i > nFrom ? ", " : "") << "0x" << std::hex << m_taken[i].message << std::dec << " at " << m_taken[i].pt.x
          << "," << m_taken[i].pt.y;
    if (nFrom >= m_taken.size()) out << "nothing";
    return out.str();
  }
  // Where a step that went astray was aimed: the window the system finds
  // there now and whose it is, and the test's thread's capture.
  static std::string Surroundings(DWORD dwThread, const Step& step) {
    std::ostringstream out;
    const POINT pt = step.kind == Step::move ? step.pt : Pointer();
    const auto describe = [dwThread](HWND hWnd) {
      return hWnd ? ClassOf(hWnd) + Whose(hWnd, dwThread) : std::string("none");
    };
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const HWND hwndCapture = ::GetGUIThreadInfo(dwThread, &info) ? info.hwndCapture : nullptr;
    out << "the window at " << pt.x << "," << pt.y << " now: " << describe(::WindowFromPoint(pt))
        << "; the thread's capture: " << describe(hwndCapture);
    return out.str();
  }
  // The windows at a step's point as the test's thread finds them now, asked
  // on that thread: the hit test goes to the thread's own windows only.
  std::string WindowsOnThread(DWORD dwThread, const Step& step) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_ptDescribe = step.kind == Step::move ? step.pt : Pointer();
      m_windowsDescribed.clear();
    }
    ::PostThreadMessageW(dwThread, kDescribe, 0, 0);
    if (!WaitFor([&] {
          std::lock_guard<std::mutex> lock(m_mutex);
          return !m_windowsDescribed.empty();
        }))
      return "(the thread did not answer)";
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_windowsDescribed;
  }
  // On the test's thread: each shown top-level window at pt, topmost first,
  // whose it is, whether it is enabled and what it answers a hit test
  // there; a mouse message goes to the first whose answer is not
  // HTTRANSPARENT, and a disabled one or another thread's takes it from
  // this thread. Then the foreground window.
  static std::string WindowsAt(POINT pt) {
    std::ostringstream out;
    int nFound = 0;
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd && nFound < 8; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
      RECT rc;
      if (!::IsWindowVisible(hWnd) || !::GetWindowRect(hWnd, &rc) || !::PtInRect(&rc, pt)) continue;
      out << (nFound++ ? ", " : "") << ClassOf(hWnd) << " " << hWnd << Whose(hWnd, ::GetCurrentThreadId());
      if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) continue;
      if (!::IsWindowEnabled(hWnd)) out << " disabled";
      out << " hit " << static_cast<LONG>(::SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    }
    if (!nFound) out << "none";
    out << "; the foreground: " << ::GetForegroundWindow();
    return out.str();
  }
  // Whose the window is, seen from the test's thread.
  static const char* Whose(HWND hWnd, DWORD dwThread) {
    DWORD dwProcess = 0;
    const DWORD dwOwner = ::GetWindowThreadProcessId(hWnd, &dwProcess);
    return dwOwner == dwThread                     ? " of the test's thread"
           : dwProcess == ::GetCurrentProcessId() ? " of another thread"
                                                  : " of another process";
  }
  static std::string ClassOf(HWND hWnd) {
    wchar_t szClass[64] = {};
    ::GetClassNameW(hWnd, szClass, 64);
    std::string name;
    for (const wchar_t* p = szClass; *p; ++p) name += *p < 128 ? static_cast<char>(*p) : '?';
    return name;
  }
  static POINT Pointer() {
    POINT pt{};
    ::GetCursorPos(&pt);
    return pt;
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
      } else if (pMsg->message == kSend && !pMsg->hwnd) {
        s_pThis->SendHere();
      } else if (pMsg->message == kDescribe && !pMsg->hwnd) {
        POINT pt;
        {
          std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
          pt = s_pThis->m_ptDescribe;
        }
        const std::string windows = WindowsAt(pt);
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_windowsDescribed = windows;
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
  // The step being sent and how far the test's thread has got with it.
  std::condition_variable m_sendChanged;
  Step* m_pSending = nullptr;
  SendState m_sendState = SendState::sent;
  size_t m_nSendSeen = 0;
  POINT m_ptSendBefore{};
  // The point a failed step asks the thread to describe, and its answer.
  POINT m_ptDescribe{};
  std::string m_windowsDescribed;
};

// Plays steps that need no snapshot, the test's thread pumping meanwhile.
inline void Play(const std::vector<Step>& steps) {
  CInputScript<int> script([] { return 0; });
  script.Play(steps);
}

}  // namespace commandbar_test

/*
 * Runs a modal dialog on the calling thread while a helper thread finds, photographs and answers
 * its windows. run() starts the helper, which polls the visible dialogs of this process and
 * remembers each one it has handled, so a page still open under an alert is not matched twice.
 * Both threads may add to the result lists, so additions are made under a lock. HeldMessage is
 * separate: a hook blanks one message as it leaves the thread's queue, and release() posts it
 * again.
 */
#include "tools/gallery/Shooter.h"

#include <atomic>
#include <thread>
#include <utility>

#include "tests/testkit/testkit.h"
#include "tools/gallery/FitCheck.h"

namespace gallery {

namespace {

// Long enough for Wine to paint a dialog and the controls it lays out again
// after WM_INITDIALOG; the pictures are for people, not for timing.
constexpr DWORD kPaintDelayMs = 400;
constexpr DWORD kCloseWaitMs = 8000;

struct Search {
  DWORD processId;
  int childId;
  const std::set<HWND>* seen;
  HWND found;
};

BOOL CALLBACK matchDialog(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  if (processId != search->processId || !::IsWindowVisible(window)) return TRUE;
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  if (std::wstring(className) != L"#32770") return TRUE;
  if (search->seen->count(window) != 0) return TRUE;
  // Lets a step wait for a particular dialog while others are visible.
  if (search->childId != 0 && ::GetDlgItem(window, search->childId) == nullptr) return TRUE;
  search->found = window;
  return FALSE;
}

HeldMessage* activeHold = nullptr;

}  // namespace

Shooter::Shooter(std::wstring folder) : folder_(std::move(folder)) {}

HWND Shooter::waitForNewDialog(int childId, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    Search search{::GetCurrentProcessId(), childId, &seen_, nullptr};
    ::EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (::GetTickCount64() >= deadline) return nullptr;
    ::Sleep(20);
  }
}

bool Shooter::capture(HWND window, const std::wstring& name) {
  const bool ok = testkit::captureWindowToPng(window, folder_ + L"\\" + name + L".png");
  const std::vector<std::wstring> findings = findTextsThatDoNotFit(window);
  std::lock_guard<std::mutex> guard(lock_);
  (ok ? taken_ : missed_).push_back(name);
  for (const std::wstring& finding : findings) misfits_.push_back(name + L"\t" + finding);
  return ok;
}

void Shooter::press(HWND dialog, int id) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

int Shooter::run(const std::function<int()>& show, const std::vector<Step>& steps) {
  // Windows can reuse a handle, so one left from an earlier run could hide a new dialog.
  seen_.clear();
  std::atomic<bool> shown{false};
  std::thread helper([&] {
    std::vector<HWND> order;
    for (const Step& step : steps) {
      HWND window = waitForNewDialog(step.childId, step.timeoutMs);
      if (window == nullptr) {
        if (!step.name.empty()) {
          std::lock_guard<std::mutex> guard(lock_);
          missed_.push_back(step.name);
        }
        // The action runs even without a window, so a step can still set off what later steps wait
        // for.
        if (step.act) step.act(nullptr);
        continue;
      }
      seen_.insert(window);
      order.push_back(window);
      if (step.prepare) step.prepare(window);
      ::Sleep(kPaintDelayMs);
      if (!step.name.empty()) capture(window, step.name);
      if (step.act) {
        step.act(window);
      } else {
        press(window, IDCANCEL);
      }
    }
    // Up to three waits of 8 seconds. After the first, the open windows get IDCANCEL, after the
    // later ones WM_CLOSE. The newest goes first, since a nested dialog must end before the one
    // beneath it.
    for (int attempt = 0; attempt < 3; ++attempt) {
      const ULONGLONG deadline = ::GetTickCount64() + kCloseWaitMs;
      while (!shown && ::GetTickCount64() < deadline) ::Sleep(20);
      if (shown) return;
      for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!::IsWindow(*it)) continue;
        if (attempt == 0) {
          press(*it, IDCANCEL);
        } else {
          ::PostMessageW(*it, WM_CLOSE, 0, 0);
        }
      }
    }
  });
  const int result = show();
  shown = true;
  // The helper uses locals of this function by reference, so it must end first.
  helper.join();
  return result;
}

HeldMessage::HeldMessage(UINT message) : message_(message) {
  // A hook procedure receives no pointer of ours and finds the object here, so only one hold can
  // be active at a time.
  activeHold = this;
  hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, hook, nullptr, ::GetCurrentThreadId());
}

HeldMessage::~HeldMessage() {
  if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
  activeHold = nullptr;
}

void HeldMessage::release() {
  std::lock_guard<std::mutex> guard(lock_);
  // Set before the message is posted again; otherwise the hook would hold it once more.
  released_ = true;
  if (holding_) ::PostMessageW(held_.hwnd, held_.message, held_.wParam, held_.lParam);
  holding_ = false;
}

LRESULT CALLBACK HeldMessage::hook(int code, WPARAM wParam, LPARAM lParam) {
  HeldMessage* self = activeHold;
  // A message that is merely peeked at stays queued and comes by again, so only its removal
  // counts.
  if (code == HC_ACTION && wParam == PM_REMOVE && self != nullptr) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message == self->message_) {
      std::lock_guard<std::mutex> guard(self->lock_);
      if (!self->released_) {
        self->held_ = *msg;
        self->holding_ = true;
        msg->message = WM_NULL;
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace gallery

// The hook manager's window subclassing: one message sent to a window the
// manager subclasses with three clients that all pass it on, with 20 and
// with 2,000 windows subclassed in the process, against the same message to
// the same kind of window unsubclassed (goal <= 1.5), and 2,000 against 20
// (goal <= 1.2: the cost of a message must not grow with the number of
// subclassed windows). Two floors beside them: a subclasser that only calls
// the procedure it replaced (what any subclassing costs), and one that first
// finds its window in a hash map under a shared slim lock, taken once per
// message, as a manager whose windows other threads may hook must (what such
// a manager costs before it asks a client anything).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/common/core/KTPApplication.h"

namespace {

constexpr UINT kMessage = WM_USER + 0x55;
constexpr int kMessages = 20000;

LRESULT CALLBACK PlainProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == kMessage) return static_cast<LRESULT>(wParam + 1);
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreatePlainWindow() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpHookBenchWindow";
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
  return ::CreateWindowExW(0, L"KtpHookBenchWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// A client that looks at the message and lets it go on, as most do.
class PassingClient : public CKTPHookManagerHookAble {
 public:
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    if (nMessage == kMessage) ++m_nSeen;
    return 0;
  }
  int m_nSeen = 0;
};

// nWindows windows, each subclassed with three passing clients.
class HookedWindows {
 public:
  explicit HookedWindows(int nWindows) {
    for (int i = 0; i < nWindows; ++i) {
      const HWND hWnd = CreatePlainWindow();
      m_windows.push_back(hWnd);
      for (auto& client : m_clients) KTPHookManager()->SetHook(hWnd, &client);
    }
  }
  ~HookedWindows() {
    for (HWND hWnd : m_windows) ::DestroyWindow(hWnd);
  }
  // One in the middle of the map, not the last one added.
  HWND Target() const { return m_windows[m_windows.size() / 2]; }

 private:
  PassingClient m_clients[3];
  std::vector<HWND> m_windows;
};

void SendMany(HWND hWnd) {
  LRESULT sum = 0;
  for (int i = 0; i < kMessages; ++i) sum += ::SendMessageW(hWnd, kMessage, i, 0);
  bench::keep(&sum);
}

// The least any subclasser costs: a procedure that only calls the one it
// replaced.
WNDPROC g_pfnBarePrevious = nullptr;
LRESULT CALLBACK BareSubclassProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(g_pfnBarePrevious, hWnd, nMessage, wParam, lParam);
}

// The least a manager shared between threads costs: the window found in a
// map under a shared slim lock, then the procedure it replaced.
struct LockedLookup {
  SRWLOCK lock = SRWLOCK_INIT;
  std::unordered_map<HWND, WNDPROC> previous;
};
LockedLookup* g_pLockedLookup = nullptr;
LRESULT CALLBACK LockedLookupProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  WNDPROC pfnPrevious = nullptr;
  ::AcquireSRWLockShared(&g_pLockedLookup->lock);
  const auto it = g_pLockedLookup->previous.find(hWnd);
  if (it != g_pLockedLookup->previous.end()) pfnPrevious = it->second;
  ::ReleaseSRWLockShared(&g_pLockedLookup->lock);
  return pfnPrevious ? ::CallWindowProcW(pfnPrevious, hWnd, nMessage, wParam, lParam)
                     : ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_hook_locked_lookup_floor_vs_plain) {
  LockedLookup lookup;
  g_pLockedLookup = &lookup;
  std::vector<HWND> windows;
  for (int i = 0; i < 2000; ++i) {
    const HWND hWnd = CreatePlainWindow();
    windows.push_back(hWnd);
    lookup.previous.emplace(hWnd, reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
                                      hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LockedLookupProc))));
  }
  const HWND hPlain = CreatePlainWindow();
  bench::Result result =
      bench::compare(kMessages, [&] { SendMany(windows[windows.size() / 2]); }, [&] { SendMany(hPlain); }, 9);
  ::DestroyWindow(hPlain);
  for (HWND hWnd : windows) ::DestroyWindow(hWnd);
  g_pLockedLookup = nullptr;
  result.note = "a subclasser that finds its window among 2,000 under a shared slim lock / unsubclassed: the floor "
                "of a manager other threads may use";
  return result;
}

// For reading the figures above: what the system's CallWindowProcW alone
// adds to a message.
KESTRO_BENCH_FIGURE(commandbars_hook_bare_subclass_vs_plain) {
  const HWND hBare = CreatePlainWindow();
  g_pfnBarePrevious = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hBare, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BareSubclassProc)));
  const HWND hPlain = CreatePlainWindow();
  bench::Result result = bench::compare(kMessages, [&] { SendMany(hBare); }, [&] { SendMany(hPlain); }, 9);
  ::DestroyWindow(hPlain);
  ::DestroyWindow(hBare);
  result.note = "a subclasser that only calls CallWindowProcW / the window unsubclassed: the floor of any subclassing";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_hook_message_among_20_vs_plain) {
  bench::StartToolkit();
  HookedWindows hooked(20);
  const HWND hPlain = CreatePlainWindow();
  bench::Result result =
      bench::compare(kMessages, [&] { SendMany(hooked.Target()); }, [&] { SendMany(hPlain); }, 9);
  ::DestroyWindow(hPlain);
  result.note = "a message through 3 passing clients, 20 windows subclassed / the same window unsubclassed, goal <= 1.5";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_hook_message_among_2000_vs_plain) {
  bench::StartToolkit();
  HookedWindows hooked(2000);
  const HWND hPlain = CreatePlainWindow();
  bench::Result result =
      bench::compare(kMessages, [&] { SendMany(hooked.Target()); }, [&] { SendMany(hPlain); }, 9);
  ::DestroyWindow(hPlain);
  result.note = "the same with 2,000 windows subclassed / unsubclassed, goal <= 1.5";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_hook_message_among_2000_vs_20) {
  bench::StartToolkit();
  HookedWindows few(20);
  HookedWindows many(1980);  // 2,000 subclassed windows in all while "many" is measured
  bench::Result result =
      bench::compare(kMessages, [&] { SendMany(many.Target()); }, [&] { SendMany(few.Target()); }, 9);
  result.note = "a message among 2,000 subclassed windows / among 20 (the same map), goal <= 1.2";
  return result;
}

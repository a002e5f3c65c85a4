// The hook manager's window subclassing: one message sent to a window the
// manager subclasses with three clients that all pass it on, with 20 and
// with 2,000 windows subclassed in the process, against the same message to
// the same kind of window unsubclassed (goal <= 1.5), and 2,000 against 20
// (goal <= 1.2: the cost of a message must not grow with the number of
// subclassed windows). Beside them: a subclasser that only calls the
// procedure it replaced (what any subclassing costs); one that first finds
// its window in a hash map under the system's shared slim lock, taken once
// per message (what the manager paid before it counted its readers itself);
// and the floor of the manager's figures: a subclasser that does what any
// manager of these windows must do for each message, in the cheapest way,
// and nothing else.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ThreadState.h"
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

// A subclasser shared between threads the way the manager was before it
// counted its readers itself: the window found in a hash map under the
// system's shared slim lock, then the procedure it replaced.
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

// The least a manager of these windows does for each message: other threads
// may hook and unhook its windows, a client may take the last client off
// (itself) while the message is in it, and a client's Default() needs the
// message. So: the thread's record of the message set and put back as the
// class library sets it; the window found in an open-addressed table read
// under a count of readers (one atomic add in, one out: a reader that keeps
// a writer out for less makes every writer stop all the threads of the
// process); the window's entry held for the message by a count of its own
// (in and out: the same holds for it); its three clients asked newest first through their
// interface; then the procedure it replaced. Nothing for clients that come
// or go during the message, no exception barrier, no hand-over protocol:
// what the manager does beyond this floor.
struct ManagerFloor {
  struct Entry {
    HWND hWnd = nullptr;
    WNDPROC pfnPrevious = nullptr;
    CKTPHookManagerHookAble* clients[3] = {};
    std::atomic<LONG> nHeld{0};
  };
  static constexpr size_t kSlots = 4096;  // a power of two, at least twice the windows
  std::atomic<LONG> nReaders{0};
  std::vector<Entry> entries = std::vector<Entry>(kSlots);

  static size_t Home(HWND hWnd) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(hWnd) * 0x9E3779B97F4A7C15ull) >> 52) & (kSlots - 1);
  }
  Entry& Add(HWND hWnd) {
    size_t i = Home(hWnd);
    while (entries[i].hWnd) i = (i + 1) & (kSlots - 1);
    entries[i].hWnd = hWnd;
    return entries[i];
  }
  Entry* Hold(HWND hWnd) {
    nReaders.fetch_add(1, std::memory_order_acquire);
    Entry* pEntry = nullptr;
    for (size_t i = Home(hWnd); entries[i].hWnd; i = (i + 1) & (kSlots - 1)) {
      if (entries[i].hWnd == hWnd) {
        pEntry = &entries[i];
        pEntry->nHeld.fetch_add(1, std::memory_order_relaxed);
        break;
      }
    }
    nReaders.fetch_sub(1, std::memory_order_release);
    return pEntry;
  }
};
ManagerFloor* g_pManagerFloor = nullptr;
LRESULT CALLBACK ManagerFloorProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  MSG& record = platform::ThreadState::current().lastSentMsg;
  const MSG saved = record;
  record.hwnd = hWnd;
  record.message = nMessage;
  record.wParam = wParam;
  record.lParam = lParam;
  LRESULT lResult = 0;
  ManagerFloor::Entry* pEntry = g_pManagerFloor->Hold(hWnd);
  if (!pEntry) {
    lResult = ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
  } else {
    BOOL bHandled = FALSE;
    for (size_t i = 3; i-- > 0 && !bHandled;) {
      const int nAnswer = pEntry->clients[i]->OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
      if (nAnswer == 1) bHandled = TRUE;
      if (nAnswer == 2) break;
    }
    if (!bHandled) lResult = ::CallWindowProcW(pEntry->pfnPrevious, hWnd, nMessage, wParam, lParam);
    pEntry->nHeld.fetch_sub(1, std::memory_order_release);
  }
  record = saved;
  return lResult;
}

// 2,000 plain windows subclassed with pfnProc, each window's previous
// procedure handed to keep(hWnd, pfnPrevious): a message to the one in the
// middle against the same message to a window left alone.
template <typename Keep>
bench::Result SubclassedAmong2000(WNDPROC pfnProc, Keep keep) {
  std::vector<HWND> windows;
  for (int i = 0; i < 2000; ++i) {
    const HWND hWnd = CreatePlainWindow();
    windows.push_back(hWnd);
    keep(hWnd, reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnProc))));
  }
  const HWND hPlain = CreatePlainWindow();
  bench::Result result =
      bench::compare(kMessages, [&] { SendMany(windows[windows.size() / 2]); }, [&] { SendMany(hPlain); }, 9);
  ::DestroyWindow(hPlain);
  for (HWND hWnd : windows) ::DestroyWindow(hWnd);
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_hook_manager_floor_vs_plain) {
  ManagerFloor floor;
  g_pManagerFloor = &floor;
  PassingClient clients[3];
  bench::Result result = SubclassedAmong2000(&ManagerFloorProc, [&](HWND hWnd, WNDPROC pfnPrevious) {
    ManagerFloor::Entry& entry = floor.Add(hWnd);
    for (int j = 0; j < 3; ++j) entry.clients[j] = &clients[j];
    entry.pfnPrevious = pfnPrevious;
  });
  g_pManagerFloor = nullptr;
  result.note =
      "the least a manager does per message: the message recorded, the window found among 2,000 under a "
      "count of readers and held by a count, 3 passing clients asked / unsubclassed: the floor of the "
      "message figures";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_hook_locked_lookup_floor_vs_plain) {
  LockedLookup lookup;
  g_pLockedLookup = &lookup;
  bench::Result result = SubclassedAmong2000(
      &LockedLookupProc, [&](HWND hWnd, WNDPROC pfnPrevious) { lookup.previous.emplace(hWnd, pfnPrevious); });
  g_pLockedLookup = nullptr;
  result.note =
      "a subclasser that finds its window among 2,000 in a hash map under the system's shared slim lock / "
      "unsubclassed";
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

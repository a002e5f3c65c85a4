// Message dispatch through the class library: a window whose class sits five
// levels below CWnd, each level with a message map of ten entries, handling a
// message whose entry is in the deepest base, against a plain window
// procedure with a switch, in the same run. Both figures send the message
// through the system (SendMessageW), as every message a program handles
// arrives; the second calls the two procedures directly, which shows the
// layer's own share without the system's.
#include "bench/harness/bench.h"

#include <vector>

#include "platform/platform.h"

namespace {

constexpr int kMessages = 200000;
constexpr UINT kHandled = WM_APP + 1;  // in the deepest base's map

LRESULT g_sink = 0;

#define BENCH_TEN_ENTRIES(cls, base)                                                                    \
  ON_MESSAGE(WM_APP + (base) + 0, &cls::OnOther)                                                        \
  ON_MESSAGE(WM_APP + (base) + 1, &cls::OnOther)                                                        \
  ON_MESSAGE(WM_APP + (base) + 2, &cls::OnOther) ON_MESSAGE(WM_APP + (base) + 3, &cls::OnOther)         \
      ON_MESSAGE(WM_APP + (base) + 4, &cls::OnOther) ON_MESSAGE(WM_APP + (base) + 5, &cls::OnOther)     \
          ON_MESSAGE(WM_APP + (base) + 6, &cls::OnOther) ON_MESSAGE(WM_APP + (base) + 7, &cls::OnOther) \
              ON_MESSAGE(WM_APP + (base) + 8, &cls::OnOther) ON_MESSAGE(WM_APP + (base) + 9, &cls::OnOther)

class Level1 : public CWnd {
 public:
  LRESULT OnHandled(WPARAM wParam, LPARAM) { return ++g_sink + static_cast<LRESULT>(wParam); }
  LRESULT OnOther(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Level1, CWnd)
  ON_MESSAGE(kHandled, &Level1::OnHandled)
  BENCH_TEN_ENTRIES(Level1, 100)
END_MESSAGE_MAP()

#define BENCH_LEVEL(cls, base, firstMessage)      \
  class cls : public base {                       \
   public:                                        \
    LRESULT OnOther(WPARAM, LPARAM) { return 1; } \
    DECLARE_MESSAGE_MAP()                         \
  };                                              \
  BEGIN_MESSAGE_MAP(cls, base)                    \
    BENCH_TEN_ENTRIES(cls, firstMessage)          \
  END_MESSAGE_MAP()

BENCH_LEVEL(Level2, Level1, 200)
BENCH_LEVEL(Level3, Level2, 300)
BENCH_LEVEL(Level4, Level3, 400)
BENCH_LEVEL(Level5, Level4, 500)

// The baseline: what a hand-written window procedure does for the same window.
LRESULT CALLBACK switchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kHandled:
      return ++g_sink + static_cast<LRESULT>(wParam);
    case WM_APP + 100:
    case WM_APP + 101:
    case WM_APP + 102:
    case WM_APP + 103:
    case WM_APP + 104:
    case WM_APP + 200:
    case WM_APP + 201:
    case WM_APP + 202:
    case WM_APP + 203:
    case WM_APP + 204:
    case WM_APP + 300:
    case WM_APP + 301:
    case WM_APP + 302:
    case WM_APP + 303:
    case WM_APP + 304:
    case WM_APP + 400:
    case WM_APP + 401:
    case WM_APP + 402:
    case WM_APP + 403:
    case WM_APP + 404:
    case WM_APP + 500:
    case WM_APP + 501:
    case WM_APP + 502:
    case WM_APP + 503:
    case WM_APP + 504:
      return 1;
    default:
      return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

struct Windows {
  Level5 layered;
  HWND plain = nullptr;
  Windows() {
    layered.CreateEx(0, nullptr, L"dispatch", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = &switchProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BenchSwitchWindow";
    ::RegisterClassW(&wc);
    plain = ::CreateWindowExW(0, wc.lpszClassName, L"switch", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                              wc.hInstance, nullptr);
  }
  ~Windows() {
    if (plain != nullptr) ::DestroyWindow(plain);
  }
};

Windows& windows() {
  static Windows w;
  return w;
}

}  // namespace

KESTRO_BENCH_FIGURE(message_dispatch_sent) {
  Windows& w = windows();
  bench::Result r = bench::compare(
      kMessages,
      [&] {
        for (int i = 0; i < kMessages; ++i) ::SendMessageW(w.layered.m_hWnd, kHandled, 1, 0);
      },
      [&] {
        for (int i = 0; i < kMessages; ++i) ::SendMessageW(w.plain, kHandled, 1, 0);
      });
  r.note = "SendMessageW; handler 5 maps of 10 entries deep vs a switch";
  return r;
}

KESTRO_BENCH_FIGURE(message_dispatch_direct) {
  Windows& w = windows();
  bench::Result r = bench::compare(
      kMessages,
      [&] {
        for (int i = 0; i < kMessages; ++i)
          bench::keep(reinterpret_cast<void*>(AfxWndProc(w.layered.m_hWnd, kHandled, 1, 0)));
      },
      [&] {
        for (int i = 0; i < kMessages; ++i) bench::keep(reinterpret_cast<void*>(switchProc(w.plain, kHandled, 1, 0)));
      });
  r.note = "the two window procedures called directly";
  return r;
}

// The class library's growable array against the standard library's vector:
// a million elements appended one by one, as the markup point lists and dash
// arrays fill. The array grows by half its size, so its ratio stays near the
// vector's whatever the count (grown by a fixed step it copied itself a
// thousand times over).
namespace {
constexpr int kArrayAppends = 1000000;
}  // namespace

KESTRO_BENCH_FIGURE(carray_million_appends_vs_vector) {
  return bench::compare(
      kArrayAppends,
      [] {
        CArray<int> array;
        for (int i = 0; i < kArrayAppends; ++i) array.Add(i);
        bench::keep(array.GetData());
      },
      [] {
        std::vector<int> vector;
        for (int i = 0; i < kArrayAppends; ++i) vector.push_back(i);
        bench::keep(vector.data());
      });
}

// The toolkit's scroll-bar control repainting against the system scroll bar
// repainting itself: the same size, range, page and position, each
// invalidated and painted at once 50 times per run (goal <= 1.5). Both
// draw with the same visual style, or both classically without one.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include "toolkit/commandbars/scroll/KTPScrollBarCtrl.h"
#include "toolkit/common/core/KTPApplication.h"

namespace {

void Repaint(HWND hWnd, int nTimes) {
  for (int i = 0; i < nTimes; ++i) ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_scrollbar_paint_vs_system) {
  bench::StartToolkit();
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), L"Scroll bench", WS_POPUP | WS_VISIBLE, 0, 0, 200, 400, nullptr, nullptr);
  CKTPScrollBarCtrl bar;
  bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 390), &host, 1);
  const HWND hSystem = ::CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, 40, 10, 17, 380,
                                        host.m_hWnd, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 999, 100, 400, 0};
  ::SetScrollInfo(bar.m_hWnd, SB_CTL, &si, TRUE);
  ::SetScrollInfo(hSystem, SB_CTL, &si, TRUE);
  bench::Result result = bench::compare(50, [&] { Repaint(bar.m_hWnd, 50); }, [&] { Repaint(hSystem, 50); });
  ::DestroyWindow(hSystem);
  bar.DestroyWindow();
  host.DestroyWindow();
  result.note = "scroll-bar control / system scroll bar, 50 repaints of 17 x 380, goal <= 1.5";
  return result;
}

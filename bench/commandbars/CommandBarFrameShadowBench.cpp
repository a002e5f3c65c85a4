// The frame shadows: one step of a resize drag of a 2,560 x 1,440 frame
// (the frame's right edge moved by one pixel, the frame updated, the shadow
// re-placed, its 2,570 x 1,450 picture made and handed to the layered
// update) against one layered update of a ready picture of the same size
// (goal <= 3). The frame has no background brush: its own painting is the
// application's, not the shadow's.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"

namespace {

constexpr int kShadowBenchFrameWidth = 2560;
constexpr int kShadowBenchFrameHeight = 1440;

// A frame that may be larger than the test display (the system would keep
// it within the screen), and paints nothing of its own.
LRESULT CALLBACK ShadowBenchFrameProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_GETMINMAXINFO) {
    MINMAXINFO* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
    pInfo->ptMaxTrackSize.x = pInfo->ptMaxSize.x = 8000;
    pInfo->ptMaxTrackSize.y = pInfo->ptMaxSize.y = 8000;
    return 0;
  }
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreateShadowBenchFrame() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ShadowBenchFrameProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpFrameShadowBenchFrame";
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
  return ::CreateWindowExW(0, L"KtpFrameShadowBenchFrame", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, kShadowBenchFrameWidth,
                           kShadowBenchFrameHeight, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_frameshadow_resize_step_vs_layered_update) {
  bench::StartToolkit();
  auto pManager = std::make_unique<CKTPFrameShadowManager>();
  const HWND hFrame = CreateShadowBenchFrame();
  ::ShowWindow(hFrame, SW_SHOWNOACTIVATE);
  CKTPFrameShadow* pShadow = pManager->EnableShadow(hFrame, RGB(0, 0, 0), 5, 3, 0, 0, 128);
  if (!pShadow) {
    bench::Result failed;
    failed.note = "no shadow: layered windows unavailable";
    ::DestroyWindow(hFrame);
    return failed;
  }

  // The baseline: a layered window given a ready picture of the shadow's size.
  CWnd layered;
  layered.CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, AfxRegisterWndClass(0),
                   L"", WS_POPUP, 0, 0, kShadowBenchFrameWidth + 10, kShadowBenchFrameHeight + 10, nullptr, nullptr);
  ::ShowWindow(layered.GetSafeHwnd(), SW_SHOWNOACTIVATE);
  POINT ptOrigin{};
  HBITMAP hReady = KTPRenderFrameShadowBitmap(CRect(0, 0, kShadowBenchFrameWidth, kShadowBenchFrameHeight), RGB(0, 0, 0), 5, 3, 0, 0,
                                              TRUE, 255, &ptOrigin);
  HDC hReadyDC = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hReadyDC, hReady);
  const auto pfnUpdate = KTPFrameShadowSystem().pfnUpdateLayeredWindow;

  int nStep = 0;
  bench::Result result = bench::compare(
      1,
      [&] {
        // The right edge one pixel further out, then back: every step a
        // new size.
        const int nRight = kShadowBenchFrameWidth + (++nStep & 1);
        pShadow->ResizeStep(CPoint(nRight, 700), 3, CPoint(0, 0), CSize(200, 100));
      },
      [&] {
        POINT ptDst{ptOrigin.x, ptOrigin.y};
        SIZE size{kShadowBenchFrameWidth + 10, kShadowBenchFrameHeight + 10};
        POINT ptSrc{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
        pfnUpdate(layered.GetSafeHwnd(), nullptr, &ptDst, &size, hReadyDC, &ptSrc, 0, &blend, ULW_ALPHA);
      },
      25);
  const int nPaints = pShadow->GetPaintCount();
  ::SelectObject(hReadyDC, hOld);
  ::DeleteDC(hReadyDC);
  ::DeleteObject(hReady);
  layered.DestroyWindow();
  ::DestroyWindow(hFrame);
  pManager.reset();
  result.note = "one resize step of a 2560x1440 frame, shadow repainted (" + std::to_string(nPaints) +
                " paints) / one UpdateLayeredWindow of a ready 2570x1450 picture, goal <= 3";
  return result;
}

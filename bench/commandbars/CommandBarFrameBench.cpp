// The bars' own frame against the system's, in the same run: a 1280 x 800
// frame whose non-client area the frame hook paints with the bitmap themes'
// frame painter and the product theme's images, against a frame of the same
// size and style whose non-client area the system paints (goal <= 2). Both
// repaint through WM_NCPAINT into their window DCs; composition is off, so
// the hook draws.
#include "bench/harness/bench.h"

#include <windows.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"

namespace {

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 800;

BOOL FrameBenchNoComposition() { return FALSE; }

void FrameBenchPump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_frame_themed_ncpaint_vs_system) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  KTPSetPaintManagerCompositionQuery(&FrameBenchNoComposition);
  const BOOL bSavedAllowed = g_bFrameDwmAllowed;
  g_bFrameDwmAllowed = FALSE;
  KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini");
  CKTPPaintManager* pLook = CKTPPaintManager::CreateTheme(0);
  pLook->RefreshMetrics();

  bench::Result result;
  {
    CFrameWnd themed;
    CFrameWnd system;
    themed.m_bAutoDelete = FALSE;
    system.m_bAutoDelete = FALSE;
    const DWORD dwStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    themed.Create(nullptr, L"Kestro - themed frame", dwStyle, CRect(0, 0, kFrameWidth, kFrameHeight));
    system.Create(nullptr, L"Kestro - system frame", dwStyle, CRect(0, 0, kFrameWidth, kFrameHeight));
    auto owner = std::make_unique<CKTPCommandBars>();
    owner->SetSite(&themed);
    owner->SetPaintManager(pLook);
    owner->EnableFrameTheme(TRUE);
    FrameBenchPump();
    const HWND hThemed = themed.GetSafeHwnd();
    const HWND hSystem = system.GetSafeHwnd();
    CKTPFramePaintManager* pFrame = owner->GetFrameHook() ? owner->GetFrameHook()->GetFramePaintManager() : nullptr;
    const BOOL bResourceTheme = pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CKTPRibbonOffice2007FrameTheme));

    auto paint = [](HWND hWnd) {
      ::SendMessageW(hWnd, WM_NCPAINT, 1, 0);
      ::GdiFlush();
    };
    paint(hThemed);  // the images are loaded once, as a program's first paint does
    paint(hSystem);
    const int kRepaints = 100;
    result = bench::compare(
        kRepaints,
        [&] {
          for (int n = 0; n < kRepaints; ++n) paint(hThemed);
        },
        [&] {
          for (int n = 0; n < kRepaints; ++n) paint(hSystem);
        },
        9);
    const BOOL bStyle = KTPResourceImages()->IsValid();
    result.note = std::string(bResourceTheme && bStyle ? "" : "NOT THE BITMAP FRAME THEME WITH ITS STYLE: ") +
                  "1280 x 800 frame, non-client area painted 100 times by the frame hook / by the system, goal <= 2";
    owner.reset();
    themed.DestroyWindow();
    system.DestroyWindow();
  }
  pLook->InternalRelease();
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  KTPSetPaintManagerCompositionQuery(nullptr);
  g_bFrameDwmAllowed = bSavedAllowed;
  return result;
}

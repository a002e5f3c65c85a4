// A look made current again, in the same run, while a shown frame holds
// twelve docked tool bars: SetTheme, the bars told, laid out and repainted
// at once, against invalidating and repainting the same frame without
// switching (goal <= 3).
//
// - The bitmap look (theme 5) with the product's style loaded (its images
//   loaded again on first use, since the look that goes empties their
//   cache), the frame not hooked.
// - Every id of the factory (0 to 21), the frame hooked, so that each
//   switch also makes the look's frame painter and lays the frame out; each
//   timed switch comes from the id before it (its look made current,
//   laid out and painted untimed first), so the frame's borders, the bars'
//   sizes and the look's images all change with it.
#include "bench/harness/bench.h"

#include <windows.h>

#include <functional>
#include <string>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"

namespace {

constexpr int kResourceBars = 12;
constexpr int kResourceButtons = 8;
constexpr int kResourceTheme = 5;

void PumpResourceFrame() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// SetTheme(nTheme) with the bars told and the frame repainted, against the
// repaint alone: from nFrom's look (made current untimed before each
// switch), or with nFrom -1 from nTheme's own. The style named is loaded for
// the figure; bHooked turns the frame hook on.
bench::Result SwitchFigure(int nTheme, LPCWSTR lpszStyle, bool bHooked, int nFrom = -1) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  // The test display composes nothing: the hooked frame is the drawn one.
  KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
  if (lpszStyle) KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), lpszStyle);
  CKTPPaintManager::SetTheme(nTheme);

  CFrameWnd frame;
  frame.m_bAutoDelete = FALSE;
  frame.Create(nullptr, L"Look", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 800));
  frame.ShowWindow(SW_SHOWNA);
  CKTPCommandBars* pOwner = new CKTPCommandBars;
  pOwner->SetSite(&frame);
  for (int i = 0; i < kResourceBars; ++i) {
    CKTPToolBar* pBar = pOwner->Add((L"Bar " + std::to_wstring(i + 1)).c_str(), 200 + i);
    if (!pBar) continue;
    for (int j = 0; j < kResourceButtons; ++j) {
      CKTPControl* pControl = pBar->GetControls()->Add(ktpControlButton, 1000 + i * 16 + j);
      pControl->SetCaption((L"&Command " + std::to_wstring(j + 1)).c_str());
      pControl->SetStyle(ktpButtonCaption);
      pControl->SetBeginGroup(j == 4);
    }
    // A third of the bars at each side but the bottom.
    if (i % 3 == 1) pOwner->DockCommandBar(pBar, ktpBarLeft);
    if (i % 3 == 2) pOwner->DockCommandBar(pBar, ktpBarRight);
  }
  if (bHooked) pOwner->EnableFrameTheme(TRUE);
  auto repaint = [&] {
    frame.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (int i = 0; i < pOwner->GetCount(); ++i) pOwner->GetAt(i)->UpdateWindow();
    ::GdiFlush();
    PumpResourceFrame();
  };
  pOwner->RedrawCommandBars();
  pOwner->RunPendingFrameLayout();
  frame.RecalcLayout();
  repaint();

  // What a program does after SetTheme: the bars told, which lays them and
  // the frame out, then everything painted now.
  auto switchTo = [&](int nLook) {
    CKTPPaintManager::SetTheme(nLook);
    pOwner->RedrawCommandBars();
    pOwner->RunPendingFrameLayout();
    repaint();
  };
  std::function<void()> prepare;
  if (nFrom >= 0) prepare = [&] { switchTo(nFrom); };
  // Each side a few hundred microseconds on a quiet machine: what a switch
  // leaves to come later (the frame's new borders reach the window manager
  // and come back as messages) is let in untimed before every run, or it
  // lands in whichever side runs next.
  bench::Result result =
      bench::compareSettled(1, [&] { switchTo(nTheme); }, repaint, 15, prepare, bench::settleMessages);
  result.note = "SetTheme(" + std::to_string(nTheme) + ")" +
                (nFrom >= 0 ? " from " + std::to_string(nFrom) : std::string(" again")) +
                (lpszStyle ? " with the product style, " : ", ") +
                std::to_string(pOwner->GetCount()) + " docked bars" + (bHooked ? ", the frame hooked," : "") +
                " laid out and repainted / the same frame repainted, goal <= 3";
  if (bHooked) pOwner->EnableFrameTheme(FALSE);
  pOwner->InternalRelease();
  frame.DestroyWindow();
  PumpResourceFrame();
  CKTPPaintManager::SetTheme(0);
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  KTPSetPaintManagerCompositionQuery(nullptr);
  return result;
}

const int kSwitchFigures = [] {
  for (int nTheme = 0; nTheme <= 21; ++nTheme)
    bench::registerFigure(("commandbars_theme_switch_" + std::to_string(nTheme) + "_hooked_vs_repaint").c_str(),
                          [nTheme] { return SwitchFigure(nTheme, nullptr, true, (nTheme + 21) % 22); });
  return 0;
}();

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_resource_theme_switch_vs_repaint) {
  return SwitchFigure(kResourceTheme, L"KestroTheme.ini", false);
}

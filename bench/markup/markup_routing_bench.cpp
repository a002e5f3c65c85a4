// The markup context's routing of a WM_MOUSEMOVE over a stack panel of 1,000
// bordered children without tooltips against the root's hit test alone at
// the same point (at most 1.5: the routing adds the hovered chain's
// MouseMove and its look for a tooltip, not another walk of the tree).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupStackPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

KESTRO_BENCH_FIGURE(markup_routing_mouse_move) {
  bench::StartToolkit();
  constexpr int kChildren = 1000;
  // A hidden host: the routing needs a window to track and capture for.
  HWND hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  auto* pContext = new CKTPMarkupContext();
  pContext->SetHostWindow(hWnd);
  auto* pStack =
      static_cast<CKTPMarkupStackPanel*>(pContext->CreateMarkupObject(CKTPMarkupStackPanel::GetClassType()));
  for (int i = 0; i < kChildren; ++i) {
    auto* pChild = static_cast<CKTPMarkupBorder*>(pContext->CreateMarkupObject(CKTPMarkupBorder::GetClassType()));
    pChild->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(4));
    pChild->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, new CKTPMarkupSolidColorBrush(0xFF, RGB(0, 0, 255)));
    pStack->GetChildren()->Add(pChild);
  }
  {
    CKTPMarkupDrawingContext dc(pContext);
    pStack->Measure(&dc, 200, 0x7FFFFFFF);
    pStack->Arrange(RECT{0, 0, 200, 4 * kChildren});
  }
  // Over the first child, which the hit test reaches last (children are
  // tried from the top of the drawing order down); the point moves within
  // it, so the hover stays and every message is a plain move.
  int x = 10;
  LRESULT lResult = 0;
  pContext->OnWndMsg(pStack, WM_MOUSEMOVE, 0, MAKELPARAM(x, 1), &lResult);
  constexpr int kMoves = 200;
  bench::Result result = bench::compare(
      kMoves,
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          x = x == 10 ? 11 : 10;
          pContext->OnWndMsg(pStack, WM_MOUSEMOVE, 0, MAKELPARAM(x, 1), &lResult);
        }
      },
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          x = x == 10 ? 11 : 10;
          CKTPMarkupInputElement* pHit = pStack->InputHitTest(x, 1);
          bench::keep(pHit);
        }
      },
      25);
  pStack->Release();
  pContext->Release();
  ::DestroyWindow(hWnd);
  result.note = "routing a WM_MOUSEMOVE over 1,000 elements vs the root's hit test alone (at most 1.5)";
  return result;
}

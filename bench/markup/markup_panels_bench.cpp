// The layout panels: a stack panel's measure of 10,000 children against
// measuring the same children one by one with the same sizes (at most 1.2:
// the panel adds only its walk and its sums).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupStackPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

KESTRO_BENCH_FIGURE(markup_stack_panel_measure) {
  bench::StartToolkit();
  constexpr int kChildren = 10000;
  auto* pContext = new CKTPMarkupContext();
  auto* pStack =
      static_cast<CKTPMarkupStackPanel*>(pContext->CreateMarkupObject(CKTPMarkupStackPanel::GetClassType()));
  for (int i = 0; i < kChildren; ++i) {
    auto* pChild = static_cast<CKTPMarkupBorder*>(pContext->CreateMarkupObject(CKTPMarkupBorder::GetClassType()));
    pChild->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(2 + i % 7));
    pChild->SetValue(CKTPMarkupBorder::m_pPaddingProperty, new CKTPMarkupThickness(1));
    pStack->GetChildren()->Add(pChild);
  }
  CKTPMarkupDrawingContext dc(pContext);
  // Each run offers a width the children were not last measured with (the
  // two sides take turns, each with widths of its own), so that every child
  // is measured anew rather than answered from its last measure.
  int nPanelWidth = 400, nChildWidth = 500;
  bench::Result result = bench::compare(
      kChildren,
      [&] {
        nPanelWidth = nPanelWidth == 400 ? 401 : 400;
        pStack->Measure(&dc, nPanelWidth, 0x7FFFFFFF);
      },
      [&] {
        nChildWidth = nChildWidth == 500 ? 501 : 500;
        LONGLONG nHeight = 0;
        for (int i = 0; i < kChildren; ++i) {
          auto* pChild = static_cast<CKTPMarkupUIElement*>(pStack->GetChildren()->GetItem(i));
          pChild->Measure(&dc, nChildWidth, 0x7FFFFFFF);
          nHeight += pChild->GetDesiredSize().cy;
        }
        bench::keep(&nHeight);
      },
      25);
  pStack->Release();
  pContext->Release();
  result.note = "a stack panel measuring 10,000 children vs measuring them one by one (at most 1.2)";
  return result;
}

// The grid: a layout of 100 x 100 cells in star and auto columns and rows
// against the same 10,000 children laid out by a canvas (at most 2: the
// grid adds its cell cache, its groups and the sharing of the stars), and
// 10,000 span requests in one grid against 1,000 in each of ten (at most
// 1.2: spreading a span costs the same however many there are).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupCanvas.h"
#include "toolkit/markup-elements/panels/KTPMarkupGrid.h"
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace {

// Every element measures again on each pass, so that both sides do the
// children's work every run.
class CRemeasuringDrawingContext : public CKTPMarkupDrawingContext {
 public:
  using CKTPMarkupDrawingContext::CKTPMarkupDrawingContext;
  BOOL IsRemeasureRequired() const override { return TRUE; }
};

template <class T>
T* NewOf(CKTPMarkupContext* pContext) {
  return static_cast<T*>(pContext->CreateMarkupObject(T::GetClassType()));
}

CKTPMarkupBorder* NewChild(CKTPMarkupContext* pContext, int i) {
  auto* pChild = NewOf<CKTPMarkupBorder>(pContext);
  pChild->SetValue(CKTPMarkupFrameworkElement::m_pWidthProperty, new CKTPMarkupInt(5 + i % 7));
  pChild->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(3 + i % 5));
  return pChild;
}

void AddDefinitions(CKTPMarkupGrid* pGrid, int nColumns, int nRows, BOOL bStars) {
  for (int i = 0; i < nColumns; ++i) {
    auto* p = new CKTPMarkupColumnDefinition();
    const BOOL bStar = bStars && i % 2 == 0;
    p->SetLength(new CKTPMarkupGridLength(1.0, bStar ? ktpMarkupGridUnitStar : ktpMarkupGridUnitAuto));
    pGrid->GetColumnDefinitions()->Add(p);
  }
  for (int i = 0; i < nRows; ++i) {
    auto* p = new CKTPMarkupRowDefinition();
    const BOOL bStar = bStars && i % 2 == 1;
    p->SetLength(new CKTPMarkupGridLength(1.0, bStar ? ktpMarkupGridUnitStar : ktpMarkupGridUnitAuto));
    pGrid->GetRowDefinitions()->Add(p);
  }
}

// A grid of auto columns whose children each span two of them.
CKTPMarkupGrid* NewSpanGrid(CKTPMarkupContext* pContext, int nChildren) {
  auto* pGrid = NewOf<CKTPMarkupGrid>(pContext);
  AddDefinitions(pGrid, 100, 100, FALSE);
  for (int i = 0; i < nChildren; ++i) {
    CKTPMarkupBorder* pChild = NewChild(pContext, i);
    CKTPMarkupGrid::SetColumn(pChild, i % 99);
    CKTPMarkupGrid::SetRow(pChild, (i / 99) % 100);
    CKTPMarkupGrid::SetColumnSpan(pChild, 2);
    pGrid->GetChildren()->Add(pChild);
  }
  return pGrid;
}

void Layout(CKTPMarkupUIElement* pElement, CKTPMarkupDrawingContext* pDC, int cx, int cy) {
  pElement->Measure(pDC, cx, cy);
  pElement->Arrange(RECT{0, 0, cx, cy});
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_grid_layout) {
  bench::StartToolkit();
  constexpr int kSide = 100;
  auto* pContext = new CKTPMarkupContext();
  auto* pGrid = NewOf<CKTPMarkupGrid>(pContext);
  auto* pCanvas = NewOf<CKTPMarkupCanvas>(pContext);
  AddDefinitions(pGrid, kSide, kSide, TRUE);
  for (int i = 0; i < kSide * kSide; ++i) {
    CKTPMarkupBorder* pCell = NewChild(pContext, i);
    CKTPMarkupGrid::SetColumn(pCell, i % kSide);
    CKTPMarkupGrid::SetRow(pCell, i / kSide);
    pGrid->GetChildren()->Add(pCell);
    pCanvas->GetChildren()->Add(NewChild(pContext, i));
  }
  CRemeasuringDrawingContext dc(pContext);
  bench::Result result = bench::compare(
      kSide * kSide, [&] { Layout(pGrid, &dc, 4000, 3000); }, [&] { Layout(pCanvas, &dc, 4000, 3000); }, 15);
  pGrid->Release();
  pCanvas->Release();
  pContext->Release();
  result.note = "a 100 x 100 grid of star and auto cells vs the same 10,000 children in a canvas (at most 2)";
  return result;
}

KESTRO_BENCH_FIGURE(markup_grid_span_requests) {
  bench::StartToolkit();
  auto* pContext = new CKTPMarkupContext();
  CKTPMarkupGrid* pLarge = NewSpanGrid(pContext, 10000);
  // Ten grids of their own rather than one measured ten times: the same
  // 10,000 children on each side, so that the ratio is the grid's per
  // request and not 1,000 children staying in the processor's cache.
  CKTPMarkupGrid* small[10];
  for (CKTPMarkupGrid*& pSmall : small) pSmall = NewSpanGrid(pContext, 1000);
  CRemeasuringDrawingContext dc(pContext);
  bench::Result result = bench::compare(
      10000, [&] { pLarge->Measure(&dc, 4000, 3000); },
      [&] {
        for (CKTPMarkupGrid* pSmall : small) pSmall->Measure(&dc, 4000, 3000);
      },
      15);
  pLarge->Release();
  for (CKTPMarkupGrid* pSmall : small) pSmall->Release();
  pContext->Release();
  result.note = "10,000 span requests in one grid vs 1,000 in each of ten: per-request times (linear: at most 1.2)";
  return result;
}

#include "toolkit/markup-elements/shapes/KTPMarkupEllipse.h"

#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"

IMPLEMENT_MARKUPCLASS(L"Ellipse", CKTPMarkupEllipse, CKTPMarkupShape)

void CKTPMarkupEllipse::RegisterProperties() {}

SIZE CKTPMarkupEllipse::MeasureOverride(CKTPMarkupDrawingContext*, int cxAvailable, int cyAvailable) {
  return ApplyStretchToMeasure(SIZE{0, 0}, cxAvailable, cyAvailable);
}

void CKTPMarkupEllipse::OnRender(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupStrokeStyle stroke;
  GetStrokeStyle(&stroke);
  CKTPMarkupBrush* pFill = GetFill();
  if (stroke.pBrush == nullptr && pFill == nullptr) return;
  CKTPMarkupSmoothingScope smoothing(pDC, GetSmoothingMode());
  pDC->DrawEllipse(RECT{0, 0, m_szRenderSize.cx, m_szRenderSize.cy}, &stroke, pFill);
}

CKTPMarkupInputElement* CKTPMarkupEllipse::HitTestCore(int x, int y) {
  const int a = m_szRenderSize.cx / 2;
  const int b = m_szRenderSize.cy / 2;
  // A half-axis of 0 would divide by zero and leave a one-pixel ellipse
  // never hit: such an ellipse is treated as having no shape at all.
  if (a < 1 || b < 1) return this;
  const double dx = static_cast<double>(x) - a;
  const double dy = static_cast<double>(y) - b;
  const double d = dy * dy / (static_cast<double>(b) * b) + dx * dx / (static_cast<double>(a) * a);
  return d <= 1.0 ? this : nullptr;
}

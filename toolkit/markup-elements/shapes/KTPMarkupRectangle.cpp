/*
 * Draws a rectangle with optional rounded corners, separating the arithmetic from the painting.
 * GetRenderGeometry turns the brushes, thickness, radii and render size into plain rectangles and
 * flags, and OnRender only carries those out. The fill is painted first and the frame on top of
 * it, which the overlap between the two relies on.
 */
#include "toolkit/markup-elements/shapes/KTPMarkupRectangle.h"

#include <algorithm>

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_MARKUPCLASS(L"Rectangle", CKTPMarkupRectangle, CKTPMarkupShape)

CKTPMarkupDependencyProperty* CKTPMarkupRectangle::m_pRadiusXProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRectangle::m_pRadiusYProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupRectangle, CKTPMarkupShape)
  DISP_PROPERTY_EX_ID(CKTPMarkupRectangle, "RadiusX", 600, GetRadiusXForDispatch, SetRadiusXForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupRectangle, "RadiusY", 601, GetRadiusYForDispatch, SetRadiusYForDispatch, VT_I4)
END_DISPATCH_MAP()

void CKTPMarkupRectangle::RegisterProperties() {
  CKTPMarkupType* pOwner = CKTPMarkupRectangle::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // The radii change only how the corners look, since measuring ignores them, so a new render is
  // enough.
  m_pRadiusXProperty = Property::Register(L"RadiusX", CKTPMarkupInt::GetClassType(), pOwner,
                                          new Metadata(nullptr, ktpMarkupAffectsRender | ktpMarkupHorzDpiSensible));
  m_pRadiusYProperty = Property::Register(L"RadiusY", CKTPMarkupInt::GetClassType(), pOwner,
                                          new Metadata(nullptr, ktpMarkupAffectsRender | ktpMarkupVertDpiSensible));
}

SIZE CKTPMarkupRectangle::MeasureOverride(CKTPMarkupDrawingContext*, int cxAvailable, int cyAvailable) {
  return ApplyStretchToMeasure(SIZE{0, 0}, cxAvailable, cyAvailable);
}

// The output is reset to its defaults before the checks, so after a FALSE result it holds no
// frame, no fill and square corners. It reads m_szRenderSize and therefore needs the element to be
// arranged first.
BOOL CKTPMarkupRectangle::GetRenderGeometry(RenderGeometry* pGeometry) const {
  if (pGeometry == nullptr) return FALSE;
  *pGeometry = RenderGeometry();
  CKTPMarkupBrush* pStroke = GetStroke();
  CKTPMarkupBrush* pFill = GetFill();
  if (pStroke == nullptr && pFill == nullptr) return FALSE;
  const int cx = m_szRenderSize.cx;
  const int cy = m_szRenderSize.cy;
  if (cx <= 0 || cy <= 0) return FALSE;
  const int t = pStroke ? std::max(0, GetStrokeThickness()) : 0;

  double rx = GetIntValue(m_pRadiusXProperty, 0);
  double ry = GetIntValue(m_pRadiusYProperty, 0);
  // The corner curve has to fit between the strokes: for a width of 100 and a thickness of 10 the
  // horizontal radius is at most (100 - 10) * 0.5 = 45.
  rx = std::min(rx, (static_cast<double>(cx) - t) * 0.5);
  ry = std::min(ry, (static_cast<double>(cy) - t) * 0.5);
  // Both radii must be positive. If either is unset, or the stroke is at least as wide as its side
  // so that the limit falls to 0 or below, the corners stay square.
  if (rx > 0.0 && ry > 0.0) {
    pGeometry->bRounded = TRUE;
    double* d = pGeometry->radii.dRadii;
    // Extents along the left and right edges are vertical (ry), along the
    // top and bottom edges horizontal (rx).
    d[CKTPMarkupCornerRadii::topLeftAlongLeft] = ry;
    d[CKTPMarkupCornerRadii::topLeftAlongTop] = rx;
    d[CKTPMarkupCornerRadii::topRightAlongTop] = rx;
    d[CKTPMarkupCornerRadii::topRightAlongRight] = ry;
    d[CKTPMarkupCornerRadii::bottomRightAlongRight] = ry;
    d[CKTPMarkupCornerRadii::bottomRightAlongBottom] = rx;
    d[CKTPMarkupCornerRadii::bottomLeftAlongBottom] = rx;
    d[CKTPMarkupCornerRadii::bottomLeftAlongLeft] = ry;
  }

  pGeometry->rcFrame = RECT{0, 0, cx, cy};
  pGeometry->nThickness = t;
  if (pFill) {
    // The fill reaches under the inner half of the frame, so no gap shows between them. With a
    // thickness of 5 and a width of 100 the inset is 2 and the fill spans 2 to 98, while the frame
    // covers 0 to 5 and 95 to 100.
    const int nInset = t / 2;
    pGeometry->rcFill = RECT{nInset, nInset, KTPMarkupSaturateInt(static_cast<LONGLONG>(cx) - nInset),
                             KTPMarkupSaturateInt(static_cast<LONGLONG>(cy) - nInset)};
    // A stroke wider than the rectangle leaves nothing to fill: with a width of 50 and a thickness
    // of 60 the inset is 30, and the span from 30 to 20 counts as empty.
    pGeometry->bFill = !::IsRectEmpty(&pGeometry->rcFill);
  }
  return TRUE;
}

void CKTPMarkupRectangle::OnRender(CKTPMarkupDrawingContext* pDC) {
  RenderGeometry geometry;
  if (!GetRenderGeometry(&geometry)) return;
  const CKTPMarkupCornerRadii* pRadii = geometry.bRounded ? &geometry.radii : nullptr;
  CKTPMarkupSmoothingScope smoothing(pDC, GetSmoothingMode());
  // The fill must come before the frame, which covers the fill's outer edge.
  if (geometry.bFill) pDC->FillRectangle(geometry.rcFill, GetFill(), pRadii);
  if (geometry.nThickness > 0) {
    // A positive thickness implies a Stroke brush, as GetRenderGeometry sets 0 without one. The
    // thickness object is needed for this call only and the auto pointer releases it.
    CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(geometry.nThickness));
    pDC->DrawFrame(geometry.rcFrame, GetStroke(), pThickness, pRadii);
  }
}

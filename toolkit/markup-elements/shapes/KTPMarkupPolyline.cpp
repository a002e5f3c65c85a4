/*
 * Draws connected line segments through a point list, and optionally fills the area they enclose.
 * Measuring starts from the collection's bounds and gives a flat figure some room for its stroke
 * before stretching is applied. Rendering picks either the stored points or a stretched copy, then
 * uses that same array for the open line and for the closed fill, so the two match.
 */
#include "toolkit/markup-elements/shapes/KTPMarkupPolyline.h"

#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(L"Polyline", CKTPMarkupPolyline, CKTPMarkupShape)

CKTPMarkupDependencyProperty* CKTPMarkupPolyline::m_pPointsProperty = nullptr;

void CKTPMarkupPolyline::RegisterProperties() {
  // The property below takes its value type from this class, so the class is registered first.
  CKTPMarkupPointCollection::RegisterMarkupClass();
  m_pPointsProperty = CKTPMarkupDependencyProperty::Register(
      L"Points", CKTPMarkupPointCollection::GetClassType(), CKTPMarkupPolyline::GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure));
}

CKTPMarkupPointCollection* CKTPMarkupPolyline::GetPoints() const {
  return static_cast<CKTPMarkupPointCollection*>(
      KTPMarkupDynamicCast(CKTPMarkupPointCollection::GetClassType(), GetValue(m_pPointsProperty)));
}

SIZE CKTPMarkupPolyline::MeasureOverride(CKTPMarkupDrawingContext*, int cxAvailable, int cyAvailable) {
  const CKTPMarkupPointCollection* pPoints = GetPoints();
  if (pPoints == nullptr) return SIZE{0, 0};
  const RECT& rc = pPoints->GetBounds();
  // This is the extent rule of MeasureBounds, repeated here because the stroke must be added
  // before ApplyStretchToMeasure runs. Bounds from -5 to 10 give max(10, 15) = 15. The 64-bit
  // difference is clamped to the int range.
  SIZE sz = {KTPMarkupSaturateInt(std::max<LONGLONG>(rc.right, static_cast<LONGLONG>(rc.right) - rc.left)),
             KTPMarkupSaturateInt(std::max<LONGLONG>(rc.bottom, static_cast<LONGLONG>(rc.bottom) - rc.top))};
  if ((sz.cx == 0 || sz.cy == 0) && GetStroke()) {
    const int nHalf = KTPMarkupSaturateInt((static_cast<LONGLONG>(GetStrokeThickness()) + 1) / 2);
    // An axis that came out as 0 would leave no room for the line: points (0, 0) and (100, 0) with
    // thickness 4 measure 100 by 0, and half the stroke, (4 + 1) / 2 = 2, makes that 100 by 2.
    if (sz.cx == 0) sz.cx = nHalf;
    if (sz.cy == 0) sz.cy = nHalf;
  }
  return ApplyStretchToMeasure(sz, cxAvailable, cyAvailable);
}

void CKTPMarkupPolyline::OnRender(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupStrokeStyle stroke;
  GetStrokeStyle(&stroke);
  CKTPMarkupBrush* pFill = GetFill();
  // The thickness is 0 whenever Stroke is unset, so this leaves only when there is neither a
  // visible line nor a fill.
  if (stroke.nThickness <= 0 && pFill == nullptr) return;
  const CKTPMarkupPointCollection* pPoints = GetPoints();
  if (pPoints == nullptr) return;
  CKTPMarkupSmoothingScope smoothing(pDC, GetSmoothingMode());
  // Declared outside the branch because pArray may point at it until the last draw call.
  CKTPMarkupPointArray arrStretched;
  const CKTPMarkupPointArray* pArray = &pPoints->GetPoints();
  if (IsStretched()) {
    pPoints->GetStretchedPoints(arrStretched, m_szRenderSize.cx, m_szRenderSize.cy);
    pArray = &arrStretched;
  }
  const int nCount = static_cast<int>(pArray->GetSize());
  if (stroke.nThickness > 0) pDC->Polyline(pArray->GetData(), nCount, &stroke);
  // The closed figure is filled over the line, without a stroke of its own.
  if (pFill) pDC->Polygon(pArray->GetData(), nCount, nullptr, pFill);
}

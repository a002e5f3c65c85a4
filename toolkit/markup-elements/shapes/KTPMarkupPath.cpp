/*
 * Shows a path data object as a shape: the object arrives as element content or as the Data
 * property, gives the size through its bounds, and is handed to the drawing context for fill and
 * stroke. Without data the element measures as zero and draws nothing. Stretching never alters the
 * stored data; it draws a mapped copy instead.
 */
#include "toolkit/markup-elements/shapes/KTPMarkupPath.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"

IMPLEMENT_MARKUPCLASS(L"Path", CKTPMarkupPath, CKTPMarkupShape)

CKTPMarkupDependencyProperty* CKTPMarkupPath::m_pDataProperty = nullptr;

void CKTPMarkupPath::RegisterProperties() {
  // The path data class is registered first because its class type is the value type of the
  // property below.
  CKTPMarkupPathData::RegisterMarkupClass();
  m_pDataProperty =
      CKTPMarkupDependencyProperty::Register(L"Data", CKTPMarkupPathData::GetClassType(), CKTPMarkupPath::GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsMeasure));
}

CKTPMarkupPathData* CKTPMarkupPath::GetData() const {
  return static_cast<CKTPMarkupPathData*>(
      KTPMarkupDynamicCast(CKTPMarkupPathData::GetClassType(), GetValue(m_pDataProperty)));
}

void CKTPMarkupPath::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  if (pContent && pContent->IsKindOfType(CKTPMarkupPathData::GetClassType())) {
    // SetValue is given a reference of its own to keep; elsewhere it receives newly created
    // objects that nobody releases afterwards. Without this AddRef the property and the caller
    // would share one reference.
    pContent->AddRef();
    SetValue(m_pDataProperty, pContent);
    return;
  }
  CKTPMarkupShape::SetContentObject(pBuilder, pContent);
}

SIZE CKTPMarkupPath::MeasureOverride(CKTPMarkupDrawingContext*, int cxAvailable, int cyAvailable) {
  const CKTPMarkupPathData* pData = GetData();
  if (pData == nullptr) return SIZE{0, 0};
  return MeasureBounds(pData->GetBounds(), cxAvailable, cyAvailable);
}

void CKTPMarkupPath::OnRender(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupStrokeStyle stroke;
  GetStrokeStyle(&stroke);
  CKTPMarkupBrush* pFill = GetFill();
  if (stroke.pBrush == nullptr && pFill == nullptr) return;
  CKTPMarkupPathData* pData = GetData();
  if (pData == nullptr) return;
  if (IsStretched()) {
    // The copy is built for the current render size and released by the auto pointer at the end of
    // this block, so it lives for a single draw. If no copy comes back, nothing is drawn.
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pStretched(pData->CreateStretched(m_szRenderSize.cx, m_szRenderSize.cy));
    if (pStretched) pDC->DrawPath(pStretched, &stroke, pFill);
  } else {
    pDC->DrawPath(pData, &stroke, pFill);
  }
}

#pragma once
// What the transform tests share: GDI+ matrices made through the engine's
// bound table, a point mapped through one, and a bordered element in
// markup that holds a transform.

#include <windows.h>

#include <memory>
#include <string>

#include "toolkit/markup-elements/transforms/KTPMarkupRenderTransform.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"

namespace transforms_test {

using CMatrix = std::unique_ptr<CKTPMarkupTransformationMatrix>;

// A new identity matrix over GDI+ (the caller deletes it), NULL without
// GDI+.
inline CKTPMarkupTransformationMatrix* NewIdentity() {
  const KTPMarkupGdiPlusFunctions* pApi = KTPMarkupGetGdiPlus();
  Gdiplus::GpMatrix* pMatrix = nullptr;
  if (pApi == nullptr || pApi->GdipCreateMatrix(&pMatrix) != Gdiplus::Ok) return nullptr;
  return new CKTPMarkupGdiPlusTransformationMatrix(pMatrix, pApi);
}

// Where the matrix puts a point; (NaN, NaN) when it cannot say.
inline Gdiplus::PointF Map(const CMatrix& pMatrix, Gdiplus::PointF pt) {
  auto* pGdiPlus = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusTransformationMatrix, pMatrix.get());
  if (pGdiPlus == nullptr || pGdiPlus->GetFunctions()->GdipTransformMatrixPoints(pGdiPlus->GetMatrix(), &pt, 1) !=
                                 Gdiplus::Ok)
    return Gdiplus::PointF(NAN, NAN);
  return pt;
}

// A 40 x 20 border whose render transform holds the transform's markup.
inline std::wstring TransformedBorder(const std::wstring& transform, const std::wstring& attributes = L"") {
  return L"<Border Width='40' Height='20' " + attributes +
         L"><Border.RenderTransform><RenderTransform>" + transform +
         L"</RenderTransform></Border.RenderTransform></Border>";
}

// The element's container, or NULL.
inline CKTPMarkupRenderTransform* ContainerOf(CKTPMarkupObject* pElement) {
  if (pElement == nullptr) return nullptr;
  return static_cast<CKTPMarkupRenderTransform*>(KTPMarkupDynamicCast(
      CKTPMarkupRenderTransform::GetClassType(), pElement->GetValue(CKTPMarkupUIElement::m_pRenderTransformProperty)));
}

}  // namespace transforms_test

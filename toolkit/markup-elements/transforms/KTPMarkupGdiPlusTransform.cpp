/*
 * Turns rotate, scale, skew, translate and matrix transforms into GDI+ matrices.
 * KTPMarkupCreateGdiPlusTransformMatrix clones the current matrix, lets the transform's ApplyTo
 * modify the clone and returns it wrapped, so the current matrix is never changed. Most ApplyTo
 * methods chain their calls through CMatrixSteps, while the matrix transform multiplies in its six
 * values itself. Each step is prepended, so the last step written acts first on a point and the
 * current matrix acts last. Any failed call or non-finite number gives a null result.
 */
#include "toolkit/markup-elements/transforms/KTPMarkupGdiPlusTransform.h"

#include <cmath>

#include "toolkit/markup-elements/transforms/KTPMarkupRenderTransform.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"

IMPLEMENT_MARKUPCLASS_EX(L"RotateTransform", CKTPMarkupGdiPlusRotateTransform, CKTPMarkupRotateTransform,
                         &CKTPMarkupRotateTransform::GetClassType)
IMPLEMENT_MARKUPCLASS_EX(L"ScaleTransform", CKTPMarkupGdiPlusScaleTransform, CKTPMarkupScaleTransform,
                         &CKTPMarkupScaleTransform::GetClassType)
IMPLEMENT_MARKUPCLASS_EX(L"SkewTransform", CKTPMarkupGdiPlusSkewTransform, CKTPMarkupSkewTransform,
                         &CKTPMarkupSkewTransform::GetClassType)
IMPLEMENT_MARKUPCLASS_EX(L"TranslateTransform", CKTPMarkupGdiPlusTranslateTransform, CKTPMarkupTranslateTransform,
                         &CKTPMarkupTranslateTransform::GetClassType)
IMPLEMENT_MARKUPCLASS_EX(L"MatrixTransform", CKTPMarkupGdiPlusMatrixTransform, CKTPMarkupMatrixTransform,
                         &CKTPMarkupMatrixTransform::GetClassType)

void CKTPMarkupGdiPlusRotateTransform::RegisterProperties() {}
void CKTPMarkupGdiPlusScaleTransform::RegisterProperties() {}
void CKTPMarkupGdiPlusSkewTransform::RegisterProperties() {}
void CKTPMarkupGdiPlusTranslateTransform::RegisterProperties() {}
void CKTPMarkupGdiPlusMatrixTransform::RegisterProperties() {}

namespace {
using Gdiplus::GpMatrix;
using Gdiplus::REAL;
// Order matters: Translate(10, 0) then Scale(2, 2) maps x = 3 to 3 * 2 + 10 = 16. Appending
// instead would give (3 + 10) * 2 = 26 and break the pivot chains below.
constexpr Gdiplus::MatrixOrder kPrepend = Gdiplus::MatrixOrderPrepend;

// The matrix steps of one transform, prepended one after the other; the
// first failing call (or a value that is no finite float) stops the rest.
class CMatrixSteps {
 public:
  // Borrows both pointers and frees neither; the matrix stays with the caller even when a step
  // fails.
  CMatrixSteps(const KTPMarkupGdiPlusFunctions* pApi, GpMatrix* pMatrix) : m_pApi(pApi), m_pMatrix(pMatrix) {}

  // m_bOk is assigned only while it is still true, so a later success cannot hide an earlier
  // failure.
  CMatrixSteps& Translate(double x, double y) {
    if (Check(x, y)) m_bOk = m_pApi->GdipTranslateMatrix(m_pMatrix, Real(x), Real(y), kPrepend) == Gdiplus::Ok;
    return *this;
  }
  CMatrixSteps& Rotate(double dAngle) {
    // GDI+ takes this angle in degrees. The 0.0 only fills the second argument of Check.
    if (Check(dAngle, 0.0)) m_bOk = m_pApi->GdipRotateMatrix(m_pMatrix, Real(dAngle), kPrepend) == Gdiplus::Ok;
    return *this;
  }
  CMatrixSteps& Scale(double x, double y) {
    if (Check(x, y)) m_bOk = m_pApi->GdipScaleMatrix(m_pMatrix, Real(x), Real(y), kPrepend) == Gdiplus::Ok;
    return *this;
  }
  // The factors are the angles over 45, computed in float.
  CMatrixSteps& Shear(double dAngleX, double dAngleY) {
    // GDI+ expects shear factors, not angles. 45 becomes 1, which moves x by the full y; 22.5
    // becomes 0.5, where a tangent would give about 0.414.
    if (Check(dAngleX, dAngleY))
      m_bOk = m_pApi->GdipShearMatrix(m_pMatrix, Real(dAngleX) / 45.0f, Real(dAngleY) / 45.0f, kPrepend) == Gdiplus::Ok;
    return *this;
  }
  BOOL Ok() const { return m_bOk; }

 private:
  static REAL Real(double d) { return static_cast<REAL>(d); }
  // Values beyond the float range become infinities there, and GDI+ would
  // carry them into every coordinate it maps.
  BOOL Check(double a, double b) {
    // The test is made after narrowing: 1e39 is finite as a double but exceeds the float maximum
    // of about 3.4e38, so it fails here.
    if (m_bOk && !(std::isfinite(Real(a)) && std::isfinite(Real(b)))) m_bOk = FALSE;
    return m_bOk;
  }

  const KTPMarkupGdiPlusFunctions* m_pApi;
  GpMatrix* m_pMatrix;
  BOOL m_bOk = TRUE;
};

// The pivot of the transform's container, (0, 0) without one.
void OriginOf(const CKTPMarkupTransform* pTransform, double* px, double* py) {
  const CKTPMarkupRenderTransform* pOwner = pTransform->GetOwner();
  *px = pOwner ? pOwner->GetOriginX() : 0.0;
  *py = pOwner ? pOwner->GetOriginY() : 0.0;
}

// Finite inputs do not guarantee a finite product: a scale of 1e30 on a matrix already scaled by
// 1e30 overflows float. The finished matrix is therefore checked too, and one that cannot be read
// counts as a failure.
BOOL IsFiniteMatrix(const KTPMarkupGdiPlusFunctions* pApi, GpMatrix* pMatrix) {
  REAL elements[6] = {};
  if (pApi->GdipGetMatrixElements(pMatrix, elements) != Gdiplus::Ok) return FALSE;
  for (REAL f : elements) {
    if (!std::isfinite(f)) return FALSE;
  }
  return TRUE;
}
}  // namespace

CKTPMarkupTransformationMatrix* KTPMarkupCreateGdiPlusTransformMatrix(const CKTPMarkupGdiPlusTransformObjectImpl* pImpl,
                                                                      CKTPMarkupTransformationMatrix* pCurrent) {
  // The downcast gives null for a matrix of another kind, so only a GDI+ matrix gets past the next
  // check.
  auto* pGdiPlusCurrent = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusTransformationMatrix, pCurrent);
  if (pImpl == nullptr || pGdiPlusCurrent == nullptr || pGdiPlusCurrent->GetMatrix() == nullptr) return nullptr;
  const KTPMarkupGdiPlusFunctions* pApi = pGdiPlusCurrent->GetFunctions();
  GpMatrix* pClone = nullptr;
  if (pApi->GdipCloneMatrix(pGdiPlusCurrent->GetMatrix(), &pClone) != Gdiplus::Ok || pClone == nullptr) return nullptr;
  if (!pImpl->ApplyTo(pApi, pClone) || !IsFiniteMatrix(pApi, pClone)) {
    // Until it is wrapped, the clone belongs to this function, so a failed or partly applied one
    // has to be deleted here.
    pApi->GdipDeleteMatrix(pClone);
    return nullptr;
  }
  return new CKTPMarkupGdiPlusTransformationMatrix(pClone, pApi);
}

// Moves the pivot to the origin, rotates and moves back, read from the end of the chain. With
// centre (10, 0), no container pivot and an angle of 90, (12, 0) becomes (2, 0), then (0, 2), then
// (10, 2).
BOOL CKTPMarkupGdiPlusRotateTransform::ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, GpMatrix* pMatrix) const {
  double ox = 0.0, oy = 0.0;
  OriginOf(this, &ox, &oy);
  const double cx = GetCenterX(), cy = GetCenterY();
  return CMatrixSteps(pApi, pMatrix).Translate(ox, oy).Translate(cx, cy).Rotate(GetAngle()).Translate(-cx, -cy)
      .Translate(-ox, -oy)
      .Ok();
}

// The pivot is the one point that stays put: with centre x = 10 and a factor of 2, x = 10 remains
// 10 and x = 12 becomes 14.
BOOL CKTPMarkupGdiPlusScaleTransform::ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, GpMatrix* pMatrix) const {
  double ox = 0.0, oy = 0.0;
  OriginOf(this, &ox, &oy);
  const double cx = GetCenterX(), cy = GetCenterY();
  return CMatrixSteps(pApi, pMatrix).Translate(ox, oy).Translate(cx, cy).Scale(GetScaleX(), GetScaleY())
      .Translate(-cx, -cy)
      .Translate(-ox, -oy)
      .Ok();
}

// Shear grows with the distance from the pivot. With centre (0, 10) and an X angle of 45, (0, 10)
// stays and (0, 30) moves to (20, 30).
BOOL CKTPMarkupGdiPlusSkewTransform::ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, GpMatrix* pMatrix) const {
  double ox = 0.0, oy = 0.0;
  OriginOf(this, &ox, &oy);
  const double cx = GetCenterX(), cy = GetCenterY();
  return CMatrixSteps(pApi, pMatrix).Translate(ox, oy).Translate(cx, cy).Shear(GetAngleX(), GetAngleY())
      .Translate(-cx, -cy)
      .Translate(-ox, -oy)
      .Ok();
}

// Needs no pivot, since shifting to it and back would cancel out around a plain translation.
BOOL CKTPMarkupGdiPlusTranslateTransform::ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, GpMatrix* pMatrix) const {
  return CMatrixSteps(pApi, pMatrix).Translate(GetX(), GetY()).Ok();
}

BOOL CKTPMarkupGdiPlusMatrixTransform::ApplyTo(const KTPMarkupGdiPlusFunctions* pApi, GpMatrix* pMatrix) const {
  const CKTPMarkupDoubleCollection* pValues = GetMatrix();
  // Fewer than six values is a failure; values after the sixth are ignored.
  if (pValues == nullptr || pValues->GetCount() < 6) return FALSE;
  const float* m = pValues->GetData();
  for (int i = 0; i < 6; ++i) {
    // These values bypass CMatrixSteps, so they need their own finite check.
    if (!std::isfinite(m[i])) return FALSE;
  }
  GpMatrix* pStep = nullptr;
  if (pApi->GdipCreateMatrix2(m[0], m[1], m[2], m[3], m[4], m[5], &pStep) != Gdiplus::Ok || pStep == nullptr)
    return FALSE;
  // Prepended like the other steps, so this matrix acts on a point before the current one. The
  // result is kept first so that the temporary matrix is deleted on success and failure alike.
  const BOOL bOk = pApi->GdipMultiplyMatrix(pMatrix, pStep, kPrepend) == Gdiplus::Ok;
  pApi->GdipDeleteMatrix(pStep);
  return bOk;
}

/*
 * Scales one child to fit the space it is given, without the child knowing. Measuring passes the
 * offered space through; arranging picks the child's natural size, asks KTPMarkupViewboxTargetSize
 * for the size to show it at, and stores the resulting scale and offset in members. The child
 * itself is arranged unscaled at the origin, and PushRenderTransform later turns the stored
 * numbers into a GDI+ matrix for drawing. An arrange therefore has to come before a render for the
 * matrix to be meaningful, and a changed stretch mode shows after the next arrange.
 */
#include "toolkit/markup-elements/decorators/KTPMarkupViewbox.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS_EX(L"Viewbox", CKTPMarkupViewbox, CKTPMarkupDecorator, &CKTPMarkupFrameworkElement::GetClassType)

CKTPMarkupDependencyProperty* CKTPMarkupViewbox::m_pStretchProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupViewbox, CKTPMarkupDecorator)
  DISP_PROPERTY_EX_ID(CKTPMarkupViewbox, "Stretch", 501, GetStretchForDispatch, SetStretchForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupViewbox, "Child", 502, GetChildForDispatch, SetChildForDispatch, VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
constexpr int kStretchNone = 0;
constexpr int kStretchFill = 1;
constexpr int kStretchUniform = 2;
constexpr int kStretchUniformToFill = 3;
constexpr int kAuto = 0x7FFFFFFF;

// a * b / c in 64 bits, truncated toward zero and saturated to an int.
int MulDivTruncate(int a, int b, int c) { return KTPMarkupSaturateInt(static_cast<LONGLONG>(a) * b / c); }

// An explicit length, or -1 when unset or "Auto".
int ExplicitLength(int nValue) { return nValue == kAuto ? -1 : nValue; }
}  // namespace

// Child 200 x 100 in a final size of 300 x 300: None gives 200 x 100, Fill 300 x 300, Uniform 300
// x 150 and UniformToFill 600 x 300. The sides cx and cy are used as divisors, so callers must
// rule out zero first.
SIZE KTPMarkupViewboxTargetSize(int nStretch, int cx, int cy, int fw, int fh, SIZE szExplicit, BOOL* pbClip) {
  int tw = 0;
  int th = 0;
  BOOL bClip = FALSE;
  switch (nStretch) {
    case kStretchNone:
      tw = cx;
      th = cy;
      // Both explicit sides must be set before None clips: an explicit 50 x 80 around a 100 x 60
      // child clips because 50 is less than 100, while a width of 50 alone does not.
      bClip = szExplicit.cx > 0 && szExplicit.cy > 0 && (szExplicit.cx < cx || szExplicit.cy < cy);
      break;
    case kStretchFill:
      tw = fw;
      th = fh;
      break;
    case kStretchUniform: {
      // The largest size of the child's proportions inside the final size.
      bool bHeightCase = true;
      // A final size no wider than high tries the full width first. For a 200 x 100 child in 300 x
      // 300 the height becomes 100 * 300 / 200 = 150, which fits, so the width case is settled
      // here and the height case is skipped.
      if (fw <= fh) {
        th = MulDivTruncate(cy, fw, cx);
        if (th > fh)
          th = fh;
        else if (th < fh)
          tw = fw, bHeightCase = false;
      } else {
        th = fh;
      }
      if (bHeightCase) {
        tw = MulDivTruncate(cx, th, cy);
        // The full height made the child too wide, so the width rules instead: a 400 x 100 child
        // in 300 x 200 first gets 800 x 200, then 300 x 75.
        if (tw > fw) tw = fw, th = MulDivTruncate(cy, fw, cx);
      }
      break;
    }
    case kStretchUniformToFill: {
      // The smallest size of the child's proportions covering the final
      // size; a square final size takes the height's way.
      bool bHeightCase = true;
      if (fw > fh) {
        th = MulDivTruncate(cy, fw, cx);
        if (th < fh)
          th = fh;
        else if (th > fh)
          tw = fw, bHeightCase = false;
      } else {
        th = fh;
      }
      if (bHeightCase) {
        tw = MulDivTruncate(cx, th, cy);
        // Mirror image of the Uniform check: the result may not be narrower than the final size. A
        // 100 x 200 child in 300 x 300 first gets 150 x 300, then 300 x 600.
        if (tw < fw) tw = fw, th = MulDivTruncate(cy, fw, cx);
      }
      bClip = TRUE;
      break;
    }
    default:
      break;
  }
  if (pbClip) *pbClip = bClip;
  return SIZE{tw, th};
}

void CKTPMarkupViewbox::RegisterProperties() {
  // The enum class is registered first because its type and a default value of it are needed for
  // the property below.
  CKTPMarkupEnum::RegisterMarkupClass();
  m_pStretchProperty = CKTPMarkupDependencyProperty::Register(
      L"Stretch", CKTPMarkupEnum::GetClassType(), CKTPMarkupViewbox::GetClassType(),
      new CKTPMarkupPropertyMetadata(CKTPMarkupEnum::CreateValue(kStretchUniform), &KTPMarkupConvertStretch,
                                     ktpMarkupAffectsMeasure));
}

int CKTPMarkupViewbox::GetStretch() const {
  auto* pStretch =
      static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pStretchProperty)));
  return pStretch ? pStretch->GetValue() : kStretchUniform;
}

SIZE CKTPMarkupViewbox::GetExplicitSize() const {
  const int cx = ExplicitLength(GetWidth(-1));
  const int cy = ExplicitLength(GetHeight(-1));
  // Unset and "Auto" both arrive as -1 and become 0, which the None test in
  // KTPMarkupViewboxTargetSize reads as not set.
  return SIZE{cx < 0 ? 0 : cx, cy < 0 ? 0 : cy};
}

SIZE CKTPMarkupViewbox::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  CKTPMarkupUIElement* pChild = GetChild();
  if (pChild == nullptr) return SIZE{};
  // The child is offered the viewbox's own space, not unbounded space: what
  // it wants there is what gets scaled.
  pChild->Measure(pDC, cxAvailable, cyAvailable);
  return pChild->GetDesiredSize();
}

SIZE CKTPMarkupViewbox::ArrangeOverride(int cx, int cy) {
  const SIZE szFinal = {cx, cy};
  CKTPMarkupUIElement* pChild = GetChild();
  if (pChild == nullptr || cx == 0 || cy == 0) return szFinal;

  SIZE szContent = pChild->GetDesiredSize();
  if (auto* pElement = static_cast<CKTPMarkupFrameworkElement*>(
          KTPMarkupDynamicCast(CKTPMarkupFrameworkElement::GetClassType(), pChild))) {
    const int nWidth = ExplicitLength(pElement->GetWidth(-1));
    const int nHeight = ExplicitLength(pElement->GetHeight(-1));
    // One explicit side alone is not used: with a width but no height the desired size stands for
    // both.
    if (nWidth >= 0 && nHeight >= 0) szContent = SIZE{nWidth, nHeight};
  }
  // Both sides are divisors in the target size and in the scale, so an empty child ends the
  // arrange here, with the scale and offset left as they were.
  if (szContent.cx <= 0 || szContent.cy <= 0) return szFinal;

  BOOL bClip = FALSE;
  const SIZE szTarget =
      KTPMarkupViewboxTargetSize(GetStretch(), szContent.cx, szContent.cy, cx, cy, GetExplicitSize(), &bClip);
  m_fScaleX = static_cast<float>(szTarget.cx) / static_cast<float>(szContent.cx);
  m_fScaleY = static_cast<float>(szTarget.cy) / static_cast<float>(szContent.cy);
  // Half the leftover space goes on each side. A 300 x 150 target in 300 x 300 gets the offset (0,
  // 75); a 600 x 300 target gets (-150, 0), so the overflow is cut evenly left and right.
  m_fOffsetX = static_cast<float>(cx * 0.5 - szTarget.cx * 0.5);
  m_fOffsetY = static_cast<float>(cy * 0.5 - szTarget.cy * 0.5);

  // The mode decides the clip; a value written in markup does not stay.
  if (GetClipToBounds() != bClip) SetValue(m_pClipToBoundsProperty, bClip ? KTPMarkupCreateTrueValue() : KTPMarkupCreateFalseValue());

  // The child keeps its natural coordinates; arranging it at the target size would scale it twice
  // once the render transform applies.
  pChild->Arrange(RECT{0, 0, szContent.cx, szContent.cy});
  return szFinal;
}

CKTPMarkupRenderTransformState CKTPMarkupViewbox::PushRenderTransform(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupRenderTransformState state = {};
  if (pDC == nullptr) return state;
  // The old matrix is recorded before any early return, so each failure below returns a state with
  // the saved matrix, no new one, and the drawing context unchanged.
  state.pSavedMatrix = pDC->GetTransformationMatrix();
  auto* pSaved = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusTransformationMatrix, state.pSavedMatrix);
  const KTPMarkupGdiPlusFunctions* pApi = pSaved ? pSaved->GetFunctions() : nullptr;
  if (pApi == nullptr || pSaved->GetMatrix() == nullptr) return state;

  Gdiplus::GpMatrix* pMatrix = nullptr;
  // Work goes into a clone, because the saved matrix must stay as it is to be put back after
  // drawing.
  if (pApi->GdipCloneMatrix(pSaved->GetMatrix(), &pMatrix) != Gdiplus::Ok || pMatrix == nullptr) return state;
  // With prepending, the operation added last acts first on a point: scale, then offset, then the
  // old matrix. With scale 1.5 and offset (0, 75), child point (200, 100) goes to (300, 225)
  // before the old matrix applies. Swapping the two calls would scale the offset too.
  if (pApi->GdipTranslateMatrix(pMatrix, m_fOffsetX, m_fOffsetY, Gdiplus::MatrixOrderPrepend) != Gdiplus::Ok ||
      pApi->GdipScaleMatrix(pMatrix, m_fScaleX, m_fScaleY, Gdiplus::MatrixOrderPrepend) != Gdiplus::Ok) {
    // No wrapper object holds the clone yet, so it must be deleted by hand on this path.
    pApi->GdipDeleteMatrix(pMatrix);
    return state;
  }
  state.pNewMatrix = new CKTPMarkupGdiPlusTransformationMatrix(pMatrix, pApi);
  pDC->SetTransformationMatrix(state.pNewMatrix);
  SetRenderMatrix(state.pNewMatrix);
  return state;
}

// ---- automation ------------------------------------------------------------------------

void CKTPMarkupViewbox::SetStretchForDispatch(long nValue) {
  SetValue(m_pStretchProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

LPDISPATCH CKTPMarkupViewbox::GetChildForDispatch() {
  CKTPMarkupUIElement* pChild = GetChild();
  // TRUE adds a reference for the automation caller, who releases it.
  return pChild ? pChild->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupViewbox::SetChildForDispatch(LPDISPATCH p) {
  auto* pChild = static_cast<CKTPMarkupUIElement*>(KTPMarkupDispatchCast(CKTPMarkupUIElement::GetClassType(), p, TRUE));
  // On success the reference from the cast now belongs to the viewbox; on refusal it is still held
  // here and is released before the error is raised.
  if (SetChild(pChild)) return;
  pChild->Release();
  AfxThrowOleException(E_INVALIDARG);
}

/*
 * Lays out and paints a frame, a padding and a background around the decorator's single child.
 * Measuring takes the frame and padding off the offered space, asks the child, and adds them back
 * to its answer; arranging deflates the final area by the same two thicknesses. Painting uses the
 * border widths but not the padding, so the background also covers the padded area. Coordinates
 * are relative to the border's own top-left corner. The script setters pass on objects with a
 * reference already added, which SetValue and SetChild take over.
 */
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"

#include <algorithm>

#include "platform/ole/OleException.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdi/KTPMarkupCornerRadii.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

// The last argument names the framework element as the base type, because the decorator in between
// is declared with IMPLEMENT_DYNAMIC only and not as a markup class.
IMPLEMENT_MARKUPCLASS_EX(L"Border", CKTPMarkupBorder, CKTPMarkupDecorator, &CKTPMarkupFrameworkElement::GetClassType)

CKTPMarkupDependencyProperty* CKTPMarkupBorder::m_pBackgroundProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupBorder::m_pPaddingProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupBorder::m_pBorderThicknessProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupBorder::m_pBorderBrushProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupBorder::m_pCornerRadiusProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupBorder, CKTPMarkupDecorator)
  DISP_PROPERTY_EX_ID(CKTPMarkupBorder, "Background", 500, GetBackgroundForDispatch, SetBackgroundForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupBorder, "BorderThickness", 501, GetBorderThicknessForDispatch,
                      SetBorderThicknessForDispatch, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupBorder, "Padding", 502, GetPaddingForDispatch, SetPaddingForDispatch, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupBorder, "BorderBrush", 503, GetBorderBrushForDispatch, SetBorderBrushForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupBorder, "CornerRadius", 504, GetCornerRadiusForDispatch, SetCornerRadiusForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupBorder, "Child", 505, GetChildForDispatch, SetChildForDispatch, VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
int Saturate(LONGLONG n) { return KTPMarkupSaturateInt(n); }

// The horizontal and vertical sums of the border widths and the padding.
SIZE FrameSize(const CKTPMarkupThickness* pBorder, const CKTPMarkupThickness* pPadding) {
  // Summed in 64 bits and clamped once at the end, since four int sides can exceed the int range.
  // A border of 1 on every side with a padding of 4, 2, 4, 2 gives cx = 2 + 8 = 10 and cy = 2 + 4
  // = 6. A NULL thickness counts as zeros.
  LONGLONG cx = 0, cy = 0;
  for (const CKTPMarkupThickness* p : {pBorder, pPadding}) {
    if (p == nullptr) continue;
    cx += static_cast<LONGLONG>(p->GetLeft()) + p->GetRight();
    cy += static_cast<LONGLONG>(p->GetTop()) + p->GetBottom();
  }
  return SIZE{Saturate(cx), Saturate(cy)};
}

// One side is enough: a thickness of 0, 0, 0, 1 still draws a frame, and a single corner radius
// still makes the shape rounded.
bool HasNonZeroSide(const CKTPMarkupThickness* p) {
  return p && (p->GetLeft() != 0 || p->GetTop() != 0 || p->GetRight() != 0 || p->GetBottom() != 0);
}
}  // namespace

void CKTPMarkupBorder::RegisterProperties() {
  // Both value classes are registered first, because the properties below use their class types
  // and take default values from the thickness class.
  CKTPMarkupBrush::RegisterMarkupClass();
  CKTPMarkupThickness::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupBorder::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // Border widths and padding enter MeasureOverride, so a change of them has to measure again. The
  // radii below only alter the drawing and need no more than a repaint. Both sets are marked as
  // depending on the DPI.
  constexpr int kLengths = ktpMarkupAffectsMeasure | ktpMarkupHorzDpiSensible | ktpMarkupVertDpiSensible;
  constexpr int kRadii = ktpMarkupAffectsRender | ktpMarkupHorzDpiSensible | ktpMarkupVertDpiSensible;
  m_pBackgroundProperty = Property::Register(L"Background", CKTPMarkupBrush::GetClassType(), pOwner,
                                             new Metadata(nullptr, ktpMarkupAffectsRender));
  m_pPaddingProperty = Property::Register(L"Padding", CKTPMarkupThickness::GetClassType(), pOwner,
                                          new Metadata(CKTPMarkupThickness::CreateValue(), kLengths));
  m_pBorderThicknessProperty = Property::Register(L"BorderThickness", CKTPMarkupThickness::GetClassType(), pOwner,
                                                  new Metadata(CKTPMarkupThickness::CreateValue(), kLengths));
  m_pBorderBrushProperty = Property::Register(L"BorderBrush", CKTPMarkupBrush::GetClassType(), pOwner,
                                              new Metadata(nullptr, ktpMarkupAffectsRender));
  m_pCornerRadiusProperty = Property::Register(L"CornerRadius", CKTPMarkupThickness::GetClassType(), pOwner,
                                               new Metadata(CKTPMarkupThickness::CreateValue(), kRadii));
}

// ---- values ---------------------------------------------------------------------

CKTPMarkupBrush* CKTPMarkupBorder::GetBackground() const {
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pBackgroundProperty)));
}

CKTPMarkupBrush* CKTPMarkupBorder::GetBorderBrush() const {
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pBorderBrushProperty)));
}

CKTPMarkupThickness* CKTPMarkupBorder::GetBorderThickness() const {
  return static_cast<CKTPMarkupThickness*>(
      KTPMarkupDynamicCast(CKTPMarkupThickness::GetClassType(), GetValue(m_pBorderThicknessProperty)));
}

CKTPMarkupThickness* CKTPMarkupBorder::GetPadding() const {
  return static_cast<CKTPMarkupThickness*>(
      KTPMarkupDynamicCast(CKTPMarkupThickness::GetClassType(), GetValue(m_pPaddingProperty)));
}

CKTPMarkupThickness* CKTPMarkupBorder::GetCornerRadius() const {
  return static_cast<CKTPMarkupThickness*>(
      KTPMarkupDynamicCast(CKTPMarkupThickness::GetClassType(), GetValue(m_pCornerRadiusProperty)));
}

// ---- layout and drawing ---------------------------------------------------------------

SIZE CKTPMarkupBorder::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  // With a frame of 10 by 6 and 100 by 50 available, the child is offered 90 by 44; if it wants 40
  // by 20, the result is 50 by 26. Space smaller than the frame offers the child 0, never a
  // negative size. Without a child the frame alone is the desired size.
  const SIZE szFrame = FrameSize(GetBorderThickness(), GetPadding());
  CKTPMarkupUIElement* pChild = GetChild();
  if (pChild == nullptr) return szFrame;
  // Plain subtraction: an unbounded size stays very large.
  pChild->Measure(pDC, std::max(0, Saturate(static_cast<LONGLONG>(cxAvailable) - szFrame.cx)),
                  std::max(0, Saturate(static_cast<LONGLONG>(cyAvailable) - szFrame.cy)));
  const SIZE szChild = pChild->GetDesiredSize();
  return SIZE{Saturate(static_cast<LONGLONG>(szChild.cx) + szFrame.cx),
              Saturate(static_cast<LONGLONG>(szChild.cy) + szFrame.cy)};
}

SIZE CKTPMarkupBorder::ArrangeOverride(int cx, int cy) {
  if (CKTPMarkupUIElement* pChild = GetChild()) {
    // The border comes off first and the padding off what remains, the same two thicknesses that
    // measuring added.
    const CRect rcInner = CKTPMarkupThickness::DeflateRect(
        CKTPMarkupThickness::DeflateRect(CRect(0, 0, cx, cy), GetBorderThickness()), GetPadding());
    pChild->Arrange(rcInner);
  }
  // The whole given area is taken, with or without a child, so the frame is painted around all of
  // it and not just around the child.
  return SIZE{cx, cy};
}

void CKTPMarkupBorder::OnRender(CKTPMarkupDrawingContext* pDC) {
  const int cx = m_szRenderSize.cx;
  const int cy = m_szRenderSize.cy;
  CKTPMarkupBrush* pBorderBrush = GetBorderBrush();
  CKTPMarkupBrush* pBackground = GetBackground();
  // Nothing to paint without an area or without at least one brush; below this, each brush may
  // still be NULL on its own.
  if (cx <= 0 || cy <= 0 || (pBorderBrush == nullptr && pBackground == nullptr)) return;

  const CKTPMarkupThickness* pCorners = GetCornerRadius();
  const bool bRounded = HasNonZeroSide(pCorners);
  CKTPMarkupCornerRadii radii;
  if (bRounded)
    radii = CKTPMarkupCornerRadii(pCorners->GetLeft(), pCorners->GetTop(), pCorners->GetRight(), pCorners->GetBottom());

  const CKTPMarkupThickness* pBorder = GetBorderThickness();
  // Must come before the background is filled: the frame needs the full radii, and the code below
  // shrinks the same radii object in place. Square corners are passed as NULL.
  if (pBorderBrush && HasNonZeroSide(pBorder))
    pDC->DrawFrame(RECT{0, 0, cx, cy}, pBorderBrush, pBorder, bRounded ? &radii : nullptr);

  if (pBackground == nullptr) return;
  // The background is inset by the border widths even when no border brief is set, so a thickness
  // without a BorderBrush leaves an unpainted ring. With 100 by 50 and a border of 2 on every
  // side, the fill is (2, 2, 98, 48).
  const int nLeft = pBorder ? pBorder->GetLeft() : 0;
  const int nTop = pBorder ? pBorder->GetTop() : 0;
  const int nRight = pBorder ? pBorder->GetRight() : 0;
  const int nBottom = pBorder ? pBorder->GetBottom() : 0;
  const RECT rcInner = {nLeft, nTop, Saturate(static_cast<LONGLONG>(cx) - nRight),
                        Saturate(static_cast<LONGLONG>(cy) - nBottom)};
  // Borders that meet or overlap leave nothing to fill: at a width of 10 with 5 on both sides,
  // left and right are both 5.
  if (rcInner.right <= rcInner.left || rcInner.bottom <= rcInner.top) return;
  if (bRounded) {
    // Inside the frame the corners are smaller by half the border's width
    // (the left side's, for every corner).
    const double dInset = nLeft * 0.5;
    // With a left border of 4 the inset is 2: a radius of 10 becomes 8, and a radius of 1 stops at
    // 0 instead of going negative.
    for (double& d : radii.dRadii) d = std::max(0.0, d - dInset);
  }
  pDC->FillRectangle(rcInner, pBackground, bRounded ? &radii : nullptr);
}

CKTPMarkupInputElement* CKTPMarkupBorder::HitTestCore(int, int) {
  // The point is ignored, so the areas cut off by rounded corners count as hit as well. A
  // BorderBrush alone does not make the border hit.
  return GetValue(m_pBackgroundProperty) ? this : nullptr;
}

// ---- automation ------------------------------------------------------------------------

LPDISPATCH CKTPMarkupBorder::GetValueForDispatch(CKTPMarkupDependencyProperty* pProperty) {
  // The script receives a reference of its own; an unset property gives NULL.
  CKTPMarkupObject* pValue = GetValue(pProperty);
  return pValue ? pValue->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupBorder::SetBackgroundForDispatch(LPDISPATCH p) {
  // TRUE asks the cast for an added reference, which the property store then takes over. The other
  // property setters below work in the same way.
  SetValue(m_pBackgroundProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), p, TRUE));
}

void CKTPMarkupBorder::SetBorderThicknessForDispatch(LPDISPATCH p) {
  SetValue(m_pBorderThicknessProperty, KTPMarkupDispatchCast(CKTPMarkupThickness::GetClassType(), p, TRUE));
}

void CKTPMarkupBorder::SetPaddingForDispatch(LPDISPATCH p) {
  SetValue(m_pPaddingProperty, KTPMarkupDispatchCast(CKTPMarkupThickness::GetClassType(), p, TRUE));
}

void CKTPMarkupBorder::SetBorderBrushForDispatch(LPDISPATCH p) {
  SetValue(m_pBorderBrushProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), p, TRUE));
}

void CKTPMarkupBorder::SetCornerRadiusForDispatch(LPDISPATCH p) {
  SetValue(m_pCornerRadiusProperty, KTPMarkupDispatchCast(CKTPMarkupThickness::GetClassType(), p, TRUE));
}

LPDISPATCH CKTPMarkupBorder::GetChildForDispatch() {
  CKTPMarkupUIElement* pChild = GetChild();
  return pChild ? pChild->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupBorder::SetChildForDispatch(LPDISPATCH p) {
  auto* pChild = static_cast<CKTPMarkupUIElement*>(KTPMarkupDispatchCast(CKTPMarkupUIElement::GetClassType(), p, TRUE));
  // SetChild takes over the reference only when it succeeds. It accepts NULL, so pChild is not
  // NULL after a refusal, and the reference has to be released before the throw, which does not
  // return.
  if (SetChild(pChild)) return;
  pChild->Release();
  AfxThrowOleException(E_INVALIDARG);
}

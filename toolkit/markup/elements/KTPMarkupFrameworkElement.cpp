/*
 * Sizes an element and places it in the slot its parent gives it. MeasureCore takes the margin off
 * the room offered, holds the rest within the width and height limits, asks MeasureOverride for
 * the content and reports the size wanted. ArrangeCore starts from what that left behind (the
 * limits, the unclipped size, the clip flag), picks the size for ArrangeOverride and works out the
 * visual offset; GetLayoutClip then reads the results of both, so the order is measure, arrange,
 * clip. The inputs are dependency properties, and OnPropertyChanged turns a change of one into a
 * request for new layout or drawing.
 */
#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

#include <algorithm>

#include "platform/ole/OleException.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_MARKUPCLASS(L"FrameworkElement", CKTPMarkupFrameworkElement, CKTPMarkupUIElement)

CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pMarginProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pVerticalAlignmentProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pWidthProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pHeightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pMinWidthProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pMinHeightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pMaxWidthProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pMaxHeightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupFrameworkElement::m_pTagProperty = nullptr;

// The ids are written out, so an entry keeps its number when others are added or moved.
BEGIN_DISPATCH_MAP(CKTPMarkupFrameworkElement, CKTPMarkupUIElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "MinWidth", 400, GetMinWidthForDispatch, SetMinWidthForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "Width", 401, GetWidthForDispatch, SetWidthForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "MaxWidth", 402, GetMaxWidthForDispatch, SetMaxWidthForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "MinHeight", 403, GetMinHeightForDispatch, SetMinHeightForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "Height", 404, GetHeightForDispatch, SetHeightForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "MaxHeight", 405, GetMaxHeightForDispatch, SetMaxHeightForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "Margin", 406, GetMarginForDispatch, SetMarginForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "HorizontalAlignment", 407, GetHorizontalAlignmentForDispatch,
                      SetHorizontalAlignmentForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "VerticalAlignment", 408, GetVerticalAlignmentForDispatch,
                      SetVerticalAlignmentForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupFrameworkElement, "Tag", 409, GetTagForDispatch, SetTagForDispatch, VT_VARIANT)
END_DISPATCH_MAP()

namespace {
// The largest int means "no limit" for a maximum and "no explicit size" for a width or height.
constexpr int kUnbounded = 0x7FFFFFFF;

int Saturate(LONGLONG nValue) { return KTPMarkupSaturateInt(nValue); }

// An unset value, or one that is no integer, answers nUnset, so each getter chooses its own
// default: 0 for a minimum, kUnbounded for a maximum.
int IntOf(CKTPMarkupObject* pValue, int nUnset) {
  auto* pInt = static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pValue));
  return pInt ? pInt->GetValue() : nUnset;
}

CKTPMarkupEnum* EnumOf(CKTPMarkupObject* pValue) {
  return static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pValue));
}

// The two sums of a thickness, saturated.
SIZE MarginSums(const CKTPMarkupThickness* pMargin) {
  if (pMargin == nullptr) return SIZE{};
  return SIZE{KTPMarkupAddSaturated(pMargin->GetLeft(), pMargin->GetRight()),
              KTPMarkupAddSaturated(pMargin->GetTop(), pMargin->GetBottom())};
}
}  // namespace

// Adds in 64 bits and then clamps: 0x7FFFFFFF plus 10 stays 0x7FFFFFFF instead of turning
// negative.
int KTPMarkupAddSaturated(int a, int b) { return Saturate(static_cast<LONGLONG>(a) + b); }

// Takes a length off the room available without going below zero: 100 less 30 is 70, 100 less 130
// is 0, and 100 less a negative margin of -20 is 120. Room above 0x3FFFFFFF counts as unbounded
// and stays so, otherwise an unlimited measure would turn into a huge but finite one at the first
// margin.
int KTPMarkupSubtractLength(int nAvailable, int nLength) {
  if (nAvailable > 0x3FFFFFFF || nLength < -0x3FFFFFFF) return kUnbounded;
  const LONGLONG nDifference = static_cast<LONGLONG>(nAvailable) - nLength;
  return nDifference < 0 ? 0 : Saturate(nDifference);
}

// The value classes are registered first, because their types are passed to Register below and the
// default margin is created on the spot.
void CKTPMarkupFrameworkElement::RegisterProperties() {
  CKTPMarkupThickness::RegisterMarkupClass();
  CKTPMarkupInt::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupFrameworkElement::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // A horizontal length carries the horizontal DPI flag and a vertical one the vertical flag; the
  // margin has sides in both directions and takes both.
  constexpr int kHorizontalLength = ktpMarkupAffectsMeasure | ktpMarkupHorzDpiSensible;
  constexpr int kVerticalLength = ktpMarkupAffectsMeasure | ktpMarkupVertDpiSensible;
  // The margin is the one property here with a default value. The others start with none, and the
  // getters and the HasAlignment tests depend on telling "none" from a set value.
  m_pMarginProperty =
      Property::Register(L"Margin", CKTPMarkupThickness::GetClassType(), pOwner,
                         new Metadata(CKTPMarkupThickness::CreateValue(), kHorizontalLength | kVerticalLength));
  // Alignment asks for an arrange and no measure: MeasureCore does not read it, so the desired
  // size stays the same.
  m_pHorizontalAlignmentProperty =
      Property::Register(L"HorizontalAlignment", CKTPMarkupEnum::GetClassType(), pOwner,
                         new Metadata(nullptr, &KTPMarkupConvertHorizontalAlignment, ktpMarkupAffectsArrange));
  m_pVerticalAlignmentProperty =
      Property::Register(L"VerticalAlignment", CKTPMarkupEnum::GetClassType(), pOwner,
                         new Metadata(nullptr, &KTPMarkupConvertVerticalAlignment, ktpMarkupAffectsArrange));
  m_pWidthProperty = Property::Register(L"Width", CKTPMarkupInt::GetClassType(), pOwner,
                                        new Metadata(nullptr, &KTPMarkupConvertLength, kHorizontalLength));
  m_pHeightProperty = Property::Register(L"Height", CKTPMarkupInt::GetClassType(), pOwner,
                                         new Metadata(nullptr, &KTPMarkupConvertLength, kVerticalLength));
  m_pMinWidthProperty = Property::Register(L"MinWidth", CKTPMarkupInt::GetClassType(), pOwner,
                                           new Metadata(nullptr, &KTPMarkupConvertLength, kHorizontalLength));
  m_pMinHeightProperty = Property::Register(L"MinHeight", CKTPMarkupInt::GetClassType(), pOwner,
                                            new Metadata(nullptr, &KTPMarkupConvertLength, kVerticalLength));
  m_pMaxWidthProperty = Property::Register(L"MaxWidth", CKTPMarkupInt::GetClassType(), pOwner,
                                           new Metadata(nullptr, &KTPMarkupConvertLength, kHorizontalLength));
  m_pMaxHeightProperty = Property::Register(L"MaxHeight", CKTPMarkupInt::GetClassType(), pOwner,
                                            new Metadata(nullptr, &KTPMarkupConvertLength, kVerticalLength));
  // The tag accepts objects of all markup types and is registered without metadata, so no layout
  // or drawing flag is given for it.
  m_pTagProperty = Property::Register(L"Tag", CKTPMarkupObject::GetClassType(), pOwner);
}

CKTPMarkupFrameworkElement::CKTPMarkupFrameworkElement() = default;

// ---- values ----------------------------------------------------------------------------------

CKTPMarkupThickness* CKTPMarkupFrameworkElement::GetMargin() const {
  // The pointer is borrowed and may be null, for which the callers test.
  return static_cast<CKTPMarkupThickness*>(
      KTPMarkupDynamicCast(CKTPMarkupThickness::GetClassType(), GetValue(m_pMarginProperty)));
}

// An unset alignment reads as Stretch; HasHorizontalAlignment tells the two apart.
int CKTPMarkupFrameworkElement::GetHorizontalAlignment() const {
  CKTPMarkupEnum* pValue = EnumOf(GetValue(m_pHorizontalAlignmentProperty));
  return pValue ? pValue->GetValue() : ktpMarkupAlignStretch;
}

int CKTPMarkupFrameworkElement::GetVerticalAlignment() const {
  CKTPMarkupEnum* pValue = EnumOf(GetValue(m_pVerticalAlignmentProperty));
  return pValue ? pValue->GetValue() : ktpMarkupAlignStretch;
}

BOOL CKTPMarkupFrameworkElement::HasHorizontalAlignment() const {
  return EnumOf(GetValue(m_pHorizontalAlignmentProperty)) != nullptr;
}

BOOL CKTPMarkupFrameworkElement::HasVerticalAlignment() const {
  return EnumOf(GetValue(m_pVerticalAlignmentProperty)) != nullptr;
}

int CKTPMarkupFrameworkElement::GetWidth(int nUnset) const { return IntOf(GetValue(m_pWidthProperty), nUnset); }
int CKTPMarkupFrameworkElement::GetHeight(int nUnset) const { return IntOf(GetValue(m_pHeightProperty), nUnset); }
int CKTPMarkupFrameworkElement::GetMinWidth() const { return IntOf(GetValue(m_pMinWidthProperty), 0); }
int CKTPMarkupFrameworkElement::GetMinHeight() const { return IntOf(GetValue(m_pMinHeightProperty), 0); }
int CKTPMarkupFrameworkElement::GetMaxWidth() const { return IntOf(GetValue(m_pMaxWidthProperty), kUnbounded); }
int CKTPMarkupFrameworkElement::GetMaxHeight() const { return IntOf(GetValue(m_pMaxHeightProperty), kUnbounded); }
CKTPMarkupObject* CKTPMarkupFrameworkElement::GetTag() const { return GetValue(m_pTagProperty); }

// Folds the explicit size, the minimum and the maximum into one range per direction. The minimum
// wins over the maximum, and both win over the explicit size. Width 200 with MinWidth 50 and
// MaxWidth 120 gives 120 to 120, a fixed width; without a Width the range is 50 to 120; MinWidth
// 150 with MaxWidth 120 gives 150 to 150.
void CKTPMarkupFrameworkElement::MinMax::Update(const CKTPMarkupFrameworkElement* pElement) {
  // "Auto" is stored as the unbounded length: no explicit size at all.
  const int nHeight = pElement->GetHeight(kUnbounded);
  const int nWidth = pElement->GetWidth(kUnbounded);
  const bool bHeight = nHeight != kUnbounded;
  const bool bWidth = nWidth != kUnbounded;
  const int nMinHeight = pElement->GetMinHeight();
  const int nMinWidth = pElement->GetMinWidth();
  maxHeight = std::max(nMinHeight, std::min(bHeight ? nHeight : kUnbounded, pElement->GetMaxHeight()));
  // Uses the maxHeight just computed, so the maximum must come first; the same goes for the width
  // below.
  minHeight = std::max(nMinHeight, std::min(maxHeight, bHeight ? nHeight : 0));
  maxWidth = std::max(nMinWidth, std::min(bWidth ? nWidth : kUnbounded, pElement->GetMaxWidth()));
  minWidth = std::max(nMinWidth, std::min(maxWidth, bWidth ? nWidth : 0));
}

// ---- layout -------------------------------------------------------------------------------------

SIZE CKTPMarkupFrameworkElement::MeasureOverride(CKTPMarkupDrawingContext*, int, int) { return SIZE{}; }

// The base fills the size it is offered. An override answers the size it really used, which may be
// larger; ArrangeCore then aligns and clips by that answer.
SIZE CKTPMarkupFrameworkElement::ArrangeOverride(int cx, int cy) { return SIZE{cx, cy}; }

// Traced with 100 available, margins of 10 on both sides, Width 200 and content that asks for 150:
// 80 remain inside the margin, the fixed range lifts that to 200, and the content is measured with
// 200. The unclipped width is 200, with the margin 220, which is cut to the 100 available. The
// element reports 100, sets the clip flag and keeps 200 for ArrangeCore.
SIZE CKTPMarkupFrameworkElement::MeasureCore(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  // A new measure may lay the content out anew at the same size.
  m_arrangeMemo.bValid = FALSE;
  const SIZE szMargin = MarginSums(GetMargin());
  const int cxInner = KTPMarkupSubtractLength(cxAvailable, szMargin.cx);
  const int cyInner = KTPMarkupSubtractLength(cyAvailable, szMargin.cy);
  // ArrangeCore and GetLayoutClip work with the range made here and do not refresh it.
  m_minMax.Update(this);
  // The minimum is applied last, so it holds even when the room is smaller; the overflow is dealt
  // with by clipping.
  const int cxConstrained = std::max(m_minMax.minWidth, std::min(cxInner, m_minMax.maxWidth));
  const int cyConstrained = std::max(m_minMax.minHeight, std::min(cyInner, m_minMax.maxHeight));

  const SIZE szContent = MeasureOverride(pDC, cxConstrained, cyConstrained);

  // Content smaller than the minimum is raised to it. The maximum is left out on purpose here, as
  // this is the size before cutting.
  const SIZE szUnclipped = {std::max(static_cast<int>(szContent.cx), m_minMax.minWidth),
                            std::max(static_cast<int>(szContent.cy), m_minMax.minHeight)};
  BOOL bClipped = szUnclipped.cx > m_minMax.maxWidth || szUnclipped.cy > m_minMax.maxHeight;
  int cx = KTPMarkupAddSaturated(std::min(static_cast<int>(szUnclipped.cx), m_minMax.maxWidth), szMargin.cx);
  int cy = KTPMarkupAddSaturated(std::min(static_cast<int>(szUnclipped.cy), m_minMax.maxHeight), szMargin.cy);
  if (cx > cxAvailable) {
    cx = cxAvailable;
    bClipped = TRUE;
  }
  if (cy > cyAvailable) {
    cy = cyAvailable;
    bClipped = TRUE;
  }
  // Negative margins can outweigh the content: 10 wide with margins summing to -30 gives -20. The
  // size reported is 0, and the flag makes the real size survive in m_szUnclippedDesiredSize.
  if (cx < 0 || cy < 0) bClipped = TRUE;

  // ArrangeCore raises this flag but does not lower it; this assignment does, once per measure.
  m_bNeedsClipBounds = bClipped;
  // The unclipped size is stored when something was cut. Otherwise ArrangeCore gets it back by
  // taking the margin off the desired size, and the old stored value goes unused.
  m_bHasUnclippedDesiredSize = bClipped;
  if (bClipped) m_szUnclippedDesiredSize = szUnclipped;
  return SIZE{std::max(0, cx), std::max(0, cy)};
}

// Turns the final rectangle into a render size and a visual offset. The content is never squeezed
// below the size it measured: a slot that is too small leads to clipping instead.
void CKTPMarkupFrameworkElement::ArrangeCore(const RECT& rcFinal) {
  const CKTPMarkupThickness* pMargin = GetMargin();
  const SIZE szMargin = MarginSums(pMargin);
  // The subtraction is done in 64 bits, since the edges may lie further apart than an int can
  // hold.
  const int cxFinal = Saturate(static_cast<LONGLONG>(rcFinal.right) - rcFinal.left);
  const int cyFinal = Saturate(static_cast<LONGLONG>(rcFinal.bottom) - rcFinal.top);
  // The short way is taken when no arrange is pending and both the slot's size and the desired
  // size match the last full pass. MeasureCore drops the memo, so ArrangeOverride runs again after
  // a measure even at equal sizes.
  if (m_arrangeMemo.bValid && !m_bArrangeDirty && m_arrangeMemo.szFinal.cx == cxFinal &&
      m_arrangeMemo.szFinal.cy == cyFinal && m_arrangeMemo.szDesired.cx == m_szDesiredSize.cx &&
      m_arrangeMemo.szDesired.cy == m_szDesiredSize.cy) {
    // Only moved: what ArrangeOverride made for this size still holds.
    m_ptVisualOffset.x = Saturate(static_cast<LONGLONG>(rcFinal.left) + m_arrangeMemo.ptOffsetFromOrigin.x);
    m_ptVisualOffset.y = Saturate(static_cast<LONGLONG>(rcFinal.top) + m_arrangeMemo.ptOffsetFromOrigin.y);
    return;
  }
  // The slot inside the margin.
  const int cxSlot = std::max(0, Saturate(static_cast<LONGLONG>(cxFinal) - szMargin.cx));
  const int cySlot = std::max(0, Saturate(static_cast<LONGLONG>(cyFinal) - szMargin.cy));

  int cxArrange = cxSlot;
  int cyArrange = cySlot;
  SIZE szUnclipped = m_szUnclippedDesiredSize;
  // Nothing was cut in the measure, so the desired size less the margin is the content's size.
  if (!m_bHasUnclippedDesiredSize) {
    szUnclipped.cx = Saturate(static_cast<LONGLONG>(m_szDesiredSize.cx) - szMargin.cx);
    szUnclipped.cy = Saturate(static_cast<LONGLONG>(m_szDesiredSize.cy) - szMargin.cy);
  }
  // With a slot of 80 and content of 200 the element is arranged at 200, and the clip hides what
  // sticks out.
  if (cxArrange < szUnclipped.cx) {
    m_bNeedsClipBounds = TRUE;
    cxArrange = szUnclipped.cx;
  }
  if (cyArrange < szUnclipped.cy) {
    m_bNeedsClipBounds = TRUE;
    cyArrange = szUnclipped.cy;
  }
  // An alignment that is set and not Stretch takes the content's size; an
  // unset one keeps the stretched size.
  if (HasHorizontalAlignment() && GetHorizontalAlignment() != ktpMarkupAlignStretch) cxArrange = szUnclipped.cx;
  if (HasVerticalAlignment() && GetVerticalAlignment() != ktpMarkupAlignStretch) cyArrange = szUnclipped.cy;
  // The maximum holds back stretching but does not cut into the measured content. With content of
  // 90, MaxWidth 120 and a slot of 300, a stretched element is arranged at 120.
  const int cxLimit = std::max(static_cast<int>(szUnclipped.cx), m_minMax.maxWidth);
  const int cyLimit = std::max(static_cast<int>(szUnclipped.cy), m_minMax.maxHeight);
  if (cxLimit < cxArrange) {
    // The flag makes GetLayoutClip take a closer look; that method may still find that nothing
    // needs cutting.
    m_bNeedsClipBounds = TRUE;
    cxArrange = cxLimit;
  }
  if (cyLimit < cyArrange) {
    m_bNeedsClipBounds = TRUE;
    cyArrange = cyLimit;
  }

  // The answer, not the size passed in, is the render size from here on.
  m_szRenderSize = ArrangeOverride(cxArrange, cyArrange);

  // The part that can show: what was rendered, held to the maximum. Alignment uses this size, so
  // content hidden by the maximum does not shift the element.
  const int cxInk = std::min(static_cast<int>(m_szRenderSize.cx), m_minMax.maxWidth);
  const int cyInk = std::min(static_cast<int>(m_szRenderSize.cy), m_minMax.maxHeight);
  if (m_szRenderSize.cx > m_minMax.maxWidth || m_szRenderSize.cy > m_minMax.maxHeight) m_bNeedsClipBounds = TRUE;
  if (cxSlot < cxInk || cySlot < cyInk) m_bNeedsClipBounds = TRUE;

  const POINT ptAlign = ComputeAlignmentOffset(cxSlot, cySlot, cxInk, cyInk);
  const int nLeft = pMargin ? pMargin->GetLeft() : 0;
  const int nTop = pMargin ? pMargin->GetTop() : 0;
  m_ptVisualOffset.x = Saturate(static_cast<LONGLONG>(rcFinal.left) + nLeft + ptAlign.x);
  m_ptVisualOffset.y = Saturate(static_cast<LONGLONG>(rcFinal.top) + nTop + ptAlign.y);
  // Filled in after ArrangeOverride, with the offset relative to the slot so that the short way
  // above can add a new origin.
  m_arrangeMemo.bValid = TRUE;
  m_arrangeMemo.szFinal = SIZE{cxFinal, cyFinal};
  m_arrangeMemo.szDesired = m_szDesiredSize;
  m_arrangeMemo.ptOffsetFromOrigin = POINT{nLeft + ptAlign.x, nTop + ptAlign.y};
}

// Answers where the visible part starts within the slot. With a slot of 100 and 60 visible, the
// offset is 0 for left, 20 for centre and 40 for right. Stretch with room to spare, as when a
// maximum holds the element back, centres it.
POINT CKTPMarkupFrameworkElement::ComputeAlignmentOffset(int cxClient, int cyClient, int cxInk, int cyInk) const {
  int nHorizontal = GetHorizontalAlignment();
  int nVertical = GetVerticalAlignment();
  // A stretched element larger than its slot is pinned to the left or top, so its beginning stays
  // visible; centring would cut both ends.
  if (nHorizontal == ktpMarkupAlignStretch && cxInk > cxClient) nHorizontal = ktpMarkupAlignLeft;
  if (nVertical == ktpMarkupAlignStretch && cyInk > cyClient) nVertical = ktpMarkupAlignTop;
  // A spare can be negative: centring 101 in a slot of 60 leaves -41 and gives an offset of -20.
  const LONGLONG nSpareX = static_cast<LONGLONG>(cxClient) - cxInk;
  const LONGLONG nSpareY = static_cast<LONGLONG>(cyClient) - cyInk;
  // Division truncates toward zero: a negative odd spare rounds up.
  LONGLONG x = 0, y = 0;
  if (nHorizontal == ktpMarkupAlignCenter || nHorizontal == ktpMarkupAlignStretch)
    x = nSpareX / 2;
  else if (nHorizontal == ktpMarkupAlignRight)
    x = nSpareX;
  if (nVertical == ktpMarkupAlignCenter || nVertical == ktpMarkupAlignStretch)
    y = nSpareY / 2;
  else if (nVertical == ktpMarkupAlignBottom)
    y = nSpareY;
  return POINT{Saturate(x), Saturate(y)};
}

// Answers whether the element must be clipped, and the clip in the element's own coordinates,
// where 0,0 is its top left corner. A clip from the base class goes first.
BOOL CKTPMarkupFrameworkElement::GetLayoutClip(RECT* prcClip) const {
  if (CKTPMarkupUIElement::GetLayoutClip(prcClip)) return TRUE;
  const BOOL bClipToBounds = GetClipToBounds();
  if (!bClipToBounds && !m_bNeedsClipBounds) return FALSE;

  // The local limit is the maximum where one is set, else the rendered size, which cuts nothing
  // off.
  const int cxMax = m_minMax.maxWidth != kUnbounded ? m_minMax.maxWidth : m_szRenderSize.cx;
  const int cyMax = m_minMax.maxHeight != kUnbounded ? m_minMax.maxHeight : m_szRenderSize.cy;
  // True when the element's own box must cut: clipping to bounds was asked for, or more was
  // rendered than the maximum lets show.
  const BOOL bClipLocal = bClipToBounds || cxMax < m_szRenderSize.cx || cyMax < m_szRenderSize.cy;
  const int cxInk = std::min(static_cast<int>(m_szRenderSize.cx), m_minMax.maxWidth);
  const int cyInk = std::min(static_cast<int>(m_szRenderSize.cy), m_minMax.maxHeight);
  const SIZE szMargin = MarginSums(GetMargin());
  const int cxSlot =
      std::max(0, Saturate(static_cast<LONGLONG>(m_rcFinalRect.right) - m_rcFinalRect.left - szMargin.cx));
  const int cySlot =
      std::max(0, Saturate(static_cast<LONGLONG>(m_rcFinalRect.bottom) - m_rcFinalRect.top - szMargin.cy));
  const RECT rcLocal = {0, 0, cxMax, cyMax};

  RECT rcClip;
  BOOL bAnswer = TRUE;
  // The visible part fits its slot, so the slot cuts nothing and the maximum alone decides. The
  // rectangle is written even when the answer is FALSE.
  if (!bClipToBounds && cxSlot >= cxInk && cySlot >= cyInk) {
    rcClip = rcLocal;
    bAnswer = bClipLocal;
  } else {
    // Moves the slot into the element's coordinates by turning the alignment offset round. For 101
    // centred in a slot of 60 the offset is -20, so the clip runs from 20 to 80.
    const POINT ptAlign = ComputeAlignmentOffset(cxSlot, cySlot, cxInk, cyInk);
    rcClip.left = Saturate(-static_cast<LONGLONG>(ptAlign.x));
    rcClip.top = Saturate(-static_cast<LONGLONG>(ptAlign.y));
    rcClip.right = Saturate(static_cast<LONGLONG>(rcClip.left) + cxSlot);
    rcClip.bottom = Saturate(static_cast<LONGLONG>(rcClip.top) + cySlot);
    // Without a local limit the rectangle may reach past the element, for instance where the slot
    // is too small in one direction and roomy in the other.
    if (bClipLocal) ::IntersectRect(&rcClip, &rcClip, &rcLocal);
  }
  // A caller that needs the answer alone may pass null.
  if (prcClip) *prcClip = rcClip;
  return bAnswer;
}

// ---- property changes -----------------------------------------------------------------------------

void CKTPMarkupFrameworkElement::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                                   CKTPMarkupObject* pNewValue) {
  CKTPMarkupUIElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
  // While the element is loading, single changes request nothing here.
  if (pProperty == nullptr || IsLoading()) return;
  const int nFlags = pProperty->GetFlags();
  if (!(nFlags & (ktpMarkupAffectsMeasure | ktpMarkupAffectsArrange | ktpMarkupAffectsRender))) return;

  // The element the property belongs to (an attached property of a panel
  // set on a child invalidates the panel), and from there the first UI
  // element up. A class that took the property over as a further owner
  // (a control's "Padding" is the border's) is its owner too: a control
  // inside a border must measure itself, not the border around it.
  CKTPMarkupUIElement* pTarget = this;
  CKTPMarkupObject* pOwner = this;
  // The lookup by name must give this very property object; another property of the same name does
  // not count as the element's own. When it is not the element's own, the walk goes up to the
  // nearest object of the owner's class.
  if (CKTPMarkupDependencyProperty::FindProperty(GetType(), pProperty->GetName()) != pProperty) {
    while (pOwner && !pOwner->IsKindOfType(pProperty->GetOwnerType())) pOwner = pOwner->GetParent();
  }
  const CKTPMarkupType* pElementType = CKTPMarkupUIElement::GetClassType();
  while (pOwner && !pOwner->IsKindOfType(pElementType)) pOwner = pOwner->GetParent();
  // With no owner found up the tree, the element itself stays the target.
  if (pOwner) pTarget = static_cast<CKTPMarkupUIElement*>(pOwner);

  // One request is made, the widest the flags call for: a property flagged for both measure and
  // render asks for a measure alone.
  if (nFlags & ktpMarkupAffectsMeasure)
    pTarget->InvalidateMeasure();
  else if (nFlags & ktpMarkupAffectsArrange)
    pTarget->InvalidateArrange();
  else
    pTarget->InvalidateVisual();
}

// ---- automation ------------------------------------------------------------------------------------

void CKTPMarkupFrameworkElement::SetMinWidthForDispatch(long nValue) {
  // SetValue takes over the new object's reference, so none is released here; the other setters
  // below rely on the same.
  SetValue(m_pMinWidthProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}
void CKTPMarkupFrameworkElement::SetWidthForDispatch(long nValue) {
  SetValue(m_pWidthProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}
void CKTPMarkupFrameworkElement::SetMaxWidthForDispatch(long nValue) {
  SetValue(m_pMaxWidthProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}
void CKTPMarkupFrameworkElement::SetMinHeightForDispatch(long nValue) {
  SetValue(m_pMinHeightProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}
void CKTPMarkupFrameworkElement::SetHeightForDispatch(long nValue) {
  SetValue(m_pHeightProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}
void CKTPMarkupFrameworkElement::SetMaxHeightForDispatch(long nValue) {
  SetValue(m_pMaxHeightProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}

LPDISPATCH CKTPMarkupFrameworkElement::GetMarginForDispatch() {
  CKTPMarkupThickness* pMargin = GetMargin();
  // TRUE asks for a reference of its own for the script, which releases it when done.
  return pMargin ? pMargin->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupFrameworkElement::SetMarginForDispatch(LPDISPATCH pDispatch) {
  // The cast is asked for a counted reference, because SetValue takes one over while the script
  // keeps its own.
  SetValue(m_pMarginProperty, KTPMarkupDispatchCast(CKTPMarkupThickness::GetClassType(), pDispatch, TRUE));
}

void CKTPMarkupFrameworkElement::SetHorizontalAlignmentForDispatch(long nValue) {
  SetValue(m_pHorizontalAlignmentProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

void CKTPMarkupFrameworkElement::SetVerticalAlignmentForDispatch(long nValue) {
  SetValue(m_pVerticalAlignmentProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

VARIANT CKTPMarkupFrameworkElement::GetTagForDispatch() { return TagToVariant(GetTag()); }

// A variant that holds no string leaves the present tag as it is; passing Null does not clear it.
void CKTPMarkupFrameworkElement::SetTagForDispatch(const VARIANT& varTag) {
  if (CKTPMarkupString* pTag = TagFromVariant(varTag)) SetValue(m_pTagProperty, pTag);
}

// No tag becomes Null, a string becomes a BSTR copy, and other objects go out as their automation
// object. The caller owns the result and must clear it.
VARIANT CKTPMarkupFrameworkElement::TagToVariant(CKTPMarkupObject* pTag) {
  VARIANT result;
  ::VariantInit(&result);
  if (pTag == nullptr) {
    result.vt = VT_NULL;
  } else if (pTag->GetType() == CKTPMarkupString::GetClassType()) {
    result.bstrVal = ::SysAllocString(static_cast<CKTPMarkupString*>(pTag)->GetBuffer());
    if (result.bstrVal == nullptr) AfxThrowMemoryException();
    // The type is set after the allocation has succeeded, so the variant does not claim a string
    // it lacks.
    result.vt = VT_BSTR;
  } else {
    result.vt = VT_DISPATCH;
    result.pdispVal = pTag->GetIDispatch(TRUE);
  }
  return result;
}

CKTPMarkupString* CKTPMarkupFrameworkElement::TagFromVariant(const VARIANT& varTag) {
  // A string passed by reference has a different vt and is turned down as well.
  if (varTag.vt != VT_BSTR || varTag.bstrVal == nullptr) return nullptr;
  // The length comes from the BSTR itself, so text with embedded null characters is passed on
  // whole, and an allocated BSTR of length 0 makes an empty tag instead of none.
  return CKTPMarkupString::CreateValue(varTag.bstrVal, static_cast<int>(::SysStringLen(varTag.bstrVal)));
}

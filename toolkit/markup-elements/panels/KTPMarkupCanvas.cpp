/*
 * Places each child at fixed offsets from the panel's edges. The offsets are attached properties:
 * this class registers them, but their values are stored on the children, and the static getters
 * and setters reach them there. Measuring asks each child for its size in unbounded space;
 * arranging then combines those desired sizes with the offsets, so it relies on an earlier
 * measure. Scripts use the same getters and setters through dispatch methods that first turn their
 * argument into an element.
 */
#include "toolkit/markup-elements/panels/KTPMarkupCanvas.h"

#include <algorithm>

#include "toolkit/markup-elements/panels/KTPMarkupElementArgument.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanelLayout.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"Canvas", CKTPMarkupCanvas, CKTPMarkupPanel)

CKTPMarkupDependencyProperty* CKTPMarkupCanvas::m_pTopProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupCanvas::m_pRightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupCanvas::m_pLeftProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupCanvas::m_pBottomProperty = nullptr;

// These are methods taking an element, not properties, because an offset belongs to a child and
// not to the canvas.
BEGIN_DISPATCH_MAP(CKTPMarkupCanvas, CKTPMarkupPanel)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "SetLeft", 600, SetLeftForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "SetTop", 601, SetTopForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "SetRight", 602, SetRightForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "SetBottom", 603, SetBottomForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "GetLeft", 604, GetLeftForDispatch, VT_I4, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "GetTop", 605, GetTopForDispatch, VT_I4, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "GetRight", 606, GetRightForDispatch, VT_I4, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupCanvas, "GetBottom", 607, GetBottomForDispatch, VT_I4, VTS_DISPATCH)
END_DISPATCH_MAP()

namespace {

// The offset's value object, or NULL when unset.
const CKTPMarkupInt* OffsetOf(const CKTPMarkupObject* pElement, CKTPMarkupDependencyProperty* pProperty) {
  if (pElement == nullptr) return nullptr;
  return static_cast<const CKTPMarkupInt*>(
      KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pElement->GetValue(pProperty)));
}

// The caller chooses what an unset offset reads as, which keeps it apart from an offset explicitly
// set to 0 when that matters.
int ReadOffset(const CKTPMarkupObject* pElement, CKTPMarkupDependencyProperty* pProperty, int nUnset) {
  const CKTPMarkupInt* pValue = OffsetOf(pElement, pProperty);
  return pValue ? pValue->GetValue() : nUnset;
}

void WriteOffset(CKTPMarkupObject* pElement, CKTPMarkupDependencyProperty* pProperty, int nValue) {
  // Each write makes a new value object and hands it to SetValue. A null element is ignored.
  if (pElement) pElement->SetValue(pProperty, new CKTPMarkupInt(nValue));
}

// The position along one axis: from the near edge, else from the far one.
LONGLONG PlaceAlong(const CKTPMarkupInt* pNear, const CKTPMarkupInt* pFar, int nPanel, int nChild) {
  // The near edge wins when both are set, and the child is not stretched between them: Left 10
  // with Right 20 gives 10.
  if (pNear) return pNear->GetValue();
  // In a panel 300 wide, a child 80 wide with Right 20 starts at 300 - 80 - 20 = 200. The sum is
  // done in 64 bits because a large or negative offset could overflow an int; a child larger than
  // the panel gets a negative position.
  if (pFar) return static_cast<LONGLONG>(nPanel) - nChild - pFar->GetValue();
  return 0;
}

}  // namespace

void CKTPMarkupCanvas::RegisterProperties() {
  // The integer class must be registered before its type is used for the four properties.
  CKTPMarkupInt::RegisterMarkupClass();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  CKTPMarkupType* pOwner = GetClassType();
  CKTPMarkupType* pInt = CKTPMarkupInt::GetClassType();
  // 0x08 and 0x10 ride along in the flags; nothing reads them.
  constexpr int kOffset = ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure | 0x08 | 0x10;
  // No default value is given, so an unset offset stays distinguishable from 0, which PlaceAlong
  // depends on to fall back to the far edge. Top and Bottom carry the vertical DPI flag, Left and
  // Right the horizontal one.
  m_pTopProperty =
      Property::RegisterAttached(L"Top", pInt, pOwner, new Metadata(nullptr, kOffset | ktpMarkupVertDpiSensible));
  m_pRightProperty =
      Property::RegisterAttached(L"Right", pInt, pOwner, new Metadata(nullptr, kOffset | ktpMarkupHorzDpiSensible));
  m_pLeftProperty =
      Property::RegisterAttached(L"Left", pInt, pOwner, new Metadata(nullptr, kOffset | ktpMarkupHorzDpiSensible));
  m_pBottomProperty =
      Property::RegisterAttached(L"Bottom", pInt, pOwner, new Metadata(nullptr, kOffset | ktpMarkupVertDpiSensible));
}

// ---- values ---------------------------------------------------------------------------

int CKTPMarkupCanvas::GetLeft(const CKTPMarkupObject* pElement, int nUnset) {
  return ReadOffset(pElement, m_pLeftProperty, nUnset);
}
int CKTPMarkupCanvas::GetTop(const CKTPMarkupObject* pElement, int nUnset) {
  return ReadOffset(pElement, m_pTopProperty, nUnset);
}
int CKTPMarkupCanvas::GetRight(const CKTPMarkupObject* pElement, int nUnset) {
  return ReadOffset(pElement, m_pRightProperty, nUnset);
}
int CKTPMarkupCanvas::GetBottom(const CKTPMarkupObject* pElement, int nUnset) {
  return ReadOffset(pElement, m_pBottomProperty, nUnset);
}
void CKTPMarkupCanvas::SetLeft(CKTPMarkupObject* pElement, int nValue) { WriteOffset(pElement, m_pLeftProperty, nValue); }
void CKTPMarkupCanvas::SetTop(CKTPMarkupObject* pElement, int nValue) { WriteOffset(pElement, m_pTopProperty, nValue); }
void CKTPMarkupCanvas::SetRight(CKTPMarkupObject* pElement, int nValue) {
  WriteOffset(pElement, m_pRightProperty, nValue);
}
void CKTPMarkupCanvas::SetBottom(CKTPMarkupObject* pElement, int nValue) {
  WriteOffset(pElement, m_pBottomProperty, nValue);
}

// ---- layout ---------------------------------------------------------------------------

SIZE CKTPMarkupCanvas::MeasureOverride(CKTPMarkupDrawingContext* pDC, int, int) {
  SIZE szLargest = {};
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    // The largest int stands for no limit, so the child reports the size it wants, whatever space
    // the canvas was offered.
    pChild->Measure(pDC, 0x7FFFFFFF, 0x7FFFFFFF);
    const SIZE sz = pChild->GetDesiredSize();
    szLargest.cx = std::max(szLargest.cx, sz.cx);
    szLargest.cy = std::max(szLargest.cy, sz.cy);
  }
  // The largest width and the largest height may come from different children: 50 x 20 and 30 x 40
  // give 50 x 40. Offsets play no part, so a 50 wide child at Left 100 still counts as 50.
  return szLargest;
}

SIZE CKTPMarkupCanvas::ArrangeOverride(int cx, int cy) {
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    const SIZE sz = pChild->GetDesiredSize();
    // Value objects are passed rather than numbers, since PlaceAlong must see whether an offset is
    // set at all.
    const LONGLONG x = PlaceAlong(OffsetOf(pChild, m_pLeftProperty), OffsetOf(pChild, m_pRightProperty), cx, sz.cx);
    const LONGLONG y = PlaceAlong(OffsetOf(pChild, m_pTopProperty), OffsetOf(pChild, m_pBottomProperty), cy, sz.cy);
    // The far corner is added in 64 bits and the rectangle is then saturated to int: with Left
    // 2147483647 and a width of 80 a plain int sum would overflow. The child gets exactly its
    // desired size.
    pChild->Arrange(KTPMarkupSaturatedRect(x, y, x + sz.cx, y + sz.cy));
  }
  // The canvas takes the whole final size, however far its children reach.
  return SIZE{cx, cy};
}

// ---- automation -----------------------------------------------------------------------

void CKTPMarkupCanvas::SetLeftForDispatch(LPDISPATCH pElement, long nValue) {
  // If the argument gives no element, WriteOffset does nothing and no value is stored.
  SetLeft(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
void CKTPMarkupCanvas::SetTopForDispatch(LPDISPATCH pElement, long nValue) {
  SetTop(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
void CKTPMarkupCanvas::SetRightForDispatch(LPDISPATCH pElement, long nValue) {
  SetRight(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
void CKTPMarkupCanvas::SetBottomForDispatch(LPDISPATCH pElement, long nValue) {
  SetBottom(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
// Leaves out nUnset, so a script reads an unset offset as the default from GetLeft's declaration;
// the three getters below work the same way.
long CKTPMarkupCanvas::GetLeftForDispatch(LPDISPATCH pElement) { return GetLeft(KTPMarkupElementArgument(pElement)); }
long CKTPMarkupCanvas::GetTopForDispatch(LPDISPATCH pElement) { return GetTop(KTPMarkupElementArgument(pElement)); }
long CKTPMarkupCanvas::GetRightForDispatch(LPDISPATCH pElement) { return GetRight(KTPMarkupElementArgument(pElement)); }
long CKTPMarkupCanvas::GetBottomForDispatch(LPDISPATCH pElement) {
  return GetBottom(KTPMarkupElementArgument(pElement));
}

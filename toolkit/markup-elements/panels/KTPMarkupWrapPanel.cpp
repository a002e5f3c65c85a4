/*
 * Breaks a panel's children into lines and places them in two passes. Measuring sizes each child
 * and adds up the longest line and the sum of the line thicknesses; arranging walks the children
 * again, breaks them against the final size and hands each finished line to ArrangeLine. Both
 * passes work in u (along the line) and v (across it), so one loop serves both orientations and
 * the axes are swapped back only when a SIZE or a rectangle is built. Arranging reads the desired
 * sizes that measuring left in the children, so it has to come second.
 */
#include "toolkit/markup-elements/panels/KTPMarkupWrapPanel.h"

#include <algorithm>

#include "toolkit/markup-elements/panels/KTPMarkupPanelLayout.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"WrapPanel", CKTPMarkupWrapPanel, CKTPMarkupPanel)

CKTPMarkupDependencyProperty* CKTPMarkupWrapPanel::m_pOrientationProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupWrapPanel::m_pItemHeightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupWrapPanel::m_pItemWidthProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupWrapPanel, CKTPMarkupPanel)
  DISP_PROPERTY_EX_ID(CKTPMarkupWrapPanel, "Orientation", 600, GetOrientationForDispatch, SetOrientationForDispatch,
                      VT_I4)
END_DISPATCH_MAP()

namespace {

// A child's length along the line (u) and its thickness across (v).
struct Extent {
  LONGLONG u;
  LONGLONG v;
};

}  // namespace

// The value classes are registered first because their class types are handed to
// Property::Register below. Each of the three properties invalidates the measure, since each can
// move the line breaks.
void CKTPMarkupWrapPanel::RegisterProperties() {
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupInt::RegisterMarkupClass();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  CKTPMarkupType* pOwner = GetClassType();
  m_pOrientationProperty =
      Property::Register(L"Orientation", CKTPMarkupEnum::GetClassType(), pOwner,
                         new Metadata(nullptr, &KTPMarkupConvertOrientation, ktpMarkupAffectsMeasure));
  m_pItemHeightProperty = Property::Register(L"ItemHeight", CKTPMarkupInt::GetClassType(), pOwner,
                                             new Metadata(nullptr, ktpMarkupAffectsMeasure | ktpMarkupVertDpiSensible));
  m_pItemWidthProperty = Property::Register(L"ItemWidth", CKTPMarkupInt::GetClassType(), pOwner,
                                            new Metadata(nullptr, ktpMarkupAffectsMeasure | ktpMarkupHorzDpiSensible));
}

int CKTPMarkupWrapPanel::GetOrientation() const {
  auto* pValue = static_cast<CKTPMarkupEnum*>(
      KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pOrientationProperty)));
  return pValue ? pValue->GetValue() : ktpMarkupHorizontal;
}

void CKTPMarkupWrapPanel::SetOrientation(int nOrientation) {
  SetValue(m_pOrientationProperty, CKTPMarkupEnum::CreateValue(nOrientation));
}

CKTPMarkupWrapPanel::ItemSize CKTPMarkupWrapPanel::GetItemSize() const {
  auto read = [this](CKTPMarkupDependencyProperty* pProperty) {
    auto* pValue =
        static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), GetValue(pProperty)));
    // A set value is clamped to 0 so that it cannot be mistaken for the unset mark: -5 becomes 0,
    // a real size, while only a missing value gives -1 and lets the child's desired size through.
    return pValue ? std::max(0, pValue->GetValue()) : -1;
  };
  return ItemSize{read(m_pItemWidthProperty), read(m_pItemHeightProperty)};
}

namespace {
// Each axis is decided separately: with only an item width of 50 set, a child desiring 30 x 20
// counts as 50 x 20, which is u 50, v 20 in a horizontal panel and u 20, v 50 in a vertical one.
Extent ExtentOf(const CKTPMarkupUIElement* pChild, BOOL bHorizontal, int cxItem, int cyItem) {
  const SIZE sz = pChild->GetDesiredSize();
  const LONGLONG cx = cxItem >= 0 ? cxItem : sz.cx;
  const LONGLONG cy = cyItem >= 0 ? cyItem : sz.cy;
  return bHorizontal ? Extent{cx, cy} : Extent{cy, cx};
}
}  // namespace

SIZE CKTPMarkupWrapPanel::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  const BOOL bHorizontal = GetOrientation() != ktpMarkupVertical;
  const ItemSize item = GetItemSize();
  const LONGLONG nLimit = bHorizontal ? cxAvailable : cyAvailable;
  LONGLONG nLineU = 0, nLineV = 0, nDone = 0, nLongest = 0;
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    pChild->Measure(pDC, item.cx >= 0 ? item.cx : cxAvailable, item.cy >= 0 ? item.cy : cyAvailable);
    const Extent extent = ExtentOf(pChild, bHorizontal, item.cx, item.cy);
    // The test is strict, so a child that exactly fills the line stays on it. With a limit of 100
    // and lengths 40, 60 and 30, the first two make a line of 100 and the third starts a new one;
    // thicknesses 10, 20 and 15 then give a total of 20 + 15 = 35.
    if (nLineU + extent.u > nLimit) {
      nLongest = std::max(nLongest, nLineU);
      nDone += nLineV;
      nLineU = extent.u;
      nLineV = extent.v;
    } else {
      nLineU += extent.u;
      nLineV = std::max(nLineV, extent.v);
    }
  }
  // The last line is never closed inside the loop, so its length and thickness are added here.
  // Without children both stay 0.
  nLongest = std::max(nLongest, nLineU);
  const LONGLONG nTotal = nDone + nLineV;
  return bHorizontal ? KTPMarkupSaturatedSize(nLongest, nTotal) : KTPMarkupSaturatedSize(nTotal, nLongest);
}

SIZE CKTPMarkupWrapPanel::ArrangeOverride(int cx, int cy) {
  const BOOL bHorizontal = GetOrientation() != ktpMarkupVertical;
  const ItemSize item = GetItemSize();
  const LONGLONG nLimit = bHorizontal ? cx : cy;
  LONGLONG nLineU = 0, nLineV = 0, nOffset = 0;
  int nLineStart = 0;
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    const Extent extent = ExtentOf(pChild, bHorizontal, item.cx, item.cy);
    // This has to be the same break rule as in MeasureOverride, or the lines would not fit the
    // size that was asked for. The line is placed only now because its thickness is known only
    // once its last child has been seen.
    if (nLineU + extent.u > nLimit) {
      ArrangeLine(nLineStart, i, bHorizontal, item, nOffset, nLineV);
      nOffset += nLineV;
      nLineU = extent.u;
      nLineV = extent.v;
      nLineStart = i;
    } else {
      nLineU += extent.u;
      nLineV = std::max(nLineV, extent.v);
    }
  }
  // Places the line still open when the children run out; with no children the range is empty and
  // nothing happens.
  ArrangeLine(nLineStart, nCount, bHorizontal, item, nOffset, nLineV);
  return SIZE{cx, cy};
}

void CKTPMarkupWrapPanel::ArrangeLine(int nFirst, int nEnd, BOOL bHorizontal, const ItemSize& item, LONGLONG nOffset,
                                      LONGLONG nThickness) {
  LONGLONG nPosition = 0;
  for (int j = nFirst; j < nEnd; ++j) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, j);
    if (pChild == nullptr) continue;
    const LONGLONG nLength = ExtentOf(pChild, bHorizontal, item.cx, item.cy).u;
    if (bHorizontal)
      pChild->Arrange(KTPMarkupSaturatedRect(nPosition, nOffset, nPosition + nLength, nOffset + nThickness));
    else
      pChild->Arrange(KTPMarkupSaturatedRect(nOffset, nPosition, nOffset + nThickness, nPosition + nLength));
    nPosition += nLength;
  }
}

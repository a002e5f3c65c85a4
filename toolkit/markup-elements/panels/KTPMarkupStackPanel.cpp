/*
 * Lays children out in one line, in two passes that must agree on direction and order. The measure
 * pass sums the children's sizes along the stack and takes their maximum across it. The arrange
 * pass walks the same order and places each child by the desired size it kept from measuring. The
 * panel caches nothing between them: both passes read the orientation anew, and its metadata ties
 * a change to the measure pass.
 */
#include "toolkit/markup-elements/panels/KTPMarkupStackPanel.h"

#include <algorithm>

#include "toolkit/markup-elements/panels/KTPMarkupPanelLayout.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

IMPLEMENT_MARKUPCLASS(L"StackPanel", CKTPMarkupStackPanel, CKTPMarkupPanel)

CKTPMarkupDependencyProperty* CKTPMarkupStackPanel::m_pOrientationProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupStackPanel, CKTPMarkupPanel)
  DISP_PROPERTY_EX_ID(CKTPMarkupStackPanel, "Orientation", 600, GetOrientationForDispatch, SetOrientationForDispatch,
                      VT_I4)
END_DISPATCH_MAP()

void CKTPMarkupStackPanel::RegisterProperties() {
  CKTPMarkupEnum::RegisterMarkupClass();
  m_pOrientationProperty = CKTPMarkupDependencyProperty::Register(
      L"Orientation", CKTPMarkupEnum::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, &KTPMarkupConvertOrientation, ktpMarkupAffectsMeasure));
}

int CKTPMarkupStackPanel::GetOrientation() const {
  auto* pValue = static_cast<CKTPMarkupEnum*>(
      KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pOrientationProperty)));
  // An unset property, or a value that is no enum object, falls back to vertical.
  return pValue ? pValue->GetValue() : ktpMarkupVertical;
}

void CKTPMarkupStackPanel::SetOrientation(int nOrientation) {
  SetValue(m_pOrientationProperty, CKTPMarkupEnum::CreateValue(nOrientation));
}

SIZE CKTPMarkupStackPanel::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  // Only Horizontal is tested for, so any other number stacks vertically.
  const BOOL bVertical = GetOrientation() != ktpMarkupHorizontal;
  LONGLONG nAlong = 0;
  int nAcross = 0;
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    if (bVertical)
      pChild->Measure(pDC, cxAvailable, 0x7FFFFFFF);
    else
      pChild->Measure(pDC, 0x7FFFFFFF, cyAvailable);
    const SIZE sz = pChild->GetDesiredSize();
    nAlong += bVertical ? sz.cy : sz.cx;
    nAcross = std::max(nAcross, static_cast<int>(bVertical ? sz.cx : sz.cy));
  }
  // Children of 50 by 20 and 80 by 30 give 80 by 50 when vertical and 130 by 30 when horizontal.
  return bVertical ? KTPMarkupSaturatedSize(nAcross, nAlong) : KTPMarkupSaturatedSize(nAlong, nAcross);
}

SIZE CKTPMarkupStackPanel::ArrangeOverride(int cx, int cy) {
  const BOOL bVertical = GetOrientation() != ktpMarkupHorizontal;
  LONGLONG nPosition = 0;
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    const SIZE sz = pChild->GetDesiredSize();
    if (bVertical) {
      // With cx 60, children of 50 by 20 and 80 by 30 get (0, 0, 60, 20) and (0, 20, 80, 50): the
      // first is widened to the panel, the second keeps its 80.
      pChild->Arrange(KTPMarkupSaturatedRect(0, nPosition, std::max(cx, static_cast<int>(sz.cx)), nPosition + sz.cy));
      nPosition += sz.cy;
    } else {
      pChild->Arrange(KTPMarkupSaturatedRect(nPosition, 0, nPosition + sz.cx, std::max(cy, static_cast<int>(sz.cy))));
      nPosition += sz.cx;
    }
  }
  // The given size is returned even where children reach past it.
  return SIZE{cx, cy};
}

/*
 * Lays out children one after another against the sides of a shrinking rectangle.
 * RegisterProperties must run first, since the static property pointers that the accessors and the
 * layout read are null until then. MeasureOverride and ArrangeOverride walk the children in the
 * same order and read each side through GetDock, but keep separate running sums, so a new side has
 * to be handled in both. Arrange takes the lengths from the desired sizes that the measure left in
 * the children. Script calls go through the dispatch map to the same static accessors once their
 * element argument is checked.
 */
#include "toolkit/markup-elements/panels/KTPMarkupDockPanel.h"

#include <algorithm>

#include "toolkit/markup-elements/panels/KTPMarkupElementArgument.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanelLayout.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

IMPLEMENT_MARKUPCLASS(L"DockPanel", CKTPMarkupDockPanel, CKTPMarkupPanel)

CKTPMarkupDependencyProperty* CKTPMarkupDockPanel::m_pLastChildFillProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupDockPanel::m_pDockProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupDockPanel, CKTPMarkupPanel)
  DISP_PROPERTY_EX_ID(CKTPMarkupDockPanel, "LastChildFill", 600, GetLastChildFillForDispatch,
                      SetLastChildFillForDispatch, VT_BOOL)
  DISP_FUNCTION_ID(CKTPMarkupDockPanel, "GetDock", 601, GetDockForDispatch, VT_I4, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupDockPanel, "SetDock", 602, SetDockForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
END_DISPATCH_MAP()

namespace {

// "Dock" has no layout flag: a change reaches the panel through here.
void OnDockChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs*) {
  // An attached value can be set on an object that is no UI element; such an object has no visual
  // parent to notify.
  auto* pElement =
      static_cast<CKTPMarkupUIElement*>(KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), pObject));
  if (pElement == nullptr) return;
  auto* pPanel = static_cast<CKTPMarkupDockPanel*>(
      KTPMarkupDynamicCast(CKTPMarkupDockPanel::GetClassType(), pElement->GetVisualParent()));
  // A child of some other kind of panel may carry a "Dock" too; its parent never reads it and is
  // left alone.
  if (pPanel) pPanel->InvalidateMeasure();
}

}  // namespace

CKTPMarkupObject* KTPMarkupConvertDock(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                       CKTPMarkupDependencyProperty*) {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  // The lengths are stored beside the keywords and must be kept in step with them by hand.
  static const struct {
    LPCWSTR lpszKeyword;
    int nLength;
    int nValue;
  } kSides[] = {{L"Left", 4, ktpMarkupDockLeft},
                {L"Top", 3, ktpMarkupDockTop},
                {L"Right", 5, ktpMarkupDockRight},
                {L"Bottom", 6, ktpMarkupDockBottom}};
  for (const auto& side : kSides) {
    // The length is compared as well because _wcsicmp stops at the first NUL: text that goes on
    // after an embedded NUL would otherwise pass for the keyword.
    if (pText->GetLength() == side.nLength && _wcsicmp(pText->GetBuffer(), side.lpszKeyword) == 0)
      return CKTPMarkupEnum::CreateValue(side.nValue);
  }
  return nullptr;
}

void CKTPMarkupDockPanel::RegisterProperties() {
  // The value classes come first, as their types and default values are used in the registrations
  // below.
  CKTPMarkupBool::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // Arrange is enough here: MeasureOverride does not read this property, so the desired size
  // cannot depend on it.
  m_pLastChildFillProperty = Property::Register(L"LastChildFill", CKTPMarkupBool::GetClassType(), GetClassType(),
                                                new Metadata(KTPMarkupCreateTrueValue(), ktpMarkupAffectsArrange));
  // The flags are 0, so OnDockChanged is what makes the panel measure again.
  m_pDockProperty =
      Property::RegisterAttached(L"Dock", CKTPMarkupEnum::GetClassType(), GetClassType(),
                                 new Metadata(CKTPMarkupEnum::CreateValue(ktpMarkupDockLeft), &KTPMarkupConvertDock,
                                              &OnDockChanged, 0));
}

// ---- values ---------------------------------------------------------------------------

BOOL CKTPMarkupDockPanel::GetLastChildFill() const {
  auto* pValue = static_cast<CKTPMarkupBool*>(
      KTPMarkupDynamicCast(CKTPMarkupBool::GetClassType(), GetValue(m_pLastChildFillProperty)));
  // A value that is missing or no boolean reads as TRUE, the same as the registered default.
  return pValue ? pValue->GetValue() : TRUE;
}

void CKTPMarkupDockPanel::SetLastChildFill(BOOL bFill) {
  SetValue(m_pLastChildFillProperty, CKTPMarkupBool::CreateValue(bFill));
}

int CKTPMarkupDockPanel::GetDock(const CKTPMarkupObject* pElement) {
  if (pElement == nullptr) return ktpMarkupDockLeft;
  auto* pValue = static_cast<CKTPMarkupEnum*>(
      KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pElement->GetValue(m_pDockProperty)));
  return pValue ? pValue->GetValue() : ktpMarkupDockLeft;
}

void CKTPMarkupDockPanel::SetDock(CKTPMarkupObject* pElement, int nDock) {
  // The number is stored unchecked; one outside the four sides ends in the default branches of the
  // layout switches.
  if (pElement) pElement->SetValue(m_pDockProperty, CKTPMarkupEnum::CreateValue(nDock));
}

// ---- layout ---------------------------------------------------------------------------

SIZE CKTPMarkupDockPanel::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  // The used sums hold what docked children took along each axis; the max values hold the furthest
  // extent a child needed across its own axis. Example with 200 x 100 available: a Left child of
  // 50 x 20 gives cxUsed 50 and cyMax 20; a Top child of 80 x 30 is then offered 150 x 100 and
  // gives cyUsed 30 and cxMax 50 + 80 = 130. The panel wants 130 x 30.
  LONGLONG cxUsed = 0, cyUsed = 0, cxMax = 0, cyMax = 0;
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    // Once the siblings have used more than is available the difference turns negative; the child
    // is then offered 0.
    pChild->Measure(pDC, KTPMarkupSaturateInt(std::max<LONGLONG>(0, cxAvailable - cxUsed)),
                    KTPMarkupSaturateInt(std::max<LONGLONG>(0, cyAvailable - cyUsed)));
    const SIZE sz = pChild->GetDesiredSize();
    switch (GetDock(pChild)) {
      case ktpMarkupDockLeft:
      case ktpMarkupDockRight:
        cxUsed += sz.cx;
        // The child's height adds to what Top and Bottom siblings took before it, as it sits
        // between them.
        cyMax = std::max(cyMax, cyUsed + sz.cy);
        break;
      case ktpMarkupDockTop:
      case ktpMarkupDockBottom:
        cyUsed += sz.cy;
        cxMax = std::max(cxMax, cxUsed + sz.cx);
        break;
      default:
        break;
    }
  }
  // The used sums count too: with Left children alone cxMax stays 0 and the width comes from
  // cxUsed.
  return KTPMarkupSaturatedSize(std::max(cxMax, cxUsed), std::max(cyMax, cyUsed));
}

SIZE CKTPMarkupDockPanel::ArrangeOverride(int cx, int cy) {
  const int nCount = GetVisualChildrenCount();
  // Without a fill child the index is nCount, which no child reaches, so each one docks. An empty
  // panel gives -1 or 0 and the loop does not run.
  const int nFillIndex = GetLastChildFill() ? nCount - 1 : nCount;
  // The space taken from each side so far.
  LONGLONG nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    // Never left of nLeft, so the remaining rectangle shrinks to zero width instead of turning
    // inside out when the children took more than cx.
    const LONGLONG nRemainingRight = std::max(nLeft, cx - nRight);
    const LONGLONG nRemainingBottom = std::max(nTop, cy - nBottom);
    const SIZE sz = pChild->GetDesiredSize();
    // This whole remaining space stands for the fill child and for a "Dock" outside the four
    // sides; neither changes the sums.
    RECT rc = KTPMarkupSaturatedRect(nLeft, nTop, nRemainingRight, nRemainingBottom);
    if (i < nFillIndex) {
      switch (GetDock(pChild)) {
        case ktpMarkupDockLeft:
          rc = KTPMarkupSaturatedRect(nLeft, nTop, nLeft + sz.cx, nRemainingBottom);
          nLeft += sz.cx;
          break;
        case ktpMarkupDockTop:
          rc = KTPMarkupSaturatedRect(nLeft, nTop, nRemainingRight, nTop + sz.cy);
          nTop += sz.cy;
          break;
        case ktpMarkupDockRight: {
          // The sum grows before the rectangle is made, since x is the child's near edge. With cx
          // 100 and a first child 30 wide, x is 70 and the child spans 70 to 100. One 130 wide
          // would start at -30; it is held at 0 and spans 0 to 130, beyond the panel.
          nRight += sz.cx;
          const LONGLONG x = std::max<LONGLONG>(0, cx - nRight);
          rc = KTPMarkupSaturatedRect(x, nTop, x + sz.cx, nRemainingBottom);
          break;
        }
        case ktpMarkupDockBottom: {
          nBottom += sz.cy;
          const LONGLONG y = std::max<LONGLONG>(0, cy - nBottom);
          rc = KTPMarkupSaturatedRect(nLeft, y, nRemainingRight, y + sz.cy);
          break;
        }
        default:
          break;
      }
    }
    pChild->Arrange(rc);
  }
  return SIZE{cx, cy};
}

// ---- automation -----------------------------------------------------------------------

long CKTPMarkupDockPanel::GetDockForDispatch(LPDISPATCH pElement) {
  // The argument check raises before GetDock runs, so a script gets an error for a missing
  // element, not the Left that GetDock returns for NULL.
  return GetDock(KTPMarkupElementArgument(pElement));
}

void CKTPMarkupDockPanel::SetDockForDispatch(LPDISPATCH pElement, long nDock) {
  SetDock(KTPMarkupElementArgument(pElement), static_cast<int>(nDock));
}

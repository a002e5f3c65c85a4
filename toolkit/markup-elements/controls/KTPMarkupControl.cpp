/*
 * Gives controls their padding, background and foreground, and lays out one child over the whole
 * area. The three properties are not new: the class joins those of the border, the panel and the
 * text element, and keeps the results in static pointers that the getters and script setters use,
 * so registration has to come first. Layout finds its child through GetVisualChild(0), which a
 * derived class supplies; padding plays no part in it here.
 */
#include "toolkit/markup-elements/controls/KTPMarkupControl.h"

#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup-elements/text/KTPMarkupTextElement.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_MARKUPCLASS(L"Control", CKTPMarkupControl, CKTPMarkupFrameworkElement)

CKTPMarkupDependencyProperty* CKTPMarkupControl::m_pPaddingProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupControl::m_pBackgroundProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupControl::m_pForegroundProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupControl, CKTPMarkupFrameworkElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupControl, "Background", 500, GetBackgroundForDispatch, SetBackgroundForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupControl, "Foreground", 501, GetForegroundForDispatch, SetForegroundForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupControl, "Padding", 502, GetPaddingForDispatch, SetPaddingForDispatch, VT_DISPATCH)
END_DISPATCH_MAP()

void CKTPMarkupControl::RegisterProperties() {
  // The properties come from their first owners, which must exist first.
  CKTPMarkupBorder::RegisterMarkupClass();
  CKTPMarkupPanel::RegisterMarkupClass();
  CKTPMarkupTextElement::RegisterMarkupClass();
  CKTPMarkupType* pOwner = GetClassType();
  // The code below uses the property AddOwner returns, not the first owner's static pointer.
  m_pPaddingProperty = CKTPMarkupBorder::m_pPaddingProperty->AddOwner(pOwner);
  m_pBackgroundProperty = CKTPMarkupPanel::m_pBackgroundProperty->AddOwner(pOwner);
  m_pForegroundProperty = CKTPMarkupTextElement::m_pForegroundProperty->AddOwner(pOwner);
}

// ---- values -----------------------------------------------------------------------------

CKTPMarkupThickness* CKTPMarkupControl::GetPadding() const {
  // NULL when the value is missing or of another kind, so callers have to test it; the buttons'
  // measuring counts NULL as no padding.
  return static_cast<CKTPMarkupThickness*>(
      KTPMarkupDynamicCast(CKTPMarkupThickness::GetClassType(), GetValue(m_pPaddingProperty)));
}

CKTPMarkupBrush* CKTPMarkupControl::GetBackground() const {
  // The checked cast turns a value that is no brush into NULL instead of a wrong pointer; the
  // foreground is read the same way.
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pBackgroundProperty)));
}

CKTPMarkupBrush* CKTPMarkupControl::GetForeground() const {
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pForegroundProperty)));
}

// ---- layout -------------------------------------------------------------------------------

SIZE CKTPMarkupControl::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  auto* pChild = static_cast<CKTPMarkupUIElement*>(
      KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), GetVisualChild(0)));
  // A control without a child, or whose visual child is no UI element, asks for no space at all.
  if (pChild == nullptr) return SIZE{};
  // Has to come before GetDesiredSize, which gives the result of this measuring. The child is
  // offered the full size: a class that wants its padding respected overrides this, as the check
  // box does.
  pChild->Measure(pDC, cxAvailable, cyAvailable);
  return pChild->GetDesiredSize();
}

SIZE CKTPMarkupControl::ArrangeOverride(int cx, int cy) {
  if (auto* pChild = static_cast<CKTPMarkupUIElement*>(
          KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), GetVisualChild(0))))
    pChild->Arrange(RECT{0, 0, cx, cy});
  // The control takes the whole size it is given, with or without a child.
  return SIZE{cx, cy};
}

// ---- automation ---------------------------------------------------------------------------

LPDISPATCH CKTPMarkupControl::GetValueForDispatch(CKTPMarkupDependencyProperty* pProperty) {
  // An unset property reaches the script as an empty object, not as an error.
  CKTPMarkupObject* pValue = GetValue(pProperty);
  return pValue ? pValue->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupControl::SetBackgroundForDispatch(LPDISPATCH p) {
  // The cast passes on a reference that SetValue takes over, so nothing is released here. A markup
  // object that is no brush becomes NULL and clears the background; an object that is no markup
  // object raises in the cast, before the value changes.
  SetValue(m_pBackgroundProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), p, TRUE));
}

void CKTPMarkupControl::SetForegroundForDispatch(LPDISPATCH p) {
  SetValue(m_pForegroundProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), p, TRUE));
}

void CKTPMarkupControl::SetPaddingForDispatch(LPDISPATCH p) {
  // Only a thickness object is accepted; another markup object, a brush for example, clears the
  // padding.
  SetValue(m_pPaddingProperty, KTPMarkupDispatchCast(CKTPMarkupThickness::GetClassType(), p, TRUE));
}

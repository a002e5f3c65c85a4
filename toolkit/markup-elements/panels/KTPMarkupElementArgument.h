#pragma once
// The element a script names when it reads or sets a panel's attached value
// ("Canvas.Left", "DockPanel.Dock", "Grid.Row"): a markup UI element, or the
// call fails with E_INVALIDARG.

#include <windows.h>

#include "platform/ole/OleException.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"

inline CKTPMarkupUIElement* KTPMarkupElementArgument(LPDISPATCH pElement) {
  // Anything that is no markup object raises here already.
  auto* pChild = static_cast<CKTPMarkupUIElement*>(
      KTPMarkupDispatchCast(CKTPMarkupUIElement::GetClassType(), pElement, FALSE));
  if (pChild == nullptr) AfxThrowOleException(E_INVALIDARG);
  return pChild;
}

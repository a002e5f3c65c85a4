// The mouse arguments' position relative to an element: it needs the
// visuals' offsets, which the input layer below cannot see.
#include "toolkit/markup/elements/KTPMarkupVisual.h"
#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"
#include "toolkit/markup/model/KTPMarkupType.h"

POINT CKTPMarkupMouseEventArgs::GetPosition(const CKTPMarkupObject* pRelativeTo) const {
  POINT pt = m_ptMouse;
  const CKTPMarkupType* pVisualType = CKTPMarkupVisual::GetClassType();
  // Content elements have no offset of their own: their visual ancestors do.
  for (const CKTPMarkupObject* pObject = pRelativeTo; pObject; pObject = pObject->GetParent()) {
    if (!pObject->IsKindOfType(pVisualType)) continue;
    const POINT ptOffset = static_cast<const CKTPMarkupVisual*>(pObject)->GetVisualOffset();
    pt.x -= ptOffset.x;
    pt.y -= ptOffset.y;
  }
  return pt;
}

/*
 * Gives elements without a place of their own the geometry and the tag they need from the
 * framework element class. GetHostElement walks up the parents, and both rectangle queries start
 * with that walk on each call, so they follow the element when it gets another parent. The tag is
 * stored on the content element itself, under the property object that RegisterProperties shares.
 */
#include "toolkit/markup/elements/KTPMarkupFrameworkContentElement.h"

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(L"FrameworkContentElement", CKTPMarkupFrameworkContentElement, CKTPMarkupInputElement)

void CKTPMarkupFrameworkContentElement::RegisterProperties() {
  // Content elements carry a "Tag" too: the framework element's own
  // property, so a style or script that sets "Tag" reaches both kinds.
  CKTPMarkupFrameworkElement::RegisterMarkupClass();
  // The property object exists once the framework element's class has registered, which is why
  // that call comes first.
  if (CKTPMarkupFrameworkElement::m_pTagProperty)
    CKTPMarkupFrameworkElement::m_pTagProperty->AddOwner(CKTPMarkupFrameworkContentElement::GetClassType());
}

CKTPMarkupInputElement* CKTPMarkupFrameworkContentElement::InputHitTest(int, int) { return this; }

void CKTPMarkupFrameworkContentElement::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty,
                                                          CKTPMarkupObject* pOldValue, CKTPMarkupObject* pNewValue) {
  // Deliberately no invalidation: the host formats its content elements
  // and decides what a change means to its layout.
  CKTPMarkupInputElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

CKTPMarkupFrameworkElement* CKTPMarkupFrameworkContentElement::GetHostElement() const {
  const CKTPMarkupType* pHostType = CKTPMarkupFrameworkElement::GetClassType();
  // Parents that are content elements themselves are passed over: for a content element inside
  // another one inside a framework element, the third is the answer. The pointer is borrowed.
  for (CKTPMarkupObject* pObject = GetParent(); pObject; pObject = pObject->GetParent()) {
    if (pObject->IsKindOfType(pHostType)) return static_cast<CKTPMarkupFrameworkElement*>(pObject);
  }
  return nullptr;
}

RECT CKTPMarkupFrameworkContentElement::GetHostBoundRect() const {
  const CKTPMarkupFrameworkElement* pHost = GetHostElement();
  return pHost ? pHost->GetBoundRect() : RECT{};
}

RECT CKTPMarkupFrameworkContentElement::GetHostUpdateRect() const {
  CKTPMarkupFrameworkElement* pHost = GetHostElement();
  return pHost ? pHost->GetUpdateRect() : RECT{};
}

CKTPMarkupObject* CKTPMarkupFrameworkContentElement::GetTag() const {
  return GetValue(CKTPMarkupFrameworkElement::m_pTagProperty);
}

void CKTPMarkupFrameworkContentElement::SetTag(CKTPMarkupObject* pTag) {
  SetValue(CKTPMarkupFrameworkElement::m_pTagProperty, pTag);
}

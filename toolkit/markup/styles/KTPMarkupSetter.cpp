/*
 * Registers the setter class and its collection, and reads a setter's property back. The two
 * static property pointers are null until RegisterProperties has run, so registration must come
 * before the constructor with arguments. Registering the collection registers the setter too.
 */
#include "toolkit/markup/styles/KTPMarkupSetter.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(L"Setter", CKTPMarkupSetter, CKTPMarkupObject)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupSetterCollection, CKTPMarkupCollection)

CKTPMarkupDependencyProperty* CKTPMarkupSetter::m_pPropertyProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupSetter::m_pValueProperty = nullptr;

void CKTPMarkupSetter::RegisterProperties() {
  CKTPMarkupType* pOwner = CKTPMarkupSetter::GetClassType();
  // Typed as plain object because Property holds a name first and the property object after the
  // style resolves it.
  m_pPropertyProperty =
      CKTPMarkupDependencyProperty::Register(L"Property", CKTPMarkupObject::GetClassType(), pOwner);
  m_pValueProperty = CKTPMarkupDependencyProperty::Register(L"Value", CKTPMarkupObject::GetClassType(), pOwner);
}

void CKTPMarkupSetterCollection::RegisterProperties() { CKTPMarkupSetter::RegisterMarkupClass(); }

CKTPMarkupSetter::CKTPMarkupSetter(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue) {
  // SetValue takes over a reference, so the borrowed property needs one added. The value arrives
  // with its own.
  if (pProperty) pProperty->AddRef();
  SetValue(m_pPropertyProperty, pProperty);
  SetValue(m_pValueProperty, pValue);
}

CKTPMarkupDependencyProperty* KTPMarkupSetterProperty(const CKTPMarkupObject* pSetter) {
  if (pSetter == nullptr) return nullptr;
  // The cast answers null while Property is still a string.
  return static_cast<CKTPMarkupDependencyProperty*>(KTPMarkupDynamicCast(
      CKTPMarkupDependencyProperty::GetClassType(), pSetter->GetValue(CKTPMarkupSetter::m_pPropertyProperty)));
}

CKTPMarkupDependencyProperty* CKTPMarkupSetter::GetProperty() const { return KTPMarkupSetterProperty(this); }

CKTPMarkupSetterCollection::CKTPMarkupSetterCollection() { SetElementType(CKTPMarkupSetter::GetClassType()); }

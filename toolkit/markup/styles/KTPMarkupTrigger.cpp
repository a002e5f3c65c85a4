/*
 * Registers triggers, which store their condition under the setter's own Property and Value
 * objects and add a Setters property for what to apply. That sharing lets a style resolve a
 * trigger's condition with the code it uses for setters.
 */
#include "toolkit/markup/styles/KTPMarkupTrigger.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(L"Trigger", CKTPMarkupTrigger, CKTPMarkupObject)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupTriggerCollection, CKTPMarkupCollection)

CKTPMarkupDependencyProperty* CKTPMarkupTrigger::m_pSettersProperty = nullptr;

void CKTPMarkupTrigger::RegisterProperties() {
  // Must come first: the AddOwner calls below go through static pointers that stay null until the
  // setter class has registered its properties.
  CKTPMarkupSetter::RegisterMarkupClass();
  CKTPMarkupSetterCollection::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupTrigger::GetClassType();
  CKTPMarkupSetter::m_pPropertyProperty->AddOwner(pOwner);
  CKTPMarkupSetter::m_pValueProperty->AddOwner(pOwner);
  m_pSettersProperty =
      CKTPMarkupDependencyProperty::Register(L"Setters", CKTPMarkupSetterCollection::GetClassType(), pOwner);
}

void CKTPMarkupTriggerCollection::RegisterProperties() { CKTPMarkupTrigger::RegisterMarkupClass(); }

CKTPMarkupTrigger::CKTPMarkupTrigger(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue) {
  // The property is borrowed and needs its own reference; the value's reference is handed over.
  if (pProperty) pProperty->AddRef();
  SetValue(CKTPMarkupSetter::m_pPropertyProperty, pProperty);
  SetValue(CKTPMarkupSetter::m_pValueProperty, pValue);
}

CKTPMarkupSetterCollection* CKTPMarkupTrigger::GetSetters() const {
  return static_cast<CKTPMarkupSetterCollection*>(
      KTPMarkupDynamicCast(CKTPMarkupSetterCollection::GetClassType(), GetValue(m_pSettersProperty)));
}

// No AddRef here, since the caller's reference passes to the property store.
void CKTPMarkupTrigger::SetSetters(CKTPMarkupSetterCollection* pSetters) { SetValue(m_pSettersProperty, pSetters); }

CKTPMarkupTriggerCollection::CKTPMarkupTriggerCollection() { SetElementType(CKTPMarkupTrigger::GetClassType()); }

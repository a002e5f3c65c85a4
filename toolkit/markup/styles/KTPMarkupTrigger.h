#pragma once
// CKTPMarkupTrigger ("Trigger"): setters a style applies on top of its own
// while an element's Property has the trigger's Value;
// CKTPMarkupTriggerCollection, a style's triggers; and
// CKTPMarkupActiveTriggerCollection, the triggers whose condition holds on
// one element (it holds them without becoming their parent).
//
// A trigger's Property and Value are the setter's two property objects, so
// the style resolves a trigger exactly as it resolves a setter.

#include "toolkit/markup/styles/KTPMarkupSetter.h"

class CKTPMarkupTrigger : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupTrigger)

 public:
  CKTPMarkupTrigger() = default;
  // For code: adds a reference to the property and takes over the value's.
  CKTPMarkupTrigger(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);

  // The Property as a property object: NULL while it is still a name.
  CKTPMarkupDependencyProperty* GetProperty() const { return KTPMarkupSetterProperty(this); }
  CKTPMarkupObject* GetValue() const { return CKTPMarkupObject::GetValue(CKTPMarkupSetter::m_pValueProperty); }
  using CKTPMarkupObject::GetValue;
  // NULL when the trigger has none.
  CKTPMarkupSetterCollection* GetSetters() const;
  // Takes over the collection's reference.
  void SetSetters(CKTPMarkupSetterCollection* pSetters);

  static CKTPMarkupDependencyProperty* m_pSettersProperty;
};

class CKTPMarkupTriggerCollection : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CKTPMarkupTriggerCollection)

 public:
  CKTPMarkupTriggerCollection();

  CKTPMarkupTrigger* GetTrigger(int nIndex) const { return static_cast<CKTPMarkupTrigger*>(GetItem(nIndex)); }
};

// Not a markup class of its own: it answers the trigger collection's type.
class CKTPMarkupActiveTriggerCollection : public CKTPMarkupTriggerCollection {
 public:
  CKTPMarkupActiveTriggerCollection() { SetParentsItems(FALSE); }
};

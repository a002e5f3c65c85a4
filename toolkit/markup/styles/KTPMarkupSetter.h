#pragma once
// CKTPMarkupSetter ("Setter"): one property value of a style or a trigger,
// and CKTPMarkupSetterCollection, a style's or a trigger's setters.
//
// In markup a setter's Property is first the property's name (a
// CKTPMarkupString); the style resolves it to the property object and
// converts the Value to the property's type when it loads (CKTPMarkupStyle::
// ResolveSetter). Setters made in code are given both already resolved.

#include "toolkit/markup/values/KTPMarkupCollection.h"

class CKTPMarkupDependencyProperty;

class CKTPMarkupSetter : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupSetter)

 public:
  CKTPMarkupSetter() = default;
  // For code: adds a reference to the property and takes over the value's.
  CKTPMarkupSetter(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);

  // The Property as a property object: NULL while it is still a name.
  CKTPMarkupDependencyProperty* GetProperty() const;
  CKTPMarkupObject* GetValue() const { return CKTPMarkupObject::GetValue(m_pValueProperty); }
  using CKTPMarkupObject::GetValue;

  // "Property" and "Value", shared with CKTPMarkupTrigger.
  static CKTPMarkupDependencyProperty* m_pPropertyProperty;
  static CKTPMarkupDependencyProperty* m_pValueProperty;
};

class CKTPMarkupSetterCollection : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CKTPMarkupSetterCollection)

 public:
  CKTPMarkupSetterCollection();

  CKTPMarkupSetter* GetSetter(int nIndex) const { return static_cast<CKTPMarkupSetter*>(GetItem(nIndex)); }
};

// The property object a setter's or trigger's Property holds, or NULL.
CKTPMarkupDependencyProperty* KTPMarkupSetterProperty(const CKTPMarkupObject* pSetter);

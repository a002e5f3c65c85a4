#pragma once
// CKTPMarkupObjectProperty: the builder's placeholder for a property element
// ("Border.Background") while its content loads. It collects the value the
// content makes and the builder then sets it on the parent. It has no tag:
// markup never names it.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupObjectProperty : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupObjectProperty)

 public:
  // The builder makes one for the property the element names; the type's
  // callback makes one for no property.
  explicit CKTPMarkupObjectProperty(CKTPMarkupDependencyProperty* pProperty = nullptr);
  ~CKTPMarkupObjectProperty() override;

  CKTPMarkupDependencyProperty* GetProperty() const { return m_pProperty; }
  // The value collected so far (borrowed), NULL until content arrives.
  CKTPMarkupObject* GetPropertyValue() const { return m_pValue; }

  // Content of the property's type becomes the value; other objects go to
  // the value already there (items filling one collection) or to a new
  // object of the property's type made in the builder's context; a text of
  // another type stays a text, which the parent converts when it takes it.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

 private:
  void ReplaceValue(CKTPMarkupObject* pValue);

  CKTPMarkupObject* m_pValue = nullptr;    // one reference
  CKTPMarkupObject* m_pPending = nullptr;  // one reference while it takes its first content
  CKTPMarkupDependencyProperty* m_pProperty;
};

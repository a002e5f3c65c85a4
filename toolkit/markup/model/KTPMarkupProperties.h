#pragma once
// CKTPMarkupProperties: an object's local dependency-property values, one
// slot per property number. Its size is fixed when it is made. A store with
// an owner makes the owner its values' logical parent, and takes that back
// when a value leaves or the store goes, unless another owner has named
// itself the value's parent since; stores without owner (styles, trigger
// values) leave parents alone.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupProperties : public CKTPMarkupObject {
 public:
  explicit CKTPMarkupProperties(CKTPMarkupObject* pOwner);
  ~CKTPMarkupProperties() override;

  // The slot's value (borrowed), NULL for a property without a slot.
  CKTPMarkupObject* Get(const CKTPMarkupDependencyProperty* pProperty) const;
  // Replaces the slot's value, taking over the reference. FALSE (and
  // nothing taken over) for a property without a slot.
  BOOL Set(const CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);
  // Whether the property has a slot here.
  BOOL HasSlot(const CKTPMarkupDependencyProperty* pProperty) const;
  // Fills a fresh store with the other's values (one reference each).
  void CopyFrom(const CKTPMarkupProperties* pOther);
  int GetCount() const { return m_nCount; }

 private:
  // Clears the value's logical parent when it is this store's owner.
  void LetGo(CKTPMarkupObject* pValue) const;

  CKTPMarkupObject** m_pValues = nullptr;
  int m_nCount = 0;
  CKTPMarkupObject* m_pOwner = nullptr;
};

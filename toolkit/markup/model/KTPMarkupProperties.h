#pragma once
// CKTPMarkupProperties: an object's local dependency-property values, one
// slot per property number registered when it is made (later properties
// have none); only the slots that hold a value take room. A store with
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
  // Empties the slot and hands its value's reference to the caller (NULL
  // when it held none). Nothing is notified: for an owner that is going.
  CKTPMarkupObject* Take(const CKTPMarkupDependencyProperty* pProperty);
  // Whether the property has a slot here.
  BOOL HasSlot(const CKTPMarkupDependencyProperty* pProperty) const;
  // Fills a fresh store with the other's values (one reference each).
  void CopyFrom(const CKTPMarkupProperties* pOther);
  int GetCount() const { return m_nCount; }

 private:
  // Clears the value's logical parent when it is this store's owner.
  void LetGo(CKTPMarkupObject* pValue) const;
  // The position of the first entry whose property number is not below nIndex.
  int LowerBound(int nIndex) const;
  // Puts pValue (NULL: nothing) under nIndex and answers what was there,
  // which the caller releases.
  CKTPMarkupObject* Replace(int nIndex, CKTPMarkupObject* pValue);

  // The values held, ordered by property number: an object holds a few of
  // the hundreds of registered properties, and a table of them all would be
  // made, cleared and walked for every object.
  struct Entry {
    int nIndex;
    CKTPMarkupObject* pValue;
  };
  // The first few entries live in the store itself (most objects set a
  // handful of properties); more move to a block of their own.
  static constexpr int kInlineEntries = 4;
  Entry m_inlineEntries[kInlineEntries];
  Entry* m_pEntries = m_inlineEntries;
  int m_nEntries = 0;
  int m_nCapacity = kInlineEntries;
  int m_nCount = 0;  // the slots: properties registered when the store was made
  CKTPMarkupObject* m_pOwner = nullptr;
};

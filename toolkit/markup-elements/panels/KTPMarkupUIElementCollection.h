#pragma once
// CKTPMarkupUIElementCollection: the children of a panel. A typed markup
// collection of UI elements (it has no markup type of its own and reports
// the generic collection's) whose every change measures its panel again.
//
// It takes an element only when that makes no ring and the element has no
// parent yet (KTPMarkupCanAdoptChild): an element is a child of one panel,
// and never of itself or its descendants. Scripts see "Item" (0), "Count"
// (1), "Add" (2), "Insert" (3), "Clear" (4), "RemoveAt" (5) and "_NewEnum"
// (-4); an element that cannot join raises E_INVALIDARG and leaves the
// collection as it was.

#include "toolkit/markup/values/KTPMarkupCollection.h"

class CKTPMarkupUIElementCollection : public CKTPMarkupCollection {
  DECLARE_DYNAMIC(CKTPMarkupUIElementCollection)

 public:
  CKTPMarkupUIElementCollection();

  // ---- operations of the collection ----
  // Measures the panel (the collection's logical parent) again and marks
  // its bounds stale.
  void OnChanged() override;
  // A UI element that may join without a ring or a second parent.
  BOOL AcceptsItem(const CKTPMarkupObject* pItem) const override;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // ---- automation ----
  LPDISPATCH OleGetItem(long nIndex);
  long OleGetCount() { return GetCount(); }
  LPUNKNOWN OleNewEnum();
  void OleAdd(LPDISPATCH pItem);
  void OleInsert(long nIndex, LPDISPATCH pItem);
  void OleClear() { RemoveAll(); }
  void OleRemoveAt(long nIndex) { RemoveAt(static_cast<int>(nIndex)); }
};

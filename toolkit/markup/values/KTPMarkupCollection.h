#pragma once
// CKTPMarkupCollection: the typed collection every element, inline, setter,
// trigger and definition collection derives from.
//
// A derived collection sets its element type in its constructor; only items
// of that type (or derived from it) are taken, so a collection without an
// element type takes nothing. The collection holds one reference of each
// item and, unless it was made not to, is its items' logical parent. Its
// items are its logical children and, as an element, its content.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupCollection : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupCollection)

 public:
  CKTPMarkupCollection();
  ~CKTPMarkupCollection() override;

  int GetCount() const { return static_cast<int>(m_arrItems.GetSize()); }
  CKTPMarkupType* GetElementType() const { return m_pElementType; }
  BOOL IsParentingItems() const { return m_bParentsItems; }

  // Takes over the caller's reference and returns TRUE; returns FALSE, and
  // the caller keeps its reference, for an item AcceptsItem refuses. An
  // index below 0 or beyond the count appends.
  BOOL Insert(int nIndex, CKTPMarkupObject* pItem);
  BOOL Add(CKTPMarkupObject* pItem) { return Insert(GetCount(), pItem); }
  // Releases the item at the index. An index at or beyond the count does
  // nothing; a negative one raises the platform's invalid-argument error.
  void RemoveAt(int nIndex);
  void RemoveAll();
  // Borrowed; NULL outside 0..count-1.
  CKTPMarkupObject* GetItem(int nIndex) const;

  int GetLogicalChildrenCount() const override { return GetCount(); }
  // Raises the platform's invalid-argument error outside 0..count-1.
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override;
  BOOL HasContentObject() const override { return GetCount() > 0; }
  // Adds content of the element type (the builder keeps its reference);
  // other content raises a load error naming the three classes.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

  // ---- operations after those of the base ----
  // An item was stored at the index (the later items moved up by one).
  virtual void OnItemAdded(CKTPMarkupObject* pItem, int nIndex);
  // The item at the index went (the later items moved down by one).
  virtual void OnItemRemoved(int nIndex);
  // Items were added or removed.
  virtual void OnChanged();
  // Whether the item may join: not NULL and of the element type here;
  // element collections also keep rings and second parents out.
  virtual BOOL AcceptsItem(const CKTPMarkupObject* pItem) const;

 protected:
  // The element type of this thread (not counted), and whether the items'
  // logical parent is the collection (a collection of items that belong to
  // other trees leaves their parents alone).
  void SetElementType(CKTPMarkupType* pElementType) { m_pElementType = pElementType; }
  void SetParentsItems(BOOL bParentsItems) { m_bParentsItems = bParentsItems; }

  CArray<CKTPMarkupObject*, CKTPMarkupObject*> m_arrItems;

 private:
  void ReleaseItems();

  CKTPMarkupType* m_pElementType = nullptr;
  BOOL m_bParentsItems = TRUE;
};

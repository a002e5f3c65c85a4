#pragma once
// CKTPMarkupInlineCollection: the inlines of a text block or a span, in
// document order. It is the logical parent of its items, and its own
// logical parent (its owner) is the text block or span.
//
// Content written in markup is turned into inlines: text becomes a run, an
// inline is taken as it is, and any other UI element is wrapped in an
// inline UI container; everything else fails the load. An inline joins
// only when that makes no ring and it has no parent yet
// (KTPMarkupCanAdoptChild) and the collection holds fewer than kMaxInlines.
// Every item knows its index; the items after an insertion or removal are
// renumbered.
//
// Scripts see "Item" (0), "Count" (1), "Add" (2), "Insert" (3), "Clear"
// (4), "RemoveAt" (5) and "_NewEnum" (-4); an object that is no inline, or
// one that cannot join, raises E_INVALIDARG (a full collection:
// kTooManyMessage) and leaves the collection as it was. A change made by a script measures the host (the first UI
// element above) again, so the text is formatted anew.

#include "toolkit/markup/values/KTPMarkupCollection.h"

class CKTPMarkupInline;

class CKTPMarkupInlineCollection : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CKTPMarkupInlineCollection)

 public:
  CKTPMarkupInlineCollection();

  // The most inlines one text block or span holds: each is a line or more
  // to format, and 200,000 line breaks took seconds to measure and draw.
  // Markup with more fails to load with kTooManyMessage.
  static constexpr int kMaxInlines = 100000;
  static const wchar_t kTooManyMessage[];

  // Borrowed; NULL outside 0..count-1.
  CKTPMarkupInline* GetInline(int nIndex) const;

  // ---- operations of the bases ----
  // Load errors: "'%ls' object cannot be added to '%ls'. Object cannot be
  // converted to type 'CKTPMarkupInline'" when the collection has no
  // input element as owner or the content is neither text, an inline nor
  // a UI element.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  // Both renumber the items from the index on: appending a run costs the
  // same however many came before it.
  void OnItemAdded(CKTPMarkupObject* pItem, int nIndex) override;
  void OnItemRemoved(int nIndex) override;
  // An inline that may join without a ring or a second parent.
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
  void OleClear();
  void OleRemoveAt(long nIndex);
};

#pragma once
// COleDocument: a document that holds embedded objects (COleClientItem). It
// lists its items in the order they were added and deletes the ones it still
// lists when it goes. It answers which item is active in place in a window
// (the frame's menus belong to that item's server while it is) and which one
// item a view has selected (the one the object verbs apply to).

#include <windows.h>

#include <vector>

#include "platform/collections/CollectionElements.h"
#include "platform/frame/Document.h"

class COleClientItem;
class CView;
class CWnd;

class COleDocument : public CDocument {
  DECLARE_DYNCREATE(COleDocument)
 public:
  COleDocument();
  ~COleDocument() override;

  // Lists pItem, taking it from the document that listed it before.
  void AddItem(COleClientItem* pItem);
  // Takes pItem off the list; the caller owns it then.
  void RemoveItem(COleClientItem* pItem);
  POSITION GetStartPosition() const;
  COleClientItem* GetNextClientItem(POSITION& rPosition) const;

  // The first item active in place in pWnd or in a window inside it (pWnd
  // may be the view or its frame); null when none is, or pWnd has no window.
  virtual COleClientItem* GetInPlaceActiveItem(CWnd* pWnd);
  // The item pView shows as selected (CView::IsSelected) when it is the only
  // one; null when none or several are selected, or pView is null.
  virtual COleClientItem* GetPrimarySelectedItem(CView* pView);

 private:
  std::vector<COleClientItem*> m_items;
};

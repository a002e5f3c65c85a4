#pragma once
// COleClientItem: the container's side of one embedded object: the object's
// IOleObject (one reference held), the item's state, and the window the
// object is active in while it is active in place. This layer creates, loads
// and activates no servers: whoever runs an object attaches it with
// AttachOleObject and reports each change of state with SetItemState.
//
// An item made with a document is listed by it; the document deletes the
// items it still lists when it goes, and an item deleted first takes itself
// off the list. The in-place window is kept by handle, so a destroyed window
// leaves nothing dangling.
//
// COleDocObjectItem is the kind of item whose server, active in place, takes
// over the whole frame's menus and bars; it adds no behaviour here.

#include <windows.h>
#include <ole2.h>

#include "platform/core/CmdTarget.h"

class COleDocument;
class CWnd;

class COleClientItem : public CCmdTarget {
  DECLARE_DYNAMIC(COleClientItem)
 public:
  enum ItemState {
    emptyState = 0,     // no object
    loadedState = 1,    // an object, not running
    openState = 2,      // running in a window of its own
    activeState = 3,    // active in place
    activeUIState = 4,  // active in place with its menus and bars shown
  };

  explicit COleClientItem(COleDocument* pContainerDoc = nullptr);
  ~COleClientItem() override;

  COleDocument* GetDocument() const { return m_pDocument; }
  UINT GetItemState() const { return m_nItemState; }
  BOOL IsInPlaceActive() const { return m_nItemState == activeState || m_nItemState == activeUIState; }
  // The window the object is active in place in; null in other states or
  // once that window is gone.
  CWnd* GetInPlaceWindow() const;

  // Holds pObject (one reference added) in place of the previous object,
  // which is released; the item is loaded then, or empty for null.
  void AttachOleObject(LPOLEOBJECT pObject);
  // Records a change of state. FALSE, and nothing changes, for a state
  // outside the five, for the empty state while an object is held, or for
  // any other state without one. pInPlaceWnd is kept only with the two
  // in-place states.
  BOOL SetItemState(UINT nNewState, CWnd* pInPlaceWnd = nullptr);

  // The embedded object, or null when the item is empty.
  LPOLEOBJECT m_lpObject = nullptr;

 protected:
  COleDocument* m_pDocument = nullptr;
  UINT m_nItemState = emptyState;
  HWND m_hWndInPlace = nullptr;

 private:
  friend class COleDocument;
};

class COleDocObjectItem : public COleClientItem {
  DECLARE_DYNAMIC(COleDocObjectItem)
 public:
  explicit COleDocObjectItem(COleDocument* pContainerDoc = nullptr);
  ~COleDocObjectItem() override;
};

/*
 * Keeps a container's item in step with its document and its embedded object. The document sets
 * and clears m_pDocument through AddItem and RemoveItem, while AttachOleObject resets state and
 * window whenever the object changes.
 */
#include "platform/oledoc/OleClientItem.h"

#include "platform/oledoc/OleDocument.h"
#include "platform/wnd/Wnd.h"

IMPLEMENT_DYNAMIC(COleClientItem, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocObjectItem, COleClientItem)

COleClientItem::COleClientItem(COleDocument* pContainerDoc) {
  if (pContainerDoc != nullptr) pContainerDoc->AddItem(this);
}

COleClientItem::~COleClientItem() {
  // A document being destroyed has already nulled this pointer, so the list is not touched then.
  if (m_pDocument != nullptr) m_pDocument->RemoveItem(this);
  AttachOleObject(nullptr);
}

CWnd* COleClientItem::GetInPlaceWindow() const {
  if (!IsInPlaceActive() || m_hWndInPlace == nullptr || !::IsWindow(m_hWndInPlace)) return nullptr;
  return CWnd::FromHandle(m_hWndInPlace);
}

void COleClientItem::AttachOleObject(LPOLEOBJECT pObject) {
  // Add before releasing: attaching the object already held must not free it.
  if (pObject != nullptr) pObject->AddRef();
  LPOLEOBJECT previous = m_lpObject;
  m_lpObject = pObject;
  // The item is fully updated before the old object's Release, which can run foreign code.
  m_nItemState = pObject != nullptr ? loadedState : emptyState;
  m_hWndInPlace = nullptr;
  if (previous != nullptr) previous->Release();
}

BOOL COleClientItem::SetItemState(UINT nNewState, CWnd* pInPlaceWnd) {
  if (nNewState > activeUIState) return FALSE;
  // Empty means no object, and every other state needs one.
  if ((nNewState == emptyState) != (m_lpObject == nullptr)) return FALSE;
  m_nItemState = nNewState;
  // IsInPlaceActive reads m_nItemState, so the new state must be stored first.
  m_hWndInPlace = (IsInPlaceActive() && pInPlaceWnd != nullptr) ? pInPlaceWnd->m_hWnd : nullptr;
  return TRUE;
}

COleDocObjectItem::COleDocObjectItem(COleDocument* pContainerDoc) : COleClientItem(pContainerDoc) {}

COleDocObjectItem::~COleDocObjectItem() = default;

#include "platform/oledoc/OleDocument.h"

#include <algorithm>

#include "platform/frame/View.h"
#include "platform/oledoc/OleClientItem.h"
#include "platform/wnd/Wnd.h"

IMPLEMENT_DYNCREATE(COleDocument, CDocument)

COleDocument::COleDocument() = default;

COleDocument::~COleDocument() {
  // Each item takes itself off the list as it goes; unhook it first so the
  // walk never reads a list that changes under it.
  const std::vector<COleClientItem*> items = std::move(m_items);
  m_items.clear();
  for (COleClientItem* pItem : items) {
    pItem->m_pDocument = nullptr;
    delete pItem;
  }
}

void COleDocument::AddItem(COleClientItem* pItem) {
  if (pItem == nullptr || pItem->m_pDocument == this) return;
  if (pItem->m_pDocument != nullptr) pItem->m_pDocument->RemoveItem(pItem);
  m_items.push_back(pItem);
  pItem->m_pDocument = this;
}

void COleDocument::RemoveItem(COleClientItem* pItem) {
  auto it = std::find(m_items.begin(), m_items.end(), pItem);
  if (it == m_items.end()) return;
  m_items.erase(it);
  pItem->m_pDocument = nullptr;
}

// A position is the index of the next item plus one, so that null ends the walk.
POSITION COleDocument::GetStartPosition() const {
  return m_items.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

COleClientItem* COleDocument::GetNextClientItem(POSITION& rPosition) const {
  const auto index = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPosition)) - 1;
  if (rPosition == nullptr || index >= m_items.size()) {
    rPosition = nullptr;
    return nullptr;
  }
  rPosition = index + 1 < m_items.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index + 2)) : nullptr;
  return m_items[index];
}

COleClientItem* COleDocument::GetInPlaceActiveItem(CWnd* pWnd) {
  HWND hWnd = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
  if (hWnd == nullptr || !::IsWindow(hWnd)) return nullptr;
  for (COleClientItem* pItem : m_items) {
    if (!pItem->IsInPlaceActive()) continue;
    HWND hWndItem = pItem->m_hWndInPlace;
    if (hWndItem != nullptr && (hWndItem == hWnd || ::IsChild(hWnd, hWndItem))) return pItem;
  }
  return nullptr;
}

COleClientItem* COleDocument::GetPrimarySelectedItem(CView* pView) {
  if (pView == nullptr) return nullptr;
  COleClientItem* selected = nullptr;
  for (COleClientItem* pItem : m_items) {
    if (!pView->IsSelected(pItem)) continue;
    if (selected != nullptr) return nullptr;  // more than one: none is primary
    selected = pItem;
  }
  return selected;
}

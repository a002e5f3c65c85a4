// The drag loop: a tab held down follows the mouse along the row.
#include "platform/wnd/ModalLoop.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/manager/KTPTabTrackingLoop.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

void CKTPTabManager::ReOrder(HWND hWnd, CPoint pt, CKTPTabManagerItem* pItem) {
  CKTPTabManagerItem* pPreviousSelected = m_pSelected;
  const CKTPTabPaintManager* pPaintManager = GetPaintManager();
  m_pSelected = pItem;
  if (pPaintManager != nullptr && pPaintManager->m_bHotTracking) m_pHighlighted = pItem;
  Reposition();

  // Where each place of the row was when the drag began: the places the
  // tab can be dropped on do not move while the row changes under it.
  std::vector<CRect> rcSaved(static_cast<size_t>(GetItemCount()));
  for (int i = 0; i < GetItemCount(); i++) rcSaved[static_cast<size_t>(i)] = m_arrItems[i]->m_rcItem;
  const int nStartIndex = pItem->m_nIndex;

  ::SetCapture(hWnd);
  // The loop's reference keeps the tab alive while handlers run inside it;
  // the guard tells whether a handler destroyed this manager meanwhile.
  CKTPTabManagerGuard guard(this);
  CModalLoop loop(hWnd, TRUE, pItem);
  CPoint ptLast = pt;
  MSG msg;
  while (loop.Next(&msg)) {
    if (!guard.Serves(pItem)) {
      // Gone while a sent message ran in the wait: the message is not ours.
      loop.Dispatch(msg);
      break;
    }
    switch (msg.message) {
      case WM_LBUTTONUP:
        loop.End();
        break;
      case WM_CANCELMODE:
      case WM_RBUTTONDOWN:
      case WM_KEYDOWN:
        if (KTPTabLoopCancels(msg)) loop.End();
        break;  // other keys are swallowed during the drag
      case WM_MOUSEMOVE:
        ptLast = KTPTabLoopPoint(msg.lParam);
        if (!MoveDraggedItem(pItem, rcSaved, ptLast, guard)) loop.End();
        break;
      default:
        loop.Dispatch(msg);
        break;
    }
    if (!guard.Serves(pItem)) break;
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  if (!guard.IsAlive()) return;  // destroyed by its host: nothing left to tell
  if (!guard.Serves(pItem)) {
    // A handler took the tab away: nothing is left to select or report.
    RedrawControl(nullptr, FALSE);
    return;
  }

  PerformMouseMove(hWnd, ptLast);
  // The selection changes through the host's own path, as after a click;
  // the tab selected before may have gone meanwhile.
  m_pSelected = HasItem(pPreviousSelected) ? pPreviousSelected : nullptr;
  OnItemClick(pItem);
  if (guard.Serves(pItem) && pItem->m_nIndex != nStartIndex)
    OnItemMoved(pItem, nStartIndex, pItem->m_nIndex);
}

BOOL CKTPTabManager::MoveDraggedItem(CKTPTabManagerItem* pItem, const std::vector<CRect>& rcSaved, CPoint pt,
                                     const CKTPTabManagerGuard& guard) {
  int nTarget = -1;
  const int nPlaces = static_cast<int>(rcSaved.size());
  for (int i = 0; i < nPlaces && nTarget < 0; i++)
    if (i != pItem->m_nIndex && rcSaved[static_cast<size_t>(i)].PtInRect(pt)) nTarget = i;
  if (nTarget < 0) return TRUE;

  // One swap per place, each told to the host; the row is laid out once at
  // the end, since only the last arrangement is ever seen. A handler that
  // changes the row bounds the walk (at most one step per place).
  BOOL bMoved = FALSE;
  for (int nSteps = 0; nSteps < nPlaces; nSteps++) {
    const int nCount = GetItemCount();
    const int nTo = nTarget < nCount ? nTarget : nCount - 1;
    const int nFrom = pItem->m_nIndex;
    if (nFrom == nTo || nFrom < 0 || nFrom >= nCount || m_arrItems[nFrom] != pItem) break;
    const int nNext = nFrom + (nTo > nFrom ? 1 : -1);
    CKTPTabManagerItem* pOther = m_arrItems[nNext];
    m_arrItems[nNext] = pItem;
    m_arrItems[nFrom] = pOther;
    pItem->m_nIndex = nNext;
    pOther->m_nIndex = nFrom;
    bMoved = TRUE;
    OnSwapItems(pItem, pOther);
    if (!guard.Serves(pItem)) return FALSE;
  }
  if (bMoved) OnItemsChanged();
  return guard.Serves(pItem);
}

// The mouse, keyboard and tooltip entries of a tab manager, and the press
// loop of a click that selects on release.
#include "platform/wnd/ModalLoop.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/manager/KTPTabTrackingLoop.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// Windows drops a leave request once it has sent its WM_MOUSELEAVE, so PerformMouseMove asks again
// whenever a different tab or button becomes hot.
void RequestLeave(HWND hWnd) {
  if (hWnd == nullptr) return;
  TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
  ::TrackMouseEvent(&tme);
}

}  // namespace

// Buttons are tested before tabs, so a close button lying on a tab takes the click and the tab is
// not selected. With bNoItems only the buttons are tried. TRUE means the click was used up.
BOOL CKTPTabManager::PerformClick(HWND hWnd, CPoint pt, BOOL bNoItems) {
  if (CKTPTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE)) {
    pButton->PerformClick(hWnd, pt);
    return TRUE;
  }
  if (bNoItems) return FALSE;
  CKTPTabManagerItem* pItem = HitTest(pt);
  if (pItem == nullptr) return FALSE;
  // The host's OnBeforeItemClick may remove the tab, or destroy this
  // manager: the tab is held and the manager watched across the call.
  CKTPTabManagerItemHold hold(pItem);
  CKTPTabManagerGuard guard(this);
  if (!OnBeforeItemClick(pItem) || !guard.Serves(pItem)) return FALSE;

  // Asked for only after the guard check, because GetPaintManager is a call on the manager itself.
  // Reordering takes precedence over m_bSelectOnButtonDown, and without a paint manager the tab is
  // selected at once.
  const CKTPTabPaintManager* pPaintManager = GetPaintManager();
  if (IsAllowReorder())
    ReOrder(hWnd, pt, pItem);
  else if (pPaintManager == nullptr || pPaintManager->m_bSelectOnButtonDown)
    OnItemClick(pItem);
  else
    TrackPress(hWnd, pt, pItem);
  // The handlers called above may have destroyed the manager, so nothing after them reads a
  // member.
  return TRUE;
}

// Shows the tab as pressed, then runs a message loop until the button is released, the press is
// cancelled or the tab is gone. The tab is clicked only if the release falls inside its rectangle.
void CKTPTabManager::TrackPress(HWND hWnd, CPoint pt, CKTPTabManagerItem* pItem) {
  const CKTPTabPaintManager* pPaintManager = GetPaintManager();
  const BOOL bHotTracking = pPaintManager != nullptr && pPaintManager->m_bHotTracking;
  if (bHotTracking) m_pHighlighted = pItem;
  m_pPressed = pItem;
  Reposition();

  ::SetCapture(hWnd);
  // The loop's reference keeps the tab alive while handlers run inside it;
  // once a handler takes it out of this manager, or destroys the manager,
  // the loop ends without touching either again.
  CKTPTabManagerGuard guard(this);
  CModalLoop loop(hWnd, TRUE, pItem);
  CPoint ptLast = pt;
  BOOL bReleasedInside = FALSE;
  MSG msg;
  while (loop.Next(&msg)) {
    if (!guard.Serves(pItem)) {
      // Gone while a sent message ran in the wait: the message is not ours.
      loop.Dispatch(msg);
      break;
    }
    switch (msg.message) {
      case WM_CANCELMODE:
      case WM_RBUTTONDOWN:
      case WM_KEYDOWN:
        // A cancelled press leaves bReleasedInside FALSE, so the state is cleaned up below but no
        // click follows.
        if (KTPTabLoopCancels(msg)) loop.End();
        break;  // other keys are swallowed while the button is held
      case WM_MOUSEMOVE: {
        ptLast = KTPTabLoopPoint(msg.lParam);
        if (bHotTracking) {
          // During a press only the pressed tab can be hot: dragging off it clears the highlight,
          // dragging back restores it, and other tabs stay unlit.
          CKTPTabManagerItem* pHot = pItem->m_rcItem.PtInRect(ptLast) ? pItem : nullptr;
          if (pHot != m_pHighlighted) {
            m_pHighlighted = pHot;
            RedrawControl(pItem->m_rcItem, TRUE);
          }
        }
        break;
      }
      case WM_LBUTTONUP:
        ptLast = KTPTabLoopPoint(msg.lParam);
        bReleasedInside = pItem->m_rcItem.PtInRect(ptLast);
        loop.End();
        break;
      default:
        loop.Dispatch(msg);
        break;
    }
    // RedrawControl and Dispatch can both run host code, so the tab is checked again before the
    // next turn reads it.
    if (!guard.Serves(pItem)) break;
  }
  // The capture is released only if this window still has it; one taken over by another window
  // stays there.
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  if (!guard.IsAlive()) return;  // destroyed by its host: nothing left to tell
  if (!guard.Serves(pItem)) {
    // Removed by a handler: no click for a tab that is gone.
    RedrawControl(nullptr, FALSE);
    return;
  }
  // Cleared before the redraws below, so that the tab is no longer painted as pressed.
  m_pPressed = nullptr;
  // The loop tracked only the pressed tab, so this brings the hot tab and hot button up to date
  // for the last mouse position.
  PerformMouseMove(hWnd, ptLast);
  RedrawControl(nullptr, FALSE);
  // The click comes last because its handler may remove the tab or destroy the manager.
  if (bReleasedInside && guard.Serves(pItem)) OnItemClick(pItem);
}

// Moves the highlight and the hot button to whatever lies under the point, redrawing only what
// changed. A tab or button that stays hot costs no redraw.
void CKTPTabManager::PerformMouseMove(HWND hWnd, CPoint pt) {
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  CKTPTabPaintManagerTheme* pAppearance = pPaintManager != nullptr ? pPaintManager->GetAppearanceSet() : nullptr;
  auto redrawItem = [&](CKTPTabManagerItem* pItem, BOOL bAnimate) {
    if (pItem == nullptr) return;
    // The appearance set gives the bounds to redraw; the tab's plain rectangle serves only when
    // there is no set.
    const CRect rc = pAppearance != nullptr ? pAppearance->GetItemBounds(pItem) : pItem->GetRect();
    RedrawControl(rc, bAnimate);
  };

  if (!CKTPDrawHelpers::IsTopParentActive(hWnd) || IsMouseLocked()) {
    if (m_pHighlighted != nullptr) {
      CKTPTabManagerItem* pOld = m_pHighlighted;
      // The field changes before the redraw, so a paint that runs at once already finds the tab
      // without its highlight.
      m_pHighlighted = nullptr;
      redrawItem(pOld, TRUE);
    }
    return;
  }

  if (pPaintManager != nullptr && pPaintManager->m_bHotTracking) {
    CKTPTabManagerItem* pHot = HitTest(pt);
    if (pHot != m_pHighlighted) {
      CKTPTabManagerItem* pOld = m_pHighlighted;
      m_pHighlighted = pHot;
      redrawItem(pOld, TRUE);
      if (pHot != nullptr) {
        redrawItem(pHot, FALSE);
        RequestLeave(hWnd);
      }
    }
  }

  // Buttons are tracked even when m_bHotTracking is off, since that setting governs the tabs
  // alone.
  CKTPTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE);
  if (pButton != m_pHotButton) {
    if (m_pHotButton != nullptr) RedrawControl(m_pHotButton->GetRect(), TRUE);
    m_pHotButton = pButton;
    if (pButton != nullptr) {
      RedrawControl(pButton->GetRect(), FALSE);
      RequestLeave(hWnd);
    }
  }
}

// Turns a navigation key into a target tab and passes it to SetFocusedItem. FALSE leaves the key
// to the caller: the row is empty or the key is not one of the six handled here.
BOOL CKTPTabManager::PerformKeyDown(HWND hWnd, UINT nChar) {
  if (GetItemCount() == 0) return FALSE;
  const int nPosition = GetPosition();
  const BOOL bHorizontal = nPosition == ktpTabPositionTop || nPosition == ktpTabPositionBottom;
  // In a mirrored window the next tab lies to the left, so the two arrows swap before the switch
  // reads them.
  if (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
    if (nChar == VK_LEFT)
      nChar = VK_RIGHT;
    else if (nChar == VK_RIGHT)
      nChar = VK_LEFT;
  }
  const int nSelected = GetCurSel();
  // "Previous" and "next" need a selected tab that is not already at that end.
  auto previous = [&]() -> CKTPTabManagerItem* {
    // With no selection GetCurSel is below 0, and with the first tab selected it is 0; both give
    // no target.
    return nSelected > 0 ? FindNextFocusable(nSelected, -1) : nullptr;
  };
  auto next = [&]() -> CKTPTabManagerItem* {
    return nSelected >= 0 && nSelected < GetItemCount() - 1 ? FindNextFocusable(nSelected, +1) : nullptr;
  };
  CKTPTabManagerItem* pTarget = nullptr;
  switch (nChar) {
    case VK_HOME:
      // The search starts just outside the row, at -1 here and at the item count for End, so that
      // the outermost tabs can be found too.
      pTarget = FindNextFocusable(-1, +1);
      break;
    case VK_END:
      pTarget = FindNextFocusable(GetItemCount(), -1);
      break;
    case VK_LEFT:
      if (bHorizontal) pTarget = previous();
      break;
    case VK_RIGHT:
      if (bHorizontal) pTarget = next();
      break;
    case VK_UP:
      if (!bHorizontal) pTarget = previous();
      break;
    case VK_DOWN:
      if (!bHorizontal) pTarget = next();
      break;
    default:
      return FALSE;
  }
  // The target is null at the end of the row or for an arrow across its direction. The key still
  // counts as handled.
  SetFocusedItem(pTarget);
  return TRUE;
}

// Returns the index of the button or tab whose tip applies, with pTI filled in, or -1 for no tip.
INT_PTR CKTPTabManager::PerformToolHitTest(HWND hWnd, CPoint point, TOOLINFO* pTI) const {
  if (IsMouseLocked()) return -1;
  int nIndex = -1;
  if (CKTPTabManagerNavigateButton* pButton = HitTestNavigateButton(point, FALSE, &nIndex)) {
    // A button without a tooltip ends the search here, so the tip of a tab beneath it does not
    // appear instead.
    if (pButton->GetTooltip().IsEmpty()) return -1;
    CKTPToolTipContext::FillInToolInfo(pTI, hWnd, pButton->GetRect(), nIndex, pButton->GetTooltip());
    return nIndex;
  }
  CKTPTabManagerItem* pItem = HitTest(point);
  if (pItem == nullptr) return -1;
  const CKTPTabPaintManager* pPaintManager = GetPaintManager();
  const int nMode = pPaintManager != nullptr ? pPaintManager->m_nToolTipMode : ktpTabToolTipShortenedOnly;
  if (nMode == ktpTabToolTipNever) return -1;
  // A tab counts as shortened when its button is smaller than its content: 80 against 120 shows
  // the tip, 120 against 120 does not.
  if (nMode == ktpTabToolTipShortenedOnly && pItem->GetButtonLength() >= pItem->GetContentLength()) return -1;
  const CString strTip = GetItemTooltip(pItem);
  if (strTip.IsEmpty()) return -1;
  CKTPToolTipContext::FillInToolInfo(pTI, hWnd, pItem->GetRect(), pItem->GetIndex(), strTip, pItem->GetCaption(),
                                     strTip, nullptr);
  return pItem->GetIndex();
}

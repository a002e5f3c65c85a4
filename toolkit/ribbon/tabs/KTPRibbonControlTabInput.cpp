// The ribbon's tab row: focus, selection kinds, keys, the popup of a
// minimised ribbon, and the tab manager's questions about the mouse.

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// --- Focus and selection. ---

void CKTPRibbonControlTab::SetFocused(BOOL bFocused) {
  // Without a change there is no repaint and no new selection.
  if (m_bFocused == bFocused) return;
  // Set before the selection below, because SetSelectedItem reads it and leaves open popups alone
  // while the row has the focus.
  m_bFocused = bFocused;
  if (bFocused && !GetSelectedItem()) {
    // Starting at -1 with step 1 makes tab 0 the first candidate. If no tab is focusable, the row
    // has the focus without a selection.
    if (CKTPTabManagerItem* pFirst = FindNextFocusable(-1, 1)) SetSelectedItem(pFirst);
  }
  RedrawParent(TRUE);
}

BOOL CKTPRibbonControlTab::OnSetSelected(int bSelected) {
  if (bSelected == m_bSelected) return FALSE;
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  // The kinds 2 and 3 are selections by keyboard; these also give the row the focus.
  const BOOL bKeyboard = bSelected == 2 || bSelected == 3;
  // A minimised ribbon is left out, since its open popup may be the one showing the selected tab's
  // groups.
  if (bKeyboard && pRibbonBar && !pRibbonBar->IsRibbonMinimized()) pRibbonBar->SetPopuped(-1);
  m_bSelected = bSelected;
  // The site may take the row's bar away while it hears of the selection.
  CKTPCmdTargetHold hold(this);
  if (CKTPCommandBar* pParent = GetParent()) pParent->OnControlSelected(bSelected, this);
  if (bKeyboard) SetFocused(TRUE);
  if (bSelected) {
    // The child id is the tab index + 1; with no selected tab, -1 becomes 0, which names the row
    // itself.
    if (pRibbonBar && pRibbonBar->GetSafeHwnd())
      pRibbonBar->AccessibleNotifyWinEvent(EVENT_OBJECT_FOCUS, pRibbonBar->GetSafeHwnd(), GetID(), GetCurSel() + 1);
  } else {
    SetFocused(FALSE);
    // The point -1,-1 lies outside the row, so the manager drops its hot tab.
    PerformMouseMove(pRibbonBar ? pRibbonBar->GetSafeHwnd() : nullptr, CPoint(-1, -1));
  }
  return TRUE;
}

// --- Keys. ---

BOOL CKTPRibbonControlTab::OnHookKeyDown(UINT nChar, LPARAM) {
  if (!m_bFocused) return FALSE;
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (!pRibbonBar) return FALSE;
  // KeyToLayout may swap Left and Right for a right-to-left ribbon. The tests below use the
  // swapped key, while PerformKeyDown is given the key as it was received.
  const UINT nReceived = nChar;
  CKTPDrawHelpers::KeyToLayout(pRibbonBar, nChar);
  if (nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN) pRibbonBar->HideKeyboardTips();

  const int nSelected = GetCurSel();
  // With no focusable tab further that way the key falls through and returns FALSE, so the caller
  // can deal with it.
  if (nChar == VK_LEFT && nSelected > 0 && FindNextFocusable(nSelected, -1)) {
    if (PerformKeyDown(pRibbonBar->GetSafeHwnd(), nReceived)) return TRUE;
  }
  if (nChar == VK_RIGHT && nSelected >= 0 && FindNextFocusable(nSelected, 1)) {
    if (PerformKeyDown(pRibbonBar->GetSafeHwnd(), nReceived)) return TRUE;
  }
  if (nChar == VK_DOWN) {
    CKTPControls* pControls = pRibbonBar->GetControls();
    const long nNext = pControls ? pControls->GetNext(GetIndex(), 1) : -1;
    // Kind 2 marks a keyboard selection. The index test covers a search that comes back round to
    // the row itself; Down counts as handled either way.
    if (nNext >= 0 && nNext != GetIndex()) pRibbonBar->SetSelected(static_cast<int>(nNext), 2);
    return TRUE;
  }
  const BOOL bMinimized = pRibbonBar->IsRibbonMinimized();
  if (nChar != VK_RETURN && !(nChar == VK_SPACE && bMinimized)) return FALSE;
  // On a ribbon that is not minimised Return is consumed without effect, while Space was already
  // refused above.
  if (!GetSelectedItem() || !bMinimized) return TRUE;
  ShowPopupBar(TRUE);
  return TRUE;
}

// --- The popup of a minimised ribbon. ---

void CKTPRibbonControlTab::ShowPopupBar(BOOL bKeyboard) {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (!pRibbonBar || !GetSelectedItem() || !pRibbonBar->IsRibbonMinimized()) return;
  CKTPCmdTargetHold hold(pRibbonBar);
  // The row's popup is already open, perhaps for another tab. Resetting the index makes the
  // SetPopuped below a change again, from -1 to this row.
  if (pRibbonBar->GetPoppedIndex() == GetIndex()) {
    pRibbonBar->m_nPopuped = -1;
    if (m_pCommandBar) m_pCommandBar->SetTrackingMode(FALSE);
  }
  pRibbonBar->SetTrackingMode(TRUE, FALSE, FALSE);
  pRibbonBar->SetPopuped(GetIndex(), bKeyboard);
}

BOOL CKTPRibbonControlTab::IsPopupBarTracking() const { return m_pCommandBar && m_pCommandBar->m_bTracking; }

BOOL CKTPRibbonControlTab::OnSetPopup(BOOL bPopup) {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (!bPopup) {
    // Cleared before tracking ends, so code that runs during the close already sees the row as
    // closed.
    m_bPopup = FALSE;
    if (m_pCommandBar) {
      // Ending the tracking may release the popup, so it is held until the call returns.
      CKTPCmdTargetHold hold(m_pCommandBar);
      m_pCommandBar->SetTrackingMode(FALSE);
    }
    RedrawParent(TRUE);
    return TRUE;
  }
  // Set ahead of the checks; each early return below has to put it back to FALSE.
  m_bPopup = TRUE;
  CKTPRibbonTab* pTab = GetSelectedTab();
  if (!pRibbonBar || !pTab || !pRibbonBar->IsRibbonMinimized()) {
    m_bPopup = FALSE;
    return FALSE;
  }
  // Lets go of the previous popup before a new one is made for the tab selected now.
  SetCommandBar(nullptr);
  CKTPPopupBar* pPopup = pRibbonBar->CreateTabPopupToolBar(pTab);
  if (!pPopup) {
    m_bPopup = FALSE;
    RedrawParent(TRUE);
    return FALSE;
  }
  // The control holds the popup from here on.
  SetCommandBar(pPopup);
  // Gives up the reference from creation. Done before SetCommandBar, it could destroy the popup.
  pPopup->InternalRelease();
  pPopup->SetCommandBars(pRibbonBar->GetCommandBars());
  pPopup->m_bCustomizable = FALSE;
  {
    CKTPCmdTargetHold hold(pPopup);
    // The second argument tells the popup whether the keyboard opened it, judged by the same kinds
    // 2 and 3 as in OnSetSelected.
    if (!pPopup->Popup(this, m_bSelected == 2 || m_bSelected == 3)) m_bPopup = FALSE;
  }
  RedrawParent(TRUE);
  return TRUE;
}

void CKTPRibbonControlTab::AdjustExcludeRect(CRect& rc, BOOL) { rc.bottom -= 1; }

// --- The tab manager's questions. ---

void CKTPRibbonControlTab::OnItemClick(CKTPTabManagerItem* pItem) {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (pRibbonBar && pRibbonBar->IsCustomizable() && pRibbonBar->IsCustomizeMode()) {
    // Picking the row up for dragging does not replace the click: the tab is still selected
    // afterwards.
    if (CKTPCommandBars* pCommandBars = pRibbonBar->GetCommandBars()) pCommandBars->SetDragControl(this);
  }
  SetSelectedItem(pItem);
}

BOOL CKTPRibbonControlTab::IsMouseLocked() const {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  CKTPCommandBars* pCommandBars = pRibbonBar ? pRibbonBar->GetCommandBars() : nullptr;
  CKTPMouseManager* pMouse = pCommandBars ? pCommandBars->GetMouseManager() : nullptr;
  // A row outside a ribbon, or one whose bar has no command bars, counts as not locked.
  return pMouse && pMouse->GetMouseLockCount(pRibbonBar) > 0;
}

BOOL CKTPRibbonControlTab::HasFocus() const {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  return m_bFocused && pRibbonBar && pRibbonBar->m_bTracking;
}

BOOL CKTPRibbonControlTab::DrawIcon(CDC* pDC, CPoint pt, CKTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const {
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  const BOOL bShowIcons = pPaintManager && pPaintManager->m_bShowIcons;
  // A null item asks the general question, whether this row shows icons at all.
  if (!pItem) return bShowIcons;
  if (!bShowIcons || pItem->GetImageIndex() == -1) return FALSE;
  CKTPImageManager* pImages = GetImageManager();
  // The icon is looked up by the width the caller asks for, szIcon.cx.
  CKTPImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(pItem->GetImageIndex()), szIcon.cx) : nullptr;
  if (!pIcon) return FALSE;
  // With bDraw FALSE nothing is painted, and the result only tells whether the tab has an icon.
  if (bDraw) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
  return TRUE;
}

// CKTPControlPopup: clicks, releases, double clicks, the hot half of a split
// button, hovering, selection carrying an open popup along a tracking bar,
// keyboard activation and customise drag over the control.
//
// Every path that opens the popup goes through the parent's SetPopuped, so
// that the bar's popped index, its tracking mode and the previous popup
// stay consistent; the parent then calls OnSetPopup. Whatever may run
// application code holds the control (the bar holds itself).
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

namespace {

// Bars nest deeper than this only through a loop.
constexpr int kMaxBarDepth = 64;

BOOL IsKeyboardSelection(int nSelected) { return nSelected == 2 || nSelected == 3; }

}  // namespace

CRect CKTPControlPopup::GetSplitCommandRect() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetSplitButtonCommandRect(const_cast<CKTPControlPopup*>(this)) : m_rcControl;
}

void CKTPControlPopup::UpdateSplitHalf(CPoint point) {
  if (!m_rcControl.PtInRect(point)) return;
  const int nHalf = GetSplitCommandRect().PtInRect(point) ? kSelectedCommandHalf : kSelectedArrowHalf;
  if (nHalf == m_bSelected) return;
  m_bSelected = nHalf;
  RedrawParent(FALSE);
}

void CKTPControlPopup::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!GetEnabled()) return;
  CKTPCommandBar* pParent = GetParent();
  const BOOL bCustomize = IsCustomizeMode();
  if (bCustomize) {
    CKTPCommandBars* pCommandBars = pParent ? pParent->GetCommandBars() : nullptr;
    if (!pCommandBars) return;
    pCommandBars->SetDragControl(this);
  }
  if (!pParent) return;
  CKTPCmdTargetHold hold(this);

  // A second click on the open menu of a menu bar or a drop-down of a tool
  // bar closes it (and the bar's tracking) rather than opening it again.
  if (m_bPopup && pParent->GetPosition() != ktpBarPopup) {
    pParent->SetTrackingMode(FALSE, FALSE, FALSE);
    return;
  }

  if (m_controlType == ktpControlSplitButtonPopup && !bCustomize) {
    const int nEnabled = GetEnabled();
    if (bKeyboard) {
      if (nEnabled == kEnabledPopupOnly)
        pParent->SetPopuped(m_nIndex, TRUE);
      else
        OnExecute();
      return;
    }
    const CRect rcCommand = GetSplitCommandRect();
    if (rcCommand.PtInRect(pt)) {
      // In a menu the release executes; the press only keeps the hover
      // delay from opening the popup under the button.
      if (pParent->GetType() == ktpBarTypePopup) {
        if (pParent->GetSafeHwnd()) pParent->KillTimer(CKTPCommandBar::kTimerHover);
        return;
      }
      if (nEnabled != kEnabledPopupOnly) TrackButtonPress(rcCommand);
      return;
    }
    if (nEnabled == kEnabledCommandOnly) return;
  }

  const BOOL bOpen = !(bCustomize && m_pCommandBar && !m_pCommandBar->IsCustomizable());
  if (bOpen && !pParent->SetPopuped(m_nIndex, FALSE)) return;
  if (bCustomize && GetParent() == pParent) CustomizeStartDrag(pt);
}

void CKTPControlPopup::OnLButtonUp(CPoint point) {
  if (!m_pCommandBar) {
    CKTPControlButton::OnLButtonUp(point);
    return;
  }
  CKTPCommandBar* pParent = GetParent();
  if (m_controlType != ktpControlSplitButtonPopup || !pParent || pParent->GetType() != ktpBarTypePopup) return;
  const int nEnabled = GetEnabled();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!nEnabled || nEnabled == kEnabledPopupOnly || !pPaintManager) return;
  if (point.x + pPaintManager->m_nSplitButtonPopupWidth < m_rcControl.right) OnExecute();
}

BOOL CKTPControlPopup::OnLButtonDblClk(CPoint point) {
  CKTPPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, m_pCommandBar);
  if ((m_controlType != ktpControlPopup && m_controlType != ktpControlButtonPopup) || !pPopupBar)
    return CKTPControlButton::OnLButtonDblClk(point);
  CKTPCmdTargetHold hold(this);
  CKTPCmdTargetHold holdBar(pPopupBar);
  CKTPCommandBar* pParent = GetParent();
  if (!m_bPopup && pParent && pParent->GetSafeHwnd())
    pParent->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  if (!m_bPopup || !pPopupBar->GetSafeHwnd()) return FALSE;
  if (CKTPControl* pDefault = pPopupBar->GetControl(pPopupBar->GetDefaultItem())) {
    CKTPCmdTargetHold holdDefault(pDefault);
    pDefault->OnExecute();
    return TRUE;
  }
  if (pPopupBar->IsCollapsed() && !pPopupBar->IsExpanded()) {
    pPopupBar->ExpandBar();
    return TRUE;
  }
  return FALSE;
}

void CKTPControlPopup::OnMouseMove(CPoint point) {
  if (m_controlType == ktpControlSplitButtonPopup && m_pCommandBar && m_bSelected && GetEnabled()) {
    UpdateSplitHalf(point);
    return;
  }
  CKTPControlButton::OnMouseMove(point);
}

void CKTPControlPopup::OnMouseHover() {
  CKTPCommandBar* pParent = GetParent();
  if (m_pCommandBar && pParent && GetEnabled() &&
      (pParent->m_bTracking == 2 || pParent->GetPosition() == ktpBarPopup)) {
    CKTPCmdTargetHold hold(this);
    pParent->SetPopuped(m_nIndex, FALSE);
    return;
  }
  CKTPControlButton::OnMouseHover();
}

BOOL CKTPControlPopup::OnSetSelected(int bSelected) {
  if (!CKTPControlButton::OnSetSelected(bSelected)) return FALSE;
  CKTPCommandBar* pParent = GetParent();
  if (!m_pCommandBar || !pParent) return TRUE;
  CKTPCmdTargetHold hold(this);
  const int nEnabled = GetEnabled();

  if (bSelected == 1 && m_controlType == ktpControlSplitButtonPopup && nEnabled && pParent->GetSafeHwnd()) {
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    pParent->ScreenToClient(&ptCursor);
    UpdateSplitHalf(ptCursor);
  }

  const BOOL bInMenu = pParent->GetPosition() == ktpBarPopup;
  if (m_controlType == ktpControlPopup || pParent->GetType() == ktpBarTypePopup) {
    if (bSelected && nEnabled && pParent->m_bTracking == 2 && !bInMenu) {
      // Moving along a tracking menu bar carries the open menu along.
      pParent->SetPopuped(m_nIndex, IsKeyboardSelection(bSelected));
    } else if (!bSelected && m_bPopup && !bInMenu) {
      if (pParent->GetPoppedIndex() == m_nIndex)
        pParent->SetPopuped(-1, FALSE);
      else
        OnSetPopup(FALSE);
    }
  } else if (nEnabled && IsKeyboardSelection(bSelected) && pParent->m_bTracking == 2) {
    pParent->SetPopuped(m_nIndex, TRUE);
  }
  return TRUE;
}

void CKTPControlPopup::OnKeyboardExecute() {
  CKTPCommandBar* pParent = GetParent();
  if (m_pCommandBar && pParent) {
    CKTPCmdTargetHold hold(this);
    pParent->SetPopuped(m_nIndex, TRUE);
    return;
  }
  CKTPControlButton::OnKeyboardExecute();
}

void CKTPControlPopup::OnCustomizeDragOver(CKTPControl* pDataObject, CPoint point, DWORD& dropEffect) {
  CKTPCommandBar* pParent = GetParent();
  if (!pParent || !m_pCommandBar || !m_pCommandBar->IsCustomizable()) {
    CKTPControlButton::OnCustomizeDragOver(pDataObject, point, dropEffect);
    return;
  }
  CKTPControlPopup* pDragged = DYNAMIC_DOWNCAST(CKTPControlPopup, pDataObject);
  if (pDragged && IsInPopupChain(pDragged)) {
    // Opening would show the dragged popup inside itself.
    pParent->SetPopuped(-1, FALSE);
    pParent->ClearSelection();
    return;
  }
  CKTPCmdTargetHold hold(this);
  pParent->SetPopuped(m_nIndex, FALSE);
}

BOOL CKTPControlPopup::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD&) {
  if (!m_pCommandBar) return TRUE;
  int nDepth = 0;
  for (CKTPCommandBar* pBar = pCommandBar; pBar && nDepth < kMaxBarDepth; pBar = pBar->GetParentCommandBar(), ++nDepth)
    if (pBar == m_pCommandBar) return FALSE;
  return TRUE;
}

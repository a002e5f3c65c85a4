// The bar window's mouse: the hot control follows the cursor, presses and
// releases go to the control under the point, the right button to the
// site and the root bar, and the help cursor's hit testing.
//
// A control's press may run its command, and the command may end the bar
// (or take the control out of it): the bar and the control are held for
// the call.
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/customize/KTPCustomizeDragTracker.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

// Popup kinds of control (a popup, a button popup, a split button popup):
// the help cursor treats them as menus.
BOOL IsPopupKind(const CKTPControl* pControl) { return pControl->GetType() >= 2 && pControl->GetType() <= 4; }

}  // namespace

CKTPControl* CKTPCommandBar::HitTestControl(CPoint point) const {
  return m_pControls ? m_pControls->HitTest(point) : nullptr;
}

BOOL CKTPCommandBar::IsSiteInHelpMode() const {
  CFrameWnd* pFrame = GetFrameSite();
  return pFrame && pFrame->m_bHelpMode;
}

BOOL CKTPCommandBar::IsToolBar(const CKTPCommandBar* pBar) {
  return pBar && pBar->IsKindOf(RUNTIME_CLASS(CKTPToolBar));
}

void CKTPCommandBar::OnMouseMove(UINT, CPoint point) {
  if (!GetSafeHwnd()) return;
  CKTPMouseManager* pMouseManager = KTPMouseManager();
  if (pMouseManager->IsMouseLocked(this)) return;
  if (!m_bTracking && !CKTPMouseManager::IsTopParentActive(m_hWnd) && m_barPosition != ktpBarPopup) return;

  CBarHold hold(this);
  if (!IsCaptureActive()) {
    if (IsCustomizeMode()) {
      CKTPCommandBars* pCommandBars = GetCommandBars();
      if (CKTPControl* pDrag = pCommandBars ? pCommandBars->GetDragControl() : nullptr) pDrag->UpdateResizeCursor(point);
      return;
    }
    if (m_nPopuped != -1 && !m_bHoverSelect) return;
    int nSelected = -1;
    if (CKTPControl* pHit = HitTestControl(point)) {
      pMouseManager->TrackMouseLeave(m_hWnd);
      pHit->OnMouseMove(point);
      nSelected = pHit->GetIndex();
    } else if (m_bTracking && (m_barPosition != ktpBarPopup || m_nPopuped != -1 || m_nSelectionReason != 0)) {
      // A tracking menu bar keeps its item lit between the items.
      nSelected = m_nSelected;
    }
    SetSelected(nSelected, 0);
    return;
  }
  // A modal operation holds the mouse: only the focused control follows it.
  CKTPControl* pFocused = m_pFocusedControl;
  if (!pFocused) return;
  if (pFocused->GetRect().PtInRect(point)) {
    pMouseManager->TrackMouseLeave(m_hWnd);
    pFocused->OnMouseMove(point);
    SetSelected(pFocused->GetIndex(), 0);
  } else {
    pFocused->OnSetSelected(1);
  }
}

void CKTPCommandBar::OnMouseLeave() {
  if (!GetSafeHwnd() || IsCaptureActive()) return;
  if (m_bTracking && (m_barPosition != ktpBarPopup || m_nPopuped != -1)) return;
  if (KTPMouseManager()->GetMouseLockCount(this) > 0) return;
  SetSelected(-1, 0);
}

void CKTPCommandBar::OnNcMouseMove(UINT nHitTest, CPoint point) {
  OnMouseLeave();
  CWnd::OnNcMouseMove(nHitTest, point);
}

void CKTPCommandBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!GetSafeHwnd()) return;
  CBarHold hold(this);
  CKTPControl* pHit = HitTestControl(point);
  if (m_barPosition == ktpBarPopup && m_barType == ktpBarTypeNormal && m_nPopuped != -1 &&
      GetControl(m_nPopuped) != pHit) {
    if (m_nPopuped == m_nSelected) SetSelected(-1, 0);
    SetPopuped(-1, FALSE);
  }
  if (!pHit) {
    CWnd::OnLButtonDown(nFlags, point);
    return;
  }
  CKTPCmdTargetHold holdControl(pHit);
  if (IsCustomizeMode()) {
    pHit->OnLButtonDown(point);
    return;
  }
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pHit->IsCustomizeMovable() && IsToolBar(this) && ::GetKeyState(VK_MENU) < 0 &&
      pCommandBars->IsCustomizable() && pCommandBars->GetCommandBarsOptions()->bAltDragCustomization) {
    CKTPCmdTargetHold holdOwner(pCommandBars);
    pCommandBars->SetQuickCustomizeMode(TRUE);
    SetPopuped(-1, FALSE);
    SetSelected(-1, 0);
    pHit->CustomizeStartDrag(point);
    pCommandBars->SetQuickCustomizeMode(FALSE);
    pCommandBars->RecalcFrameLayout();
    pCommandBars->ClosePopups();
    return;
  }
  pHit->OnLButtonDown(point);
}

void CKTPCommandBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!GetSafeHwnd() || IsCustomizeMode()) return;
  if (CKTPControl* pHit = HitTestControl(point)) {
    CBarHold hold(this);
    CKTPCmdTargetHold holdControl(pHit);
    pHit->OnLButtonUp(point);
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CKTPCommandBar::OnLButtonDblClk(UINT, CPoint point) {
  if (!GetSafeHwnd() || IsCustomizeMode()) return;
  if (CKTPControl* pHit = HitTestControl(point)) {
    CBarHold hold(this);
    CKTPCmdTargetHold holdControl(pHit);
    pHit->OnLButtonDblClk(point);
  }
}

void CKTPCommandBar::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!GetSafeHwnd()) return;
  CBarHold hold(this);
  CKTPControl* pHit = HitTestControl(point);
  if (pHit) {
    CKTPCmdTargetHold holdControl(pHit);
    if (pHit->OnRButtonDown(point)) return;
  }
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && IsCustomizable() && IsCustomizeMode()) {
    // The control becomes the dragged one and the customise window, when
    // open, offers its context menu for it.
    if (pHit && pHit->IsVisible() && pHit->IsCustomizeMovable()) {
      SetPopuped(-1, FALSE);
      SetSelected(-1, 0);
      pCommandBars->SetDragControl(pHit);
      CKTPCustomizeDragTracker* pTracker = pCommandBars->GetDragTracker();
      if (pTracker && pTracker->GetCustomizeWnd()) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        pTracker->ShowContextMenu(ptScreen);
      }
    }
    return;
  }
  CWnd::OnRButtonDown(nFlags, point);
}

void CKTPCommandBar::OnRButtonUp(UINT, CPoint point) {
  if (!GetSafeHwnd() || IsCustomizeMode()) return;
  CBarHold hold(this);
  if (CKTPControl* pHit = HitTestControl(point)) {
    CKTPCmdTargetHold holdControl(pHit);
    CWnd* pSite = GetSite();
    if (pSite && pSite->GetSafeHwnd() &&
        pSite->SendMessage(KTP_WM_CONTROLRBUTTONUP, reinterpret_cast<WPARAM>(&point),
                           reinterpret_cast<LPARAM>(pHit)) == 1)
      return;
    if (!GetSafeHwnd()) return;
    if (GetRootParent()->m_bExecOnRButton)
      pHit->OnLButtonUp(point);
    else if (pHit->OnRButtonUp(point))
      return;
  }
  if (GetSafeHwnd() && GetParentCommandBar()) GetRootParent()->OnPopupRButtonUp(this, point);
}

LRESULT CKTPCommandBar::OnNcHitTest(CPoint point) {
  if (!GetSafeHwnd() || !IsSiteInHelpMode()) return CWnd::OnNcHitTest(point);
  ScreenToClient(&point);
  CKTPControl* pHit = HitTestControl(point);
  return pHit && IsPopupKind(pHit) && pHit->GetID() < 1 ? HTMENU : HTCLIENT;
}

void CKTPCommandBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (!GetSafeHwnd() || !IsSiteInHelpMode()) {
    CWnd::OnNcLButtonDown(nHitTest, point);
    return;
  }
  ScreenToClient(&point);
  OnLButtonDown(0, point);
}

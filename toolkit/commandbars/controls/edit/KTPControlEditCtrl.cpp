#include "toolkit/commandbars/controls/edit/KTPControlEditCtrl.h"

#include "platform/Windowing.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"

IMPLEMENT_DYNAMIC(CKTPControlEditCtrl, CKTPCommandBarEditCtrl)

BEGIN_MESSAGE_MAP(CKTPControlEditCtrl, CKTPCommandBarEditCtrl)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
  ON_WM_ENABLE()
  ON_CONTROL_REFLECT(EN_CHANGE, &CKTPControlEditCtrl::OnEditChange)
  ON_MESSAGE(KTP_WM_ISBARCHILD, &CKTPControlEditCtrl::OnIsBarChild)
END_MESSAGE_MAP()

CKTPControlEditCtrl::~CKTPControlEditCtrl() {
  m_pOwner = nullptr;
  if (m_hWnd) DestroyWindow();
}

void CKTPControlEditCtrl::Release() {
  // The owner is going: its text is no concern now.
  m_pOwner = nullptr;
  if (m_hWnd) {
    // The window may be running one of its own messages (the owner's last
    // reference can go in a handler): it deletes this object once it is gone.
    m_bDeleteWhenGone = TRUE;
    DestroyWindow();
    return;
  }
  delete this;
}

void CKTPControlEditCtrl::PostNcDestroy() {
  CKTPCommandBarEditCtrl::PostNcDestroy();
  if (m_bDeleteWhenGone) delete this;
}

void CKTPControlEditCtrl::OnSetFocus(CWnd* pOldWnd) {
  if (m_pOwner && m_pOwner->IsCustomizeMode()) return;
  if (m_pOwner) {
    CKTPCmdTargetHold hold(m_pOwner);
    m_pOwner->OnEditSetFocus(pOldWnd);
  }
  if (!m_hWnd) return;
  Default();
  SetSel(0, 0);
  SendMessage(EM_SCROLLCARET);
  // Select everything once the click that brought the focus is done.
  PostMessage(EM_SETSEL, 0, -1);
}

void CKTPControlEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  CKTPCommandBarEditCtrl::OnKillFocus(pNewWnd);
  if (m_pOwner) m_pOwner->OnEditKillFocus();
}

void CKTPControlEditCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  CKTPCommandBar* pBar = m_pOwner ? m_pOwner->GetParent() : nullptr;
  if (!pBar || !pBar->GetSafeHwnd() || !m_hWnd) return;
  POINT pt = point;
  ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &pt, 1);
  // Sent, so the bar's own hot-tracking runs as for its own window.
  ::SendMessageW(pBar->GetSafeHwnd(), WM_MOUSEMOVE, nFlags, MAKELPARAM(pt.x, pt.y));
}

void CKTPControlEditCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  if (m_pOwner && m_pOwner->IsCustomizeMode()) {
    if (m_pOwner->IsCustomizeMovable()) {
      POINT pt = point;
      if (CKTPCommandBar* pBar = m_pOwner->GetParent(); pBar && pBar->GetSafeHwnd())
        ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &pt, 1);
      m_pOwner->OnClick(FALSE, CPoint(pt));
    }
    return;
  }
  Default();
}

void CKTPControlEditCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CKTPCommandBar* pBar = m_pOwner ? m_pOwner->GetParent() : nullptr;
  if (m_pOwner && m_pOwner->IsCustomizeMode()) {
    if (pBar && pBar->GetSafeHwnd()) {
      POINT pt = point;
      ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &pt, 1);
      ::SendMessageW(pBar->GetSafeHwnd(), WM_RBUTTONDOWN, nFlags, MAKELPARAM(pt.x, pt.y));
    }
    return;
  }
  if (m_pOwner) {
    CKTPCmdTargetHold hold(m_pOwner);
    m_pOwner->SetFocused(TRUE);
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (m_hWnd && ShowContextMenu(m_pOwner, ptScreen)) return;
  }
  if (m_hWnd) Default();
}

void CKTPControlEditCtrl::OnContextMenu(CWnd* /*pWnd*/, CPoint /*point*/) {
  // The right button already offered the bar's own menu.
}

void CKTPControlEditCtrl::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  if (nChar == VK_RETURN && m_pOwner && ::GetFocus() == m_hWnd) {
    CKTPCmdTargetHold hold(m_pOwner);
    m_pOwner->OnExecute();
    return;
  }
  Default();
}

void CKTPControlEditCtrl::OnDestroy() {
  if (m_pOwner) {
    m_pOwner->m_strCachedText = GetText();
    m_pOwner->m_bCacheDirty = FALSE;
  }
  Default();
}

void CKTPControlEditCtrl::OnEnable(BOOL /*bEnable*/) { Invalidate(TRUE); }

void CKTPControlEditCtrl::OnEditChange() {
  if (!m_pOwner) return;
  m_pOwner->m_bCacheDirty = TRUE;
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  m_pOwner->UpdateCharFormat();
  // Last: the site's answer to the change may end the control, and with it
  // this object.
  if (::GetFocus() == m_hWnd && !m_bSettingText) {
    CKTPCmdTargetHold hold(m_pOwner);
    m_pOwner->OnEditChanged();
  }
}

LRESULT CKTPControlEditCtrl::OnIsBarChild(WPARAM, LPARAM) { return 1; }

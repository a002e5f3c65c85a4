/*
 * Applies a command's state to the item showing it, either a menu item addressed by position or a
 * window. DoUpdate passes the object through the target's OnCmdMsg, and a handler calls back into
 * the setters, which prefer m_pMenu over m_pOther. Enable leaves m_bEnableChanged set, and
 * DoUpdate reads it before choosing a state of its own.
 */
#include "platform/wnd/CmdUI.h"

#include "platform/gdi/Menu.h"
#include "platform/wnd/Wnd.h"

namespace {

bool isButton(HWND hWnd) { return (::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0; }

}  // namespace

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu != nullptr) {
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
    HWND hWnd = m_pOther->m_hWnd;
    // A disabled window must not keep the keyboard: hand it to the next control.
    if (!bOn && ::GetFocus() == hWnd) {
      HWND parent = ::GetParent(hWnd);
      if (parent != nullptr) ::SendMessageW(parent, WM_NEXTDLGCTL, 0, FALSE);
    }
    ::EnableWindow(hWnd, bOn);
  }
  // Set even when there was no item to change, so DoUpdate does not override the handler's
  // decision.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu != nullptr) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr && isButton(m_pOther->m_hWnd)) {
    ::SendMessageW(m_pOther->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  if (m_pMenu == nullptr) {
    SetCheck(bOn ? 1 : 0);
    return;
  }
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  if (!::GetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info)) return;
  info.fType |= MFT_RADIOCHECK;
  // Only the check bit changes; the other state bits read above are written back. With bOn FALSE
  // the item keeps its radio type and loses the mark.
  info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
  ::SetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
}

void CCmdUI::SetText(LPCWSTR lpszText) {
  if (lpszText == nullptr) lpszText = L"";
  if (m_pMenu != nullptr) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<LPWSTR>(lpszText);
    ::SetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
  } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
    // Idle updates come often; setting an unchanged text would repaint for nothing.
    CString current;
    m_pOther->GetWindowText(current);
    if (current.Compare(lpszText) != 0) m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // The low word test also catches a control id of -1 (0xFFFFFFFF); TRUE counts it as answered.
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  if (pTarget == nullptr) return FALSE;
  m_bEnableChanged = FALSE;
  BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  // A handler that called ContinueRouting leaves handled FALSE, so m_bEnableChanged is what
  // protects its Enable choice here.
  if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{};
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}

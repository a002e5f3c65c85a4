// CWnd: the idle side of the message loops (which messages count, idle
// messages to a window tree, command states of a dialog's controls).
#include "platform/wnd/Wnd.h"

#include "platform/core/ThreadState.h"
#include "platform/wnd/CmdUI.h"

using platform::ThreadState;

namespace {

// The system's caret-blink timer.
constexpr UINT kSystemTimer = 0x0118;

}  // namespace

BOOL AfxIsIdleMessage(const MSG* pMsg) {
  if (pMsg == nullptr) return FALSE;
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    ThreadState& state = ThreadState::current();
    const bool same = state.lastMouseMessage == pMsg->message && state.lastMousePoint.x == pMsg->pt.x &&
                      state.lastMousePoint.y == pMsg->pt.y;
    state.lastMouseMessage = pMsg->message;
    state.lastMousePoint = pMsg->pt;
    return same ? FALSE : TRUE;
  }
  return (pMsg->message == WM_PAINT || pMsg->message == kSystemTimer) ? FALSE : TRUE;
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND child = ::GetTopWindow(hWnd); child != nullptr; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      if (CWnd* pWnd = FromHandlePermanent(child)) AfxCallWndProc(pWnd, child, message, wParam, lParam);
    } else {
      ::SendMessageW(child, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(child) != nullptr) {
      SendMessageToDescendants(child, message, wParam, lParam, bDeep, bOnlyPerm);
    }
  }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const {
  SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  CWnd probe;  // stands for child controls without an object of their own; never attached
  for (HWND child = ::GetTopWindow(m_hWnd); child != nullptr; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(child));
    if (nID == 0 || LOWORD(nID) == 0xFFFF) continue;
    CWnd* pChild = FromHandlePermanent(child);
    probe.m_hWnd = child;
    state.m_nID = nID;
    state.m_pOther = pChild != nullptr ? pChild : &probe;

    // The control's own state handler first, then this window's own map.
    if (pChild != nullptr &&
        pChild->OnCmdMsg(0, static_cast<int>(MAKELONG(0xFFFF, WM_REFLECT_BASE + WM_COMMAND)), &state, nullptr)) {
      continue;
    }
    if (CWnd::OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;

    // Only push buttons are disabled for lack of a handler: a check box or
    // radio button that changes its own state, a group box and every other
    // kind of control work without one.
    BOOL disable = bDisableIfNoHndler;
    if (disable) {
      if ((::SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) {
        disable = FALSE;
      } else {
        const DWORD kind = static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE)) & BS_TYPEMASK;
        if (kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_GROUPBOX || kind == BS_AUTORADIOBUTTON) {
          disable = FALSE;
        }
      }
    }
    state.DoUpdate(pTarget, disable);
  }
  probe.m_hWnd = nullptr;
}

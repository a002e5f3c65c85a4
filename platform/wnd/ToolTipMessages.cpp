/*
 * Classifies messages and finds the responsible window for tooltip relays. The functions keep no
 * state; the owner lookup reads the calling thread's window map.
 */
#include "platform/wnd/ToolTipMessages.h"

#include "platform/wnd/Wnd.h"

bool AfxIsToolTipMoveOrRelease(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return true;
    default:
      return false;
  }
}

bool AfxIsToolTipPressOrKey(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
      return true;
    default:
      // The range takes in WM_CHAR and the WM_SYSKEY messages too.
      return message >= WM_KEYFIRST && message <= WM_KEYLAST;
  }
}

bool AfxIsMouseButtonDown() {
  // GetKeyState sets the sign bit while a key is down, and OR keeps it; a mere toggle bit gives 1,
  // not a negative.
  return (::GetKeyState(VK_LBUTTON) | ::GetKeyState(VK_RBUTTON) | ::GetKeyState(VK_MBUTTON)) < 0;
}

CWnd* AfxGetToolTipOwner(HWND hWnd) {
  // GetParent returns the owner for a popup, hence the WS_CHILD test.
  for (; hWnd != nullptr; hWnd = (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : nullptr) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && (pWnd->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) != 0) return pWnd;
  }
  return nullptr;
}

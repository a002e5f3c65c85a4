/*
 * Creates a tooltip window and manages its tools by sending it TTM messages. AddTool, DelTool and
 * UpdateTipText build their record through toolInfo, so a tool is found again only with the same
 * window and id it was added with. Create has to succeed first, since the messages go to m_hWnd.
 */
#include "platform/controls/CommonControls.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// A common control's window class exists only once its group is registered;
// registering again is harmless.
BOOL registerControlClasses(DWORD classes) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), classes};
  return ::InitCommonControlsEx(&controls);
}

// The record naming the tool (pWnd, nIDTool), with the flags AddTool gives it.
TOOLINFOW toolInfo(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = pWnd ? pWnd->m_hWnd : nullptr;
  // Id 0 stands for the whole window: its handle becomes the id, and TTF_IDISHWND tells the
  // control to read it so.
  if (nIDTool == 0) {
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
  } else {
    info.uId = nIDTool;
  }
  return info;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  // ICC_TAB_CLASSES registers the tooltip class along with the tab control's.
  if (!registerControlClasses(ICC_TAB_CLASSES)) return FALSE;
  return CWnd::CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  if (pWnd == nullptr) return FALSE;
  TOOLINFOW info = toolInfo(pWnd, nIDTool);
  // Without a rectangle, a tool with its own id covers the client area; a whole-window tool needs
  // none.
  if (lpRectTool != nullptr) {
    info.rect = *lpRectTool;
  } else if (nIDTool != 0) {
    ::GetClientRect(pWnd->m_hWnd, &info.rect);
  }
  info.lpszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOW info = toolInfo(pWnd, nIDTool);
  ::SendMessageW(m_hWnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOW info = toolInfo(pWnd, nIDTool);
  info.lpszText = const_cast<LPWSTR>(lpszText);
  ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

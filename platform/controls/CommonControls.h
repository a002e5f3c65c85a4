#pragma once
// Common controls (comctl32) as window objects. Create registers the
// control's window class with the system first, so no caller has to.
//
// CToolTipCtrl: a tooltip window, a pop-up owned by the parent given to
// Create. The members send the control's messages; a tool is named by its
// window and id, and a tool added for a whole window (id 0, no rectangle) is
// named by the window alone.

#include <windows.h>
#include <commctrl.h>

#include "platform/wnd/Wnd.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  CToolTipCtrl() = default;
  // dwStyle: TTS_* styles (WS_POPUP is added).
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  void Activate(BOOL bActivate) { ::SendMessageW(m_hWnd, TTM_ACTIVATE, bActivate, 0); }
  // lpszText may be LPSTR_TEXTCALLBACKW: the tool window answers TTN_NEEDTEXTW.
  BOOL AddTool(CWnd* pWnd, LPCWSTR lpszText = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void RelayEvent(LPMSG lpMsg) { ::SendMessageW(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }

  int SetMaxTipWidth(int iWidth) {  // returns the previous width
    return static_cast<int>(::SendMessageW(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth));
  }
  // dwDuration: TTDT_INITIAL, TTDT_RESHOW, TTDT_AUTOPOP or TTDT_AUTOMATIC; iTime in ms.
  void SetDelayTime(DWORD dwDuration, int iTime) {
    ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
  }
  void SetMargin(LPRECT lprc) { ::SendMessageW(m_hWnd, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
  void SetTipBkColor(COLORREF clr) { ::SendMessageW(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0); }
  void SetTipTextColor(COLORREF clr) { ::SendMessageW(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0); }
  // uIcon: TTI_NONE, TTI_INFO, TTI_WARNING, TTI_ERROR (or an icon handle).
  BOOL SetTitle(UINT_PTR uIcon, LPCWSTR lpstrTitle) {
    return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_SETTITLEW, uIcon, reinterpret_cast<LPARAM>(lpstrTitle)));
  }
};

/*
 * Carries values between a dialog's controls and variables, in the direction that CDataExchange
 * holds. The DDX functions get their control from PrepareCtrl or PrepareEditCtrl, which also leave
 * its id in the exchange object. Fail finds the control to focus from that record, so it has to
 * follow the lookup of the control it rejects.
 */
#include "platform/dialog/DataExchange.h"

#include <commctrl.h>

#include "platform/core/Exception.h"
#include "platform/wnd/Wnd.h"

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (control == nullptr) AfxThrowNotSupportedException();
  m_idLastControl = nIDC;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND control = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears the flag; in the other order Fail would not select the
  // text.
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl != 0) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
    if (control != nullptr) {
      ::SetFocus(control);
      if (m_bEditLastControl) ::SendMessageW(control, EM_SETSEL, 0, -1);
    }
  }
  AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // The binding outlasts one exchange, so later passes in either direction stop here.
  if (rControl.m_hWnd != nullptr) return;
  HWND control = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(control)) AfxThrowNotSupportedException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  CWnd* wnd = CWnd::FromHandle(control);
  if (pDX->m_bSaveAndValidate)
    wnd->GetWindowText(value);
  else
    ::SetWindowTextW(control, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    int state = (value < 0 || value > 2) ? 0 : value;
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  // Stays -1 when no button is checked. In the other direction -1 matches no index, which clears
  // the whole group.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND button = control; button != nullptr; button = ::GetWindow(button, GW_HWNDNEXT)) {
    // The first button normally carries WS_GROUP itself, so only a later control with that style
    // ends the walk.
    if (button != control && (::GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP) != 0) break;
    // Other controls take no index: in the order radio, label, radio, the second radio is 1.
    if ((::SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) == 0) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = ::GetScrollPos(control, SB_CTL);
  else
    ::SetScrollPos(control, SB_CTL, value, TRUE);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0));
  else
    ::SendMessageW(control, TBM_SETPOS, TRUE, value);
}

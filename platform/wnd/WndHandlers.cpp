// CWnd's default handlers of the non-client, painting, style, input and
// system messages (each lets the window's previous procedure have the
// message), and the input and colour helpers.
#include "platform/gdi/DC.h"
#include "platform/gdi/Menu.h"
#include "platform/wnd/Wnd.h"

// Passes messages that a derived class leaves alone to the window's previous procedure, and
// supplies helpers for dialog input, control colours and class registration. The handlers ignore
// their decoded arguments: Default() takes the raw message from the thread's lastSentMsg, set by
// CallWndProc. They therefore make sense only while that message is being dispatched, and an
// override that calls its base version with altered arguments still forwards the original ones.
// Where a message has an answer, the result is cast back to the handler's return type.
BOOL CWnd::OnNcCreate(LPCREATESTRUCTW) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseLeave() { Default(); }
LRESULT CWnd::OnPrint(CDC*, UINT) { return Default(); }
LRESULT CWnd::OnPrintClient(CDC*, UINT) { return Default(); }
void CWnd::OnSyncPaint() { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
LRESULT CWnd::OnSetText(WPARAM, LPARAM) { return Default(); }
LRESULT CWnd::OnSetIcon(WPARAM, LPARAM) { return Default(); }
LRESULT CWnd::OnGetObject(WPARAM, LPARAM) { return Default(); }
void CWnd::OnUpdateUIState(UINT, UINT) { Default(); }
UINT CWnd::OnQueryUIState() { return static_cast<UINT>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnEnterMenuLoop(BOOL) { Default(); }
void CWnd::OnExitMenuLoop(BOOL) { Default(); }
void CWnd::OnUnInitMenuPopup(CMenu*, UINT) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCWSTR) { Default(); }
void CWnd::OnSessionChange(UINT, UINT) { Default(); }
void CWnd::OnCompositionChanged() { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseHWheel(UINT, short, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }

// ---- input and colour helpers -----------------------------------------------------

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
  const UINT message = lpMsg->message;
  // Both ranges include their end points. Other messages, such as timers and paints, return FALSE
  // and are left to normal dispatch.
  const bool keyboard = message >= WM_KEYFIRST && message <= WM_KEYLAST;
  const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  if (!keyboard && !mouse) return FALSE;
  // IsDialogMessageW handles Tab, arrows, Enter and Escape, and dispatches the message itself when
  // it returns TRUE, so the caller must not translate or dispatch it again.
  return ::IsDialogMessageW(m_hWnd, lpMsg);
}

// With no scroll bar control to report, the base version answers null for either bar; callers must
// be ready for that.
CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// Prepares the DC for a grey control background. TRUE tells the caller to answer with hbrGray;
// FALSE leaves the choice of brush to the caller.
BOOL CWnd::GrayCtlColor(HDC hDC, HWND, UINT nCtlColor, HBRUSH hbrGray, COLORREF clrText) {
  if (hDC == nullptr) return FALSE;
  // An edit control, or the list of a list box, shows the window's colours:
  // grey behind typed text would read as disabled.
  if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX) return FALSE;
  // CLR_DEFAULT means no colour was asked for, so the text colour already in the DC stays.
  if (clrText != CLR_DEFAULT) ::SetTextColor(hDC, clrText);
  ::SetBkColor(hDC, ::GetSysColor(COLOR_BTNFACE));
  // Without a brush the answer is FALSE, although the DC's text and background colours may already
  // have been changed by then.
  return hbrGray != nullptr;
}

// Can be called repeatedly with the same class: TRUE means that the name is registered for that
// instance, whether by this call or an earlier one.
BOOL AfxRegisterClass(WNDCLASSW* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr) return FALSE;
  WNDCLASSW existing{};
  // A hit counts as success without comparing the two definitions, so a second caller using the
  // same name with another procedure, style or brush gets the first registration. The filled
  // structure is not used further.
  if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  // RegisterClassW returns 0 for a name that already exists as well as for real failures; the
  // lookup that follows tells the two apart.
  if (::RegisterClassW(lpWndClass) != 0) return TRUE;
  // Another thread may have registered it between the two calls.
  return ::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing);
}

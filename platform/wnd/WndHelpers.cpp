// CWnd's wrappers of window functions and its default message handlers.
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Menu.h"
#include "platform/wnd/Wnd.h"

// dwRemove is cleared before dwAdd is set, so a bit in both ends up set: style 5, remove 4, add 2
// gives 3. When nothing would change the result is FALSE and the window is left alone, whatever
// nFlags holds.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_STYLE));
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  if (style == newStyle) return FALSE;
  ::SetWindowLongPtrW(hWnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
  // Windows caches frame data, so a changed border or caption takes effect only after SetWindowPos
  // with SWP_FRAMECHANGED, which the caller passes in nFlags. The fixed flags keep size, place,
  // z-order and activation as they are.
  if (nFlags != 0) {
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}

// Same steps as ModifyStyle, on the extended style: dwRemove and dwAdd take WS_EX_ bits here.
// WS_EX_TOPMOST is the exception, as Windows changes it through SetWindowPos.
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_EXSTYLE));
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  if (style == newStyle) return FALSE;
  ::SetWindowLongPtrW(hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(newStyle));
  if (nFlags != 0) {
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowText(CString& rString) const {
  int length = ::GetWindowTextLengthW(m_hWnd);
  if (length <= 0) {
    rString.Empty();
    return;
  }
  // The extra character is room for the terminating null that GetWindowTextW writes.
  LPWSTR buffer = rString.GetBufferSetLength(length + 1);
  int copied = ::GetWindowTextW(m_hWnd, buffer, length + 1);
  // copied leaves out the null and can be smaller than length, because GetWindowTextLengthW may
  // answer more than the real text. The string is cut to what arrived.
  rString.ReleaseBuffer(copied > 0 ? copied : 0);
}

// A result of 0 means either no such control or an empty text; rString is empty in both cases.
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND item = ::GetDlgItem(m_hWnd, nID);
  if (item == nullptr) return 0;
  CWnd* wnd = FromHandle(item);
  wnd->GetWindowText(rString);
  return rString.GetLength();
}

// The control uses the font but does not own it, so the font must outlive that use. A null pFont
// selects the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

// Null means that the window reports no font of its own and draws with the system font.
CFont* CWnd::GetFont() const {
  auto font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  return font ? CFont::FromHandle(font) : nullptr;
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// These carry the special insert-after values of the Win32 call, so that callers can hand them to
// SetWindowPos where it expects a window.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// The RECT is mapped as two points in one call; with a count of 2 Windows also keeps left and
// right in order when a window is mirrored.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// GA_ROOT follows parents and not owners, so an owned popup is its own top-level parent.
CWnd* CWnd::GetTopLevelParent() const {
  HWND hWnd = ::GetAncestor(m_hWnd, GA_ROOT);
  return FromHandle(hWnd);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  const DWORD style = GetStyle();
  HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
  // Without an alternate, a child is centred on its parent and a top-level window on its owner,
  // which may be null.
  if (hCenter == nullptr) hCenter = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

  RECT area{};
  RECT center{};
  RECT self{};
  ::GetWindowRect(m_hWnd, &self);
  // SetWindowPos reads a child's position in the parent's client coordinates and a top-level
  // window's in screen coordinates, so area, center and self are all brought into that one system
  // here.
  if (style & WS_CHILD) {
    HWND parent = ::GetParent(m_hWnd);
    ::GetClientRect(parent, &area);
    if (hCenter != nullptr) {
      ::GetClientRect(hCenter, &center);
      ::MapWindowPoints(hCenter, parent, reinterpret_cast<LPPOINT>(&center), 2);
    } else {
      center = area;
    }
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&self), 2);
  } else {
    // The owner picks the monitor even when it is hidden or minimised; rcWork leaves out the
    // taskbar.
    HMONITOR monitor = ::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    area = info.rcWork;
    // A hidden or minimised owner gives no useful place: centre on the screen.
    if (hCenter != nullptr && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) {
      ::GetWindowRect(hCenter, &center);
    } else {
      center = area;
    }
  }
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  // The midpoints are made to coincide: center 100 to 500 and width 200 give 300 - 100 = 200.
  int x = (center.left + center.right) / 2 - width / 2;
  int y = (center.top + center.bottom) / 2 - height / 2;
  // The right and bottom limits come first so that left and top win when the window is larger than
  // the area: width 1000 in 0 to 800 gives -200, then 0, and the caption stays in reach.
  if (x + width > area.right) x = area.right - width;
  if (x < area.left) x = area.left;
  if (y + height > area.bottom) y = area.bottom - height;
  if (y < area.top) y = area.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
// Each GetDC or GetWindowDC must be paired with this call on the same window; a null pDC gives 0.
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

// ---- default handlers --------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
// Default() takes no arguments, so values that an override passes to these base handlers are
// ignored.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }

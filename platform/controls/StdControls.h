#pragma once
// The standard static, button, edit, list-box and scroll-bar controls as
// window objects.
// Create makes the control as a child of the parent (WS_CHILD is added);
// DDX_Control or SubclassDlgItem attach one from a dialog template instead.

#include <windows.h>

#include "platform/wnd/Wnd.h"

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  CStatic() = default;
  BOOL Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  CButton() = default;
  BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
  void SetCheck(int nCheck) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
  UINT GetState() const { return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0)); }
  void SetState(BOOL bHighlight) { ::SendMessageW(m_hWnd, BM_SETSTATE, bHighlight, 0); }
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { ::SendMessageW(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
  HICON SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
  }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(
        ::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
  }
};

// The standard edit control. Every member is the control's own message, so
// a subclass (or a window procedure hooked in front) sees each request.
class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  CEdit() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The selection as character positions; nEnd is one past the last.
  DWORD GetSel() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, EM_GETSEL, 0, 0)); }
  void GetSel(int& nStart, int& nEnd) const;
  // nEnd -1 selects to the end; nStart -1 removes the selection.
  void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) {
    SetSel(static_cast<int>(LOWORD(dwSelection)), static_cast<int>(HIWORD(dwSelection)), bNoScroll);
  }
  void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE) {
    ::SendMessageW(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText ? lpszNewText : L""));
  }

  // 0 lifts the limit to the control's maximum.
  void SetLimitText(UINT nMax) { ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
  void LimitText(int nChars = 0) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
  UINT GetLimitText() const { return static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }

  void SetMargins(UINT nLeft, UINT nRight) {
    ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
  }
  DWORD GetMargins() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, EM_GETMARGINS, 0, 0)); }
  void GetRect(LPRECT lpRect) const { ::SendMessageW(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  void SetRect(LPCRECT lpRect) { ::SendMessageW(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }

  BOOL SetReadOnly(BOOL bReadOnly = TRUE) {
    return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, bReadOnly, 0));
  }
  BOOL GetModify() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0)); }
  void SetModify(BOOL bModified = TRUE) { ::SendMessageW(m_hWnd, EM_SETMODIFY, bModified, 0); }
  WCHAR GetPasswordChar() const { return static_cast<WCHAR>(::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
  void SetPasswordChar(WCHAR ch) { ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, ch, 0); }

  int GetLineCount() const { return static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
  int LineFromChar(int nIndex = -1) const {
    return static_cast<int>(::SendMessageW(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex), 0));
  }
  int CharFromPos(POINT pt) const {
    return static_cast<int>(::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
  }
  POINT PosFromChar(UINT nChar) const;

  BOOL CanUndo() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0)); }
  BOOL Undo() { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_UNDO, 0, 0)); }
  void EmptyUndoBuffer() { ::SendMessageW(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }

  // The clipboard commands act on the selection (Paste at the caret).
  void Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }

  // The grey hint the control shows while empty (comctl32 6 and later).
  BOOL SetCueBanner(LPCWSTR lpszText, BOOL bFocused = FALSE) {
    return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETCUEBANNER, bFocused, reinterpret_cast<LPARAM>(lpszText)));
  }
};

// The standard list box. Indices are zero-based; LB_ERR (-1) answers a bad
// index, as the control does.
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  CListBox() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }
  int AddString(LPCWSTR lpszItem) {
    return static_cast<int>(::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
  }
  int InsertString(int nIndex, LPCWSTR lpszItem) {
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
  }
  int DeleteString(UINT nIndex) { return static_cast<int>(::SendMessageW(m_hWnd, LB_DELETESTRING, nIndex, 0)); }
  void ResetContent() { ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0); }
  int GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const {
    return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
  }
  DWORD_PTR GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  int GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0)); }
  int SetCurSel(int nSelect) {
    return static_cast<int>(::SendMessageW(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
  }
  int GetTopIndex() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
  int SetTopIndex(int nIndex) {
    return static_cast<int>(::SendMessageW(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0));
  }
  int GetItemHeight(int nIndex) const {
    return static_cast<int>(::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0)));
  }
  int GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
  }
  // The item under a client point; HIWORD is 1 when the point is outside.
  UINT ItemFromPoint(POINT pt, BOOL& bOutside) const;
  int FindString(int nStartAfter, LPCWSTR lpszItem) const {
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
  }
  int FindStringExact(int nStartAfter, LPCWSTR lpszItem) const {
    return static_cast<int>(::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter),
                                           reinterpret_cast<LPARAM>(lpszItem)));
  }
};

// The standard scroll-bar control (SB_CTL): range, page and position live in
// the control and are set and read with its own messages, so a subclass sees
// every change.
class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  CScrollBar() = default;
  // SBS_VERT for a vertical bar, SBS_SIZEBOX/SBS_SIZEGRIP for a size box.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetScrollPos() const { return static_cast<int>(::SendMessageW(m_hWnd, SBM_GETPOS, 0, 0)); }
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE) {  // returns the previous position
    return static_cast<int>(::SendMessageW(m_hWnd, SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
  }
  // Fills the members nMask asks for (cbSize is set here).
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
};

/*
 * Creates the standard controls by their system window class names and turns calls on the wrapper
 * objects into messages to the control's window. No text, image, selection or scroll state is kept
 * here: the control holds it, so apart from Create the calls need m_hWnd to be an existing window.
 */
#include "platform/controls/StdControls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CStatic::Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Returns the icon the control showed before, null if there was none.
HICON CStatic::SetIcon(HICON hIcon) {
  return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0));
}

HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, STM_GETICON, 0, 0)); }

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(
      ::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

BOOL CButton::Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) const {
  if (lpScrollInfo == nullptr) return FALSE;
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  // Overwrites whatever mask the caller left in the structure; nMask alone picks the members to
  // fill.
  lpScrollInfo->fMask = nMask;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpScrollInfo)));
}

// Unlike GetScrollInfo, fMask stays the caller's and must name the members to set.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  if (lpScrollInfo == nullptr) return FALSE;
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SendMessageW(m_hWnd, SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(lpScrollInfo));
  // The message answers with the scroll position, which may be 0, so it is not used as a success
  // flag.
  return TRUE;
}

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStart, int& nEnd) const {
  // The pointer form carries full 32-bit positions; packed in 16 bits, 70000 would come back as
  // 4464.
  DWORD dwStart = 0;
  DWORD dwEnd = 0;
  ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  nStart = static_cast<int>(dwStart);
  nEnd = static_cast<int>(dwEnd);
}

void CEdit::SetSel(int nStart, int nEnd, BOOL bNoScroll) {
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nEnd));
  // EM_SETSEL does not bring the caret into view by itself.
  if (!bNoScroll) ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

POINT CEdit::PosFromChar(UINT nChar) const {
  const LRESULT lResult = ::SendMessageW(m_hWnd, EM_POSFROMCHAR, nChar, 0);
  // A character scrolled out of view can have negative coordinates, so each word is sign-extended:
  // 0xFFF0 becomes -16, not 65520.
  return POINT{static_cast<short>(LOWORD(lResult)), static_cast<short>(HIWORD(lResult))};
}

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetText(int nIndex, CString& rString) const {
  const int nLength = GetTextLen(nIndex);
  if (nLength == LB_ERR) {
    rString.Empty();
    return LB_ERR;
  }
  // LB_GETTEXT takes no buffer size, so the length is asked first; the extra character holds the
  // terminator.
  const int nResult = static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                                                      reinterpret_cast<LPARAM>(rString.GetBuffer(nLength + 1))));
  rString.ReleaseBuffer(nResult == LB_ERR ? 0 : nResult);
  return nResult;
}

UINT CListBox::ItemFromPoint(POINT pt, BOOL& bOutside) const {
  const DWORD dwResult = static_cast<DWORD>(::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
  // The answer packs both results: 0x00010004 means item 4 with the point outside.
  bOutside = HIWORD(dwResult) != 0;
  return LOWORD(dwResult);
}

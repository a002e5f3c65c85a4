/*
 * Asks a window for its drag icon and remembers the last answer by window handle.
 */
#include "toolkit/commandbars/frame/KTPFrameDragIconCache.h"

HICON CKTPFrameDragIconCache::GetDragIcon(HWND hWnd) {
  if (m_hwndAsked != hWnd) {
    m_hIcon = QueryDragIcon(hWnd);
    m_hwndAsked = hWnd;
  }
  return m_hIcon;
}

void CKTPFrameDragIconCache::Reset() {
  m_hwndAsked = nullptr;
  m_hIcon = nullptr;
}

HICON CKTPFrameDragIconCache::QueryDragIcon(HWND hWnd) {
  DWORD_PTR dwResult = 0;
  // A timeout gives null, which GetDragIcon keeps like an icon until Reset.
  if (!::SendMessageTimeoutW(hWnd, WM_QUERYDRAGICON, 0, 0, SMTO_NORMAL, 100, &dwResult)) return nullptr;
  return reinterpret_cast<HICON>(dwResult);
}

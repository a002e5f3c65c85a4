/*
 * Moves a window within a deferred-positioning batch, comparing positions first to skip needless
 * moves.
 */
#include "platform/frame/FrameLayout.h"

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  if (lpLayout == nullptr || lpLayout->hDWP == nullptr || hWnd == nullptr || lpRect == nullptr) return;
  RECT current{};
  ::GetWindowRect(hWnd, &current);
  HWND hWndParent = ::GetParent(hWnd);
  // GetWindowRect answers in screen coordinates, while lpRect is in the parent's.
  if (hWndParent != nullptr) ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&current), 2);
  if (::EqualRect(&current, lpRect)) return;
  // The call may return another handle, or null on failure, so the batch must continue with the
  // result.
  lpLayout->hDWP =
      ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

#pragma once
// CKTPFrameDragIconCache: the icon a window answered WM_QUERYDRAGICON with,
// kept for that window. A window without icons of its own answers by
// searching its module's resources, which costs more than the whole frame:
// the frame hook keeps one for its site across looks (each look makes a
// frame painter of its own), and the frame painter and the menu title bar
// draw the site's icon through it. Whoever owns it forgets the answer when
// the window's icons change (the frame hook on WM_SETICON). UI thread only.

#include <windows.h>

class CKTPFrameDragIconCache {
 public:
  // The window's drag icon: asked when the window is not the one last
  // asked, else the kept answer (NULL too).
  HICON GetDragIcon(HWND hWnd);
  // The next GetDragIcon asks again.
  void Reset();

  // Asks the window, every time (for at most 100 ms); NULL without an
  // answer.
  static HICON QueryDragIcon(HWND hWnd);

 private:
  HWND m_hwndAsked = nullptr;
  HICON m_hIcon = nullptr;
};

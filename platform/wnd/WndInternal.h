#pragma once
// Small helpers shared by the CWnd source files; not for use outside wnd/.

#include <windows.h>

namespace platform {

// A window without WS_CHILD: it has no parent in the client-area sense, only an owner.
inline bool isTopLevelWindow(HWND hWnd) { return (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) == 0; }

}  // namespace platform

// A library of the test build that imports NtUserTrackPopupMenuEx from
// win32u.dll, the way the system's own user32 reaches it, so that a test can
// watch that import being redirected to the skinned popup menu.
#include <windows.h>

extern "C" {
BOOL WINAPI NtUserTrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);

__declspec(dllexport) BOOL WINAPI ProbeNtUserTrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd,
                                                               LPTPMPARAMS lptpm) {
  return NtUserTrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, lptpm);
}
}

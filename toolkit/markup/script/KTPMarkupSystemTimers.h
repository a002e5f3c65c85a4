#pragma once
// The system's window-less thread timers, as the engine's timer tables hold
// them: script timeouts and animated pictures both start and stop their
// timers through a table that tests replace, and these are what the table
// holds when no test has put in one of its own.

#include <windows.h>

inline UINT_PTR WINAPI KTPMarkupSystemSetTimer(HWND hWnd, UINT_PTR nId, UINT nElapse, TIMERPROC pfnProc) {
  return ::SetTimer(hWnd, nId, nElapse, pfnProc);
}
inline BOOL WINAPI KTPMarkupSystemKillTimer(HWND hWnd, UINT_PTR nId) { return ::KillTimer(hWnd, nId); }

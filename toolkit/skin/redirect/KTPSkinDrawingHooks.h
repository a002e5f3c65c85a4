#pragma once
// The replacements of the drawing and GDI object functions: DrawEdge (hook
// id 95), DrawFrameControl (96), FillRect (124) and DeleteObject (125).
//
// - FillRect: while the redirection is installed and a skin is enabled, a
//   brush value 1 to 30 (a system colour index + 1) paints with the skin's
//   brush of that colour; real brushes and the value 31 go to the system
//   unchanged.
// - DeleteObject: a brush or font of the skin's metrics is refused (FALSE,
//   nothing deleted), so a window deleting what GetSysColorBrush gave it
//   cannot break the skin.
// - DrawEdge and DrawFrameControl: on a skinned device context
//   (KTPSkinIsDCSkinned) the skin's edge drawing in the skin's edge colours
//   answers; the frame control falls back to the system for what the skin
//   does not draw.
// Otherwise, and after UnhookAll, the saved system entry point answers.
// Without it: ERROR_PROC_NOT_FOUND and 0 / FALSE. Any thread.

#include <windows.h>

int WINAPI KTPSkinFillRectHook(HDC hDC, const RECT* pRect, HBRUSH hBrush);
BOOL WINAPI KTPSkinDeleteObjectHook(HGDIOBJ hObject);
BOOL WINAPI KTPSkinDrawEdgeHook(HDC hDC, LPRECT pRect, UINT nEdge, UINT nFlags);
BOOL WINAPI KTPSkinDrawFrameControlHook(HDC hDC, LPRECT pRect, UINT nType, UINT nState);

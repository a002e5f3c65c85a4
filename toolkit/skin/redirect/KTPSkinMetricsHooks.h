#pragma once
// The replacements of the metrics functions: GetSystemMetrics (hook id
// 128), SystemParametersInfoA/W (112, 113), AdjustWindowRectEx (126) and
// AdjustWindowRect (127).
//
// While the redirection is installed and a skin is enabled with
// ktpSkinApplyMetrics, ktpSkinApplyFrame and ktpSkinApplyColors all set
// (and its metrics are not being refreshed):
// - GetSystemMetrics answers the scroll-bar, caption, border and edge sizes
//   of the skin's metrics, and 16 for the small icon; every other index
//   keeps the system's value.
// - SystemParametersInfo returns what the system returned; after a
//   successful SPI_GETNONCLIENTMETRICS with a full-size structure (uiParam
//   and cbSize both the structure's size) the fixed skin non-client sizes
//   are written over the system's, and after a successful
//   SPI_GETICONTITLELOGFONT (uiParam the font's size) the skin's icon-title
//   font with height -12 (the ANSI version converts the face name in the
//   ANSI code page, cut to whole characters). Any other size is left as
//   the system answered.
// AdjustWindowRect(Ex), with ktpSkinApplyFrame, no WS_MAXIMIZE, a rectangle
// and no menu, grows the rectangle by the skin's frame borders.
// Otherwise, and after UnhookAll, the saved system entry point answers.
// Without it: ERROR_PROC_NOT_FOUND and 0 / FALSE. Any thread.

#include <windows.h>

int WINAPI KTPSkinGetSystemMetricsHook(int nIndex);
BOOL WINAPI KTPSkinSystemParametersInfoAHook(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
BOOL WINAPI KTPSkinSystemParametersInfoWHook(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
BOOL WINAPI KTPSkinAdjustWindowRectExHook(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL WINAPI KTPSkinAdjustWindowRectHook(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);

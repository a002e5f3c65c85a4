#pragma once
// The replacements of the visual-style functions (hook ids 101-111).
//
// While the redirection is installed and a skin is enabled, OpenThemeData
// hands out the active schema's class for the class list (its address is the
// theme handle; NULL when the skin has no such class, and then the system is
// not asked), and the other functions answer such handles from the skin:
// part backgrounds drawn by the schema (clipped to the clip rectangle, the
// device context's clip region restored afterwards), colours, integers and
// part sizes (scaled to the DPI) from the class's properties, the system
// colours and booleans of [SysMetrics], IsAppThemed/IsThemeActive TRUE, and
// the skin's source and colour-scheme name as the current theme name.
// CloseThemeData of a skin class closes nothing (the schema owns it).
//
// What the skin cannot answer for a skin class goes to the system with the
// class's own system theme handle; any other handle, and every call while
// no skin is enabled, reaches the system functions unchanged.
// Without the saved system entry point: ERROR_PROC_NOT_FOUND and NULL,
// E_FAIL, FALSE or 0 by type. Any thread.

#include <windows.h>
#include <uxtheme.h>

HTHEME WINAPI KTPSkinOpenThemeDataHook(HWND hWnd, LPCWSTR lpszClassList);
HRESULT WINAPI KTPSkinDrawThemeBackgroundHook(HTHEME hTheme, HDC hDC, int iPartId, int iStateId, LPCRECT pRect,
                                              LPCRECT pClipRect);
HRESULT WINAPI KTPSkinCloseThemeDataHook(HTHEME hTheme);
HRESULT WINAPI KTPSkinGetThemeColorHook(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor);
HRESULT WINAPI KTPSkinGetThemeIntHook(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* pnValue);
BOOL WINAPI KTPSkinIsAppThemedHook();
BOOL WINAPI KTPSkinIsThemeActiveHook();
HRESULT WINAPI KTPSkinGetCurrentThemeNameHook(LPWSTR lpszThemeFileName, int cchMaxNameChars, LPWSTR lpszColorBuff,
                                              int cchMaxColorChars, LPWSTR lpszSizeBuff, int cchMaxSizeChars);
BOOL WINAPI KTPSkinGetThemeSysBoolHook(HTHEME hTheme, int iBoolId);
COLORREF WINAPI KTPSkinGetThemeSysColorHook(HTHEME hTheme, int iColorId);
HRESULT WINAPI KTPSkinGetThemePartSizeHook(HTHEME hTheme, HDC hDC, int iPartId, int iStateId, LPCRECT pRect,
                                           THEMESIZE eSize, SIZE* pSize);

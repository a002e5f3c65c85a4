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
//
// Every handle OpenThemeData hands out is recorded until its last
// CloseThemeData, and holds its schema alive until then: a handle kept
// across a skin change (or an unload) still answers as the skin that gave
// it, whether or not the redirection is still installed, and closing it
// closes nothing of the system's (the schema owns the class). A skin
// handle never reaches the system functions: what the skin cannot answer
// for it goes to the system with the class's own system theme handle, and
// so does every call on a handle whose manager is no longer the current
// one. A class of the active schema that was never opened this way is
// still recognised while the redirection is installed. Any other handle,
// and every call while no skin is enabled, reaches the system functions
// unchanged.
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

// How many distinct skin theme handles are open (opened and not yet closed
// as often).
int KTPSkinOpenThemeHandleCount();

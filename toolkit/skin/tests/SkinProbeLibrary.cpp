// A library of the test build that imports the redirected functions the
// ordinary way (GetSysColor, the metrics and drawing functions from USER32,
// the visual-style functions from UXTHEME), so that tests can watch its
// import slots being redirected and restored and its calls answered by the
// skin.
#include <windows.h>
#include <uxtheme.h>

extern "C" {
// The import address slot of USER32!GetSysColor in this library.
extern void* __imp_GetSysColor;

__declspec(dllexport) DWORD WINAPI ProbeButtonFace() { return ::GetSysColor(COLOR_BTNFACE); }

__declspec(dllexport) void** WINAPI ProbeGetSysColorSlot() { return &__imp_GetSysColor; }

__declspec(dllexport) int WINAPI ProbeGetSystemMetrics(int nIndex) { return ::GetSystemMetrics(nIndex); }

__declspec(dllexport) BOOL WINAPI ProbeSystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam) {
  return ::SystemParametersInfoW(uiAction, uiParam, pvParam, 0);
}

__declspec(dllexport) int WINAPI ProbeFillRect(HDC hDC, const RECT* pRect, HBRUSH hBrush) {
  return ::FillRect(hDC, pRect, hBrush);
}

__declspec(dllexport) BOOL WINAPI ProbeDrawEdge(HDC hDC, RECT* pRect, UINT nEdge, UINT nFlags) {
  return ::DrawEdge(hDC, pRect, nEdge, nFlags);
}

__declspec(dllexport) HTHEME WINAPI ProbeOpenThemeData(HWND hWnd, LPCWSTR lpszClassList) {
  return ::OpenThemeData(hWnd, lpszClassList);
}

__declspec(dllexport) HRESULT WINAPI
    ProbeDrawThemeBackground(HTHEME hTheme, HDC hDC, int iPartId, int iStateId, const RECT* pRect) {
  return ::DrawThemeBackground(hTheme, hDC, iPartId, iStateId, pRect, nullptr);
}

__declspec(dllexport) HRESULT WINAPI
    ProbeGetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor) {
  return ::GetThemeColor(hTheme, iPartId, iStateId, iPropId, pColor);
}

__declspec(dllexport) HRESULT WINAPI ProbeCloseThemeData(HTHEME hTheme) { return ::CloseThemeData(hTheme); }
}

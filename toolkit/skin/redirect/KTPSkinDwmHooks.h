#pragma once
// The replacement of DwmExtendFrameIntoClientArea (hook id 134): a window
// that has a skin object while a skin is enabled draws its own frame, so
// the glass frame is refused (E_NOTIMPL) and the system never asked. Every
// other window, and every call while the redirection is not installed or
// no skin is enabled, goes to the system. Without the saved system entry
// point: ERROR_PROC_NOT_FOUND and E_NOTIMPL. Any thread.

#include <windows.h>
#include <uxtheme.h>

HRESULT WINAPI KTPSkinDwmExtendFrameIntoClientAreaHook(HWND hWnd, const MARGINS* pMargins);

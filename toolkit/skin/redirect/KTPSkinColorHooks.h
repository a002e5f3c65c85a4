#pragma once
// The replacements of GetSysColor and GetSysColorBrush (hook ids 93, 94).
// While the redirection is installed and a skin is enabled, a colour index
// 0 to 30 is answered from the skin's metrics (CKTPSkinManagerMetrics
// m_clrTheme / m_brTheme); any other index, an unset skin entry, or no
// active skin goes to the saved system entry point. Without a saved entry
// point they set ERROR_PROC_NOT_FOUND and return 0 (null). Any thread; no
// allocation.

#include <windows.h>

DWORD WINAPI KTPSkinGetSysColorHook(int nIndex);
HBRUSH WINAPI KTPSkinGetSysColorBrushHook(int nIndex);

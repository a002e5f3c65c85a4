#pragma once
// Finds the newest rich-edit window class the system offers.

#include <windows.h>

// Rows 0..8: "RichEdit10W" (riched32), "RichEdit20W" to "RichEdit40W"
// (riched20), "RichEdit41W" to "RichEdit70W" (msftedit); the libraries come
// from the system folder and stay loaded. Mode 0 tests row *pnVersion only;
// mode 1 tests rows 8 down to *pnVersion and stores the first found; mode 2
// is mode 1 from row 0. A version outside 0..8 finds nothing. On success
// *pClass (when given) gets the class with the library as its instance.
BOOL KTPGetRichEditClassInfo(DWORD dwReserved, int nMode, int* pnVersion, WNDCLASSW* pClass);

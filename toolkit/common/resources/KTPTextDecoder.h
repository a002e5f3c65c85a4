#pragma once
// Text resources arrive as bytes in an encoding not known in advance: a
// UTF-16 or UTF-8 byte-order mark decides, else the system's guess at
// UTF-16, else the ANSI code page.
#include <windows.h>

// *pnCapacity holds the room of lpszOut in characters, the terminating NUL
// included, on entry, and the characters written (without the NUL) on
// success. Nothing is ever written past the room given: text that does not
// fit with its NUL gives FALSE.
BOOL KTPDecodeText(const BYTE* pBytes, UINT nLength, wchar_t* lpszOut, UINT* pnCapacity);

// Copies nCount characters and a NUL; FALSE when they do not fit.
BOOL KTPCopyUnicodeText(wchar_t* lpszOut, UINT* pnCapacity, const wchar_t* lpszText, UINT nCount);

// The length up to the first NUL byte, at most nMaximum.
UINT KTPStrLenA(const char* lpsz, UINT nMaximum);

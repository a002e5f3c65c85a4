#pragma once
// What every reader of a device-independent bitmap (a bitmap resource or
// file, an icon image, an archived bitmap record) does alike: the checks of
// the header's own fields before anything it claims is trusted, the size of a
// pixel row, and the making of a DIB section from pixels that are already
// checked. What a reader then checks against its own bytes (colour table,
// masks, the rows it holds) stays with the reader: the formats differ there.
#include <windows.h>

// Whether the system draws a DIB of this depth: 1, 4, 8, 16, 24 or 32 bits.
BOOL KTPIsDibBitCount(WORD nBitCount);

// The bytes of one pixel row: a whole number of DWORDs, in 64 bits so that no
// width or depth a header claims can wrap it.
ULONGLONG KTPDibRowBytes(ULONGLONG nWidth, ULONGLONG nBitCount);

// Whether the header's own fields may be trusted: a size of at least a
// BITMAPINFOHEADER, a width of 1 to nMaxSide, nRows (the pixel rows the
// reader takes the height to stand for) no more than nMaxSide, one plane and
// a depth the system draws. The reader refuses a height it cannot use
// (0, or too small for an icon's colour and mask) before it counts nRows.
BOOL KTPIsSaneDibHeader(const BITMAPINFOHEADER& header, LONGLONG nRows, LONGLONG nMaxSide);

// The bytes of the RT_BITMAP resource lpszName of hModule (*pnSize of them)
// and a copy of its header, which the bytes need not align. NULL when there
// is no such resource or it is shorter than a header.
const BYTE* KTPLockBitmapResource(HMODULE hModule, LPCWSTR lpszName, DWORD* pnSize, BITMAPINFOHEADER* pHeader);

// A DIB section of the header's width, height (and so row order) and depth,
// uncompressed, holding the nPixelBytes at pPixels; the caller has checked
// that they are the bitmap's whole pixel data. NULL when the system makes none.
HBITMAP KTPCreateDIBSectionFromPixels(const BITMAPINFOHEADER& header, const void* pPixels, ULONGLONG nPixelBytes);

/*
 * Helpers for reading uncompressed bitmaps: header checks, row size arithmetic, access to bitmap
 * resources and the creation of a DIB section from pixels.
 */
#include "toolkit/common/images/KTPDibReader.h"

#include <cstring>

BOOL KTPIsDibBitCount(WORD nBitCount) {
  switch (nBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return TRUE;
    default:
      return FALSE;
  }
}

// Rounds each row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes.
ULONGLONG KTPDibRowBytes(ULONGLONG nWidth, ULONGLONG nBitCount) { return ((nWidth * nBitCount + 31) / 32) * 4; }

BOOL KTPIsSaneDibHeader(const BITMAPINFOHEADER& header, LONGLONG nRows, LONGLONG nMaxSide) {
  // biHeight is not examined here; the caller passes the row count as nRows.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biPlanes != 1) return FALSE;
  if (header.biWidth > nMaxSide || nRows > nMaxSide) return FALSE;
  return KTPIsDibBitCount(header.biBitCount);
}

const BYTE* KTPLockBitmapResource(HMODULE hModule, LPCWSTR lpszName, DWORD* pnSize, BITMAPINFOHEADER* pHeader) {
  *pnSize = 0;
  HRSRC hRes = ::FindResourceW(hModule, lpszName, RT_BITMAP);
  if (!hRes) return nullptr;
  const DWORD nSize = ::SizeofResource(hModule, hRes);
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  // The size test must come before the copy, which reads a whole header. On failure *pnSize stays
  // 0 and *pHeader is untouched.
  if (!pBytes || nSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  std::memcpy(pHeader, pBytes, sizeof(BITMAPINFOHEADER));
  *pnSize = nSize;
  return pBytes;
}

HBITMAP KTPCreateDIBSectionFromPixels(const BITMAPINFOHEADER& header, const void* pPixels, ULONGLONG nPixelBytes) {
  BITMAPINFO info{};
  info.bmiHeader = header;
  // Only the basic header was copied, so biSize must say so even if the source declared a longer
  // one.
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(nPixelBytes);
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap) return nullptr;
  if (!pBits) {
    ::DeleteObject(hBitmap);
    return nullptr;
  }
  // The caller must pass an nPixelBytes that neither pPixels nor the new section falls short of.
  // The returned bitmap is the caller's to delete.
  std::memcpy(pBits, pPixels, static_cast<size_t>(nPixelBytes));
  return hBitmap;
}

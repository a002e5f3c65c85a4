#pragma once
// PNG data from a file, a resource or a CFile turned into a 32-bit top-down
// DIB section (blue, green, red, alpha; straight alpha, 0 where the image
// has no alpha channel). m_bAlpha tells whether the last decoded image kept
// an alpha channel. With m_bPremultiply set, an image with alpha comes out
// premultiplied instead (colour x alpha / 255, truncated, as the image
// manager premultiplies), done row by row while decoding.
// Files other than memory files are read ahead in blocks; after a successful
// load the file's position is just after the image when the file can seek.
//
// Hostile data fails cleanly: the decoder refuses images wider or taller
// than kMaxDimension and any whose pixels would take more than
// kMaxPixelBytes, before allocating them. A failed load leaves no bitmap.
// Reading ends with the rows the header promises: compressed image data
// beyond the end of its stream (more than a few bytes of it) is not
// inflated, and the image loads as its rows were read; the file then stands
// somewhere inside that data. With m_bRefuseExcessData set, such an image
// is refused instead: data checked here before another decoder reads it
// (which would inflate all of it) must end with its rows.
// One object belongs to one thread.
#include <windows.h>

#include "platform/file/File.h"
#include "platform/gdi/GdiObject.h"

class CKTPGraphicBitmapPng : public CBitmap {
  DECLARE_DYNAMIC(CKTPGraphicBitmapPng)
 public:
  static constexpr UINT kMaxDimension = 16384;
  static constexpr ULONGLONG kMaxPixelBytes = 64ull << 20;

  CKTPGraphicBitmapPng() = default;

  BOOL LoadFromFile(LPCWSTR lpszPath);
  // FALSE for a NULL handle, a resource that cannot be loaded, or one of 9
  // bytes or fewer.
  BOOL LoadFromResource(HMODULE hModule, HRSRC hResource);
  // Reads from the file's current position. Every load, from any source,
  // first drops the bitmap held and clears m_bAlpha.
  BOOL LoadFromStream(CFile* pFile);

  BOOL m_bAlpha = FALSE;
  BOOL m_bPremultiply = FALSE;
  BOOL m_bRefuseExcessData = FALSE;
};

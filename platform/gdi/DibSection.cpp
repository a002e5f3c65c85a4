/*
 * Makes, reads and frees a bitmap whose pixels the program can address directly. The handle, the
 * bits pointer and the size are set together and cleared together, which lets GetPixel judge by
 * the last two alone.
 */
#include "platform/gdi/DibSection.h"

BOOL CDibSection::Create(int cx, int cy) {
  // The old bitmap goes first, so a failed call leaves the object empty.
  DeleteObject();
  if (cx <= 0 || cy <= 0) return FALSE;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cx;
  info.bmiHeader.biHeight = -cy;  // negative: the first row in memory is the top one
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    return FALSE;
  }
  m_hBitmap = bitmap;
  m_pBits = static_cast<DWORD*>(bits);
  m_size = CSize(cx, cy);
  return TRUE;
}

void CDibSection::DeleteObject() {
  if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_size = CSize();
}

DWORD CDibSection::GetPixel(int x, int y) const {
  if (m_pBits == nullptr || x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy) return 0;
  // Rows of 32-bit pixels need no padding: at width 10, pixel (3, 2) is element 23.
  return m_pBits[static_cast<size_t>(y) * m_size.cx + x];
}

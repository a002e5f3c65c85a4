#pragma once
// A 32-bit top-down DIB section and its pixels, owned by the object: the
// bitmap is deleted when the object is destroyed or made again. Pixel (x, y)
// is GetBits()[y * width + x], 0xAARRGGBB (blue in the lowest byte), row 0
// at the top. Deselect the bitmap from any DC before the object goes. GDI
// may still be drawing into the bits: call GdiFlush before reading them.

#include <windows.h>

#include "platform/gdi/Geometry.h"

class CDibSection {
 public:
  CDibSection() = default;
  ~CDibSection() { DeleteObject(); }
  CDibSection(const CDibSection&) = delete;
  CDibSection& operator=(const CDibSection&) = delete;

  // Replaces any bitmap held; the new pixels are zero (transparent black).
  // FALSE for an empty size or when the system refuses the bitmap.
  BOOL Create(int cx, int cy);
  void DeleteObject();

  operator HBITMAP() const { return m_hBitmap; }
  HBITMAP GetSafeHandle() const { return m_hBitmap; }
  DWORD* GetBits() const { return m_pBits; }
  CSize GetSize() const { return m_size; }
  // The pixel at (x, y); 0 outside the bitmap.
  DWORD GetPixel(int x, int y) const;

 private:
  HBITMAP m_hBitmap = nullptr;
  DWORD* m_pBits = nullptr;
  CSize m_size;
};

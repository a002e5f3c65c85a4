#pragma once
// Off-screen pixels for the painters that work on single pixels (turning a
// part, embossing an image): a top-down 32-bit DIB section selected into a
// memory DC of its own. Pixel (x, y) is 0xAARRGGBB, blue in the low byte.
// Call GdiFlush (Flush) before reading what GDI drew.

#include <windows.h>

#include "platform/platform.h"

class CKTPSkinPixelBuffer {
 public:
  CKTPSkinPixelBuffer(int cx, int cy);
  ~CKTPSkinPixelBuffer();
  CKTPSkinPixelBuffer(const CKTPSkinPixelBuffer&) = delete;
  CKTPSkinPixelBuffer& operator=(const CKTPSkinPixelBuffer&) = delete;

  BOOL IsValid() const { return m_hOld != nullptr; }
  HDC GetDC() const { return m_dc.m_hDC; }
  CDC* DC() { return &m_dc; }
  DWORD& At(int x, int y) { return m_dib.GetBits()[static_cast<size_t>(y) * m_dib.GetSize().cx + x]; }
  DWORD At(int x, int y) const { return m_dib.GetBits()[static_cast<size_t>(y) * m_dib.GetSize().cx + x]; }
  // Every pixel in one colour (alpha 0, as GDI leaves what it draws).
  void Fill(COLORREF clr);
  static void Flush() { ::GdiFlush(); }
  // Pixel (x, y) of this buffer becomes pixel (y, x) of the other, which
  // must be at least as wide as this one is high and the other way round.
  void TransposeInto(CKTPSkinPixelBuffer& other);

 private:
  CDibSection m_dib;
  CDC m_dc;
  HGDIOBJ m_hOld = nullptr;
};

// Selects a window's font (WM_GETFONT) into a DC for the object's lifetime;
// nothing when the window has none.
class CKTPSkinWindowFont {
 public:
  CKTPSkinWindowFont(HWND hWnd, HDC hDC);
  ~CKTPSkinWindowFont();
  CKTPSkinWindowFont(const CKTPSkinWindowFont&) = delete;
  CKTPSkinWindowFont& operator=(const CKTPSkinWindowFont&) = delete;
  BOOL HasFont() const { return m_hOld != nullptr; }

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld = nullptr;
};

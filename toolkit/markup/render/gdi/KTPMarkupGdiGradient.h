#pragma once
// The linear gradient as GDI draws it: colour by colour into 32-bit pixels,
// computed only for the part of the painted rectangle that the clip lets
// show (the work area), so a huge rectangle clipped to a small window costs
// what the window costs.
//
// CKTPMarkupGdiGradient is plain arithmetic (no GDI), built from the brush
// and the rectangle's size once, then asked for the pixels of any area of
// the rectangle. KTPMarkupFillGdiGradient does the GDI part: the bitmap of
// the work area and its copy to the DC.

#include <windows.h>

#include <vector>

class CKTPMarkupLinearGradientBrush;
class CKTPMarkupSystemBounds;

class CKTPMarkupGdiGradient {
 public:
  // The brush's stops and its start and end points (relative to the
  // rectangle whatever the mapping mode) over a rectangle cx by cy.
  CKTPMarkupGdiGradient(const CKTPMarkupLinearGradientBrush* pBrush, double cx, double cy);

  // Whether there is anything to draw: two stops or more, and distinct,
  // finite start and end points.
  BOOL IsDrawable() const { return m_bDrawable; }

  // The colour (0x00RRGGBB as a DIB pixel: blue in the low byte) at
  // gradient parameter t.
  DWORD ColorAt(double t) const;
  // The pixel of column x, row y of the rectangle (row 0 at the top); a
  // rectangle may be wider than the int range.
  DWORD PixelAt(LONGLONG x, LONGLONG y) const;
  // The pixels of the area cx by cy at (nLeft, nTop) in rectangle
  // coordinates into top-down rows of pBits with nStride DWORDs from one
  // row to the next; a vertical gradient computes one colour per row and a
  // horizontal one a single row.
  void Render(LONGLONG nLeft, LONGLONG nTop, int cx, int cy, DWORD* pBits, int nStride) const;

 private:
  struct Entry {
    DWORD dwColor;  // DIB order: B, G, R, 0
    double dOffset;
    double dDelta;  // offset minus the previous entry's
  };

  double Parameter(double x, double y) const;

  std::vector<Entry> m_entries;
  double m_sx = 0.0, m_sy = 0.0, m_ex = 0.0, m_ey = 0.0;
  double m_ux = 0.0, m_uy = 0.0, m_dLength = 0.0;
  BOOL m_bDrawable = FALSE;
};

// Fills rc on hDC with the gradient brush (two or more stops): a bitmap of
// the work area only, the part of rc the bounds of the call (the back end's
// clip box, KTPMarkupSystemBounds.h) let show. Nothing when the start and
// end coincide, nothing of rc can show, or the bitmap cannot be made.
void KTPMarkupFillGdiGradient(HDC hDC, const RECT& rc, const CKTPMarkupLinearGradientBrush* pBrush,
                              const CKTPMarkupSystemBounds& clip);

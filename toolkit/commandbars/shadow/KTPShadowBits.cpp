#include "toolkit/commandbars/shadow/KTPShadowManager.h"

namespace {

// A premultiplied pixel: each channel of the colour scaled by nNum / nDen
// (rounded down) under the given alpha.
DWORD ShadowPixel(COLORREF clr, int nNum, int nDen, int nAlpha) {
  const DWORD r = static_cast<DWORD>(GetRValue(clr) * nNum / nDen);
  const DWORD g = static_cast<DWORD>(GetGValue(clr) * nNum / nDen);
  const DWORD b = static_cast<DWORD>(GetBValue(clr) * nNum / nDen);
  return (static_cast<DWORD>(nAlpha) << 24) | (r << 16) | (g << 8) | b;
}

class CShadowBits {
 public:
  CShadowBits(DWORD* pBits, int cx, int cy) : m_pBits(pBits), m_cx(cx), m_cy(cy) {}
  // x from the left, y from the bottom; outside the picture nothing is
  // written (a strip narrower than its end blocks keeps what fits).
  void Set(int x, int y, DWORD dwPixel) {
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) return;
    m_pBits[static_cast<size_t>(y) * m_cx + x] = dwPixel;
  }

 private:
  DWORD* m_pBits;
  int m_cx;
  int m_cy;
};

}  // namespace

void KTPFillShadowBits(DWORD* pBits, int nKind, int cx, int cy, COLORREF clr, int m) {
  if (!pBits || cx <= 0 || cy <= 0) return;
  CShadowBits bits(pBits, cx, cy);
  switch (nKind) {
    case ktpShadowCorner:
      bits.Set(0, 0, ShadowPixel(clr, 1, 1, 60 * m));
      break;

    case ktpShadowBottom:
      // Both ends fade out towards the outer corner; the middle only
      // towards the bottom edge.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          bits.Set(i, j, ShadowPixel(clr, (i + 1) * (j + 1), 20, 3 * m * (i + 1) * (j + 1)));
      if (cx > 8)
        for (int x = 4; x <= cx - 5; ++x)
          for (int j = 0; j < 4; ++j) bits.Set(x, j, ShadowPixel(clr, j + 1, 4, 15 * m * (j + 1)));
      for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
          bits.Set(cx - 1 - k, j, ShadowPixel(clr, (k + 1) * (j + 1), 20, 3 * m * (k + 1) * (j + 1)));
      break;

    case ktpShadowRight:
      // The top end fades towards the outer edge and upwards; below it the
      // strip fades towards the outer edge only.
      for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 4; ++r)
          bits.Set(cx - 1 - k, cy - 1 - r, ShadowPixel(clr, (k + 1) * (r + 1), 20, 3 * m * (k + 1) * (r + 1)));
      if (cy > 4)
        for (int y = 0; y <= cy - 5; ++y)
          for (int n = 1; n <= 4; ++n) bits.Set(3 - (n - 1), y, ShadowPixel(clr, n, 4, 15 * m * n));
      break;

    default:
      break;
  }
}

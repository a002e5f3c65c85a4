#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"

// The picture is made of nine parts: four edges fading from the shadow
// colour at the frame side to clear at the outer side, four corner quarter
// ellipses fading from the inner corner outwards, and the centre under the
// frame. Every part's opacity depends on one coordinate (or, in a corner,
// on the distance to the inner corner), so one ramp per direction and one
// quarter table for the corners describe the whole picture at any size;
// pixels are sampled at their centres.

namespace {

// Fraction at t of a piecewise linear blend (factors at ascending
// positions); t itself without one.
float FrameShadowBlendAt(float t, const std::vector<float>& factors, const std::vector<float>& positions) {
  const size_t n = std::min(factors.size(), positions.size());
  if (n == 0) return t;
  if (t <= positions[0]) return factors[0];
  for (size_t i = 1; i < n; ++i) {
    if (t > positions[i]) continue;
    const float span = positions[i] - positions[i - 1];
    if (span <= 0.0f) return factors[i];
    return factors[i - 1] + (factors[i] - factors[i - 1]) * (t - positions[i - 1]) / span;
  }
  return factors[n - 1];
}

BYTE FrameShadowOpacity(float fraction) {
  const float a = 255.0f * std::clamp(fraction, 0.0f, 1.0f);
  return static_cast<BYTE>(a + 0.5f);
}

}  // namespace

CKTPFrameShadowRamps::CKTPFrameShadowRamps(int cx, int cy, const CKTPFrameShadowLook& look) : m_cx(cx), m_cy(cy) {
  m_cw = look.nSize + std::min(look.nCorner, (cx - 2 * look.nSize) / 2);
  m_ch = look.nSize + std::min(look.nCorner, (cy - 2 * look.nSize) / 2);
  m_cw = std::clamp(m_cw, 0, cx / 2);
  m_ch = std::clamp(m_ch, 0, cy / 2);

  const BYTE r = GetRValue(look.clrShadow), g = GetGValue(look.clrShadow), b = GetBValue(look.clrShadow);
  for (int a = 0; a < 256; ++a)
    m_pixel[a] = (static_cast<DWORD>(a) << 24) | (static_cast<DWORD>((r * a + 127) / 255) << 16) |
                 (static_cast<DWORD>((g * a + 127) / 255) << 8) | static_cast<DWORD>((b * a + 127) / 255);

  // Edges: the gradient runs from the frame side to 0.1 pixel beyond the
  // outer side; the blend gives the fraction of the clear colour.
  auto edgeRamp = [&look](int nExtent, std::vector<BYTE>& ramp) {
    ramp.resize(static_cast<size_t>(nExtent));
    const float fLength = static_cast<float>(nExtent) + 0.2f;
    for (int i = 0; i < nExtent; ++i) {
      // i counts from the outer side.
      const float t = (static_cast<float>(nExtent) + 0.1f - (static_cast<float>(i) + 0.5f)) / fLength;
      ramp[static_cast<size_t>(i)] =
          FrameShadowOpacity(1.0f - FrameShadowBlendAt(t, look.arrEdgeFactors, look.arrEdgePositions));
    }
  };
  edgeRamp(m_cw, m_rampX);
  edgeRamp(m_ch, m_rampY);

  // Corners: position 0 on the ellipse's rim, 1 at the inner corner; the
  // blend gives the fraction of the shadow colour. Outside the ellipse
  // nothing is drawn.
  m_corner.resize(static_cast<size_t>(m_cw) * static_cast<size_t>(m_ch));
  for (int y = 0; y < m_ch; ++y) {
    for (int x = 0; x < m_cw; ++x) {
      const float dx = (static_cast<float>(m_cw) - (static_cast<float>(x) + 0.5f)) / static_cast<float>(m_cw);
      const float dy = (static_cast<float>(m_ch) - (static_cast<float>(y) + 0.5f)) / static_cast<float>(m_ch);
      const float rho = std::sqrt(dx * dx + dy * dy);
      BYTE a = 0;
      if (rho <= 1.0f) a = FrameShadowOpacity(FrameShadowBlendAt(1.0f - rho, look.arrCornerFactors,
                                                                 look.arrCornerPositions));
      m_corner[static_cast<size_t>(y) * static_cast<size_t>(m_cw) + static_cast<size_t>(x)] = a;
    }
  }
  m_nCentre = FrameShadowOpacity(1.0f - look.fCentreFactor);
}

BYTE CKTPFrameShadowRamps::OpacityAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) return 0;
  // Distance in from the nearer outer side, per axis.
  const bool bLeft = x < m_cw, bRight = x >= m_cx - m_cw;
  const bool bTop = y < m_ch, bBottom = y >= m_cy - m_ch;
  const int ix = bLeft ? x : (bRight ? m_cx - 1 - x : -1);
  const int iy = bTop ? y : (bBottom ? m_cy - 1 - y : -1);
  if (ix >= 0 && iy >= 0) return m_corner[static_cast<size_t>(iy) * static_cast<size_t>(m_cw) + static_cast<size_t>(ix)];
  if (ix >= 0) return m_rampX[static_cast<size_t>(ix)];
  if (iy >= 0) return m_rampY[static_cast<size_t>(iy)];
  return m_nCentre;
}

void CKTPFrameShadowRamps::Fill(DWORD* pBits, const RECT* prcExclude, int nStride) const {
  if (!pBits || m_cx <= 0 || m_cy <= 0) return;
  if (nStride < m_cx) nStride = m_cx;
  RECT rcEx{0, 0, 0, 0};
  if (prcExclude) {
    rcEx.left = std::clamp<LONG>(prcExclude->left, 0, m_cx);
    rcEx.right = std::clamp<LONG>(prcExclude->right, 0, m_cx);
    rcEx.top = std::clamp<LONG>(prcExclude->top, 0, m_cy);
    rcEx.bottom = std::clamp<LONG>(prcExclude->bottom, 0, m_cy);
  }
  const bool bExclude = rcEx.left < rcEx.right && rcEx.top < rcEx.bottom;

  for (int y = 0; y < m_cy; ++y) {
    DWORD* pRow = pBits + static_cast<size_t>(y) * static_cast<size_t>(nStride);
    const bool bTop = y < m_ch, bBottom = y >= m_cy - m_ch;
    if (bTop || bBottom) {
      const int iy = bTop ? y : m_cy - 1 - y;
      const BYTE* pCorner = m_corner.data() + static_cast<size_t>(iy) * static_cast<size_t>(m_cw);
      const DWORD edge = m_pixel[m_rampY[static_cast<size_t>(iy)]];
      for (int x = 0; x < m_cw; ++x) pRow[x] = m_pixel[pCorner[x]];
      std::fill(pRow + m_cw, pRow + (m_cx - m_cw), edge);
      for (int x = m_cx - m_cw; x < m_cx; ++x) pRow[x] = m_pixel[pCorner[m_cx - 1 - x]];
    } else {
      for (int x = 0; x < m_cw; ++x) pRow[x] = m_pixel[m_rampX[static_cast<size_t>(x)]];
      std::fill(pRow + m_cw, pRow + (m_cx - m_cw), m_pixel[m_nCentre]);
      for (int x = m_cx - m_cw; x < m_cx; ++x) pRow[x] = m_pixel[m_rampX[static_cast<size_t>(m_cx - 1 - x)]];
    }
    if (bExclude && y >= rcEx.top && y < rcEx.bottom)
      std::memset(pRow + rcEx.left, 0, static_cast<size_t>(rcEx.right - rcEx.left) * sizeof(DWORD));
  }
}

void KTPFillFrameShadowBits(DWORD* pBits, int cx, int cy, const CKTPFrameShadowLook& look, const RECT* prcExclude) {
  if (!pBits || cx <= 0 || cy <= 0) return;
  CKTPFrameShadowRamps(cx, cy, look).Fill(pBits, prcExclude);
}

HBITMAP KTPCreateFrameShadowDib(int cx, int cy, DWORD** ppBits) {
  *ppBits = nullptr;
  if (cx <= 0 || cy <= 0) return nullptr;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = -cy;  // top-down
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return nullptr;
  }
  *ppBits = static_cast<DWORD*>(pBits);
  return hBitmap;
}

CRect KTPFrameShadowWindowRect(const RECT& rcFrame, int nSize, int nOffsetX, int nOffsetY) {
  return CRect(rcFrame.left - nSize + nOffsetX, rcFrame.top - nSize + nOffsetY, rcFrame.right + nSize + nOffsetX,
               rcFrame.bottom + nSize + nOffsetY);
}

HBITMAP KTPRenderFrameShadowBitmap(const RECT& rcFrame, COLORREF clrShadow, int nSize, int nCorner, int nOffsetX,
                                   int nOffsetY, BOOL bExcludeWindowArea, BYTE nAlpha, POINT* pptOrigin) {
  const CRect rcShadow = KTPFrameShadowWindowRect(rcFrame, nSize, nOffsetX, nOffsetY);
  if (pptOrigin) *pptOrigin = rcShadow.TopLeft();
  DWORD* pBits = nullptr;
  HBITMAP hBitmap = KTPCreateFrameShadowDib(rcShadow.Width(), rcShadow.Height(), &pBits);
  if (!hBitmap) return nullptr;
  CKTPFrameShadowLook look;
  look.clrShadow = clrShadow;
  look.nSize = nSize;
  look.nCorner = nCorner;
  CRect rcExclude(rcFrame);
  rcExclude.OffsetRect(-rcShadow.left, -rcShadow.top);
  KTPFillFrameShadowBits(pBits, rcShadow.Width(), rcShadow.Height(), look, bExcludeWindowArea ? &rcExclude : nullptr);
  if (nAlpha != 255) {
    // As the screen shows it: the layered update's constant opacity scales
    // every premultiplied channel.
    const size_t nCount = static_cast<size_t>(rcShadow.Width()) * static_cast<size_t>(rcShadow.Height());
    for (size_t i = 0; i < nCount; ++i) {
      DWORD v = pBits[i], out = 0;
      for (int shift = 0; shift < 32; shift += 8)
        out |= ((((v >> shift) & 0xFF) * nAlpha + 127) / 255) << shift;
      pBits[i] = out;
    }
  }
  ::GdiFlush();
  return hBitmap;
}

#pragma once
// The pixels of a frame shadow: premultiplied BGRA, rows from the top down,
// as the layered update takes them.
//
// A W x H shadow is nine parts. With cw = size + min(corner, (W - 2 size)/2)
// and ch likewise, the four edges (cw wide at the sides, ch high at top and
// bottom) fade linearly from the shadow colour at the frame side (0.1 pixel
// inside the part) to clear 0.1 pixel beyond the outer side; the four
// corners (cw x ch) are quarters of a 2cw x 2ch ellipse fading from its
// centre, the inner corner, to clear at its rim; the centre is the shadow
// colour (opaque unless a blend says otherwise). Pixels are sampled at
// their centres. The frame's own area is usually left clear.

#include <windows.h>

#include <vector>

#include "platform/platform.h"

// What a shadow's picture is drawn from.
struct CKTPFrameShadowLook {
  COLORREF clrShadow = 0;
  int nSize = 0;
  int nCorner = 0;
  // Blend of the edges: fraction of the clear colour at each position (0
  // at the frame side); empty: linear.
  std::vector<float> arrEdgeFactors, arrEdgePositions;
  // Blend of the corners: fraction of the shadow colour at each position (0
  // on the ellipse's rim, 1 at its centre); empty: linear.
  std::vector<float> arrCornerFactors, arrCornerPositions;
  // Fraction of the clear colour over the centre.
  float fCentreFactor = 0.0f;
};

// The look worked out for one size: one opacity ramp per direction, the
// corner quarter and the premultiplied pixel of every opacity. Kept by a
// shadow between paints and made again only when its size or look changes.
class CKTPFrameShadowRamps {
 public:
  CKTPFrameShadowRamps(int cx, int cy, const CKTPFrameShadowLook& look);

  // Writes every pixel of the cx by cy picture, rows nStride pixels apart
  // (0: cx); prcExclude (picture coordinates), when given, stays clear.
  void Fill(DWORD* pBits, const RECT* prcExclude, int nStride = 0) const;
  // The opacity (0 to 255) of one pixel, as Fill draws it (no exclusion).
  BYTE OpacityAt(int x, int y) const;

  int GetWidth() const { return m_cx; }
  int GetHeight() const { return m_cy; }
  // The corner extents cw and ch.
  int GetCornerWidth() const { return m_cw; }
  int GetCornerHeight() const { return m_ch; }

 private:
  int m_cx, m_cy;
  int m_cw = 0, m_ch = 0;
  std::vector<BYTE> m_rampX;   // index: columns in from the left or right side
  std::vector<BYTE> m_rampY;   // index: rows in from the top or bottom side
  std::vector<BYTE> m_corner;  // m_ch rows of m_cw, the top-left quarter
  BYTE m_nCentre = 255;
  DWORD m_pixel[256];
};

// The pixels of a cx by cy shadow; prcExclude as in Fill. Every pixel is
// written.
void KTPFillFrameShadowBits(DWORD* pBits, int cx, int cy, const CKTPFrameShadowLook& look, const RECT* prcExclude);

// A top-down 32-bit DIB section of cx by cy, its bits in *ppBits; null when
// it cannot be made. The caller deletes it.
HBITMAP KTPCreateFrameShadowDib(int cx, int cy, DWORD** ppBits);

// The shadow window's rectangle around a frame rectangle.
CRect KTPFrameShadowWindowRect(const RECT& rcFrame, int nSize, int nOffsetX, int nOffsetY);

// A shadow as a picture, for hosts that compose it themselves (a gallery
// over a checkerboard): the DIB a shadow around rcFrame would hand to the
// layered update, and its top-left corner in rcFrame's coordinates. With
// nAlpha below 255 the pixels are also scaled by that constant opacity, as
// the screen shows them. bExcludeWindowArea FALSE gives the picture that
// shows under a frame's rounded corners (the frame itself is drawn over
// it). The caller deletes the bitmap; null when it cannot be made.
HBITMAP KTPRenderFrameShadowBitmap(const RECT& rcFrame, COLORREF clrShadow, int nSize, int nCorner, int nOffsetX,
                                   int nOffsetY, BOOL bExcludeWindowArea, BYTE nAlpha, POINT* pptOrigin);

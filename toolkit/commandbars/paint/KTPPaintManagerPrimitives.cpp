// The small drawing rules every look builds with: lines, frames and filled
// rectangles in colour-table colours, triangles, rounded rectangles, the
// anti-aliased circle, opaque fills for composited areas, and the symbols.
#include <algorithm>
#include <cmath>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

// Paints basic shapes straight onto the given device context and keeps no state between calls; a
// null context draws nothing. The indexed variants look their colours up with GetIndexedColor and
// pass them to the CDC or to the variant that takes colours. Straight edges are mostly solid fills
// one pixel thick, while slanted lines, triangles and rounded rectangles use a pen or brush. In
// the frame and rectangle methods this constant means that the part is not drawn.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

}  // namespace

// Positions 0 to 3 count down from 77 to 74. bVertical matters only for other positions, which
// reuse the symbol of position 3 when vertical and of position 0 otherwise.
int CKTPPaintManager::GetPopupGlyphSymbol(int nBarPosition, BOOL bVertical) {
  switch (nBarPosition) {
    case 0:
      return 77;
    case 1:
      return 76;
    case 2:
      return 75;
    case 3:
      return 74;
    default:
      return bVertical ? 74 : 77;
  }
}

void CKTPPaintManager::DrawSymbol(CDC* pDC, int nSymbol, CRect rc, COLORREF clr) {
  if (pDC) KTPPrimitiveDrawer()->DrawSymbol(pDC, nSymbol, rc, clr);
}

void CKTPPaintManager::Draw3dRectIndexed(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight) {
  if (pDC) pDC->Draw3dRect(rc, GetIndexedColor(nTopLeft), GetIndexedColor(nBottomRight));
}

void CKTPPaintManager::DrawFrameRect(CDC* pDC, CRect rc, int nWidth, COLORREF clrOuter, COLORREF clrInner) {
  if (!pDC) return;
  if (clrInner != kNoColor) {
    CRect rcFrame = rc;
    // Rings go inwards from rc itself and stop once nothing is left: a 4 by 4 rectangle takes two
    // rings even if nWidth is 5.
    for (int i = 0; i < nWidth && !rcFrame.IsRectEmpty(); ++i) {
      pDC->Draw3dRect(rcFrame, clrInner, clrInner);
      rcFrame.DeflateRect(1, 1);
    }
  }
  // Drawn last because the first inner ring covers the same pixels. With nWidth 3 the result is
  // one outer ring and two inner ones; without an inner colour it is a single ring whatever nWidth
  // is.
  if (clrOuter != kNoColor && clrOuter != clrInner) pDC->Draw3dRect(rc, clrOuter, clrOuter);
}

void CKTPPaintManager::GradientFill(CDC* pDC, CRect rc, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz, CRect rcClip) {
  if (pDC) CKTPDrawHelpers::GradientFill(pDC, &rc, clrFrom, clrTo, bHorz, &rcClip);
}

void CKTPPaintManager::HorizontalLine(CDC* pDC, int x0, int y, int x1, COLORREF clr) {
  // x1 is exclusive: from 10 to 15 the line covers pixels 10 to 14.
  if (pDC) pDC->FillSolidRect(x0, y, x1 - x0, 1, clr);
}

void CKTPPaintManager::VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr) {
  if (pDC) pDC->FillSolidRect(x, y0, 1, y1 - y0, clr);
}

void CKTPPaintManager::DrawLineIndexed(CDC* pDC, int x0, int y0, int x1, int y1, int nIndex) {
  // A negative index falls back to colour 0 and still draws, unlike DrawRectangleIndexed, where -1
  // leaves the part out.
  DrawLine(pDC, x0, y0, x1, y1, GetIndexedColor(nIndex < 0 ? 0 : nIndex));
}

void CKTPPaintManager::DrawLine(CDC* pDC, int x0, int y0, int x1, int y1, COLORREF clr) {
  if (!pDC) return;
  // The end point is left out here just as LineTo leaves it out, so all three branches agree;
  // equal end points draw nothing.
  if (x0 == x1) {
    pDC->FillSolidRect(x0, y0, 1, y1 - y0, clr);
  } else if (y0 == y1) {
    pDC->FillSolidRect(x0, y0, x1 - x0, 1, clr);
  } else {
    CKTPPenDC pen(pDC->GetSafeHdc(), clr);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
  }
}

void CKTPPaintManager::DrawLine(CDC* pDC, int x0, int y0, int x1, int y1) {
  if (!pDC) return;
  // Uses whatever pen the caller has selected, and moves the current position.
  pDC->MoveTo(x0, y0);
  pDC->LineTo(x1, y1);
}

void CKTPPaintManager::DrawRectangleIndexed(CDC* pDC, CRect rc, int nFrame, int nFill) {
  const COLORREF clrFill = nFill == -1 ? kNoColor : GetIndexedColor(nFill);
  const COLORREF clrFrame = nFrame == -1 ? kNoColor : GetIndexedColor(nFrame);
  DrawRectangleColor(pDC, rc, clrFrame, clrFill);
}

void CKTPPaintManager::DrawRectangleColor(CDC* pDC, CRect rc, COLORREF clrFrame, COLORREF clrFill) {
  if (!pDC) return;
  if (clrFill != kNoColor) pDC->FillSolidRect(rc, clrFill);
  // Laid over the fill's edge, so it must follow it; a frame in the fill's colour would change
  // nothing and is skipped.
  if (clrFrame != kNoColor && clrFrame != clrFill) pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

void CKTPPaintManager::DrawRoundRect(CDC* pDC, CRect rc, COLORREF clrPen, COLORREF clrBrush) {
  if (!pDC) return;
  CKTPPenDC pen(pDC->GetSafeHdc(), clrPen);
  CKTPBrushDC brush(pDC->GetSafeHdc(), clrBrush);
  // This is the width and height of the corner ellipse, so the corner radius is half of it: 4
  // pixels before scaling.
  const CPoint ptCorner = KTPDpiHelper()->ScalePoint(CPoint(8, 8));
  pDC->RoundRect(rc, ptCorner);
}

void CKTPPaintManager::DrawTriangleStatic(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) {
  if (!pDC) return;
  CKTPPenDC pen(pDC->GetSafeHdc(), clr);
  CKTPBrushDC brush(pDC->GetSafeHdc(), clr);
  const POINT pts[3] = {pt0, pt1, pt2};
  pDC->Polygon(pts, 3);
}

void CKTPPaintManager::DrawAntialiasedCircle(CDC* pDC, int left, int top, int right, int bottom, COLORREF clrRim,
                                             COLORREF clrFill) {
  // Only a non-empty square is accepted; other rectangles draw nothing.
  if (!pDC || right - left != bottom - top || right <= left) return;
  const double cx = (left + right - 1) / 2.0;
  const double cy = (top + bottom - 1) / 2.0;
  // For left 0 and right 9 the centre is 4 and the radius 3.75. Pixels nearer than 2.75 are plain
  // fill, those up to 4.75 are blended, and the rest stay untouched.
  const double radius = (right - left - 1) / 2.0 - 0.25;
  // t runs from 0, pure rim, to 1, pure base, so each channel stays between the two colours.
  auto mix = [](int rim, int base, double t) { return static_cast<int>(rim + (base - rim) * t) & 0xFF; };
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d < radius - 1) {
        pDC->SetPixel(x, y, clrFill);
      } else if (d <= radius + 1) {
        const double t = std::fabs(d - radius);
        // Outside the radius the rim fades into what is already on the context, so the background
        // must be painted first. In the example above, the pixel at distance 4 has t 0.25 and
        // keeps three quarters of the rim colour.
        const COLORREF base = d < radius ? clrFill : pDC->GetPixel(x, y);
        if (base == CLR_INVALID) continue;  // outside the clip: nothing to blend with
        pDC->SetPixel(x, y,
                      RGB(mix(GetRValue(clrRim), GetRValue(base), t), mix(GetGValue(clrRim), GetGValue(base), t),
                          mix(GetBValue(clrRim), GetBValue(base), t)));
      }
    }
  }
}

// Plain GDI fills leave the alpha byte at zero, which composition shows as transparent. This one
// copies a 32-bit bitmap with full alpha instead; if the bitmap or memory context cannot be made,
// nothing is drawn.
void CKTPPaintManager::FillSolidRectOpaque(CDC* pDC, const CRect* pRect, COLORREF clr) {
  if (!pDC || !pRect || pRect->IsRectEmpty()) return;
  const int cx = pRect->Width();
  const int cy = pRect->Height();
  LPBYTE pBits = nullptr;
  CBitmap bitmap;
  bitmap.Attach(CKTPImageManager::Create32BPPDIBSection(pDC->GetSafeHdc(), cx, cy, &pBits));
  if (!bitmap.GetSafeHandle() || !pBits) return;
  // COLORREF holds red in the low byte but the bitmap wants blue there, so RGB(0x11, 0x22, 0x33)
  // becomes 0xFF112233.
  const DWORD pixel = 0xFF000000u | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
  DWORD* pPixels = reinterpret_cast<DWORD*>(pBits);
  // Rows of 32-bit pixels need no padding, so the whole bitmap is one run of cx * cy values.
  std::fill(pPixels, pPixels + static_cast<size_t>(cx) * cy, pixel);
  CDC dcMem;
  if (!dcMem.CreateCompatibleDC(pDC)) return;
  CBitmap* pOld = dcMem.SelectObject(&bitmap);
  pDC->BitBlt(pRect->left, pRect->top, cx, cy, &dcMem, 0, 0, SRCCOPY);
  // The bitmap must be out of the context before its destructor runs, as GDI does not delete a
  // selected bitmap.
  dcMem.SelectObject(pOld);
}

// The drawing helpers every tab appearance shares, and the workspace parts.
// They work in device units on whatever DC the paint manager hands over
// (often an off-screen buffer), restore every object and clip region they
// change, and treat -1 as "no colour": the line or fill is left out.

#include <algorithm>
#include <vector>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

namespace {

BOOL CanDraw(CDC* pDC) { return pDC && pDC->GetSafeHdc(); }

// A one-pixel solid pen selected for the scope; nothing is selected when
// the pen cannot be made, and the caller then draws nothing.
class ScopedPen {
 public:
  ScopedPen(CDC* pDC, COLORREF clr) : m_pDC(pDC) {
    if (m_pen.CreatePen(PS_SOLID, 1, clr)) m_hOld = pDC->SelectObject(m_pen.GetSafeHandle());
  }
  ~ScopedPen() {
    if (m_hOld) m_pDC->SelectObject(m_hOld);
  }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;
  BOOL IsSelected() const { return m_hOld != nullptr; }

 private:
  CDC* m_pDC;
  CPen m_pen;
  HGDIOBJ m_hOld = nullptr;
};

}  // namespace

void CKTPTabPaintManagerTheme::DrawEdgeLine(CDC* pDC, CRect rc, int nPosition, COLORREF clr1, COLORREF clr2) {
  switch (nPosition) {
    case 0:
      FillHorzLine(pDC, rc.left, rc.top, rc.Width(), clr1);
      break;
    case 1:
      FillVertLine(pDC, rc.left, rc.top, rc.Height(), clr1);
      break;
    case 2:
      FillHorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), clr2);
      break;
    case 3:
      FillVertLine(pDC, rc.right - 1, rc.top, rc.Height(), clr2);
      break;
    default:
      break;
  }
}

void CKTPTabPaintManagerTheme::DrawPolyline(CDC* pDC, COLORREF clr, const POINT* pts, int nCount) {
  if (!CanDraw(pDC) || !pts || nCount < 2 || clr == kNoColor) return;
  ScopedPen pen(pDC, clr);
  if (!pen.IsSelected()) return;
  CPoint pt(pts[0]);
  pDC->MoveTo(pt.x, pt.y);
  for (int i = 1; i < nCount; ++i) {
    pt.Offset(pts[i].x, pts[i].y);
    pDC->LineTo(pt.x, pt.y);
  }
}

COLORREF CKTPTabPaintManagerTheme::FillPolygon(CDC* pDC, CKTPTabManagerItem* pItem, const POINT* pts, int nCount,
                                               int /*nPosition*/, BOOL bAbsolute) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  if (!CanDraw(pDC) || !pColorSet || !pts || nCount < 3) return kNoColor;

  std::vector<POINT> arrPoints(pts, pts + nCount);
  if (!bAbsolute) {
    for (int i = 1; i < nCount; ++i) {
      arrPoints[i].x += arrPoints[i - 1].x;
      arrPoints[i].y += arrPoints[i - 1].y;
    }
  }
  CRect rcBounds(arrPoints[0].x, arrPoints[0].y, arrPoints[0].x, arrPoints[0].y);
  for (const POINT& pt : arrPoints) {
    rcBounds.left = std::min(rcBounds.left, pt.x);
    rcBounds.top = std::min(rcBounds.top, pt.y);
    rcBounds.right = std::max(rcBounds.right, pt.x);
    rcBounds.bottom = std::max(rcBounds.bottom, pt.y);
  }
  if (rcBounds.IsRectEmpty()) return kNoColor;

  // The face is painted whole into a bitmap of the shape's bounds, so a
  // gradient runs over the full tab, and then copied through a mask of the
  // shape drawn in the bitmap's own coordinates. No clip region is used: on
  // a right-to-left DC the region and path calls disagree about mirroring,
  // while the three copies below are mirrored alike, and a buffer DC whose
  // origin was moved needs nothing either.
  const int cx = rcBounds.Width(), cy = rcBounds.Height();
  CDC dcFace;
  CBitmap bmpFace;
  CDC dcMask;
  CBitmap bmpMask;
  if (!dcFace.CreateCompatibleDC(pDC) || !bmpFace.CreateCompatibleBitmap(pDC, cx, cy) ||
      !dcMask.CreateCompatibleDC(pDC) || !bmpMask.CreateBitmap(cx, cy, 1, 1, nullptr))
    return kNoColor;
  HGDIOBJ hOldBitmap = dcFace.SelectObject(bmpFace.GetSafeHandle());
  HGDIOBJ hOldMask = dcMask.SelectObject(bmpMask.GetSafeHandle());
  const COLORREF clrFace = pColorSet->FillTabFace(&dcFace, CRect(0, 0, cx, cy), pItem);

  // The mask: white outside the shape, black inside.
  std::vector<POINT> arrLocal(arrPoints);
  for (POINT& pt : arrLocal) {
    pt.x -= rcBounds.left;
    pt.y -= rcBounds.top;
  }
  dcMask.PatBlt(0, 0, cx, cy, WHITENESS);
  HGDIOBJ hOldPen = dcMask.SelectObject(::GetStockObject(NULL_PEN));
  HGDIOBJ hOldBrush = dcMask.SelectObject(::GetStockObject(BLACK_BRUSH));
  ::SetPolyFillMode(dcMask.GetSafeHdc(), WINDING);
  ::Polygon(dcMask.GetSafeHdc(), arrLocal.data(), nCount);
  dcMask.SelectObject(hOldBrush);
  dcMask.SelectObject(hOldPen);

  // A monochrome source turns 0 into the text colour and 1 into the
  // background colour of the colour DC it is copied to.
  dcFace.SetTextColor(RGB(0, 0, 0));
  dcFace.SetBkColor(RGB(255, 255, 255));
  dcFace.BitBlt(0, 0, cx, cy, &dcMask, 0, 0, 0x00220326);  // face AND NOT mask: black outside
  const COLORREF clrOldText = pDC->SetTextColor(RGB(0, 0, 0));
  const COLORREF clrOldBk = pDC->SetBkColor(RGB(255, 255, 255));
  pDC->BitBlt(rcBounds.left, rcBounds.top, cx, cy, &dcMask, 0, 0, SRCAND);     // black inside
  pDC->BitBlt(rcBounds.left, rcBounds.top, cx, cy, &dcFace, 0, 0, SRCPAINT);   // the face inside
  pDC->SetTextColor(clrOldText);
  pDC->SetBkColor(clrOldBk);
  dcMask.SelectObject(hOldMask);
  dcFace.SelectObject(hOldBitmap);
  return clrFace;
}

void CKTPTabPaintManagerTheme::DrawLine(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2) {
  if (!CanDraw(pDC) || clr == kNoColor) return;
  CKTPDrawHelpers::DrawLine(pDC, x1, y1, x2, y2, clr);
}

void CKTPTabPaintManagerTheme::FillHorzLine(CDC* pDC, int x, int y, int nWidth, COLORREF clr) {
  if (!CanDraw(pDC) || clr == kNoColor || nWidth <= 0) return;
  pDC->FillSolidRect(x, y, nWidth, 1, clr);
}

void CKTPTabPaintManagerTheme::FillVertLine(CDC* pDC, int x, int y, int nHeight, COLORREF clr) {
  if (!CanDraw(pDC) || clr == kNoColor || nHeight <= 0) return;
  pDC->FillSolidRect(x, y, 1, nHeight, clr);
}

void CKTPTabPaintManagerTheme::BlendPixel(CDC* pDC, int x, int y, COLORREF clr, int nAlpha) {
  if (!CanDraw(pDC) || clr == kNoColor) return;
  const COLORREF clrPixel = pDC->GetPixel(x, y);
  if (clrPixel == CLR_INVALID) return;  // outside the clip or the surface
  pDC->SetPixel(x, y, CKTPDrawHelpers::BlendColors(clr, clrPixel, nAlpha / 255.0));
}

void CKTPTabPaintManagerTheme::BlendCornerPixels(CDC* pDC, CRect rc, COLORREF clrBackground, COLORREF clrBorder,
                                                 int nPosition) {
  if (nPosition < 0 || nPosition > 3) return;
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  // Per position: four pixels toward the background, two on the border's
  // corner and four beside it, the two outer corners of the tab each.
  struct Corners {
    POINT back[4];
    POINT border[2];
    POINT soft[4];
  };
  const Corners corners[4] = {
      {{{l, t + 1}, {l + 1, t}, {r - 2, t}, {r - 1, t + 1}},
       {{l + 1, t + 1}, {r - 2, t + 1}},
       {{l + 2, t + 1}, {l + 1, t + 2}, {r - 3, t + 1}, {r - 2, t + 2}}},
      {{{l, t + 1}, {l + 1, t}, {l, b - 2}, {l + 1, b - 1}},
       {{l + 1, t + 1}, {l + 1, b - 2}},
       {{l + 2, t + 1}, {l + 1, t + 2}, {l + 2, b - 2}, {l + 1, b - 3}}},
      {{{l, b - 2}, {l + 1, b - 1}, {r - 1, b - 2}, {r - 2, b - 1}},
       {{l + 1, b - 2}, {r - 2, b - 2}},
       {{l + 2, b - 2}, {l + 1, b - 3}, {r - 3, b - 2}, {r - 2, b - 3}}},
      {{{r - 1, t + 1}, {r - 2, t}, {r - 1, b - 2}, {r - 2, b - 1}},
       {{r - 2, t + 1}, {r - 2, b - 2}},
       {{r - 3, t + 1}, {r - 2, t + 2}, {r - 3, b - 2}, {r - 2, b - 3}}},
  };
  const Corners& c = corners[nPosition];
  for (const POINT& pt : c.back) BlendPixel(pDC, pt.x, pt.y, clrBackground, 120);
  for (const POINT& pt : c.border) BlendPixel(pDC, pt.x, pt.y, clrBorder, 180);
  for (const POINT& pt : c.soft) BlendPixel(pDC, pt.x, pt.y, clrBorder, 60);
}

void CKTPTabPaintManagerTheme::DrawWorkspacePart(CDC* pDC, LPRECT lpRect, int nPart) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  if (!lpRect || !pColorSet) return;
  CRect rc(lpRect);
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cx1 = pDpi->ScaleX(1), cx2 = pDpi->ScaleX(2);
  const int cy1 = pDpi->ScaleY(1), cy2 = pDpi->ScaleY(2);
  const BOOL bStaticFrame = m_pPaintManager && m_pPaintManager->m_bStaticFrame;

  // The rectangle adjustment draws nothing and needs no DC.
  if (nPart == 1) {
    if (bStaticFrame)
      lpRect->top -= cy1;
    else
      ::InflateRect(lpRect, cx2, cy2);
    return;
  }
  if (!CanDraw(pDC)) return;
  switch (nPart) {
    case 0:
      if (bStaticFrame) {
        const COLORREF clrFace = KTPGetColor(COLOR_BTNFACE);
        pDC->Draw3dRect(cx1, 0, rc.Width() - cx2, rc.Height() - cy1, clrFace, clrFace);
        const COLORREF clrBorder = pColorSet->clrFrameBorder;
        if (clrBorder != kNoColor) pDC->Draw3dRect(0, 0, rc.Width(), rc.Height(), clrBorder, clrBorder);
      }
      break;
    case 2:
    case 3:
      if (!bStaticFrame) {
        const COLORREF clrBand = pColorSet->clrHeaderFace.clrLight;
        if (clrBand != kNoColor) pDC->FillSolidRect(rc, clrBand);
      } else {
        const COLORREF clrFace = pColorSet->clrControlFace;
        if (clrFace != kNoColor) pDC->FillSolidRect(rc, clrFace);
        const COLORREF clrBorder = pColorSet->clrFrameBorder;
        if (clrBorder != kNoColor) {
          if (nPart == 2)
            pDC->FillSolidRect(rc.right - cx1, rc.top, cx1, rc.Height(), clrBorder);
          else
            pDC->FillSolidRect(rc.left, rc.bottom - cy1, rc.Width(), cy1, clrBorder);
        }
      }
      break;
    case 4: {
      const COLORREF clrBack = pColorSet->clrTabClientBack;
      if (clrBack != kNoColor) pDC->FillSolidRect(rc, clrBack);
      break;
    }
    default:
      break;
  }
}

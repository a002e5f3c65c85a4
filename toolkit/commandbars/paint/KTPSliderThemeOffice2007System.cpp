/*
 * Paints a horizontal slider into a DC from the layout the scroll base holds. DrawScrollBar takes
 * the part rectangles from CalcHorzDrawRects and draws groove, ticks, end buttons and thumb in
 * that order, so a later part covers an earlier one where they meet. The system colours are read
 * once per call and handed down to DrawTick, DrawButton and DrawThumb. The painter keeps no
 * drawing state of its own between calls; hot and pressed parts are asked of the scroll base each
 * time.
 */
#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"

#include <algorithm>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPSliderThemeOffice2007System, CKTPSliderPaintManager)

namespace {
int SX(int x) { return KTPDpiHelper()->ScaleX(x); }
int SY(int y) { return KTPDpiHelper()->ScaleY(y); }

// The hot part, or the pressed one while the mouse is tracked.
int ActivePart(const CKTPScrollBase* pScroll) { return pScroll->GetLayout().hotPart; }

// Draws a closed polygon with a one-pixel pen, filled when pFill is given. Every path that
// selected the pen puts the old one back before returning, because pen and brush are locals and
// GDI does not delete an object that is still selected in a DC.
void Outline(CDC* pDC, const POINT* pPoints, int nCount, COLORREF clrPen, const COLORREF* pFill) {
  // Made without throwing: a drawing that cannot get its pen draws nothing.
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, 1, clrPen)) return;
  CBrush brush;
  CPen* pOldPen = pDC->SelectObject(&pen);
  HGDIOBJ hOldBrush = nullptr;
  if (pFill) {
    if (!brush.CreateSolidBrush(*pFill)) {
      pDC->SelectObject(pOldPen);
      return;
    }
    hOldBrush = pDC->SelectObject(static_cast<HGDIOBJ>(brush.m_hObject));
  } else {
    // The stock null brush leaves the inside as it was, so an outline drawn over a filled shape
    // keeps the fill.
    hOldBrush = pDC->SelectObject(::GetStockObject(NULL_BRUSH));
  }
  pDC->Polygon(pPoints, nCount);
  pDC->SelectObject(hOldBrush);
  pDC->SelectObject(pOldPen);
}
}  // namespace

CKTPSliderThemeOffice2007System::CKTPSliderThemeOffice2007System(CKTPPaintManager* pPaintManager)
    : CKTPSliderPaintManager(pPaintManager) {}

CKTPSliderThemeOffice2007System::~CKTPSliderThemeOffice2007System() = default;

void CKTPSliderThemeOffice2007System::RefreshMetrics() { CKTPSliderPaintManager::RefreshMetrics(); }

void CKTPSliderThemeOffice2007System::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (!pDC || !pScroll) return;
  const KTPScrollBarLayout& l = pScroll->GetLayout();
  // A vertical bar or a size box is left unpainted.
  if (l.vertical || l.sizeBox) return;
  KTPScrollBarDrawRects rects;
  CalcHorzDrawRects(pScroll, &rects);
  const CRect rcTrack(rects.track);
  if (rcTrack.Width() <= 0 || rcTrack.Height() <= 0) return;

  const COLORREF clrFace = KTPGetColor(COLOR_BTNFACE);
  const COLORREF clrShadow = KTPGetColor(COLOR_BTNSHADOW);
  const COLORREF clrLight = KTPGetColor(COLOR_BTNHIGHLIGHT);
  // The groove, the ticks and the thumb are all placed from this one line, so they stay aligned
  // with each other.
  const int yMiddle = (rects.bar.top + rects.bar.bottom) / 2;
  const int nActive = ActivePart(pScroll);

  // The groove.
  pDC->FillSolidRect(rcTrack.left, yMiddle - 1, rcTrack.Width(), 1, clrShadow);
  pDC->FillSolidRect(rcTrack.left, yMiddle, rcTrack.Width(), 1, clrLight);

  // The ticks.
  const IKTPSliderTicks* pTicks = dynamic_cast<const IKTPSliderTicks*>(pScroll);
  const int nTicks = pTicks ? pTicks->GetTickCount() : 0;
  // The range test keeps span above zero for the division below. A slider that has ticks but an
  // empty range gets no tick at all, not even the middle one.
  if (nTicks > 0 && l.maxPos > l.minPos) {
    CRect rcTicks(rcTrack);
    rcTicks.DeflateRect(SX(6), 0);
    const int cx = rcTicks.Width();
    const double span = static_cast<double>(l.maxPos) - l.minPos;
    for (int i = 0; i < nTicks; ++i) {
      // Maps a tick value to pixels from the left end of the inset track: with a range of 0 to
      // 200, a width of 100 and a tick at 50, x is 50 * 100 / 200 = 25. Ticks outside the range
      // are skipped, not moved to the ends.
      const double x = (pTicks->GetTick(i) - l.minPos) * cx / span;
      if (!(x >= 0 && x <= cx)) continue;  // also skips a NaN
      DrawTick(pDC, rcTicks.left + static_cast<int>(x), yMiddle, clrShadow, clrLight);
    }
  } else if (nTicks == 0) {
    DrawTick(pDC, rcTrack.left + rcTrack.Width() / 2, yMiddle, clrShadow, clrLight);
  }

  // The buttons.
  DrawButton(pDC, rects.firstArrow, FALSE, nActive == ScrollHitFirstArrow,
             IsPartPressed(pScroll, ScrollHitFirstArrow), clrFace, clrShadow, clrLight);
  DrawButton(pDC, rects.secondArrow, TRUE, nActive == ScrollHitSecondArrow,
             IsPartPressed(pScroll, ScrollHitSecondArrow), clrFace, clrShadow, clrLight);

  // The thumb, when there is a range to move in.
  if (l.maxPos > l.minPos && pScroll->IsScrollEnabled()) {
    // Only the centre of the thumb's rectangle is used; DrawThumb sets the drawn size itself.
    const int xCentre = (rects.thumb.left + rects.thumb.right) / 2;
    DrawThumb(pDC, xCentre, yMiddle, nActive == ScrollHitThumb, IsPartPressed(pScroll, ScrollHitThumb), clrFace,
              clrShadow, clrLight);
  }
}

void CKTPSliderThemeOffice2007System::DrawTick(CDC* pDC, int x, int yMiddle, COLORREF clrShadow,
                                               COLORREF clrLight) {
  const int x0 = x - SX(1);
  // At 96 DPI with yMiddle 10, the shadow column covers rows 6 to 9 and 11 to 12, and the light
  // column to its right covers rows 7 to 13. Row 10 is left free in the shadow column, where the
  // groove's light line runs.
  const int t = yMiddle - SY(4);
  pDC->FillSolidRect(x0, t, SX(1), SY(4), clrShadow);
  pDC->FillSolidRect(x0, t + SY(5), SX(1), SY(2), clrShadow);
  pDC->FillSolidRect(x0 + SX(1), t + SY(1), SX(1), SY(7), clrLight);
}

void CKTPSliderThemeOffice2007System::DrawButton(CDC* pDC, const RECT& rcButton, BOOL bPlus, BOOL bHot,
                                                 BOOL bPressed, COLORREF clrFace, COLORREF clrShadow,
                                                 COLORREF clrLight) {
  const CRect rc(rcButton);
  const int d = std::min(rc.Width(), rc.Height());
  if (d <= 0) return;
  // The circle needs a square: the largest one centred in the button.
  const int left = rc.left + (rc.Width() - d) / 2;
  const int top = rc.top + (rc.Height() - d) / 2;
  const COLORREF clrFill = bHot ? clrLight : clrFace;
  CKTPPaintManager::DrawAntialiasedCircle(pDC, left, top, left + d, top + d, clrShadow, clrFill);
  // The light inner ring gives the raised look, so a pressed button goes without it. The size test
  // keeps the inner circle's diameter above zero.
  if (!bPressed && d > 2) CKTPPaintManager::DrawAntialiasedCircle(pDC, left + 1, top + 1, left + d - 1, top + d - 1,
                                                                  clrLight, clrFill);
  const CPoint c(left + d / 2, top + d / 2);
  const int w = SX(8), h = SY(2);
  pDC->FillSolidRect(c.x - w / 2, c.y - h / 2, w, h, clrShadow);
  if (bPlus) {
    const int w2 = SX(2), h2 = SY(8);
    pDC->FillSolidRect(c.x - w2 / 2, c.y - h2 / 2, w2, h2, clrShadow);
  }
}

void CKTPSliderThemeOffice2007System::DrawThumb(CDC* pDC, int xCentre, int yMiddle, BOOL bHot, BOOL bPressed,
                                                COLORREF clrFace, COLORREF clrShadow, COLORREF clrLight) {
  const int w = SX(8), h = SY(13), hSide = SY(9);
  const int x = xCentre - w / 2;
  const int y = yMiddle - h / 2;
  // At 96 DPI with xCentre 50 and yMiddle 20, the top edge runs from (46, 14) to (54, 14), the
  // sides go down to y = 23 and the tip is at (50, 27).
  const POINT outer[5] = {{x, y}, {x + w, y}, {x + w, y + hSide}, {x + w / 2, y + h}, {x, y + hSide}};
  const COLORREF clrFill = bHot ? clrLight : clrFace;
  Outline(pDC, outer, 5, clrShadow, &clrFill);
  if (!bPressed) {
    const POINT inner[5] = {{x + 1, y + 1}, {x + w - 1, y + 1}, {x + w - 1, y + hSide}, {x + w / 2, y + h - 1},
                            {x + 1, y + hSide}};
    // No fill is passed, so the hot or face colour from the first outline stays visible inside the
    // highlight.
    Outline(pDC, inner, 5, clrLight, nullptr);
  }
}

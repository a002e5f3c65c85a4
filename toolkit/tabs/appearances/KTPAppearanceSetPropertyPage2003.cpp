/*
 * Paints property-page tabs with one slanted edge for the four tab positions. DrawBackground fills
 * the header and frames the client area in the selected tab's border colour; DrawTabItem then lays
 * a face polygon, an outline and two inner lines over it, and for a selected tab paints out the
 * seam to the client. The slant is drawn outside the item's own rectangle, so GetItemBounds and
 * GetHeaderMargin must reserve room that matches the offsets used in DrawTabItem.
 */
#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPage2003.h"

#include <vector>

#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::kWhite;

CAppearanceSetPropertyPage2003::CAppearanceSetPropertyPage2003() { m_rcHeaderMargin = CRect(2, 3, 6, 0); }

void CAppearanceSetPropertyPage2003::DrawOutline(CDC* pDC, COLORREF clr, const POINT* pts, int nCount) {
  // A single point makes no line, and the unset colour means this line is left out.
  if (clr == kNoColor || nCount < 2) return;
  // The shared helper walks steps from the first point.
  std::vector<POINT> steps(pts, pts + nCount);
  // Each difference is taken from the untouched pts, not from steps, so earlier results don't feed
  // into later ones. (10,5), (10,2), (14,2) becomes (10,5), (0,-3), (4,0).
  for (int i = nCount - 1; i > 0; --i) {
    steps[i].x -= pts[i - 1].x;
    steps[i].y -= pts[i - 1].y;
  }
  DrawPolyline(pDC, clr, steps.data(), nCount);
}

void CAppearanceSetPropertyPage2003::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const CRect rc = pItem->GetRect();
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom, H = rc.Height(), W = rc.Width();
  const BOOL bSelected = pItem->IsSelected();

  // The colours are settled in rising priority: plain, selected, then hot. A hot selected tab
  // therefore loses its white inner lines while m_bHotTracking is on.
  COLORREF clrOutline = pColorSet->clrTabBorder, clrInner1 = pColorSet->clrTabHighlight;
  COLORREF clrInner2 = pColorSet->clrTabInnerHighlight;
  if (bSelected) {
    clrOutline = pColorSet->clrTabBorderSelected;
    clrInner1 = clrInner2 = kWhite;
  }
  if (m_bHotTracking && pItem->IsHighlighted())
    clrOutline = clrInner1 = clrInner2 = pColorSet->clrStateButtonBorder.clrDark;

  const int nPosition = m_pPaintManager->GetPosition();
  // The cases are the same shape turned to face each side, each with its own pixel corrections, so
  // a change to one usually needs its counterpart in the other three. The face goes first because
  // the lines are drawn over its edges.
  switch (nPosition) {
    case ktpTabPositionLeft: {
      const POINT face[] = {{r - 1, b - 1}, {l + 2, b - 1}, {l + 2, t + 4}, {r - 1, t + 7 - W}};
      const POINT outline[] = {{r - 2, b}, {l + 2, b}, {l, b - 2}, {l, t + 7}, {l + 2, t + 2}, {r - 2, t + 6 - W},
                               {r - 2, t + 4 - W}};
      const POINT inner1[] = {{r - 2, b - 1}, {l + 2, b - 1}, {l, b - 3}};
      const POINT inner2[] = {{l + 1, b - 3}, {l + 1, t + 6}, {l + 4, t + 1}, {r - 1, t + 6 - W}};
      const COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, outline, 7);
      DrawOutline(pDC, clrInner1, inner1, 3);
      DrawOutline(pDC, clrInner2, inner2, 4);
      // Column r - 1 borders the client area here. Painting it in the colour FillPolygon returned
      // opens the tab to the page, and it has to come after the outlines to cover their ends.
      if (bSelected) FillVertLine(pDC, r - 1, t + 5 - W, b - (t + 5 - W), clrFace);
      break;
    }
    case ktpTabPositionBottom: {
      const POINT face[] = {{r - 1, t}, {r - 1, b - 1}, {l + 4, b - 1}, {l + 7 - H, t + 1}};
      const POINT outline[] = {{r, t + 1}, {r, b - 2}, {r - 2, b}, {l + 7, b}, {l + 2, b - 2}, {l + 5 - H, t + 1},
                               {l + 3 - H, t + 1}};
      const POINT inner1[] = {{r - 1, t + 1}, {r - 1, b - 2}, {r - 3, b}};
      const POINT inner2[] = {{r - 3, b - 1}, {l + 6, b - 1}, {l + 1, b - 4}, {l + 5 - H, t}};
      const COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, outline, 7);
      DrawOutline(pDC, clrInner1, inner1, 3);
      DrawOutline(pDC, clrInner2, inner2, 4);
      // The seam is the top row here, as the client lies above the tabs.
      if (bSelected) FillHorzLine(pDC, l + 4 - H, t, r - (l + 4 - H), clrFace);
      break;
    }
    case ktpTabPositionRight: {
      const POINT face[] = {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 4}, {l + 1, t + 6 - W}};
      const POINT outline[] = {{l + 1, b}, {r - 2, b}, {r, b - 2}, {r, t + 7}, {r - 2, t + 2}, {l + 1, t + 5 - W},
                               {l + 1, t + 3 - W}};
      const POINT inner1[] = {{l + 1, b - 1}, {r - 2, b - 1}, {r, b - 3}};
      const POINT inner2[] = {{r - 1, b - 3}, {r - 1, t + 6}, {r - 4, t + 1}, {l, t + 5 - W}};
      const COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, outline, 7);
      DrawOutline(pDC, clrInner1, inner1, 3);
      DrawOutline(pDC, clrInner2, inner2, 4);
      // The seam is the left column here.
      if (bSelected) FillVertLine(pDC, l, t + 4 - W, b - (t + 4 - W), clrFace);
      break;
    }
    default: {
      // Takes the top position and any other value. With l = 100, t = 0 and b = H = 20 the slant
      // runs from (104,2) to (88,18), 16 pixels each way, and so ends left of the item.
      const POINT face[] = {{r - 1, b - 1}, {r - 1, t + 2}, {l + 4, t + 2}, {l + 8 - H, b - 2}};
      // The last leg runs two pixels along the row, since the final point of an outline is not
      // painted.
      const POINT outline[] = {{r, b - 2}, {r, t + 2}, {r - 2, t}, {l + 7, t}, {l + 2, t + 2}, {l + 6 - H, b - 2},
                               {l + 4 - H, b - 2}};
      const POINT inner1[] = {{r - 1, b - 2}, {r - 1, t + 2}, {r - 3, t}};
      const POINT inner2[] = {{r - 3, t + 1}, {l + 6, t + 1}, {l + 1, t + 4}, {l + 6 - H, b - 1}};
      const COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, outline, 7);
      DrawOutline(pDC, clrInner1, inner1, 3);
      DrawOutline(pDC, clrInner2, inner2, 4);
      // With l = 100, r = 160 and H = 20 this starts at 85 and is 75 wide, so it closes the seam
      // under the slant as well as under the item.
      if (bSelected) FillHorzLine(pDC, l + 5 - H, b - 1, r - (l + 5 - H), clrFace);
      break;
    }
  }
  // Icon and text use the item's own rectangle, without the slant.
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rc, TRUE);
}

CRect CAppearanceSetPropertyPage2003::DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  pColorSet->FillHeader(pDC, rcHeader, pTabManager);
  const CRect rcClient = GetClientRect(rcControl, pTabManager);
  const COLORREF clrFrame = pColorSet->clrTabBorderSelected;
  // Frame 0 fills the client and boxes it, frame 1 draws just the edge line, and other values
  // leave the client alone.
  if (m_pPaintManager->m_nClientFrame == 0) {
    pColorSet->FillClient(pDC, rcClient, pTabManager);
    if (clrFrame != kNoColor) pDC->Draw3dRect(rcClient, clrFrame, clrFrame);
  } else if (m_pPaintManager->m_nClientFrame == 1) {
    DrawEdgeLine(pDC, rcClient, m_pPaintManager->GetPosition(), clrFrame, clrFrame);
  }
  return rcHeader;
}

// Must cover whatever DrawTabItem paints. A horizontal item (100,0,160,20) gives (80,0,162,20):
// the slant begins at 84, and the outline lies on column 160, just past the rectangle.
CRect CAppearanceSetPropertyPage2003::GetItemBounds(CKTPTabManagerItem* pItem) {
  const CRect rc = pItem->GetRect();
  if (m_pPaintManager->IsHorizontalPosition()) return CRect(rc.left - rc.Height(), rc.top, rc.right + 2, rc.bottom);
  return CRect(rc.left, rc.top - rc.Width(), rc.right, rc.bottom + 2);
}

CRect CAppearanceSetPropertyPage2003::GetHeaderMargin() {
  // Works on a copy, so repeated calls don't add the row height again. The extra space keeps the
  // first tab's slant inside the header: a row height of 20 turns the left margin of 2 into 22.
  CRect rc = m_rcHeaderMargin;
  rc.left += m_nRowHeight;
  return rc;
}

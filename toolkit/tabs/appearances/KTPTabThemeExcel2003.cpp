/*
 * Draws each sheet tab as a trapezoid whose slanted sides reach past the item rectangle into the
 * neighbouring tabs. DrawTabItem works out the slant from the row thickness, has the base class's
 * FillPolygon lay the face, then draws the edge lines and the caption over it. GetItemBounds and
 * GetHeaderMargin allow for the same overhang, so a change to the slant has to be carried through
 * all three.
 */
#include "toolkit/tabs/appearances/KTPTabThemeExcel2003.h"

#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

CKTPTabThemeExcel2003::CKTPTabThemeExcel2003() { m_rcHeaderMargin = CRect(2, 3, 2, 0); }

void CKTPTabThemeExcel2003::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  // Entries 0 to 2 colour the outer outline and 3 to 5 the line one pixel inside it. Entries 1 and
  // 5 serve just the far edge of bottom tabs.
  const CKTPPaintManagerColor* clr = pItem->IsSelected() ? pColorSet->clrExcelSelected : pColorSet->clrExcelNormal;
  const CRect rc = pItem->GetRect();
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;

  // One line: colour index, then its first and second point.
  struct Line {
    int nColor;
    int x1, y1, x2, y2;
  };
  const int nPosition = m_pPaintManager->GetPosition();
  COLORREF clrFace = static_cast<COLORREF>(-1);
  switch (nPosition) {
    case ktpTabPositionLeft:
    case ktpTabPositionRight: {
      // The trapezoid slants along the column, shifted up by a quarter row.
      const int x1 = r - 1, h = (x1 - l) / 2, T = t - h / 2, B = b - h / 2;
      if (nPosition == ktpTabPositionLeft) {
        const POINT face[] = {{x1, T}, {x1 - 2 * h, T + h}, {x1 - 2 * h, B}, {x1, B + h}};
        clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
        // Inner lines come before outer ones, so the outline wins wherever the two share a pixel.
        const Line lines[] = {{3, x1 - 1, T + 1, l, T + h + 1}, {3, l + 1, T + h, l + 1, B},
                              {4, l, B - 1, x1, B + h - 1},      {0, x1 - 1, T, l, T + h},
                              {0, l, T + h, l, B},               {2, l, B, x1, B + h}};
        for (const Line& line : lines) DrawLine(pDC, clr[line.nColor], line.x1, line.y1, line.x2, line.y2);
        // The face polygon ends one pixel short of the client side. A selected tab fills that last
        // line with the face colour and so opens into the client; if FillPolygon failed, clrFace
        // is -1 and nothing is drawn.
        if (pItem->IsSelected()) FillVertLine(pDC, x1, T, B + h - T, clrFace);
      } else {
        const POINT face[] = {{l + 1, T}, {l + 1 + 2 * h, T + h}, {l + 1 + 2 * h, B}, {l + 1, B + h}};
        clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
        const Line lines[] = {{3, l + 1, T + 1, x1, T + h + 1}, {3, x1 - 1, T + h, x1 - 1, B},
                              {4, x1, B - 1, l, B + h - 1},      {0, l + 1, T, x1, T + h},
                              {0, x1, T + h, x1, B},             {2, x1, B, l, B + h}};
        for (const Line& line : lines) DrawLine(pDC, clr[line.nColor], line.x1, line.y1, line.x2, line.y2);
        if (pItem->IsSelected()) FillVertLine(pDC, l, T, B + h - T, clrFace);
      }
      break;
    }
    default: {
      // With l = 10, r = 70, t = 0 and b = 21, h is 10, L is 5 and R is 65: the foot runs from 5
      // to 75 and the far edge from 15 to 65. A neighbour starting at 70 has its foot at 65, an
      // overlap of 10.
      const int y1 = b - 1, h = (y1 - t) / 2, L = l - h / 2, R = r - h / 2;
      if (nPosition == ktpTabPositionBottom) {
        const POINT face[] = {{L, t + 1}, {L + h, t + 1 + 2 * h}, {R, t + 1 + 2 * h}, {R + h, t + 1}};
        clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
        const Line lines[] = {{3, L + 1, t + 1, L + h + 1, y1}, {5, L + h, y1 - 1, R, y1 - 1},
                              {4, R - 1, y1, R + h - 1, t},      {0, L, t + 1, L + h, y1},
                              {1, L + h, y1, R, y1},             {2, R, y1, R + h, t}};
        for (const Line& line : lines) DrawLine(pDC, clr[line.nColor], line.x1, line.y1, line.x2, line.y2);
        if (pItem->IsSelected()) FillHorzLine(pDC, L, t, R + h - L, clrFace);
      } else {
        const POINT face[] = {{L, y1}, {L + h, y1 - 2 * h}, {R, y1 - 2 * h}, {R + h, y1}};
        clrFace = FillPolygon(pDC, pItem, face, 4, nPosition, TRUE);
        const Line lines[] = {{3, L + 1, y1 - 1, L + h + 1, t}, {3, L + h, t + 1, R, t + 1},
                              {4, R - 1, t, R + h - 1, y1},      {0, L, y1 - 1, L + h, t},
                              {0, L + h, t, R, t},               {2, R, t, R + h, y1}};
        for (const Line& line : lines) DrawLine(pDC, clr[line.nColor], line.x1, line.y1, line.x2, line.y2);
        if (pItem->IsSelected()) FillHorzLine(pDC, L, y1, R + h - L, clrFace);
      }
      break;
    }
  }
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rc, TRUE);
}

CRect CKTPTabThemeExcel2003::GetItemBounds(CKTPTabManagerItem* pItem) {
  // The slants pass the item by about a quarter row, more than the base's 2 pixels, so a tab
  // showing just its slant would otherwise be skipped.
  return GetSlantedItemBounds(pItem);
}

CRect CKTPTabThemeExcel2003::GetHeaderMargin() {
  // Works on a copy, so repeated calls don't add up. A row height of 18 turns the side margins of
  // 2 into 11.
  CRect rc = m_rcHeaderMargin;
  rc.left += m_nRowHeight / 2;
  rc.right += m_nRowHeight / 2;
  return rc;
}

/*
 * Draws each tab as an eight-point polygon whose slanted sides reach past the tab's own rectangle
 * into its neighbours. DrawTabItem fills the shape, traces its border and adds two inner highlight
 * lines, with one set of points for each side of the control. Because the shape is wider than the
 * rectangle, GetItemBounds reports the larger area and GetHeaderMargin makes room before the first
 * tab. The slant depends on the tab's thickness, so these three methods have to stay in step.
 */
#include "toolkit/tabs/appearances/KTPAppearanceSetVisualStudio2005.h"

#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kWhite;

CAppearanceSetVisualStudio2005::CAppearanceSetVisualStudio2005() { m_bDrawTowardSelected = TRUE; }

void CAppearanceSetVisualStudio2005::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const CRect rc = pItem->GetRect();
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const BOOL bSelected = pItem->IsSelected();
  const COLORREF clrOutline = bSelected ? pColorSet->clrTabBorderSelected : pColorSet->clrTabBorder;
  // A selected tab has both inner lines in white; the others take two separate colours from the
  // set.
  const COLORREF clrInner1 = bSelected ? kWhite : static_cast<COLORREF>(pColorSet->clrTabHighlight);
  const COLORREF clrInner2 = bSelected ? kWhite : static_cast<COLORREF>(pColorSet->clrTabInnerHighlight);

  // c is half the tab's thickness; the outer edge keeps an even thickness.
  const int nPosition = m_pPaintManager->GetPosition();
  // The point counts are passed by hand and must match the arrays. Each case fills first, as the
  // fill would otherwise cover the lines.
  switch (nPosition) {
    case ktpTabPositionLeft: {
      // Halving drops an odd pixel: a thickness of 21 gives c = 10, and the outer edge sits one
      // pixel inside the rectangle.
      const int c = (r - l) / 2, L = r - 2 * c;
      const POINT shape[] = {{r - 1, b + c - 4}, {L + 5, b - 1}, {L + 1, b - 5}, {L, b - 8},
                             {L, t + 8},         {L + 1, t + 5}, {L + 4, t + 2}, {r, t + 4 - c}};
      const POINT inner1[] = {{r - 1, b + c - 5}, {L + 5, b - 2}, {L + 2, b - 5}, {L + 1, b - 8}};
      const POINT inner2[] = {{L + 1, b - 8}, {L + 1, t + 8}, {L + 2, t + 5}, {L + 4, t + 3}, {r, t + 5 - c}};
      FillPolygon(pDC, pItem, shape, 8, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, shape, 8);
      DrawOutline(pDC, clrInner1, inner1, 4);
      DrawOutline(pDC, clrInner2, inner2, 5);
      break;
    }
    case ktpTabPositionBottom: {
      const int c = (b - t) / 2, B = t + 2 * c;
      const POINT shape[] = {{r + c - 4, t}, {r - 1, B - 6}, {r - 5, B - 2}, {r - 7, B - 1},
                             {l + 7, B - 1}, {l + 5, B - 2}, {l + 2, B - 5}, {l + 4 - c, t - 1}};
      const POINT inner1[] = {{r + c - 5, t}, {r - 2, B - 6}, {r - 5, B - 3}, {r - 7, B - 2}};
      const POINT inner2[] = {{l + 7, B - 2}, {l + 5, B - 3}, {l + 3, B - 5}, {l + 5 - c, t - 1}};
      FillPolygon(pDC, pItem, shape, 8, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, shape, 8);
      DrawOutline(pDC, clrInner1, inner1, 4);
      DrawOutline(pDC, clrInner2, inner2, 4);
      break;
    }
    case ktpTabPositionRight: {
      const int c = (r - l) / 2, R = l + 2 * c;
      const POINT shape[] = {{l, b + c - 4}, {R - 5, b - 1}, {R - 1, b - 5}, {R, b - 8},
                             {R, t + 8},     {R - 1, t + 5}, {R - 4, t + 2}, {l, t + 4 - c}};
      // Here the first highlight also follows the outer edge; on the left and top it is the second
      // that does, and at the bottom neither.
      const POINT inner1[] = {{l, b + c - 5}, {R - 5, b - 2}, {R - 2, b - 5}, {R - 1, b - 8}, {R - 1, t + 6}};
      const POINT inner2[] = {{R - 2, t + 5}, {R - 4, t + 3}, {l, t + 5 - c}};
      FillPolygon(pDC, pItem, shape, 8, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, shape, 8);
      DrawOutline(pDC, clrInner1, inner1, 5);
      DrawOutline(pDC, clrInner2, inner2, 3);
      break;
    }
    default: {
      const int c = (b - t) / 2, T = b - 2 * c;
      // For a tab from (100, 0) to (180, 20), c is 10 and T is 0, so the base runs from x = 94 to
      // 186, six pixels past either side.
      const POINT shape[] = {{r + c - 4, b - 1}, {r - 1, T + 5}, {r - 5, T + 1}, {r - 8, T},
                             {l + 8, T},         {l + 5, T + 1}, {l + 2, T + 4}, {l + 4 - c, b}};
      const POINT inner1[] = {{r + c - 5, b - 1}, {r - 2, T + 5}, {r - 5, T + 2}, {r - 8, T + 1}};
      const POINT inner2[] = {{r - 7, T + 1}, {l + 8, T + 1}, {l + 5, T + 2}, {l + 3, T + 4}, {l + 5 - c, b}};
      FillPolygon(pDC, pItem, shape, 8, nPosition, TRUE);
      DrawOutline(pDC, clrOutline, shape, 8);
      DrawOutline(pDC, clrInner1, inner1, 4);
      DrawOutline(pDC, clrInner2, inner2, 5);
      break;
    }
  }
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rc, TRUE);
}

CRect CAppearanceSetVisualStudio2005::GetItemBounds(CKTPTabManagerItem* pItem) {
  return GetSlantedItemBounds(pItem);
}

CRect CAppearanceSetVisualStudio2005::GetHeaderMargin() {
  CRect rc = m_rcHeaderMargin;
  // The first tab's slant sticks out before its rectangle. A row height of 18 adds 9 pixels, taken
  // from m_nRowHeight and not from the height of the laid-out row.
  rc.left += m_nRowHeight / 2;
  return rc;
}

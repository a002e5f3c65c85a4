/*
 * Draws raised, bevelled tabs and a matching client frame from three edge colours: a light one and
 * two shadows. DrawBackground has to run before DrawTabItem, because the selected tab paints its
 * face colour over its client-side edge to look joined to the page. GetHeaderClipBox and
 * GetClientMargin adjust the clip and the margin to that drawing. The property page variant at the
 * end reuses the tab drawing for selected and highlighted tabs and leaves the others as bare
 * captions.
 */
#include "toolkit/tabs/appearances/KTPTabThemeOffice2000.h"

#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

namespace {

// Lines given by their first and last pixel, both painted.
void Column(CDC* pDC, int x, int y0, int y1, COLORREF clr) {
  // Both ends count: y0 = 2 and y1 = 5 give a height of 4. On a tab too small for its corners y1
  // falls below y0 and the line is left out.
  if (y1 >= y0) CKTPTabPaintManagerTheme::FillVertLine(pDC, x, y0, y1 - y0 + 1, clr);
}
void Row(CDC* pDC, int y, int x0, int x1, COLORREF clr) {
  if (x1 >= x0) CKTPTabPaintManagerTheme::FillHorzLine(pDC, x0, y, x1 - x0 + 1, clr);
}
void Pixel(CDC* pDC, int x, int y, COLORREF clr) { CKTPTabPaintManagerTheme::FillHorzLine(pDC, x, y, 1, clr); }

}  // namespace

CKTPTabThemeOffice2000::CKTPTabThemeOffice2000() { m_rcHeaderMargin = CRect(2, 3, 6, 0); }

void CKTPTabThemeOffice2000::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const int nPosition = m_pPaintManager->GetPosition();
  const BOOL bSelected = pItem->IsSelected();
  CRect rc = pItem->GetRect();

  // The selected tab stands out toward the row's outer side; on top it
  // already touches the client, so it keeps its size there.
  if (bSelected) {
    // A left tab grows on three sides and keeps its right one, which faces the client: (10, 20,
    // 40, 60) becomes (8, 18, 40, 62). Bottom and right tabs grow on all four, so they also reach
    // 2 pixels toward the client.
    if (nPosition == ktpTabPositionLeft) {
      rc.left -= 2;
      rc.top -= 2;
      rc.bottom += 2;
    } else if (nPosition != ktpTabPositionTop) {
      rc.InflateRect(2, 2);
    }
  }
  // The face stays one pixel inside rc to leave room for the edges. The colour it reports is kept
  // for the merge line; when that is -1 the line is left out.
  const COLORREF clrFace = pColorSet->FillTabFace(pDC, CRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1), pItem);

  const COLORREF light = pColorSet->clrLightHighlight, shadow = pColorSet->clrLightShadow;
  const COLORREF dark = pColorSet->clrDarkShadow;
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  // Only a selected tab in row 0 is opened toward the client; one in another row keeps its edge
  // closed.
  const BOOL bMerge = bSelected && pItem->GetRow() == 0;
  switch (nPosition) {
    case ktpTabPositionLeft:
      Row(pDC, t, l + 2, r - 1, light);
      Pixel(pDC, l + 1, t + 1, light);
      Column(pDC, l, t + 2, b - 3, light);
      Row(pDC, b - 2, l + 1, r - 2, shadow);
      Row(pDC, b - 1, l + 2, r - 2, dark);
      // These two pixels must follow the two rows above, since they swap shadow and dark at x = l
      // + 2 to shape the corner.
      Pixel(pDC, l + 2, b - 2, dark);
      Pixel(pDC, l + 2, b - 1, shadow);
      if (bMerge) Column(pDC, r - 1, t + 1, b - 3, clrFace);
      break;
    case ktpTabPositionBottom:
      Column(pDC, l, t + 1, b - 2, light);
      Pixel(pDC, l + 1, b - 1, light);
      Row(pDC, b - 1, l + 2, r - 3, shadow);
      // Row b lies just below rc, whose bottom is exclusive, so the dark edge falls outside the
      // rectangle. The right position does the same with column r.
      Row(pDC, b, l + 2, r - 3, dark);
      Pixel(pDC, r - 2, b - 1, dark);
      Column(pDC, r - 1, t + 1, b - 2, dark);
      Column(pDC, r - 2, t + 1, b - 2, shadow);
      // Has to come last: it also repaints the t + 1 pixels of both right-hand columns, which
      // would otherwise cut into the opening.
      if (bMerge) Row(pDC, t + 1, l + 1, r - 1, clrFace);
      break;
    case ktpTabPositionRight:
      Row(pDC, t, l + 1, r - 2, light);
      Pixel(pDC, r - 1, t + 1, light);
      Column(pDC, r - 1, t + 2, b - 3, shadow);
      Column(pDC, r, t + 2, b - 3, dark);
      Pixel(pDC, r - 1, b - 2, dark);
      Row(pDC, b - 2, l + 1, r - 2, shadow);
      Row(pDC, b - 1, l + 1, r - 2, dark);
      if (bMerge) Column(pDC, l + 1, t + 1, b - 1, clrFace);
      break;
    default:
      // The corners are cut by leaving pixels unpainted. With l = 10 and t = 5 the column starts
      // at y = 7, the single pixel is (11, 6) and the top row starts at x = 12, so the header
      // background shows outside them.
      Column(pDC, l, t + 2, b - 1, light);
      Pixel(pDC, l + 1, t + 1, light);
      Row(pDC, t, l + 2, r - 3, light);
      Pixel(pDC, r - 2, t + 1, dark);
      Column(pDC, r - 1, t + 2, b - 2, dark);
      Column(pDC, r - 2, t + 2, b - 2, shadow);
      if (bMerge) Row(pDC, b - 1, l + 1, r - 3, clrFace);
      break;
  }
  // The caption of a merged tab on the far positions may use the strip the
  // merge line opened.
  if (bMerge && nPosition == ktpTabPositionBottom) rc.bottom += 2;
  if (bMerge && nPosition == ktpTabPositionRight) rc.right += 2;
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rc, TRUE);
}

CRect CKTPTabThemeOffice2000::DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const int nPosition = m_pPaintManager->GetPosition();
  CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  // Stretches the header fill one pixel toward the client. The client is painted afterwards and
  // may cover that strip; the returned rectangle includes it.
  CKTPTabPaintManager::InflateRectByPosition(rcHeader, 0, 0, 0, 1, nPosition);
  pColorSet->FillHeader(pDC, rcHeader, pTabManager);

  const CRect rc = GetClientRect(rcControl, pTabManager);
  const COLORREF light = pColorSet->clrLightHighlight, shadow = pColorSet->clrLightShadow;
  const COLORREF dark = pColorSet->clrDarkShadow;
  if (m_pPaintManager->m_nClientFrame == 0) {
    pColorSet->FillClient(pDC, rc, pTabManager);
    // Draw3dRect has no notion of "no colour", so both colours are tested here, while the line
    // helpers test their own. For a client of (0, 0, 100, 50) dark takes row 49 and column 99, and
    // shadow row 48 and column 98.
    if (light != kNoColor && dark != kNoColor) pDC->Draw3dRect(rc, light, dark);
    if (shadow != kNoColor) {
      FillHorzLine(pDC, rc.left + 1, rc.bottom - 2, rc.Width() - 2, shadow);
      FillVertLine(pDC, rc.right - 2, rc.top + 1, rc.Height() - 2, shadow);
    }
  } else if (m_pPaintManager->m_nClientFrame == 1) {
    // This style draws just the edge facing the tabs: a single light line for top and left, but
    // dark with shadow inside it for bottom and right.
    switch (nPosition) {
      case ktpTabPositionTop:
        FillHorzLine(pDC, rc.left, rc.top, rc.Width(), light);
        break;
      case ktpTabPositionLeft:
        FillVertLine(pDC, rc.left, rc.top, rc.Height(), light);
        break;
      case ktpTabPositionBottom:
        FillHorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), dark);
        FillHorzLine(pDC, rc.left, rc.bottom - 2, rc.Width(), shadow);
        break;
      case ktpTabPositionRight:
        FillVertLine(pDC, rc.right - 1, rc.top, rc.Height(), dark);
        FillVertLine(pDC, rc.right - 2, rc.top, rc.Height(), shadow);
        break;
    }
  }
  return rcHeader;
}

CRect CKTPTabThemeOffice2000::GetClientMargin() {
  CRect rcMargin = CKTPTabPaintManagerTheme::GetClientMargin();
  // The extra space applies only to a themed colour set with the full frame. Top and left tabs
  // gain 2 on the right and bottom, the other positions on the right alone.
  if (GetColorSet()->IsAppThemed() && m_pPaintManager->m_nClientFrame == 0) {
    rcMargin.right += 2;
    const int nPosition = m_pPaintManager->GetPosition();
    if (nPosition == ktpTabPositionTop || nPosition == ktpTabPositionLeft) rcMargin.bottom += 2;
  }
  return rcMargin;
}

CRect CKTPTabThemeOffice2000::GetHeaderClipBox(CDC* pDC, CKTPTabManager* pTabManager) {
  CRect rcClip;
  pDC->GetClipBox(rcClip);
  CRect rcHeader = pTabManager->GetHeaderRect();
  // A selected tab at the bottom or right reaches one pixel past the header.
  const int nPosition = m_pPaintManager->GetPosition();
  if (nPosition == ktpTabPositionBottom || nPosition == ktpTabPositionRight)
    CKTPTabPaintManager::InflateRectByPosition(rcHeader, 0, 0, 0, 1, nPosition);
  CRect rcResult;
  // IntersectRect leaves rcResult empty when the clip misses the header, so the caller then gets
  // an empty rectangle.
  rcResult.IntersectRect(rcClip, rcHeader);
  return rcResult;
}

void CAppearanceSetPropertyPageSelected::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  // A tab that is highlighted but not selected takes the base drawing without growing or merging,
  // as both of those depend on selection.
  if (pItem->IsSelected() || pItem->IsHighlighted()) {
    CKTPTabThemeOffice2000::DrawTabItem(pDC, pItem);
    return;
  }
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, pItem->GetRect(), TRUE);
}

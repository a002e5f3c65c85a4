/*
 * Paints a tab strip in which only the selected tab gets a face and a frame. DrawBackground fills
 * the header and draws the client frame; DrawTabItem then paints one tab per call on top of that.
 * The order matters because the selected tab is stretched one pixel towards the client area and
 * has to cover the frame line there. Both take the light and dark halves of the frame from
 * clrBorderHighlight and clrTextSelected of the colour set.
 */
#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2003.h"

#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

namespace {

// A 3-D frame whose halves are each skipped when their colour is -1.
void Frame3d(CDC* pDC, const CRect& rc, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  CKTPTabPaintManagerTheme::FillHorzLine(pDC, rc.left, rc.top, rc.Width() - 1, clrTopLeft);
  CKTPTabPaintManagerTheme::FillVertLine(pDC, rc.left, rc.top, rc.Height() - 1, clrTopLeft);
  CKTPTabPaintManagerTheme::FillHorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), clrBottomRight);
  CKTPTabPaintManagerTheme::FillVertLine(pDC, rc.right - 1, rc.top, rc.Height(), clrBottomRight);
}

}  // namespace

CKTPTabThemeVisualStudio2003::CKTPTabThemeVisualStudio2003() { m_rcHeaderMargin = CRect(4, 2, 4, 0); }

void CKTPTabThemeVisualStudio2003::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const CRect rcItem = pItem->GetRect();
  const int nPosition = m_pPaintManager->GetPosition();
  if (pItem->IsSelected()) {
    CRect rc = rcItem;
    CKTPTabPaintManager::InflateRectByPosition(rc, 0, 0, 0, 1, nPosition);
    pColorSet->FillTabFace(pDC, rc, pItem);
    Frame3d(pDC, rc, pColorSet->clrBorderHighlight, pColorSet->clrTextSelected);
  } else if (m_pPaintManager->IsHorizontalPosition()) {
    // The separator lies in the column just outside the item and is 2 pixels short at each end: a
    // 20 pixel high tab gets a 16 pixel line.
    FillVertLine(pDC, rcItem.right, rcItem.top + 2, rcItem.Height() - 4, pColorSet->clrFrameBorder);
  } else {
    FillHorzLine(pDC, rcItem.left + 2, rcItem.bottom, rcItem.Width() - 4, pColorSet->clrFrameBorder);
  }
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rcItem, TRUE);
}

CRect CKTPTabThemeVisualStudio2003::DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  pColorSet->FillHeader(pDC, rcHeader, pTabManager);
  const CRect rcClient = GetClientRect(rcControl, pTabManager);
  const COLORREF clrLight = pColorSet->clrBorderHighlight, clrDark = pColorSet->clrTextSelected;
  // Frame 0 fills and outlines the client area, frame 1 draws only an edge line, and with other
  // values nothing is painted there.
  if (m_pPaintManager->m_nClientFrame == 0) {
    pColorSet->FillClient(pDC, rcClient, pTabManager);
    if (clrLight != kNoColor || clrDark != kNoColor) Frame3d(pDC, rcClient, clrLight, clrDark);
  } else if (m_pPaintManager->m_nClientFrame == 1) {
    DrawEdgeLine(pDC, rcClient, m_pPaintManager->GetPosition(), clrLight, clrDark);
  }
  return rcHeader;
}

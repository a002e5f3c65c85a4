/*
 * Paints a header band in the normal button colour and lets the colour set fill each tab on it as
 * a button, with icon and caption drawn last over the same rectangle.
 */
#include "toolkit/tabs/appearances/KTPAppearanceSetStateButtons.h"

#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

CAppearanceSetStateButtons::CAppearanceSetStateButtons() {
  m_rcHeaderMargin = CRect(2, 2, 4, 2);
  // Without a gap, two rows of 20 take exactly 40 pixels in GetHeaderRect.
  m_nRowGap = 0;
}

void CAppearanceSetStateButtons::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  const CRect rc = pItem->GetRect();
  GetColorSet()->FillStateButton(pDC, rc, pItem);
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rc, TRUE);
}

CRect CAppearanceSetStateButtons::DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  const CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  const COLORREF clr = GetColorSet()->clrButtonNormal;
  if (clr != static_cast<COLORREF>(-1)) pDC->FillSolidRect(rcHeader, clr);
  return rcHeader;
}

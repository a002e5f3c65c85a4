// The flat appearance: rectangular tabs framed in the frame border colour.

#include "toolkit/tabs/appearances/KTPTabThemeFlat.h"

#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::PositionOf;

namespace {

void FrameRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (clr != kNoColor) pDC->Draw3dRect(rc, clr, clr);
}

}  // namespace

CKTPTabThemeFlat::CKTPTabThemeFlat() { m_rcHeaderMargin.SetRect(2, 2, 4, 0); }

CRect CKTPTabThemeFlat::DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  if (!pTabManager || !pDC || !pColorSet || !m_pPaintManager) return CRect();

  const CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  pColorSet->FillHeader(pDC, rcHeader, pTabManager);

  const CRect rcClient = GetClientRect(rcControl, pTabManager);
  const COLORREF clrBorder = pColorSet->clrFrameBorder;
  switch (m_pPaintManager->m_nClientFrame) {
    case 0:
      pColorSet->FillClient(pDC, rcClient, pTabManager);
      FrameRect(pDC, rcClient, clrBorder);
      break;
    case 1:
      DrawEdgeLine(pDC, rcClient, pTabManager->GetPosition(), clrBorder, clrBorder);
      break;
    default:
      break;
  }
  return rcHeader;
}

void CKTPTabThemeFlat::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  if (!pDC || !pItem || !pColorSet || !m_pPaintManager) return;
  const int nPosition = PositionOf(m_pPaintManager, pItem);

  // Neighbouring tabs share one border line: each tab covers the pixel
  // after its own end, where the next one begins.
  CRect rc = pItem->GetRect();
  CKTPTabPaintManager::InflateRectByPosition(rc, 0, 0, 1, 0, nPosition);
  pColorSet->FillTabFace(pDC, rc, pItem);

  // The selected tab covers the client frame's line so that it reads as
  // one piece with the client area.
  if (pItem->IsSelected()) CKTPTabPaintManager::InflateRectByPosition(rc, 0, 0, 0, 1, nPosition);
  FrameRect(pDC, rc, pColorSet->clrFrameBorder);

  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, pItem->GetRect(), TRUE);
}

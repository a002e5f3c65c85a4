/*
 * Paints flat tabs by filling a face, outlining it and then softening the corner pixels.
 * DrawTabItem works under a temporary clip that keeps the corners out of the fill and the outline,
 * and lifts it before the corners are blended. The constructor sets the inherited switches that
 * decide whether corners are blended and whether plain tabs get a face too.
 */
#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2010.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

CKTPTabThemeVisualStudio2010::CKTPTabThemeVisualStudio2010() {
  m_rcHeaderMargin = CRect(2, 2, 4, 0);
  m_bBlendCorners = TRUE;
  m_bRoundedSelection = FALSE;
  m_bFillAllTabs = FALSE;
}

void CKTPTabThemeVisualStudio2010::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const int nPosition = m_pPaintManager->GetPosition();
  const CRect rcItem = pItem->GetRect();
  const BOOL bSelected = pItem->IsSelected(), bHot = pItem->IsHighlighted();
  if (!bSelected && !bHot && !m_bFillAllTabs) {
    m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rcItem, TRUE);
    return;
  }

  CRect rcTab = rcItem;
  CKTPTabPaintManager::InflateRectByPosition(rcTab, 0, 0, 0, 1, nPosition);
  // The corner pixels stay the header's until the blend below.
  CRgn rgnSaved;
  // GetClipRgn needs an existing region to write into. It returns 1 only if the DC had a clip
  // region; otherwise a null region is selected below, which removes the corner clip.
  rgnSaved.CreateRectRgn(0, 0, 0, 0);
  const BOOL bHadClip = pDC->GetClipRgn(&rgnSaved) == 1;
  CKTPDrawHelpers::ExcludeCorners(pDC, rcTab, TRUE);

  const COLORREF clrHotBorder = pColorSet->clrItemBorderHighlighted;
  const COLORREF clrBorder =
      bHot && !bSelected && clrHotBorder != kNoColor ? clrHotBorder : static_cast<COLORREF>(pColorSet->clrFrameBorder);
  pColorSet->FillTabFace(pDC, rcItem, pItem);
  CRect rcBlend = rcTab;
  // A selected tab gets no outline when the colour set has a hot border colour; its blend
  // rectangle grows by one on three sides instead.
  if (!bSelected || clrHotBorder == kNoColor) {
    if (clrBorder != kNoColor) pDC->Draw3dRect(rcTab, clrBorder, clrBorder);
  } else {
    CKTPTabPaintManager::InflateRectByPosition(rcBlend, 1, 1, 1, 0, nPosition);
  }
  pDC->SelectClipRgn(bHadClip ? &rgnSaved : nullptr);
  if (m_bBlendCorners) BlendCornerPixels(pDC, rcBlend, pColorSet->clrHeaderFace.clrDark, clrBorder, nPosition);
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rcItem, TRUE);
}

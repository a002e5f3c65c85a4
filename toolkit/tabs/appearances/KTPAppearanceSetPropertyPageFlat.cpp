// The property-page flat appearance: flat tabs with softened outer corners.

#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPageFlat.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::PositionOf;

namespace {

// A hollow rounded rectangle with 6 x 6 corners in the colour.
void DrawRoundedFrame(CDC* pDC, const CRect& rc, COLORREF clr) {
  // Without a border colour no frame is drawn at all.
  if (clr == kNoColor) return;
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, 1, clr)) return;
  HGDIOBJ hOldPen = pDC->SelectObject(pen.GetSafeHandle());
  // RoundRect fills its inside with the current brush, so the hollow one keeps the face painted
  // before it.
  HGDIOBJ hOldBrush = pDC->SelectObject(::GetStockObject(NULL_BRUSH));
  pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 6, 6);
  // The stock brush and the old pen go back before the CPen is destroyed, since GDI does not
  // delete an object that is still selected.
  pDC->SelectObject(hOldBrush);
  pDC->SelectObject(hOldPen);
}

// The DC's clip region as it was, put back by Restore or at scope end.
class SavedClip {
 public:
  explicit SavedClip(CDC* pDC) : m_pDC(pDC) {
    // GetClipRgn copies into a region that must already exist, and returns 1 only when the DC has
    // a clip. Otherwise Restore selects null, which removes the clip.
    if (m_rgn.CreateRectRgn(0, 0, 0, 0)) m_bHadRegion = pDC->GetClipRgn(&m_rgn) == 1;
  }
  ~SavedClip() { Restore(); }
  SavedClip(const SavedClip&) = delete;
  SavedClip& operator=(const SavedClip&) = delete;
  void Restore() {
    // DrawTabItem restores early on its drawing paths; the destructor then finds the flag set and
    // leaves the DC alone.
    if (m_bRestored) return;
    m_bRestored = TRUE;
    m_pDC->SelectClipRgn(m_bHadRegion ? &m_rgn : nullptr);
  }

 private:
  CDC* m_pDC;
  CRgn m_rgn;
  BOOL m_bHadRegion = FALSE;
  BOOL m_bRestored = FALSE;
};

}  // namespace

CAppearanceSetPropertyPageFlat::CAppearanceSetPropertyPageFlat() { m_rcHeaderMargin.SetRect(2, 2, 4, 0); }

// Draws in three stages: the face and border with the corners clipped out, then the corner blend,
// then icon and caption with the full clip back. The early exit skips the first two.
void CAppearanceSetPropertyPageFlat::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  if (!pDC || !pItem || !pColorSet || !m_pPaintManager) return;
  const int nPosition = PositionOf(m_pPaintManager, pItem);
  const BOOL bSelected = pItem->IsSelected();
  const BOOL bHot = pItem->IsHighlighted();

  CRect rcTab = pItem->GetRect();
  CKTPTabPaintManager::InflateRectByPosition(rcTab, 0, 0, 1, 0, nPosition);
  SavedClip clip(pDC);

  // The corners stay as the header painted them; the blend below softens
  // them toward the border afterwards.
  CRect rcCorners = rcTab;
  CKTPTabPaintManager::InflateRectByPosition(rcCorners, 0, 0, 0, 1, nPosition);
  CKTPDrawHelpers::ExcludeCorners(pDC, rcCorners, FALSE);

  CRect rcFace = rcTab;
  CKTPTabPaintManager::DeflateRectByPosition(rcFace, 1, 1, 1, 0, nPosition);

  // A plain tab gets only its caption when m_bFillAllTabs is off, so in rounded mode it loses its
  // separator too.
  if (!m_bFillAllTabs && !bSelected && !bHot) {
    clip.Restore();
    m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, pItem->GetRect(), TRUE);
    return;
  }

  const COLORREF clrHotBorder = pColorSet->clrItemBorderHighlighted;
  // The hot border applies only to an unselected hot tab, and only if the colour set has one.
  const COLORREF clrBorder =
      bHot && !bSelected && clrHotBorder != kNoColor ? clrHotBorder : static_cast<COLORREF>(pColorSet->clrFrameBorder);

  if (m_bRoundedSelection) {
    if (bSelected) {
      pColorSet->FillTabFace(pDC, rcFace, pItem);
      CKTPTabPaintManager::InflateRectByPosition(rcTab, 0, 0, 0, 2, nPosition);
      DrawRoundedFrame(pDC, rcTab, clrBorder);
    } else {
      const CKTPTabManager* pManager = pItem->GetTabManager();
      // An item without a manager counts as last and gets no separator. Otherwise the line stops 3
      // pixels short of both ends: 14 pixels on a tab 20 high.
      const BOOL bLast = !pManager || pItem->GetIndex() == pManager->GetItemCount() - 1;
      if (!bLast) {
        if (nPosition == ktpTabPositionTop || nPosition == ktpTabPositionBottom)
          FillVertLine(pDC, rcTab.right - 1, rcTab.top + 3, rcTab.Height() - 6, clrBorder);
        else
          FillHorzLine(pDC, rcTab.left + 3, rcTab.bottom - 1, rcTab.Width() - 6, clrBorder);
      }
    }
  } else {
    pColorSet->FillTabFace(pDC, rcFace, pItem);
    if (!m_bBlendCorners) {
      if (m_pPaintManager->m_nClientFrame != 2 && !bSelected)
        DrawEdgeLine(pDC, rcTab, (nPosition + 2) % 4, clrBorder, clrBorder);
      CKTPTabPaintManager::InflateRectByPosition(rcTab, 0, 0, 0, 2, nPosition);
      DrawRoundedFrame(pDC, rcTab, clrBorder);
    } else {
      // rcFace was computed earlier, so growing rcTab here moves the border but not the face.
      if (bSelected) CKTPTabPaintManager::InflateRectByPosition(rcTab, 0, 0, 0, 1, nPosition);
      if (clrBorder != kNoColor) pDC->Draw3dRect(rcTab, clrBorder, clrBorder);
    }
  }

  // The corners are still excluded from the clip here, so the blend would have no effect before
  // this restore.
  clip.Restore();
  if (m_bBlendCorners)
    BlendCornerPixels(pDC, rcCorners, pColorSet->clrHeaderFace.clrDark, clrBorder, nPosition);
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, pItem->GetRect(), TRUE);
}

// Painting a tab control: frame, background, the rows under the header
// clip, then the header's navigate buttons.
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// Narrows the DC's clip region for the life of the scope and puts back the
// region the caller had (none, or its own).
class CClipScope {
 public:
  CClipScope(CDC* pDC, const CRect& rcLogical) : m_pDC(pDC) {
    m_hOld = ::CreateRectRgn(0, 0, 0, 0);
    if (m_hOld && ::GetClipRgn(pDC->GetSafeHdc(), m_hOld) != 1) {
      ::DeleteObject(m_hOld);
      m_hOld = nullptr;
    }
    // In logical units: on a right-to-left DC a device rectangle made with
    // LPtoDP would be mirrored a second time by the region calls.
    ::IntersectClipRect(pDC->GetSafeHdc(), rcLogical.left, rcLogical.top, rcLogical.right, rcLogical.bottom);
  }
  ~CClipScope() {
    ::SelectClipRgn(m_pDC->GetSafeHdc(), m_hOld);
    if (m_hOld) ::DeleteObject(m_hOld);
  }
  CClipScope(const CClipScope&) = delete;
  CClipScope& operator=(const CClipScope&) = delete;

 private:
  CDC* m_pDC;
  HRGN m_hOld = nullptr;
};

}  // namespace

void CKTPTabPaintManager::PaintTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rc) {
  const int nPosition = pTabManager->GetPosition();
  CKTPTabPaintManagerColorSet* pColorSet = m_pColorSet;
  if (pTabManager->IsDrawStaticFrame()) {
    pDC->Draw3dRect(rc, pColorSet->clrFrameBorder, pColorSet->clrFrameBorder);
    DeflateRectByPosition(rc, 1, 1, 1, 1, nPosition);
    pDC->Draw3dRect(rc, pColorSet->clrControlFace, pColorSet->clrControlFace);
    DeflateRectByPosition(rc, 1, 0, 1, 1, nPosition);
  }
  if (m_bFillBackground) pDC->FillSolidRect(rc, pColorSet->clrControlFace);

  DeflateRectByPosition(rc, m_rcControlMargin, nPosition);
  pDC->SetBkMode(TRANSPARENT);
  if (m_bFillBackground) m_pAppearanceSet->DrawBackground(pTabManager, pDC, rc);

  CRect rcClip;
  if (m_bClipHeader)
    rcClip = m_pAppearanceSet->GetHeaderClipBox(pDC, pTabManager);
  else
    pDC->GetClipBox(&rcClip);
  if (!rcClip.IsRectEmpty()) {
    auto drawRows = [&]() {
      CRowFontScope rowFont(this, pDC, pTabManager);
      for (int nRow = pTabManager->GetRows().GetCount() - 1; nRow >= 0; nRow--)
        DrawRowItems(pTabManager, pDC, rcClip, nRow);
    };
    if (m_bClipHeader) {
      CClipScope clip(pDC, rcClip);
      pColorSet->AdjustHeaderClip(pDC, rc, pTabManager);
      drawRows();
    } else {
      drawRows();
    }
  }

  CKTPTabManagerNavigateButtons& buttons = pTabManager->GetNavigateButtons();
  for (int i = buttons.GetSize() - 1; i >= 0; i--) buttons[i]->Draw(pDC);
}

void CKTPTabPaintManager::DrawRowItems(CKTPTabManager* pTabManager, CDC* pDC, const CRect& rcClip, int nRow) {
  const CKTPTabManagerRows& rows = pTabManager->GetRows();
  if (nRow < 0 || nRow >= rows.GetCount()) return;
  const int nFirst = rows[nRow].nFirstItem;
  // The row runs while its slots hold tabs of this row.
  int nLast = nFirst - 1;
  for (int i = nFirst; i >= 0 && i <= rows[nRow].nLastItem; i++) {
    CKTPTabManagerItem* pItem = pTabManager->GetItem(i);
    if (!pItem || pItem->GetRow() != nRow) break;
    nLast = i;
  }
  if (nLast < nFirst) return;

  auto draw = [&](CKTPTabManagerItem* pItem) {
    CRect rcBounds = m_pAppearanceSet->GetItemBounds(pItem);
    CRect rcMeet;
    if (pItem->IsVisible() && rcMeet.IntersectRect(rcBounds, rcClip)) m_pAppearanceSet->DrawTabItem(pDC, pItem);
  };

  CKTPTabManagerItem* pSelected = pTabManager->GetSelectedItem();
  const int nSelected = pSelected ? pSelected->GetIndex() : -1;
  const BOOL bSelectedInRow = nSelected >= nFirst && nSelected <= nLast && pTabManager->GetItem(nSelected) == pSelected;

  // The selected tab is drawn last so that it lies over its neighbours.
  if (m_pAppearanceSet->IsDrawTowardSelected()) {
    const int nMeet = bSelectedInRow ? nSelected : nLast + 1;
    for (int i = nFirst; i < nMeet; i++) draw(pTabManager->GetItem(i));
    for (int i = nLast; i > nMeet; i--) draw(pTabManager->GetItem(i));
  } else {
    for (int i = nLast; i >= nFirst; i--)
      if (i != nSelected || !bSelectedInRow) draw(pTabManager->GetItem(i));
  }
  if (bSelectedInRow) draw(pSelected);
}

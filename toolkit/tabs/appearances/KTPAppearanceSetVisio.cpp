/*
 * Stacks the tabs as bars over the full width and opens the selected tab's page between its bar
 * and the next. LayoutItems places the bars and GetClientRect works out the page from the same row
 * height and item index, so the two formulas must be changed together. DrawTabControl then paints
 * from the rectangles LayoutItems stored, which means layout has to come before drawing. The
 * control margin is taken off in layout, drawing and AdjustClientRect alike, while GetClientRect
 * expects a rectangle already reduced by it.
 */
#include "toolkit/tabs/appearances/KTPAppearanceSetVisio.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

namespace {

// The toolkit colour of the grip dashes on each title bar.
constexpr int kGripColorIndex = 38;

}  // namespace

CRect CAppearanceSetVisio::GetHeaderRect(CRect /*rcControl*/, CKTPTabManager* /*pTabManager*/) { return CRect(); }

CRect CAppearanceSetVisio::GetClientRect(CRect rcControl, CKTPTabManager* pTabManager) {
  CRect rc = rcControl;
  const CKTPTabManagerItem* pSelected = pTabManager->GetSelectedItem();
  const int nFrame = m_pPaintManager->m_nClientFrame;
  if (pSelected) {
    const int d = GetRowHeight(pTabManager), n = pTabManager->GetItemCount(), i = pSelected->GetIndex();
    // With top 0, bottom 300, rows of 20 and the second of four tabs selected, the page runs from
    // 41 to 260, leaving 40 pixels for the two bars below. It keeps at least about a row when
    // space is short.
    const int nTop = rcControl.top + d * (i + 1) + 1;
    rc.top = nTop;
    rc.bottom = std::max(static_cast<int>(rcControl.bottom) - d * (n - i - 1), nTop + d);
    // When the last tab is selected no bar lies below the page, so it gives up a pixel to the
    // frame line.
    if (i == n - 1 && nFrame != 2) rc.bottom -= 1;
  }
  if (nFrame != 2) rc.DeflateRect(1, 0);
  return rc;
}

void CAppearanceSetVisio::LayoutItems(CKTPTabManager* pTabManager, CDC* /*pDC*/, CRect rcControl) {
  CRect rc = rcControl;
  CKTPTabPaintManager::DeflateRectByPosition(rc, m_pPaintManager->m_rcControlMargin, m_pPaintManager->GetPosition());
  const int n = pTabManager->GetItemCount();
  if (n == 0) return;
  const int d = GetRowHeight(pTabManager);
  const int x = m_pPaintManager->m_nClientFrame == 2 ? rc.left : rc.left + 1;
  const int nBottom = rc.bottom;
  int y = rc.top + 1;
  for (int i = 0; i < n; ++i) {
    CKTPTabManagerItem* pItem = pTabManager->GetItem(i);
    pItem->SetRect(CRect(x, y, rc.right, y + d));
    // The bars after the selected one go to the bottom, leaving the page
    // between; a control too short for that keeps them stacked below it.
    if (pItem->IsSelected())
      y = std::max(y + d, std::min(std::max(nBottom - (n - i - 1) * d, y + 2 * d), nBottom - 1));
    else
      y += d;
  }
}

void CAppearanceSetVisio::AdjustClientRect(CKTPTabManager* pTabManager, CRect& rcClient) {
  const int nPosition = m_pPaintManager->GetPosition();
  CKTPTabPaintManager::DeflateRectByPosition(rcClient, m_pPaintManager->m_rcControlMargin, nPosition);
  rcClient = GetClientRect(rcClient, pTabManager);
  CKTPTabPaintManager::DeflateRectByPosition(rcClient, GetClientMargin(), nPosition);
}

void CAppearanceSetVisio::DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  const COLORREF clrFace = pColorSet->clrControlFace;
  if (clrFace != kNoColor) pDC->FillSolidRect(rcControl, clrFace);
  CRect rc = rcControl;
  CKTPTabPaintManager::DeflateRectByPosition(rc, m_pPaintManager->m_rcControlMargin, m_pPaintManager->GetPosition());

  // The caller's clip comes back as it was.
  const int nSaved = pDC->SaveDC();
  // The face above covers the whole control, margin included; from here on drawing stays inside
  // the margin.
  pDC->IntersectClipRect(rc);
  const COLORREF clrFrame = pColorSet->clrFrameBorder;
  const int n = pTabManager->GetItemCount();
  if (m_pPaintManager->m_nClientFrame != 2) {
    if (clrFrame != kNoColor) pDC->Draw3dRect(rc, clrFrame, clrFrame);
  } else if (n > 0) {
    // The bars start one pixel below rc.top, so this line closes the first bar's upper edge when
    // there is no full frame.
    FillHorzLine(pDC, rc.left, rc.top, rc.Width(), clrFrame);
  }
  pDC->SetBkMode(TRANSPARENT);
  CRect rcClip;
  pDC->GetClipBox(rcClip);
  for (int i = n - 1; i >= 0; --i) {
    CKTPTabManagerItem* pItem = pTabManager->GetItem(i);
    const CRect rcItem = pItem->GetRect();
    CRect rcMeet;
    if (!rcItem.IsRectEmpty() && rcMeet.IntersectRect(rcItem, rcClip)) DrawTabItem(pDC, pItem);
  }
  pDC->RestoreDC(nSaved);
}

void CAppearanceSetVisio::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  CRect rc = pItem->GetRect();
  pColorSet->FillTabFace(pDC, rc, pItem);
  const COLORREF clrLight = pColorSet->clrBorderHighlight, clrDark = pColorSet->clrFrameBorder;
  FillHorzLine(pDC, rc.left, rc.top, rc.Width() - 1, clrLight);
  FillVertLine(pDC, rc.left, rc.top, rc.Height() - 1, clrLight);
  // The light lines stop a pixel short and the dark ones run full length, so the dark edge owns
  // the shared corners.
  FillHorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), clrDark);
  FillVertLine(pDC, rc.right - 1, rc.top, rc.Height(), clrDark);

  const COLORREF clrGrip = KTPGetColor(kGripColorIndex);
  // A bar from 0 to 20 gets seven dashes, at 4, 6 and so on to 16; the caption then loses this
  // 7-pixel strip.
  for (int y = rc.top + 4; y < rc.bottom - 3; y += 2) FillHorzLine(pDC, rc.right - 7, y, 3, clrGrip);
  rc.right -= 7;
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, rc, TRUE);
}

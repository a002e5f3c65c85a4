#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPCommandBarsOffice2000Theme, CKTPPaintManager)

namespace {

void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
  CBrush brush(clr);
  pDC->FrameRect(rc, &brush);
}

}  // namespace

CKTPCommandBarsOffice2000Theme::CKTPCommandBarsOffice2000Theme() {
  // No hot-image shadow, and not the flag only the Office XP look reads.
  m_bImageStyleFlags[0] = FALSE;
  m_bImageStyleFlags[2] = FALSE;
  m_nTextColorIndex = COLOR_BTNTEXT;
}

void CKTPCommandBarsOffice2000Theme::RefreshMetrics() {
  CKTPPaintManager::RefreshMetrics();
  m_clrFloatingCaptionBack.SetStandardValue(GetIndexedColor(COLOR_ACTIVECAPTION));
  m_clrFloatingCaptionText.SetStandardValue(GetIndexedColor(COLOR_CAPTIONTEXT));
}

COLORREF CKTPCommandBarsOffice2000Theme::GetStateTextColor(BOOL bSelected, BOOL /*bPressed*/, BOOL bEnabled,
                                                          BOOL bChecked, BOOL /*bPopuped*/, int nBarType,
                                                          int /*nBarPosition*/) {
  if (!bEnabled) return GetIndexedColor(COLOR_GRAYTEXT);
  if (nBarType == ktpBarTypePopup && bSelected && !bChecked) return GetIndexedColor(COLOR_HIGHLIGHTTEXT);
  return GetIndexedColor(m_nTextColorIndex);
}

void CKTPCommandBarsOffice2000Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                         BOOL bEnabled, BOOL bChecked, BOOL /*bPopuped*/,
                                                         int nBarType, int /*nBarPosition*/) {
  if (!pDC) return;
  // The plainest legible states: a highlight fill for a selected popup
  // item, a frame for a hot, pressed or checked button.
  if (nBarType == ktpBarTypePopup && !bChecked) {
    if (bSelected || bPressed) pDC->FillSolidRect(rc, GetIndexedColor(COLOR_HIGHLIGHT));
    return;
  }
  if (!bEnabled && !bChecked) return;
  if (bSelected || bPressed || bChecked) Frame(pDC, rc, GetIndexedColor(COLOR_BTNSHADOW));
}

void CKTPCommandBarsOffice2000Theme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) {
  if (!pDC || !pControl) return;
  DrawStateBackground(pDC, rc, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                      pControl->GetChecked(), pControl->GetPopuped(), ktpBarTypeNormal, ktpBarTop);
}

CSize CKTPCommandBarsOffice2000Theme::DrawControlAsListItem(CDC* pDC, CKTPControl* pControl, CRect rc,
                                                            BOOL bSelected, BOOL bDraw,
                                                            CKTPCommandBars* /*pCommandBars*/) {
  const CSize sz(rc.Width(), GetPopupItemHeight());
  if (!bDraw || !pDC || !pControl) return sz;
  if (bSelected) pDC->FillSolidRect(rc, GetIndexedColor(COLOR_HIGHLIGHT));
  CFont* pOld = pDC->SelectObject(GetRegularFont());
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIndexedColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  CRect rcText = rc;
  rcText.left += KTPDpiHelper()->ScaleX(4);
  pDC->DrawText(pControl->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  pDC->SelectObject(pOld);
  return sz;
}

void CKTPCommandBarsOffice2000Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
  const int nPosition = pBar->GetPosition();
  if (nPosition == ktpBarFloating || nPosition == ktpBarPopup || !IsFlatBar(pBar))
    Frame(pDC, rc, GetIndexedColor(COLOR_BTNSHADOW));
}

BOOL CKTPCommandBarsOffice2000Theme::DrawControlBackgroundOverride(CDC* /*pDC*/, CKTPControl* /*pControl*/) {
  return FALSE;
}

CSize CKTPCommandBarsOffice2000Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                       BOOL bDraw) {
  const BOOL bPopup = pBar && pBar->GetType() == ktpBarTypePopup;
  if (!bDraw) return bPopup ? CSize(8, 8) : CSize(6, 6);
  if (!pDC || !pControl) return CSize(0, 0);
  // One line in the button-shadow colour before the control, across its row.
  const CRect rc = pControl->GetRect();
  const CRect rcRow = pControl->GetRowRect();
  const COLORREF clr = GetIndexedColor(COLOR_BTNSHADOW);
  const BOOL bVertical = pBar && (pBar->GetPosition() == ktpBarLeft || pBar->GetPosition() == ktpBarRight);
  if (bPopup)
    pDC->FillSolidRect(rc.left, rc.top - 4, rc.Width(), 1, clr);
  else if (bVertical)
    pDC->FillSolidRect(rcRow.left + 3, rc.top - 4, rcRow.Width() - 6, 1, clr);
  else
    pDC->FillSolidRect(rc.left - 4, rcRow.top + 3, 1, rcRow.Height() - 6, clr);
  return CSize(0, 0);
}

void CKTPCommandBarsOffice2000Theme::AdjustPopupExcludeRect(CRect& rc, CKTPControl* /*pControl*/,
                                                            BOOL /*bVertical*/) {
  // The popup opens right against the control.
  (void)rc;
}

CSize CKTPCommandBarsOffice2000Theme::DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  const CSize sz(0, KTPDpiHelper()->ScaleY(9));
  if (bDraw && pDC)
    pDC->FillSolidRect(rc.left, rc.top + 3, rc.Width(), 3,
                       GetIndexedColor(bSelected ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
  return sz;
}

void CKTPCommandBarsOffice2000Theme::DrawResizeGripper(CDC* pDC, CRect rc, int /*nKind*/) {
  if (pDC) pDC->DrawFrameControl(rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void CKTPCommandBarsOffice2000Theme::DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage,
                                                      BOOL /*bSelected*/, BOOL /*bPressed*/, BOOL bEnabled,
                                                      BOOL /*bChecked*/, BOOL /*bPopuped*/, BOOL /*bToolBarImage*/) {
  if (!pDC || !pImage) return;
  pImage->Draw(pDC, pt, bEnabled ? 0 : 1, sz);
}

CSize CKTPCommandBarsOffice2000Theme::DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* /*pBar*/, BOOL bDraw) {
  const int h = std::max(GetPopupItemHeight() + 4, 22);
  if (bDraw && pDC) Frame(pDC, CRect(3, 3, 6, h), GetIndexedColor(COLOR_BTNSHADOW));
  return CSize(6, h);
}

void CKTPCommandBarsOffice2000Theme::DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL /*bSelected*/) {
  if (pDC) Frame(pDC, rc, GetIndexedColor(bEnabled ? COLOR_BTNSHADOW : COLOR_GRAYTEXT));
}

void CKTPCommandBarsOffice2000Theme::DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled,
                                                             BOOL /*bSelected*/, BOOL /*bDropped*/) {
  if (pDC) DrawDropDownArrowGlyph(pDC, rc, GetIndexedColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

void CKTPCommandBarsOffice2000Theme::DrawSpinButtons(CDC* /*pDC*/, CKTPControlEdit* /*pControl*/) {}

// The default look's menu rows, customise-list rows and control images.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

using ktp_paint_detail::SX;
using ktp_paint_detail::SY;

// A square of side n (already in pixels) centred in rc.
CRect CentredPixelSquare(const CRect& rc, int n) {
  const int x = (rc.left + rc.right) / 2 - n / 2;
  const int y = (rc.top + rc.bottom) / 2 - n / 2;
  return CRect(x, y, x + n, y + n);
}

// A menu that keeps check marks in a column of their own, left of the
// icons.
BOOL HasCheckColumn(CKTPCommandBar* pBar) {
  // The static_cast below is unchecked and relies on this test.
  if (!pBar || !pBar->IsPopupBar()) return FALSE;
  return static_cast<CKTPPopupBar*>(pBar)->m_bDoubleGripper;
}

BOOL IsRasterWithoutAlpha(CKTPImageManagerIcon* pImage) {
  return pImage->GetKind() == CKTPImageManagerIcon::kindRaster && !pImage->IsAlpha();
}

}  // namespace

// Draws the row in two layers: DrawPopupRowFace paints the backgrounds, icon, marks and arrow,
// then the base puts the text on top. The control's font is selected even when only measuring,
// because the size depends on it.
CSize CKTPCommandBarsOffice2000Theme::DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  // A menu draws its rows in the font its bar has selected already: the
  // scope selects (and puts back) only another one, as selecting a font
  // again makes the system set it up for the DC anew for every row.
  ktp_paint_detail::CFontScope font(pDC, GetControlFont(pControl));
  if (bDraw && pDC) DrawPopupRowFace(pDC, pControl);
  // The caption, the shortcut, the description line and the size.
  return CKTPPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
}

// Paints from back to front: the tint of rarely used items, the selection, the check cell, the
// icon, the mark and last the part right of the icon with its arrow. Expects a valid DC and
// control, which DrawPopupBarControl has checked. The text colour is left set on the DC for the
// caption that follows.
void CKTPCommandBarsOffice2000Theme::DrawPopupRowFace(CDC* pDC, CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl->GetParent();
  const CRect r = pControl->GetRect();
  const int nType = pControl->GetType();
  const BOOL bShowIcon = pControl->GetStyle() != ktpButtonCaption;
  BOOL bEnabled = pControl->GetEnabled();
  // State 5 disables the command part of a split button, so the row's text and icon are drawn as
  // disabled although the value is nonzero.
  if (nType == ktpControlSplitButtonPopup && bEnabled == 5) bEnabled = FALSE;
  const BOOL bSelected = pControl->GetSelected();
  const int nChecked = pControl->GetChecked();
  const BOOL bCheckColumn = HasCheckColumn(pBar);
  // When set, one highlight covers the whole row, icon cell included, and is drawn once near the
  // start. The later highlight fills are therefore skipped, as they would be redundant.
  const BOOL bFrame = m_bSelectImageInPopupBar;
  const COLORREF clrNormal = GetIndexedColor(m_nTextColorIndex);

  const CSize s = GetPopupControlIconSize(pControl);
  // Unscaled, a 16 wide icon and an item height of 20 give max(20, 24) = 24 for the cell.
  const int c = std::max(static_cast<int>(s.cx) + SX(4), GetPopupItemHeight() + SY(4));
  CRect rcCell(r.left, r.top, r.left + c, r.bottom);
  // Computed before rcCell may be moved, so the mark stays in the first column when the icon has a
  // second one.
  const CRect rcCheck = CentredPixelSquare(rcCell, SX(20));

  // The tint covers the full row and so has to be painted before the selection and the icon.
  if (pControl->IsRarelyUsed()) {
    pDC->FillSolidRect(r, GetIndexedColor(COLOR_3DLIGHT));
    const int nStrip = GetPopupIconStripWidth(pBar);
    if (nStrip > r.left) FillPopupIconStrip(pDC, r.left - 1, r.top, nStrip + 1, r.Height(), TRUE);
  }

  // Checked is passed as FALSE on purpose: a check changes only the cell at the left, while the
  // caption of a selected row lies on the highlight and needs the highlight text colour.
  const COLORREF clrText = GetStateTextColor(bSelected, FALSE, bEnabled, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
  pDC->SetTextColor(clrText);
  if (bFrame && bSelected) DrawStateBackground(pDC, r, bSelected, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);

  BOOL bCellUsed = FALSE;
  if (nChecked) {
    DrawStateBackground(pDC, rcCell, bSelected, FALSE, bEnabled, nChecked, FALSE, ktpBarTypePopup, ktpBarPopup);
    bCellUsed = TRUE;
  }
  // The icon cell moves past the check column and one free pixel: with c = 24 and r.left = 0 it
  // goes from 0 to 24 to 25 to 49.
  if (bCheckColumn) rcCell.OffsetRect(c + 1, 0);

  CKTPImageManagerIcon* pImage = bShowIcon ? pControl->GetImage(s.cx) : nullptr;
  if (pImage) {
    const CSize szImage = AdjustIconSize(pImage, s.cx, s.cy, pControl, rcCell.Width(), rcCell.Height());
    // The normal bar type gives the icon a button frame instead of the menu highlight. With a
    // check column the checked state is passed as 0, because the cell beside it already shows the
    // check.
    if (!bFrame)
      DrawStateBackground(pDC, rcCell, bSelected, FALSE, bEnabled, bCheckColumn ? 0 : nChecked, FALSE,
                          ktpBarTypeNormal, ktpBarPopup);
    // The adjusted image is centred: 16 pixels in a cell of 24 start 4 pixels in.
    const CPoint pt(rcCell.left + (rcCell.Width() - szImage.cx) / 2, rcCell.top + (rcCell.Height() - szImage.cy) / 2);
    DrawPopupImage(pDC, pt, szImage, pImage, bSelected, bEnabled, nChecked);
    bCellUsed = TRUE;
  }

  // Without a check column, an item with an image shows its check only by the sunken cell, since a
  // mark would cover the picture.
  if (nChecked && (bCheckColumn || !pImage)) {
    CRect rcMark = rcCheck;
    rcMark.DeflateRect(SX(3), SY(3));
    const COLORREF clrMark = bEnabled ? clrNormal : GetIndexedColor(COLOR_GRAYTEXT);
    if (nType == ktpControlRadioButton)
      DrawRadioGlyph(pDC, rcMark, bEnabled, clrMark);
    else
      DrawCheckGlyph(pDC, rcMark, bEnabled, clrMark);
  }

  CRect rcLabel = r;
  // The highlight starts one pixel after the icon cell if a check or an image was drawn, otherwise
  // at the row's left edge. With a check column rcCell has been moved already, so the highlight
  // then clears both columns.
  if (bCellUsed) rcLabel.left = rcCell.right + 1;
  const int h = r.Height();
  // The area serves only to find the arrow's centre. Unscaled, a row 22 high ending at x = 200
  // gives 182 to 196, centre 189, and the 16 wide arrow runs from 181 to 197, slightly beyond the
  // area.
  const CRect rcArrowArea(r.right - h + SX(4), r.top + SY(4), r.right - SX(4), r.bottom - SY(4));
  const CRect rcArrow = CentredPixelSquare(rcArrowArea, SX(16));
  const int nSplit = m_nSplitButtonPopupWidth;

  switch (nType) {
    case ktpControlPopup:
    case ktpControlButtonPopup:
      if (bSelected && !bFrame)
        DrawStateBackground(pDC, rcLabel, bSelected, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
      DrawSymbol(pDC, 75, rcArrow, clrText);
      break;
    case ktpControlSplitButtonPopup: {
      const BOOL bOpen = pControl->GetPopuped();
      // While the submenu is open the arrow part is sunken and the highlight stops before it, so
      // the row reads as two buttons. In every other state the row is one piece with a thin
      // dividing line.
      if (bSelected && bEnabled && bOpen) {
        DrawSunken(pDC, CRect(r.right - nSplit, r.top, r.right, r.bottom));
        if (!bFrame)
          DrawStateBackground(pDC, CRect(rcLabel.left, r.top, r.right - nSplit, r.bottom), bSelected, FALSE, TRUE,
                              FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
        // The arrow lies on the plain face here, so it takes the normal text colour, unless the
        // highlight of the whole row is under it.
        DrawSymbol(pDC, 75, rcArrow, bFrame ? clrText : clrNormal);
      } else {
        if (bSelected && !bFrame)
          DrawStateBackground(pDC, rcLabel, bSelected, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
        // The divider is greyed with the text of a disabled row, uses the shadow colour on a
        // highlighted row and the text colour otherwise.
        const COLORREF clrLine =
            !bEnabled ? clrText : bSelected ? GetIndexedColor(COLOR_BTNSHADOW) : clrNormal;
        pDC->FillSolidRect(r.right - nSplit, r.top + 1, 1, r.Height() - 2, clrLine);
        DrawSymbol(pDC, 75, rcArrow, clrText);
      }
      break;
    }
    default:
      if (bSelected && !bFrame)
        DrawStateBackground(pDC, rcLabel, bSelected, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
      break;
  }
  pDC->SetTextColor(clrText);
}

// Returns the smallest size of an entry, computed from the icon and item height without the
// caption. Drawing returns the same size, and a null control still gets its background cleared.
CSize CKTPCommandBarsOffice2000Theme::DrawControlAsListItem(CDC* pDC, CKTPControl* pControl, CRect rc,
                                                            BOOL bSelected, BOOL bDraw,
                                                            CKTPCommandBars* pCommandBars) {
  const CSize i = GetAutoIconSize(FALSE);
  const int nItem = GetPopupItemHeight();
  const int w = std::max(nItem, static_cast<int>(i.cx) + SX(4));
  const int h = std::max(nItem, static_cast<int>(i.cy) + SY(4));
  const CSize sz(w, h);
  if (!bDraw || !pDC) return sz;

  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
  if (!pControl) return sz;
  CRect rcLabel(rc.left + 1, rc.top, rc.right - 1, rc.bottom);
  const int nType = pControl->GetType();
  const int nStyle = pControl->GetStyle();
  const BOOL bPopupType = nType == ktpControlPopup || nType == ktpControlButtonPopup ||
                          nType == ktpControlSplitButtonPopup;
  // The automatic style shows an icon only for controls that do not open a popup; the latter need
  // an explicit icon style.
  const BOOL bShowIcon = (nStyle == ktpButtonAutomatic && !bPopupType) || nStyle == ktpButtonIcon ||
                         nStyle == ktpButtonIconAndCaption;
  if (CKTPImageManagerIcon* pImage = bShowIcon ? pControl->GetImage(i.cx) : nullptr) {
    const CRect rcCell(rc.left, rc.top, rc.left + w, rc.bottom);
    // The normal bar type puts a raised frame round the icon of the selected entry, while its
    // caption gets the highlight fill.
    DrawStateBackground(pDC, rcCell, bSelected, FALSE, TRUE, FALSE, FALSE, ktpBarTypeNormal, ktpBarPopup);
    const CSize szImage = AdjustIconSize(pImage, i.cx, i.cy, pControl, rcCell.Width(), rcCell.Height());
    const CPoint pt(rcCell.left + (rcCell.Width() - szImage.cx) / 2, rcCell.top + (rcCell.Height() - szImage.cy) / 2);
    DrawControlImage(pDC, pt, szImage, pImage, bSelected, FALSE, TRUE, FALSE, FALSE, FALSE);
    // Keeps the highlight off the icon cell; without an image it begins one pixel inside rc.
    rcLabel.left = rc.left + w + 1;
  }
  if (bSelected) DrawRectangleIndexed(pDC, rcLabel, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
  const COLORREF clrText = GetIndexedColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);

  CString strCaption = pControl->GetCaption();
  // Mnemonic marks are removed first because DT_NOPREFIX would draw the ampersands literally.
  StripMnemonics(strCaption);
  CKTPCommandBar* pBar = pControl->GetParent();
  if (pCommandBars && pBar && pBar->IsLayoutRTL()) AdjustCaptionForRTL(strCaption);
  CFont* pOldFont = pDC->SelectObject(GetRegularFont());
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOldText = pDC->SetTextColor(clrText);
  // The text starts at the same place with or without an icon, so the captions of a list line up.
  CRect rcText(rc.left + w + SX(4), rc.top, rc.right, rc.bottom);
  pDC->DrawText(strCaption, rcText,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | KTPGetDrawTextRtlFlags());

  const int nSide = rc.Height();
  if (bPopupType) {
    const CRect rcSquare(rc.right - nSide, rc.top, rc.right, rc.bottom);
    DrawSymbol(pDC, 75, CentredPixelSquare(rcSquare, SX(12)), clrText);
    if (nType == ktpControlSplitButtonPopup)
      pDC->FillSolidRect(rc.right - SX(20), rc.top + 1, 1, rc.Height() - 2, clrText);
  }
  if (nType == ktpControlComboBox || nType == ktpControlEdit) {
    // The caption is measured in the font it was drawn with, so the sample field can start right
    // after it. Unscaled, with rc.left = 0, w = 20 and a caption of 40 pixels, the field starts at
    // 20 + 4 + 40 + 5 = 69.
    CRect rcCalc(0, 0, 0, 0);
    pDC->DrawText(strCaption, rcCalc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const CRect rcField(rc.left + w + SX(4) + rcCalc.Width() + SX(5), rc.top, rc.right, rc.bottom);
    DrawRectangleIndexed(pDC, rcField, bSelected ? COLOR_HIGHLIGHT : COLOR_3DFACE, COLOR_WINDOW);
    if (nType == ktpControlComboBox) {
      // The height of a line of text sets the button's width: 13 gives 15, so the button grows
      // with the font.
      const CSize szSpace = pDC->GetTextExtent(CString(L" "));
      CRect rcButton(rcField.right - (szSpace.cy + 2), rcField.top, rcField.right, rcField.bottom);
      if (bSelected) {
        DrawRectangleIndexed(pDC, rcButton, COLOR_HIGHLIGHT, COLOR_3DFACE);
      } else {
        CRect rcInside = rcButton;
        rcInside.DeflateRect(2, 2);
        pDC->FillSolidRect(rcInside, GetIndexedColor(COLOR_3DFACE));
      }
      rcButton.DeflateRect(1, 1);
      DrawDropDownArrowGlyph(pDC, rcButton, GetIndexedColor(COLOR_BTNTEXT));
    }
  }
  // The font, mode and colour go back only after the field and arrow, because the measuring calls
  // above still need the list font.
  pDC->SetTextColor(clrOldText);
  pDC->SetBkMode(nOldMode);
  pDC->SelectObject(pOldFont);
  return sz;
}

void CKTPCommandBarsOffice2000Theme::DrawPopupImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage,
                                                    BOOL bSelected, BOOL bEnabled, BOOL bChecked) {
  const DWORD dwLayout = pDC ? pDC->GetLayout() : 0;
  // The usual path: anything but a vector image on a mirrored DC with the option set is drawn
  // where it stands, in the DC's present layout.
  if (!pDC || !pImage || !m_bMirrorVectorImages || !(dwLayout & LAYOUT_RTL) ||
      pImage->GetKind() != CKTPImageManagerIcon::kindVector) {
    DrawControlImage(pDC, pt, sz, pImage, bSelected, FALSE, bEnabled, bChecked, FALSE, FALSE);
    return;
  }
  // The place the mirrored DC would give the image, in the coordinates of
  // the same DC laid out left to right.
  // A mirrored DC fills logical columns [l, r) into device columns
  // [d(r) + 1, d(l) + 1), d being its point mapping.
  POINT ends[2] = {{pt.x, pt.y}, {pt.x + sz.cx, pt.y + sz.cy}};
  // If the mirrored DC maps x to 199 - x, an image at 10 with width 16 has its ends at 189 and
  // 173. Adding 1 to both gives the device columns 174 up to 190, again 16 wide.
  pDC->LPtoDP(ends, 2);
  CRect rc(std::min(ends[0].x, ends[1].x) + 1, std::min(ends[0].y, ends[1].y), std::max(ends[0].x, ends[1].x) + 1,
           std::max(ends[0].y, ends[1].y));
  // The layout must change before DPtoLP, so that the device columns are turned into the
  // left-to-right coordinates used for drawing.
  pDC->SetLayout(dwLayout & ~LAYOUT_RTL);
  pDC->DPtoLP(&rc);
  rc.NormalizeRect();
  DrawControlImage(pDC, rc.TopLeft(), sz, pImage, bSelected, FALSE, bEnabled, bChecked, FALSE, FALSE);
  // The rest of the row is still to be drawn mirrored, so the old layout has to come back.
  pDC->SetLayout(dwLayout);
}

// Picks the picture by state. Enabled images come first, then the indeterminate state, then the
// two disabled styles. Images with alpha and vector images have no silhouette, so both their
// indeterminate and their disabled states end at the last Draw.
void CKTPCommandBarsOffice2000Theme::DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage,
                                                      BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                      BOOL bPopuped, BOOL /*bToolBarImage*/) {
  if (!pDC || !pImage) return;
  const BOOL bRasterPlain = IsRasterWithoutAlpha(pImage);
  // A check value of 2 means indeterminate; while pressed, such an image is drawn as an ordinary
  // checked one.
  if (bEnabled && (bChecked != 2 || bPressed)) {
    // An open popup or a check takes precedence over hover and press, so these pictures neither
    // shift nor turn hot.
    if (bPopuped || bChecked) {
      pImage->Draw(pDC, pt, bChecked ? CKTPImageManagerIcon::stateChecked : CKTPImageManagerIcon::stateNormal, sz);
    } else if (!bSelected && !bPressed) {
      pImage->Draw(pDC, pt, CKTPImageManagerIcon::stateNormal, sz);
    } else if ((!bSelected && (bPressed == 2 || bPressed == 3)) || (bSelected && bPressed)) {
      // Pressed: the picture sinks with the frame.
      pImage->Draw(pDC, pt + CPoint(1, 1), CKTPImageManagerIcon::statePressed, sz);
    } else if (m_bImageStyleFlags[2] && pImage->GetKind() == CKTPImageManagerIcon::kindRaster &&
               !pImage->GetShadowIcon().IsEmpty()) {
      // Hot with a shadow: the picture lifts off its shadow.
      pImage->DrawEx(pDC, pt + CPoint(1, 1), pImage->GetShadowIcon(), sz, CLR_NONE, CLR_NONE, 0);
      pImage->Draw(pDC, pt - CPoint(1, 1), CKTPImageManagerIcon::stateHot, sz);
    } else {
      // Also reached by a mouse press without hover, value 1, which stays hot and unshifted,
      // matching the raised frame of DrawStateBackground.
      pImage->Draw(pDC, pt, CKTPImageManagerIcon::stateHot, sz);
    }
    return;
  }
  // Enabled images get this far only when indeterminate and not pressed.
  if (bEnabled && bRasterPlain) {
    // Indeterminate: the checked picture as a flat silhouette.
    pImage->DrawMono(pDC, pt, pImage->GetCheckedIcon(), sz, GetIndexedColor(COLOR_BTNSHADOW));
    return;
  }
  if (!bEnabled && !m_bImageStyleFlags[1] && bRasterPlain) {
    // Embossed: a highlight silhouette one pixel down and right under a
    // shadow one.
    pImage->DrawMono(pDC, pt + CPoint(1, 1), pImage->GetIcon(), sz, GetIndexedColor(COLOR_BTNHIGHLIGHT));
    // Drawn second, so that the highlight silhouette stays visible only along the lower right
    // edges.
    pImage->DrawMono(pDC, pt, pImage->GetIcon(), sz, GetIndexedColor(COLOR_BTNSHADOW));
    return;
  }
  // A disabled picture is created only if the image has none, so one supplied with the image is
  // kept.
  if (m_bImageStyleFlags[3] && pImage->GetKind() == CKTPImageManagerIcon::kindRaster && !pImage->HasDisabledIcon())
    pImage->CreateDisabledIcon(m_grcSeparator.clrLight, m_grcSeparator.clrDark);
  pImage->Draw(pDC, pt, CKTPImageManagerIcon::stateDisabled, sz);
}

// The flat look's menu rows, customise-list rows and control images.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

using ktp_paint_detail::CentredSquare;
using ktp_themes_detail::SX;
using ktp_themes_detail::SY;

namespace {

// A menu that keeps check marks in a column of their own, left of the
// icons.
BOOL HasCheckColumn(CKTPCommandBar* pBar) {
  // The type test has to come before the cast, because static_cast does not check what the bar
  // really is. A null bar counts as having no such column.
  if (!pBar || !pBar->IsPopupBar()) return FALSE;
  return static_cast<CKTPPopupBar*>(pBar)->m_bDoubleGripper;
}

// These pictures can be drawn as a one-colour silhouette, which DrawControlImage does for greyed
// states. The pointer is not tested here, so callers check it first.
BOOL IsRasterWithoutAlpha(CKTPImageManagerIcon* pImage) {
  return pImage->GetKind() == CKTPImageManagerIcon::kindRaster && !pImage->IsAlpha();
}

BOOL IsPopupType(int nType) {
  return nType == ktpControlPopup || nType == ktpControlButtonPopup || nType == ktpControlSplitButtonPopup;
}

// Whether the control or its action names an icon.
BOOL HasIconId(CKTPControl* pControl) { return pControl->GetIconId() > 0; }

}  // namespace

// The row's face goes down before the base draws, or it would cover the caption. The control's
// font is also selected while measuring, so that size and drawing use the same one. A CDC without
// a handle is treated like no DC.
CSize CKTPCommandBarsOfficeXPTheme::DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  CFont* pOldFont = pDC && pDC->m_hDC ? pDC->SelectObject(GetControlFont(pControl)) : nullptr;
  if (bDraw && pDC && pDC->m_hDC) DrawPopupRowFace(pDC, pControl);
  // The caption, the shortcut, the description line and the size.
  const CSize sz = CKTPPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
  if (pOldFont) pDC->SelectObject(pOldFont);
  return sz;
}

// The layers go from back to front: strip, row background, checked cell, picture, mark, arrow. The
// caller has already checked the DC and the control.
void CKTPCommandBarsOfficeXPTheme::DrawPopupRowFace(CDC* pDC, CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl->GetParent();
  const CRect r = pControl->GetRect();
  const int nType = pControl->GetType();
  int nEnabled = pControl->GetEnabled();
  // As a plain BOOL the value 5 would count as enabled. Here a split button with that value gets
  // the disabled face and picture.
  if (nType == ktpControlSplitButtonPopup && nEnabled == 5) nEnabled = FALSE;
  const int nSelected = pControl->GetSelected();
  const int nChecked = pControl->GetChecked();

  const CSize s = GetPopupControlIconSize(pControl);
  // The cell is wide enough for the icon and for the usual row height. At a scale of one, a
  // 16-pixel icon and an item height of 22 give max(20, 26) = 26.
  const int c = std::max(static_cast<int>(s.cx) + SX(4), GetPopupItemHeight() + SY(4));
  const int nStrip = GetPopupIconStripWidth(pBar);
  const BOOL bColumn = pBar && pBar->IsGripperVisible();

  // Without an icon pImage stays null, and a checked row then shows a mark in place of the picture
  // further down.
  const BOOL bShowIcon = pControl->GetStyle() != ktpButtonCaption && HasIconId(pControl);
  CKTPImageManagerIcon* pImage = bShowIcon ? pControl->GetImage(s.cx) : nullptr;

  // Only rows that begin inside the icon strip repaint it. The fill starts one pixel left of the
  // row and is one wider, so its right end stays in place. It must precede the state background,
  // which lies on top.
  if (pControl->IsRarelyUsed() && r.left < nStrip)
    FillPopupIconStrip(pDC, r.left - 1, r.top, nStrip + 1, r.Height(), TRUE);

  // A label gets its own ground and no hot state. On a bar with a visible gripper that ground
  // starts after the icon strip.
  if (nType == ktpControlLabel) {
    FillLabelBack(pDC, CRect(bColumn ? r.left + nStrip : r.left, r.top, r.right, r.bottom));
  } else {
    DrawStateBackground(pDC, r, nSelected, FALSE, nEnabled, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
    if (nType == ktpControlSplitButtonPopup) DrawSplitButtonDropDown(pDC, pControl);
  }

  CRect rcCell(r.left, r.top, r.left + c, r.bottom);
  // Without the strip the cell moves right by half the label gap, rounded down: a gap of 5 shifts
  // it by 2.
  if (!bColumn) rcCell.OffsetRect(m_nEditLabelGap / 2, 0);
  // The first cell is kept because rcCell may move on to the icon column, while the check mark
  // stays in the first.
  const CRect rcFirst = rcCell;
  if (nChecked)
    DrawRectangleEx(pDC, rcCell, nSelected, FALSE, nEnabled, nChecked, FALSE, ktpBarTypePopup, ktpBarPopup,
                    pControl->GetID());
  const BOOL bCheckColumn = HasCheckColumn(pBar);
  // With a separate check column the icon goes one cell further: for a width of 26 the mark has 0
  // to 26 and the icon 26 to 52.
  if (bCheckColumn) rcCell.OffsetRect(c, 0);

  if (pImage) {
    const CSize sz = AdjustIconSize(pImage, s.cx, s.cy, pControl, rcCell.Width(), rcCell.Height());
    CPoint pt(rcCell.left + (rcCell.Width() - sz.cx) / 2, rcCell.top + (rcCell.Height() - sz.cy) / 2);
    if ((pDC->GetLayout() & LAYOUT_RTL) && pImage->IsAlpha()) {
      // An alpha picture would be mirrored with the DC: it is drawn as it
      // is, at the place the mirrored DC gives it.
      CKTPUnmirroredDC unmirrored(pDC, CRect(pt, sz));
      DrawControlImage(pDC, unmirrored.Rect().TopLeft(), sz, pImage, nSelected, FALSE, nEnabled, nChecked, FALSE,
                       FALSE);
    } else {
      DrawControlImage(pDC, pt, sz, pImage, nSelected, FALSE, nEnabled, nChecked, FALSE, FALSE);
    }
  }

  // In a single column the picture on its checked face already shows the state, and a mark would
  // cover it. The mark is drawn only if there is no picture or it has a column to itself.
  if (nChecked && (!pImage || bCheckColumn)) {
    CRect rcMark = rcFirst;
    rcMark.DeflateRect(SX(3), SY(3));
    DrawCheckMarkInRect(pDC, rcMark, nType == ktpControlRadioButton, nEnabled);
  }
  // Colour and mode stay set on return, so the base starts its text drawing in DrawPopupBarControl
  // with them.
  pDC->SetTextColor(GetControlTextColor(pControl));
  pDC->SetBkMode(TRANSPARENT);
  if (IsPopupType(nType)) DrawPopupArrow(pDC, pControl);
}

void CKTPCommandBarsOfficeXPTheme::DrawCheckMarkInRect(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled) {
  if (!pDC) return;
  COLORREF clr = GetIndexedColor(40);
  if (bEnabled) {
    // A dark mark on a light checked face, a light one on a dark face.
    const BOOL bLightFace = CKTPColorManager::IsColorDistanceGreater(RGB(0, 0, 0), GetIndexedColor(36), TRUE, 50);
    clr = bLightFace ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF);
  }
  if (bRadio)
    DrawRadioGlyph(pDC, rc, bEnabled, clr);
  else
    DrawCheckGlyph(pDC, rc, bEnabled, clr);
}

void CKTPCommandBarsOfficeXPTheme::DrawPopupArrow(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl) return;
  const CRect r = pControl->GetRect();
  const BOOL bSplit = pControl->GetType() == ktpControlSplitButtonPopup;
  // A split button's arrow sits in its drop-down part, so this width must match the one
  // DrawSplitButtonDropDown uses for the dividing line. Other rows use a square as wide as the row
  // is high.
  const int w = bSplit ? m_nSplitButtonPopupWidth : r.Height();
  CRect rcArea(r.right - w, r.top, r.right, r.bottom);
  rcArea.DeflateRect(SX(4), SY(4));
  // The right-pointing arrow on every DC: a mirrored DC mirrors the glyph
  // with the row, so right to left it points left, where the submenu opens.
  const int nSymbol = 75;
  // These are the conditions under which DrawSplitButtonDropDown fills the open face, so colour 47
  // appears only on that face.
  const BOOL bOpenSplit = bSplit && pControl->GetEnabled() && pControl->GetPopuped() && pControl->GetSelected();
  DrawSymbol(pDC, nSymbol, CentredSquare(rcArea, 16),
             bOpenSplit ? GetIndexedColor(47) : GetControlTextColor(pControl));
}

void CKTPCommandBarsOfficeXPTheme::DrawSplitButtonDropDown(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl) return;
  const CRect r = pControl->GetRect();
  const int w = m_nSplitButtonPopupWidth;
  const BOOL bEnabled = pControl->GetEnabled();
  const BOOL bSelected = pControl->GetSelected();
  const BOOL bOpen = pControl->GetPopuped() && bSelected;
  // The open face brings its own frame, which already parts it from the row, so no dividing line
  // follows.
  if (bOpen && bEnabled) {
    DrawRectangleIndexed(pDC, CRect(r.right - w, r.top, r.right, r.bottom), 32, 33);
    return;
  }
  // An enabled button that gets here is not open, so the control's text colour is used for
  // disabled ones. The line stops one pixel short at top and bottom: a row of 22 gets a line of
  // 20.
  const COLORREF clr = bEnabled && !bOpen ? GetIndexedColor(bSelected ? 32 : COLOR_BTNSHADOW)
                                          : GetControlTextColor(pControl);
  pDC->FillSolidRect(r.right - w, r.top + 1, 1, r.Height() - 2, clr);
}

// The size depends on the icon and item heights, not on the caption, and is returned with or
// without drawing. At a scale of one, an item height of 22 and a 16-pixel icon give 26 by 22, and
// a 32-pixel icon gives 36 by 38.
CSize CKTPCommandBarsOfficeXPTheme::DrawControlAsListItem(CDC* pDC, CKTPControl* pControl, CRect rc,
                                                          BOOL bSelected, BOOL bDraw,
                                                          CKTPCommandBars* pCommandBars) {
  CSize szIcon = pCommandBars ? pCommandBars->GetCommandBarsOptions()->szToolBarIcons : CSize(0, 0);
  // A missing owner, or a configured size with a side of zero or less, falls back to the automatic
  // icon size.
  if (szIcon.cx <= 0 || szIcon.cy <= 0) szIcon = GetAutoIconSize(FALSE);
  const int nItem = GetPopupItemHeight();
  const int h = std::max(nItem, static_cast<int>(szIcon.cy) + SY(6));
  const int w = std::max(nItem + SX(4), static_cast<int>(szIcon.cx) + SX(4));
  const CSize sz(w, h);
  if (!bDraw || !pDC || !pControl) return sz;

  // Ground, strip and highlight are painted in this order because each would hide the one after it
  // if drawn later.
  pDC->FillSolidRect(rc, GetIndexedColor(41));
  FillPopupIconStrip(pDC, rc.left, rc.top, w + 1, rc.Height(), FALSE);
  if (bSelected) DrawStateBackground(pDC, rc, TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);

  const int nType = pControl->GetType();
  const int nStyle = pControl->GetStyle();
  // An automatic style shows the icon except on rows that open a popup, while a style that names
  // the icon shows it on those too.
  const BOOL bShowIcon = (nStyle == ktpButtonAutomatic && !IsPopupType(nType)) || nStyle == ktpButtonIcon ||
                         nStyle == ktpButtonIconAndCaption;
  if (CKTPImageManagerIcon* pImage = bShowIcon ? pControl->GetImage(szIcon.cx) : nullptr) {
    const CSize szImage = AdjustIconSize(pImage, szIcon.cx, szIcon.cy, pControl, w, rc.Height());
    const CPoint pt(rc.left + (w - szImage.cx) / 2, rc.top + (rc.Height() - szImage.cy) / 2);
    // The picture is drawn as enabled and unchecked whatever the control's present state, since
    // the list shows the command itself.
    DrawControlImage(pDC, pt, szImage, pImage, bSelected, FALSE, TRUE, FALSE, FALSE, FALSE);
  }

  CString strCaption = pControl->GetCaption();
  StripMnemonics(strCaption);
  CKTPCommandBar* pBar = pControl->GetParent();
  if (pCommandBars && pBar && pBar->IsLayoutRTL()) AdjustCaptionForRTL(strCaption);
  CFont* pOldFont = pDC->SelectObject(GetRegularFont());
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrText = GetStateTextColor(bSelected, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
  const COLORREF clrOldText = pDC->SetTextColor(clrText);
  CRect rcText(rc.left + w + SX(8), rc.top, rc.right, rc.bottom);

  if (IsPopupType(nType)) {
    const CRect rcSquare(rc.right - rc.Height(), rc.top, rc.right, rc.bottom);
    DrawSymbol(pDC, 75, CentredSquare(rcSquare, 16), clrText);
    if (nType == ktpControlSplitButtonPopup) {
      pDC->FillSolidRect(rc.right - SX(20), rc.top + 1, 1, rc.Height() - 2,
                         GetIndexedColor(bSelected ? 32 : COLOR_BTNSHADOW));
      // The caption ends at the dividing line, so a long one gets its ellipsis there and does not
      // run under the arrow.
      rcText.right = rc.right - SX(20);
    }
  }
  pDC->DrawText(strCaption, rcText,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | KTPGetDrawTextRtlFlags());

  if (nType == ktpControlComboBox || nType == ktpControlEdit) {
    // A sample field follows the caption, measured in the font still selected. For a row at 0 with
    // a cell of 26 and a caption of 40, it starts at 26 + 8 + 5 + 40 = 79 at a scale of one.
    CRect rcCalc(0, 0, 0, 0);
    pDC->DrawText(strCaption, rcCalc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const CRect rcField(rc.left + w + SX(8) + SX(5) + rcCalc.Width(), rc.top, rc.right, rc.bottom);
    DrawRectangleIndexed(pDC, rcField, bSelected ? 32 : COLOR_3DFACE, COLOR_WINDOW);
    if (nType == ktpControlComboBox) {
      // The button is as wide as the font's line is high, plus two: a text height of 15 gives 17.
      const CSize szSpace = pDC->GetTextExtent(CString(L" "));
      CRect rcButton(rcField.right - (szSpace.cy + 2), rcField.top, rcField.right, rcField.bottom);
      if (bSelected) {
        DrawStateBackground(pDC, rcButton, TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
      } else {
        CRect rcInside = rcButton;
        rcInside.DeflateRect(2, 2);
        pDC->FillSolidRect(rcInside, GetIndexedColor(COLOR_3DFACE));
      }
      rcButton.DeflateRect(1, 1);
      DrawDropDownArrowGlyph(pDC, rcButton, GetIndexedColor(bSelected ? 45 : 46));
    }
  }
  pDC->SetTextColor(clrOldText);
  pDC->SetBkMode(nOldMode);
  pDC->SelectObject(pOldFont);
  return sz;
}

// The first matching state decides: disabled, indeterminate, open or checked, normal, pressed,
// hot. Moving a test changes which picture wins when several states are set.
void CKTPCommandBarsOfficeXPTheme::DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage,
                                                    BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                    BOOL bPopuped, BOOL /*bToolBarImage*/) {
  if (!pDC || !pImage) return;
  const BOOL bRaster = pImage->GetKind() == CKTPImageManagerIcon::kindRaster;
  const BOOL bRasterPlain = IsRasterWithoutAlpha(pImage);
  const COLORREF clrSilhouette = GetIndexedColor(40);
  // A disabled picture is generated only for raster images that have none yet, so one that is
  // already there is kept.
  auto makeDisabledImage = [&]() {
    if (m_bImageStyleFlags[3] && bRaster && !pImage->HasDisabledIcon())
      pImage->CreateDisabledIcon(m_grcSeparator.clrLight, m_grcSeparator.clrDark);
  };

  if (!bEnabled) {
    // A raster without alpha becomes a flat silhouette unless image style flag 1 is set. Other
    // images use their disabled picture.
    if (bRasterPlain && !m_bImageStyleFlags[1]) {
      pImage->DrawMono(pDC, pt, pImage->GetIcon(), sz, clrSilhouette);
      return;
    }
    makeDisabledImage();
    pImage->Draw(pDC, pt, CKTPImageManagerIcon::stateDisabled, sz);
    return;
  }
  // bChecked carries more than true and false. While pressed, a value of 2 skips this case and
  // ends up as the checked picture below.
  if (bChecked == 2 && !bPressed) {
    // Indeterminate: the picture greyed.
    if (bRasterPlain) {
      pImage->DrawMono(pDC, pt, pImage->GetIcon(), sz, clrSilhouette);
      return;
    }
    if (bRaster) makeDisabledImage();
    pImage->Draw(pDC, pt, CKTPImageManagerIcon::stateDisabled, sz);
    return;
  }
  // Being open or checked wins over selected, so such a picture does not turn hot. Open without
  // checked gives the normal picture.
  if (bPopuped || bChecked) {
    pImage->Draw(pDC, pt, bChecked ? CKTPImageManagerIcon::stateChecked : CKTPImageManagerIcon::stateNormal, sz);
    return;
  }
  if (!bSelected && !bPressed) {
    pImage->Draw(pDC, pt, CKTPImageManagerIcon::stateNormal, sz);
    return;
  }
  // The values 2 and 3 count as pressed even without a selection. A plain pressed value of 1
  // without one falls through to the hot picture.
  if ((bSelected && bPressed) || bPressed == 2 || bPressed == 3) {
    pImage->Draw(pDC, pt, CKTPImageManagerIcon::statePressed, sz);
    return;
  }
  // Hot: the picture lifts off its shadow.
  if (m_bImageStyleFlags[2] && bRaster && !pImage->GetShadowIcon().IsEmpty()) {
    // The shadow goes first, so the picture lies on top. For a point at (10, 10) the shadow is at
    // (11, 11) and the picture at (9, 9), two pixels apart each way.
    pImage->DrawEx(pDC, pt + CPoint(1, 1), pImage->GetShadowIcon(), sz, CLR_NONE, CLR_NONE, 0);
    pImage->Draw(pDC, pt - CPoint(1, 1), CKTPImageManagerIcon::stateHot, sz);
    return;
  }
  pImage->Draw(pDC, pt, CKTPImageManagerIcon::stateHot, sz);
}

// Edit, combo and check controls: measuring the label in front of a field,
// drawing it, and the check and radio marks and glyphs. The field itself,
// its frame and the drop-down button are each look's own.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

using ktp_paint_detail::Dpi;

// The height of one space in the font selected into pDC.
int SpaceHeight(CDC* pDC, CFont* pFont) {
  // Without a usable font nothing is selected, and the height is that of the font already in the
  // DC. A null pOld then means there is nothing to put back.
  CFont* pOld = pFont && pFont->GetSafeHandle() ? pDC->SelectObject(pFont) : nullptr;
  const int cy = pDC->GetTextExtent(CString(L" ")).cy;
  if (pOld) pDC->SelectObject(pOld);
  return cy;
}

// On a popup bar the icon shows whenever the control has an image; on other
// bars only in the button styles that show icons.
BOOL IsIconVisible(CKTPControl* pControl) {
  CKTPCommandBar* pParent = pControl->GetParent();
  // The button style is not asked here, so a caption-only control on a popup still counts as
  // having an icon. A control without a parent bar falls through to the style test below.
  if (pParent && pParent->GetType() == ktpBarTypePopup) return pControl->GetImage(0) != nullptr;
  const int nStyle = pControl->GetStyle();
  if (nStyle != ktpButtonIcon && nStyle != ktpButtonIconAndCaption) return FALSE;
  return pControl->GetImage(0) != nullptr;
}

// The label state both field controls share while they are measured.
struct FieldLabel {
  // Everything in front of the field: the icon or icon strip, the caption and the gaps around
  // them.
  int nLabelWidth = 0;
  // The size of the whole control, label and field together.
  CSize size;
};

}  // namespace

// ---------------------------------------------------------------------------
// Edit and combo-box labels.

namespace {

// Measures the label and height of an edit (bCombo FALSE) or a combo box;
// the combo's drop-down width is reported through pnDropDown.
FieldLabel MeasureField(CKTPPaintManager* pPaintManager, CDC* pDC, CKTPControl* pControl, BOOL bCombo,
                        int* pnDropDown) {
  FieldLabel result;
  // The mnemonic markers are stripped from a local string before measuring, so they add no width
  // to the label.
  CString strCaption = pControl->GetCaption();
  CKTPPaintManager::StripMnemonics(strCaption);

  // A base height of 1 or more is taken as it is. Otherwise the height comes from the icon font
  // plus 7 scaled pixels, and a combo box gets at least 20.
  const int nBase = pPaintManager->GetBaseControlHeight();
  int h = nBase;
  if (h < 1) {
    h = SpaceHeight(pDC, pPaintManager->GetIconFont()) + Dpi()->ScaleY(7);
    if (bCombo) h = std::max(h, Dpi()->ScaleY(20));
  }
  const BOOL bLabel = pControl->IsCaptionVisible();
  CFont* pRegular = pPaintManager->GetRegularFont();
  // Only a base height of exactly 0 lets the caption's font raise the height; a negative one keeps
  // the icon font's height even with a visible label.
  if (bLabel && nBase == 0) h = std::max(h, SpaceHeight(pDC, pRegular) + Dpi()->ScaleY(7));

  // The button grows with the height in the ratio 9 to 14 but never falls below 15 scaled pixels.
  // At a scale of 1, a height of 20 gives 13 + 1 = 14 and so 15, while 28 gives 18 + 1 = 19. This
  // uses the height before a bar's taller buttons can raise it further down.
  if (bCombo && pnDropDown)
    *pnDropDown = std::max(Dpi()->ScaleX(15), ::MulDiv(h, Dpi()->ScaleX(9), Dpi()->ScaleX(14)) + 1);

  // The caption's width plus a gap of 5 scaled pixels; an empty caption still counts the gap.
  int t = 0;
  {
    CFont* pOld = pRegular && pRegular->GetSafeHandle() ? pDC->SelectObject(pRegular) : nullptr;
    t = (strCaption.IsEmpty() ? 0 : static_cast<int>(pDC->GetTextExtent(strCaption).cx)) + Dpi()->ScaleX(5);
    if (pOld) pDC->SelectObject(pOld);
  }

  CKTPCommandBar* pBar = pControl->GetParent();
  if (pBar && pBar->GetType() == ktpBarTypePopup) {
    // On a popup the strip is reserved whether or not the control has an image, and the caption's
    // width counts even when the caption is hidden. The strip is added to the control's own width,
    // but the caption is taken out of it: with a strip of 24, a gap of 4, t of 45 and a width of
    // 150, the label is 73 and the whole control 174.
    const int nStrip = pPaintManager->GetPopupIconStripWidth(pBar);
    result.nLabelWidth = nStrip + pPaintManager->m_nEditLabelGap + t;
    result.size = CSize(nStrip + pControl->GetWidth(), h);
    return result;
  }

  if (IsIconVisible(pControl)) {
    const CSize szIcon = pControl->GetIconSize();
    CKTPImageManagerIcon* pImage = pControl->GetImage(szIcon.cx);
    const CSize szFitted = pPaintManager->AdjustIconSize(pImage, szIcon.cx, szIcon.cy, pControl,
                                                         szIcon.cx + 2 * Dpi()->ScaleX(2), h);
    // The icon has 3 scaled pixels on each side, the same spacing DrawFieldLabel uses to place the
    // caption. At a scale of 1, a 16 pixel icon with t of 45 gives 45 + 16 + 6 = 67.
    result.nLabelWidth = (bLabel ? t : 0) + szFitted.cx + 2 * Dpi()->ScaleX(3);
    // A control with an icon grows to the height of the bar's buttons but never shrinks to it.
    // This comes after the icon was fitted, so the icon keeps the size chosen for the lower
    // height.
    if (pBar && pBar->GetButtonSize().cy >= h) h = pBar->GetButtonSize().cy;
  } else {
    result.nLabelWidth = bLabel ? t : 0;
  }
  // Off a popup the label is taken out of the control's own width, so a longer caption leaves less
  // room for the field.
  result.size = CSize(pControl->GetWidth(), h);
  return result;
}

// The label in front of the field: an icon and the caption; the size is the
// measuring's.
void DrawFieldLabel(CKTPPaintManager* pPaintManager, CDC* pDC, CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl->GetParent();
  if (pBar && pBar->GetType() == ktpBarTypePopup) {
    pPaintManager->DrawPopupBarControl(pDC, pControl, TRUE);
    return;
  }
  const CRect rc = pControl->GetRect();
  // The caption's left edge when there is no icon; a drawn icon moves it further right.
  int x = rc.left + Dpi()->ScaleX(2);
  const BOOL bEnabled = pControl->GetEnabled();
  if (IsIconVisible(pControl)) {
    const CSize szIcon = pControl->GetIconSize();
    if (CKTPImageManagerIcon* pImage = pControl->GetImage(szIcon.cx)) {
      const CSize szFitted =
          pPaintManager->AdjustIconSize(pImage, szIcon.cx, szIcon.cy, pControl, rc.Width(), rc.Height());
      // Centred vertically: in a control from 0 to 22, a 16 pixel icon starts at 11 - 8 = 3.
      const CPoint pt(rc.left + Dpi()->ScaleX(3), (rc.top + rc.bottom) / 2 - szFitted.cy / 2);
      pPaintManager->DrawControlImage(pDC, pt, szFitted, pImage, FALSE, FALSE, bEnabled, FALSE, FALSE, TRUE);
      x = rc.left + 2 * Dpi()->ScaleX(3) + szFitted.cx;
    }
  }
  // Leaving here is fine for the DC, as no font or colour has been changed yet.
  if (!pControl->IsCaptionVisible()) return;
  CFont* pFont = pPaintManager->GetRegularFont();
  // If the regular font has no handle, the stock GUI font stands in. Either way pOld holds the
  // font to restore.
  CFont* pOld = pFont && pFont->GetSafeHandle()
                    ? pDC->SelectObject(pFont)
                    : static_cast<CFont*>(pDC->SelectStockObject(DEFAULT_GUI_FONT));
  // Only the enabled state and the bar's type and position vary here; the other state arguments
  // stay FALSE. A control without a bar is coloured as on a normal bar with no position.
  const COLORREF clrOld = pDC->SetTextColor(pPaintManager->GetStateTextColor(
      FALSE, FALSE, bEnabled, FALSE, FALSE, pBar ? pBar->GetType() : ktpBarTypeNormal,
      pBar ? pBar->GetPosition() : ktpBarNone));
  pPaintManager->DrawControlCaption(pDC, pControl, CRect(x, rc.top, rc.right, rc.bottom), TRUE, FALSE, FALSE, FALSE);
  pDC->SetTextColor(clrOld);
  if (pOld) pDC->SelectObject(pOld);
}

}  // namespace

// A measuring call stores the drop-down and label widths in the control and returns its size. A
// drawing call paints only the label and returns an empty size, so layout must use the result of
// the measuring call.
CSize CKTPPaintManager::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  if (!pDC || !pControl) return CSize(0, 0);
  if (bDraw) {
    DrawFieldLabel(this, pDC, pControl);
    return CSize(0, 0);
  }
  int nDropDown = 0;
  const FieldLabel label = MeasureField(this, pDC, pControl, TRUE, &nDropDown);
  pControl->SetDropDownButtonWidth(nDropDown);
  pControl->SetLabelWidth(label.nLabelWidth);
  return label.size;
}

// Works in the same two passes as DrawComboBoxControl, but stores only the label width, since an
// edit has no drop-down button to measure.
CSize CKTPPaintManager::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  if (!pDC || !pControl) return CSize(0, 0);
  if (bDraw) {
    DrawFieldLabel(this, pDC, pControl);
    return CSize(0, 0);
  }
  const FieldLabel label = MeasureField(this, pDC, pControl, FALSE, nullptr);
  pControl->SetLabelWidth(label.nLabelWidth);
  return label.size;
}

// A null control gets the same face colour as a disabled one.
COLORREF CKTPPaintManager::GetEditBackgroundColor(CKTPControl* pControl) {
  return GetIndexedColor(pControl && pControl->GetEnabled() ? COLOR_WINDOW : COLOR_3DFACE);
}

int CKTPPaintManager::GetEditControlHeight() { return GetPopupItemHeight() + Dpi()->ScaleY(4); }

// ---------------------------------------------------------------------------
// Check and radio marks.

namespace {

// The parts of the "BUTTON" theme class the marks use.
constexpr int kThemePartRadioButton = 2;
constexpr int kThemePartCheckBox = 3;

// The themed state of a mark: normal, hot, pressed or disabled, then the
// unchecked, checked and mixed rows of the part.
int ThemedMarkState(BOOL bSelected, BOOL bPressed, int nChecked, BOOL bEnabled) {
  // Disabled wins over everything, and a press counts only while the control is also selected.
  // Each row holds four states starting at 1: checked and hot is 1 + 1 + 4 = 6, mixed and disabled
  // is 3 + 1 + 8 = 12.
  const int s = !bEnabled ? 3 : (bSelected && bPressed) ? 2 : bSelected ? 1 : 0;
  return s + 1 + (nChecked == 1 ? 4 : 0) + (nChecked == 2 ? 8 : 0);
}

// The classic look of a mark: an indeterminate mark shows checked and
// inactive.
UINT ClassicMarkState(UINT nKind, BOOL bPressed, int nChecked, BOOL bEnabled) {
  // There is no hot state here, and a press shows without the control being selected, unlike in
  // ThemedMarkState.
  UINT nState = nKind;
  if (nChecked) nState |= DFCS_CHECKED;
  if (bPressed) nState |= DFCS_PUSHED;
  if (!bEnabled || nChecked == 2) nState |= DFCS_INACTIVE;
  return nState;
}

}  // namespace

CSize CKTPPaintManager::DrawCheckBoxControlMark(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw) {
  // Without a control nothing is drawn, but the caller still gets the mark's size for its layout.
  if (!pControl) return Dpi()->ScaleSize(CSize(13, 13));
  return DrawCheckBoxMark(pDC, bDraw ? rc : CRect(0, 0, 0, 0), bDraw, pControl->GetSelected(),
                          pControl->GetPressed(), pControl->GetChecked(), pControl->GetEnabled());
}

// The size returned is the same scaled 13 by 13 whether drawing or measuring, and rc does not
// affect it. Measuring never touches the DC, so pDC may be null then. Drawing uses the theme only
// if the look asks for it and the theme is ready; otherwise the classic frame control is drawn.
CSize CKTPPaintManager::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                         BOOL bEnabled) {
  if (bDraw && pDC) {
    if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
      m_pThemeButton->DrawThemeBackground(pDC->GetSafeHdc(), kThemePartCheckBox,
                                          ThemedMarkState(bSelected, bPressed, nChecked, bEnabled), &rc, nullptr);
    else
      pDC->DrawFrameControl(rc, DFC_BUTTON, ClassicMarkState(DFCS_BUTTONCHECK, bPressed, nChecked, bEnabled));
  }
  return Dpi()->ScaleSize(CSize(13, 13));
}

// Follows the same rules as DrawCheckBoxMark, with the radio part and the classic radio style in
// place of the check box ones.
CSize CKTPPaintManager::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                            int nChecked, BOOL bEnabled) {
  if (bDraw && pDC) {
    if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
      m_pThemeButton->DrawThemeBackground(pDC->GetSafeHdc(), kThemePartRadioButton,
                                          ThemedMarkState(bSelected, bPressed, nChecked, bEnabled), &rc, nullptr);
    else
      pDC->DrawFrameControl(rc, DFC_BUTTON, ClassicMarkState(DFCS_BUTTONRADIO, bPressed, nChecked, bEnabled));
  }
  return Dpi()->ScaleSize(CSize(13, 13));
}

// ---------------------------------------------------------------------------
// Glyphs.

namespace {

using ktp_paint_detail::CentredSquare;

}  // namespace

void CKTPPaintManager::DrawCheckSymbol(CDC* pDC, CRect rc, COLORREF clr, BOOL bRightToLeft) {
  DrawSymbol(pDC, bRightToLeft ? 72 : 71, CentredSquare(rc, 16), clr);
}

// The enabled flag is ignored, so the caller must pass a colour that already suits the state. The
// reading direction is taken from the DC.
void CKTPPaintManager::DrawCheckGlyph(CDC* pDC, CRect rc, BOOL /*bEnabled*/, COLORREF clr) {
  if (!pDC) return;
  const BOOL bRightToLeft = CKTPDrawHelpers::IsContextRTL(pDC);
  DrawCheckSymbol(pDC, rc, clr, bRightToLeft);
  // A second copy one pixel lower thickens the strokes. The offset is a plain device pixel, not
  // scaled, and rc is a copy, so the caller's rectangle stays put.
  if (m_bThickCheckMark) {
    rc.OffsetRect(0, 1);
    DrawCheckSymbol(pDC, rc, clr, bRightToLeft);
  }
}

void CKTPPaintManager::DrawRadioGlyph(CDC* pDC, CRect rc, BOOL /*bEnabled*/, COLORREF clr) {
  DrawSymbol(pDC, 73, CentredSquare(rc, 16), clr);
}

void CKTPPaintManager::DrawDropDownArrowGlyph(CDC* pDC, CRect rc, COLORREF clr) {
  DrawSymbol(pDC, 77, CentredSquare(rc, 12), clr);
}

void CKTPPaintManager::DrawEditBuddyButton(CDC* pDC, CKTPControlEdit* pControl, int nSelected, int nPressed,
                                           BOOL bEnabled) {
  // An id of zero or less means the edit has no buddy button.
  if (!pDC || !pControl || pControl->GetBuddyButtonId() <= 0) return;
  const CRect rcButton = pControl->GetBuddyButtonRect();
  // nSelected and nPressed name a part of the edit rather than being flags, so the button lights
  // up only when that part is the buddy. The background goes first because the icon is drawn over
  // it.
  DrawStateBackground(pDC, rcButton, nSelected == CKTPControlEdit::ktpStateBuddy,
                      nPressed == CKTPControlEdit::ktpStateBuddy, bEnabled, FALSE, FALSE, ktpBarTypeNormal, ktpBarTop);
  CKTPCommandBar* pBar = pControl->GetParent();
  CKTPImageManager* pImages = pBar ? pBar->GetImageManager() : nullptr;
  CKTPImageManagerIcon* pImage = pImages ? pImages->GetImage(pControl->GetBuddyButtonId(), 16) : nullptr;
  // With no parent bar, no image manager or no image for the id, the button keeps its background
  // and shows no icon.
  if (!pImage) return;
  const CSize sz = AdjustIconSize(pImage, 16, 16, pControl, rcButton.Width(), rcButton.Height());
  const CPoint pt(rcButton.left + (rcButton.Width() - sz.cx) / 2, rcButton.top + (rcButton.Height() - sz.cy) / 2);
  // Disabled wins over hot. A press has no icon state of its own; it shows only in the background.
  const int nState = !bEnabled                                     ? CKTPImageManagerIcon::stateDisabled
                     : nSelected == CKTPControlEdit::ktpStateBuddy ? CKTPImageManagerIcon::stateHot
                                                                   : CKTPImageManagerIcon::stateNormal;
  pImage->Draw(pDC, pt, nState, sz);
}

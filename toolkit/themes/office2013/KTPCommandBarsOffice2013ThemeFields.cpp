// The Office 2013 look's edit and combo fields and its check and radio
// marks, in the combo-box, check-box and check-mark sets' colours.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"

using ktp_paint_detail::CentredSquare;
using ktp_themes_detail::IsKeyboardState;

// Paints edit and combo fields and check and radio marks in layers, with the field's back and
// border first and its buttons and symbols over them. Both field types get their back colour from
// GetEditBackgroundColor, which tests disabled before dropped and dropped before selected, so that
// an open combo keeps its dropped colour under the cursor. The mark methods take their colours
// from GetCheckBoxColors, unless themed check boxes are switched on and the theme is ready, in
// which case the base draws. Calls that just measure return before any painting.
COLORREF CKTPCommandBarsOffice2013Theme::GetEditBackgroundColor(CKTPControl* pControl) {
  CKTPControlComboBox* pCombo = dynamic_cast<CKTPControlComboBox*>(pControl);
  if (!pCombo && !dynamic_cast<CKTPControlEdit*>(pControl))
    return CKTPCommandBarsModernUITheme::GetEditBackgroundColor(pControl);
  const CKTPColorSetStateComboBox& c = m_csComboBox;
  if (!pControl->GetEnabled()) return c.m_clrBackDisabled;
  if (pCombo && pCombo->GetDroppedState()) return c.m_clrBackDropped;
  if (pControl->GetSelected()) return c.m_clrBackHighlight;
  return c.m_clrBackNormal;
}

// Asks for the caption colours; a derived look that wants the combo-box set's colours in the
// caption too can call DrawComboBoxField with FALSE.
CSize CKTPCommandBarsOffice2013Theme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  return DrawComboBoxField(pDC, pControl, bDraw, TRUE);
}

CSize CKTPCommandBarsOffice2013Theme::DrawComboBoxField(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw,
                                                       BOOL bCaptionColors) {
  // Sizes come from the base alone: a drawing call ends with an empty size, so a caller has to
  // measure with bDraw FALSE.
  if (!bDraw || !pDC || !pControl) return CKTPCommandBarsModernUITheme::DrawComboBoxControl(pDC, pControl, bDraw);
  // The base draws the label; the field is this look's.
  CKTPPaintManager::DrawComboBoxControl(pDC, pControl, TRUE);
  const CKTPColorSetStateComboBox& c = m_csComboBox;
  const BOOL bEnabled = pControl->GetEnabled();
  const BOOL bDropped = pControl->GetDroppedState();
  const BOOL bSelected = pControl->GetSelected();
  // The normal colours are the starting point, and one state at most replaces all four together.
  // Dropped is tested before selected, so an open combo under the cursor shows the dropped
  // colours.
  COLORREF clrBorder = c.m_clrBorderNormal, clrButton = c.m_clrDropDownBackNormal,
           clrLine = c.m_clrDropDownBorderNormal, clrArrow = c.m_clrDropDownMarkerNormal;
  if (!bEnabled) {
    clrBorder = c.m_clrBorderDisabled;
    clrButton = c.m_clrDropDownBackDisabled;
    clrLine = c.m_clrDropDownBorderDisabled;
    clrArrow = c.m_clrDropDownMarkerDisabled;
  } else if (bDropped) {
    clrBorder = c.m_clrBorderDropped;
    clrButton = c.m_clrDropDownBackDropped;
    clrLine = c.m_clrDropDownBorderDropped;
    clrArrow = c.m_clrDropDownMarkerDropped;
  } else if (bSelected) {
    clrBorder = c.m_clrBorderHighlight;
    clrButton = c.m_clrDropDownBackHighlight;
    clrLine = c.m_clrDropDownBorderHighlight;
    clrArrow = c.m_clrDropDownMarkerHighlight;
  }
  // A caption combo departs from the set just while it is selected or dropped. Border, button and
  // line then share one colour and read as a single shape; at rest or disabled it looks like any
  // other combo.
  if (bCaptionColors && bEnabled && (bDropped || bSelected) && IsCaptionControl(pControl)) {
    clrBorder = clrButton = clrLine = bDropped ? m_clrCaptionPressedBack : m_clrCaptionHotBack;
    clrArrow = m_clrActiveFont;
  }
  const CRect rc = pControl->GetRect();
  // The label's width is cut off the left: a control starting at 10 with a label of 50 has its
  // field start at 60.
  const CRect rcField(rc.left + pControl->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  FillAndFrame(pDC, rcField, GetEditBackgroundColor(pControl), clrBorder);
  // The button stays inside the field's border. For a field ending at 200 and a button width of 15
  // it covers 185 up to 199, leaving the last column to the border.
  CRect rcButton(rcField.right - pControl->GetDropDownButtonWidth(), rcField.top + 1, rcField.right - 1,
                 rcField.bottom - 1);
  if (!rcButton.IsRectEmpty()) pDC->FillSolidRect(rcButton, clrButton);
  // The line takes the button's first column, so it has to be drawn after the button's fill.
  if (bEnabled) pDC->FillSolidRect(rcButton.left, rcButton.top, 1, rcButton.Height(), clrLine);
  {
    // The previous font goes back into the DC afterwards, so that the look's font does not stay
    // selected in a DC it does not own.
    CFont* pOldFont = pDC->SelectObject(GetRegularFont());
    pControl->DrawComboText(pDC, CRect(rcField.left + 3, rcField.top + 1, rcButton.left + 1, rcField.bottom - 1));
    if (pOldFont) pDC->SelectObject(pOldFont);
  }
  // The button's first column holds the line, so the arrow is centred in a rectangle moved one
  // pixel to the right.
  rcButton.OffsetRect(1, 0);
  DrawDropDownArrowGlyph(pDC, rcButton, clrArrow);
  return CSize(0, 0);
}

CSize CKTPCommandBarsOffice2013Theme::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  if (!bDraw || !pDC || !pControl) return CKTPCommandBarsModernUITheme::DrawEditControl(pDC, pControl, bDraw);
  // Saved after the early return above and restored at the single exit below, so that each save
  // has its restore and no change made by the base, the icon or the buttons stays in the DC.
  const int nSaved = pDC->SaveDC();
  CKTPPaintManager::DrawEditControl(pDC, pControl, TRUE);
  const CKTPColorSetStateComboBox& c = m_csComboBox;
  const CRect rc = pControl->GetRect();
  const CRect rcField(rc.left + pControl->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  const COLORREF clrBack = GetEditBackgroundColor(pControl);
  const BOOL bEnabled = pControl->GetEnabled();
  // Both are kept as numbers, not as BOOL: they also name the part concerned and are compared with
  // ktpStateSpinUp and ktpStateSpinDown further down.
  const int nSelected = pControl->GetSelected();
  const int nPressed = pControl->GetPressed();
  const BOOL bSpin = pControl->IsSpinButtonsVisible();

  if (bEnabled) {
    CRect rcInside = rcField;
    rcInside.DeflateRect(1, 1);
    // The spin buttons' side is left out because the two halves fill it themselves. A field from
    // 100 to 200 has its inside from 101 to 199, or to 181 with spin buttons.
    if (bSpin) rcInside.right -= 18;
    if (!rcInside.IsRectEmpty()) pDC->FillSolidRect(rcInside, clrBack);
    // Selection comes before the press here, the reverse of the spin halves below: a field both
    // selected and pressed keeps the highlight border.
    const COLORREF clrBorder = nSelected ? c.m_clrBorderHighlight : nPressed ? c.m_clrBorderDropped : c.m_clrBorderNormal;
    pDC->Draw3dRect(rcField, clrBorder, clrBorder);
  } else {
    const CRect rcDisabled(rcField.left + 1, rcField.top, rcField.right, rcField.bottom);
    // A disabled field reached by the keyboard still takes the highlight border, so that the focus
    // stays visible on it.
    FillAndFrame(pDC, rcDisabled, clrBack, IsKeyboardState(nSelected) ? c.m_clrBorderHighlight : c.m_clrBorderDisabled);
  }
  pControl->DrawEditIcon(pDC, CRect(rcField.left + 3, rcField.top + 1, rcField.right - 3, rcField.bottom - 1));

  const CRect rcSpin = bSpin ? pControl->GetSpinButtonsRect() : CRect(0, 0, 0, 0);
  if (!rcSpin.IsRectEmpty()) {
    // The halves share the middle edge, so no gap is left between them. From 2 to 21 the middle is
    // 11: the upper half gets 9 rows and the lower one 10.
    const int nMiddle = (rcSpin.top + rcSpin.bottom) / 2;
    CRect rcUp(rcSpin.left, rcSpin.top, rcSpin.right, nMiddle);
    CRect rcDown(rcSpin.left, nMiddle, rcSpin.right, rcSpin.bottom);
    // A half reacts just to its own state number, so a press on the upper one leaves the lower one
    // unchanged. An idle half takes the field's back colour and blends into it.
    auto halfBack = [&](int nHalf) -> COLORREF {
      if (!bEnabled) return clrBack;
      if (nPressed == nHalf) return c.m_clrDropDownBackDropped;
      if (nSelected == nHalf) return c.m_clrDropDownBackHighlight;
      return clrBack;
    };
    // Tests the states in the same order as halfBack, so that a half's symbol and its back belong
    // to the same state.
    auto halfMarker = [&](int nHalf) -> COLORREF {
      if (!bEnabled) return c.m_clrDropDownMarkerDisabled;
      if (nPressed == nHalf) return c.m_clrDropDownMarkerDropped;
      if (nSelected == nHalf) return c.m_clrDropDownMarkerHighlight;
      return c.m_clrDropDownMarkerNormal;
    };
    pDC->FillSolidRect(rcUp, halfBack(CKTPControlEdit::ktpStateSpinUp));
    pDC->FillSolidRect(rcDown, halfBack(CKTPControlEdit::ktpStateSpinDown));
    CPoint pt;
    ::GetCursorPos(&pt);
    CKTPCommandBar* pBar = pControl->GetParent();
    if (pBar && ::IsWindow(pBar->GetSafeHwnd())) ::ScreenToClient(pBar->GetSafeHwnd(), &pt);
    // The lines follow the cursor's real position, not the selection: they appear over either half
    // and are missing when the field is selected by other means. They come after the fills, which
    // would cover them.
    if (bEnabled && rcSpin.PtInRect(pt)) {
      const COLORREF clrLine = c.m_clrDropDownBorderDropped;
      pDC->FillSolidRect(rcSpin.left, rcSpin.top, 1, rcSpin.Height(), clrLine);
      pDC->FillSolidRect(rcSpin.left, nMiddle, rcSpin.Width(), 1, clrLine);
    }
    // Moves both halves off the line at their left before the symbols are centred in them.
    rcUp.OffsetRect(1, 0);
    rcDown.OffsetRect(1, 0);
    DrawSymbol(pDC, 76, CentredSquare(rcUp, 12), halfMarker(CKTPControlEdit::ktpStateSpinUp));
    DrawSymbol(pDC, 77, CentredSquare(rcDown, 12), halfMarker(CKTPControlEdit::ktpStateSpinDown));
  }

  DrawEditBuddyButton(pDC, pControl, nSelected, nPressed, bEnabled);
  pDC->RestoreDC(nSaved);
  return CSize(0, 0);
}

// ---------------------------------------------------------------------------
// Check and radio marks.

void CKTPCommandBarsOffice2013Theme::GetCheckBoxColors(COLORREF& clrMark, COLORREF& clrBack, COLORREF& clrBorder,
                                                      BOOL bSelected, BOOL bPressed, BOOL bEnabled) {
  const CKTPColorSetStateCheckBox& b = m_csCheckBox;
  if (!bEnabled) {
    clrMark = b.m_clrMarkDisabled;
    clrBack = b.m_clrBackDisabled;
    clrBorder = b.m_clrBorderDisabled;
  } else if (bSelected && bPressed) {
    clrMark = b.m_clrMarkPushed;
    clrBack = b.m_clrBackPushed;
    clrBorder = b.m_clrBorderPushed;
  } else if (bSelected || bPressed) {
    clrMark = b.m_clrMarkHighlight;
    clrBack = b.m_clrBackHighlight;
    clrBorder = b.m_clrBorderHighlight;
  } else {
    clrMark = b.m_clrMark;
    clrBack = b.m_clrBack;
    clrBorder = b.m_clrBorder;
  }
}

CSize CKTPCommandBarsOffice2013Theme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected,
                                                      BOOL bPressed, int nChecked, BOOL bEnabled) {
  const CSize sz = KTPDpiHelper()->ScaleSize(CSize(13, 13));
  if (!bDraw || !pDC) return sz;
  // The base takes over just when the option is on, a theme object exists and it reports ready;
  // the pointer is tested before it is used. Otherwise the look's own colours are drawn below.
  if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
    return CKTPPaintManager::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
  COLORREF clrMark, clrBack, clrBorder;
  GetCheckBoxColors(clrMark, clrBack, clrBorder, bSelected, bPressed, bEnabled);
  FillAndFrame(pDC, rc, clrBack, clrBorder);
  // Any non-zero check value gets the same tick, so 2 is not told apart from 1 here.
  if (nChecked) DrawCheckBoxTick(pDC, rc, clrMark);
  return sz;
}

CSize CKTPCommandBarsOffice2013Theme::DrawCheckBoxControlMark(CDC* pDC, CKTPControl* pControl, CRect rc,
                                                             BOOL bDraw) {
  const CSize sz = KTPDpiHelper()->ScaleSize(CSize(13, 13));
  if (!bDraw || !pDC || !pControl) return sz;
  if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
    return CKTPCommandBarsModernUITheme::DrawCheckBoxControlMark(pDC, pControl, rc, bDraw);
  const BOOL bSelected = pControl->GetSelected(), bPressed = pControl->GetPressed();
  COLORREF clrMark, clrBack, clrBorder;
  GetCheckBoxColors(clrMark, clrBack, clrBorder, bSelected, bPressed, pControl->GetEnabled());
  // In the caption the box changes its back and border just while selected or pressed. With both,
  // the two share the pressed colour; with one, the hot back keeps a border in the pressed colour.
  if (IsCaptionControl(pControl) && (bSelected || bPressed)) {
    if (bSelected && bPressed) {
      clrBack = clrBorder = m_clrCaptionPressedBack;
    } else {
      clrBack = m_clrCaptionHotBack;
      clrBorder = m_clrCaptionPressedBack;
    }
  }
  FillAndFrame(pDC, rc, clrBack, clrBorder);
  if (pControl->GetChecked()) {
    // DrawCheckMarkInRect has no argument for selection, so the scope has to be alive around the
    // call; without it a selected box would get the mark colour left by an outer row.
    CCheckMarkRowScope row(this, bSelected);
    CRect rcMark = rc;
    DrawCheckMarkInRect(pDC, rcMark, pControl->GetType() == ktpControlRadioButton, pControl->GetEnabled());
  }
  return sz;
}

CSize CKTPCommandBarsOffice2013Theme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected,
                                                         BOOL bPressed, int nChecked, BOOL bEnabled) {
  const CSize sz = KTPDpiHelper()->ScaleSize(CSize(13, 13));
  if (!bDraw || !pDC) return sz;
  if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
    return CKTPPaintManager::DrawRadioButtonMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
  COLORREF clrMark, clrBack, clrBorder;
  GetCheckBoxColors(clrMark, clrBack, clrBorder, bSelected, bPressed, bEnabled);
  // The circle takes the shorter side and keeps to the top left corner: a rectangle of 16 x 13
  // gives a circle of 13, not an ellipse.
  const int n = std::min(rc.Width(), rc.Height());
  DrawAntialiasedCircle(pDC, rc.left, rc.top, rc.left + n, rc.top + n, clrBorder, clrBack);
  if (nChecked) DrawAntialiasedCircle(pDC, rc.left + 4, rc.top + 4, rc.left + 9, rc.top + 9, clrMark, clrMark);
  return sz;
}

// The visual-style look's fields and small buttons: the edit frame, the
// combo box's drop-down button, the spin buttons and the MDI buttons of a
// menu bar.
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"
#include "toolkit/themes/nativexp/KTPNativeXPParts.h"

using namespace ktp_nativexp;

void CKTPCommandBarsNativeXPTheme::DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected) {
  CKTPWinThemeWrapper* pCombo = m_pThemes[kComboBox];
  if (!pCombo->IsAppThemed()) {
    CKTPCommandBarsOffice2000Theme::DrawEditFrame(pDC, rc, bEnabled, bSelected);
    return;
  }
  if (!pDC) return;
  COLORREF clr = 0;
  // The frame takes the border colour of the drop-down button, enabled or disabled, so that field
  // and button match. Selection doesn't change it.
  if (FAILED(pCombo->GetThemeColor(kCpDropDownButton, bEnabled ? kPushNormal : kPushDisabled, kTmtBorderColor, &clr)))
    clr = GetIndexedColor(COLOR_BTNSHADOW);
  // The same colour on all sides makes a flat outline; the inside is left untouched.
  pDC->Draw3dRect(rc, clr, clr);
}

// The button reaches two pixels further left than rc and stays one pixel inside it on the other
// sides: (100, 0)-(117, 20) becomes (98, 1)-(116, 19).
void CKTPCommandBarsNativeXPTheme::DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected,
                                                           BOOL bDropped) {
  if (!m_pThemes[kComboBox]->IsAppThemed()) {
    CKTPCommandBarsOffice2000Theme::DrawComboDropDownButton(pDC, rc, bEnabled, bSelected, bDropped);
    return;
  }
  // The button covers the field's frame on the left, so the field's own
  // frame, drawn after it, closes round both.
  const CRect rcButton(rc.left - 2, rc.top + 1, rc.right - 1, rc.bottom - 1);
  // The first match wins: a disabled button ignores an open list, and an open list outranks the
  // hot state.
  const int nState = !bEnabled ? kPushDisabled : bDropped ? kPushPressed : bSelected ? kPushHot : kPushNormal;
  DrawPart(kComboBox, pDC, kCpDropDownButton, nState, rcButton);
}

void CKTPCommandBarsNativeXPTheme::DrawSpinButtons(CDC* pDC, CKTPControlEdit* pControl) {
  if (!IsBarsThemed()) {
    CKTPCommandBarsOffice2000Theme::DrawSpinButtons(pDC, pControl);
    return;
  }
  if (!pDC || !pControl) return;
  const CRect rcSpin = pControl->GetSpinButtonsRect();
  if (rcSpin.IsRectEmpty()) return;
  // Both halves meet at nMiddle, so there is no gap. An odd height gives the extra pixel to the
  // lower half: from 1 to 20 the middle is 10.
  const int nMiddle = (rcSpin.top + rcSpin.bottom) / 2;
  const BOOL bEnabled = pControl->GetEnabled();
  // Kept as numbers, not flags, because the values tell which half is meant.
  const int nSelected = pControl->GetSelected();
  const int nPressed = pControl->GetPressed();
  // A pressed half shows as pressed only while something in the control is selected. If the up
  // half is pressed and the down half selected, up is drawn pressed and down hot.
  auto state = [&](int nHalf) {
    if (!bEnabled) return kPushDisabled;
    if (nSelected && nPressed == nHalf) return kPushPressed;
    if (nSelected == nHalf) return kPushHot;
    return kPushNormal;
  };
  DrawPart(kSpin, pDC, kSpnpUp, state(CKTPControlEdit::ktpStateSpinUp),
           CRect(rcSpin.left, rcSpin.top, rcSpin.right, nMiddle));
  DrawPart(kSpin, pDC, kSpnpDown, state(CKTPControlEdit::ktpStateSpinDown),
           CRect(rcSpin.left, nMiddle, rcSpin.right, rcSpin.bottom));
}

void CKTPCommandBarsNativeXPTheme::DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl) {
  if (pDC && pControl && m_pThemes[kWindow]->IsAppThemeReady()) {
    const int nId = pControl->GetID();
    // Any command other than restore and minimise gets the close button.
    const int nPart = nId == kMdiRestoreCommand    ? kWpMdiRestoreButton
                      : nId == kMdiMinimizeCommand ? kWpMdiMinButton
                                                   : kWpMdiCloseButton;
    // Unlike the spin buttons, a pressed button here needs no selection to look pressed.
    const int nState = !pControl->GetEnabled() ? kPushDisabled
                       : pControl->GetPressed() ? kPushPressed
                       : pControl->GetSelected() ? kPushHot
                                                 : kPushNormal;
    if (DrawPart(kWindow, pDC, nPart, nState, pControl->GetRect())) return;
  }
  // Also reached when the part couldn't be drawn, so the button still gets its inherited glyph.
  CKTPCommandBarsOffice2000Theme::DrawMDIButtonGlyph(pDC, pControl);
}

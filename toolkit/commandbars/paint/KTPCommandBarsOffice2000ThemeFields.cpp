// The default look's edit and combo fields: the sunken field, its frame,
// the drop-down button and the spin buttons. The base measures the
// controls and draws their labels.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

// The field's inside, less its one-pixel frame.
CRect Inside(CRect rc) {
  rc.DeflateRect(1, 1);
  return rc;
}

}  // namespace

// Measuring, and calls without a DC or a control, go straight to the base. When drawing, the base
// goes first and the field is painted over its result: background, text, button and finally the
// frame, which has to lie on top of the edges of the others.
CSize CKTPCommandBarsOffice2000Theme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  if (!bDraw || !pDC || !pControl) return CKTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
  // The icon font is selected before the base call and stays for DrawComboText, so the label and
  // the field's text use the same font.
  CFont* pOldFont = pDC->SelectObject(GetIconFont());
  CKTPPaintManager::DrawComboBoxControl(pDC, pControl, TRUE);
  const CRect rc = pControl->GetRect();
  const CRect rcField(rc.left + pControl->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  const CRect rcButton(rc.right - pControl->GetDropDownButtonWidth(), rc.top, rc.right, rc.bottom);
  const BOOL bEnabled = pControl->GetEnabled();
  const BOOL bSelected = pControl->GetSelected();
  // A disabled field is not filled, so the background already there shows through.
  if (bEnabled) pDC->FillSolidRect(Inside(rcField), GetEditBackgroundColor(pControl));
  // The text may run up to rcButton.left + 1, which is exactly where DrawComboDropDownButton
  // starts the button's face.
  pControl->DrawComboText(pDC, CRect(rcField.left + 3, rc.top + 1, rcButton.left + 1, rc.bottom - 1));
  DrawComboDropDownButton(pDC, rcButton, bEnabled, bSelected, pControl->GetDroppedState());
  DrawEditFrame(pDC, rcField, bEnabled, bSelected);
  if (pOldFont) pDC->SelectObject(pOldFont);
  return CSize(0, 0);
}

CSize CKTPCommandBarsOffice2000Theme::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  if (!bDraw || !pDC || !pControl) return CKTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
  CKTPPaintManager::DrawEditControl(pDC, pControl, TRUE);
  const CRect rc = pControl->GetRect();
  const CRect rcField(rc.left + pControl->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  const BOOL bEnabled = pControl->GetEnabled();
  // Kept as an integer because DrawEditFrame tells the keyboard values 2 and 3 from the mouse's 1.
  const int nSelected = pControl->GetSelected();
  if (bEnabled) pDC->FillSolidRect(Inside(rcField), GetEditBackgroundColor(pControl));
  // The icon, spin buttons and buddy button follow the frame, so they are not cut by it where they
  // meet.
  DrawEditFrame(pDC, rcField, bEnabled, nSelected);
  pControl->DrawEditIcon(pDC, CRect(rcField.left + 3, rc.top + 1, rc.right - 3, rc.bottom - 1));
  if (pControl->IsSpinButtonsVisible()) DrawSpinButtons(pDC, pControl);

  DrawEditBuddyButton(pDC, pControl, nSelected, pControl->GetPressed(), bEnabled);
  return CSize(0, 0);
}

// An enabled field shows the outer sunken ring only while selected; its inner ring takes the face
// colour. A disabled field has just the inner ring, darker under keyboard selection. Callers fill
// the field beforehand, so no fill colour is given here.
void CKTPCommandBarsOffice2000Theme::DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected) {
  if (!pDC) return;
  if (bEnabled) {
    if (bSelected) DrawSunken(pDC, rc);
    rc.DeflateRect(1, 1);
    DrawRectangleIndexed(pDC, rc, COLOR_3DFACE, -1);
    return;
  }
  rc.DeflateRect(1, 1);
  DrawRectangleIndexed(pDC, rc, bSelected == 2 || bSelected == 3 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT, -1);
}

void CKTPCommandBarsOffice2000Theme::DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected,
                                                             BOOL bDropped) {
  if (!pDC) return;
  // The button is inset within the field: rc from 80 to 97 and 0 to 22 gives a face from 81 to 95
  // and 2 to 20.
  CRect rcButton(rc.left + 1, rc.top + 2, rc.right - 2, rc.bottom - 2);
  if (bEnabled) {
    DrawRectangleIndexed(pDC, rcButton, COLOR_3DFACE, COLOR_3DFACE);
    if (bDropped) {
      // The column left of the face still shows the field's background, so it is filled to make
      // the button one column wider while it is open or hovered.
      pDC->FillSolidRect(rcButton.left - 1, rcButton.top, 1, rcButton.Height(), GetIndexedColor(COLOR_3DFACE));
      DrawSunken(pDC, rcButton);
      // The frame is already drawn, so this shift moves only the arrow, which sinks with the
      // button.
      rcButton.OffsetRect(1, 1);
    } else if (bSelected) {
      pDC->FillSolidRect(rcButton.left - 1, rcButton.top, 1, rcButton.Height(), GetIndexedColor(COLOR_3DFACE));
      DrawRaised(pDC, rcButton);
    } else {
      Draw3dRectIndexed(pDC, rcButton, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
    }
  }
  // A disabled button consists of this arrow alone, without face or frame.
  DrawDropDownArrowGlyph(pDC, rcButton, GetIndexedColor(COLOR_BTNTEXT));
}

void CKTPCommandBarsOffice2000Theme::DrawSpinButtons(CDC* pDC, CKTPControlEdit* pControl) {
  if (!pDC || !pControl) return;
  CRect rcSpin = pControl->GetSpinButtonsRect();
  if (rcSpin.IsRectEmpty()) return;
  // The two halves share the middle line. With rcSpin from 0 to 21 vertically the middle is 10,
  // giving 1 to 10 for up and 10 to 20 for down.
  const int nMiddle = (rcSpin.top + rcSpin.bottom) / 2;
  CRect rcUp(rcSpin.left + 1, rcSpin.top + 1, rcSpin.right - 1, nMiddle);
  const CRect rcDown(rcSpin.left + 1, nMiddle, rcSpin.right - 1, rcSpin.bottom - 1);
  const BOOL bEnabled = pControl->GetEnabled();
  const COLORREF clrWindow = GetIndexedColor(COLOR_WINDOW);
  const COLORREF clrShadow = GetIndexedColor(COLOR_BTNSHADOW);
  if (bEnabled && pControl->GetSelected()) {
    pDC->FillSolidRect(rcSpin, GetIndexedColor(COLOR_3DFACE));
    const int nPressed = pControl->GetPressed();
    const BOOL bUp = nPressed == CKTPControlEdit::ktpStateSpinUp;
    const BOOL bDown = nPressed == CKTPControlEdit::ktpStateSpinDown;
    // Swapping the two colours turns the raised frame into a sunken one for the half being
    // pressed.
    pDC->Draw3dRect(rcUp, bUp ? clrShadow : clrWindow, bUp ? clrWindow : clrShadow);
    pDC->Draw3dRect(rcDown, bDown ? clrShadow : clrWindow, bDown ? clrWindow : clrShadow);
  } else if (bEnabled) {
    rcSpin.DeflateRect(1, 1);
    DrawRectangleIndexed(pDC, rcSpin, COLOR_WINDOW, COLOR_3DFACE);
  }
  // Done after the frames, so it affects only the arrow's centre: for 1 to 10 the rounded middle
  // moves from 5 to 6.
  rcUp.bottom += 1;
  const COLORREF clrArrow = GetIndexedColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int n = KTPDpiHelper()->ScaleX(12);
  auto centred = [n](const CRect& rc) {
    const int x = (rc.left + rc.right) / 2 - n / 2, y = (rc.top + rc.bottom) / 2 - n / 2;
    return CRect(x, y, x + n, y + n);
  };
  DrawSymbol(pDC, 76, centred(rcUp), clrArrow);
  DrawSymbol(pDC, 77, centred(rcDown), clrArrow);
}

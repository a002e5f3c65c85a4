// The default look's edit and combo fields: the sunken field, its frame,
// the drop-down button and the spin buttons. The base measures the
// controls and draws their labels.
#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/common/system/KTPDpi.h"

CSize CKTPCommandBarsOffice2000Theme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  return CKTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
}

CSize CKTPCommandBarsOffice2000Theme::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  return CKTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
}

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
  CRect rcButton(rc.left + 1, rc.top + 2, rc.right - 2, rc.bottom - 2);
  if (bEnabled) {
    DrawRectangleIndexed(pDC, rcButton, COLOR_3DFACE, COLOR_3DFACE);
    if (bDropped) {
      pDC->FillSolidRect(rcButton.left - 1, rcButton.top, 1, rcButton.Height(), GetIndexedColor(COLOR_3DFACE));
      DrawSunken(pDC, rcButton);
      rcButton.OffsetRect(1, 1);
    } else if (bSelected) {
      pDC->FillSolidRect(rcButton.left - 1, rcButton.top, 1, rcButton.Height(), GetIndexedColor(COLOR_3DFACE));
      DrawRaised(pDC, rcButton);
    } else {
      Draw3dRectIndexed(pDC, rcButton, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
    }
  }
  DrawDropDownArrowGlyph(pDC, rcButton, GetIndexedColor(COLOR_BTNTEXT));
}

void CKTPCommandBarsOffice2000Theme::DrawSpinButtons(CDC* /*pDC*/, CKTPControlEdit* /*pControl*/) {}

// The flat look's edit and combo fields with their buttons, and the check
// and radio marks. The base measures the fields and draws their labels.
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
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

using ktp_paint_detail::BarPosition;
using ktp_paint_detail::BarType;
using ktp_paint_detail::CentredSquare;
using ktp_themes_detail::IsKeyboardState;

namespace {

// A spare colour of the look, or the DC's text colour while it is unset.
COLORREF SpareOrText(CDC* pDC, COLORREF clr) { return clr == static_cast<COLORREF>(-1) ? pDC->GetTextColor() : clr; }

}  // namespace

// With bDraw set and both pointers valid the result is (0, 0): the size comes only from the
// measuring call, which goes straight to the base. When drawing, the base runs first and the field
// is painted afterwards, so whatever the base puts in the field area is covered.
CSize CKTPCommandBarsOfficeXPTheme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  if (!bDraw || !pDC || !pControl) return CKTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
  CFont* pOldFont = pDC->SelectObject(GetIconFont());
  CKTPPaintManager::DrawComboBoxControl(pDC, pControl, TRUE);
  const CRect rc = pControl->GetRect();
  const int nLabel = pControl->GetLabelWidth();
  // The box starts where the label ends, and the button is cut from its right end. With a control
  // from 10 to 110, a label of 30 and a button of 15, the box is 40 to 110, the button 95 to 110
  // and the text 43 to 95.
  const CRect rcBox(rc.left + nLabel, rc.top, rc.right, rc.bottom);
  CRect rcButton(rc.right - pControl->GetDropDownButtonWidth(), rc.top, rc.right, rc.bottom);
  const CRect rcText(rc.left + nLabel + 3, rc.top + 1, rcButton.left, rc.bottom - 1);
  const COLORREF clrBack = GetEditBackgroundColor(pControl);
  const BOOL bEnabled = pControl->GetEnabled();
  const int nSelected = pControl->GetSelected();
  const BOOL bDropped = pControl->GetDroppedState();
  const BOOL bPopupBar = BarType(pControl) == ktpBarTypePopup;

  // A disabled field starts one pixel further right than the box. A keyboard selection still shows
  // on it, as the frame then takes colour 32 instead of 40.
  if (!bEnabled) {
    const CRect rcField(rcBox.left + 1, rcBox.top, rcBox.right, rcBox.bottom);
    pDC->FillSolidRect(rcField, clrBack);
    DrawRectangleIndexed(pDC, rcField, IsKeyboardState(nSelected) ? 32 : 40, -1);
    rcButton.DeflateRect(1, 1);
  } else {
    // The field's inside reaches one pixel into the button.
    pDC->FillSolidRect(CRect(rcBox.left + 1, rcBox.top + 1, rcButton.left + 1, rcBox.bottom - 1), clrBack);
    // Each branch leaves rcButton one pixel smaller on all sides, because the arrow at the end is
    // centred in that inner rectangle.
    if (!nSelected) {
      DrawRectangleIndexed(pDC, rcBox, 53, -1);
      rcButton.DeflateRect(1, 1);
      if (bPopupBar)
        DrawRectangleIndexed(pDC, rcButton, COLOR_WINDOW, 53);
      else
        DrawRectangleColor(pDC, rcButton, clrBack, static_cast<COLORREF>(-1));
    } else {
      // The frame goes first and the button face over it, so the hot or dropped face covers the
      // frame at its end of the box. The button shrinks only after its full-size face is painted.
      DrawRectangleIndexed(pDC, rcBox, 32, -1);
      DrawStateBackground(pDC, rcButton, nSelected, bDropped, TRUE, FALSE, FALSE, ktpBarTypeNormal,
                          BarPosition(pControl));
      rcButton.DeflateRect(1, 1);
    }
  }
  pControl->DrawComboText(pDC, rcText);
  // The first match wins: disabled, then dropped, then selected, then normal. An enabled field
  // that is both selected and dropped therefore gets 47, not 45.
  const int nArrow = !bEnabled ? 40 : bDropped ? 47 : nSelected ? 45 : 46;
  DrawDropDownArrowGlyph(pDC, rcButton, GetIndexedColor(nArrow));
  if (pOldFont) pDC->SelectObject(pOldFont);
  return CSize(0, 0);
}

// As with the combo box, a drawing call returns (0, 0) and a measuring call returns what the base
// works out. The order is field, icon, spin buttons, buddy button, each over the one before.
CSize CKTPCommandBarsOfficeXPTheme::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  if (!bDraw || !pDC || !pControl) return CKTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
  CKTPPaintManager::DrawEditControl(pDC, pControl, TRUE);
  const CRect rc = pControl->GetRect();
  const int nLabel = pControl->GetLabelWidth();
  const CRect rcBox(rc.left + nLabel, rc.top, rc.right, rc.bottom);
  const COLORREF clrBack = GetEditBackgroundColor(pControl);
  const BOOL bEnabled = pControl->GetEnabled();
  const int nSelected = pControl->GetSelected();
  const BOOL bSpin = pControl->IsSpinButtonsVisible();

  if (!bEnabled) {
    const CRect rcField(rcBox.left + 1, rcBox.top, rcBox.right, rcBox.bottom);
    pDC->FillSolidRect(rcField, clrBack);
    DrawRectangleIndexed(pDC, rcField, IsKeyboardState(nSelected) ? 32 : 40, -1);
  } else {
    // Without spin buttons the fill leaves one pixel for the frame on either side. With them it
    // stops 17 pixels short of the right edge: a box from 40 to 140 is filled from 41 to 123, and
    // the spin part is painted further down.
    pDC->FillSolidRect(rcBox.left + 1, rcBox.top + 1, rcBox.Width() - (bSpin ? 18 : 2), rcBox.Height() - 2, clrBack);
    DrawRectangleIndexed(pDC, rcBox, nSelected ? 32 : 53, -1);
  }
  // The icon has to follow the fill, which would otherwise cover it.
  pControl->DrawEditIcon(pDC, CRect(rc.left + nLabel + 3, rc.top + 1, rc.right - 3, rc.bottom - 1));

  // Hidden spin buttons become an empty rectangle, so one test skips both these and a visible pair
  // that has no area.
  CRect rcSpin = bSpin ? pControl->GetSpinButtonsRect() : CRect(0, 0, 0, 0);
  if (!rcSpin.IsRectEmpty()) {
    // An odd height gives the spare pixel to the lower half: from 0 to 21 the middle is 10, so up
    // gets 10 rows and down 11.
    const int nMiddle = (rcSpin.top + rcSpin.bottom) / 2;
    CRect rcUp(rcSpin.left, rcSpin.top, rcSpin.right, nMiddle);
    CRect rcDown(rcSpin.left, nMiddle, rcSpin.right, rcSpin.bottom);
    COLORREF clrGlyph = SpareOrText(pDC, m_clrEditText);
    if (!bEnabled) {
      clrGlyph = SpareOrText(pDC, m_clrEditTextGray);
    } else if (!nSelected) {
      DrawRectangleColor(pDC, rcSpin, clrBack, static_cast<COLORREF>(-1));
    } else {
      // Both halves get the hot colour, the pressed one is painted over it, and the left and
      // middle lines come last so that neither fill hides them.
      pDC->FillSolidRect(rcSpin, GetIndexedColor(31));
      const int nPressed = pControl->GetPressed();
      if (nPressed == CKTPControlEdit::ktpStateSpinUp) pDC->FillSolidRect(rcUp, GetIndexedColor(33));
      if (nPressed == CKTPControlEdit::ktpStateSpinDown) pDC->FillSolidRect(rcDown, GetIndexedColor(33));
      const COLORREF clrLine = GetIndexedColor(32);
      pDC->FillSolidRect(rcSpin.left, rcSpin.top, 1, rcSpin.Height(), clrLine);
      pDC->FillSolidRect(rcSpin.left, nMiddle, rcSpin.Width(), 1, clrLine);
    }
    // The halves are already painted, so these shifts move only the glyphs: both go one pixel
    // right, and the upper one also goes one down.
    rcUp.OffsetRect(1, 1);
    rcDown.OffsetRect(1, 0);
    DrawSymbol(pDC, 76, CentredSquare(rcUp, 12), clrGlyph);
    DrawSymbol(pDC, 77, CentredSquare(rcDown, 12), clrGlyph);
  }

  // An id of zero or less means no buddy button. The face is drawn before the picture is looked
  // up, so a missing bar, image manager or image costs only the picture.
  if (pControl->GetBuddyButtonId() > 0) {
    const CRect rcButton = pControl->GetBuddyButtonRect();
    // Hot and pressed are compared with the buddy's own state, so selecting the field or a spin
    // button does not light this button.
    DrawStateBackground(pDC, rcButton, nSelected == CKTPControlEdit::ktpStateBuddy,
                        pControl->GetPressed() == CKTPControlEdit::ktpStateBuddy, bEnabled, FALSE, FALSE,
                        ktpBarTypeNormal, ktpBarTop);
    CKTPCommandBar* pBar = pControl->GetParent();
    CKTPImageManager* pImages = pBar ? pBar->GetImageManager() : nullptr;
    if (CKTPImageManagerIcon* pImage = pImages ? pImages->GetImage(pControl->GetBuddyButtonId(), 16) : nullptr) {
      const CSize sz = AdjustIconSize(pImage, 16, 16, pControl, rcButton.Width(), rcButton.Height());
      const CPoint pt(rcButton.left + (rcButton.Width() - sz.cx) / 2,
                      rcButton.top + (rcButton.Height() - sz.cy) / 2);
      // Being pressed does not change the picture, only the face behind it. Disabled is tested
      // first and wins over hot.
      const int nState = !bEnabled                                     ? CKTPImageManagerIcon::stateDisabled
                         : nSelected == CKTPControlEdit::ktpStateBuddy ? CKTPImageManagerIcon::stateHot
                                                                       : CKTPImageManagerIcon::stateNormal;
      pImage->Draw(pDC, pt, nState, sz);
    }
  }
  return CSize(0, 0);
}

// ---------------------------------------------------------------------------
// Check and radio marks.

CSize CKTPCommandBarsOfficeXPTheme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                                     int nChecked, BOOL bEnabled) {
  // The scaled size is returned whether or not anything is drawn, so measuring needs no DC.
  const CSize sz = KTPDpiHelper()->ScaleSize(CSize(13, 13));
  if (!bDraw || !pDC) return sz;
  // The themed mark needs the option, the theme object and a theme that is ready. If one of them
  // is missing, the flat mark below is drawn.
  if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
    return CKTPPaintManager::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);

  // Selected and pressed together give the strong fill 33, and either one alone gives the lighter
  // 31. A disabled box gets a frame and no fill, so what lies under it stays visible.
  if (!bEnabled)
    DrawRectangleIndexed(pDC, rc, 35, -1);
  else if (bSelected && bPressed)
    DrawRectangleIndexed(pDC, rc, 32, 33);
  else if (bSelected || bPressed)
    DrawRectangleIndexed(pDC, rc, 32, 31);
  else
    DrawRectangleIndexed(pDC, rc, 52, COLOR_WINDOW);

  // A value of 2 is the indeterminate state: it keeps the tick but draws it in the disabled
  // colour, even on an enabled box.
  if (nChecked) DrawCheckBoxTick(pDC, rc, GetIndexedColor(bEnabled && nChecked != 2 ? COLOR_BTNTEXT : 35));
  return sz;
}

// Offsets are counted from the centre. In a 13-pixel box at the origin the centre is (6, 6), and
// the first stroke runs from (3, 5) through (5, 7) towards (10, 2). LineTo leaves out its end
// point, so that last pixel stays unpainted.
void CKTPCommandBarsOfficeXPTheme::DrawCheckBoxTick(CDC* pDC, CRect rc, COLORREF clr) {
  const CPoint c = rc.CenterPoint();
  const BOOL bMirror = CKTPDrawHelpers::IsContextRTL(pDC);
  // On a right-to-left DC the x offsets change sign, which cancels the mirroring of the DC and
  // keeps the tick in its usual shape.
  auto px = [&](int dx) { return bMirror ? c.x - dx : c.x + dx; };
  CKTPPenDC pen(pDC->GetSafeHdc(), clr);
  // Three strokes, one pixel apart, make the tick three pixels thick.
  for (int dy = 0; dy < 3; ++dy) {
    pDC->MoveTo(px(-3), c.y - 1 + dy);
    pDC->LineTo(px(-1), c.y + 1 + dy);
    pDC->LineTo(px(4), c.y - 4 + dy);
  }
}

// Size, themed path and state order are those of DrawCheckBoxMark, so the two marks line up and
// react alike.
CSize CKTPCommandBarsOfficeXPTheme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected,
                                                        BOOL bPressed, int nChecked, BOOL bEnabled) {
  const CSize sz = KTPDpiHelper()->ScaleSize(CSize(13, 13));
  if (!bDraw || !pDC) return sz;
  if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
    return CKTPPaintManager::DrawRadioButtonMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);

  int nFill = COLOR_WINDOW, nRim = 52;
  if (!bEnabled) {
    nFill = 51;
    nRim = 35;
  } else if (bSelected && bPressed) {
    nFill = 33;
    nRim = 32;
  } else if (bSelected || bPressed) {
    nFill = 31;
    nRim = 32;
  }
  // The shorter side gives the diameter, which keeps the mark round. A 20 by 13 rectangle yields a
  // 13-pixel circle at its left end.
  const int n = std::min(rc.Width(), rc.Height());
  DrawAntialiasedCircle(pDC, rc.left, rc.top, rc.left + n, rc.top + n, GetIndexedColor(nRim), GetIndexedColor(nFill));
  if (nChecked) {
    const COLORREF clr = GetIndexedColor(bEnabled && nChecked != 2 ? COLOR_BTNTEXT : 35);
    // The dot covers 4 to 9 from the top left corner, which leaves four pixels on each side of it
    // in a 13-pixel mark.
    DrawAntialiasedCircle(pDC, rc.left + 4, rc.top + 4, rc.left + 9, rc.top + 9, clr, clr);
  }
  return sz;
}

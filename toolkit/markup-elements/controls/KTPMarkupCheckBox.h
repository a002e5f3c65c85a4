#pragma once
// CKTPMarkupCheckBox ("CheckBox"): a toggle button drawn as a 13-pixel box
// (at 96 DPI) at its left edge, vertically centred, whatever its padding,
// with its content to the right of it (16 pixels plus the left padding
// in). The box is the visual style's check box (unchecked, checked or
// mixed, each normal, hot, pressed or disabled) or, without a visual style,
// the classic one. It keeps the toggle button's cycle.
//
// The functions below are what the check box and the radio button share:
// the layout beside the box, the box's drawing and the focus rectangle
// around the content area.

#include "toolkit/markup-elements/controls/KTPMarkupToggleButton.h"

class CKTPMarkupCheckBox : public CKTPMarkupToggleButton {
  DECLARE_MARKUPCLASS(CKTPMarkupCheckBox)

 public:
  CKTPMarkupCheckBox() = default;

  // ---- operations of the bases ----
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  void OnRenderFocusVisual(CKTPMarkupDrawingContext* pDC) override;
  // The padding, 16 pixels and the content, at least 13 pixels high; the
  // padding alone without content.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

 protected:
  DECLARE_DISPATCH_MAP()
};

// The visual style's check-box state: 1 to 4 (normal, hot, pressed,
// disabled) unchecked, plus 4 checked, plus 8 mixed.
int KTPMarkupCheckBoxThemeState(BOOL bEnabled, BOOL bPressed, BOOL bHot, int nChecked);
// The radio button's: plus 4 for checked and for indeterminate alike.
int KTPMarkupRadioButtonThemeState(BOOL bEnabled, BOOL bPressed, BOOL bHot, int nChecked);

// Opens the button's theme again, then measures its content beside the
// box: the padding, 16 pixels and the content, at least 13 pixels high. A
// check box without content asks for its padding alone, a radio button
// without content for the padding, the box's 16 pixels and 13 in height.
SIZE KTPMarkupMeasureBesideBox(CKTPMarkupToggleButton* pButton, CKTPMarkupDrawingContext* pDC, int cxAvailable,
                               int cyAvailable, BOOL bRadio);
// The content over the whole height, right of the box and inside the padding.
SIZE KTPMarkupArrangeBesideBox(CKTPMarkupToggleButton* pButton, int cx, int cy);
// The box, themed or classic; a radio button's round box over a copy of
// what lies beneath it.
void KTPMarkupRenderBox(CKTPMarkupToggleButton* pButton, CKTPMarkupDrawingContext* pDC, BOOL bRadio);
// With content: a focus rectangle around the area right of the box.
void KTPMarkupRenderBoxFocus(CKTPMarkupToggleButton* pButton, CKTPMarkupDrawingContext* pDC);

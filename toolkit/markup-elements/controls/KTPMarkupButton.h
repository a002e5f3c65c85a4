#pragma once
// CKTPMarkupButton ("Button"): the push button.
//
// It draws the visual style's push button (normal, hot, pressed, disabled)
// over a copy of what lies beneath it, or, when the application has no
// visual style or the markup gives it a "Background", a classic raised
// frame: in the system's colours, or in light, shadow and dark shades
// derived from the background's colour. Its content sits inside the
// padding and a 4-pixel margin (at 96 DPI); a classic-drawn button moves
// its content one pixel down and right while pressed, a themed one does
// not. With the keyboard focus it draws a focus rectangle 3 pixels inside
// its edge.

#include "toolkit/markup-elements/controls/KTPMarkupButtonBase.h"

class CKTPMarkupButton : public CKTPMarkupButtonBase {
  DECLARE_MARKUPCLASS(CKTPMarkupButton)

 public:
  CKTPMarkupButton() = default;

  // ---- operations of the bases ----
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  void OnRenderFocusVisual(CKTPMarkupDrawingContext* pDC) override;
  // Opens the theme again, then the content's size plus padding and 8
  // pixels each way.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // The visual style's push-button state for the button's state: 4
  // disabled, 3 pressed, 2 hot, 1 normal.
  static int ThemeState(BOOL bEnabled, BOOL bPressed, BOOL bHot);

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // TRUE when drawn classic: a Background, or no visual style.
  BOOL IsClassic();
  void RenderThemed(CKTPMarkupDrawingContext* pDC, RECT rc);
  void RenderClassicFrame(CKTPMarkupDrawingContext* pDC, COLORREF clrLight, COLORREF clrShadow, COLORREF clrDark);
};

// The classic frame's shades of a background colour (alpha ignored), as
// the HSL helpers give them: the light one halfway to white, the shadow one
// at two thirds of the luminance, the dark one the shadow halved.
struct KTPMARKUPBUTTONSHADES {
  COLORREF clrLight;
  COLORREF clrShadow;
  COLORREF clrDark;
};
KTPMARKUPBUTTONSHADES KTPMarkupButtonShades(COLORREF clrBackground);

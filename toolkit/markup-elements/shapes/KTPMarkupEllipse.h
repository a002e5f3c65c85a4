#pragma once
// CKTPMarkupEllipse ("Ellipse"): the ellipse inscribed in the render area,
// filled and outlined in one call of the drawing context.
//
// It asks for no size of its own ((0, 0); with Stretch, the bounded parts
// of the available size): its size comes from Width and Height or from its
// arrangement. It is hit inside the ellipse only; an ellipse too thin to
// have a half-axis of a whole pixel is hit anywhere in its area.

#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"

class CKTPMarkupEllipse : public CKTPMarkupShape {
  DECLARE_MARKUPCLASS(CKTPMarkupEllipse)

 public:
  CKTPMarkupEllipse() = default;

  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  CKTPMarkupInputElement* HitTestCore(int x, int y) override;
};

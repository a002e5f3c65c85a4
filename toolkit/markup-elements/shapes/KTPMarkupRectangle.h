#pragma once
// CKTPMarkupRectangle ("Rectangle"): a filled rectangle with a stroke lying
// inside its render area, its corners rounded when RadiusX and RadiusY are
// both positive.
//
// It measures as the ellipse does (its size comes from Width and Height or
// its arrangement) and is hit anywhere in its render area. The fill is the
// render area less half the stroke on every side; the stroke is a frame
// as wide as StrokeThickness inside the render area. A radius is limited to
// half the side less the stroke. A negative StrokeThickness draws no stroke
// (it would otherwise grow the fill past the element's area).
//
// Scripts see "RadiusX" (600) and "RadiusY" (601), 0 when unset.

#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"
#include "toolkit/markup/render/gdi/KTPMarkupCornerRadii.h"

class CKTPMarkupRectangle : public CKTPMarkupShape {
  DECLARE_MARKUPCLASS(CKTPMarkupRectangle)

 public:
  // What one render draws, computed from the properties and the render size.
  struct RenderGeometry {
    // The stroke's width (0: no frame) and the rectangle it frames.
    int nThickness = 0;
    RECT rcFrame = {};
    // Filled when Fill is set and it is not empty.
    BOOL bFill = FALSE;
    RECT rcFill = {};
    // Square corners when FALSE.
    BOOL bRounded = FALSE;
    CKTPMarkupCornerRadii radii;
  };

  CKTPMarkupRectangle() = default;

  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;

  // FALSE when a render draws nothing (no brushes, or no area).
  BOOL GetRenderGeometry(RenderGeometry* pGeometry) const;

  static CKTPMarkupDependencyProperty* m_pRadiusXProperty;
  static CKTPMarkupDependencyProperty* m_pRadiusYProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetRadiusXForDispatch() { return GetIntValue(m_pRadiusXProperty, 0); }
  void SetRadiusXForDispatch(long nValue) { SetIntValue(m_pRadiusXProperty, nValue); }
  long GetRadiusYForDispatch() { return GetIntValue(m_pRadiusYProperty, 0); }
  void SetRadiusYForDispatch(long nValue) { SetIntValue(m_pRadiusYProperty, nValue); }
};

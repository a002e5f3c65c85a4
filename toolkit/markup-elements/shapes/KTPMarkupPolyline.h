#pragma once
// CKTPMarkupPolyline ("Polyline"): connected lines through its Points,
// stroked as an open figure; with a Fill, the figure closed and filled
// without a stroke is painted after (over) the line.
//
// It asks for the room from the origin to its far point (the full extent
// where points are negative); a flat polyline with a Stroke gets half the
// stroke across itself. With Stretch, the points' integer box is mapped
// onto the render size (an axis without extent keeps its coordinates).

#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"

class CKTPMarkupPointCollection;

class CKTPMarkupPolyline : public CKTPMarkupShape {
  DECLARE_MARKUPCLASS(CKTPMarkupPolyline)

 public:
  CKTPMarkupPolyline() = default;

  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;

  // NULL when unset.
  CKTPMarkupPointCollection* GetPoints() const;

  // Polyline's own "Points" (the polygon registers another of that name).
  static CKTPMarkupDependencyProperty* m_pPointsProperty;
};

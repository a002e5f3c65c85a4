#pragma once
// CKTPMarkupPolygon ("Polygon"): the closed figure through its Points,
// filled and outlined in one call of the drawing context.
//
// It asks for the room from the origin to its far point (the full extent
// where points are negative), or with Stretch the bounded parts of the
// available size, onto which the points' integer box is then mapped (an
// axis without extent keeps its coordinates).
//
// Scripts see "Points" (600) as text: each point "x y" written with %g,
// points joined by ", " ("0 0, 10.5 0"), the empty text when unset. A
// written text is read as markup reads a point list, scaled to the
// context's DPI; text that does not read raises E_INVALIDARG and changes
// nothing.

#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"

class CKTPMarkupPointCollection;

class CKTPMarkupPolygon : public CKTPMarkupShape {
  DECLARE_MARKUPCLASS(CKTPMarkupPolygon)

 public:
  CKTPMarkupPolygon() = default;

  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;

  // NULL when unset.
  CKTPMarkupPointCollection* GetPoints() const;

  // Polygon's own "Points" (the polyline registers another of that name).
  static CKTPMarkupDependencyProperty* m_pPointsProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  BSTR GetPointsForDispatch();
  void SetPointsForDispatch(LPCWSTR lpszPoints);
};

// The text scripts read for a point list: "x y" pairs joined by ", ", each
// number as %g writes it.
CString KTPMarkupFormatPoints(const CKTPMarkupPointCollection* pPoints);

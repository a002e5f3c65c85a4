#pragma once
// Geometry far outside the visible area, cut down to what can show before
// GDI or GDI+ sees it (how far counts as far, and the pen widths, are
// KTPMarkupSystemBounds.h's).
//
// GDI rasterises a shape whole before it clips it: its time (and, in some
// implementations, memory) grows with how far the shape reaches, and beyond
// 2^27 it refuses coordinates altogether. GDI+ fares no better: Wine's
// flattens curves by recursion that never ends on coordinates far out (the
// thread's stack overflows), and draws nothing of a line across 10^30. Markup may give a path or a point
// list coordinates up to the float range. So a shape that reaches more than
// a margin past the clip box is flattened and clipped here to a guard box,
// the clip box grown by half the pen and a little more, and only that is
// drawn: every pixel inside the clip box comes out as GDI would have drawn
// it (Bezier pieces that cannot reach the guard box become their chords,
// which changes nothing inside it; the edges the clipping adds lie outside
// the pen's reach). Curves are flattened to a quarter of a device pixel,
// however many of them a unit makes under a world transform, and only where
// they may show: every piece that cannot reach the box is one chord, so an
// outline many thousand times the clip's size costs a few points per
// halving near the box. Shapes within the margin are drawn by GDI
// unchanged.

#include <windows.h>

#include <gdiplus.h>

#include <vector>

class CKTPMarkupSystemBounds;
struct MARKUP_POINTF;

// The guard box: the clip box grown by a margin (device-independent
// doubles, logical units of the DC).
struct CKTPMarkupGuardBox {
  double left, top, right, bottom;
};

class CKTPMarkupGuardedFigures {
 public:
  // The guard box for the clip box of the bounds (in the drawing's
  // coordinates) and a pen of dPenWidth (0: none). An empty clip box keeps
  // nothing: every figure added is dropped.
  CKTPMarkupGuardedFigures(const CKTPMarkupSystemBounds& clip, double dPenWidth);

  // The guard box: every point drawn lies within it.
  const CKTPMarkupGuardBox& GetBox() const { return m_box; }

  // Whether a shape within these bounds may go to GDI as it is.
  BOOL IsWithinReach(double dLeft, double dTop, double dRight, double dBottom) const;

  // Path points and types (the path-data encoding): Beziers flattened
  // where they may show, each figure kept with its close flag.
  void AddPath(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount);
  void AddPolygon(const POINT* pPoints, int nCount, BOOL bClosed);
  void AddPolygon(const Gdiplus::PointF* pPoints, int nCount, BOOL bClosed);
  // The ellipse inscribed in the rectangle, as four cubic quarters.
  void AddEllipse(const RECT& rc);
  // The same in doubles (left, top, right, bottom): an outline through the
  // middle of a pen lies half a pen inside its box, and under a world
  // transform half a unit is many pixels.
  void AddEllipse(double dLeft, double dTop, double dRight, double dBottom);

  // Fills every figure (closed or not) as one poly-polygon with the DC's
  // fill mode and the selected brush, no outline.
  void Fill(HDC hDC) const;
  // Strokes every figure with the selected pen (closed figures round to
  // their start).
  void Stroke(HDC hDC) const;
  // The same two drawings in floats, as path points and types (the
  // path-data encoding): the fill as closed figures, to be filled with the
  // alternate rule; the stroke as open runs.
  void GetFillPath(std::vector<Gdiplus::PointF>* pPoints, std::vector<BYTE>* pTypes) const;
  void GetStrokePath(std::vector<Gdiplus::PointF>* pPoints, std::vector<BYTE>* pTypes) const;

 private:
  struct Point {
    double x, y;
  };
  struct Figure {
    std::vector<Point> points;
    BOOL bClosed = FALSE;
  };

  std::vector<std::vector<Point>> FillPolygons() const;
  std::vector<std::vector<Point>> StrokeRuns() const;
  void BezierTo(Figure& figure, const Point& p0, const Point& p1, const Point& p2, const Point& p3, int nDepth);
  BOOL HullMisses(const Point* pPoints, int nCount) const;
  static Point Sane(double x, double y);
  std::vector<Point> ClipPolygon(const std::vector<Point>& polygon) const;

  CKTPMarkupGuardBox m_box = {};
  double m_dFlatness = 0.0;  // kFlatness device pixels, in the drawing's units
  int m_nDeepestSplit = 0;
  BOOL m_bNothingShows = FALSE;
  std::vector<Figure> m_figures;
};

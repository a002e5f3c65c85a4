/*
 * Turns path data that contains curves, or points continuing no open figure, into figures of
 * straight lines in two parallel vectors, one of points and one of types. IsPlainLines decides
 * first whether a rewrite is needed. If it is, one pass over the input tracks the current point
 * and whether a figure is open, while CFlattener appends the output and halves curves recursively.
 */
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusPath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/markup/render/paths/KTPMarkupPathData.h"

namespace {

struct Point {
  double x, y;
};

// NaN, the one value unequal to itself, becomes 0 and infinities become the largest float. Sums
// and products of these in double cannot overflow, and midpoints still fit a float.
double Sane(float f) { return f == f ? std::clamp(static_cast<double>(f), -double(FLT_MAX), double(FLT_MAX)) : 0.0; }

// A point that follows a closed figure without a new start fails the test: start, line, line with
// close, line gives FALSE at the fourth point. Type bits other than the kind and the close flag
// fail it too.
BOOL IsPlainLines(const BYTE* pTypes, int nCount) {
  BOOL bOpen = FALSE;
  for (int i = 0; i < nCount; ++i) {
    if ((pTypes[i] & ~(ktpMarkupPathPointTypeMask | ktpMarkupPathPointCloseSubpath)) != 0) return FALSE;
    const BYTE kind = pTypes[i] & ktpMarkupPathPointTypeMask;
    if (kind == ktpMarkupPathPointStart)
      bOpen = TRUE;
    else if (kind != ktpMarkupPathPointLine || !bOpen)
      return FALSE;
    if (pTypes[i] & ktpMarkupPathPointCloseSubpath) bOpen = FALSE;
  }
  return TRUE;
}

class CFlattener {
 public:
  CFlattener(double dFlatness, std::vector<Gdiplus::PointF>* pPoints, std::vector<BYTE>* pTypes)
      : m_dFlatness(dFlatness), m_pPoints(pPoints), m_pTypes(pTypes) {}

  void Add(const Point& p, BYTE type) {
    m_pPoints->push_back(Gdiplus::PointF(static_cast<float>(p.x), static_cast<float>(p.y)));
    m_pTypes->push_back(type);
  }

  // Split in halves until both control points lie within the flatness of
  // the chord, or the depth runs out.
  void BezierTo(const Point& p0, const Point& p1, const Point& p2, const Point& p3, int nDepth) {
    const double dx = p3.x - p0.x, dy = p3.y - p0.y;
    const double dLength = std::hypot(dx, dy);
    // The cross product over the chord length is the distance from the chord's line: for a chord
    // (0,0)-(10,0) and the point (5,4) it is 40 / 10 = 4. When both ends coincide there is no
    // line, so the distance from that end is used.
    auto deviation = [&](const Point& p) {
      return dLength > 0.0 ? std::fabs((p.x - p0.x) * dy - (p.y - p0.y) * dx) / dLength
                           : std::hypot(p.x - p0.x, p.y - p0.y);
    };
    // NaN fails the comparison and is split to the end of the depth, which
    // is bounded; the coordinates themselves are finite.
    if (nDepth >= kKTPMarkupMaxBezierDepth || (deviation(p1) <= m_dFlatness && deviation(p2) <= m_dFlatness)) {
      // Only the end is added; the start is already the last point in the output.
      Add(p3, ktpMarkupPathPointLine);
      return;
    }
    auto mid = [](const Point& a, const Point& b) { return Point{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; };
    const Point p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
    const Point p012 = mid(p01, p12), p123 = mid(p12, p23);
    const Point pMid = mid(p012, p123);
    // The first half must go first, so that the pieces come out in order along the curve.
    BezierTo(p0, p01, p012, pMid, nDepth + 1);
    BezierTo(pMid, p123, p23, p3, nDepth + 1);
  }

 private:
  double m_dFlatness;
  std::vector<Gdiplus::PointF>* m_pPoints;
  std::vector<BYTE>* m_pTypes;
};

}  // namespace

BOOL KTPMarkupFlattenPathForGdiPlus(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount, double dFlatness,
                                   std::vector<Gdiplus::PointF>* pFlatPoints, std::vector<BYTE>* pFlatTypes) {
  if (!pPoints || !pTypes || nCount <= 0 || IsPlainLines(pTypes, nCount)) return FALSE;
  pFlatPoints->clear();
  pFlatTypes->clear();
  CFlattener flattener(dFlatness > 0.0 ? dFlatness : 0.25, pFlatPoints, pFlatTypes);
  auto at = [pPoints](int i) { return Point{Sane(pPoints[i].x), Sane(pPoints[i].y)}; };
  BOOL bOpen = FALSE;
  Point current = {};
  for (int i = 0; i < nCount; ++i) {
    const BYTE kind = pTypes[i] & ktpMarkupPathPointTypeMask;
    int nLast = i;
    if (kind == ktpMarkupPathPointStart || (kind == ktpMarkupPathPointLine && !bOpen)) {
      current = at(i);
      flattener.Add(current, ktpMarkupPathPointStart);
      bOpen = TRUE;
    } else if (kind == ktpMarkupPathPointLine) {
      current = at(i);
      flattener.Add(current, ktpMarkupPathPointLine);
    } else if (kind == ktpMarkupPathPointBezier) {
      // A Bezier needs the points i to i + 2; with nCount 3 and i 1 the last is absent, and the
      // pass ends there.
      if (i + 2 >= nCount) break;
      if (!bOpen) {
        current = at(i);
        flattener.Add(current, ktpMarkupPathPointStart);
        bOpen = TRUE;
      }
      const Point p3 = at(i + 2);
      flattener.BezierTo(current, at(i), at(i + 1), p3, 0);
      current = p3;
      nLast = i + 2;
      i += 2;
    } else {
      continue;
    }
    // A Bezier carries its close flag on its third point, hence nLast. The flag moves to the last
    // point written, which exists because an open figure has added at least its start.
    if ((pTypes[nLast] & ktpMarkupPathPointCloseSubpath) && bOpen) {
      pFlatTypes->back() |= ktpMarkupPathPointCloseSubpath;
      bOpen = FALSE;
    }
  }
  return TRUE;
}

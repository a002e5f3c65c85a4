#include "toolkit/markup/render/gdi/KTPMarkupGdiGuard.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/system/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

namespace {
// Pens are assumed no wider than this when the guard box is grown for
// them; a wider pen loses what it would paint from shapes beyond the box.
const double kWidestPen = 4096.0;
// A flattened Bezier deviates from the curve by at most this many device
// pixels.
const double kFlatness = 0.25;
// Halvings enough to flatten a curve across the int range to kFlatness; a
// world transform that enlarges a unit s times needs about log4(s) more.
const int kDeepestSplit = 16;
const int kDeepestSplitScaled = 48;
}  // namespace

CKTPMarkupGuardedFigures::CKTPMarkupGuardedFigures(const CKTPMarkupSystemBounds& clip, double dPenWidth)
    : m_bNothingShows(clip.IsEmpty()) {
  // A flatness of whole units would put a curve a unit's worth of pixels
  // off where it runs.
  const double dPixel = clip.Pixel();
  m_dFlatness = kFlatness * dPixel;
  m_nDeepestSplit = kDeepestSplit;
  if (dPixel < 1.0)
    m_nDeepestSplit += static_cast<int>(std::min<double>(kDeepestSplitScaled - kDeepestSplit,
                                                         std::ceil(std::log2(1.0 / dPixel) / 2.0)));
  // Whole pixels: a shape cut on a pixel boundary keeps its grid. Where a
  // world transform makes a unit more than a pixel, the grid and the margin
  // are device pixels (a margin of whole units would reach as far past the
  // clip as the transform enlarges).
  const double dStep = std::min(1.0, clip.Pixel());
  const double dPen = dPenWidth > 0.0 ? std::min(dPenWidth / dStep, kWidestPen) : 0.0;
  const double dMargin = (std::floor((dPen + 1.0) / 2.0) + 2.0) * dStep;
  m_box = CKTPMarkupGuardBox{std::floor(clip.Left() / dStep) * dStep - dMargin,
                             std::floor(clip.Top() / dStep) * dStep - dMargin,
                             std::ceil(clip.Right() / dStep) * dStep + dMargin,
                             std::ceil(clip.Bottom() / dStep) * dStep + dMargin};
}

BOOL CKTPMarkupGuardedFigures::IsWithinReach(double dLeft, double dTop, double dRight, double dBottom) const {
  return CKTPMarkupSystemBounds(m_box.left, m_box.top, m_box.right, m_box.bottom)
      .IsWithinReach(dLeft, dTop, dRight, dBottom);
}

CKTPMarkupGuardedFigures::Point CKTPMarkupGuardedFigures::Sane(double x, double y) {
  auto sane = [](double d) {
    return d == d ? std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)) : 0.0;
  };
  return Point{sane(x), sane(y)};
}

BOOL CKTPMarkupGuardedFigures::HullMisses(const Point* pPoints, int nCount) const {
  double l = pPoints[0].x, t = pPoints[0].y, r = l, b = t;
  for (int i = 1; i < nCount; ++i) {
    l = std::min(l, pPoints[i].x);
    r = std::max(r, pPoints[i].x);
    t = std::min(t, pPoints[i].y);
    b = std::max(b, pPoints[i].y);
  }
  return r < m_box.left || l > m_box.right || b < m_box.top || t > m_box.bottom;
}

// A curve piece that cannot reach the box is its chord (the area between
// them lies inside the control points' hull, outside the box); one that may
// is split until flat.
void CKTPMarkupGuardedFigures::BezierTo(Figure& figure, const Point& p0, const Point& p1, const Point& p2,
                                        const Point& p3, int nDepth) {
  const Point hull[] = {p0, p1, p2, p3};
  if (nDepth >= m_nDeepestSplit || HullMisses(hull, 4)) {
    figure.points.push_back(p3);
    return;
  }
  const double dx = p3.x - p0.x, dy = p3.y - p0.y;
  const double dLength = std::hypot(dx, dy);
  auto deviation = [&](const Point& p) {
    return dLength > 0.0 ? std::fabs((p.x - p0.x) * dy - (p.y - p0.y) * dx) / dLength
                         : std::hypot(p.x - p0.x, p.y - p0.y);
  };
  if (deviation(p1) <= m_dFlatness && deviation(p2) <= m_dFlatness) {
    figure.points.push_back(p3);
    return;
  }
  auto mid = [](const Point& a, const Point& b) { return Point{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; };
  const Point p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
  const Point p012 = mid(p01, p12), p123 = mid(p12, p23);
  const Point pMid = mid(p012, p123);
  BezierTo(figure, p0, p01, p012, pMid, nDepth + 1);
  BezierTo(figure, pMid, p123, p23, p3, nDepth + 1);
}

void CKTPMarkupGuardedFigures::AddPath(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount) {
  if (m_bNothingShows) return;
  for (int i = 0; i < nCount; ++i) {
    const Point p = Sane(pPoints[i].x, pPoints[i].y);
    switch (pTypes[i] & ktpMarkupPathPointTypeMask) {
      case ktpMarkupPathPointStart:
        m_figures.emplace_back();
        m_figures.back().points.push_back(p);
        break;
      case ktpMarkupPathPointLine:
        if (m_figures.empty()) m_figures.emplace_back();
        m_figures.back().points.push_back(p);
        break;
      case ktpMarkupPathPointBezier: {
        if (i + 2 >= nCount) return;
        if (m_figures.empty()) m_figures.emplace_back();
        Figure& figure = m_figures.back();
        const Point p0 = figure.points.empty() ? p : figure.points.back();
        BezierTo(figure, p0, p, Sane(pPoints[i + 1].x, pPoints[i + 1].y), Sane(pPoints[i + 2].x, pPoints[i + 2].y), 0);
        i += 2;
        break;
      }
      default:
        break;
    }
    if ((pTypes[i] & ktpMarkupPathPointCloseSubpath) && !m_figures.empty()) {
      m_figures.back().bClosed = TRUE;
      // Drawing on after a close starts where the closed figure began.
      const Point start = m_figures.back().points.front();
      m_figures.emplace_back();
      m_figures.back().points.push_back(start);
    }
  }
}

void CKTPMarkupGuardedFigures::AddPolygon(const POINT* pPoints, int nCount, BOOL bClosed) {
  if (m_bNothingShows) return;
  Figure figure;
  figure.bClosed = bClosed;
  for (int i = 0; i < nCount; ++i)
    figure.points.push_back(Point{static_cast<double>(pPoints[i].x), static_cast<double>(pPoints[i].y)});
  m_figures.push_back(std::move(figure));
}

void CKTPMarkupGuardedFigures::AddPolygon(const Gdiplus::PointF* pPoints, int nCount, BOOL bClosed) {
  if (m_bNothingShows) return;
  Figure figure;
  figure.bClosed = bClosed;
  for (int i = 0; i < nCount; ++i) figure.points.push_back(Sane(pPoints[i].X, pPoints[i].Y));
  m_figures.push_back(std::move(figure));
}

void CKTPMarkupGuardedFigures::AddEllipse(const RECT& rc) { AddEllipse(rc.left, rc.top, rc.right, rc.bottom); }

void CKTPMarkupGuardedFigures::AddEllipse(double dLeft, double dTop, double dRight, double dBottom) {
  if (m_bNothingShows) return;
  const double cx = (dLeft + dRight) / 2.0, cy = (dTop + dBottom) / 2.0;
  const double a = (dRight - dLeft) / 2.0, b = (dBottom - dTop) / 2.0;
  const double k = 0.5522847498307936;
  Figure figure;
  figure.bClosed = TRUE;
  figure.points.push_back(Point{cx + a, cy});
  BezierTo(figure, Point{cx + a, cy}, Point{cx + a, cy + k * b}, Point{cx + k * a, cy + b}, Point{cx, cy + b}, 0);
  BezierTo(figure, Point{cx, cy + b}, Point{cx - k * a, cy + b}, Point{cx - a, cy + k * b}, Point{cx - a, cy}, 0);
  BezierTo(figure, Point{cx - a, cy}, Point{cx - a, cy - k * b}, Point{cx - k * a, cy - b}, Point{cx, cy - b}, 0);
  BezierTo(figure, Point{cx, cy - b}, Point{cx + k * a, cy - b}, Point{cx + a, cy - k * b}, Point{cx + a, cy}, 0);
  m_figures.push_back(std::move(figure));
}

// Sutherland-Hodgman against the four sides of the box: inside the box the
// clipped polygon covers exactly what the polygon covers, with the same
// winding; what it adds runs along the box's sides.
std::vector<CKTPMarkupGuardedFigures::Point> CKTPMarkupGuardedFigures::ClipPolygon(
    const std::vector<Point>& polygon) const {
  std::vector<Point> current = polygon, next;
  for (int side = 0; side < 4 && !current.empty(); ++side) {
    auto inside = [&](const Point& p) {
      switch (side) {
        case 0:
          return p.x >= m_box.left;
        case 1:
          return p.x <= m_box.right;
        case 2:
          return p.y >= m_box.top;
        default:
          return p.y <= m_box.bottom;
      }
    };
    auto cross = [&](const Point& a, const Point& b) {
      const double edge = side == 0 ? m_box.left : side == 1 ? m_box.right : side == 2 ? m_box.top : m_box.bottom;
      if (side < 2) {
        const double t = (edge - a.x) / (b.x - a.x);
        return Point{edge, a.y + t * (b.y - a.y)};
      }
      const double t = (edge - a.y) / (b.y - a.y);
      return Point{a.x + t * (b.x - a.x), edge};
    };
    next.clear();
    for (size_t i = 0; i < current.size(); ++i) {
      const Point& a = current[i];
      const Point& b = current[(i + 1) % current.size()];
      const bool bA = inside(a), bB = inside(b);
      if (bA) next.push_back(a);
      if (bA != bB) next.push_back(cross(a, b));
    }
    current.swap(next);
  }
  return current;
}

std::vector<std::vector<CKTPMarkupGuardedFigures::Point>> CKTPMarkupGuardedFigures::FillPolygons() const {
  std::vector<std::vector<Point>> polygons;
  for (const Figure& figure : m_figures) {
    if (figure.points.size() < 3) continue;
    std::vector<Point> clipped = ClipPolygon(figure.points);
    if (clipped.size() >= 3) polygons.push_back(std::move(clipped));
  }
  return polygons;
}

void CKTPMarkupGuardedFigures::Fill(HDC hDC) const {
  std::vector<POINT> points;
  std::vector<INT> counts;
  for (const std::vector<Point>& polygon : FillPolygons()) {
    for (const Point& p : polygon) points.push_back(POINT{KTPMarkupTruncateToInt(p.x), KTPMarkupTruncateToInt(p.y)});
    counts.push_back(static_cast<INT>(polygon.size()));
  }
  if (counts.empty()) return;
  CKTPMarkupScopedSelection noOutline(hDC, ::GetStockObject(NULL_PEN));
  ::PolyPolygon(hDC, points.data(), counts.data(), static_cast<int>(counts.size()));
}

// Each segment cut to the box (Liang-Barsky); segments that stay joined
// make one run, so joins inside the box are the back end's own. A cut point
// is placed on the side that cut it, from the segment's slope: for a segment
// many orders of magnitude longer than the box, a point interpolated along
// it would lose the box in rounding.
std::vector<std::vector<CKTPMarkupGuardedFigures::Point>> CKTPMarkupGuardedFigures::StrokeRuns() const {
  std::vector<std::vector<Point>> runs;
  std::vector<Point> run;
  auto flush = [&]() {
    if (run.size() >= 2) runs.push_back(run);
    run.clear();
  };
  const double edges[] = {m_box.left, m_box.right, m_box.top, m_box.bottom};
  auto onSide = [&](const Point& a, double dx, double dy, int nSide) {
    if (nSide < 2) return Point{edges[nSide], a.y + (edges[nSide] - a.x) * (dy / dx)};
    return Point{a.x + (edges[nSide] - a.y) * (dx / dy), edges[nSide]};
  };
  for (const Figure& figure : m_figures) {
    const size_t n = figure.points.size();
    if (n < 2) continue;
    const size_t nSegments = figure.bClosed ? n : n - 1;
    bool bJoined = false;
    for (size_t i = 0; i < nSegments; ++i) {
      const Point& a = figure.points[i];
      const Point& b = figure.points[(i + 1) % n];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double p[] = {-dx, dx, -dy, dy};
      const double q[] = {a.x - m_box.left, m_box.right - a.x, a.y - m_box.top, m_box.bottom - a.y};
      double t0 = 0.0, t1 = 1.0;
      int nEntry = -1, nExit = -1;
      bool bVisible = true;
      for (int k = 0; k < 4 && bVisible; ++k) {
        if (p[k] == 0.0) {
          bVisible = q[k] >= 0.0;
          continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0 && r > t0) {
          t0 = r;
          nEntry = k;
        } else if (p[k] > 0.0 && r < t1) {
          t1 = r;
          nExit = k;
        }
        bVisible = t0 <= t1;
      }
      if (!bVisible) {
        flush();
        bJoined = false;
        continue;
      }
      if (!bJoined || nEntry >= 0) {
        flush();
        run.push_back(nEntry >= 0 ? onSide(a, dx, dy, nEntry) : a);
      }
      run.push_back(nExit >= 0 ? onSide(a, dx, dy, nExit) : b);
      bJoined = nExit < 0;
    }
    flush();
  }
  return runs;
}

void CKTPMarkupGuardedFigures::Stroke(HDC hDC) const {
  std::vector<POINT> run;
  for (const std::vector<Point>& points : StrokeRuns()) {
    run.clear();
    for (const Point& p : points) run.push_back(POINT{KTPMarkupTruncateToInt(p.x), KTPMarkupTruncateToInt(p.y)});
    ::Polyline(hDC, run.data(), static_cast<int>(run.size()));
  }
}

namespace {
template <class TPoint>
void AppendFigures(const std::vector<std::vector<TPoint>>& figures, BOOL bClosed, std::vector<Gdiplus::PointF>* pPoints,
                   std::vector<BYTE>* pTypes) {
  pPoints->clear();
  pTypes->clear();
  for (const auto& figure : figures) {
    for (size_t i = 0; i < figure.size(); ++i) {
      pPoints->push_back(Gdiplus::PointF(static_cast<float>(figure[i].x), static_cast<float>(figure[i].y)));
      pTypes->push_back(i == 0 ? ktpMarkupPathPointStart : ktpMarkupPathPointLine);
    }
    if (bClosed) pTypes->back() |= ktpMarkupPathPointCloseSubpath;
  }
}
}  // namespace

void CKTPMarkupGuardedFigures::GetFillPath(std::vector<Gdiplus::PointF>* pPoints, std::vector<BYTE>* pTypes) const {
  AppendFigures(FillPolygons(), TRUE, pPoints, pTypes);
}

void CKTPMarkupGuardedFigures::GetStrokePath(std::vector<Gdiplus::PointF>* pPoints, std::vector<BYTE>* pTypes) const {
  AppendFigures(StrokeRuns(), FALSE, pPoints, pTypes);
}

/*
 * Turns shapes and paints into pixels. The shape functions return closures that give a signed
 * distance and hold their own copies of the parts they combine. The painter samples such a closure
 * at each pixel's centre in design units, turns the distance into a coverage from 0 to 1 and
 * blends the colour over what is already there, so the order of the calls decides the picture.
 */
#include "tools/gallery-host/artwork/CoveragePainter.h"

#include <algorithm>
#include <cmath>

namespace galleryhost {

namespace shapes {

// Measures the point against a box shrunk by the radius, then takes the radius off again, which
// rounds the corners. For box(0, 0, 10, 10, 2) the corner (0, 0) gives dx = dy = 2 and 2.83 - 2 =
// 0.83, outside the edge.
Shape box(double left, double top, double right, double bottom, double radius) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
  return [=](double x, double y) {
    const double dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
    const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    return outside + std::min(std::max(dx, dy), 0.0) - radius;
  };
}

Shape circle(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape segment(double ax, double ay, double bx, double by, double width) {
  return [=](double x, double y) {
    const double px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const double length2 = vx * vx + vy * vy;
    // Clamping keeps the nearest point between the two ends, which makes them round. Equal end
    // points would divide by zero, so they take t = 0 and leave a dot.
    const double t = length2 > 0 ? std::clamp((px * vx + py * vy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - vx * t, py - vy * t) - width / 2;
  };
}

Shape polygon(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](double x, double y) {
    const size_t n = points.size();
    double distance2 = 1e30;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      const double ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
      const double length2 = ex * ex + ey * ey;
      const double t = length2 > 0 ? std::clamp((wx * ex + wy * ey) / length2, 0.0, 1.0) : 0.0;
      const double dx = wx - ex * t, dy = wy - ey * t;
      distance2 = std::min(distance2, dx * dx + dy * dy);
      // Counts the edges to the right of the point; an odd count means inside. The first test
      // fails for a horizontal edge, so yj - yi is never zero in the division.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    const double distance = std::sqrt(distance2);
    return inside ? -distance : distance;
  };
}

Shape unite(std::initializer_list<Shape> parts) {
  return [list = std::vector<Shape>(parts)](double x, double y) {
    double d = 1e30;
    for (const Shape& part : list) d = std::min(d, part(x, y));
    return d;
  };
}

Shape subtract(Shape from, Shape cut) {
  return [=](double x, double y) { return std::max(from(x, y), -cut(x, y)); };
}

Shape intersect(Shape a, Shape b) {
  return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

Shape outline(Shape shape, double width) {
  return [=](double x, double y) {
    const double d = shape(x, y);
    // With width 1, d = -0.5 gives -0.5, in the band, while d = -3 gives 2, outside again.
    return std::max(d, -(d + width));
  };
}

Shape rotate(Shape shape, double cx, double cy, double degrees) {
  // The angle is negated because the sample point is turned back into the unturned shape.
  const double radians = -degrees * 3.14159265358979323846 / 180;
  const double c = std::cos(radians), s = std::sin(radians);
  return [=](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    return shape(cx + dx * c - dy * s, cy + dx * s + dy * c);
  };
}

}  // namespace shapes

Paint verticalGradient(uint32_t top, uint32_t bottom, double y0, double y1) {
  return [=](double, double y) {
    const double t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0, 1.0) : 0.0;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      result |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return result;
  };
}

CoveragePainter::CoveragePainter(int width, int height, double scale)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_(scale),
      pixels_(static_cast<size_t>(width_) * height_, 0u) {}

void CoveragePainter::fill(const Shape& shape, uint32_t argb) {
  fill(shape, [argb](double, double) { return argb; });
}

void CoveragePainter::fill(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double ux = (x + 0.5) / scale_, uy = (y + 0.5) / scale_;
      // Half a pixel either side of the edge is shared by the two sides.
      const double coverage = std::clamp(0.5 - shape(ux, uy) * scale_, 0.0, 1.0);
      if (coverage > 0) blend(x, y, paint(ux, uy), coverage);
    }
  }
}

void CoveragePainter::shadow(const Shape& shape, uint32_t argb, double blur) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Divided by blur below, so blur must be above zero. With blur 3.5 a distance of 1.75 gives
      // t = 0.5 and coverage 0.5.
      const double d = shape((x + 0.5) / scale_, (y + 0.5) / scale_);
      // A smooth fall-off from the edge outwards, full inside.
      const double t = std::clamp(1.0 - d / blur, 0.0, 1.0);
      const double coverage = t * t * (3 - 2 * t);
      if (coverage > 0) blend(x, y, argb, coverage);
    }
  }
}

void CoveragePainter::blend(int x, int y, uint32_t argb, double coverage) {
  uint32_t& target = pixels_[static_cast<size_t>(y) * width_ + x];
  const double sa = ((argb >> 24) & 0xFF) / 255.0 * coverage;
  const double da = ((target >> 24) & 0xFF) / 255.0;
  const double oa = sa + da * (1 - sa);
  // Nothing to show in either layer, and the colours below are divided by oa.
  if (oa <= 0) return;
  uint32_t result = static_cast<uint32_t>(std::lround(oa * 255)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const double sc = (argb >> shift) & 0xFF, dc = (target >> shift) & 0xFF;
    // Dividing by the combined alpha keeps the result straight: an opaque colour at coverage 0.5
    // on an empty pixel gives alpha 128 and its own colour unchanged.
    const double oc = (sc * sa + dc * da * (1 - sa)) / oa;
    result |= static_cast<uint32_t>(std::clamp(std::lround(oc), 0L, 255L)) << shift;
  }
  target = result;
}

}  // namespace galleryhost

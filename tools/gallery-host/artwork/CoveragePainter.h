#pragma once
// CoveragePainter: the gallery host's artwork, drawn by coverage into 32-bit
// straight-alpha pixels. A shape is a signed distance (negative inside) in
// design units; each pixel takes the part of it the shape covers, judged
// from the distance at the pixel's centre, so edges on whole design units
// stay crisp at the design size and every other edge is smoothed. Layers are
// laid over one another in the order they are filled. Pure arithmetic: no
// handle, any thread.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace galleryhost {

// Signed distance from a point of the design grid to a shape's edge.
using Shape = std::function<double(double x, double y)>;
// 0xAARRGGBB (straight alpha) at a point of the design grid.
using Paint = std::function<uint32_t(double x, double y)>;

namespace shapes {
Shape box(double left, double top, double right, double bottom, double radius = 0);
Shape circle(double cx, double cy, double r);
// A line of this width with round ends.
Shape segment(double ax, double ay, double bx, double by, double width);
// Any simple polygon, its corners in order.
Shape polygon(std::vector<std::pair<double, double>> points);
Shape unite(std::initializer_list<Shape> parts);
Shape subtract(Shape from, Shape cut);
Shape intersect(Shape a, Shape b);
// The band of this width just inside the shape's edge.
Shape outline(Shape shape, double width);
// The shape turned by `degrees` about (cx, cy).
Shape rotate(Shape shape, double cx, double cy, double degrees);
}  // namespace shapes

// A vertical gradient from `top` at y0 to `bottom` at y1 (0xAARRGGBB).
Paint verticalGradient(uint32_t top, uint32_t bottom, double y0, double y1);

class CoveragePainter {
 public:
  // width x height pixels, `scale` pixels per design unit; fully transparent.
  CoveragePainter(int width, int height, double scale = 1.0);

  void fill(const Shape& shape, uint32_t argb);
  void fill(const Shape& shape, const Paint& paint);
  // A soft shadow: the shape's coverage spread over `blur` design units.
  void shadow(const Shape& shape, uint32_t argb, double blur);

  int width() const { return width_; }
  int height() const { return height_; }
  // 0xAARRGGBB straight alpha, top row first.
  const std::vector<uint32_t>& pixels() const { return pixels_; }

 private:
  void blend(int x, int y, uint32_t argb, double coverage);

  int width_;
  int height_;
  double scale_;
  std::vector<uint32_t> pixels_;
};

}  // namespace galleryhost

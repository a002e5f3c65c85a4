// A small RGBA picture drawn by coverage: every shape is a predicate over the
// plane, sampled 8 x 8 times per pixel, so edges come out anti-aliased and the
// result does not depend on the machine. Colours are straight (not
// premultiplied) and composited with "over".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skinart {

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight alpha

  static Colour Parse(const std::string& text);  // "#RRGGBB" or "#RRGGBBAA"
  static Colour Rgb(uint32_t rgb, float alpha = 1.0f);
  Colour WithAlpha(float alpha) const { return Colour{r, g, b, a * alpha}; }
  Colour Mix(const Colour& other, float t) const;  // t = 0 this, 1 other
  uint32_t Rgb24() const;                          // 0xRRGGBB, alpha ignored
  bool Transparent() const { return a <= 0.0f; }
};

// Inside test of a shape, in pixel units: pixel (i, j) covers [i, i+1) x [j, j+1).
using Shape = std::function<bool(float x, float y)>;
// Colour at a point, for gradients.
using Paint = std::function<Colour(float x, float y)>;

Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
// A rounded frame of the given width inside the rectangle.
Shape RoundFrame(float x0, float y0, float x1, float y1, float radius, float width);
Shape Circle(float cx, float cy, float radius);
Shape Ring(float cx, float cy, float radius, float width);
// Thick polyline with round joins and caps.
Shape Stroke(std::vector<std::pair<float, float>> points, float width);
Shape Polygon(std::vector<std::pair<float, float>> points);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape Rect(float x0, float y0, float x1, float y1);

Paint Solid(Colour c);
Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1);
Paint HorizontalGradient(Colour left, Colour right, float x0, float x1);

class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  void Fill(const Shape& shape, const Colour& colour);
  void Fill(const Shape& shape, const Paint& paint);
  // Axis-aligned rectangle in whole pixels, no sampling.
  void FillPixels(int x0, int y0, int x1, int y1, const Colour& colour);
  // Copies another canvas into this one at (x, y), replacing the pixels.
  void Paste(const Canvas& other, int x, int y);
  Canvas Transposed() const;
  Canvas FlippedX() const;
  Canvas FlippedY() const;

  const Colour& At(int x, int y) const { return m_pixels[y * m_width + x]; }
  // 8-bit RGBA rows, top first.
  std::vector<uint8_t> Rgba() const;

 private:
  void Blend(int x, int y, const Colour& c, float coverage);

  int m_width, m_height;
  std::vector<Colour> m_pixels;
};

}  // namespace skinart

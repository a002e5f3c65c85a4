/*
 * Draws antialiased pictures in memory from two kinds of function: a shape tells whether a point
 * is inside, and a paint gives the colour at a point. Fill samples the shape across each pixel,
 * turns the hits into coverage and passes the paint's colour to Blend, which composites it over
 * what is there, so the order of calls matters. Colours stay floating point with straight alpha
 * until Rgba turns them into bytes. Transposing and flipping return new canvases and leave the
 * source unchanged.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace skinart {

namespace {
// Samples per axis, so a pixel has 64 of them and coverage moves in steps of 1/64.
constexpr int kSamples = 8;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Projects the point on the segment and clamps t to its ends: for (0,0)-(10,0) and point (13,4), t
// is 1.3, cut to 1, and the result is 9 + 16 = 25. The square saves a root; a segment of no length
// counts as a point.
float SegmentDistance2(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = Clamp01(t);
  const float qx = ax + t * dx - px, qy = ay + t * dy - py;
  return qx * qx + qy * qy;
}
}  // namespace

Colour Colour::Parse(const std::string& text) {
  unsigned r = 0, g = 0, b = 0, a = 255;
  // The length is tested as well because sscanf would ignore trailing text. Without alpha digits a
  // stays 255, which is opaque.
  if (text.size() == 7 && text[0] == '#' && std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
  } else if (text.size() == 9 && text[0] == '#' &&
             std::sscanf(text.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
  } else {
    throw std::runtime_error("not a colour: '" + text + "'");
  }
  return Colour{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Colour Colour::Rgb(uint32_t rgb, float alpha) {
  return Colour{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// Alpha is mixed too. t is not clamped here; the gradients clamp it before the call.
Colour Colour::Mix(const Colour& o, float t) const {
  return Colour{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

uint32_t Colour::Rgb24() const {
  // Rounds to the nearest step, so 0.5 gives 127.5 and then 128; truncation would darken colours.
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

// The right and bottom edges are exclusive, so rectangles that share an edge never both claim a
// sample.
Shape Rect(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  // The radius is limited to half the shorter side, or opposite corners would overlap.
  const float r = std::max(0.0f, std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2}));
  return [=](float x, float y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    // (cx, cy) is the nearest point of the rectangle inset by r, so only corners are really
    // tested. In 0 to 10 with r 3, point (1,1) measures from (3,3): 4 + 4 = 8 is within 9.
    const float cx = x < x0 + r ? x0 + r : (x > x1 - r ? x1 - r : x);
    const float cy = y < y0 + r ? y0 + r : (y > y1 - r ? y1 - r : y);
    const float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
  };
}

// The inner radius shrinks by width, which keeps the band equally thick round the corners. If
// width uses up a whole side, the inner shape is empty and the frame is solid.
Shape RoundFrame(float x0, float y0, float x1, float y1, float radius, float width) {
  return Minus(RoundRect(x0, y0, x1, y1, radius),
               RoundRect(x0 + width, y0 + width, x1 - width, y1 - width, std::max(0.0f, radius - width)));
}

Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Ring(float cx, float cy, float radius, float width) {
  return Minus(Circle(cx, cy, radius), Circle(cx, cy, radius - width));
}

Shape Stroke(std::vector<std::pair<float, float>> points, float width) {
  // Half the width, squared, to compare with squared distances: width 4 gives 4. Measuring by
  // distance makes ends and joins round.
  const float h2 = width * width / 4;
  return [points = std::move(points), h2](float x, float y) {
    // One point draws a dot; an empty list draws nothing.
    if (points.size() == 1) return SegmentDistance2(x, y, points[0].first, points[0].second, points[0].first, points[0].second) <= h2;
    for (size_t i = 1; i < points.size(); ++i)
      if (SegmentDistance2(x, y, points[i - 1].first, points[i - 1].second, points[i].first, points[i].second) <= h2)
        return true;
    return false;
  };
}

Shape Polygon(std::vector<std::pair<float, float>> points) {
  return [points = std::move(points)](float x, float y) {
    bool inside = false;
    // Even-odd rule: each edge crossed to the right of the point flips inside. j starts at the
    // last point, which closes the outline. The first test also skips horizontal edges, so the
    // division never meets a zero height.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto& a = points[i];
      const auto& b = points[j];
      if ((a.second > y) != (b.second > y) &&
          x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
        inside = !inside;
    }
    return inside;
  };
}

Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

Paint Solid(Colour c) {
  return [c](float, float) { return c; };
}

Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1) {
  // Outside y0 to y1 the end colours continue. The lower limit on the span prevents division by
  // zero and turns an empty span into a sharp step.
  return [=](float, float y) { return top.Mix(bottom, Clamp01((y - y0) / std::max(1e-3f, y1 - y0))); };
}

Paint HorizontalGradient(Colour left, Colour right, float x0, float x1) {
  return [=](float x, float) { return left.Mix(right, Clamp01((x - x0) / std::max(1e-3f, x1 - x0))); };
}

Canvas::Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(width * height) {}

// Source-over with straight alpha: opaque colour at coverage 0.5 over an opaque pixel averages the
// two, and over a transparent one keeps its colour with alpha 0.5. The early return also keeps oa
// above zero for the divisions. Callers must pass a position inside the canvas.
void Canvas::Blend(int x, int y, const Colour& c, float coverage) {
  const float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  Colour& d = m_pixels[y * m_width + x];
  const float da = d.a * (1 - sa);
  const float oa = sa + da;
  d = Colour{(c.r * sa + d.r * da) / oa, (c.g * sa + d.g * da) / oa, (c.b * sa + d.b * da) / oa, oa};
}

void Canvas::Fill(const Shape& shape, const Colour& colour) { Fill(shape, Solid(colour)); }

void Canvas::Fill(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          if (shape(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples)) ++hits;
      // The paint is asked once, at the pixel centre; only the shape is sampled finely. 16 hits
      // give coverage 0.25.
      if (hits) Blend(x, y, paint(x + 0.5f, y + 0.5f), static_cast<float>(hits) / (kSamples * kSamples));
    }
  }
}

// Takes whole pixels without sampling, with x1 and y1 exclusive and the range clipped to the
// canvas. A translucent colour still blends.
void Canvas::FillPixels(int x0, int y0, int x1, int y1, const Colour& colour) {
  for (int y = std::max(0, y0); y < std::min(m_height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(m_width, x1); ++x) Blend(x, y, colour, 1.0f);
}

// Replaces pixels, alpha included, so transparent areas of other erase what was there. Anything
// past the right or bottom edge is dropped.
void Canvas::Paste(const Canvas& other, int x0, int y0) {
  for (int y = 0; y < other.m_height; ++y)
    for (int x = 0; x < other.m_width; ++x)
      if (x0 + x < m_width && y0 + y < m_height) m_pixels[(y0 + y) * m_width + x0 + x] = other.At(x, y);
}

// Pixel (x, y) moves to (y, x). Rows of the result are m_height long, hence that factor in the
// index: in a 3 by 2 canvas, (2, 1) goes to 2 * 2 + 1 = 5.
Canvas Canvas::Transposed() const {
  Canvas t(m_height, m_width);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) t.m_pixels[x * m_height + y] = At(x, y);
  return t;
}

// Mirrors left to right: at width 4, column 0 goes to column 3.
Canvas Canvas::FlippedX() const {
  Canvas t(m_width, m_height);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) t.m_pixels[y * m_width + (m_width - 1 - x)] = At(x, y);
  return t;
}

Canvas Canvas::FlippedY() const {
  Canvas t(m_width, m_height);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) t.m_pixels[(m_height - 1 - y) * m_width + x] = At(x, y);
  return t;
}

std::vector<uint8_t> Canvas::Rgba() const {
  std::vector<uint8_t> out;
  out.reserve(m_pixels.size() * 4);
  for (const Colour& c : m_pixels) {
    const uint8_t a = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255.0f));
    // Tested after rounding, so an alpha too faint for one step of 255 is cleared as well.
    if (a == 0) {
      // Fully transparent pixels carry no colour: zeros compress best and
      // premultiply to the same thing.
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    const uint32_t rgb = c.Rgb24();
    out.push_back(static_cast<uint8_t>(rgb >> 16));
    out.push_back(static_cast<uint8_t>(rgb >> 8));
    out.push_back(static_cast<uint8_t>(rgb));
    out.push_back(a);
  }
  return out;
}

}  // namespace skinart

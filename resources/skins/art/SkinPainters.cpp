#include "SkinPainters.h"

#include <cmath>

namespace skinart {

// A rounded box with a one-pixel border; transparent colours are skipped.
// gradient > 0 lightens the top and darkens the bottom of the fill.
void Box(Canvas& c, float x0, float y0, float x1, float y1, float r, const Colour& fill, const Colour& border,
         float gradient) {
  if (!fill.Transparent()) {
    if (gradient > 0) {
      const Colour white{1, 1, 1, fill.a}, black{0, 0, 0, fill.a};
      c.Fill(RoundRect(x0, y0, x1, y1, r),
             VerticalGradient(fill.Mix(white, gradient), fill.Mix(black, gradient * 0.35f), y0, y1));
    } else {
      c.Fill(RoundRect(x0, y0, x1, y1, r), fill);
    }
  }
  if (!border.Transparent()) c.Fill(RoundFrame(x0, y0, x1, y1, r, 1), border);
}

// An open chevron (a "v" of two strokes) pointing in a direction, centred.
void Chevron(Canvas& c, float cx, float cy, float span, Dir dir, const Colour& colour, float width) {
  const float h = span / 2, d = span / 4;
  std::vector<std::pair<float, float>> p;
  switch (dir) {
    case Dir::Down: p = {{cx - h, cy - d}, {cx, cy + d}, {cx + h, cy - d}}; break;
    case Dir::Up: p = {{cx - h, cy + d}, {cx, cy - d}, {cx + h, cy + d}}; break;
    case Dir::Right: p = {{cx - d, cy - h}, {cx + d, cy}, {cx - d, cy + h}}; break;
    case Dir::Left: p = {{cx + d, cy - h}, {cx - d, cy}, {cx + d, cy + h}}; break;
  }
  c.Fill(Stroke(p, width), colour);
}

// A filled triangle pointing in a direction, base "span" wide.
void Triangle(Canvas& c, float cx, float cy, float span, Dir dir, const Colour& colour) {
  const float h = span / 2, d = span / 4;
  std::vector<std::pair<float, float>> p;
  switch (dir) {
    case Dir::Up: p = {{cx - h, cy + d}, {cx + h, cy + d}, {cx, cy - d}}; break;
    case Dir::Down: p = {{cx - h, cy - d}, {cx + h, cy - d}, {cx, cy + d}}; break;
    case Dir::Left: p = {{cx + d, cy - h}, {cx + d, cy + h}, {cx - d, cy}}; break;
    case Dir::Right: p = {{cx - d, cy - h}, {cx - d, cy + h}, {cx + d, cy}}; break;
  }
  c.Fill(Polygon(p), colour);
}

void CheckMark(Canvas& c, float x, float y, float size, const Colour& colour, float width) {
  // Drawn in a size x size box at (x, y).
  const float s = size / 13.0f;
  c.Fill(Stroke({{x + 3.2f * s, y + 6.7f * s}, {x + 5.5f * s, y + 9.0f * s}, {x + 9.9f * s, y + 4.1f * s}}, width),
         colour);
}

// Window-button glyphs in a box of "size" pixels whose top-left is (x, y);
// strokes sit on whole pixels so they stay sharp at 1:1.
void WindowGlyph(Canvas& c, Glyph g, int x, int y, int size, const Colour& colour) {
  const float s = static_cast<float>(size);
  switch (g) {
    case Glyph::Close:
      c.Fill(Union(Stroke({{x + 0.5f, y + 0.5f}, {x + s - 0.5f, y + s - 0.5f}}, 1.3f),
                   Stroke({{x + s - 0.5f, y + 0.5f}, {x + 0.5f, y + s - 0.5f}}, 1.3f)),
             colour);
      break;
    case Glyph::Maximize:
      c.Fill(RoundFrame(x, y, x + s, y + s, 0, 1), colour);
      break;
    case Glyph::Restore: {
      const float f = s - 2;
      c.Fill(RoundFrame(x, y + 2, x + f, y + 2 + f, 0, 1), colour);
      c.Fill(Minus(RoundFrame(x + 2, y, x + s, y + f, 0, 1), Rect(x, y + 2, x + f, y + 2 + f)), colour);
      break;
    }
    case Glyph::Minimize:
      c.Fill(Rect(x, y + std::floor(s / 2), x + s, y + std::floor(s / 2) + 1), colour);
      break;
    case Glyph::Help: {
      const float cx = x + s / 2, r = s * 0.27f, cy = y + r + 0.6f;
      std::vector<std::pair<float, float>> arc;
      for (int i = 0; i <= 12; ++i) {
        const float a = 3.4f - i * (3.4f + 0.9f) / 12;  // from the left, over the top, down the right
        arc.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
      }
      arc.push_back({cx, cy + r + 1.2f});
      arc.push_back({cx, cy + r + 2.2f});
      c.Fill(Stroke(arc, 1.25f), colour);
      c.Fill(Circle(cx, y + s - 0.9f, 0.85f), colour);
      break;
    }
    case Glyph::System:
      for (int i = 0; i < 3; ++i) {
        const int row = y + 1 + i * ((size - 2) / 2);
        c.Fill(Rect(x, row, x + s, row + 1), colour);
      }
      break;
  }
}

// Six dots in a triangle, the resize grip, in the corner whose bottom-right is (x1, y1).
void GripDots(Canvas& c, float x1, float y1, float step, const Colour& colour) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; row + col < 3; ++col) {
      const float cx = x1 - 2 - col * step, cy = y1 - 2 - row * step;
      c.Fill(RoundRect(cx - 1, cy - 1, cx + 1, cy + 1, 0.5f), colour);
    }
}

// A painter that draws another part's frame transformed (transposed, mirrored).
FramePainter Transformed(FramePainter source, int sourceWidth, int sourceHeight, char how) {
  return [=](Canvas& c, int frame) {
    Canvas s(sourceWidth, sourceHeight);
    source(s, frame);
    switch (how) {
      case 'T': s = s.Transposed(); break;
      case 'X': s = s.FlippedX(); break;
      case 'Y': s = s.FlippedY(); break;
      case 'R': s = s.Transposed().FlippedX(); break;  // quarter turn clockwise
      case 'L': s = s.Transposed().FlippedY(); break;  // quarter turn anticlockwise
    }
    c.Paste(s, 0, 0);
  };
}

}  // namespace skinart

// The flat looks' ribbon background motifs: fourteen line drawings of our
// own, each drawn at three sizes in one scheme's ink, for the top right of
// the ribbon (its caption and tab row). Lines are anti-aliased by coverage
// (4 x 4 samples a pixel), a lighter wash fills some shapes, and every
// drawing fades out towards its left edge so that it meets the caption.
//
// Coordinates are those of the small image (200 x 52 at 96 DPI); the medium
// and large images draw the same geometry scaled, so they are sharp rather
// than enlarged.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ThemeParts.h"

namespace themeart {

namespace {

using Pt = std::pair<float, float>;
using Pts = std::vector<Pt>;

constexpr float kMotifPi = 3.14159265f;
constexpr int kMotifWidth = 200, kMotifHeight = 52;
constexpr int kMotifSamples = 4;

// A deterministic generator, so that every build draws the same pictures.
class MotifRandom {
 public:
  explicit MotifRandom(uint32_t seed) : m_state(seed) {}
  float Next() {  // [0, 1)
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<float>((m_state >> 8) & 0xFFFFFF) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint32_t m_state;
};

float MotifSegmentDistance2(float px, float py, const Pt& a, const Pt& b) {
  const float dx = b.first - a.first, dy = b.second - a.second;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float qx = a.first + t * dx - px, qy = a.second + t * dy - py;
  return qx * qx + qy * qy;
}

// Two coverage masks (lines and wash) at 4 x 4 samples a pixel, in the
// small image's units scaled to the image drawn.
class MotifInk {
 public:
  MotifInk(int width, int height, float scale)
      : m_w(width * kMotifSamples),
        m_h(height * kMotifSamples),
        m_scale(scale),
        m_line(static_cast<size_t>(m_w) * static_cast<size_t>(m_h), 0),
        m_wash(m_line.size(), 0) {}

  // A polyline of the given width (small-image units; never thinner than
  // a pixel at any size).
  void Line(const Pts& points, float width) {
    const float w = std::max(width * m_scale, 1.0f);
    for (size_t i = 0; i + 1 < points.size(); ++i) Segment(points[i], points[i + 1], w);
    if (points.size() == 1) Segment(points[0], points[0], w);
  }
  // A polyline whose width follows a broad nib held at an angle.
  void Nib(const Pts& points, float thin, float thick, float angle) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const float a = std::atan2(points[i + 1].second - points[i].second, points[i + 1].first - points[i].first);
      const float w = thin + (thick - thin) * std::fabs(std::sin(a - angle));
      Segment(points[i], points[i + 1], std::max(w * m_scale, 1.0f));
    }
  }
  void Dot(float cx, float cy, float r, bool wash = false) {
    Area([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, cx - r, cy - r,
         cx + r, cy + r, wash);
  }
  void Polygon(const Pts& points, bool wash = true) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Pt& p : points) {
      x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
      x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
    }
    Area(
        [&](float x, float y) {
          bool inside = false;
          for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Pt &a = points[i], &b = points[j];
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
              inside = !inside;
          }
          return inside;
        },
        x0, y0, x1, y1, wash);
  }
  // A soft shape made of discs cut flat at the base: washed inside, its
  // outline drawn where the depth below the surface is under the width.
  void Blob(const std::vector<std::pair<Pt, float>>& discs, float base, float width) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f;
    for (const auto& [c, r] : discs) {
      x0 = std::min(x0, c.first - r), x1 = std::max(x1, c.first + r), y0 = std::min(y0, c.second - r);
    }
    auto depth = [&](float x, float y) {
      float d = -1e9f;
      for (const auto& [c, r] : discs)
        d = std::max(d, r - std::sqrt((x - c.first) * (x - c.first) + (y - c.second) * (y - c.second)));
      return std::min(d, base - y);
    };
    const float w = std::max(width * m_scale, 1.0f) / m_scale;
    Area([&](float x, float y) { return depth(x, y) >= 0; }, x0, y0, x1, base, true);
    Area([&](float x, float y) {
      const float d = depth(x, y);
      return d >= 0 && d <= w;
    }, x0, y0, x1, base, false);
  }

  // The image: the wash at washAlpha under the lines, all in the ink,
  // fading in from the left edge over the first `fade` of the width.
  skinart::Canvas Render(const skinart::Colour& ink, float washAlpha, float fade) const {
    const int w = m_w / kMotifSamples, h = m_h / kMotifSamples;
    skinart::Canvas canvas(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int line = 0, wash = 0;
        for (int sy = 0; sy < kMotifSamples; ++sy)
          for (int sx = 0; sx < kMotifSamples; ++sx) {
            const size_t i = static_cast<size_t>((y * kMotifSamples + sy) * m_w + x * kMotifSamples + sx);
            line += m_line[i];
            wash += m_wash[i] && !m_line[i];
          }
        const float n = kMotifSamples * kMotifSamples;
        const float t = std::clamp((x + 0.5f) / (fade * w), 0.0f, 1.0f);
        const float edge = t * t * (3 - 2 * t);
        // Quantised so that a fully covered line pixel is exactly the ink.
        const float a = std::round((line / n + washAlpha * wash / n) * edge * 255.0f) / 255.0f;
        if (a > 0) canvas.FillPixels(x, y, x + 1, y + 1, ink.WithAlpha(std::min(a, 1.0f)));
      }
    return canvas;
  }

 private:
  void Segment(const Pt& a0, const Pt& b0, float width) {
    const Pt a{a0.first * m_scale, a0.second * m_scale}, b{b0.first * m_scale, b0.second * m_scale};
    const float h = width / 2, h2 = h * h;
    const int i0 = std::max(0, static_cast<int>(std::floor((std::min(a.first, b.first) - h) * kMotifSamples)));
    const int i1 = std::min(m_w - 1, static_cast<int>(std::ceil((std::max(a.first, b.first) + h) * kMotifSamples)));
    const int j0 = std::max(0, static_cast<int>(std::floor((std::min(a.second, b.second) - h) * kMotifSamples)));
    const int j1 = std::min(m_h - 1, static_cast<int>(std::ceil((std::max(a.second, b.second) + h) * kMotifSamples)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const float px = (i + 0.5f) / kMotifSamples, py = (j + 0.5f) / kMotifSamples;
        if (MotifSegmentDistance2(px, py, a, b) <= h2) m_line[static_cast<size_t>(j * m_w + i)] = 1;
      }
  }
  // Every sample inside the bounds (small units) where the test holds.
  void Area(const std::function<bool(float, float)>& inside, float x0, float y0, float x1, float y1, bool wash) {
    const int i0 = std::max(0, static_cast<int>(std::floor(x0 * m_scale * kMotifSamples)));
    const int i1 = std::min(m_w - 1, static_cast<int>(std::ceil(x1 * m_scale * kMotifSamples)));
    const int j0 = std::max(0, static_cast<int>(std::floor(y0 * m_scale * kMotifSamples)));
    const int j1 = std::min(m_h - 1, static_cast<int>(std::ceil(y1 * m_scale * kMotifSamples)));
    std::vector<uint8_t>& mask = wash ? m_wash : m_line;
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const float x = (i + 0.5f) / kMotifSamples / m_scale, y = (j + 0.5f) / kMotifSamples / m_scale;
        if (inside(x, y)) mask[static_cast<size_t>(j * m_w + i)] = 1;
      }
  }

  int m_w, m_h;
  float m_scale;
  std::vector<uint8_t> m_line, m_wash;
};

// --- Geometry helpers (small-image units). ---

Pts MotifBezier(Pt p0, Pt p1, Pt p2, Pt p3, int n = 40) {
  Pts out;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, u = 1 - t;
    out.push_back({u * u * u * p0.first + 3 * u * u * t * p1.first + 3 * u * t * t * p2.first + t * t * t * p3.first,
                   u * u * u * p0.second + 3 * u * u * t * p1.second + 3 * u * t * t * p2.second +
                       t * t * t * p3.second});
  }
  return out;
}

// An ellipse arc from a0 to a1 (radians), its radius varied by `wobble`.
Pts MotifArc(float cx, float cy, float rx, float ry, float a0, float a1,
             const std::function<float(float)>& wobble = nullptr, int n = 0) {
  if (n == 0) n = std::max(12, static_cast<int>(std::fabs(a1 - a0) * std::max(rx, ry) / 1.5f));
  Pts out;
  for (int i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * i / n;
    const float k = wobble ? 1 + wobble(a) : 1;
    out.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
  }
  return out;
}

Pts MotifCircle(float cx, float cy, float r) { return MotifArc(cx, cy, r, r, 0, 2 * kMotifPi); }

Pts MotifRotate(Pts points, float cx, float cy, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  for (Pt& p : points) {
    const float x = p.first - cx, y = p.second - cy;
    p = {cx + x * c - y * s, cy + x * s + y * c};
  }
  return points;
}

Pts MotifClosed(Pts points) {
  if (!points.empty()) points.push_back(points.front());
  return points;
}

// A star of n points between radii r and r * inner.
Pts MotifStar(float cx, float cy, float r, int n, float inner, float turn) {
  Pts out;
  for (int i = 0; i < 2 * n; ++i) {
    const float a = turn - kMotifPi / 2 + i * kMotifPi / n;
    const float k = i % 2 ? r * inner : r;
    out.push_back({cx + k * std::cos(a), cy + k * std::sin(a)});
  }
  return out;
}

// A leaf: two arcs meeting at both ends, from a to b, `belly` wide.
Pts MotifLeaf(Pt a, Pt b, float belly) {
  const float dx = b.first - a.first, dy = b.second - a.second;
  const float len = std::sqrt(dx * dx + dy * dy);
  const float nx = -dy / len * belly, ny = dx / len * belly;
  Pts one = MotifBezier(a, {a.first + dx * 0.3f + nx, a.second + dy * 0.3f + ny},
                        {a.first + dx * 0.7f + nx, a.second + dy * 0.7f + ny}, b, 20);
  Pts two = MotifBezier(b, {a.first + dx * 0.7f - nx, a.second + dy * 0.7f - ny},
                        {a.first + dx * 0.3f - nx, a.second + dy * 0.3f - ny}, a, 20);
  one.insert(one.end(), two.begin() + 1, two.end());
  return one;
}

// The two edges of a band of half-width d along a path.
std::pair<Pts, Pts> MotifEdges(const Pts& path, float d) {
  Pts left, right;
  for (size_t i = 0; i < path.size(); ++i) {
    const Pt& p = path[i];
    const Pt& a = path[i == 0 ? 0 : i - 1];
    const Pt& b = path[i + 1 < path.size() ? i + 1 : i];
    float dx = b.first - a.first, dy = b.second - a.second;
    const float len = std::max(1e-4f, std::sqrt(dx * dx + dy * dy));
    dx /= len, dy /= len;
    left.push_back({p.first - dy * d, p.second + dx * d});
    right.push_back({p.first + dy * d, p.second - dx * d});
  }
  return {left, right};
}

// --- The fourteen drawings. ---

void DrawCalligraphy(MotifInk& ink) {
  // Looping pen lines: a point running along the band while circling.
  auto loops = [&](float x0, float x1, float y, float r, float turns, float phase, float thick) {
    Pts pts;
    const int n = 400;
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / n;
      const float a = phase + t * turns * 2 * kMotifPi;
      pts.push_back({x0 + (x1 - x0) * t + r * 0.9f * std::cos(a), y + r * std::sin(a) * (0.6f + 0.4f * t)});
    }
    ink.Nib(pts, 0.7f, thick, -0.6f);
  };
  loops(70, 196, 16, 7, 5.5f, 0.5f, 2.4f);
  loops(100, 200, 37, 9, 3.5f, 2.0f, 2.8f);
  ink.Nib(MotifBezier({40, 48}, {90, 20}, {140, 56}, {198, 26}, 80), 0.7f, 2.6f, -0.6f);
  ink.Nib(MotifBezier({120, 4}, {150, 22}, {170, -4}, {196, 8}, 60), 0.6f, 1.8f, -0.6f);
  ink.Dot(186, 46, 1.6f);
  ink.Dot(92, 6, 1.2f);
}

void DrawCirclesAndStripes(MotifInk& ink) {
  // Diagonal stripes behind, rings before them.
  for (float x = 96; x < 240; x += 7)
    ink.Line({{x - 52, 52}, {x, 0}}, x < 150 ? 0.8f : 1.1f);
  struct Ring {
    float x, y, r;
    bool wash;
  } rings[] = {{70, 28, 12, false}, {112, 16, 9, true},  {138, 36, 15, false},
               {170, 14, 11, true}, {190, 40, 8, false}, {96, 44, 5, true}};
  for (const Ring& r : rings) {
    if (r.wash) ink.Dot(r.x, r.y, r.r, true);
    ink.Line(MotifCircle(r.x, r.y, r.r), 1.1f);
    ink.Line(MotifCircle(r.x, r.y, r.r * 0.55f), 0.8f);
  }
}

void DrawCircuit(MotifInk& ink) {
  // Traces in lanes, each jogging once at 45 degrees to a neighbouring
  // lane, ending in pads; vias along the way.
  MotifRandom rnd(31);
  const float lanes[] = {5, 12, 19, 26, 33, 40, 47};
  for (int i = 0; i < 7; ++i) {
    const float y = lanes[i];
    const float x0 = rnd.Range(40, 110);
    const float xj = rnd.Range(x0 + 12, 150);
    const int to = i % 2 ? i - 1 : (i + 1 < 7 ? i + 1 : i - 1);
    const float y2 = (lanes[to] + y) / 2;  // half a lane: traces never meet
    const float x2 = xj + std::fabs(y2 - y);
    const float x3 = rnd.Range(x2 + 10, 199);
    ink.Line({{x0, y}, {xj, y}, {x2, y2}, {x3, y2}}, 1.0f);
    ink.Line(MotifCircle(x0, y, 2.0f), 0.9f);
    if (x3 < 196) ink.Line(MotifCircle(x3, y2, 2.0f), 0.9f);
    ink.Dot((xj + x0) / 2, y, 1.3f);
  }
  // A chip: a square with legs.
  ink.Polygon({{150, 20}, {170, 20}, {170, 34}, {150, 34}});
  ink.Line(MotifClosed({{150, 20}, {170, 20}, {170, 34}, {150, 34}}), 1.0f);
  for (float x = 153; x < 170; x += 4) {
    ink.Line({{x, 17}, {x, 20}}, 0.9f);
    ink.Line({{x, 34}, {x, 37}}, 0.9f);
  }
}

void DrawClouds(MotifInk& ink) {
  auto cloud = [&](float x, float y, float s) {
    ink.Blob({{{x, y - 4 * s}, 7 * s}, {{x + 8 * s, y - 7 * s}, 9 * s}, {{x + 17 * s, y - 3 * s}, 6 * s},
              {{x - 7 * s, y - 1 * s}, 5 * s}},
             y + 2 * s, 1.1f);
  };
  cloud(150, 22, 1.2f);
  cloud(96, 40, 0.9f);
  cloud(178, 46, 0.8f);
  cloud(60, 18, 0.6f);
  // Wind lines.
  ink.Line(MotifBezier({110, 10}, {120, 6}, {128, 14}, {138, 9}, 20), 0.9f);
  ink.Line(MotifBezier({120, 31}, {132, 27}, {140, 35}, {152, 30}, 20), 0.9f);
}

void DrawDoodleCircles(MotifInk& ink) {
  MotifRandom rnd(5);
  for (int i = 0; i < 11; ++i) {
    const float x = rnd.Range(50, 196), y = rnd.Range(6, 46), r = rnd.Range(3, 10);
    const float ph = rnd.Range(0, 6.28f);
    // Drawn round once and a bit, as a hand does, slightly off true.
    ink.Line(MotifArc(x, y, r, r, ph, ph + 2 * kMotifPi + 0.5f,
                      [ph](float a) { return 0.07f * std::sin(3 * a + ph); }),
             1.0f);
    if (i % 3 == 0) ink.Line(MotifCircle(x, y, r * 0.45f), 0.8f);
    if (i % 4 == 1) ink.Dot(x, y, r * 0.3f);
  }
  // A spiral.
  Pts spiral;
  for (int i = 0; i <= 160; ++i) {
    const float a = i * 0.1f, r = 1 + a * 1.1f;
    spiral.push_back({172 + r * std::cos(a), 26 + r * std::sin(a)});
  }
  ink.Line(spiral, 1.0f);
}

void DrawDoodleDiamonds(MotifInk& ink) {
  MotifRandom rnd(17);
  auto diamond = [](float x, float y, float a, float b) { return Pts{{x - a, y}, {x, y - b}, {x + a, y}, {x, y + b}}; };
  for (int i = 0; i < 10; ++i) {
    const float x = rnd.Range(56, 194), y = rnd.Range(8, 44), a = rnd.Range(4, 10), b = a * rnd.Range(1.1f, 1.5f);
    Pts d = diamond(x, y, a, b);
    // A hand-drawn outline: each side a touch bowed.
    Pts outline;
    for (int k = 0; k < 4; ++k) {
      const Pt p = d[k], q = d[(k + 1) % 4];
      const Pt m{(p.first + q.first) / 2 + rnd.Range(-0.8f, 0.8f), (p.second + q.second) / 2 + rnd.Range(-0.8f, 0.8f)};
      Pts side = MotifBezier(p, m, m, q, 10);
      outline.insert(outline.end(), side.begin() + (k ? 1 : 0), side.end());
    }
    ink.Line(outline, 1.0f);
    if (i % 3 == 0) ink.Line(MotifClosed(diamond(x, y, a * 0.5f, b * 0.5f)), 0.8f);
    if (i % 3 == 1) ink.Polygon(diamond(x, y, a * 0.45f, b * 0.45f), false);
    if (i % 3 == 2) ink.Polygon(d, true);
  }
}

void DrawGeometry(MotifInk& ink) {
  // A jittered triangular lattice, some faces washed.
  MotifRandom rnd(11);
  const int rows = 6, cols = 15;
  std::vector<Pt> p(static_cast<size_t>(rows * cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      p[static_cast<size_t>(r * cols + c)] = {40 + c * 12.0f + (r % 2) * 6 + rnd.Range(-2.5f, 2.5f),
                                              -3 + r * 12.0f + rnd.Range(-2.5f, 2.5f)};
  auto at = [&](int r, int c) { return p[static_cast<size_t>(r * cols + c)]; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (c + 1 < cols) ink.Line({at(r, c), at(r, c + 1)}, 0.9f);
      if (r + 1 < rows) {
        const int c2 = r % 2 ? c + 1 : c - 1;
        ink.Line({at(r, c), at(r + 1, c)}, 0.9f);
        if (c2 >= 0 && c2 < cols) {
          ink.Line({at(r, c), at(r + 1, c2)}, 0.9f);
          if (rnd.Next() < 0.25f) ink.Polygon({at(r, c), at(r + 1, c), at(r + 1, c2)});
        }
      }
    }
}

void DrawLunchbox(MotifInk& ink) {
  // An apple.
  ink.Blob({{{72, 30}, 9}, {{82, 30}, 9}, {{77, 36}, 8}}, 44, 1.1f);
  ink.Line(MotifBezier({77, 23}, {77, 19}, {78, 17}, {80, 15}, 10), 1.2f);
  ink.Line(MotifClosed(MotifLeaf({79, 19}, {88, 15}, 2.5f)), 0.9f);
  // A sandwich: a slice with its filling's wave.
  ink.Polygon({{98, 44}, {128, 44}, {113, 14}});
  ink.Line(MotifClosed({{98, 44}, {128, 44}, {113, 14}}), 1.1f);
  Pts wave;
  for (int i = 0; i <= 30; ++i) wave.push_back({103 + i * 0.67f, 38 + 1.3f * std::sin(i * 0.9f)});
  ink.Line(wave, 0.9f);
  // A cup with steam.
  ink.Line(MotifClosed({{140, 24}, {160, 24}, {157, 46}, {143, 46}}), 1.1f);
  ink.Line(MotifArc(161, 33, 4.5f, 5, -kMotifPi / 2, kMotifPi / 2), 1.0f);
  for (float x : {146.0f, 152.0f})
    ink.Line(MotifBezier({x, 20}, {x - 3, 15}, {x + 3, 11}, {x, 6}, 16), 0.9f);
  // A banana.
  Pts outer = MotifArc(186, 12, 14, 20, 0.35f * kMotifPi, 0.85f * kMotifPi);
  Pts inner = MotifArc(186, 16, 11, 13, 0.85f * kMotifPi, 0.35f * kMotifPi);
  outer.insert(outer.end(), inner.begin(), inner.end());
  ink.Polygon(outer);
  ink.Line(MotifClosed(outer), 1.0f);
  // A biscuit.
  ink.Line(MotifCircle(54, 40, 6), 1.0f);
  for (const Pt& d : {Pt{52, 38}, Pt{56, 41}, Pt{53, 43}}) ink.Dot(d.first, d.second, 0.9f);
}

void DrawSchoolSupplies(MotifInk& ink) {
  // A pencil, lying at a slant.
  const float pa = -0.22f;
  Pts body{{70, 30}, {130, 30}, {130, 37}, {70, 37}};
  ink.Line(MotifClosed(MotifRotate(body, 100, 33, pa)), 1.1f);
  ink.Line(MotifRotate({{70, 33.5f}, {130, 33.5f}}, 100, 33, pa), 0.7f);
  ink.Polygon(MotifRotate({{130, 30}, {140, 33.5f}, {130, 37}}, 100, 33, pa));
  ink.Line(MotifClosed(MotifRotate({{130, 30}, {140, 33.5f}, {130, 37}}, 100, 33, pa)), 1.1f);
  ink.Line(MotifRotate({{64, 30}, {70, 30}, {70, 37}, {64, 37}, {64, 30}}, 100, 33, pa), 1.1f);
  // A ruler with its marks.
  const float ra = 0.12f;
  ink.Line(MotifClosed(MotifRotate({{120, 6}, {196, 6}, {196, 15}, {120, 15}}, 158, 10, ra)), 1.1f);
  for (int i = 0; i <= 18; ++i) {
    const float x = 123 + i * 4.0f, len = i % 5 == 0 ? 5 : 3;
    ink.Line(MotifRotate({{x, 6}, {x, 6 + len}}, 158, 10, ra), 0.8f);
  }
  // A paper clip: three runs joined by two turns, one inside the other.
  Pts clip{{158, 38}};
  auto turn = [&clip](float cx, float cy, float r, float a0, float a1) {
    const Pts a = MotifArc(cx, cy, r, r, a0, a1);
    clip.insert(clip.end(), a.begin(), a.end());
  };
  turn(183, 43, 5, -kMotifPi / 2, kMotifPi / 2);           // (183, 38) round to (183, 48)
  turn(150, 44.5f, 3.5f, kMotifPi / 2, 1.5f * kMotifPi);   // (150, 48) round to (150, 41)
  turn(177, 43.5f, 2.5f, -kMotifPi / 2, kMotifPi / 2);     // (177, 41) round to (177, 46)
  clip.push_back({156, 46});
  ink.Line(clip, 1.0f);
  // A set square.
  ink.Line(MotifClosed({{40, 46}, {62, 46}, {40, 20}}), 1.1f);
  ink.Line(MotifClosed({{45, 42}, {53, 42}, {45, 32}}), 0.8f);
}

void DrawSpring(MotifInk& ink) {
  auto flower = [&](float x, float y, float r, int petals, float turn) {
    for (int i = 0; i < petals; ++i) {
      const float a = turn + i * 2 * kMotifPi / petals;
      ink.Line(MotifClosed(MotifLeaf({x + r * 0.35f * std::cos(a), y + r * 0.35f * std::sin(a)},
                                     {x + r * std::cos(a), y + r * std::sin(a)}, r * 0.28f)),
               0.9f);
    }
    ink.Dot(x, y, r * 0.22f);
  };
  // Stems and leaves first, the flowers on top of them.
  ink.Line(MotifBezier({150, 60}, {148, 44}, {140, 30}, {142, 16}, 30), 1.0f);
  ink.Line(MotifBezier({182, 60}, {184, 48}, {176, 40}, {180, 30}, 30), 1.0f);
  ink.Line(MotifBezier({110, 60}, {112, 50}, {104, 42}, {106, 34}, 30), 1.0f);
  for (const auto& [a, b] : {std::pair<Pt, Pt>{{146, 40}, {132, 34}}, {{182, 48}, {194, 42}}, {{108, 48}, {96, 44}}}) {
    const Pts leaf = MotifLeaf(a, b, 3.2f);
    ink.Polygon(leaf);
    ink.Line(MotifClosed(leaf), 0.9f);
    ink.Line({a, b}, 0.6f);
  }
  flower(142, 13, 10, 6, 0.2f);
  flower(180, 26, 8, 5, 0.6f);
  flower(106, 30, 6, 5, 0.1f);
  flower(72, 20, 5, 6, 0.4f);
  MotifRandom rnd(23);
  for (int i = 0; i < 8; ++i) ink.Dot(rnd.Range(60, 196), rnd.Range(4, 48), rnd.Range(0.6f, 1.2f));
}

void DrawStars(MotifInk& ink) {
  MotifRandom rnd(7);
  struct Star {
    float x, y, r;
  } stars[] = {{170, 22, 11}, {132, 38, 7}, {110, 14, 6}, {190, 44, 5}, {82, 34, 4}, {148, 8, 4}, {62, 14, 3}};
  for (size_t i = 0; i < std::size(stars); ++i) {
    const Star& s = stars[i];
    const Pts star = MotifStar(s.x, s.y, s.r, 5, 0.45f, rnd.Range(-0.3f, 0.3f));
    if (i % 2 == 0) ink.Polygon(star);
    ink.Line(MotifClosed(star), 1.0f);
  }
  // Sparkles and dust.
  for (int i = 0; i < 9; ++i) {
    const float x = rnd.Range(56, 196), y = rnd.Range(4, 48), r = rnd.Range(1.5f, 3.2f);
    ink.Line({{x - r, y}, {x + r, y}}, 0.8f);
    ink.Line({{x, y - r}, {x, y + r}}, 0.8f);
  }
  for (int i = 0; i < 14; ++i) ink.Dot(rnd.Range(50, 198), rnd.Range(2, 50), rnd.Range(0.5f, 1.0f));
}

void DrawStraws(MotifInk& ink) {
  // Bendy straws leaning in a glass of air: two edges each, a few bellows
  // at the bend, stripes along the body.
  struct Straw {
    float x, lean, bend, top;
  } straws[] = {{96, -0.15f, 0.7f, 12}, {128, 0.1f, -0.6f, 6}, {156, -0.05f, 0.8f, 16}, {184, 0.2f, -0.7f, 10}};
  for (const Straw& s : straws) {
    const Pt base{s.x, 58};
    const Pt knee{s.x + (58 - s.top - 12) * std::sin(s.lean), s.top + 12};
    const Pt tip{knee.first + 12 * std::sin(s.lean + s.bend), knee.second - 12 * std::cos(s.lean + s.bend)};
    Pts path = MotifBezier(base, base, knee, knee, 20);
    Pts end = MotifBezier(knee, {knee.first + 2 * std::sin(s.lean), knee.second - 2}, tip, tip, 12);
    path.insert(path.end(), end.begin() + 1, end.end());
    const auto [left, right] = MotifEdges(path, 2.4f);
    Pts body = left;
    body.insert(body.end(), right.rbegin(), right.rend());
    ink.Polygon(body);
    ink.Line(left, 1.0f);
    ink.Line(right, 1.0f);
    ink.Line({left.back(), right.back()}, 1.0f);
    // Bellows just below the knee.
    for (int k = 1; k <= 3; ++k) {
      const size_t i = path.size() > 20 ? 20 - static_cast<size_t>(k) * 2 : 0;
      ink.Line({left[i], right[i]}, 0.7f);
    }
  }
}

void DrawTreeRings(MotifInk& ink) {
  const float cx = 176, cy = 30;
  MotifRandom rnd(13);
  float r = 2.5f;
  // One grain for every ring, drifting a little from ring to ring, so that
  // the rings stay nested.
  float p1 = rnd.Range(0, 6.28f), p2 = rnd.Range(0, 6.28f);
  for (int i = 0; i < 16; ++i) {
    p1 += rnd.Range(-0.15f, 0.15f), p2 += rnd.Range(-0.2f, 0.2f);
    const float k1 = 0.05f, k2 = 0.02f;
    ink.Line(MotifArc(cx, cy, r * 1.15f, r, 0, 2 * kMotifPi,
                      [=](float a) { return k1 * std::sin(3 * a + p1) + k2 * std::sin(7 * a + p2); },
                      std::max(24, static_cast<int>(r * 8))),
             i % 4 == 3 ? 1.4f : 0.9f);
    r += rnd.Range(2.2f, 3.4f);
  }
  // A crack from the heart outwards.
  ink.Line({{cx - 2, cy + 1}, {cx - 14, cy + 4}, {cx - 22, cy + 3}, {cx - 34, cy + 8}}, 1.1f);
  ink.Dot(cx, cy, 1.6f);
}

void DrawUnderwater(MotifInk& ink) {
  auto fish = [&](float x, float y, float s, bool left) {
    const float d = left ? -1.0f : 1.0f;
    Pts body = MotifArc(x, y, 8 * s, 4 * s, 0, 2 * kMotifPi);
    ink.Polygon(body);
    ink.Line(MotifClosed(body), 1.0f);
    const Pts tail{{x - d * 7 * s, y}, {x - d * 13 * s, y - 4 * s}, {x - d * 13 * s, y + 4 * s}};
    ink.Line(MotifClosed(tail), 1.0f);
    ink.Dot(x + d * 4.5f * s, y - 1 * s, 0.9f * s);
    ink.Line(MotifArc(x + d * 1.5f * s, y, 2.5f * s, 3 * s, left ? -1.0f : kMotifPi - 1.0f,
                      left ? 1.0f : kMotifPi + 1.0f),
             0.7f);
  };
  fish(150, 18, 1.2f, true);
  fish(104, 36, 0.9f, false);
  fish(186, 40, 0.7f, true);
  // Bubbles rising.
  const Pt bubbles[] = {{128, 44}, {131, 34}, {127, 25}, {132, 15}, {129, 6}, {170, 8}, {174, 2}};
  float r = 3.2f;
  for (const Pt& b : bubbles) {
    ink.Line(MotifCircle(b.first, b.second, r), 0.8f);
    r = std::max(1.2f, r - 0.45f);
  }
  // Weed swaying up from the bottom.
  for (float x : {80.0f, 88.0f, 166.0f, 196.0f}) {
    Pts weed;
    for (int i = 0; i <= 40; ++i) {
      const float y = 54 - i * 0.7f;
      weed.push_back({x + 2.5f * std::sin(i * 0.35f + x), y});
    }
    ink.Line(weed, 1.1f);
  }
}

struct MotifDrawing {
  const char* word;  // as the painter names it
  const char* file;  // its file name's part
  void (*draw)(MotifInk&);
};

constexpr MotifDrawing kMotifDrawings[14] = {
    {"CALLIGRAPHY", "Calligraphy", DrawCalligraphy},
    {"CIRCLESANDSTRIPES", "CirclesAndStripes", DrawCirclesAndStripes},
    {"CIRCUIT", "Circuit", DrawCircuit},
    {"CLOUDS", "Clouds", DrawClouds},
    {"DOODLECIRCLES", "DoodleCircles", DrawDoodleCircles},
    {"DOODLEDIAMONDS", "DoodleDiamonds", DrawDoodleDiamonds},
    {"GEOMETRY", "Geometry", DrawGeometry},
    {"LUNCHBOX", "Lunchbox", DrawLunchbox},
    {"SCHOOLSUPPLIES", "SchoolSupplies", DrawSchoolSupplies},
    {"SPRING", "Spring", DrawSpring},
    {"STARS", "Stars", DrawStars},
    {"STRAWS", "Straws", DrawStraws},
    {"TREERINGS", "TreeRings", DrawTreeRings},
    {"UNDERWATER", "Underwater", DrawUnderwater},
};

}  // namespace

std::vector<MotifImage> DrawMotifs(const std::string& style, const std::string& scheme, const skinart::Colour& ink,
                                   float washAlpha) {
  struct Size {
    const char* word;
    const char* file;
    float scale;
  } sizes[] = {{"SMALL", "Small", 1.0f}, {"MEDIUM", "Medium", 1.5f}, {"LARGE", "Large", 2.5f}};
  std::string styleFile, schemeFile;
  // "OFFICE2013" -> "Office2013", "LIGHTGRAY" -> "Lightgray".
  for (const std::string* s : {&style, &scheme}) {
    std::string& out = s == &style ? styleFile : schemeFile;
    for (size_t i = 0; i < s->size(); ++i)
      out += static_cast<char>(i == 0 ? (*s)[i] : std::tolower(static_cast<unsigned char>((*s)[i])));
  }
  std::vector<MotifImage> images;
  for (const Size& size : sizes)
    for (const MotifDrawing& d : kMotifDrawings) {
      const int w = static_cast<int>(std::lround(kMotifWidth * size.scale));
      const int h = static_cast<int>(std::lround(kMotifHeight * size.scale));
      MotifInk layer(w, h, size.scale);
      d.draw(layer);
      images.push_back({style + scheme + size.word + d.word, styleFile + schemeFile + size.file + d.file + ".png",
                        layer.Render(ink, washAlpha, 0.35f)});
    }
  return images;
}

}  // namespace themeart

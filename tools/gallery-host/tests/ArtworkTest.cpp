// The host's artwork arithmetic: coverage at whole and half design units,
// straight-alpha blending, the icons' bitmaps the right way up, and the
// letters reading on light and dark faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/artwork/CoveragePainter.h"

using namespace galleryhost;

namespace {

uint32_t at(const CoveragePainter& painter, int x, int y) {
  return painter.pixels()[static_cast<size_t>(y) * painter.width() + x];
}
int alpha(uint32_t argb) { return static_cast<int>(argb >> 24); }

}  // namespace

TEST(CoveragePainter, EdgesOnWholeUnitsAreCrispAndHalfUnitsHalfCovered) {
  struct Case {
    double scale;
    Shape shape;
    int x, y;
    int expectedAlpha;  // within 1
  };
  const Case cases[] = {
      {1, shapes::box(2, 2, 6, 6), 2, 2, 255},    // first pixel inside
      {1, shapes::box(2, 2, 6, 6), 1, 2, 0},      // last pixel outside
      {1, shapes::box(2, 2, 6, 6), 5, 5, 255},    // the far corner is inside
      {1, shapes::box(2, 2, 6, 6), 6, 5, 0},      // ... and the next one out
      {1, shapes::box(0, 0, 2.5, 8), 2, 3, 128},  // half a unit
      {2, shapes::box(1, 1, 3, 3), 2, 2, 255},    // scaled: design unit 1 is pixel 2
      {2, shapes::box(1, 1, 3, 3), 1, 2, 0},
      {2, shapes::box(1, 1, 3, 3), 5, 5, 255},
      {2, shapes::box(1, 1, 3, 3), 6, 5, 0},
      {1, shapes::circle(4, 4, 3), 4, 4, 255},
      {1, shapes::circle(4, 4, 3), 0, 0, 0},
      {1, shapes::subtract(shapes::box(0, 0, 8, 8), shapes::box(2, 2, 6, 6)), 3, 3, 0},
      {1, shapes::outline(shapes::box(0, 0, 8, 8), 1), 0, 4, 255},
      {1, shapes::outline(shapes::box(0, 0, 8, 8), 1), 1, 4, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    CoveragePainter painter(8, 8, c.scale);
    painter.fill(c.shape, 0xFF102030u);
    const uint32_t pixel = at(painter, c.x, c.y);
    EXPECT_NEAR(alpha(pixel), c.expectedAlpha, 1) << "case " << i;
    if (alpha(pixel) > 0) {
      EXPECT_EQ(pixel & 0xFFFFFFu, 0x102030u) << "straight colour, case " << i;
    }
    ++i;
  }
}

TEST(CoveragePainter, BlendsStraightAlphaOver) {
  CoveragePainter painter(2, 1);
  painter.fill(shapes::box(0, 0, 1, 1), 0xFFFF0000u);  // opaque red on the left
  painter.fill(shapes::box(0, 0, 2, 1), 0x800000FFu);  // half blue over both
  const uint32_t over = at(painter, 0, 0), alone = at(painter, 1, 0);
  EXPECT_EQ(alpha(over), 255);
  EXPECT_NEAR(static_cast<int>((over >> 16) & 0xFF), 127, 1);  // red kept by half
  EXPECT_NEAR(static_cast<int>(over & 0xFF), 128, 1);          // blue by half
  // Over nothing the colour stays whole (straight alpha) and only alpha is half.
  EXPECT_EQ(alone & 0xFFFFFFu, 0x0000FFu);
  EXPECT_NEAR(alpha(alone), 128, 1);
}

TEST(CommandIcons, EveryIconIsDrawnAtEverySizeAndItsBitmapIsTheRightWayUp) {
  ASSERT_GE(commandIcons().size(), 8u);
  for (const CommandIcon& icon : commandIcons()) {
    for (int size : {16, 24, 32}) {
      const std::vector<uint32_t> pixels = drawCommandIcon(icon.id, size);
      ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size));
      int opaque = 0;
      for (uint32_t p : pixels) opaque += alpha(p) == 255;
      EXPECT_GT(opaque, size * size / 10) << icon.name << " " << size;
      EXPECT_EQ(alpha(pixels[0]), 0) << "a transparent corner: " << icon.name << " " << size;

      HBITMAP bitmap = commandIconBitmap(icon.id, size);
      ASSERT_NE(bitmap, nullptr);
      DIBSECTION dib{};
      ASSERT_EQ(::GetObjectW(bitmap, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
      EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
      EXPECT_GT(dib.dsBmih.biHeight, 0) << "bottom-up, as the image manager makes them";
      const auto* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
      for (int y = 0; y < size; y += 5)
        for (int x = 0; x < size; x += 3)
          ASSERT_EQ(bits[static_cast<size_t>(size - 1 - y) * size + x], pixels[static_cast<size_t>(y) * size + x])
              << icon.name << " " << size << " at " << x << "," << y;
      ::DeleteObject(bitmap);
    }
  }
  EXPECT_TRUE(drawCommandIcon(0x1234, 16) == std::vector<uint32_t>(256, 0u)) << "an unknown id draws nothing";
}

namespace {

// The relative luminance of an RGB colour and the contrast ratio of two, as
// the web's accessibility rules count them (1 to 21).
double luminance(uint32_t rgb) {
  auto channel = [](uint32_t n) {
    const double c = (n & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}
double contrast(uint32_t a, uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A straight-alpha pixel laid over an opaque face.
uint32_t over(uint32_t argb, uint32_t face) {
  const uint32_t a = argb >> 24;
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t c = ((argb >> shift) & 0xFF) * a + ((face >> shift) & 0xFF) * (255 - a);
    out |= ((c + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

// The letters B, I and U read on every face a bar, a status strip or a
// ribbon gives them, light or dark: laid over the face, enough of each
// letter's pixels stand out from it (a contrast of 3 for a glyph), as many
// as a dark letter has on white. The letter keeps its own colour inside.
TEST(CommandIcons, TheLettersReadOnLightAndDarkFaces) {
  const uint32_t kFaces[] = {0xFFFFFF, 0xF3F3F3, 0x2B579A, 0x19478A, 0x3E6DB5,
                             0x0178D0, 0x2D2D30, 0x444444, 0x293955, 0x000000};
  constexpr uint32_t kInk = 0xFF20262E;
  const struct {
    wchar_t letter;
    bool bold, italic, underline;
  } letters[] = {{L'B', true, false, false}, {L'I', false, true, false}, {L'U', false, false, true}};
  for (const auto& l : letters) {
    for (int size : {16, 24, 32}) {
      const std::vector<uint32_t> pixels = drawLetterIcon(l.letter, size, l.bold, l.italic, l.underline, kInk);
      ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size));
      int inked = 0;
      for (uint32_t p : pixels) {
        inked += alpha(p) == 255 && (p & 0xFFFFFF) == (kInk & 0xFFFFFF);
      }
      EXPECT_GT(inked, size / 2) << "the letter in its own colour: " << static_cast<char>(l.letter) << " at " << size
                                 << ", " << inked << " pixels";
      int onWhite = 0;
      for (uint32_t p : pixels) onWhite += contrast(over(p, 0xFFFFFF), 0xFFFFFF) >= 3;
      for (uint32_t face : kFaces) {
        int standing = 0;
        for (uint32_t p : pixels) standing += contrast(over(p, face), face) >= 3;
        EXPECT_GE(standing, onWhite * 3 / 4)
            << static_cast<char>(l.letter) << " at " << size << " on " << std::hex << face;
      }
    }
  }
}

// The halo goes under dark ink only: a dark bar gets a white rim one pixel
// wide and keeps its colour, a light (amber) bar stays as it was.
TEST(CommandIcons, TheHaloRimsDarkInkOnly) {
  CoveragePainter painter(16, 16);
  painter.fill(shapes::box(2, 2, 6, 14), 0xFF4A5663u);   // slate
  painter.fill(shapes::box(10, 2, 14, 14), 0xFFF2B544u);  // amber
  std::vector<uint32_t> pixels = painter.pixels();
  const std::vector<uint32_t> before = pixels;
  addLightHalo(pixels, 16);
  auto px = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * 16 + x]; };
  EXPECT_EQ(px(3, 8), 0xFF4A5663u) << "the ink keeps its colour";
  EXPECT_EQ(px(1, 8), 0xFFFFFFFFu) << "a white rim left of the bar";
  EXPECT_EQ(px(6, 8), 0xFFFFFFFFu) << "and right of it";
  EXPECT_EQ(alpha(px(0, 8)), 0) << "one pixel wide";
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x)
      ASSERT_EQ(px(x, y), before[static_cast<size_t>(y) * 16 + x]) << "the amber bar's side at " << x << "," << y;
}

// The host's artwork arithmetic: coverage at whole and half design units,
// straight-alpha blending, and the icons' bitmaps the right way up.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/gallery-host/CommandIcons.h"
#include "tools/gallery-host/CoveragePainter.h"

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

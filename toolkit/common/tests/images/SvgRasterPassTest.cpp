// The SVG raster's pass from the rasteriser's straight red, green, blue and
// alpha to premultiplied blue, green, red and alpha: byte for byte the
// rounding (colour x alpha + 127) / 255, on a document of many colours at
// many opacities, in rows whose width is no multiple of four.
#include <gtest/gtest.h>

#include <nanosvg.h>
#include <nanosvgrast.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/common/images/KTPSvgImage.h"

namespace {
constexpr int kSide = 31;

// One pixel-sized square per pixel, each of its own colour and opacity.
std::string ManyColours() {
  std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='31' height='31'>";
  uint32_t noise = 2463534242u;
  for (int i = 0; i < kSide * kSide; ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    char rect[160];
    std::snprintf(rect, sizeof(rect), "<rect x='%d' y='%d' width='1' height='1' fill='#%06X' fill-opacity='%.4f'/>",
                  i % kSide, i / kSide, noise & 0xFFFFFF, static_cast<double>(i % 256) / 255.0);
    text += rect;
  }
  return text + "</svg>";
}
}  // namespace

TEST(SvgRasterPass, PremultipliesAndSwapsExactlyAsThePlainFormula) {
  const std::string document = ManyColours();
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(document.data(), static_cast<UINT>(document.size()), 0));
  std::vector<BYTE> actual(static_cast<size_t>(kSide) * kSide * 4);
  ASSERT_EQ(image.CopyBits(actual.data(), actual.size(), 0, 0, kSide, kSide), actual.size());

  std::string text(document);
  NSVGimage* parsed = nsvgParse(&text[0], "px", 96.0f);
  ASSERT_NE(parsed, nullptr);
  NSVGrasterizer* rasterizer = nsvgCreateRasterizer();
  std::vector<BYTE> straight(actual.size());
  nsvgRasterize(rasterizer, parsed, 0, 0, 1.0f, straight.data(), kSide, kSide, kSide * 4);
  nsvgDeleteRasterizer(rasterizer);
  nsvgDelete(parsed);

  int nPartial = 0;
  std::vector<BYTE> expected(straight.size());
  for (size_t i = 0; i < straight.size(); i += 4) {
    const unsigned a = straight[i + 3];
    if (a != 0 && a != 255) ++nPartial;
    expected[i] = static_cast<BYTE>((straight[i + 2] * a + 127) / 255);
    expected[i + 1] = static_cast<BYTE>((straight[i + 1] * a + 127) / 255);
    expected[i + 2] = static_cast<BYTE>((straight[i] * a + 127) / 255);
    expected[i + 3] = static_cast<BYTE>(a);
  }
  EXPECT_GT(nPartial, 800) << "the document must exercise partial alpha";
  EXPECT_EQ(actual, expected);
}

// The testkit's picture encoders against a decoder that is not ours (GDI+):
// every pixel of a small picture of distinct colours comes back where it
// was, so rows are not flipped and channels not swapped, in every format.
#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/testkit/ImageFiles.h"

namespace {

class GdiPlus {
 public:
  GdiPlus() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~GdiPlus() { Gdiplus::GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

// The decoded pixels as 0xAARRGGBB, top row first; empty when GDI+ refuses.
testkit::Image decode(const std::string& bytes) {
  testkit::Image image;
  IStream* stream = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  if (!stream) return image;
  Gdiplus::GpBitmap* bitmap = nullptr;
  if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &bitmap) == Gdiplus::Ok) {
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    for (UINT y = 0; y < height; ++y) {
      for (UINT x = 0; x < width; ++x) {
        Gdiplus::ARGB argb = 0;
        Gdiplus::DllExports::GdipBitmapGetPixel(bitmap, static_cast<INT>(x), static_cast<INT>(y), &argb);
        image.pixels.push_back(argb);
      }
    }
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
  }
  stream->Release();
  return image;
}

// 3 x 2, every pixel its own colour, none symmetric in its channels.
const std::vector<std::uint32_t> kPixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                            0xFF102030, 0xFFC08040, 0xFFFFFFFF};

testkit::Image picture() {
  testkit::Image image;
  image.width = 3;
  image.height = 2;
  image.pixels = kPixels;
  return image;
}

}  // namespace

TEST(ImageFiles, EveryFormatDecodesToThePixelsItWasMadeFrom) {
  GdiPlus gdiplus;
  // The GIF's frame indexes the palette in the same order as the pixels.
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  for (std::uint32_t argb : kPixels) {
    indices.push_back(static_cast<std::uint8_t>(palette.size()));
    palette.push_back(argb & 0xFFFFFF);
  }
  const struct {
    const char* format;
    std::string bytes;
  } cases[] = {
      {"BMP", testkit::bmpFile(picture())},
      {"PNG", testkit::pngFile(picture())},
      {"ICO", testkit::icoFile(picture())},
      {"GIF", testkit::gifFile(3, 2, palette, {{indices, 10}})},
  };
  for (const auto& c : cases) {
    const testkit::Image decoded = decode(c.bytes);
    ASSERT_EQ(decoded.width, 3) << c.format;
    ASSERT_EQ(decoded.height, 2) << c.format;
    for (size_t i = 0; i < kPixels.size(); ++i)
      EXPECT_EQ(decoded.pixels[i], kPixels[i]) << c.format << " pixel " << i;
  }
}

TEST(ImageFiles, PngKeepsStraightAlpha) {
  GdiPlus gdiplus;
  testkit::Image image = testkit::solidImage(2, 2, 0x802F6FBA);
  image.pixels[3] = 0x00000000;
  const testkit::Image decoded = decode(testkit::pngFile(image));
  ASSERT_EQ(decoded.pixels.size(), 4u);
  EXPECT_EQ(decoded.pixels[0], 0x802F6FBAu);
  EXPECT_EQ(decoded.pixels[3] >> 24, 0u);
}

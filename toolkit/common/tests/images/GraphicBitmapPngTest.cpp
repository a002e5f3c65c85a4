// The PNG decoder against files written here for every colour type and bit
// depth: the alpha flag, the first pixel, the row order, and the ways in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/file/MemFile.h"
#include "toolkit/common/images/KTPGraphicBitmapPng.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/images/PngLoadFixture.h"

using pngfixture::Bytes;
using pngfixture::Chunk;
using pngfixture::Image;
using pngfixture::LoadBytes;

namespace {

// Blue, green, red, alpha of pixel (x, y) of the decoded DIB.
uint32_t PixelAt(const CKTPGraphicBitmapPng& bitmap, int x, int y) {
  // GetObjectW fills a whole DIBSECTION only for a DIB section. For another bitmap or no handle
  // the size differs, and the marker value makes the comparison fail instead of reading through a
  // bad pointer.
  DIBSECTION dib{};
  if (::GetObjectW(bitmap.GetSafeHandle(), sizeof(dib), &dib) != sizeof(dib)) return 0xDEADBEEF;
  // Rows are counted from the start of the pixel memory, so y = 0 is the top row only if the
  // decoder builds a top-down DIB.
  const auto* row = static_cast<const BYTE*>(dib.dsBm.bmBits) + static_cast<size_t>(y) * dib.dsBm.bmWidthBytes;
  const BYTE* p = row + x * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Packs in the order PixelAt does, blue lowest: Bgra(3, 2, 1, 4) is 0x04010203.
uint32_t Bgra(int b, int g, int r, int a) { return b | g << 8 | r << 16 | static_cast<uint32_t>(a) << 24; }

// An image whose first pixel has the given samples and every other pixel
// the samples "rest".
Image Filled(uint32_t w, uint32_t h, int depth, int type, std::vector<uint16_t> first, std::vector<uint16_t> rest) {
  Image image{w, h, depth, type, {}};
  for (uint32_t i = 0; i < w * h; ++i) {
    const auto& s = i == 0 ? first : rest;
    image.samples.insert(image.samples.end(), s.begin(), s.end());
  }
  return image;
}

// Four RGB entries; index 1 is (200, 100, 50), which the palette cases expect back as blue 50,
// green 100, red 200.
Chunk Palette() { return Chunk{"PLTE", {0, 0, 0, 200, 100, 50, 10, 20, 30, 255, 255, 255}}; }

struct FormatCase {
  const char* name;
  int depth;
  int type;
  // Samples are in PNG channel order and at the file's own depth, while firstPixel is the decoded
  // 8-bit result.
  std::vector<uint16_t> first;
  std::vector<uint16_t> rest;
  std::vector<Chunk> extra;
  bool interlaced;
  BOOL alpha;
  uint32_t firstPixel;
};

}  // namespace

TEST(GraphicBitmapPng, DecodesEveryColourTypeAndBitDepth) {
  // Covers entries 0 and 1 only; entry 1 gets alpha 128, and PNG treats entries beyond the list as
  // opaque.
  const Chunk kTrnsPalette{"tRNS", {255, 128}};
  // Grey below 8 bits is scaled to the full range: 1 of 3 at depth 2 gives 255 / 3 = 0x55, and 3
  // of 15 at depth 4 gives 0x33. Samples of 16 bits keep the high byte, 0x1200 becoming 0x12. A
  // grey tRNS names one transparent value, so 0x40 gets alpha 0. Without alpha the fourth byte is
  // 0.
  const FormatCase cases[] = {
      {"grey 1", 1, 0, {1}, {0}, {}, false, FALSE, Bgra(255, 255, 255, 0)},
      {"grey 2", 2, 0, {1}, {3}, {}, false, FALSE, Bgra(0x55, 0x55, 0x55, 0)},
      {"grey 4", 4, 0, {3}, {15}, {}, false, FALSE, Bgra(0x33, 0x33, 0x33, 0)},
      {"grey 8", 8, 0, {0x7B}, {0}, {}, false, FALSE, Bgra(0x7B, 0x7B, 0x7B, 0)},
      {"grey 16", 16, 0, {0x1200}, {0xFFFF}, {}, false, FALSE, Bgra(0x12, 0x12, 0x12, 0)},
      {"grey 8 with tRNS", 8, 0, {0x40}, {0x41}, {Chunk{"tRNS", {0, 0x40}}}, false, TRUE, Bgra(0x40, 0x40, 0x40, 0)},
      {"rgb 8", 8, 2, {10, 20, 30}, {0, 0, 0}, {}, false, FALSE, Bgra(30, 20, 10, 0)},
      {"rgb 16", 16, 2, {0x1000, 0x2000, 0x3000}, {0, 0, 0}, {}, false, FALSE, Bgra(0x30, 0x20, 0x10, 0)},
      {"palette 1", 1, 3, {1}, {0}, {Palette()}, false, FALSE, Bgra(50, 100, 200, 0)},
      {"palette 2", 2, 3, {1}, {3}, {Palette()}, false, FALSE, Bgra(50, 100, 200, 0)},
      {"palette 4", 4, 3, {1}, {2}, {Palette()}, false, FALSE, Bgra(50, 100, 200, 0)},
      {"palette 8", 8, 3, {1}, {2}, {Palette()}, false, FALSE, Bgra(50, 100, 200, 0)},
      {"palette 4 with tRNS", 4, 3, {1}, {0}, {Palette(), kTrnsPalette}, false, TRUE, Bgra(50, 100, 200, 128)},
      {"grey-alpha 8", 8, 4, {0x40, 0x80}, {0, 0}, {}, false, TRUE, Bgra(0x40, 0x40, 0x40, 0x80)},
      {"grey-alpha 16", 16, 4, {0x4000, 0x8000}, {0, 0}, {}, false, TRUE, Bgra(0x40, 0x40, 0x40, 0x80)},
      {"rgba 8", 8, 6, {1, 2, 3, 4}, {0, 0, 0, 0}, {}, false, TRUE, Bgra(3, 2, 1, 4)},
      {"rgba 16", 16, 6, {0x0100, 0x0200, 0x0300, 0x0400}, {0, 0, 0, 0}, {}, false, TRUE, Bgra(3, 2, 1, 4)},
      {"rgba 8 interlaced", 8, 6, {1, 2, 3, 4}, {9, 9, 9, 9}, {}, true, TRUE, Bgra(3, 2, 1, 4)},
      {"palette 2 interlaced", 2, 3, {1}, {2}, {Palette()}, true, FALSE, Bgra(50, 100, 200, 0)},
      // A background colour composes the image over it and drops the alpha.
      {"rgba 8 with bKGD",
       8,
       6,
       {255, 0, 0, 0},
       {0, 0, 0, 255},
       {Chunk{"bKGD", {0, 0, 0, 0, 0, 255}}},
       false,
       FALSE,
       Bgra(255, 0, 0, 0)},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Interlacing works on 8 x 8 blocks, so 9 x 9 also reaches the partial blocks at the right and
    // bottom edges. At 3 pixels wide, rows of 1, 2 or 4 bits per pixel end inside a byte.
    const uint32_t w = c.interlaced ? 9 : 3, h = c.interlaced ? 9 : 2;
    const Image image = Filled(w, h, c.depth, c.type, c.first, c.rest);
    CKTPGraphicBitmapPng bitmap;
    ASSERT_TRUE(LoadBytes(bitmap, pngfixture::Encode(image, c.extra, c.interlaced)));
    EXPECT_EQ(bitmap.m_bAlpha, c.alpha);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), c.firstPixel);
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, static_cast<LONG>(w));
    EXPECT_EQ(bm.bmHeight, static_cast<LONG>(h));
    EXPECT_EQ(bm.bmBitsPixel, 32);
  }
}

TEST(GraphicBitmapPng, FirstRowIsTheTopRowAndInterlacedPixelsLandInPlace) {
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "sequential");
    // Red holds x * 20 and green y * 20, at most 160, so each pixel is unique and a flipped row or
    // misplaced pixel is caught.
    Image image{9, 9, 8, 2, {}};
    for (uint32_t y = 0; y < 9; ++y)
      for (uint32_t x = 0; x < 9; ++x)
        image.samples.insert(image.samples.end(), {uint16_t(x * 20), uint16_t(y * 20), 7});
    CKTPGraphicBitmapPng bitmap;
    ASSERT_TRUE(LoadBytes(bitmap, pngfixture::Encode(image, {}, interlaced)));
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(bitmap, x, y), Bgra(7, y * 20, x * 20, 0)) << x << "," << y;
  }
}

TEST(GraphicBitmapPng, LoadsFromFileAndRefusesWhatIsNoImage) {
  const Bytes png = pngfixture::Encode(Filled(2, 2, 8, 6, {1, 2, 3, 4}, {0, 0, 0, 0}));
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  ::GetTempFileNameW(folder, L"png", 0, path);
  // GetTempFileNameW has already created the empty file, and this overwrites it. It is closed
  // before loading so that the buffered bytes are written out.
  FILE* f = _wfopen(path, L"wb");
  ASSERT_NE(f, nullptr);
  fwrite(png.data(), 1, png.size(), f);
  fclose(f);

  CKTPGraphicBitmapPng bitmap;
  EXPECT_TRUE(bitmap.LoadFromFile(path));
  EXPECT_EQ(PixelAt(bitmap, 0, 0), Bgra(3, 2, 1, 4));
  ::DeleteFileW(path);

  // A failed load drops what the object held.
  EXPECT_FALSE(bitmap.LoadFromFile(path));
  // The earlier load set both the handle and the alpha flag, so these checks show that each is
  // reset.
  EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
  EXPECT_FALSE(bitmap.m_bAlpha);
  EXPECT_FALSE(bitmap.LoadFromResource(nullptr, nullptr));
  EXPECT_FALSE(bitmap.LoadFromStream(nullptr));
  Bytes notPng = png;
  // Changes the P of the signature and leaves the rest of the file valid, so the signature alone
  // causes the refusal.
  notPng[1] = 'Q';
  EXPECT_FALSE(LoadBytes(bitmap, notPng));
}

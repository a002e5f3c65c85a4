// Icons on a composited surface: which icons carry their own alpha, and an
// icon without one drawn opaque where it has pixels and not at all where
// its mask leaves the surface, mirrored for a negative width.
#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/common/drawing/KTPIconOnGlass.h"
#include "toolkit/common/tests/IconFixture.h"

namespace {

// A w x h icon without alpha: red where the left-half test says, else
// transparent through its mask.
HICON LeftHalfIcon(int w, int h) {
  HBITMAP color = iconfixture::AlphaBitmap(w, h, [w](int x, int) { return x < w / 2 ? 0x00FF0000u : 0u; });
  // Monochrome mask rows are word-aligned: 1 = transparent.
  const int nStride = ((w + 15) / 16) * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(nStride) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) bits[y * nStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  HBITMAP mask = ::CreateBitmap(w, h, 1, 1, bits.data());
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return icon;
}

HICON AlphaIcon(int w, int h, uint32_t argb) {
  HBITMAP color = iconfixture::Solid(w, h, argb);
  HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return icon;
}

// A 32-bit surface in one pixel value (alpha 0: glass not yet drawn on).
class GlassSurface {
 public:
  GlassSurface(int w, int h, uint32_t fill) : m_w(w) {
    m_bitmap = iconfixture::Solid(w, h, fill);
    m_dc = ::CreateCompatibleDC(nullptr);
    m_old = ::SelectObject(m_dc, m_bitmap);
  }
  ~GlassSurface() {
    ::SelectObject(m_dc, m_old);
    ::DeleteDC(m_dc);
    ::DeleteObject(m_bitmap);
  }
  HDC DC() const { return m_dc; }
  uint32_t Pixel(int x, int y) const { return iconfixture::DibPixel(m_bitmap, x, y); }

 private:
  int m_w;
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_old;
};

}  // namespace

TEST(IconOnGlass, AlphaOnlyWhenTheColourBitmapUsesIt) {
  HICON hAlpha = AlphaIcon(16, 16, 0x80FF0000u);
  HICON hClearAlpha = AlphaIcon(16, 16, 0x0000FF00u);  // 32 bits, alpha all 0
  HICON hMasked = iconfixture::MaskedIcon(16, 16, RGB(0, 0, 255));
  EXPECT_TRUE(KTPIconHasAlpha(hAlpha));
  EXPECT_FALSE(KTPIconHasAlpha(hClearAlpha));
  EXPECT_FALSE(KTPIconHasAlpha(hMasked));
  EXPECT_FALSE(KTPIconHasAlpha(nullptr));
  ::DestroyIcon(hAlpha);
  ::DestroyIcon(hClearAlpha);
  ::DestroyIcon(hMasked);
}

TEST(IconOnGlass, OpaqueWhereTheIconDrawsAndUntouchedWhereItsMaskIsClear) {
  HICON hIcon = LeftHalfIcon(8, 8);
  struct Row {
    int cx;               // negative: mirrored
    int xRed, xUntouched;  // a column inside each half, after mirroring
  };
  const Row rows[] = {{8, 1, 6}, {-8, 6, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cx);
    GlassSurface surface(12, 10, 0x00123456u);
    KTPDrawIconOnGlass(surface.DC(), 2, 1, row.cx, 8, hIcon);
    EXPECT_EQ(surface.Pixel(2 + row.xRed, 4), 0xFFFF0000u);
    EXPECT_EQ(surface.Pixel(2 + row.xUntouched, 4), 0x00123456u);
    // Outside the icon's cell nothing changes.
    EXPECT_EQ(surface.Pixel(0, 0), 0x00123456u);
    EXPECT_EQ(surface.Pixel(11, 9), 0x00123456u);
  }
  // Nothing to draw: nothing happens.
  GlassSurface surface(4, 4, 0x00123456u);
  KTPDrawIconOnGlass(surface.DC(), 0, 0, 4, 4, nullptr);
  KTPDrawIconOnGlass(surface.DC(), 0, 0, 0, 4, hIcon);
  EXPECT_EQ(surface.Pixel(1, 1), 0x00123456u);
  ::DestroyIcon(hIcon);
}

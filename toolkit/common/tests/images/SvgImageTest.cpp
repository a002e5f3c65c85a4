// SVG documents drawn at a size: aspect kept, premultiplied bytes, the
// raster kept until the size changes, and the blended and opaque draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/DibSection.h"
#include "toolkit/common/images/KTPSvgImage.h"

namespace {

// 100 x 50, filled with rgb(200, 100, 50) at half opacity.
const char kWide[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
    "<rect x='0' y='0' width='100' height='50' fill='rgb(200,100,50)' fill-opacity='0.5'/></svg>";

bool Near(int actual, int expected) { return std::abs(actual - expected) <= 1; }

}  // namespace

TEST(SvgImage, KeepsTheAspectAndLeavesTheRestTransparent) {
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(kWide, sizeof(kWide) - 1, 0));
  EXPECT_EQ(image.GetWidth(), 100);
  EXPECT_EQ(image.GetHeight(), 50);

  std::vector<BYTE> bits(40 * 40 * 4, 0xCC);
  ASSERT_EQ(image.CopyBits(bits.data(), bits.size(), 0, 0, 40, 40), bits.size());
  // Scaled by 0.4: the top 20 rows are painted, premultiplied blue, green,
  // red, alpha; everything below is zero.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const BYTE* p = &bits[(y * 40 + x) * 4];
      if (y < 20) {
        const int a = p[3];
        ASSERT_TRUE(a == 127 || a == 128) << x << "," << y << " alpha " << a;
        ASSERT_TRUE(Near(p[0], 50 * a / 255) && Near(p[1], 100 * a / 255) && Near(p[2], 200 * a / 255))
            << x << "," << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
      } else {
        ASSERT_EQ(p[0] | p[1] | p[2] | p[3], 0) << x << "," << y;
      }
    }
  }
}

TEST(SvgImage, CopyBitsNeedsRoomForTheWholeRaster) {
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(kWide, sizeof(kWide) - 1, 0));
  std::vector<BYTE> bits(10 * 10 * 4);
  EXPECT_EQ(image.CopyBits(bits.data(), bits.size() - 1, 0, 0, 10, 10), 0u);
  EXPECT_EQ(image.CopyBits(bits.data(), bits.size(), 0, 0, 10, 10), bits.size());
  EXPECT_EQ(image.CopyBits(nullptr, bits.size(), 0, 0, 10, 10), 0u);
}

TEST(SvgImage, LoadsEveryByteGivenAndRefusesWhatDoesNotParse) {
  // The root's closing ">" is the last byte: nothing may be cut off.
  const char kRect[] = "<svg width='8' height='4'><rect width='8' height='4' fill='#00F'/></svg>";
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(kRect, sizeof(kRect) - 1, 0));
  EXPECT_EQ(image.GetWidth(), 8);

  EXPECT_FALSE(image.LoadFromMemory(kRect, 0, 0));
  EXPECT_FALSE(image.LoadFromMemory(nullptr, 5, 0));
  // Text without a size: the parser gives an empty document, which is refused.
  EXPECT_FALSE(image.LoadFromMemory("garbage", 7, 0));
  EXPECT_FALSE(image.IsLoaded());
  BYTE bits[4] = {};
  EXPECT_EQ(image.CopyBits(bits, sizeof(bits), 0, 0, 1, 1), 0u);

  // From a stream, read from where it stands.
  IStream* stream = nullptr;
  ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ULONG written = 0;
  stream->Write(kRect, sizeof(kRect) - 1, &written);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  EXPECT_TRUE(image.LoadFromStream(stream, 0));
  EXPECT_EQ(image.GetHeight(), 4);
  stream->Release();
  EXPECT_FALSE(image.LoadFromStream(nullptr, 0));
}

TEST(SvgImage, DrawsBlendedOrOpaqueAndRasterisesOncePerSize) {
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(kWide, sizeof(kWide) - 1, 0));
  CDibSection target;
  ASSERT_TRUE(target.Create(40, 40));
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, target);

  const struct {
    BOOL allowAlpha;
    DWORD top;     // expected colour inside the document, 0x00RRGGBB
    DWORD bottom;  // and below it
  } cases[] = {
      // Half-transparent over white; the free rows keep the white.
      {TRUE, 0xE4B299, 0xFFFFFF},
      // Copied as it is: premultiplied colour, transparent rows black.
      {FALSE, 0x643219, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allowAlpha ? "blended" : "opaque");
    for (int i = 0; i < 40 * 40; ++i) target.GetBits()[i] = 0xFFFFFFFF;
    image.Draw(dc, 0, 0, 40, 40, c.allowAlpha);
    ::GdiFlush();
    const DWORD top = target.GetPixel(5, 5) & 0xFFFFFF, bottom = target.GetPixel(5, 30) & 0xFFFFFF;
    for (int shift : {0, 8, 16}) {
      EXPECT_TRUE(Near((top >> shift) & 0xFF, (c.top >> shift) & 0xFF)) << std::hex << top;
      EXPECT_EQ((bottom >> shift) & 0xFF, (c.bottom >> shift) & 0xFF) << std::hex << bottom;
    }
  }

  // The same size again keeps the raster and its bitmap; a new size makes both anew.
  CBitmap* first = image.GetBitmap();
  ASSERT_NE(first, nullptr);
  const HGDIOBJ handle = first->GetSafeHandle();
  image.Draw(dc, 0, 0, 40, 40, TRUE);
  EXPECT_EQ(image.GetBitmap()->GetSafeHandle(), handle);
  image.SetSize(20, 20);
  EXPECT_FALSE(image.IsRasterized());
  image.Draw(dc, 0, 0, 20, 20, TRUE);
  EXPECT_TRUE(image.IsRasterized());
  BITMAP bm{};
  image.GetBitmap()->GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 20);

  ::SelectObject(dc, old);
  ::DeleteDC(dc);
}

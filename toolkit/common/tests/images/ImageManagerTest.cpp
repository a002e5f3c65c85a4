// The image manager's bitmap helpers by pixel: premultiplying and the alpha
// test, cutting strips, mirroring, the software blend against the system's,
// and alpha bitmaps and bitmap files whose headers lie.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

namespace {

using Pixels = std::vector<uint32_t>;  // blue, green, red, alpha from the low byte up

// The channels are OR-ed together unmasked, so each must lie in 0 to 255 or it spills into the
// next one. Alpha is widened to unsigned before its shift because 255 << 24 does not fit a signed
// int. Bgra(1, 2, 3, 4) gives 0x04030201.
uint32_t Bgra(int b, int g, int r, int a) { return b | g << 8 | r << 16 | static_cast<uint32_t>(a) << 24; }

// A bottom-up DIB section holding the pixels, row 0 at the bottom.
HBITMAP MakeBitmap(int width, int height, const Pixels& pixels) {
  LPBYTE bits = nullptr;
  HBITMAP bitmap = CKTPImageManager::Create32BPPDIBSection(nullptr, width, height, &bits);
  // The length comes from the vector, not from width and height, so the caller must pass no more
  // than width x height pixels. Rows of 32-bit pixels need no padding, so one copy covers the
  // whole image.
  if (bitmap) std::memcpy(bits, pixels.data(), pixels.size() * 4);
  return bitmap;
}

// Returns the pixels in memory order, so a bitmap from MakeBitmap reads back exactly as it was
// given. It assumes 32 bits per pixel.
Pixels ReadBitmap(HBITMAP bitmap) {
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; a null handle or another kind of
  // bitmap gives an empty vector, which then fails the caller's comparison. The flush that follows
  // lets batched GDI drawing finish before the bits are read directly.
  if (!bitmap || ::GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib)) return {};
  ::GdiFlush();
  Pixels out(static_cast<size_t>(dib.dsBm.bmWidth) * dib.dsBm.bmHeight);
  std::memcpy(out.data(), dib.dsBm.bmBits, out.size() * 4);
  return out;
}

TEST(ImageManager, PreMultipliesBitsAndDetectsAlpha) {
  // The flag is read as well as written. Starting from 0 it becomes 1 when alpha is partial or
  // when transparent and opaque pixels mix, but stays 0 for uniformly opaque or uniformly
  // transparent pixels. Starting from -1 it becomes 1 once a non-zero alpha turns up. With alpha
  // 128, 200 gives 200 x 128 / 255 = 100; with alpha 1, 254 gives 0 and 255 gives 1.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int preset;
    std::vector<uint8_t> expected;
    int flag;
  } cases[] = {
      {"three bytes: nothing", {200, 100, 50}, 0, {200, 100, 50}, 0},
      {"six bytes: the first pixel only", {200, 100, 50, 128, 90, 90}, 0, {100, 50, 25, 128, 90, 90}, 1},
      {"all opaque", {10, 20, 30, 255, 40, 50, 60, 255}, 0, {10, 20, 30, 255, 40, 50, 60, 255}, 0},
      {"all transparent", {10, 20, 30, 0, 40, 50, 60, 0}, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"transparent and opaque", {10, 20, 30, 0, 40, 50, 60, 255}, 0, {0, 0, 0, 0, 40, 50, 60, 255}, 1},
      {"truncating division", {255, 1, 254, 1, 0, 0, 0, 255}, 0, {1, 0, 0, 1, 0, 0, 0, 255}, 1},
      {"icon test, all zero", {10, 20, 30, 0}, -1, {0, 0, 0, 0}, -1},
      {"icon test, one opaque", {10, 20, 30, 0, 1, 2, 3, 255}, -1, {0, 0, 0, 0, 1, 2, 3, 255}, 1},
      {"set flag stays set", {10, 20, 30, 255}, 1, {10, 20, 30, 255}, 1},
  };
  for (const auto& c : cases) {
    // The call works in place, so it gets a copy and the case keeps its input.
    std::vector<uint8_t> bytes = c.bytes;
    int flag = c.preset;
    CKTPImageManager::PreMultiplyAlphaBitmapBits(bytes.data(), static_cast<UINT>(bytes.size()), &flag);
    EXPECT_EQ(bytes, c.expected) << c.name;
    EXPECT_EQ(flag, c.flag) << c.name;
  }
}

// The image manager and the PNG rows share one premultiplication: every
// colour and alpha pair gives colour x alpha / 255, truncated, wherever the
// pixel lies in a block and whatever the run's length (its last pixels go
// by the plain formula), across the blocks the pass is cut into.
TEST(ImageManager, PremultipliesEveryColourAndAlphaAsThePlainFormula) {
  Pixels source;
  // The pixel at index a x 256 + c has alpha a and blue c. Green runs backwards and red is
  // permuted by the XOR, so each channel still meets all 256 values for each alpha, while two
  // swapped channels would show up.
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) source.push_back(Bgra(c, 255 - c, c ^ 0x5A, a));
  // The expected result: colours are scaled and truncated, and alpha passes through unchanged.
  auto plain = [](uint32_t px) {
    const uint32_t a = px >> 24;
    return Bgra((px & 0xFF) * a / 255, (px >> 8 & 0xFF) * a / 255, (px >> 16 & 0xFF) * a / 255, a);
  };
  // Start plus count must not exceed 65536. The run of 65532 from 1 ends before index 65533,
  // leaving one pixel in front and three behind that must stay as they were.
  const struct { size_t nStart, nCount; } runs[] = {{0, 65536}, {3, 65533}, {1, 65532}, {2, 4099}, {0, 7}, {3, 1}};
  for (const auto& run : runs) {
    Pixels pixels = source;
    // The length is in bytes, four to a pixel, and the flag argument is left to its default.
    CKTPImageManager::PreMultiplyAlphaBitmapBits(reinterpret_cast<LPBYTE>(pixels.data() + run.nStart),
                                                 static_cast<UINT>(run.nCount * 4));
    // Mismatches are counted over the whole array, including pixels outside the run, so a write
    // beyond either end is caught and a failure prints one line per run instead of thousands.
    size_t nWrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const bool inRun = i >= run.nStart && i < run.nStart + run.nCount;
      if (pixels[i] != (inRun ? plain(source[i]) : source[i])) ++nWrong;
    }
    EXPECT_EQ(nWrong, 0u) << run.nCount << " from " << run.nStart;
  }
}

// Large enough to be cut into chunks: one partial pixel anywhere decides.
TEST(ImageManager, AlphaFlagDoesNotDependOnWherePixelLies) {
  // The first pixel, one well inside and the last one of 1000 x 200 = 200000.
  for (size_t where : {size_t{0}, size_t{70000}, size_t{199999}}) {
    // Opaque pixels come through unchanged (9 x 255 / 255 = 9) and do not raise the flag, so the
    // single partial pixel alone decides the result.
    Pixels pixels(200000, Bgra(9, 9, 9, 255));
    pixels[where] = Bgra(200, 100, 50, 128);
    int flag = 0;
    CKTPImageManager::PreMultiplyAlphaBitmapBits(reinterpret_cast<LPBYTE>(pixels.data()), 1000, 200, &flag);
    EXPECT_EQ(flag, 1) << where;
    EXPECT_EQ(pixels[where], Bgra(100, 50, 25, 128)) << where;
    // The neighbour must be untouched; after the last pixel the modulo wraps round to index 0.
    EXPECT_EQ(pixels[(where + 1) % pixels.size()], Bgra(9, 9, 9, 255));
  }
}

// Unlike the in-place pass, which zeroes the colours of a fully transparent image, the copy keeps
// them when the flag ends as 0. That matters for 32-bit images whose alpha byte was never filled
// in.
TEST(ImageManager, PreMultipliedCopyKeepsColoursWithoutAlpha) {
  const struct {
    Pixels source;
    Pixels expected;
    int flag;
  } cases[] = {
      {{Bgra(10, 20, 30, 255), Bgra(40, 50, 60, 255)}, {Bgra(10, 20, 30, 255), Bgra(40, 50, 60, 255)}, 0},
      {{Bgra(10, 20, 30, 0), Bgra(40, 50, 60, 0)}, {Bgra(10, 20, 30, 0), Bgra(40, 50, 60, 0)}, 0},
      {{Bgra(200, 100, 50, 128), Bgra(40, 50, 60, 255)}, {Bgra(100, 50, 25, 128), Bgra(40, 50, 60, 255)}, 1},
  };
  for (const auto& c : cases) {
    HBITMAP source = MakeBitmap(2, 1, c.source);
    int flag = 0;
    LPBYTE bits = nullptr;
    // The result is a new bitmap that the caller deletes. The bits pointer refers to that bitmap's
    // pixels and is not freed separately.
    HBITMAP copy = CKTPImageManager::PreMultiplyAlphaBitmap(source, &flag, &bits);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(bits, nullptr);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(ReadBitmap(copy), c.expected);
    // The source must keep its plain colours, even when the copy was multiplied.
    EXPECT_EQ(ReadBitmap(source), c.source);
    ::DeleteObject(copy);
    ::DeleteObject(source);
  }
}

// A part is width / count columns wide, rounded down, and leftover columns on the right are
// dropped: 50 / 3 gives three parts of 16 and ignores the last two columns. A count of zero or
// less, or one above the width, is refused.
TEST(ImageManager, SplitsStripIntoEqualParts) {
  const struct {
    int width, count;
    BOOL ok;
  } cases[] = {{48, 3, TRUE}, {50, 3, TRUE}, {4, 4, TRUE}, {48, 0, FALSE}, {48, -1, FALSE}, {2, 3, FALSE}};
  for (const auto& c : cases) {
    const int height = 3;
    Pixels pixels(static_cast<size_t>(c.width) * height);
    // A pixel's colour is its own index, so a pixel taken from the wrong place cannot match by
    // chance.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i) | 0xFF000000u;
    HBITMAP strip = MakeBitmap(c.width, height, pixels);
    // At least one slot is allocated, so the pointer passed on is valid even for a count of 0 or
    // -1.
    std::vector<HBITMAP> parts(c.count > 0 ? c.count : 1, nullptr);
    ASSERT_EQ(CKTPImageManager::SplitBitmap(strip, c.count, parts.data()), c.ok) << c.width << "/" << c.count;
    if (c.ok) {
      const int partWidth = c.width / c.count;
      for (int i = 0; i < c.count; ++i) {
        BITMAP info{};
        ::GetObjectW(parts[i], sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, partWidth);
        const Pixels part = ReadBitmap(parts[i]);
        // Column x of part i is column i x partWidth + x of the strip. For 50 / 3, part 2, row 1,
        // column 0 must equal strip pixel 50 + 32 = 82.
        for (int r = 0; r < height; ++r)
          for (int x = 0; x < partWidth; ++x)
            ASSERT_EQ(part[r * partWidth + x], pixels[r * c.width + i * partWidth + x])
                << c.width << "/" << c.count << " part " << i << " row " << r;
        ::DeleteObject(parts[i]);
      }
    }
    ::DeleteObject(strip);
  }
}

// Pixels are reversed within a row while the rows keep their order: 1 2 3 / 4 5 6 becomes 3 2 1 /
// 6 5 4.
TEST(ImageManager, InvertsRowsOfAlphaBitmap) {
  HBITMAP source = MakeBitmap(3, 2, {1, 2, 3, 4, 5, 6});
  HBITMAP mirrored = CKTPImageManager::InvertAlphaBitmap(source);
  EXPECT_EQ(ReadBitmap(mirrored), (Pixels{3, 2, 1, 6, 5, 4}));
  ::DeleteObject(mirrored);
  ::DeleteObject(source);

  // A one-bit bitmap that is not a DIB section has no 32-bit pixels to mirror, so the call must
  // return null.
  HBITMAP paletted = ::CreateBitmap(4, 4, 1, 1, nullptr);
  EXPECT_EQ(CKTPImageManager::InvertAlphaBitmap(paletted), nullptr);
  ::DeleteObject(paletted);
}

// A memory DC holding a 32-bit bitmap of the pixels, optionally right to left.
struct ImageDC {
  HDC dc;
  HBITMAP bitmap;
  // The bitmap the DC started with. It has to be selected back before ours is deleted, since GDI
  // does not delete a bitmap that is still selected into a DC.
  HGDIOBJ old;
  ImageDC(int width, int height, const Pixels& pixels, DWORD layout = 0)
      : dc(::CreateCompatibleDC(nullptr)), bitmap(MakeBitmap(width, height, pixels)) {
    // The bitmap stays selected for the object's whole life; tests read its pixels through the
    // handle without deselecting it.
    old = ::SelectObject(dc, bitmap);
    ::SetLayout(dc, layout);
  }
  // The order matters: deselect the bitmap, delete it, then delete the DC. Both handles belong to
  // this object, so it must not be copied.
  ~ImageDC() {
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
};

// In a premultiplied pixel no colour exceeds its alpha. Taking the remainder by a + 1 keeps a
// colour within 0 to a, and for alpha 0 it leaves only 0.
Pixels RandomPremultiplied(std::mt19937& random, size_t count) {
  Pixels pixels(count);
  for (auto& p : pixels) {
    const int a = static_cast<int>(random() % 256);
    p = Bgra(random() % (a + 1), random() % (a + 1), random() % (a + 1), a);
  }
  return pixels;
}

TEST(ImageManager, SoftwareBlendByPixel) {
  // The source over the destination: s + d * (255 - sa) / 255, alpha 0.
  ImageDC source(2, 1, {Bgra(100, 0, 50, 128), Bgra(0, 0, 0, 0)});
  // For the first pixel, 200 x 127 / 255 truncates to 99, giving blue 100 + 99 = 199, green 99 and
  // red 50 + 99 = 149. The second source pixel is fully transparent, so the destination colours
  // survive, but alpha is still written as 0.
  ImageDC dest(2, 1, {Bgra(200, 200, 200, 255), Bgra(10, 20, 30, 255)});
  const RECT rect{0, 0, 2, 1};
  ASSERT_TRUE(CKTPImageManager::BlendImages(dest.dc, rect, source.dc, rect));
  EXPECT_EQ(ReadBitmap(dest.bitmap), (Pixels{Bgra(199, 99, 149, 0), Bgra(10, 20, 30, 0)}));

  // An empty destination rectangle makes the blend report failure.
  const RECT empty{0, 0, 0, 1};
  EXPECT_FALSE(CKTPImageManager::BlendImages(dest.dc, empty, source.dc, rect));
}

// Random premultiplied images, drawn both ways into left-to-right and into
// right-to-left DCs.
TEST(ImageManager, SoftwareBlendMatchesSystemWithinOneUnit) {
  // A fixed seed repeats the same images on each run. The generator carries on between the two
  // layouts, so they get different images.
  std::mt19937 random(7);
  const int width = 37, height = 11;
  for (DWORD layout : {DWORD{0}, DWORD{LAYOUT_RTL}}) {
    const Pixels sourcePixels = RandomPremultiplied(random, width * height);
    Pixels destPixels = RandomPremultiplied(random, width * height);
    // The destination is made opaque. Its colours remain valid as premultiplied values, because
    // none can exceed 255.
    for (auto& p : destPixels) p |= 0xFF000000u;
    // Between two right-to-left DCs the whole image lands where it stood, so
    // the left-to-right system blend of the same pixels is the reference
    // (the system call refuses mirrored rectangles under the test host).
    ImageDC systemSource(width, height, sourcePixels);
    ImageDC bySystem(width, height, destPixels);
    ImageDC source(width, height, sourcePixels, layout);
    ImageDC bySoftware(width, height, destPixels, layout);
    const RECT rect{0, 0, width, height};
    ASSERT_TRUE(KTPImageManager()->AlphaBlend(bySystem.dc, rect, systemSource.dc, rect));
    ASSERT_TRUE(CKTPImageManager::BlendImages(bySoftware.dc, rect, source.dc, rect));
    const Pixels a = ReadBitmap(bySystem.bitmap), b = ReadBitmap(bySoftware.bitmap);
    // Only the three colour channels are compared: the software blend writes alpha as 0. One unit
    // of difference is allowed for rounding.
    for (size_t i = 0; i < a.size(); ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_LE(std::abs(static_cast<int>((a[i] >> (8 * c)) & 0xFF) - static_cast<int>((b[i] >> (8 * c)) & 0xFF)), 1)
            << "layout " << layout << " pixel " << i << " channel " << c;
  }
}

// Builds a packed DIB, the info header followed directly by the pixels, which is how a bitmap
// resource is stored. Width, height and depth are written as given and never checked against the
// pixel count, so a caller can make a header that lies.
std::vector<uint8_t> BitmapInfo(LONG width, LONG height, WORD bits, const std::vector<uint32_t>& pixels) {
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&header),
                           reinterpret_cast<const uint8_t*>(&header) + sizeof(header));
  out.insert(out.end(), reinterpret_cast<const uint8_t*>(pixels.data()),
             reinterpret_cast<const uint8_t*>(pixels.data() + pixels.size()));
  return out;
}

TEST(ImageManager, AlphaBitmapResourceMustHoldWhatHeaderClaims) {
  const Pixels four{Bgra(1, 2, 3, 4), Bgra(5, 6, 7, 8), Bgra(9, 10, 11, 12), Bgra(13, 14, 15, 16)};
  pngfixture::Image image{1, 1, 8, 6, {200, 100, 50, 128}};
  // The pixel data is 16 bytes. SHORT claims 2 x 3 x 4 = 24. A row of WRAPS needs 0x40000000 x 4
  // bytes, which is 2^32 and becomes 0 in 32-bit arithmetic, so a size computed that way would
  // seem to fit. CUT ends inside the header. DAMAGED exists both as a valid bitmap and as a broken
  // PNG.
  resfixture::Module module({
      {RT_BITMAP, L"GOOD", BitmapInfo(2, 2, 32, four)},
      {RT_BITMAP, L"TOPDOWN", BitmapInfo(2, -2, 32, four)},
      {RT_BITMAP, L"SHORT", BitmapInfo(2, 3, 32, four)},
      {RT_BITMAP, L"HUGE", BitmapInfo(0x7FFFFFFF, 0x7FFFFFFF, 32, four)},
      {RT_BITMAP, L"WRAPS", BitmapInfo(0x40000000, 1, 32, four)},
      {RT_BITMAP, L"NEGATIVE", BitmapInfo(-2, 2, 32, four)},
      {RT_BITMAP, L"CUT", {40, 0, 0, 0, 2, 0}},
      {RT_BITMAP, L"DAMAGED", BitmapInfo(2, 2, 32, four)},
      {L"PNG", L"DAMAGED", {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {L"PNG", L"ALPHA", pngfixture::Encode(image)},
  });
  ASSERT_NE(module.Get(), nullptr);
  const struct {
    LPCWSTR name;
    bool loads;
  } cases[] = {{L"GOOD", true},   {L"TOPDOWN", true},   {L"SHORT", false}, {L"HUGE", false},
               {L"WRAPS", false}, {L"NEGATIVE", false}, {L"CUT", false},   {L"MISSING", false}};
  for (const auto& c : cases) {
    HBITMAP bitmap = CKTPImageManager::LoadAlphaBitmapResource(module.Get(), c.name);
    EXPECT_EQ(bitmap != nullptr, c.loads) << static_cast<const void*>(c.name);
    if (bitmap) {
      // The top-down bitmap yields the same memory order as the bottom-up one: the stored rows are
      // not rearranged.
      EXPECT_EQ(ReadBitmap(bitmap), four);
      ::DeleteObject(bitmap);
    }
  }

  BOOL alpha = TRUE;
  // A broken PNG gives null even though a valid bitmap has the same name, so the loader does not
  // fall back to the bitmap once it has found a PNG.
  EXPECT_EQ(CKTPImageManager::LoadBitmapOrPNG(module.Get(), L"DAMAGED", &alpha), nullptr);
  HBITMAP png = CKTPImageManager::LoadBitmapOrPNG(module.Get(), L"ALPHA", &alpha);
  ASSERT_NE(png, nullptr);
  EXPECT_TRUE(alpha);
  // The PNG stores red first, so 200, 100, 50 with alpha 128 becomes red 100, green 50, blue 25.
  EXPECT_EQ(ReadBitmap(png), (Pixels{Bgra(25, 50, 100, 128)}));  // premultiplied
  ::DeleteObject(png);
  // No PNG has this name, so the bitmap resource is used.
  HBITMAP good = CKTPImageManager::LoadBitmapOrPNG(module.Get(), L"GOOD", &alpha);
  EXPECT_NE(good, nullptr);
  EXPECT_TRUE(alpha);
  ::DeleteObject(good);
}

// Returns the path of a new file, which the caller must delete.
std::wstring WriteTempFile(const std::vector<uint8_t>& bytes) {
  WCHAR folder[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  ::GetTempFileNameW(folder, L"img", 0, path);
  // GetTempFileNameW has already created an empty file to reserve the name, so this open replaces
  // it. The handle allows no sharing and must be closed before the loader can open the file.
  HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  return path;
}

// The default offset of 54 is the 14-byte file header plus the 40-byte info header, where the
// pixels really start. Another value moves only the claim, not the data.
std::vector<uint8_t> BitmapFile(LONG width, LONG height, const std::vector<uint32_t>& pixels, DWORD offset = 54) {
  std::vector<uint8_t> info = BitmapInfo(width, height, 32, pixels);
  // 0x4D42 is stored low byte first and so reads as the letters BM. With four pixels the total is
  // 14 + 40 + 16 = 70 bytes.
  BITMAPFILEHEADER header{0x4D42, static_cast<DWORD>(14 + info.size()), 0, 0, offset};
  std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header) + 14);
  out.insert(out.end(), info.begin(), info.end());
  return out;
}

TEST(ImageManager, HostileBitmapFilesFailCleanly) {
  const Pixels four{Bgra(1, 2, 3, 255), Bgra(5, 6, 7, 255), Bgra(9, 10, 11, 255), Bgra(13, 14, 15, 255)};
  std::vector<uint8_t> cutHeader = BitmapFile(2, 2, four);
  // Leaves the file header and only 16 of the 40 bytes of the info header.
  cutHeader.resize(30);
  std::vector<uint8_t> hugeTable = BitmapFile(2, 2, four);
  const DWORD colours = 0x10000000;
  // The patched header claims 0x10000000 colour entries; at four bytes each that is 1 GB of table
  // in a 70-byte file.
  std::memcpy(&hugeTable[14 + offsetof(BITMAPINFOHEADER, biClrUsed)], &colours, sizeof(colours));
  // A height of -3 needs 24 bytes where 16 exist, just as 3 does. The most negative height has no
  // positive counterpart in a LONG, so it cannot simply be negated to get a row count.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
  } cases[] = {
      {"plain", BitmapFile(2, 2, four), true},
      {"top-down", BitmapFile(2, -2, four), true},
      {"negative height beyond data", BitmapFile(2, -3, four), false},
      {"short data", BitmapFile(2, 3, four), false},
      {"height of 2^31 - 1", BitmapFile(2, 0x7FFFFFFF, four), false},
      {"most negative height", BitmapFile(2, LONG(0x80000000), four), false},
      {"zero width", BitmapFile(0, 2, four), false},
      {"negative width", BitmapFile(-2, 2, four), false},
      {"offset past the end", BitmapFile(2, 2, four, 0x7FFFFFF0), false},
      {"header cut short", cutHeader, false},
      {"colour table beyond the end", hugeTable, false},
      {"two bytes", {'B', 'M'}, false},
  };
  for (const auto& c : cases) {
    const std::wstring path = WriteTempFile(c.bytes);
    // Starts as FALSE, so the TRUE expected below has to come from the loader. It is expected even
    // though these pixels are all opaque.
    BOOL alpha = FALSE;
    HBITMAP bitmap = CKTPImageManager::LoadImageFromFile(path.c_str(), &alpha);
    EXPECT_EQ(bitmap != nullptr, c.loads) << c.name;
    if (bitmap) {
      EXPECT_TRUE(alpha) << c.name;
      ::DeleteObject(bitmap);
    }
    ::DeleteFileW(path.c_str());
  }
}

}  // namespace

namespace {

// An icon whose colour bitmap is 32-bit with the given alpha bytes.
HICON MakeIcon(const std::vector<BYTE>& alphas) {
  // The icon has four pixels, so the caller may pass at most four alpha values; pixels without one
  // keep alpha 0.
  const int side = 2;
  Pixels pixels(side * side, Bgra(10, 20, 30, 0));
  for (size_t i = 0; i < alphas.size(); ++i) pixels[i] = Bgra(10, 20, 30, alphas[i]);
  HBITMAP color = MakeBitmap(side, side, pixels);
  HBITMAP mask = ::CreateBitmap(side, side, 1, 1, nullptr);
  // TRUE makes this an icon and not a cursor, and the hotspot fields are then ignored.
  ICONINFO info{TRUE, 0, 0, mask, color};
  // The system copies both bitmaps into the icon, so they can be deleted straight away. The caller
  // destroys the icon.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return icon;
}

TEST(ImageManager, AlphaIconsAndIconExtent) {
  // A single pixel with alpha 1 is enough to count as an alpha icon; only alpha 0 throughout means
  // there is none.
  const struct {
    std::vector<BYTE> alphas;
    BOOL alpha;
  } cases[] = {{{0, 0, 0, 0}, FALSE}, {{0, 0, 0, 1}, TRUE}, {{255, 255, 255, 255}, TRUE}};
  for (const auto& c : cases) {
    HICON icon = MakeIcon(c.alphas);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(CKTPImageManager::IsAlphaIconHandle(icon), c.alpha) << int(c.alphas[3]);
    const SIZE extent = CKTPImageManager::GetIconExtent(icon);
    EXPECT_EQ(extent.cx, 2);
    EXPECT_EQ(extent.cy, 2);
    ::DestroyIcon(icon);
  }
  // A null icon is tolerated: it has no alpha and its extent is zero.
  EXPECT_FALSE(CKTPImageManager::IsAlphaIconHandle(nullptr));
  EXPECT_EQ(CKTPImageManager::GetIconExtent(nullptr).cx, 0);
}

TEST(ImageManager, ScalesIcons) {
  HICON icon = MakeIcon({255, 255, 255, 255});
  // The new height is height x newWidth / width, so 2 x 4 scaled to width 4 gives 4 x 4 / 2 = 8.
  // The proportions come from the arguments, not from the icon, which is 2 x 2 throughout. A zero
  // new width or zero size yields null.
  const struct {
    int width, height, newWidth;
    bool made;
    int expectedHeight;
  } cases[] = {{2, 2, 2, true, 2}, {2, 2, 4, true, 4}, {2, 4, 4, true, 8}, {2, 2, 0, false, 0}, {0, 0, 4, false, 0}};
  for (const auto& c : cases) {
    HICON scaled = CKTPImageManager::ScaleIcon(icon, c.width, c.height, c.newWidth);
    EXPECT_EQ(scaled != nullptr, c.made) << c.newWidth;
    if (!scaled) continue;
    // Even at an unchanged size the result is a separate icon, so both must be destroyed.
    EXPECT_NE(scaled, icon);
    const SIZE extent = CKTPImageManager::GetIconExtent(scaled);
    EXPECT_EQ(extent.cx, c.newWidth);
    EXPECT_EQ(extent.cy, c.expectedHeight);
    ::DestroyIcon(scaled);
  }
  ::DestroyIcon(icon);
}

// The emulated colour-keyed blit leaves the destination where the source
// has the key and copies every other pixel, for a black key and another.
TEST(ImageManager, TransparentBltEmulationKeysOutColour) {
  for (COLORREF key : {RGB(0, 0, 0), RGB(255, 0, 255)}) {
    // A COLORREF keeps red in its low byte while a DIB pixel keeps blue there, so the key is
    // rebuilt channel by channel.
    const uint32_t keyPixel = Bgra(GetBValue(key), GetGValue(key), GetRValue(key), 0);
    const Pixels source{keyPixel, Bgra(1, 2, 3, 0), keyPixel, Bgra(200, 100, 50, 0)};
    const Pixels dest(4, Bgra(9, 8, 7, 0));
    // Stretch 1 is a plain copy; stretch 2 doubles both sides, so a source pixel covers a 2 x 2
    // block.
    for (int stretch = 1; stretch <= 2; ++stretch) {
      ImageDC src(2, 2, source);
      ImageDC dst(2 * stretch, 2 * stretch, Pixels(4 * stretch * stretch, Bgra(9, 8, 7, 0)));
      const RECT rcSrc{0, 0, 2, 2}, rcDst{0, 0, 2 * stretch, 2 * stretch};
      ::SetBkColor(dst.dc, RGB(1, 2, 3));
      ::SetTextColor(dst.dc, RGB(4, 5, 6));
      ASSERT_TRUE(CKTPImageManager::TransparentBltEmulation(dst.dc, rcDst, src.dc, rcSrc, key));
      const Pixels out = ReadBitmap(dst.bitmap);
      for (int y = 0; y < 2 * stretch; ++y)
        for (int x = 0; x < 2 * stretch; ++x) {
          // Dividing by the stretch maps a destination pixel back to its source: at stretch 2, the
          // pixel at 3,1 comes from column 1 of row 0.
          const uint32_t s = source[(y / stretch) * 2 + x / stretch];
          const uint32_t expected = s == keyPixel ? dest[0] : s;
          // The top byte is masked off, since the colour key concerns only the three colours.
          EXPECT_EQ(out[y * 2 * stretch + x] & 0xFFFFFF, expected & 0xFFFFFF)
              << "key " << key << " stretch " << stretch << " at " << x << "," << y;
        }
      // The text and background colours set before the call must be the DC's colours again
      // afterwards.
      EXPECT_EQ(::GetBkColor(dst.dc), RGB(1, 2, 3));
      EXPECT_EQ(::GetTextColor(dst.dc), RGB(4, 5, 6));
    }
  }
}

}  // namespace

namespace {

TEST(ImageManager, BitmapDataCarriesColourTableOfDepth) {
  // The info block is the 40-byte header plus four bytes per entry: 16 entries for 4 bits, 256 for
  // 8, and three for 24 and 32. A bitsSize of 0 means that no exact size is checked.
  const struct {
    int bits;
    UINT infoSize;
    UINT bitsSize;
  } cases[] = {{4, 40 + 16 * 4, 0}, {8, 40 + 256 * 4, 0}, {24, 40 + 3 * 4, 0}, {32, 40 + 3 * 4, 4 * 3 * 4}};
  for (const auto& c : cases) {
    HBITMAP bitmap = ::CreateBitmap(4, 3, 1, c.bits, nullptr);
    ASSERT_NE(bitmap, nullptr) << c.bits;
    LPVOID bits = nullptr;
    PBITMAPINFO info = nullptr;
    UINT bitsSize = 0, infoSize = 0;
    ASSERT_TRUE(CKTPImageManager::GetBitmapData(bitmap, &bits, &bitsSize, &info, &infoSize)) << c.bits;
    EXPECT_EQ(infoSize, c.infoSize) << c.bits;
    EXPECT_EQ(info->bmiHeader.biBitCount, c.bits);
    if (c.bitsSize) EXPECT_EQ(bitsSize, c.bitsSize);
    // DIB rows are padded to four bytes. At 4 bits, a row of four pixels takes 2 bytes but
    // occupies 4, so three rows need at least 12; at 24 bits the minimum is 12 x 3 = 36.
    EXPECT_GE(bitsSize, static_cast<UINT>(((4 * c.bits + 31) / 32) * 4 * 3)) << c.bits;
    // The caller owns both buffers and releases them with free, not delete.
    std::free(bits);
    std::free(info);
    ::DeleteObject(bitmap);
  }
}

TEST(ImageManager, FromDispatchRefusesOtherObjects) {
  EXPECT_EQ(CKTPImageManager::FromDispatch(nullptr), nullptr);
  CKTPImageManager manager;
  // MFC hands out an IDispatch only after automation has been enabled on the object.
  manager.EnableAutomation();
  // FALSE asks for the interface without adding a reference, so nothing has to be released here.
  EXPECT_EQ(CKTPImageManager::FromDispatch(manager.GetIDispatch(FALSE)), &manager);
  CCmdTarget other;
  other.EnableAutomation();
  try {
    CKTPImageManager::FromDispatch(other.GetIDispatch(FALSE));
    // Reached only if the foreign object was accepted. Null is answered with null, but another
    // object's dispatch must raise an exception.
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, E_INVALIDARG);
    // MFC exceptions caught by pointer are released through their own Delete method.
    e->Delete();
  }
}

}  // namespace

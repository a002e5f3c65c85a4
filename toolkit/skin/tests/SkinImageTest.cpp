// Skin images by pixel: the nine-grid arithmetic, frame selection in
// horizontal and vertical strips, solid areas, tiling, mirroring for
// right-to-left targets, the class cache, and geometry that does not fit.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/images/KTPSkinImages.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"

namespace {

using skintest::Canvas;
using skintest::FromColor;
using skintest::kBackground;
using skintest::MakePng;
using skintest::Rgba;

constexpr COLORREF kNone = static_cast<COLORREF>(-1);

// One image loaded from a "PNG" resource of a module built for it.
std::unique_ptr<CKTPSkinImage> LoadPngImage(const pngfixture::Bytes& png) {
  resfixture::Module module({{L"PNG", L"IMAGE_PNG", png}});
  auto image = std::make_unique<CKTPSkinImage>();
  if (!module.Get() || !image->LoadFromResource(module.Get(), L"IMAGE_PNG")) return nullptr;
  return image;
}

// The nine regions of a 9 x 9 image with 3-pixel margins, each its own flat
// colour; region index = row * 3 + column.
const COLORREF kRegion[9] = {RGB(200, 0, 0),   RGB(0, 200, 0),  RGB(0, 0, 200),    RGB(200, 200, 0), RGB(250, 250, 250),
                             RGB(0, 200, 200), RGB(100, 50, 0), RGB(50, 100, 150), RGB(150, 100, 50)};

// With bAlpha the bottom-right pixel is half transparent, so that the image
// keeps its alpha channel and blends; without it every pixel is opaque.
// The outer column of the top-left corner is kMarker, so that a test sees
// which way the corner was copied.
constexpr COLORREF kMarker = RGB(5, 60, 5);
pngfixture::Bytes NineRegionPng(bool bAlpha = true, uint8_t centreAlpha = 255) {
  return MakePng(9, 9, [&](uint32_t x, uint32_t y) {
    const int region = static_cast<int>(y / 3 * 3 + x / 3);
    if (x == 0 && y < 3) return FromColor(kMarker);
    if (bAlpha && x == 8 && y == 8) return Rgba{0, 0, 0, 128};
    return FromColor(kRegion[region], region == 4 ? centreAlpha : 255);
  });
}

// The nine-region image as a 24-bit bitmap resource (bottom-up rows padded
// to four bytes), loaded as a device bitmap.
std::unique_ptr<CKTPSkinImage> LoadBitmapImage() {
  constexpr int kSide = 9, kStride = (kSide * 3 + 3) / 4 * 4;
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), kSide, kSide, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> data(sizeof(header) + kStride * kSide, 0);
  std::memcpy(data.data(), &header, sizeof(header));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const COLORREF clr = x == 0 && y < 3 ? kMarker : kRegion[y / 3 * 3 + x / 3];
      uint8_t* p = data.data() + sizeof(header) + (kSide - 1 - y) * kStride + x * 3;
      p[0] = GetBValue(clr);
      p[1] = GetGValue(clr);
      p[2] = GetRValue(clr);
    }
  resfixture::Module module({{RT_BITMAP, L"IMAGE_BMP", data}});
  auto image = std::make_unique<CKTPSkinImage>();
  if (!module.Get() || !image->LoadFromResource(module.Get(), L"IMAGE_BMP")) return nullptr;
  return image;
}

TEST(SkinImage, NineGridBandsFollowTheDestination) {
  using B = CKTPSkinImage::BANDS;
  constexpr int H = CKTPSkinImage::TILE_HORZ, V = CKTPSkinImage::TILE_VERT;
  const struct {
    const char* name;
    CSize dest, src;
    CRect margins;  // left, top, right, bottom
    int sizing;
    B expected;  // top, bottom, left, right, tile flags
  } cases[] = {
      {"room for every margin", {20, 20}, {9, 9}, {3, 3, 3, 3}, SIZINGTYPE_STRETCH, {3, 3, 3, 3, 0}},
      {"tiled in both directions", {20, 20}, {9, 9}, {3, 3, 3, 3}, SIZINGTYPE_TILE, {3, 3, 3, 3, V | H}},
      {"height below the margins: shared, bottom to the margin's parity",
       {20, 7},
       {20, 20},
       {0, 5, 0, 4},
       SIZINGTYPE_STRETCH,
       {4, 4, 0, 0, 0}},
      {"height below the margins, tiled: across only",
       {20, 7},
       {20, 20},
       {0, 5, 0, 4},
       SIZINGTYPE_TILE,
       {4, 4, 0, 0, H}},
      {"width below the margins", {4, 20}, {9, 9}, {3, 3, 3, 3}, SIZINGTYPE_STRETCH, {3, 3, 2, 2, 0}},
      {"width below the margins, tiled: down only", {4, 20}, {9, 9}, {3, 3, 3, 3}, SIZINGTYPE_TILE, {3, 3, 2, 2, V}},
      {"source no taller than its margins", {20, 20}, {9, 6}, {3, 3, 3, 3}, SIZINGTYPE_STRETCH, {10, 11, 3, 3, 0}},
      {"destination exactly the margins", {6, 6}, {9, 9}, {3, 3, 3, 3}, SIZINGTYPE_STRETCH, {3, 3, 3, 3, 0}},
      {"uneven margins in a small destination", {5, 5}, {9, 9}, {1, 4, 3, 1}, SIZINGTYPE_STRETCH, {4, 1, 1, 3, 0}},
      {"side margins only, no height: no division by zero",
       {10, 0},
       {10, 0},
       {5, 0, 5, 0},
       SIZINGTYPE_STRETCH,
       {0, 0, 5, 5, 0}},
      {"top margins only, no width", {0, 10}, {0, 10}, {0, 5, 0, 5}, SIZINGTYPE_TILE, {5, 5, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const B bands = CKTPSkinImage::CalcBands(c.dest, c.src, c.margins, c.sizing);
    EXPECT_EQ(c.expected.nTop, bands.nTop) << c.name;
    EXPECT_EQ(c.expected.nBottom, bands.nBottom) << c.name;
    EXPECT_EQ(c.expected.nLeft, bands.nLeft) << c.name;
    EXPECT_EQ(c.expected.nRight, bands.nRight) << c.name;
    EXPECT_EQ(c.expected.nTileFlags, bands.nTileFlags) << c.name;
  }
}

TEST(SkinImage, FrameRectSelectsTheStateOrFrameZero) {
  const struct {
    const char* name;
    int count;
    BOOL horizontal;
    int state;
    CRect expected;
  } cases[] = {
      {"state 1 is frame 0", 4, TRUE, 1, {0, 0, 8, 6}},
      {"state 3 across", 4, TRUE, 3, {16, 0, 24, 6}},
      {"state 0 takes frame 0", 4, TRUE, 0, {0, 0, 8, 6}},
      {"state beyond the count takes frame 0", 4, TRUE, 5, {0, 0, 8, 6}},
      {"state 4 down a vertical strip", 4, FALSE, 4, {0, 3, 32, 4}},
      {"count 0 counts as 1", 0, TRUE, 1, {0, 0, 32, 6}},
      {"negative count counts as 1", -3, FALSE, 2, {0, 0, 32, 6}},
      {"100,000 frames leave none with pixels", 100000, TRUE, 1, {0, 0, 0, 0}},
      {"100,000 frames down", 100000, FALSE, 7, {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, CKTPSkinImage::GetFrameRect(32, 6, c.count, c.horizontal, c.state)) << c.name;
}

TEST(SkinImage, DrawsTheFrameOfEachStateInBothLayouts) {
  const COLORREF kFrame[4] = {RGB(220, 30, 30), RGB(30, 220, 30), RGB(30, 30, 220), RGB(220, 220, 30)};
  for (const BOOL horizontal : {TRUE, FALSE}) {
    const uint32_t width = horizontal ? 4 * 8 : 8, height = horizontal ? 6 : 4 * 6;
    auto image = LoadPngImage(
        MakePng(width, height, [&](uint32_t x, uint32_t y) { return FromColor(kFrame[horizontal ? x / 8 : y / 6]); }));
    ASSERT_TRUE(image) << horizontal;
    ASSERT_EQ(static_cast<int>(width), image->GetWidth());
    ASSERT_EQ(static_cast<int>(height), image->GetHeight());
    const int expected[] = {0, 0, 1, 2, 3, 0};  // frame of states 0 to 5
    for (int state = 0; state <= 5; ++state) {
      Canvas canvas(12, 12);
      const CRect src = CKTPSkinImage::GetFrameRect(image->GetWidth(), image->GetHeight(), 4, horizontal, state);
      image->CreateSolidRectArray(4, horizontal, CRect(0, 0, 0, 0));
      image->DrawImage(canvas.DC(), CRect(1, 1, 11, 11), src, CRect(0, 0, 0, 0), kNone, SIZINGTYPE_STRETCH, FALSE);
      EXPECT_EQ(kFrame[expected[state]], canvas.At(5, 5)) << "horizontal " << horizontal << " state " << state;
      EXPECT_EQ(kBackground, canvas.At(0, 0));
      EXPECT_EQ(kBackground, canvas.At(11, 11));
    }
  }
}

// A pixel inside each of the nine destination regions of a nine-grid.
void ExpectNineRegions(const Canvas& canvas, const CRect& dest, const CKTPSkinImage::BANDS& b, bool mirrored,
                       bool borderOnly, const char* name) {
  const int xs[3] = {dest.left + 1, dest.left + b.nLeft + 1, dest.right - 1};
  const int ys[3] = {dest.top, dest.top + b.nTop + 1, dest.bottom - 2};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const int x = mirrored ? canvas.Width() - 1 - xs[column] : xs[column];
      const COLORREF expected = borderOnly && row == 1 && column == 1 ? kBackground : kRegion[row * 3 + column];
      EXPECT_EQ(expected, canvas.At(x, ys[row])) << name << ": row " << row << " column " << column;
    }
  // The corner's outer column, where the image has it.
  const int x = mirrored ? canvas.Width() - 1 - dest.left : dest.left;
  EXPECT_EQ(kMarker, canvas.At(x, dest.top)) << name << ": the corner's outer column";
}

TEST(SkinImage, NineGridCopiesCornersAndFillsEdgesByPixel) {
  const CRect margins(3, 3, 3, 3);
  for (const bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "alpha image" : "opaque image");
    const struct {
      const char* name;
      CRect dest;
      int sizing;
      BOOL borderOnly;
    } cases[] = {
        {"stretched", {1, 1, 21, 19}, SIZINGTYPE_STRETCH, FALSE},
        {"tiled", {0, 0, 22, 22}, SIZINGTYPE_TILE, FALSE},
        {"border only", {2, 2, 20, 20}, SIZINGTYPE_STRETCH, TRUE},
    };
    for (const auto& c : cases) {
      auto image = LoadPngImage(NineRegionPng(alpha));
      ASSERT_TRUE(image);
      EXPECT_EQ(alpha, image->IsAlphaImage() != FALSE);
      Canvas canvas(24, 24);
      image->CreateSolidRectArray(1, TRUE, margins);
      image->DrawImage(canvas.DC(), c.dest, CRect(0, 0, 9, 9), margins, kNone, c.sizing, c.borderOnly);
      ExpectNineRegions(canvas, c.dest, CKTPSkinImage::CalcBands(c.dest.Size(), {9, 9}, margins, c.sizing), false,
                        c.borderOnly, c.name);
    }
  }
}

TEST(SkinImage, DestinationSmallerThanTheMarginsScalesTheCorners) {
  auto image = LoadPngImage(NineRegionPng());
  ASSERT_TRUE(image);
  Canvas canvas(8, 8);
  image->DrawImage(canvas.DC(), CRect(0, 0, 4, 4), CRect(0, 0, 9, 9), CRect(3, 3, 3, 3), kNone, SIZINGTYPE_STRETCH,
                   FALSE);
  // Two pixels of each corner; the bottom band takes one pixel more (its
  // margin is odd), so the bottom corners overlap the top ones by a row.
  EXPECT_EQ(kRegion[0], canvas.At(0, 0));
  EXPECT_EQ(kRegion[2], canvas.At(3, 0));
  EXPECT_EQ(kRegion[6], canvas.At(0, 3));
  EXPECT_EQ(kRegion[8], canvas.At(2, 3));
  EXPECT_EQ(kBackground, canvas.At(4, 4));
}

TEST(SkinImage, RightToLeftTargetsMirrorOnlyWhenAllowed) {
  const CRect margins(3, 3, 3, 3);
  const CRect dest(1, 1, 21, 19);
  const struct {
    const char* name;
    bool alpha;
    COLORREF key;
    bool bitmap;
  } kinds[] = {{"opaque", false, kNone, false},
               {"alpha", true, kNone, false},
               {"keyed", false, RGB(255, 0, 255), false},
               {"24-bit bitmap resource", false, kNone, true}};
  for (const auto& kind : kinds) {
    for (const BOOL allowed : {TRUE, FALSE}) {
      auto image = kind.bitmap ? LoadBitmapImage() : LoadPngImage(NineRegionPng(kind.alpha));
      ASSERT_TRUE(image);
      image->m_bMirrorImage = allowed;
      image->CreateSolidRectArray(1, TRUE, margins);  // the flat edges become fills
      // Left to right, right to left, then left to right again: the image
      // follows the target each time.
      for (const bool rtl : {false, true, false}) {
        Canvas canvas(24, 24);
        if (rtl) ::SetLayout(canvas.DC()->m_hDC, LAYOUT_RTL);
        ::SetStretchBltMode(canvas.DC()->m_hDC, BLACKONWHITE);
        image->DrawImage(canvas.DC(), dest, CRect(0, 0, 9, 9), margins, kind.key, SIZINGTYPE_STRETCH, FALSE);
        // The target's layout and stretch mode are as they were.
        EXPECT_EQ(rtl ? static_cast<DWORD>(LAYOUT_RTL) : 0u, ::GetLayout(canvas.DC()->m_hDC));
        EXPECT_EQ(BLACKONWHITE, ::GetStretchBltMode(canvas.DC()->m_hDC));
        const std::string name = std::string(kind.name) + (allowed ? ", mirroring allowed" : ", not allowed") +
                                 (rtl ? ", right to left" : ", left to right");
        // Mirrored, the whole image is; not allowed, it stays as in the file
        // inside the destination that the layout mirrored.
        const bool mirrored = rtl && allowed;
        const CRect placed = rtl && !allowed ? CRect(24 - dest.right, dest.top, 24 - dest.left, dest.bottom) : dest;
        ExpectNineRegions(canvas, placed, CKTPSkinImage::CalcBands(dest.Size(), {9, 9}, margins, SIZINGTYPE_STRETCH),
                          mirrored, false, name.c_str());
        // Nothing outside the mirrored destination.
        EXPECT_EQ(kBackground, canvas.At(rtl ? 24 - dest.right - 1 : dest.left - 1, 5)) << name;
        EXPECT_EQ(kBackground, canvas.At(rtl ? 24 - dest.left : dest.right, 5)) << name;
      }
    }
  }
}

TEST(SkinImage, TilesOrStretchesAPieceBySizingType) {
  // Two columns, red and blue.
  auto image =
      LoadPngImage(MakePng(2, 2, [](uint32_t x, uint32_t) { return FromColor(x ? RGB(0, 0, 255) : RGB(255, 0, 0)); }));
  ASSERT_TRUE(image);
  Canvas tiled(6, 2), stretched(6, 2);
  image->DrawImage(tiled.DC(), CRect(0, 0, 6, 2), CRect(0, 0, 2, 2), CRect(0, 0, 0, 0), kNone, SIZINGTYPE_TILE, FALSE);
  image->DrawImage(stretched.DC(), CRect(0, 0, 6, 2), CRect(0, 0, 2, 2), CRect(0, 0, 0, 0), kNone, SIZINGTYPE_STRETCH,
                   FALSE);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(x % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0), tiled.At(x, 1)) << x;
  EXPECT_EQ(RGB(255, 0, 0), stretched.At(0, 0));
  EXPECT_EQ(RGB(0, 0, 255), stretched.At(5, 1));
}

TEST(SkinImage, SolidAreasAreFoundOnceAndDrawnAsFills) {
  // The nine-region image: four edges and the centre are flat.
  auto single = LoadPngImage(NineRegionPng(false));
  ASSERT_TRUE(single);
  single->CreateSolidRectArray(1, TRUE, CRect(3, 3, 3, 3));
  EXPECT_EQ(5, single->GetSolidRectCount());
  single->CreateSolidRectArray(1, TRUE, CRect(1, 1, 1, 1));  // runs once only
  EXPECT_EQ(5, single->GetSolidRectCount());

  auto strip = LoadPngImage(NineRegionPng());
  ASSERT_TRUE(strip);
  strip->CreateSolidRectArray(3, TRUE, CRect(1, 1, 1, 1));  // several frames across: never scanned
  EXPECT_EQ(0, strip->GetSolidRectCount());

  auto vertical = LoadPngImage(NineRegionPng());
  ASSERT_TRUE(vertical);
  vertical->CreateSolidRectArray(3, FALSE, CRect(3, 1, 3, 1));  // three frames of 9 x 3: each a flat band
  EXPECT_EQ(14, vertical->GetSolidRectCount());                 // the marker column breaks one edge
}

TEST(SkinImage, SolidAreasOfKeyColourOrTransparentBlackDrawNothing) {
  const CRect margins(3, 3, 3, 3);
  {
    // A centre of the key colour in an opaque image.
    auto image = LoadPngImage(MakePng(9, 9, [](uint32_t x, uint32_t y) {
      return FromColor(x / 3 == 1 && y / 3 == 1 ? RGB(255, 0, 255) : RGB(10, 120, 10));
    }));
    ASSERT_TRUE(image);
    image->CreateSolidRectArray(1, TRUE, margins);
    Canvas canvas(20, 20);
    image->DrawImage(canvas.DC(), CRect(0, 0, 20, 20), CRect(0, 0, 9, 9), margins, RGB(255, 0, 255), SIZINGTYPE_STRETCH,
                     FALSE);
    EXPECT_EQ(kBackground, canvas.At(10, 10));
    EXPECT_EQ(RGB(10, 120, 10), canvas.At(1, 10));
  }
  {
    // A fully transparent centre in an alpha image.
    auto image = LoadPngImage(NineRegionPng(true, 0));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->IsAlphaImage());
    image->CreateSolidRectArray(1, TRUE, margins);
    Canvas canvas(20, 20);
    image->DrawImage(canvas.DC(), CRect(0, 0, 20, 20), CRect(0, 0, 9, 9), margins, kNone, SIZINGTYPE_STRETCH, FALSE);
    EXPECT_EQ(kBackground, canvas.At(10, 10));
    EXPECT_EQ(kRegion[3], canvas.At(1, 10));
  }
}

TEST(SkinImage, GeometryThatDoesNotFitDrawsNothing) {
  auto image = LoadPngImage(NineRegionPng());
  ASSERT_TRUE(image);
  const struct {
    const char* name;
    CRect src;
    CRect margins;
  } cases[] = {
      {"margins larger than the image", {0, 0, 9, 9}, {20, 20, 20, 20}},
      {"margins wider than the source", {0, 0, 9, 9}, {6, 0, 6, 0}},
      {"negative margins", {0, 0, 9, 9}, {-3, 0, 0, 0}},
      {"source beyond the bitmap", {0, 0, 90, 9}, {0, 0, 0, 0}},
      {"source before the bitmap", {-5, 0, 4, 9}, {0, 0, 0, 0}},
      {"frame of a 100,000-frame strip", CKTPSkinImage::GetFrameRect(9, 9, 100000, TRUE, 1), {3, 3, 3, 3}},
      {"inverted source", {9, 9, 0, 0}, {0, 0, 0, 0}},
  };
  image->CreateSolidRectArray(100000, FALSE, CRect(3, 3, 3, 3));
  EXPECT_EQ(0, image->GetSolidRectCount());
  for (const auto& c : cases) {
    for (const int sizing : {SIZINGTYPE_STRETCH, SIZINGTYPE_TILE}) {
      Canvas canvas(12, 12);
      image->DrawImage(canvas.DC(), CRect(0, 0, 12, 12), c.src, c.margins, kNone, sizing, FALSE);
      image->DrawImage(canvas.DC(), CRect(0, 0, 12, 12), c.src, c.margins, RGB(255, 0, 255), sizing, FALSE);
      for (int y = 0; y < 12; y += 3)
        for (int x = 0; x < 12; x += 3) EXPECT_EQ(kBackground, canvas.At(x, y)) << c.name;
    }
  }
}

TEST(SkinImage, MissingOrEmptyImagesLoadNothingAndDrawNothing) {
  resfixture::Module module({{L"PNG", L"BROKEN_PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0}}});
  ASSERT_TRUE(module.Get());
  CKTPSkinImage image;
  EXPECT_FALSE(image.LoadFromResource(module.Get(), L"ABSENT_PNG"));
  EXPECT_FALSE(image.LoadFromResource(module.Get(), L"BROKEN_PNG"));
  EXPECT_FALSE(image.LoadFromResource(nullptr, L"ABSENT_PNG"));
  EXPECT_FALSE(image.LoadFromFile(L"C:\\no such folder\\image.png"));
  EXPECT_EQ(0, image.GetWidth());
  EXPECT_EQ(0, image.GetHeight());
  Canvas canvas(4, 4);
  image.CreateSolidRectArray(1, TRUE, CRect(1, 1, 1, 1));
  image.DrawImage(canvas.DC(), CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), CRect(0, 0, 0, 0), kNone, SIZINGTYPE_STRETCH,
                  FALSE);
  EXPECT_EQ(kBackground, canvas.At(1, 1));
}

TEST(SkinImage, WhollyTransparentOrWhollyOpaqueImagesDrawAsTheyLook) {
  // All transparent (in white): nothing drawn. All opaque: drawn, without blending.
  auto clear = LoadPngImage(MakePng(4, 4, [](uint32_t, uint32_t) { return Rgba{255, 255, 255, 0}; }));
  auto opaque = LoadPngImage(MakePng(4, 4, [](uint32_t, uint32_t) { return Rgba{10, 20, 30, 255}; }));
  ASSERT_TRUE(clear && opaque);
  EXPECT_TRUE(clear->IsAlphaImage());
  EXPECT_FALSE(opaque->IsAlphaImage());
  Canvas canvas(8, 4);
  clear->DrawImage(canvas.DC(), CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), CRect(0, 0, 0, 0), kNone, SIZINGTYPE_STRETCH,
                   FALSE);
  opaque->DrawImage(canvas.DC(), CRect(4, 0, 8, 4), CRect(0, 0, 4, 4), CRect(0, 0, 0, 0), kNone, SIZINGTYPE_STRETCH,
                    FALSE);
  EXPECT_EQ(kBackground, canvas.At(1, 1));
  EXPECT_EQ(RGB(10, 20, 30), canvas.At(5, 1));
}

TEST(SkinImage, LoadsFromAFile) {
  const pngfixture::Bytes png = NineRegionPng(true);
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  ::GetTempFileNameW(folder, L"ski", 0, path);
  HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  ::WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
  ::CloseHandle(file);
  CKTPSkinImage image;
  EXPECT_TRUE(image.LoadFromFile(path));
  ::DeleteFileW(path);
  EXPECT_EQ(9, image.GetWidth());
  EXPECT_TRUE(image.IsAlphaImage());
  Canvas canvas(9, 9);
  image.DrawImage(canvas.DC(), CRect(0, 0, 9, 9), CRect(0, 0, 9, 9), CRect(0, 0, 0, 0), kNone, SIZINGTYPE_STRETCH,
                  FALSE);
  EXPECT_EQ(kRegion[0], canvas.At(1, 0));
  EXPECT_EQ(kRegion[4], canvas.At(4, 4));
}

// Swaps red and blue.
class SwapRedBlue : public CKTPSkinManagerColorFilter {
 public:
  void ApplyColorFilter(COLORREF& clr) override { clr = RGB(GetBValue(clr), GetGValue(clr), GetRValue(clr)); }
};

TEST(SkinImage, ColourFiltersApplyOnceToPixelsAndFillsButNeverToTheKey) {
  CKTPSkinManager manager;  // the current manager while it lives
  manager.AddColorFilter(new SwapRedBlue);
  // Corners are gradients (blitted), the left edge is flat (filled), the
  // centre is the key colour.
  auto image = LoadPngImage(MakePng(9, 9, [](uint32_t x, uint32_t y) {
    if (x >= 3 && x < 6 && y >= 3 && y < 6) return FromColor(RGB(255, 0, 255));
    if (x < 3 && y >= 3 && y < 6) return FromColor(RGB(200, 50, 10));
    return FromColor(RGB(200, static_cast<BYTE>(10 * x + y), 20));
  }));
  ASSERT_TRUE(image);
  const CRect margins(3, 3, 3, 3);
  image->CreateSolidRectArray(1, TRUE, margins);
  for (int draw = 0; draw < 2; ++draw) {  // the second draw must not filter again
    Canvas canvas(9, 9);
    image->DrawImage(canvas.DC(), CRect(0, 0, 9, 9), CRect(0, 0, 9, 9), margins, RGB(255, 0, 255), SIZINGTYPE_STRETCH,
                     FALSE);
    EXPECT_EQ(RGB(20, 10 * 1 + 1, 200), canvas.At(1, 1)) << draw;
    EXPECT_EQ(RGB(20, 10 * 8 + 8, 200), canvas.At(8, 8)) << draw;
    EXPECT_EQ(RGB(10, 50, 200), canvas.At(1, 4)) << draw;
    EXPECT_EQ(kBackground, canvas.At(4, 4)) << draw;
  }
}

// A 16 x 16 image for drawing with 4-pixel margins: gradient corners, right
// edge and centre (blitted from the pixels), flat left, top and bottom edges
// (filled). Not symmetric, so a mirrored draw differs from a plain one. The
// alpha kind has a half-transparent centre and one clear pixel; the opaque
// kind has two key-coloured pixels in its centre.
pngfixture::Bytes ThreadedDrawPng(bool bAlpha) {
  return MakePng(16, 16, [bAlpha](uint32_t x, uint32_t y) {
    const bool left = x < 4, right = x >= 12, top = y < 4, bottom = y >= 12;
    const BYTE bx = static_cast<BYTE>(x), by = static_cast<BYTE>(y);
    if (!left && !right && top) return FromColor(RGB(200, 60, 20));
    if (!left && !right && bottom) return FromColor(RGB(30, 90, 210));
    if (left && !top && !bottom) return FromColor(RGB(120, 30, 60));
    if (!left && !right) {  // the centre
      if (!bAlpha && (x == 7 || x == 9) && y == 8) return FromColor(RGB(255, 0, 255));
      return FromColor(RGB(15 * bx, 250 - 12 * by, 40 + 9 * bx), bAlpha ? 160 : 255);
    }
    if (bAlpha && x == 15 && y == 8) return Rgba{0, 0, 0, 0};
    return FromColor(RGB(10 + 15 * bx, 5 + 14 * by, 100 + 7 * bx - 3 * by));
  });
}

// A skin image is shared by every class of its skin, so several user-interface
// threads draw it at once. Threads draw one image into their own canvases, left
// to right and right to left by turns, while a colour filter is active: every
// draw must match, by pixel, what one thread alone draws. Each round starts
// from a fresh image, so that the first draws (the scan, the filtering) race
// too.
TEST(SkinImage, ThreadsDrawingOneImageDrawWhatOneThreadDraws) {
  CKTPSkinManager manager;  // the current manager while it lives
  manager.AddColorFilter(new SwapRedBlue);
  resfixture::Module module({{L"PNG", L"ALPHA_PNG", ThreadedDrawPng(true)}, {L"PNG", L"OPAQUE_PNG", ThreadedDrawPng(false)}});
  ASSERT_TRUE(module.Get());
  const CRect margins(4, 4, 4, 4), src(0, 0, 16, 16), dest(2, 3, 29, 27);
  constexpr int kSide = 32, kThreads = 4, kRounds = 12, kDraws = 16;
  using Pixels = std::vector<COLORREF>;
  const auto draw = [&](CKTPSkinImage& image, bool rtl, COLORREF key) {
    Canvas canvas(kSide, kSide);
    if (rtl) ::SetLayout(canvas.DC()->m_hDC, LAYOUT_RTL);
    // What the schema drawing does for every part.
    image.CreateSolidRectArray(1, TRUE, margins);
    image.DrawImage(canvas.DC(), dest, src, margins, key, SIZINGTYPE_STRETCH, FALSE);
    Pixels pixels;
    pixels.reserve(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
  };
  const struct {
    const char* name;
    LPCWSTR resource;
    COLORREF key;
  } kinds[] = {{"alpha", L"ALPHA_PNG", kNone}, {"keyed", L"OPAQUE_PNG", RGB(255, 0, 255)}, {"opaque", L"OPAQUE_PNG", kNone}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    CKTPSkinImage reference;
    ASSERT_TRUE(reference.LoadFromResource(module.Get(), kind.resource));
    const Pixels ltr = draw(reference, false, kind.key), rtl = draw(reference, true, kind.key);
    ASSERT_NE(ltr, rtl);
    EXPECT_EQ(ltr, draw(reference, false, kind.key));
    EXPECT_EQ(RGB(20, 60, 200), ltr[static_cast<size_t>(dest.top) * kSide + dest.left + 10]);  // filtered, once
    for (int round = 0; round < kRounds; ++round) {
      CKTPSkinImage image;
      ASSERT_TRUE(image.LoadFromResource(module.Get(), kind.resource));
      std::atomic<int> ready{0}, mismatches{0};
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
          // All threads start drawing together.
          ++ready;
          while (ready.load() < kThreads) std::this_thread::yield();
          for (int i = 0; i < kDraws; ++i) {
            const bool bRtl = (i + t) % 2 != 0;
            if (draw(image, bRtl, kind.key) != (bRtl ? rtl : ltr)) ++mismatches;
          }
        });
      for (auto& thread : threads) thread.join();
      EXPECT_EQ(0, mismatches.load()) << "round " << round;
    }
  }
}

TEST(SkinImages, CachesLoadedImagesByExactNameAndRetriesFailures) {
  CKTPSkinImages cache;
  int loads = 0;
  bool fail = true;
  const CKTPSkinImages::Loader loader = [&](LPCWSTR) -> CKTPSkinImage* {
    ++loads;
    return fail ? nullptr : new CKTPSkinImage;
  };
  EXPECT_EQ(nullptr, cache.LoadFile(loader, L"frame.png"));
  EXPECT_EQ(nullptr, cache.LoadFile(loader, L"frame.png"));
  EXPECT_EQ(2, loads);  // a failure is not remembered
  fail = false;
  CKTPSkinImage* first = cache.LoadFile(loader, L"frame.png");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, cache.LoadFile(loader, L"frame.png"));
  EXPECT_EQ(3, loads);
  CKTPSkinImage* other = cache.LoadFile(loader, L"FRAME.PNG");  // names are case-sensitive
  EXPECT_NE(first, other);
  EXPECT_EQ(2, cache.GetCount());
  EXPECT_EQ(nullptr, cache.LoadFile(loader, nullptr));
  EXPECT_EQ(nullptr, cache.LoadFile(CKTPSkinImages::Loader(), L"frame.png"));
}

TEST(SkinImages, WhatTheImagesHoldInAllIsCapped) {
  CKTPSkinImages cache(400);  // bytes: a hundred pixels
  std::vector<ULONGLONG> bounds;
  const CKTPSkinImages::BoundedLoader loader = [&](LPCWSTR name, ULONGLONG nMax) -> CKTPSkinImage* {
    bounds.push_back(nMax);
    const uint32_t side = name[0] == L'B' ? 8 : 5;  // a loader that does not look at the bound
    return LoadPngImage(MakePng(side, side, [](uint32_t, uint32_t) { return FromColor(RGB(1, 2, 3)); })).release();
  };
  const struct {
    LPCWSTR name;
    bool loads;
    size_t calls;  // loader calls so far
    ULONGLONG held;
  } steps[] = {
      {L"A", true, 1, 100},
      {L"B", true, 2, 356},
      {L"A", true, 2, 356},
      // 100 bytes with 44 left: dropped, and not loaded again.
      {L"C", false, 3, 356},
      {L"C", false, 3, 356},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(cache.LoadFile(loader, step.name) != nullptr, step.loads) << step.name;
    EXPECT_EQ(bounds.size(), step.calls) << step.name;
    EXPECT_EQ(cache.GetPixelBytes(), step.held) << step.name;
  }
  EXPECT_EQ(bounds, (std::vector<ULONGLONG>{400, 300, 44}));
  EXPECT_EQ(cache.GetCount(), 2);
  cache.RemoveAll();
  EXPECT_EQ(cache.GetPixelBytes(), 0u);
  EXPECT_NE(cache.LoadFile(loader, L"C"), nullptr) << "a cleared cache has room again";
}

}  // namespace

// Hostile PNG and SVG input, generated here: every case ends in a clean
// result, leaves no half-made bitmap, and allocates nothing beyond the caps.
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file/MemFile.h"
#include "tests/testkit/PeakMemory.h"
#include "toolkit/common/images/KTPGraphicBitmapPng.h"
#include "toolkit/common/images/KTPSvgImage.h"
#include "toolkit/common/tests/CorpusWatchdog.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/images/PngLoadFixture.h"
#include "toolkit/common/tests/images/SvgHostileDocuments.h"

using pngfixture::Bytes;
using pngfixture::Chunk;
using pngfixture::DeflatedZeros;
using pngfixture::LoadBytes;

namespace {

pngfixture::Image SmallRgba() {
  pngfixture::Image image{4, 3, 8, 6, {}};
  for (int i = 0; i < 4 * 3 * 4; ++i) image.samples.push_back(static_cast<uint16_t>(i * 5));
  return image;
}

// An image whose data is a valid stream of zero rows (filter 0, all pixels 0).
Bytes ZeroImage(uint32_t width, uint32_t height, int depth, int type) {
  const size_t rowBytes = (static_cast<size_t>(width) * pngfixture::Channels(type) * depth + 7) / 8 + 1;
  return pngfixture::Write({pngfixture::Ihdr(width, height, depth, type),
                            Chunk{"IDAT", DeflatedZeros(rowBytes * height)}, Chunk{"IEND", {}}});
}

std::vector<BYTE> BitsOf(const CKTPGraphicBitmapPng& bitmap) {
  DIBSECTION dib{};
  if (::GetObjectW(bitmap.GetSafeHandle(), sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits) return {};
  const auto* p = static_cast<const BYTE*>(dib.dsBm.bmBits);
  return std::vector<BYTE>(p, p + static_cast<size_t>(dib.dsBm.bmWidthBytes) * dib.dsBm.bmHeight);
}

Bytes WithHeader(uint32_t width, uint32_t height) {
  return pngfixture::Write(
      {pngfixture::Ihdr(width, height, 8, 6), Chunk{"IDAT", DeflatedZeros(64)}, Chunk{"IEND", {}}});
}

}  // namespace

TEST(HostileImage, PngCutAnywhereFailsWithoutABitmap) {
  const Bytes whole = pngfixture::Encode(SmallRgba(), {Chunk{"tEXt", {'a', 0, 'b'}}});
  CKTPGraphicBitmapPng bitmap;
  ASSERT_TRUE(LoadBytes(bitmap, whole));
  // Every length short of the whole file: at each chunk boundary and inside
  // every length, type, data and CRC field.
  for (size_t n = 0; n < whole.size(); ++n) {
    ASSERT_FALSE(LoadBytes(bitmap, Bytes(whole.begin(), whole.begin() + n))) << n;
    ASSERT_EQ(bitmap.GetSafeHandle(), nullptr) << n;
    ASSERT_FALSE(bitmap.m_bAlpha) << n;
  }
}

TEST(HostileImage, PngCorpusEndsCleanly) {
  const pngfixture::Image small = SmallRgba();
  const Bytes raw = pngfixture::RawRows(small, false);
  auto badCrc = [&](int index) {
    std::vector<Chunk> chunks{pngfixture::Ihdr(4, 3, 8, 6), Chunk{"tEXt", {'k', 0, 'v'}},
                              pngfixture::Compressed("IDAT", raw), Chunk{"IEND", {}}};
    chunks[index].badCrc = true;
    return pngfixture::Write(chunks);
  };
  // A compressed text that inflates to 64 MB: the decoder's chunk limit
  // skips it without holding it.
  Chunk textBomb{"zTXt", {'k', 0, 0}};
  const Bytes bombBody = DeflatedZeros(64u << 20, {'x'});
  textBomb.data.insert(textBomb.data.end(), bombBody.begin(), bombBody.end());
  // Image data that goes on inflating long after the image is complete.
  const Bytes idatBomb = DeflatedZeros(64u << 20, raw);

  const struct {
    const char* name;
    Bytes bytes;
    BOOL loads;
  } cases[] = {
      {"width 0", WithHeader(0, 4), FALSE},
      {"height 0", WithHeader(4, 0), FALSE},
      {"width 2^31", WithHeader(0x80000000u, 1), FALSE},
      {"height 2^31", WithHeader(1, 0x80000000u), FALSE},
      {"both 2^31 - 1", WithHeader(0x7FFFFFFFu, 0x7FFFFFFFu), FALSE},
      {"width 2^32 - 1", WithHeader(0xFFFFFFFFu, 1), FALSE},
      {"wider than the limit", WithHeader(CKTPGraphicBitmapPng::kMaxDimension + 1, 1), FALSE},
      // A valid 1-bit image of 8192 x 8192 that would expand to 192 MB of
      // pixels: refused before the pixel block is allocated.
      {"deflate bomb in the pixels", ZeroImage(8192, 8192, 1, 0), FALSE},
      {"pixel data inflating to 64 MB",
       pngfixture::Write({pngfixture::Ihdr(4, 3, 8, 6), Chunk{"IDAT", idatBomb}, Chunk{"IEND", {}}}), TRUE},
      {"text inflating to 64 MB", pngfixture::Encode(small, {textBomb}), TRUE},
      {"bad CRC on the header", badCrc(0), FALSE},
      {"bad CRC on the data", badCrc(2), FALSE},
      // A damaged ancillary chunk is skipped, as the format allows.
      {"bad CRC on a text", badCrc(1), TRUE},
      {"unknown critical chunk", pngfixture::Encode(small, {Chunk{"ZZZZ", {1, 2}}}), FALSE},
      {"no image data", pngfixture::Write({pngfixture::Ihdr(4, 3, 8, 6), Chunk{"IEND", {}}}), FALSE},
      {"bit depth 3",
       pngfixture::Write({pngfixture::Ihdr(4, 3, 3, 0), pngfixture::Compressed("IDAT", raw), Chunk{"IEND", {}}}),
       FALSE},
      {"palette image without a palette",
       pngfixture::Write({pngfixture::Ihdr(4, 3, 8, 3), pngfixture::Compressed("IDAT", raw), Chunk{"IEND", {}}}),
       FALSE},
      {"data that is not zlib",
       pngfixture::Write({pngfixture::Ihdr(4, 3, 8, 6), Chunk{"IDAT", Bytes(40, 0xAB)}, Chunk{"IEND", {}}}), FALSE},
      {"only the signature and a byte", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPGraphicBitmapPng bitmap;
    const BOOL loaded = LoadBytes(bitmap, c.bytes);
    EXPECT_EQ(loaded, c.loads);
    EXPECT_EQ(bitmap.GetSafeHandle() != nullptr, loaded != FALSE);
  }
}

// The header promises its rows; whatever compressed data follows them in the
// stream is not inflated (64 MB of zeros here, from 64 KB of data), and the
// image comes out as though the stream had ended after its last row.
TEST(HostileImage, PngReadingEndsWithTheRowsTheHeaderPromises) {
  const pngfixture::Image image = SmallRgba();
  const struct {
    const char* name;
    bool interlaced;
    BOOL premultiply;
  } cases[] = {
      {"rows", false, FALSE},
      {"rows premultiplied one by one", false, TRUE},
      {"interlaced passes", true, TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes raw = pngfixture::RawRows(image, c.interlaced);
    const Bytes tidy = pngfixture::Write(
        {pngfixture::Ihdr(4, 3, 8, 6, c.interlaced ? 1 : 0), pngfixture::Compressed("IDAT", raw), Chunk{"IEND", {}}});
    Bytes bomb = pngfixture::Write({pngfixture::Ihdr(4, 3, 8, 6, c.interlaced ? 1 : 0),
                                    Chunk{"IDAT", DeflatedZeros(64u << 20, raw)}, Chunk{"IEND", {}}});
    ASSERT_GT(bomb.size(), 60000u);

    CKTPGraphicBitmapPng expected;
    expected.m_bPremultiply = c.premultiply;
    ASSERT_TRUE(LoadBytes(expected, tidy));
    CKTPGraphicBitmapPng bitmap;
    bitmap.m_bPremultiply = c.premultiply;
    CMemFile file(bomb.data(), static_cast<UINT>(bomb.size()), 0);
    ASSERT_TRUE(bitmap.LoadFromStream(&file));
    EXPECT_TRUE(bitmap.m_bAlpha);
    EXPECT_LT(file.GetPosition(), 20000u) << "the data after the rows was read on";

    EXPECT_EQ(BitsOf(bitmap), BitsOf(expected));
  }
}

TEST(HostileImage, SvgCorpusEndsCleanly) {
  std::string deep = "<svg width='32' height='32'>";
  for (int i = 0; i < 100000; ++i) deep += "<g>";
  deep += "<rect width='8' height='8'/>";
  for (int i = 0; i < 100000; ++i) deep += "</g>";
  deep += "</svg>";

  std::string longPath = "<svg width='64' height='64'><path fill='#0F0' d='M0 0";
  for (unsigned i = 0; longPath.size() < (1u << 20); ++i)
    longPath += " L" + std::to_string((i * 37) % 64) + " " + std::to_string((i * 53) % 64);
  longPath += "z'/></svg>";

  // Just under the point limit, lines crossing each other everywhere.
  std::string crossing = "<svg width='64' height='64'><path fill='#0F0' d='M0 0";
  for (unsigned i = 0; i < (CKTPSvgImage::kMaxPathPoints - 4) / 3; ++i)
    crossing += " L" + std::to_string((i * 37) % 64) + " " + std::to_string((i * 53) % 64);
  crossing += "z'/></svg>";

  const struct {
    const char* name;
    std::string text;
    // What drawing it at 32 pixels comes to, if it loads.
    KTPSvgLimit nDraw = ktpSvgWithinLimits;
  } cases[] = {
      {"no size at all", "<svg></svg>"},
      {"zero view box", "<svg viewBox='0 0 0 0'><rect width='4' height='4'/></svg>"},
      {"negative view box", "<svg viewBox='0 0 -10 -10'><rect width='4' height='4'/></svg>"},
      {"negative size", "<svg width='-10' height='-10'><rect width='4' height='4'/></svg>"},
      {"zero size", "<svg width='0' height='0'><rect width='4' height='4'/></svg>"},
      // Drawn at 32 pixels it would be scaled 3.2e31 times.
      {"vanishing size", "<svg width='1e-30' height='1e-30'><rect width='1e-30' height='1e-30'/></svg>",
       ktpSvgDrawScaleTooLarge},
      {"enormous size", "<svg width='1e30' height='1e30'><rect width='1e30' height='1e30'/></svg>"},
      {"deep nesting", deep},
      {"one-megabyte path", longPath},
      {"crossing lines at the point limit", crossing},
      {"unterminated", "<svg width='10' height='10'><path d='M0 0 L10"},
      {"not a document", "\x01\x02\xFF garbage <<<<"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPSvgImage image;
    if (!image.LoadFromMemory(c.text.data(), static_cast<UINT>(c.text.size()), 0)) {
      EXPECT_FALSE(image.IsLoaded());
      EXPECT_EQ(image.GetBitmap(), nullptr);
      continue;
    }
    // Whatever parses draws at a small size, or is refused naming the
    // draw's bound.
    std::vector<BYTE> pixels(32 * 32 * 4);
    EXPECT_EQ(image.CopyBits(pixels.data(), pixels.size(), 0, 0, 32, 32),
              c.nDraw == ktpSvgWithinLimits ? pixels.size() : 0u);
    EXPECT_EQ(image.GetRefusal(), c.nDraw);
  }
}

// Numbers that are not finite inside a gradient made the rasteriser index
// far outside its colour table on the first draw. Such documents are refused
// when parsed; had one slipped through, drawing it would end the process.
TEST(HostileImage, SvgNonFiniteNumbersAreRefused) {
  auto linear = [](const std::string& attributes, const std::string& offset = "1") {
    return "<svg width='16' height='16'><defs><linearGradient id='g' " + attributes +
           "><stop offset='0' stop-color='red'/><stop offset='" + offset +
           "' stop-color='blue'/></linearGradient></defs><rect width='16' height='16' fill='url(#g)'/></svg>";
  };
  auto radial = [](const std::string& attributes) {
    return "<svg width='16' height='16'><defs><radialGradient id='g' " + attributes +
           "><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></radialGradient></defs>"
           "<rect width='16' height='16' stroke='url(#g)' stroke-width='2' fill='none'/></svg>";
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"coordinate 1e999", linear("x1='1e999'")},
      {"coordinate -1e999", linear("x2='-1e999' gradientUnits='userSpaceOnUse'")},
      // The parser reads no "NaN"; infinities that cancel make one.
      {"coordinate NaN", linear("x1='1e999' x2='1e999' gradientUnits='userSpaceOnUse'")},
      {"stop offset 1e999", linear("", "1e999")},
      {"stop offset -1e999", linear("", "-1e999")},
      {"transform 1e999", linear("gradientTransform='matrix(1e999 0 0 1 0 0)'")},
      {"transform NaN", linear("gradientTransform='matrix(1e999 0 0 1e999 0 0) scale(0)'")},
      {"radius 1e999", radial("r='1e999'")},
      {"radius NaN", radial("r='1e999' gradientTransform='scale(0)'")},
      {"focus 1e999", radial("fx='1e999'")},
      {"centre beyond the bound", radial("cx='1e30' gradientUnits='userSpaceOnUse'")},
      {"path point 1e999", "<svg width='16' height='16'><path d='M0 0 L1e999 4 L4 8z'/></svg>"},
      {"stroke width 1e999",
       "<svg width='16' height='16'><path d='M0 0 L8 8' stroke='red' stroke-width='1e999'/></svg>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPSvgImage image;
    EXPECT_FALSE(image.LoadFromMemory(c.text.data(), static_cast<UINT>(c.text.size()), 0));
    EXPECT_FALSE(image.IsLoaded());
    std::vector<BYTE> pixels(16 * 16 * 4);
    EXPECT_EQ(image.CopyBits(pixels.data(), pixels.size(), 0, 0, 16, 16), 0u);
  }

  // The same gradient with finite numbers draws; one stop paints its colour.
  for (const std::string& text :
       {linear("x1='0' x2='1'"),
        std::string("<svg width='4' height='4'><defs><linearGradient id='g'><stop offset='0.5' stop-color='#00FF00'/>"
                    "</linearGradient></defs><rect width='4' height='4' fill='url(#g)'/></svg>")}) {
    CKTPSvgImage image;
    ASSERT_TRUE(image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0)) << text;
    std::vector<BYTE> pixels(4 * 4 * 4);
    ASSERT_EQ(image.CopyBits(pixels.data(), pixels.size(), 0, 0, 4, 4), pixels.size());
    EXPECT_EQ(pixels[3], 255) << text;
    if (text.find("#00FF00") != std::string::npos) {
      EXPECT_EQ(pixels[0], 0);
      EXPECT_EQ(pixels[1], 255);
      EXPECT_EQ(pixels[2], 0);
    }
  }
}

namespace {

// A text and its NUL placed so that the byte after the NUL is a no-access
// page: a read past the text's end faults at once.
class CGuardedText {
 public:
  explicit CGuardedText(const std::string& text) {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    const size_t nPage = info.dwPageSize;
    const size_t nBody = (text.size() + 1 + nPage - 1) / nPage * nPage;
    m_pBase = static_cast<char*>(::VirtualAlloc(nullptr, nBody + nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!m_pBase) return;
    DWORD nOld = 0;
    ::VirtualProtect(m_pBase + nBody, nPage, PAGE_NOACCESS, &nOld);
    m_pText = m_pBase + nBody - text.size() - 1;
    std::memcpy(m_pText, text.c_str(), text.size() + 1);
  }
  ~CGuardedText() {
    if (m_pBase) ::VirtualFree(m_pBase, 0, MEM_RELEASE);
  }
  CGuardedText(const CGuardedText&) = delete;
  CGuardedText& operator=(const CGuardedText&) = delete;
  char* Get() const { return m_pText; }

 private:
  char* m_pBase = nullptr;
  char* m_pText = nullptr;
};

}  // namespace

// The parser reads a paint's id up to its ')' or 63 characters, on past the
// end of a text whose last tag ends inside the id; it reads only a copy of
// ours, with room for that, and never the caller's bytes.
TEST(HostileImage, SvgPaintIdsRunningToTheTextsEndAreReadWithinTheImagesCopy) {
  const std::string kHead = "<svg width='4' height='4'><rect width='4' height='4' ";
  for (const std::string& text : {kHead + "fill='url(#a>", kHead + "stroke='url(#" + std::string(40, 'g') + ">"}) {
    SCOPED_TRACE(text);
    CGuardedText guarded(text);
    ASSERT_NE(guarded.Get(), nullptr);
    CKTPSvgImage image;
    image.Parse(guarded.Get(), 0);
    EXPECT_EQ(std::string(guarded.Get()), text) << "the caller's text was changed";
    image.LoadFromMemory(guarded.Get(), static_cast<UINT>(text.size()), 0);
    std::vector<BYTE> pixels(4 * 4 * 4);
    if (image.IsLoaded()) {
      EXPECT_EQ(image.CopyBits(pixels.data(), pixels.size(), 0, 0, 4, 4), pixels.size());
    }
  }
}

TEST(HostileImage, SvgRasterBeyondTheCapIsRefusedAndTheNextSizeWorks) {
  const char kDoc[] = "<svg width='10' height='10'><rect width='10' height='10' fill='red'/></svg>";
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(kDoc, sizeof(kDoc) - 1, 0));
  BYTE one[4];
  // 100000 x 100000 pixels would be 40 GB; refused, not attempted.
  EXPECT_EQ(image.CopyBits(one, sizeof(one), 0, 0, 100000, 100000), 0u);
  EXPECT_FALSE(image.Rasterize());
  EXPECT_EQ(image.GetBitmap(), nullptr);
  // Sizes that are empty or negative leave the last size in place.
  image.SetSize(0, 5);
  image.SetSize(-5, -5);
  EXPECT_EQ(image.GetWidth(), 100000);
  EXPECT_EQ(image.CopyBits(one, sizeof(one), 0, 0, 1, 1), sizeof(one));
  EXPECT_TRUE(image.IsRasterized());
}


namespace {

// What the hostile documents come to: loaded and drawn (ktpSvgWithinLimits),
// or refused by the limit given, at each size they are drawn at (0: their
// own size).
KTPSvgLimit ExpectedOutcome(const std::string& name, int nSize) {
  const struct {
    const char* name;
    KTPSvgLimit nLimit;
    KTPSvgLimit nOwnSize;
  } outcomes[] = {
      {"a line to x = 1e8 dashed at 2e-6", ktpSvgDrawTooManyDashes, ktpSvgDrawTooManyDashes},
      {"a line from x = 1e8 dashed at 2e-6", ktpSvgDrawDashesTooFine, ktpSvgDrawDashesTooFine},
      {"a long line scaled down by its group, dashed finer than a float's step", ktpSvgDrawTooManyDashes,
       ktpSvgDrawTooManyDashes},
      // At its own size it is less than a pixel, and nothing is drawn.
      {"a document 1e-30 units wide, dashed", ktpSvgDrawScaleTooLarge, ktpSvgWithinLimits},
      {"dashes of 0.05 along a line 1e6 units long", ktpSvgDrawTooManyDashes, ktpSvgDrawTooManyDashes},
      {"5,460 round joins three million pixels wide", ktpSvgDrawTooManyEdges, ktpSvgDrawTooManyEdges},
      {"3,000 round-capped dashes three million pixels wide", ktpSvgDrawTooManyEdges, ktpSvgDrawTooManyEdges},
      {"5,461 cubics split to the flattener's deepest level", ktpSvgDrawTooManyPieces, ktpSvgDrawTooManyPieces},
      {"4,000 tall edges crossed leftwards on every subsample row", ktpSvgDrawTooManyScanSteps,
       ktpSvgDrawTooManyScanSteps},
  };
  for (const auto& outcome : outcomes)
    if (name == outcome.name) return nSize ? outcome.nLimit : outcome.nOwnSize;
  // 4,092 layers of a radial gradient cover 16 and 48 pixels square well
  // within the bound, and larger rasters past it.
  if (name.rfind("4,092 lines", 0) == 0) return nSize && nSize <= 48 ? ktpSvgWithinLimits : ktpSvgDrawTooManyPixels;
  return ktpSvgWithinLimits;
}

// A backstop against a draw that never ends: the slowest case took 2.3 s on
// two cores shared with two busy loops and 3.4 s with three checkouts
// testing side by side on eight. The counts below hold the work.
using SvgWatchdog = persist_test::CaseWatchdog<30>;

}  // namespace

// Documents within every limit of a load that aim at the loops of the
// parser (transform lists read over and over) and of the rasteriser (dashes
// that never move on or never end, joins and caps millions of pixels wide,
// curves split to the deepest level, thousands of edges sorted on every
// row, the raster covered thousands of times): each is drawn, or refused by
// the bound it passes, at 16, 48, 256 and 1,024 pixels and at its own size,
// and no draw spends more than a step past any bound. The process never
// holds 512 MB.
TEST(HostileImage, SvgDocumentsAimedAtTheParsersAndRasterisersLoopsEndWithinTheirBounds) {
  SvgWatchdog watchdog;
  for (const auto& c : svghostile::Cases()) {
    for (const int nSize : {16, 48, 256, 1024, 0}) {
      const std::string where = std::string(c.name) + " at " + (nSize ? std::to_string(nSize) : "its own size");
      SCOPED_TRACE(where);
      const std::string text = c.make(nSize);
      watchdog.Arm(where);
      const DWORD dwStart = ::GetTickCount();
      CKTPSvgImage image;
      ASSERT_TRUE(image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0))
          << "refused by load limit " << image.GetRefusal();
      const int nWidth = nSize ? nSize : image.GetWidth(), nHeight = nSize ? nSize : image.GetHeight();
      std::vector<BYTE> pixels(static_cast<size_t>(nWidth) * nHeight * 4);
      const SIZE_T nCopied = image.CopyBits(pixels.data(), pixels.size(), 0, 0, nWidth, nHeight);
      const KTPSvgLimit nExpected = ExpectedOutcome(c.name, nSize);
      EXPECT_EQ(image.GetRefusal(), nExpected);
      EXPECT_EQ(nCopied, nExpected == ktpSvgWithinLimits ? pixels.size() : 0u);
      EXPECT_EQ(image.GetBitmap() != nullptr, nExpected == ktpSvgWithinLimits && !pixels.empty());

      // No more than a step past a bound: a pass over the active edges, a
      // row's span.
      const KTPSvgDrawWork& work = image.GetDrawWork();
      EXPECT_LE(work.nPieces, kKTPSvgMaxDrawPieces + 1ull);
      EXPECT_LE(work.nDashes, kKTPSvgMaxDrawDashes + 1ull);
      EXPECT_LE(work.nEdges, kKTPSvgMaxDrawEdges + 1ull);
      EXPECT_LE(work.nScanSteps, kKTPSvgMaxDrawScanSteps + 3 * work.nEdges + 2);
      EXPECT_LE(work.nPixels, kKTPSvgMaxDrawPixels + static_cast<ULONGLONG>(nWidth));
      EXPECT_LE(work.nBytes, static_cast<ULONGLONG>(kKTPSvgMaxDrawBytes));
      watchdog.Disarm();
      std::printf("%-80s %6lu ms, %s; pieces %llu, dashes %llu, edges %llu, scan steps %llu, pixels %llu, %llu MB\n",
                  where.c_str(), ::GetTickCount() - dwStart,
                  nCopied ? "drawn" : ("refused " + std::to_string(image.GetRefusal())).c_str(), work.nPieces,
                  work.nDashes, work.nEdges, work.nScanSteps, work.nPixels, work.nBytes >> 20);
    }
  }
  const ULONGLONG nPeak = testkit::peakMemory();
  std::printf("the process's peak: %llu MB\n", nPeak >> 20);
  EXPECT_LT(nPeak, 512ull << 20);
}

// Corners a billion units away, far beyond what the scan can hold at any
// size: the triangle still covers every pixel, as its corners say.
TEST(HostileImage, SvgShapesReachingFarBeyondTheRasterAreDrawnWhereTheyLie) {
  for (const int nSize : {16, 256, 1024}) {
    SCOPED_TRACE(nSize);
    const std::string text = svghostile::FarTriangle(1e9);
    CKTPSvgImage image;
    ASSERT_TRUE(image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0));
    std::vector<BYTE> pixels(static_cast<size_t>(nSize) * nSize * 4);
    ASSERT_EQ(image.CopyBits(pixels.data(), pixels.size(), 0, 0, nSize, nSize), pixels.size());
    int nWrong = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
      nWrong += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0xCC || pixels[i + 3] != 255;
    EXPECT_EQ(nWrong, 0);
  }
}

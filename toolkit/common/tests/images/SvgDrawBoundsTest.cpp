// Each draw of an SVG document is held to bounds counted where the
// rasteriser works: at a bound a document draws, one step past it nothing
// is drawn and the refusal names the bound. Sound documents (the toolkit's
// symbols, icons of many paths, gradients and dashes) draw at every size
// exactly as the rasteriser without bounds draws them, spending at most an
// eighth of any bound.
#include <gtest/gtest.h>

#include <nanosvg.h>
#include <nanosvgrast.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPTrace.h"
#include "toolkit/common/images/KTPSvgImage.h"
#include "toolkit/common/images/KTPSvgLimits.h"
#include "toolkit/common/tests/TraceCapture.h"
#include "toolkit/common/tests/images/SvgHostileDocuments.h"
#include "toolkit/common/tests/images/SvgReferenceRasteriser.h"

namespace {

using svghostile::Number;
using svghostile::Repeat;

// Every kind of work at once: curves, a gradient fill, a dashed stroke with
// round joins and caps, even-odd and nonzero fills over each other.
const char kBusy[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
    "<radialGradient id='g'><stop offset='0' stop-color='#F80'/><stop offset='1' stop-color='#08F'/></radialGradient>"
    "<path d='M2 2 C30 2 30 30 2 30 C8 20 8 12 2 2z' fill='url(#g)' stroke='#000' stroke-width='2' "
    "stroke-dasharray='3 1.5' stroke-linejoin='round' stroke-linecap='round'/>"
    "<path d='M16 1 L29 28 L2 10 L30 10 L3 28z' fill='#0A0' fill-opacity='0.6' fill-rule='evenodd'/></svg>";

struct Kind {
  const char* name;
  unsigned long long NSVGrasterBounds::*pField;
  int nResult;
};

const Kind kKinds[] = {
    {"pieces", &NSVGrasterBounds::pieces, NSVG_RASTER_TOO_MANY_PIECES},
    {"dashes", &NSVGrasterBounds::dashes, NSVG_RASTER_TOO_MANY_DASHES},
    {"edges", &NSVGrasterBounds::edges, NSVG_RASTER_TOO_MANY_EDGES},
    {"scan steps", &NSVGrasterBounds::scanSteps, NSVG_RASTER_TOO_MANY_SCAN_STEPS},
    {"pixels", &NSVGrasterBounds::pixels, NSVG_RASTER_TOO_MANY_PIXELS},
    {"bytes", &NSVGrasterBounds::bytes, NSVG_RASTER_OUT_OF_MEMORY},
};

// Draws the document at 32 x 32 with a fresh rasteriser held to bounds.
int Draw(NSVGimage* pImage, const NSVGrasterBounds& bounds, std::vector<unsigned char>& pixels,
         NSVGrasterBounds* pSpent) {
  NSVGrasterizer* pRasterizer = nsvgCreateRasterizer();
  if (!pRasterizer) return -1;
  nsvgSetRasterBounds(pRasterizer, &bounds);
  pixels.assign(32 * 32 * 4, 0xCD);
  nsvgRasterize(pRasterizer, pImage, 0, 0, 1.0f, pixels.data(), 32, 32, 32 * 4);
  const int nResult = nsvgGetRasterSpent(pRasterizer, pSpent);
  nsvgDeleteRasterizer(pRasterizer);
  return nResult;
}

}  // namespace

TEST(SvgDrawBounds, AtEachBoundADocumentDrawsAndOneStepPastItNothingIsDrawn) {
  std::string text = kBusy;
  NSVGimage* pImage = nsvgParse(&text[0], "px", 96.0f);
  ASSERT_NE(pImage, nullptr);
  std::vector<unsigned char> drawn, pixels;
  NSVGrasterBounds spent{};
  ASSERT_EQ(Draw(pImage, NSVGrasterBounds{}, drawn, &spent), NSVG_RASTER_DRAWN);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const unsigned long long nSpent = spent.*kind.pField;
    ASSERT_GT(nSpent, 1u) << "the document does no such work";
    NSVGrasterBounds bounds{};
    NSVGrasterBounds spentAgain{};
    bounds.*kind.pField = nSpent;
    EXPECT_EQ(Draw(pImage, bounds, pixels, &spentAgain), NSVG_RASTER_DRAWN);
    EXPECT_EQ(spentAgain.*kind.pField, nSpent);
    EXPECT_EQ(pixels, drawn);
    bounds.*kind.pField = nSpent - 1;
    EXPECT_EQ(Draw(pImage, bounds, pixels, &spentAgain), kind.nResult);
    EXPECT_EQ(pixels, std::vector<unsigned char>(pixels.size(), 0)) << "something was drawn";
  }
  nsvgDelete(pImage);
}

// Through the image: a refused draw draws nothing, names its bound, is
// traced once, and costs nothing when painted again at that size; another
// size is drawn afresh, and the document stays loaded.
TEST(SvgDrawBounds, ARefusedDrawPaintsNothingNamesItsBoundAndIsNotTriedAgainAtItsSize) {
  const std::string text = svghostile::CoveringGradientLines(4092, 4096);
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0));
  tracetest::CTraceCapture capture;
  std::vector<BYTE> bits(256 * 256 * 4, 0xCD);
  EXPECT_EQ(image.CopyBits(bits.data(), bits.size(), 0, 0, 256, 256), 0u);
  EXPECT_EQ(image.GetRefusal(), ktpSvgDrawTooManyPixels);
  EXPECT_FALSE(image.IsRasterized());
  EXPECT_EQ(image.GetBitmap(), nullptr);
  EXPECT_GT(image.GetDrawWork().nPixels, static_cast<ULONGLONG>(kKTPSvgMaxDrawPixels));
  ASSERT_EQ(capture.GetLines().size(), 1u);
  EXPECT_NE(capture.GetLines()[0].find(L"256 x 256"), std::wstring::npos);
  EXPECT_NE(capture.GetLines()[0].find(static_cast<LPCWSTR>(KTPSvgLimitText(ktpSvgDrawTooManyPixels))), std::wstring::npos);

  // Painted again at that size: no second draw, no second line.
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HBITMAP hTarget = ::CreateCompatibleBitmap(hScreen, 300, 300);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hTarget);
  ::SetPixel(hDC, 10, 10, RGB(1, 2, 3));
  image.Draw(hDC, 0, 0, 256, 256, TRUE);
  EXPECT_EQ(::GetPixel(hDC, 10, 10), RGB(1, 2, 3)) << "a refused draw painted";
  EXPECT_EQ(image.CopyBits(bits.data(), bits.size(), 0, 0, 256, 256), 0u);
  EXPECT_EQ(capture.GetLines().size(), 1u) << "the refused draw was tried again";
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hTarget);
  ::DeleteDC(hDC);

  // A size within the bounds draws, and clears the refusal.
  std::vector<BYTE> small(16 * 16 * 4);
  EXPECT_EQ(image.CopyBits(small.data(), small.size(), 0, 0, 16, 16), small.size());
  EXPECT_EQ(image.GetRefusal(), ktpSvgWithinLimits);
  EXPECT_TRUE(image.IsLoaded());
  EXPECT_EQ(capture.GetLines().size(), 1u);
}

namespace {

// Icons of the kinds a program ships, of our own design: many paths of
// curves with a gradient each, dashed strokes of every cap and join,
// even-odd emblems, transformed groups, opacity.
std::string Landscape() {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>"
         "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#5A9BD8'/>"
         "<stop offset='1' stop-color='#DDEBF7'/></linearGradient></defs>"
         "<rect x='2' y='2' width='44' height='44' rx='8' fill='url(#sky)' stroke='#245' stroke-width='2'/>"
         "<circle cx='14' cy='14' r='5' fill='#FC3'/>"
         "<path d='M3 38 L15 24 L24 33 L31 26 L45 39 L45 40 Q45 45 40 45 L8 45 Q3 45 3 40 Z' fill='#4A7'/>"
         "<path d='M3 42 Q14 34 26 39 T45 38 L45 40 Q45 45 40 45 L8 45 Q3 45 3 40 Z' fill='#285'/></svg>";
}

std::string GradientMosaic() {
  std::string defs, shapes;
  for (int i = 0; i < 240; ++i) {
    const std::string id = "m" + std::to_string(i);
    char colours[64];
    std::snprintf(colours, sizeof(colours), "#%02X%02X%02X' '#%02X%02X%02X", (i * 37) & 255, (i * 91 + 40) & 255,
                  (i * 11 + 200) & 255, (i * 53 + 100) & 255, (i * 7) & 255, (i * 29 + 60) & 255);
    const std::string pair = colours;
    const std::string first = pair.substr(0, 7), second = pair.substr(10, 7);
    defs += std::string(i % 2 ? "<radialGradient" : "<linearGradient x1='0' y1='0' x2='1' y2='1'") + " id='" + id +
            "'><stop offset='0' stop-color='" + first + "'/><stop offset='0.6' stop-color='" + second +
            "' stop-opacity='0.8'/><stop offset='1' stop-color='" + first + "'/>" +
            (i % 2 ? "</radialGradient>" : "</linearGradient>");
    const double x = (i % 16) * 4.0, y = (i / 16) * 4.0;
    shapes += "<path d='M" + Number(x) + " " + Number(y + 2) + " C" + Number(x) + " " + Number(y - 0.5) + " " +
              Number(x + 4.5) + " " + Number(y - 0.5) + " " + Number(x + 4.5) + " " + Number(y + 2) + " S" +
              Number(x + 1) + " " + Number(y + 5) + " " + Number(x) + " " + Number(y + 2) + "z' fill='url(#" + id +
              ")' opacity='0.9'/>";
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><defs>" + defs + "</defs>" + shapes +
         "</svg>";
}

std::string DashedDrawing() {
  std::string body;
  const char* caps[] = {"butt", "round", "square"};
  const char* joins[] = {"miter", "round", "bevel"};
  for (int i = 0; i < 60; ++i) {
    const double y = 1.0 + i * 0.5;
    body += "<path d='M1 " + Number(y) + " L" + Number(10 + i % 7) + " " + Number(y + 0.3 * (i % 3)) + " L" +
            Number(20 + i % 5) + " " + Number(y) + "' fill='none' stroke='#" + (i % 2 ? "333" : "A40") +
            "' stroke-width='" + Number(0.2 + 0.05 * (i % 4)) + "' stroke-dasharray='" + Number(0.5 + 0.25 * (i % 3)) +
            " " + Number(0.3 + 0.2 * (i % 2)) + "' stroke-dashoffset='" + Number(0.1 * i) + "' stroke-linecap='" +
            caps[i % 3] + "' stroke-linejoin='" + joins[(i / 3) % 3] + "'/>";
  }
  // Dashed circles and a dashed curve.
  for (int i = 0; i < 12; ++i)
    body += "<circle cx='24' cy='24' r='" + Number(1.5 + i * 0.6) + "' fill='none' stroke='#06C' stroke-width='0.3'" +
            " stroke-dasharray='" + Number(0.4 + 0.1 * i) + " 0.4' stroke-linecap='" + caps[i % 3] + "'/>";
  body += "<path d='M2 30 C10 20 20 40 30 28 S40 20 46 30' fill='none' stroke='#090' stroke-width='0.8'"
          " stroke-dasharray='2 1 0.5 1' stroke-linejoin='round' stroke-linecap='round'/>";
  return "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='32'>" + body + "</svg>";
}

std::string Emblem() {
  std::string body = "<g transform='translate(24 24)'>";
  for (int i = 0; i < 8; ++i) {
    std::string d;
    const int n = 5 + 2 * i;
    for (int k = 0; k < n; ++k) {
      const double a = 6.283185307179586 * ((k * (n / 2)) % n) / n;
      d += (k ? " L" : "M") + Number(20.0 * __builtin_cos(a) * (1.0 - 0.1 * i)) + " " +
           Number(20.0 * __builtin_sin(a) * (1.0 - 0.1 * i));
    }
    body += "<path d='" + d + "z' fill='#" + std::string(i % 2 ? "C33" : "FC0") + "' fill-opacity='0.7' fill-rule='" +
            (i % 3 ? "evenodd" : "nonzero") + "' stroke='#420' stroke-width='0.4' transform='rotate(" +
            std::to_string(i * 11) + ") skewX(" + std::to_string(i * 3 - 10) + ") scale(" + Number(1.0 - 0.03 * i) +
            ")'/>";
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>" + body + "</g></svg>";
}

// The toolkit's own symbols, as the programs carry them, in one colour.
std::vector<std::string> Symbols() {
  std::vector<std::string> texts;
  HMODULE hModule = ::GetModuleHandleW(nullptr);
  ::EnumResourceNamesW(
      hModule, L"RT_SVG",
      [](HMODULE hModule, LPCWSTR lpszType, LPWSTR lpszName, LONG_PTR lParam) -> BOOL {
        HRSRC hResource = ::FindResourceW(hModule, lpszName, lpszType);
        HGLOBAL hGlobal = hResource ? ::LoadResource(hModule, hResource) : nullptr;
        const char* pBytes = hGlobal ? static_cast<const char*>(::LockResource(hGlobal)) : nullptr;
        if (!pBytes) return TRUE;
        std::string text(pBytes, ::SizeofResource(hModule, hResource));
        for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at)) text.replace(at, 2, "90");
        reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(text);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&texts));
  return texts;
}

// The reference's straight pixels as the image hands its own out:
// premultiplied blue, green, red, alpha.
std::vector<BYTE> Premultiplied(const std::vector<unsigned char>& straight) {
  std::vector<BYTE> result(straight.size());
  for (size_t i = 0; i < straight.size(); i += 4) {
    const unsigned a = straight[i + 3];
    result[i] = a ? static_cast<BYTE>((straight[i + 2] * a + 127) / 255) : 0;
    result[i + 1] = a ? static_cast<BYTE>((straight[i + 1] * a + 127) / 255) : 0;
    result[i + 2] = a ? static_cast<BYTE>((straight[i] * a + 127) / 255) : 0;
    result[i + 3] = static_cast<BYTE>(a);
  }
  return result;
}

}  // namespace

TEST(SvgDrawBounds, SoundDocumentsDrawAsTheUnboundedRasteriserDrawsThemWithRoomToSpare) {
  std::vector<std::pair<std::string, std::string>> documents = {
      {"landscape", Landscape()}, {"gradient mosaic", GradientMosaic()}, {"dashed drawing", DashedDrawing()},
      {"emblem", Emblem()}, {"busy", kBusy}};
  const std::vector<std::string> symbols = Symbols();
  ASSERT_GE(symbols.size(), 20u) << "the toolkit's symbols are missing from the program";
  for (size_t i = 0; i < symbols.size(); ++i) documents.push_back({"symbol " + std::to_string(i), symbols[i]});

  for (const auto& [name, text] : documents) {
    for (const int nSize : {16, 24, 32, 48, 64, 256, 1024}) {
      SCOPED_TRACE(name + " at " + std::to_string(nSize));
      CKTPSvgImage image;
      ASSERT_TRUE(image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0));
      std::vector<BYTE> bits(static_cast<size_t>(nSize) * nSize * 4);
      ASSERT_EQ(image.CopyBits(bits.data(), bits.size(), 0, 0, nSize, nSize), bits.size())
          << "refused: " << image.GetRefusal();
      std::vector<unsigned char> straight(bits.size());
      ASSERT_TRUE(KTPReferenceRasterize(text.data(), text.size(), nSize, nSize, straight.data()));
      EXPECT_TRUE(bits == Premultiplied(straight)) << "drawn otherwise than without bounds";

      const KTPSvgDrawWork& work = image.GetDrawWork();
      EXPECT_LE(work.nPieces, kKTPSvgMaxDrawPieces / 8u);
      EXPECT_LE(work.nDashes, kKTPSvgMaxDrawDashes / 8u);
      EXPECT_LE(work.nEdges, kKTPSvgMaxDrawEdges / 8u);
      EXPECT_LE(work.nScanSteps, kKTPSvgMaxDrawScanSteps / 8u);
      EXPECT_LE(work.nPixels, kKTPSvgMaxDrawPixels / 8u);
      EXPECT_LE(work.nBytes, kKTPSvgMaxDrawBytes / 2u);
    }
  }
}

// A dashed path's last dash turns its corners as the dashes before it do:
// drawn as the same pieces stroked without dashes. Its joins used to read
// the directions an earlier dash left in the rasteriser's points.
TEST(SvgDrawBounds, TheLastDashOfAPathTurnsItsCornersAsAnUndashedPieceDoes) {
  // 84 units: a dash of 50 round the first corner, a gap of 2, and the last
  // dash of 32 round the second corner.
  const std::string kStroke = "fill='none' stroke='#000' stroke-width='3' stroke-linejoin='miter'";
  const std::string dashed = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
                             "<path d='M2 2 L30 2 L30 30 L2 30' stroke-dasharray='50 2 100' " +
                             kStroke + "/></svg>";
  const std::string pieces = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
                             "<path d='M2 2 L30 2 L30 24' " +
                             kStroke + "/><path d='M30 26 L30 30 L2 30' " + kStroke + "/></svg>";
  std::vector<BYTE> bits[2];
  int i = 0;
  for (const std::string& text : {dashed, pieces}) {
    CKTPSvgImage image;
    ASSERT_TRUE(image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0));
    bits[i].resize(64 * 64 * 4);
    ASSERT_EQ(image.CopyBits(bits[i].data(), bits[i].size(), 0, 0, 64, 64), bits[i].size());
    ++i;
  }
  int nWrong = 0;
  for (size_t n = 3; n < bits[0].size(); n += 4) nWrong += std::abs(bits[0][n] - bits[1][n]) > 8;
  EXPECT_EQ(nWrong, 0);
}

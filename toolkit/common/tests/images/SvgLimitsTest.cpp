// SVG texts whose elements, attributes, nesting, stops or gradient look-ups
// would cost the parser seconds to minutes are refused, before it sees them
// or once its look-ups have spent their allowance, by the limit they pass,
// named in the refusal's text, and whoever asked keeps what it held: an
// image its document and raster, an image manager its icons. (What else a
// document may cost its parser and its draws is bounded where that work is
// done: HostileImageTest.cpp and SvgDrawBoundsTest.cpp.) A watchdog ends the
// program, naming the case, when a case runs on (the parser spent up to a
// minute on these); refused, they take milliseconds, or a fifth of a second
// for the look-ups. Each limit is exact: a document at it loads.
#include <gtest/gtest.h>

#include <objidl.h>

#include <nanosvg.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPTrace.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPSvgImage.h"
#include "toolkit/common/images/KTPSvgLimits.h"
#include "toolkit/common/resources/KTPStreams.h"
#include "toolkit/common/tests/CorpusWatchdog.h"
#include "toolkit/common/tests/IconFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/common/tests/TraceCapture.h"

namespace {

// A backstop against a parse that never ends: a case (five loads of a
// document at the look-ups' limit) took at most 4.8 s on two cores shared
// with two busy loops and 6.1 s with three checkouts testing side by side
// on eight; the parser spent up to a minute on these before.
using Watchdog = persist_test::CaseWatchdog<40>;

std::string Repeat(const std::string& text, int nCount) {
  std::string result;
  result.reserve(text.size() * nCount);
  for (int i = 0; i < nCount; ++i) result += text;
  return result;
}

std::string Svg(const std::string& body) { return "<svg width='16' height='16'>" + body + "</svg>"; }

// Gradient ids alike up to their last characters, as slow to tell apart as
// ids get.
std::string GradientId(int n) { return std::string(50, 'g') + std::to_string(100000 + n); }

// nGradients gradients, the first with nStops stops, each later one taking
// its stops by reference from the one before; then nShapes lines filled and
// stroked from the gradient 32 references from the first (as far as the
// parser follows), each reference found at the end of a walk over the
// gradients.
std::string GradientChain(int nGradients, int nStops, int nShapes) {
  std::string body = "<linearGradient id='" + GradientId(0) + "'>" +
                     Repeat("<stop offset='0.5' stop-color='red'/>", nStops) + "</linearGradient>";
  for (int i = 1; i < nGradients; ++i)
    body += "<linearGradient id='" + GradientId(i) + "' xlink:href='#" + GradientId(i - 1) + "'/>";
  const std::string url = "url(#" + GradientId(nGradients > 32 ? 32 : nGradients - 1) + ")";
  body += "<g fill='" + url + "' stroke='" + url + "'>" + Repeat("<line x2='9' y2='9'/>", nShapes) + "</g>";
  return Svg(body);
}

// A document of kKTPSvgMaxElements elements: a root with rootAttributes,
// GradientChain's 2,047 gradients and one stop, and a group with
// groupAttributes holding first and lines (with lineAttributes) up to the
// element cap. Every paint of the 33rd gradient that the parser reads there
// steps over some 67,000 gradients; each case below hides its paints from a
// reader that does not follow the parser's own ways.
std::string PaintedChain(const std::string& rootAttributes, const std::string& groupAttributes,
                         const std::string& first = "", const std::string& lineAttributes = "") {
  constexpr int kGradients = 2047;
  std::string body =
      "<linearGradient id='" + GradientId(0) + "'><stop offset='0.5' stop-color='red'/></linearGradient>";
  for (int i = 1; i < kGradients; ++i)
    body += "<linearGradient id='" + GradientId(i) + "' xlink:href='#" + GradientId(i - 1) + "'/>";
  body += "<g " + groupAttributes + ">" + first;
  int nElements = 0;
  for (size_t i = 0; i + 1 < body.size(); ++i) nElements += body[i] == '<' && body[i + 1] != '/';
  body += Repeat("<line x2='9' y2='9' " + lineAttributes + "/>", static_cast<int>(kKTPSvgMaxElements) - 1 - nElements) +
          "</g>";
  return "<svg width='16' height='16' " + rootAttributes + ">" + body + "</svg>";
}

const std::string kChainEnd = GradientId(32);

std::string Attributes(int nCount) {
  std::string element = "<rect width='4' height='4'";
  for (int i = 2; i < nCount; ++i) element += " a" + std::to_string(i) + "='1'";
  return Svg(element + "/>");
}

std::string Nested(int nDepth) {
  // The root is one level.
  return Svg(Repeat("<g transform='rotate(1)'>", nDepth - 1) + "<rect width='4' height='4'/>" +
             Repeat("</g>", nDepth - 1));
}

// nGradients gradients, the first with nStops stops, each later one taking
// its stops by reference from the one before, then shapes whose gradient
// look-ups step over exactly nLookups gradients: lines filled and stroked
// from the gradient 32 references from the first (each paint steps over
// 33 * nGradients - 528 of them), rects filled from a gradient none has,
// each stepping over all, and one such rect placed after the first few
// gradients for the rest.
std::string GradientLookups(int nGradients, int nStops, ULONGLONG nLookups) {
  const ULONGLONG nPaint = 33ull * nGradients - 528;
  const ULONGLONG nLines = nLookups / (2 * nPaint);
  const ULONGLONG nRest = nLookups - nLines * 2 * nPaint;
  const int nMissing = static_cast<int>(nRest / nGradients);
  const int nAfter = static_cast<int>(nRest % nGradients);
  const std::string missing = "<rect width='1' height='1' fill='url(#none)'/>";
  std::string body = "<linearGradient id='" + GradientId(0) + "'>" +
                     Repeat("<stop offset='0.5' stop-color='red'/>", nStops) + "</linearGradient>";
  for (int i = 1; i < nGradients; ++i) {
    if (i == nAfter) body += missing;
    body += "<linearGradient id='" + GradientId(i) + "' xlink:href='#" + GradientId(i - 1) + "'/>";
  }
  const std::string url = "url(#" + GradientId(32) + ")";
  return body + "<g fill='" + url + "' stroke='" + url + "'>" +
         Repeat("<line x2='9' y2='9'/>", static_cast<int>(nLines)) + "</g>" + Repeat(missing, nMissing);
}

std::string Gradients(int nCount) {
  std::string body = "<linearGradient id='g0'><stop offset='0' stop-color='red'/></linearGradient>";
  for (int i = 1; i < nCount; ++i) body += "<linearGradient id='g" + std::to_string(i) + "'/>";
  return Svg(body + Repeat("<rect width='1' height='1' fill='url(#g0)'/>", nCount));
}

struct Limit {
  KTPSvgLimit nLimit;
  UINT nValue;
  const wchar_t* pszNoun;  // what the refusal's text counts
};

const Limit kStops{ktpSvgTooManyGradientStops, kKTPSvgMaxGradientStops, L"stops"};
const Limit kElements{ktpSvgTooManyElements, kKTPSvgMaxElements, L"elements"};
const Limit kAttributes{ktpSvgTooManyAttributes, kKTPSvgMaxAttributes, L"attributes"};
const Limit kDepth{ktpSvgNestedTooDeep, kKTPSvgMaxDepth, L"deep"};
const Limit kLookups{ktpSvgTooManyGradientLookups, kKTPSvgMaxGradientLookups, L"look-ups"};
const Limit kText{ktpSvgTextTooLarge, static_cast<UINT>(kKTPSvgMaxTextBytes), L"bytes"};

std::string Narrow(LPCWSTR lpszText) {
  const std::wstring text = lpszText;
  return std::string(text.begin(), text.end());
}

void ExpectNamed(KTPSvgLimit nRefusal, const Limit& limit) {
  EXPECT_EQ(nRefusal, limit.nLimit);
  const std::wstring text = static_cast<LPCWSTR>(KTPSvgLimitText(nRefusal));
  EXPECT_NE(text.find(std::to_wstring(limit.nValue)), std::wstring::npos) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(limit.pszNoun), std::wstring::npos) << std::string(text.begin(), text.end());
}

IStream* StreamOf(const std::string& text) {
  IStream* pStream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream))) return nullptr;
  ULONG nWritten = 0;
  pStream->Write(text.data(), static_cast<ULONG>(text.size()), &nWritten);
  LARGE_INTEGER start{};
  pStream->Seek(start, STREAM_SEEK_SET, nullptr);
  return pStream;
}

// A blue top half on an 8 x 8 document.
const std::string kSound = "<svg width='8' height='8'><rect width='8' height='4' fill='#0000FF'/></svg>";

std::vector<BYTE> Pixels(CKTPSvgImage& image) {
  std::vector<BYTE> bits(8 * 8 * 4);
  if (image.CopyBits(bits.data(), bits.size(), 0, 0, 8, 8) != bits.size()) bits.clear();
  return bits;
}

std::vector<BYTE> Pixels(CKTPImageManagerIcon* pIcon) {
  std::vector<BYTE> bits(8 * 8 * 4);
  if (!pIcon || pIcon->CopyVectorBits(bits.data(), bits.size(), 0, 0, 8, 8) != bits.size()) bits.clear();
  return bits;
}

}  // namespace

TEST(SvgLimits, HostileDocumentsAreRefusedQuicklyAndTheCallerKeepsWhatItHeld) {
  const struct {
    const char* name;
    std::string text;
    Limit limit;
  } cases[] = {
      {"100,000 stops in one gradient", GradientChain(1, 100000, 1), kStops},
      {"100,000 shapes painted through a chain of 60 gradients", GradientChain(60, 2, 100000), kElements},
      {"100,000 attributes on one element", Attributes(100000), kAttributes},
      {"100,000 nested groups", Nested(100000), kDepth},
      {"40,000 gradients, each shape's found last", Gradients(40000), kElements},
      {"2,000 shapes, each finding its gradient down a chain of 33 among 2,000", GradientChain(2000, 1, 2000),
       kLookups},
      {"a sound icon behind five megabytes of comment", "<!--" + std::string(5u << 20, 'x') + "-->" + kSound, kText},
      // The parser reads no attribute of an svg element after a view box of
      // fewer than four numbers, so these paints stand.
      {"the root's paints before a short view box, overridden after it",
       PaintedChain(
           "fill='url(#" + kChainEnd + ")' stroke='url(#" + kChainEnd + ")' viewBox='0 0 16' fill='none' stroke='none'",
           ""),
       kLookups},
      {"a group's paints, overridden by an inner svg element after its empty view box",
       PaintedChain("", "fill='url(#" + kChainEnd + ")' stroke='url(#" + kChainEnd + ")'",
                    "<svg viewBox='' fill='none' stroke='none'/>"),
       kLookups},
      // Nor does it read a tag's attributes past the 127th.
      {"a group's paints, overridden by its 128th attribute",
       PaintedChain("", "fill='url(#" + kChainEnd + ")' stroke='url(#" + kChainEnd + ")'" + Repeat(" a='1'", 125) +
                            " fill='none' stroke='none'"),
       kLookups},
      // The parser trims the white space after a style's last declaration,
      // whatever it is, and a paint's id ends there without its bracket.
      {"styles' last paints, a space after them and no bracket",
       PaintedChain("", "style='stroke:url(#" + kChainEnd + " '", "", "style='fill:url(#" + kChainEnd + " '"),
       kLookups},
      {"styles' last paints, a tab and a line end after them and no bracket",
       PaintedChain("", "style='stroke:url(#" + kChainEnd + "\t'", "", "style='fill:url(#" + kChainEnd + "\r\n'"),
       kLookups},
      // The parser takes a reference from its second character on, whatever
      // the first.
      {"references between gradients without their '#'",
       [] {
         std::string text = PaintedChain("", "fill='url(#" + kChainEnd + ")' stroke='url(#" + kChainEnd + ")'");
         for (size_t at = text.find("xlink:href='#"); at != std::string::npos; at = text.find("xlink:href='#", at))
           text[at += 12] = 'x';
         return text;
       }(),
       kLookups},
      // "<linearGradient/>" opens no gradient: its name is read with the
      // slash, and the stops after it go on to the gradient before.
      {"stops after empty gradient tags, all in the gradient before them",
       [] {
         std::string body = "<linearGradient id='a'>";
         for (int i = 0; i < 16; ++i)
           body += Repeat("<stop offset='0.5' stop-color='red'/>", 127) + "<linearGradient/>";
         return Svg(body + "</linearGradient>" + Repeat("<line x2='9' y2='9' fill='url(#a)' stroke='url(#a)'/>", 2000));
       }(),
       kStops},
  };
  Watchdog watchdog;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    watchdog.Arm(c.name);
    const DWORD dwStart = ::GetTickCount();

    // An image holding a document, drawn at 8 x 8.
    CKTPSvgImage image;
    ASSERT_TRUE(image.LoadFromMemory(kSound.data(), static_cast<UINT>(kSound.size()), 0));
    const std::vector<BYTE> before = Pixels(image);
    ASSERT_FALSE(before.empty());
    EXPECT_FALSE(image.LoadFromMemory(c.text.data(), static_cast<UINT>(c.text.size()), 0));
    ExpectNamed(image.GetRefusal(), c.limit);
    IStream* pStream = StreamOf(c.text);
    ASSERT_NE(pStream, nullptr);
    EXPECT_FALSE(image.LoadFromStream(pStream, 0));
    ExpectNamed(image.GetRefusal(), c.limit);
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_TRUE(image.IsRasterized()) << "the raster was dropped";
    EXPECT_EQ(Pixels(image), before);

    // An image manager with a vector icon for command 7 at width 16: the
    // same command and width, another state at another width, and another
    // command leave it as it was.
    CKTPImageManager manager;
    IStream* pSound = StreamOf(kSound);
    ASSERT_TRUE(manager.SetVectorIconFromStream(pSound, 7, 16));
    pSound->Release();
    CKTPImageManagerIcon* pIcon = manager.GetImage(7, 16);
    const std::vector<BYTE> iconBefore = Pixels(pIcon);
    ASSERT_FALSE(iconBefore.empty());
    EXPECT_FALSE(manager.SetVectorIconFromStream(pStream, 7, 16));
    EXPECT_FALSE(manager.SetVectorIconFromStream(pStream, 7, 24, CKTPImageManagerIcon::stateHot));
    EXPECT_FALSE(manager.SetVectorIconFromStream(pStream, 8, 16));
    pStream->Release();
    EXPECT_EQ(manager.GetIconSets().GetCount(), 1);
    EXPECT_EQ(manager.GetImage(7, 16), pIcon);
    EXPECT_EQ(manager.GetImage(7, 24), pIcon) << "an empty icon was left at the new width";
    EXPECT_EQ(pIcon->GetIconSet()->GetIcons().GetCount(), 1);
    EXPECT_EQ(Pixels(pIcon), iconBefore);

    watchdog.Disarm();
    std::printf("%-80s %5lu ms\n", c.name, ::GetTickCount() - dwStart);
  }
}

// Each limit is exact: a document at it loads, one beyond it is refused by
// it (the look-ups' limit counts the parser's comparisons one for one); the
// hostile shapes above at the limits all at once load, quickly, and draw.
TEST(SvgLimits, EachLimitIsExactAndADocumentAtAllOfThemLoads) {
  const struct {
    const char* name;
    std::function<std::string(int)> make;
    Limit limit;
  } cases[] = {
      {"stops", [](int n) { return GradientChain(1, n, 1); }, kStops},
      // A stop belongs to the gradient begun last, wherever it stands.
      {"stops of two gradients, outside them",
       [](int n) {
         const std::string stops = Repeat("<stop offset='0'/>", n);
         return Svg("<linearGradient id='a'/>" + stops + "<radialGradient id='b'/>" + stops);
       },
       kStops},
      // "<linearGradient/>" opens no gradient and "<stop/>" is no stop (the
      // parser reads both names with their slash): the last stop, after the
      // empty tag, is the first gradient's.
      {"stops on both sides of an empty gradient tag, among tags that are no stops",
       [](int n) {
         return Svg("<linearGradient id='a'>" + Repeat("<stop offset='0'/><stop/>", n - 1) + "<linearGradient/>" +
                    "<stop offset='1'/></linearGradient>");
       },
       kStops},
      // The root, two gradients with a stop each and the group are 5 elements.
      {"elements", [](int n) { return GradientChain(2, 1, n - 5); }, kElements},
      {"attributes", Attributes, kAttributes},
      {"nesting", Nested, kDepth},
      {"gradient look-ups", [](int n) { return Svg(GradientLookups(1024, 1, n)); }, kLookups},
      {"text", [](int n) { return kSound + std::string(n - kSound.size(), ' '); }, kText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = c.make(static_cast<int>(c.limit.nValue));
    const std::string beyond = c.make(static_cast<int>(c.limit.nValue) + 1);
    CKTPSvgImage image;
    EXPECT_TRUE(image.LoadFromMemory(at.data(), static_cast<UINT>(at.size()), 0))
        << Narrow(KTPSvgLimitText(image.GetRefusal()));
    EXPECT_EQ(image.GetRefusal(), ktpSvgWithinLimits);
    EXPECT_FALSE(image.LoadFromMemory(beyond.data(), static_cast<UINT>(beyond.size()), 0));
    ExpectNamed(image.GetRefusal(), c.limit);
  }

  // 64 gradients, one of 128 stops that every painted shape copies twice,
  // the shapes' look-ups at their limit, 4,096 elements and an element of
  // 256 attributes, 128 deep.
  std::string body = GradientLookups(64, static_cast<int>(kKTPSvgMaxGradientStops), kKTPSvgMaxGradientLookups);
  std::string element = "<line x2='9' y2='9'";
  for (UINT i = 2; i < kKTPSvgMaxAttributes; ++i) element += " a" + std::to_string(i) + "='1'";
  element += "/>";
  const int nOpen = static_cast<int>(kKTPSvgMaxDepth) - 1;  // below the root
  body += Repeat("<g>", nOpen) + element + Repeat("</g>", nOpen);
  int nElements = 1;  // the root
  for (size_t i = 0; i + 1 < body.size(); ++i) nElements += body[i] == '<' && body[i + 1] != '/';
  body += Repeat("<line x2='9' y2='9'/>", static_cast<int>(kKTPSvgMaxElements) - nElements);
  const std::string all = Svg(body);
  ASSERT_EQ(KTPCheckSvgLimits(all.data(), all.size()), ktpSvgWithinLimits);

  Watchdog watchdog;
  watchdog.Arm("a document at every limit");
  const DWORD dwStart = ::GetTickCount();
  CKTPSvgImage image;
  ASSERT_TRUE(image.LoadFromMemory(all.data(), static_cast<UINT>(all.size()), 0));
  EXPECT_EQ(image.GetRefusal(), ktpSvgWithinLimits);
  std::vector<BYTE> bits(16 * 16 * 4);
  ASSERT_EQ(image.CopyBits(bits.data(), bits.size(), 0, 0, 16, 16), bits.size());
  const BYTE* pCentre = &bits[(4 * 16 + 4) * 4];
  EXPECT_GT(pCentre[3], 250);
  EXPECT_GT(pCentre[2], 250) << "the lines are stroked with the gradient's red";
  EXPECT_EQ(pCentre[0] | pCentre[1], 0);
  watchdog.Disarm();
  std::printf("a document at every limit: %lu ms\n", ::GetTickCount() - dwStart);
}

// The look-ups' count is the parser's own: one for each gradient its look-up
// compares, wherever the paint comes from and however the parser reads it.
// Three gradients: a with a stop, b taking it by reference from a, c from
// b; the parser compares c first and a last.
TEST(SvgLimits, TheParsersGradientLookUpsAreCountedOneForOne) {
  const auto document = [](const std::string& rootAttributes, const std::string& body) {
    return "<svg width='4' height='4' " + rootAttributes +
           "><linearGradient id='a'><stop offset='0' stop-color='red'/></linearGradient>"
           "<linearGradient id='b' xlink:href='#a'/><linearGradient id='c' xlink:href='#b'/>" +
           body + "</svg>";
  };
  const std::string rect = "<rect width='4' height='4' ";
  const struct {
    const char* name;
    std::string text;
    unsigned long long nComparisons;
  } cases[] = {
      {"the oldest gradient", document("", rect + "fill='url(#a)'/>"), 3},
      {"down the references", document("", rect + "fill='url(#c)'/>"), 1 + 2 + 3},
      {"fill and stroke", document("", rect + "fill='url(#a)' stroke='url(#c)'/>"), 3 + 6},
      {"an id no gradient has", document("", rect + "fill='url(#d)'/>"), 3},
      {"an empty id", document("", rect + "fill='url(#)'/>"), 0},
      {"a gradient referring to itself",
       document("", "<linearGradient id='e' xlink:href='#e'/>" + rect + "fill='url(#e)'/>"), 1 + 1},
      {"a rect without an area, which is no shape", document("", "<rect width='0' height='4' fill='url(#a)'/>"), 0},
      {"a shape among the definitions", document("", "<defs>" + rect + "fill='url(#a)'/></defs>"), 0},
      {"the root's paint, overridden after a short view box",
       document("fill='url(#a)' viewBox='0' fill='none'", rect + "/>"), 3},
      {"a style's last paint, a space after it", document("", rect + "style='fill:url(#c '/>"), 6},
      {"a paint, overridden by the 128th attribute",
       document("", rect + "fill='url(#a)'" + Repeat(" x='0'", 124) + " fill='none'/>"), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    NSVGparseBounds bounds{~0ull, ~0ull};
    NSVGimage* pImage = nsvgParseBounded(&text[0], "px", 96.0f, &bounds);
    ASSERT_NE(pImage, nullptr);
    nsvgDelete(pImage);
    EXPECT_EQ(bounds.lookups, c.nComparisons);
  }
}

// A detailed colour icon gives each shape a gradient of its own, its stops
// written in it or taken by reference from another, and names the paint in
// an attribute or in a style: 500 such shapes load and each is drawn in its
// gradient's colour.
TEST(SvgLimits, DetailedColourIconsOfAGradientPerShapeLoadAndDraw) {
  constexpr int kShapes = 500, kColumns = 25, kCell = 4;
  const auto colour = [](int i) { return RGB((i * 37) % 256, (i * 91 + 40) % 256, (i * 11 + 200) % 256); };
  const auto stops = [&](int i) {
    char hex[8];
    std::snprintf(hex, sizeof(hex), "#%02X%02X%02X", GetRValue(colour(i)), GetGValue(colour(i)), GetBValue(colour(i)));
    return "<stop offset='0' stop-color='" + std::string(hex) + "'/><stop offset='1' stop-color='" + hex + "'/>";
  };
  const auto cell = [&](int i) {
    return "x='" + std::to_string(i % kColumns * kCell) + "' y='" + std::to_string(i / kColumns * kCell) +
           "' width='4' height='4'";
  };
  const struct {
    const char* name;
    std::function<std::string(int)> gradient;  // the definitions of shape i's gradient "gI"
    std::function<std::string(int)> shape;
  } cases[] = {
      {"stops of its own, painted by attribute",
       [&](int i) { return "<linearGradient id='g" + std::to_string(i) + "'>" + stops(i) + "</linearGradient>"; },
       [&](int i) { return "<rect " + cell(i) + " fill='url(#g" + std::to_string(i) + ")'/>"; }},
      {"stops by reference, painted by style",
       [&](int i) {
         const std::string n = std::to_string(i);
         return "<linearGradient id='s" + n + "'>" + stops(i) + "</linearGradient><linearGradient id='g" + n +
                "' xlink:href='#s" + n + "' x1='0' y1='0' x2='1' y2='1'/>";
       },
       [&](int i) {
         return "<rect " + cell(i) + " style='stroke:none; fill:url(#g" + std::to_string(i) + ");opacity:1'/>";
       }},
  };
  constexpr int kWidth = kColumns * kCell, kHeight = kShapes / kColumns * kCell;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string defs, shapes;
    for (int i = 0; i < kShapes; ++i) {
      defs += c.gradient(i);
      shapes += c.shape(i);
    }
    const std::string text = "<svg width='" + std::to_string(kWidth) + "' height='" + std::to_string(kHeight) +
                             "'><defs>" + defs + "</defs>" + shapes + "</svg>";
    CKTPSvgImage image;
    ASSERT_TRUE(image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0))
        << Narrow(KTPSvgLimitText(image.GetRefusal()));
    std::vector<BYTE> bits(kWidth * kHeight * 4);
    ASSERT_EQ(image.CopyBits(bits.data(), bits.size(), 0, 0, kWidth, kHeight), bits.size());
    int nWrong = 0;
    for (int i = 0; i < kShapes; ++i) {
      const int x = i % kColumns * kCell + kCell / 2, y = i / kColumns * kCell + kCell / 2;
      const BYTE* pPixel = &bits[(y * kWidth + x) * 4];
      const COLORREF expected = colour(i);
      nWrong += std::abs(pPixel[0] - GetBValue(expected)) > 2 || std::abs(pPixel[1] - GetGValue(expected)) > 2 ||
                std::abs(pPixel[2] - GetRValue(expected)) > 2 || pPixel[3] < 253;
    }
    EXPECT_EQ(nWrong, 0) << "shapes not drawn in their gradient's colour";
  }
}


// A refused icon leaves nothing on the screen but a gap: the toolkit's trace
// output says which limit refused it, whether the icon came from a file or
// a resource. A sound icon leaves no line.
TEST(SvgLimits, ARefusedIconIsTracedNamingTheLimit) {
  const struct {
    const char* name;
    std::string text;
    const Limit* pLimit;  // none: the icon loads
  } documents[] = {
      {"a sound icon", kSound, nullptr},
      {"a gradient of 129 stops", GradientChain(1, kKTPSvgMaxGradientStops + 1, 1), &kStops},
      {"an element of 257 attributes", Attributes(kKTPSvgMaxAttributes + 1), &kAttributes},
      {"groups 129 deep", Nested(kKTPSvgMaxDepth + 1), &kDepth},
      {"shapes looking their gradients up too often", Svg(GradientLookups(1024, 1, kKTPSvgMaxGradientLookups + 1)),
       &kLookups},
  };
  std::vector<resfixture::Resource> resources;
  for (size_t i = 0; i < std::size(documents); ++i)
    resources.push_back({L"SVG", MAKEINTRESOURCEW(100 + i), resfixture::Text(documents[i].text)});
  resfixture::Module module(resources);
  ASSERT_NE(module.Get(), nullptr);

  for (size_t i = 0; i < std::size(documents); ++i) {
    const auto& d = documents[i];
    SCOPED_TRACE(d.name);
    iconfixture::TempFile file(iconfixture::Bytes(d.text.begin(), d.text.end()));
    const struct {
      const char* name;
      std::function<BOOL(CKTPImageManager&)> load;
    } sources[] = {
        {"from a resource",
         [&](CKTPImageManager& manager) {
           return manager.SetVectorIconFromResource(module.Get(), L"SVG", static_cast<UINT>(100 + i), 7, 16);
         }},
        {"from a file",
         [&](CKTPImageManager& manager) {
           IStream* pStream = nullptr;
           if (FAILED(KTPCreateStreamOnFile(file.Path(), &pStream)) || !pStream) return FALSE;
           const BOOL bLoaded = manager.SetVectorIconFromStream(pStream, 7, 16);
           pStream->Release();
           return bLoaded;
         }},
    };
    for (const auto& source : sources) {
      SCOPED_TRACE(source.name);
      CKTPImageManager manager;
      tracetest::CTraceCapture capture;
      EXPECT_EQ(source.load(manager), d.pLimit == nullptr);
      if (!d.pLimit) {
        EXPECT_TRUE(capture.GetLines().empty());
        continue;
      }
      ASSERT_EQ(capture.GetLines().size(), 1u);
      const std::wstring& line = capture.GetLines()[0];
      EXPECT_NE(line.find(L"SVG"), std::wstring::npos) << Narrow(line.c_str());
      EXPECT_NE(line.find(static_cast<LPCWSTR>(KTPSvgLimitText(d.pLimit->nLimit))), std::wstring::npos)
          << Narrow(line.c_str());
    }
  }
}

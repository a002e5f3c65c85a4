// SVG texts that the parser takes seconds to minutes over are refused
// before it sees them, by the limit they pass, named in the refusal's text,
// and whoever asked keeps what it held: an image its document and raster, an
// image manager its icons. A watchdog ends the program, naming the case,
// when a case runs on (the parser spent up to a minute on these); refused,
// they take milliseconds. Each limit is exact: a document at it loads.
#include <gtest/gtest.h>

#include <objidl.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPSvgImage.h"
#include "toolkit/common/images/KTPSvgLimits.h"
#include "toolkit/common/tests/CorpusWatchdog.h"

namespace {

// Far beyond a refusal's milliseconds and a document at the limits; far
// below the parser's time over the old inputs.
using Watchdog = persist_test::CaseWatchdog<5>;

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
const Limit kGradients{ktpSvgTooManyGradients, kKTPSvgMaxGradients, L"gradients"};
const Limit kText{ktpSvgTextTooLarge, static_cast<UINT>(kKTPSvgMaxTextBytes), L"bytes"};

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
      {"40,000 gradients, each shape's found last", Gradients(40000), kGradients},
      {"a sound icon behind five megabytes of comment",
       "<!--" + std::string(5u << 20, 'x') + "-->" + kSound, kText},
  };
  Watchdog watchdog;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    watchdog.Arm(c.name);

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
  }
}

// Each limit is exact: a document at it passes, one beyond it is refused by
// it; the hostile shapes above at the limits all at once load, quickly, and
// draw.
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
      // The root, two gradients with a stop each and the group are 5 elements.
      {"elements", [](int n) { return GradientChain(2, 1, n - 5); }, kElements},
      {"attributes", Attributes, kAttributes},
      {"nesting", Nested, kDepth},
      {"gradients", Gradients, kGradients},
      {"text", [](int n) { return kSound + std::string(n - kSound.size(), ' '); }, kText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = c.make(static_cast<int>(c.limit.nValue));
    const std::string beyond = c.make(static_cast<int>(c.limit.nValue) + 1);
    EXPECT_EQ(KTPCheckSvgLimits(at.data(), at.size()), ktpSvgWithinLimits);
    ExpectNamed(KTPCheckSvgLimits(beyond.data(), beyond.size()), c.limit);
  }

  // 64 gradients, one of 128 stops that every shape copies twice, 4,096
  // elements and an element of 256 attributes, 128 deep.
  std::string body = "<linearGradient id='" + GradientId(0) + "'>" +
                     Repeat("<stop offset='0.5' stop-color='red'/>", static_cast<int>(kKTPSvgMaxGradientStops)) +
                     "</linearGradient>";
  for (UINT i = 1; i < kKTPSvgMaxGradients; ++i)
    body += "<linearGradient id='" + GradientId(i) + "' xlink:href='#" + GradientId(i - 1) + "'/>";
  const std::string url = "url(#" + GradientId(32) + ")";
  std::string element = "<line x2='9' y2='9'";
  for (UINT i = 2; i < kKTPSvgMaxAttributes; ++i) element += " a" + std::to_string(i) + "='1'";
  element += "/>";
  const int nOpen = static_cast<int>(kKTPSvgMaxDepth) - 2;  // below the root and the painted group
  const int nElements = 1 + static_cast<int>(kKTPSvgMaxGradientStops + kKTPSvgMaxGradients) + 1 + nOpen + 1;
  body += "<g fill='" + url + "' stroke='" + url + "'>" + Repeat("<g>", nOpen) + element +
          Repeat("<line x2='9' y2='9'/>", static_cast<int>(kKTPSvgMaxElements) - nElements) + Repeat("</g>", nOpen) +
          "</g>";
  const std::string all = Svg(body);
  ASSERT_EQ(KTPCheckSvgLimits(all.data(), all.size()), ktpSvgWithinLimits);

  Watchdog watchdog;
  watchdog.Arm("a document at every limit");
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
}

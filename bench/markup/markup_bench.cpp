// The markup context's shared fonts: a GetFont lookup (with the reference it
// hands out and the caller's release) among 1,000 fonts against the same
// lookups in a plain hash map keyed by the font-identity fields, and the
// growth of the chain: one context of 10,000 fonts against ten contexts of
// 1,000 doing the same number of requests (a ratio near 1 is linear
// growth; a search that walked the chain would come out near 10).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <unordered_map>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"

namespace {

constexpr int kLookups = 100000;

// nCount distinct font identities: four faces, two weights, italic or not,
// and as many heights as it takes.
std::vector<LOGFONTW> DistinctFonts(int nCount) {
  static const wchar_t* const kFaces[] = {L"Tahoma", L"Arial", L"Courier New", L"Times New Roman"};
  std::vector<LOGFONTW> fonts;
  for (int i = 0; i < nCount; ++i) {
    LOGFONTW lf{};
    lf.lfHeight = -(8 + i / 16);
    lf.lfWeight = (i & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (i & 2) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(lf.lfFaceName, kFaces[(i >> 2) & 3]);
    fonts.push_back(lf);
  }
  return fonts;
}

// A fixed scatter of indexes into the fonts, the same for both sides.
std::vector<int> LookupOrder(int nFonts, int nLookups) {
  std::vector<int> order(nLookups);
  unsigned n = 12345;
  for (int& i : order) {
    n = n * 1103515245u + 12345u;
    i = static_cast<int>((n >> 8) % static_cast<unsigned>(nFonts));
  }
  return order;
}

// The baseline's key: the fields a markup font is identified by.
struct FontKey {
  LONG lfHeight, lfWeight, lfEscapement, lfOrientation;
  BYTE lfItalic, lfQuality;
  WCHAR szFace[LF_FACESIZE];
  explicit FontKey(const LOGFONTW& lf)
      : lfHeight(lf.lfHeight),
        lfWeight(lf.lfWeight),
        lfEscapement(lf.lfEscapement),
        lfOrientation(lf.lfOrientation),
        lfItalic(lf.lfItalic),
        lfQuality(lf.lfQuality) {
    std::wmemset(szFace, 0, LF_FACESIZE);
    std::wcsncpy(szFace, lf.lfFaceName, LF_FACESIZE - 1);
  }
  bool operator==(const FontKey& o) const {
    return lfHeight == o.lfHeight && lfWeight == o.lfWeight && lfEscapement == o.lfEscapement &&
           lfOrientation == o.lfOrientation && lfItalic == o.lfItalic && lfQuality == o.lfQuality &&
           std::wcscmp(szFace, o.szFace) == 0;
  }
};
struct FontKeyHash {
  size_t operator()(const FontKey& k) const {
    size_t h = std::hash<LONG>()(k.lfHeight) * 31 + std::hash<LONG>()(k.lfWeight);
    h = h * 31 + (static_cast<size_t>(k.lfItalic) << 8 | k.lfQuality);
    h = h * 31 + static_cast<size_t>(k.lfEscapement) * 7 + static_cast<size_t>(k.lfOrientation);
    for (const WCHAR* p = k.szFace; *p; ++p) h = h * 31 + *p;
    return h;
  }
};

}  // namespace

KESTRO_BENCH_FIGURE(markup_font_lookup) {
  bench::StartToolkit();
  const std::vector<LOGFONTW> fonts = DistinctFonts(1000);
  const std::vector<int> order = LookupOrder(1000, kLookups);

  auto* pContext = new CKTPMarkupContext();
  for (const LOGFONTW& lf : fonts) pContext->GetFont(lf)->Release();
  std::unordered_map<FontKey, const void*, FontKeyHash> map;
  for (const LOGFONTW& lf : fonts) map.emplace(FontKey(lf), &lf);

  bench::Result result = bench::compare(
      kLookups,
      [&] {
        for (int i : order) {
          CKTPMarkupFont* pFont = pContext->GetFont(fonts[i]);
          bench::keep(pFont);
          pFont->Release();
        }
      },
      [&] {
        for (int i : order) bench::keep(map.find(FontKey(fonts[i]))->second);
      });
  pContext->Release();
  result.note = "GetFont and Release among 1,000 fonts vs a hash map keyed by the identity fields";
  return result;
}

KESTRO_BENCH_FIGURE(markup_font_chain_growth) {
  bench::StartToolkit();
  constexpr int kLarge = 10000;
  constexpr int kSmall = 1000;
  constexpr int kRounds = 10;
  const std::vector<LOGFONTW> fonts = DistinctFonts(kLarge);

  // Each side makes its fonts (the GDI fonts come from the shared cache,
  // kept warm by the holder below) and then asks for each of them kRounds
  // times.
  auto run = [&](int nFirst, int nCount) {
    auto* pContext = new CKTPMarkupContext();
    for (int round = 0; round <= kRounds; ++round) {
      for (int i = nFirst; i < nFirst + nCount; ++i) pContext->GetFont(fonts[i])->Release();
    }
    bench::keep(pContext);
    pContext->Release();
  };
  auto* pWarm = new CKTPMarkupContext();
  for (const LOGFONTW& lf : fonts) pWarm->GetFont(lf)->Release();

  bench::Result result = bench::compare(
      static_cast<double>(kLarge) * (kRounds + 1), [&] { run(0, kLarge); },
      [&] {
        for (int part = 0; part < kLarge / kSmall; ++part) run(part * kSmall, kSmall);
      },
      5);
  pWarm->Release();
  result.note = "one context of 10,000 fonts vs ten of 1,000, same requests (near 1: linear)";
  return result;
}

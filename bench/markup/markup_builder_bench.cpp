// The markup builder: parsing and building a tree of 10,000 elements against
// the DOM's own load of the same text alone (a new MSXML 6.0 document with the
// parser's load settings loading the stream the parser builds). What the
// ratio shows is what the engine adds to the DOM: the parser's share, the
// walk over the document, the objects, their attributes converted to values,
// styles applied and the tree released again.
//
// Its floor: the DOM's load with the document then read through the DOM's
// node interfaces as the builder reads it (every tag, attribute name and
// value, child and text node; nothing built), against the load alone. Under
// Wine each of those calls makes a node object and a string of its own, so
// what the builder adds to the load splits into that reading
// (markup_builder_dom_read_floor) and the engine's own work
// (markup_builder_parse_vs_dom_read). A floor under that share:
// markup_builder_objects_floor adds to the load and its reading the objects
// the builder makes before it converts anything (each element made by its
// type through the context, each attribute text as a markup string), made
// and released in the timed run as the parse makes and releases its tree.
// A third floor, markup_builder_values_floor: that, and the values the
// built tree holds (each box's thickness, width and brush with its colour,
// the panel's brush), made from their numbers with no text converted, no
// property set and no element linked, and released with the rest.
#include "bench/harness/bench.h"
#include "bench/markup/markup_dom_baseline.h"

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

namespace {

constexpr int kElements = 10000;

// The attribute texts of the i-th box.
std::wstring BoxName(int i) { return L"b" + std::to_wstring(i); }
int BoxWidthValue(int i) { return 10 + i % 7; }
std::wstring BoxWidth(int i) { return std::to_wstring(BoxWidthValue(i)); }

// A panel of bordered boxes, each with a name and three attributes that
// convert (a thickness, a length and a colour).
std::wstring ManyElements() {
  std::wstring text = L"<Panel Background='White'>\r\n";
  for (int i = 0; i < kElements - 1; ++i)
    text += L"  <Border Name='" + BoxName(i) + L"' Margin='1,2,3,4' Width='" + BoxWidth(i) +
            L"' Background='#FF2F6FBA'/>\r\n";
  return text + L"</Panel>";
}

// Parsing and building the document against the DOM's load of the same
// text (the byte-order mark and the text, as the parser builds its stream),
// with the builder's reading of it after the load when bRead.
bench::Result ParseAgainstDomLoad(bool bRead, const char* lpszNote) {
  const std::wstring text = ManyElements();
  IStream* pStream = markup_bench::MarkupTextStream(text);
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  bool bBuilt = pContext != nullptr;
  bool bDomLoaded = true;
  bench::Result result = bench::compare(
      kElements,
      [&] {
        CKTPMarkupUIElement* pRoot = KTPMarkupParseText(pContext, text.c_str());
        bBuilt = bBuilt && pRoot != nullptr;
        KTPMarkupReleaseElement(pRoot);
      },
      [&] { bDomLoaded = markup_bench::LoadWithDom(pStream, bRead) && bDomLoaded; });
  KTPMarkupReleaseContext(pContext, TRUE);
  if (pStream) pStream->Release();
  result.note = std::string(lpszNote) + (bBuilt && bDomLoaded ? "both loaded" : "A LOAD FAILED");
  return result;
}

// The texts of one box, made before the timed runs.
struct BoxTexts {
  std::wstring name;
  std::wstring width;
  int nWidth;
};

// The DOM's load and the builder's reading of it, then the panel and its
// boxes made by their types through a context, with what makePanel and
// makeBox add for each, all released again in the timed run, against the
// load alone.
template <typename MakePanel, typename MakeBox>
bench::Result LoadAndMakeAgainstDomLoad(MakePanel makePanel, MakeBox makeBox, const char* lpszNote) {
  IStream* pStream = markup_bench::MarkupTextStream(ManyElements());
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  const CKTPMarkupType* pPanel = CKTPMarkupType::LookupTag(L"Panel");
  const CKTPMarkupType* pBorder = CKTPMarkupType::LookupTag(L"Border");
  std::vector<BoxTexts> boxes;
  for (int i = 0; i < kElements - 1; ++i) boxes.push_back({BoxName(i), BoxWidth(i), BoxWidthValue(i)});
  std::vector<CKTPMarkupObject*> made;
  made.reserve(static_cast<size_t>(kElements) * 5);
  bool bLoaded = pContext && pPanel && pBorder;
  bench::Result result = bench::compare(
      kElements,
      [&] {
        bLoaded = markup_bench::LoadWithDom(pStream, true) && bLoaded;
        if (!pContext || !pPanel || !pBorder) return;
        made.push_back(pContext->CreateMarkupObject(pPanel));
        makePanel(made);
        for (const BoxTexts& box : boxes) {
          made.push_back(pContext->CreateMarkupObject(pBorder));
          makeBox(made, box);
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it)
          if (*it) (*it)->Release();
        made.clear();
      },
      [&] { bLoaded = markup_bench::LoadWithDom(pStream) && bLoaded; });
  KTPMarkupReleaseContext(pContext, TRUE);
  if (pStream) pStream->Release();
  result.note = std::string(lpszNote) + (bLoaded ? "loaded" : "A LOAD FAILED");
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_builder_parse) {
  static const BOOL bStarted = KTPInitializeApplication(0);  // COM and the markup classes on this thread
  (void)bStarted;
  return ParseAgainstDomLoad(false, "elements per second (goal: ratio <= 1.5); ");
}

KESTRO_BENCH_FIGURE(markup_builder_dom_read_floor) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  IStream* pStream = markup_bench::MarkupTextStream(ManyElements());
  bool bLoaded = true;
  bench::Result result = bench::compare(
      kElements, [&] { bLoaded = markup_bench::LoadWithDom(pStream, true) && bLoaded; },
      [&] { bLoaded = markup_bench::LoadWithDom(pStream) && bLoaded; });
  if (pStream) pStream->Release();
  result.note = std::string("the DOM's load and the builder's reading of it / the load alone: the parse figure's floor; ") +
                (bLoaded ? "loaded" : "A LOAD FAILED");
  return result;
}

KESTRO_BENCH_FIGURE(markup_builder_parse_vs_dom_read) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  return ParseAgainstDomLoad(
      true, "parse and build / the DOM's load and the builder's reading of it: the engine's own share; ");
}

KESTRO_BENCH_FIGURE(markup_builder_objects_floor) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  return LoadAndMakeAgainstDomLoad(
      [](std::vector<CKTPMarkupObject*>& made) { made.push_back(CKTPMarkupString::CreateValue(L"White")); },
      [](std::vector<CKTPMarkupObject*>& made, const BoxTexts& box) {
        made.push_back(CKTPMarkupString::CreateValue(box.name.c_str(), static_cast<int>(box.name.size())));
        made.push_back(CKTPMarkupString::CreateValue(L"1,2,3,4", 7));
        made.push_back(CKTPMarkupString::CreateValue(box.width.c_str(), static_cast<int>(box.width.size())));
        made.push_back(CKTPMarkupString::CreateValue(L"#FF2F6FBA", 9));
      },
      "the DOM's load, the builder's reading and the objects it makes before converting / the load alone: a floor "
      "under the parse figure; ");
}

KESTRO_BENCH_FIGURE(markup_builder_values_floor) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  return LoadAndMakeAgainstDomLoad(
      [](std::vector<CKTPMarkupObject*>& made) {
        made.push_back(new CKTPMarkupSolidColorBrush(RGB(0xFF, 0xFF, 0xFF)));
      },
      [](std::vector<CKTPMarkupObject*>& made, const BoxTexts& box) {
        made.push_back(CKTPMarkupString::CreateValue(box.name.c_str(), static_cast<int>(box.name.size())));
        made.push_back(new CKTPMarkupThickness(1, 2, 3, 4));
        made.push_back(new CKTPMarkupInt(box.nWidth));
        made.push_back(new CKTPMarkupSolidColorBrush(0xFF, RGB(0x2F, 0x6F, 0xBA)));
      },
      "the DOM's load, the builder's reading, the elements and the values the tree holds / the load alone: a floor "
      "under the parse figure; ");
}

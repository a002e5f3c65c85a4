// The markup parser's load of a 10,000-element text against the DOM's own
// load of the same bytes: a new MSXML 6.0 document with the parser's load
// settings loading the stream the parser would build. What the ratio shows is the parser's share: its stream,
// the check of the prolog, the document's configuration and the look for a
// document type afterwards.
#include "bench/harness/bench.h"
#include "bench/markup/markup_dom_baseline.h"

#include <windows.h>

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"

namespace {

constexpr int kElements = 10000;

std::wstring ManyElements() {
  std::wstring text = L"<StackPanel Orientation='Vertical'>\r\n";
  for (int i = 0; i < kElements - 1; ++i)
    text += L"  <TextBlock Name='t" + std::to_wstring(i) + L"' Margin='1,2,3,4'>Item " + std::to_wstring(i) +
            L"</TextBlock>\r\n";
  return text + L"</StackPanel>";
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_parser_load) {
  static const BOOL bStarted = KTPInitializeApplication(0);  // COM on this thread
  (void)bStarted;
  const std::wstring text = ManyElements();

  // The baseline's stream: the byte-order mark and the text, as the parser builds it.
  IStream* pStream = markup_bench::MarkupTextStream(text);

  bool bParserLoaded = true;
  bool bDomLoaded = true;
  bench::Result result = bench::compare(
      kElements,
      [&] {
        CKTPMarkupParser parser;
        bParserLoaded = bParserLoaded && parser.LoadFromText(text.data(), text.data() + text.size());
        bench::keep(parser.GetDocument());
      },
      [&] { bDomLoaded = markup_bench::LoadWithDom(pStream) && bDomLoaded; });
  if (pStream) pStream->Release();
  result.note = std::string("elements per second; ") + (bParserLoaded && bDomLoaded ? "both loaded" : "A LOAD FAILED");
  return result;
}

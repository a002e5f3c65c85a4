// The markup parser's load of a 10,000-element text against the DOM's own
// load of the same bytes: a new MSXML 6.0 document with the parser's load
// settings loading the stream the parser would build. What the ratio shows is the parser's share: its stream,
// the check of the prolog, the document's configuration and the look for a
// document type afterwards.
#include "bench/bench.h"

#include <windows.h>
#include <msxml2.h>

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"

namespace {

constexpr int kElements = 10000;
constexpr CLSID kClsidDomDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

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
  IStream* pStream = nullptr;
  ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream);
  ULONG cbWritten = 0;
  pStream->Write("\xFF\xFE", 2, &cbWritten);
  pStream->Write(text.data(), static_cast<ULONG>(text.size() * sizeof(wchar_t)), &cbWritten);

  bool bParserLoaded = true;
  bool bDomLoaded = true;
  bench::Result result = bench::compare(
      kElements,
      [&] {
        CKTPMarkupParser parser;
        bParserLoaded = bParserLoaded && parser.LoadFromText(text.data(), text.data() + text.size());
        bench::keep(parser.GetDocument());
      },
      [&] {
        IXMLDOMDocument* pDocument = nullptr;
        if (FAILED(::CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDomDocument,
                                      reinterpret_cast<void**>(&pDocument)))) {
          bDomLoaded = false;
          return;
        }
        // The load settings the parser gives every document (white space kept
        // makes text nodes of the indentation: a cost of the markup, not of the parser).
        pDocument->put_async(VARIANT_FALSE);
        pDocument->put_preserveWhiteSpace(VARIANT_TRUE);
        pDocument->put_validateOnParse(VARIANT_FALSE);
        pDocument->put_resolveExternals(VARIANT_FALSE);
        LARGE_INTEGER zero = {};
        pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
        VARIANT source;
        ::VariantInit(&source);
        source.vt = VT_UNKNOWN;
        source.punkVal = pStream;
        VARIANT_BOOL bLoaded = VARIANT_FALSE;
        bDomLoaded = bDomLoaded && SUCCEEDED(pDocument->load(source, &bLoaded)) && bLoaded == VARIANT_TRUE;
        bench::keep(pDocument);
        pDocument->Release();
      });
  pStream->Release();
  result.note = std::string("elements per second; ") + (bParserLoaded && bDomLoaded ? "both loaded" : "A LOAD FAILED");
  return result;
}

// The markup builder: parsing and building a tree of 10,000 elements against
// the DOM's own load of the same text alone (a new MSXML 6.0 document with the
// parser's load settings loading the stream the parser builds). What the
// ratio shows is what the engine adds to the DOM: the parser's share, the
// walk over the document, the objects, their attributes converted to values,
// styles applied and the tree released again.
#include "bench/bench.h"

#include <windows.h>
#include <msxml2.h>

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"

namespace {

constexpr int kElements = 10000;
constexpr CLSID kClsidDomDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// A panel of bordered boxes, each with a name and three attributes that
// convert (a thickness, a length and a colour).
std::wstring ManyElements() {
  std::wstring text = L"<Panel Background='White'>\r\n";
  for (int i = 0; i < kElements - 1; ++i)
    text += L"  <Border Name='b" + std::to_wstring(i) + L"' Margin='1,2,3,4' Width='" + std::to_wstring(10 + i % 7) +
            L"' Background='#FF2F6FBA'/>\r\n";
  return text + L"</Panel>";
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_builder_parse) {
  static const BOOL bStarted = KTPInitializeApplication(0);  // COM and the markup classes on this thread
  (void)bStarted;
  const std::wstring text = ManyElements();

  IStream* pStream = nullptr;
  ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream);
  ULONG cbWritten = 0;
  pStream->Write("\xFF\xFE", 2, &cbWritten);
  pStream->Write(text.data(), static_cast<ULONG>(text.size() * sizeof(wchar_t)), &cbWritten);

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
      [&] {
        IXMLDOMDocument* pDocument = nullptr;
        if (FAILED(::CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDomDocument,
                                      reinterpret_cast<void**>(&pDocument)))) {
          bDomLoaded = false;
          return;
        }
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
  KTPMarkupReleaseContext(pContext, TRUE);
  pStream->Release();
  result.note = std::string("elements per second (goal: ratio <= 1.5); ") +
                (bBuilt && bDomLoaded ? "both loaded" : "A LOAD FAILED");
  return result;
}

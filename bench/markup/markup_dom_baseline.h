#pragma once
// The baseline of the markup load figures: the DOM's own load of a markup
// text, as the parser hands it over (a stream of the byte-order mark and the
// UTF-16 text, a new MSXML 6.0 document with the parser's load settings).
#include <windows.h>
#include <msxml2.h>

#include <string>

#include "bench/harness/bench.h"

namespace markup_bench {

// A new stream holding the mark and the text (one reference).
inline IStream* MarkupTextStream(const std::wstring& text) {
  IStream* pStream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream))) return nullptr;
  ULONG cbWritten = 0;
  pStream->Write("\xFF\xFE", 2, &cbWritten);
  pStream->Write(text.data(), static_cast<ULONG>(text.size() * sizeof(wchar_t)), &cbWritten);
  return pStream;
}

// Reads an element as the builder does, building nothing: its tag, every
// attribute's name and value, then its children in order (text nodes' values
// read, elements entered).
inline void WalkElement(IXMLDOMElement* pElement) {
  constexpr IID kIidXmlDomElement = {0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  BSTR tag = nullptr;
  pElement->get_tagName(&tag);
  bench::keep(tag);
  ::SysFreeString(tag);
  IXMLDOMNamedNodeMap* pAttributes = nullptr;
  if (SUCCEEDED(pElement->get_attributes(&pAttributes)) && pAttributes) {
    long nCount = 0;
    pAttributes->get_length(&nCount);
    for (long i = 0; i < nCount; ++i) {
      IXMLDOMNode* pAttribute = nullptr;
      if (FAILED(pAttributes->get_item(i, &pAttribute)) || !pAttribute) continue;
      BSTR name = nullptr;
      pAttribute->get_nodeName(&name);
      VARIANT value;
      ::VariantInit(&value);
      pAttribute->get_nodeValue(&value);
      bench::keep(name);
      ::SysFreeString(name);
      ::VariantClear(&value);
      pAttribute->Release();
    }
    pAttributes->Release();
  }
  IXMLDOMNode* pChild = nullptr;
  pElement->get_firstChild(&pChild);
  while (pChild) {
    DOMNodeType nType = NODE_INVALID;
    pChild->get_nodeType(&nType);
    if (nType == NODE_ELEMENT) {
      IXMLDOMElement* pChildElement = nullptr;
      if (SUCCEEDED(pChild->QueryInterface(kIidXmlDomElement, reinterpret_cast<void**>(&pChildElement)))) {
        WalkElement(pChildElement);
        pChildElement->Release();
      }
    } else if (nType == NODE_TEXT) {
      VARIANT value;
      ::VariantInit(&value);
      pChild->get_nodeValue(&value);
      ::VariantClear(&value);
    }
    IXMLDOMNode* pNext = nullptr;
    pChild->get_nextSibling(&pNext);
    pChild->Release();
    pChild = pNext;
  }
}

// Loads the stream from its start into a new document; false when it did not
// load. With bWalk, the document is also read through as the builder reads it.
inline bool LoadWithDom(IStream* pStream, bool bWalk = false) {
  constexpr CLSID kClsidDomDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
  constexpr IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  IXMLDOMDocument* pDocument = nullptr;
  if (!pStream || FAILED(::CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDomDocument,
                                            reinterpret_cast<void**>(&pDocument))))
    return false;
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
  const bool bOk = SUCCEEDED(pDocument->load(source, &bLoaded)) && bLoaded == VARIANT_TRUE;
  if (bOk && bWalk) {
    IXMLDOMElement* pRoot = nullptr;
    if (SUCCEEDED(pDocument->get_documentElement(&pRoot)) && pRoot) {
      WalkElement(pRoot);
      pRoot->Release();
    }
  }
  bench::keep(pDocument);
  pDocument->Release();
  return bOk;
}

}  // namespace markup_bench

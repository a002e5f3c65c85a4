/*
 * Stands in for the platform's XML DOM document, so that a test decides how each load ends. While
 * a ScopedMarkupDocumentDouble exists, its factory CreateDouble hands out CDocumentDouble objects.
 * Each load reads the whole stream, records the bytes, asks the test's rule for an outcome and
 * then answers the later calls for parse error, document type and root element from that outcome.
 * Rule, recorded loads, option masks and live count sit in one global state that the scope creates
 * and deletes. The remaining helpers build material for rules: deeply nested real documents,
 * UTF-16 conversions and a ready-made rule about the prefix x.
 */
#include "toolkit/markup/tests/testkit/MarkupDocumentDouble.h"

#include <utility>

const wchar_t kUndeclaredXReason[] = L"Reference to undeclared namespace prefix: 'x'.";

namespace {

// What the scope, the factory and the documents share. The masks are those of the latest
// CreateDouble call; nLive goes up and down with the constructor and destructor of
// CDocumentDouble.
struct DoubleState {
  MarkupDoubleRule rule;
  std::vector<std::string> loads;
  DWORD dwTrueMask = 0;
  DWORD dwFalseMask = 0;
  int nLive = 0;
};
// Null outside a scope. There is one pointer for one state, so scopes must not overlap, and
// documents can be created or loaded only while a scope exists.
DoubleState* g_pState = nullptr;

constexpr IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
constexpr IID kIidXmlDomParseError = {0x3EFAA426, 0x272F, 0x11D2, {0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82}};
constexpr CLSID kClsidDomDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};

// A null text gives a null BSTR and S_FALSE, while an empty text gives an allocated empty BSTR and
// S_OK. The caller frees the string.
HRESULT CopyText(const wchar_t* lpsz, BSTR* pbstr) {
  if (!pbstr) return E_POINTER;
  *pbstr = lpsz ? ::SysAllocString(lpsz) : nullptr;
  return lpsz ? S_OK : S_FALSE;
}

// IDispatch answered with "not implemented" (the parser never calls it).
#define KTP_TEST_NO_DISPATCH                                                                             \
  HRESULT WINAPI GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }                                  \
  HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }                     \
  HRESULT WINAPI GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }    \
  HRESULT WINAPI Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { \
    return E_NOTIMPL;                                                                                    \
  }

// The parameter list is passed with its own parentheses, so its commas do not split the macro's
// arguments. Output parameters are left untouched.
#define KTP_TEST_NOT_IMPLEMENTED(name, params) \
  HRESULT WINAPI name params override { return E_NOTIMPL; }

// Holds its own copy of the outcome, so it stays valid after the document is released or loaded
// again. The copied pContent takes no reference and is not used here.
class CParseErrorDouble final : public IXMLDOMParseError {
 public:
  // The texts are copied: a rule's texts need to live only until the parser
  // has asked for the parse error.
  explicit CParseErrorDouble(const MarkupDoubleOutcome& outcome)
      : m_outcome(outcome),
        m_reason(outcome.lpszReason ? outcome.lpszReason : L""),
        m_source(outcome.lpszSource ? outcome.lpszSource : L"") {
    // The copied outcome still points at the rule's texts, so it is turned to the member strings.
    // A null stays null, which keeps "no text" (S_FALSE) apart from an empty text.
    if (outcome.lpszReason) m_outcome.lpszReason = m_reason.c_str();
    if (outcome.lpszSource) m_outcome.lpszSource = m_source.c_str();
  }

  HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kIidXmlDomParseError) {
      *ppv = static_cast<IXMLDOMParseError*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // A plain counter without interlocking, so the object must not be shared between threads.
  ULONG WINAPI AddRef() override { return ++m_nRefs; }
  ULONG WINAPI Release() override {
    const ULONG n = --m_nRefs;
    if (n == 0) delete this;
    return n;
  }
  KTP_TEST_NO_DISPATCH
  HRESULT WINAPI get_errorCode(long* pCode) override {
    *pCode = m_outcome.nErrorCode;
    return S_OK;
  }
  KTP_TEST_NOT_IMPLEMENTED(get_url, (BSTR*))
  HRESULT WINAPI get_reason(BSTR* pbstr) override { return CopyText(m_outcome.lpszReason, pbstr); }
  HRESULT WINAPI get_srcText(BSTR* pbstr) override { return CopyText(m_outcome.lpszSource, pbstr); }
  HRESULT WINAPI get_line(long* pLine) override {
    *pLine = m_outcome.nLine;
    return S_OK;
  }
  HRESULT WINAPI get_linepos(long* pColumn) override {
    *pColumn = m_outcome.nColumn;
    return S_OK;
  }
  KTP_TEST_NOT_IMPLEMENTED(get_filepos, (long*))

 private:
  // Starts at one, the reference that get_parseError hands to its caller without a further AddRef.
  ULONG m_nRefs = 1;
  MarkupDoubleOutcome m_outcome;
  std::wstring m_reason;
  std::wstring m_source;
};

// Until the first load, m_outcome holds its defaults; each load that reaches the rule replaces it.
// The document owns one reference to the outcome's pContent.
class CDocumentDouble final : public IXMLDOMDocument {
 public:
  CDocumentDouble() { ++g_pState->nLive; }
  ~CDocumentDouble() {
    if (m_outcome.pContent) m_outcome.pContent->Release();
    // A document may be released after its scope has ended, when there is no counter left to
    // lower.
    if (g_pState) --g_pState->nLive;
  }

  HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override {
    // The IID of IXMLDOMNode is not answered, although the interface derives from it.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kIidXmlDomDocument) {
      *ppv = static_cast<IXMLDOMDocument*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG WINAPI AddRef() override { return ++m_nRefs; }
  ULONG WINAPI Release() override {
    const ULONG n = --m_nRefs;
    if (n == 0) delete this;
    return n;
  }
  KTP_TEST_NO_DISPATCH

  // What the parser calls.
  HRESULT WINAPI load(VARIANT source, VARIANT_BOOL* pbLoaded) override {
    *pbLoaded = VARIANT_FALSE;
    // Only a stream passed as VT_UNKNOWN is taken; a file name or an array fails here, before
    // anything is recorded, and the previous outcome stays.
    if (source.vt != VT_UNKNOWN || !source.punkVal) return E_INVALIDARG;
    IStream* pStream = nullptr;
    if (FAILED(source.punkVal->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pStream)))) return E_NOINTERFACE;
    // Read until a call fails or brings no bytes, because one Read may return less than the whole:
    // 5000 bytes can come as 4096, then 904, then 0.
    std::string bytes;
    char chunk[4096];
    ULONG cbRead = 0;
    while (SUCCEEDED(pStream->Read(chunk, sizeof(chunk), &cbRead)) && cbRead > 0) bytes.append(chunk, cbRead);
    pStream->Release();
    // Recorded before the rule runs, so loads that the rule makes fail are counted too.
    g_pState->loads.push_back(bytes);
    // The old content is released before the rule runs, so a rule that returns the same document
    // again must hold a reference of its own.
    if (m_outcome.pContent) m_outcome.pContent->Release();
    m_outcome = g_pState->rule(bytes);
    // The rule lends its pContent; this reference is the document's own and is given back at the
    // next load or in the destructor.
    if (m_outcome.pContent) m_outcome.pContent->AddRef();
    *pbLoaded = m_outcome.bLoaded ? VARIANT_TRUE : VARIANT_FALSE;
    return m_outcome.hrLoad;
  }
  HRESULT WINAPI get_parseError(IXMLDOMParseError** ppError) override {
    *ppError = nullptr;
    // Lets a rule simulate a parser that cannot even supply its error object. Otherwise an object
    // is returned after successful loads as well, with whatever code the outcome carries.
    if (FAILED(m_outcome.hrParseErrorObject)) return m_outcome.hrParseErrorObject;
    *ppError = new CParseErrorDouble(m_outcome);
    return S_OK;
  }
  HRESULT WINAPI get_doctype(IXMLDOMDocumentType** ppDocumentType) override {
    *ppDocumentType = nullptr;
    // S_FALSE with a null pointer is the DOM's answer for a document without a document type.
    return m_outcome.bDocumentType ? RealDocumentType(ppDocumentType) : S_FALSE;
  }
  // The options are accepted and dropped: load is synchronous and its result depends on the rule
  // alone.
  HRESULT WINAPI put_async(VARIANT_BOOL) override { return S_OK; }
  HRESULT WINAPI put_validateOnParse(VARIANT_BOOL) override { return S_OK; }
  HRESULT WINAPI put_resolveExternals(VARIANT_BOOL) override { return S_OK; }
  HRESULT WINAPI put_preserveWhiteSpace(VARIANT_BOOL) override { return S_OK; }

  // The rest of the node and the document.
  KTP_TEST_NOT_IMPLEMENTED(get_nodeName, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(get_nodeValue, (VARIANT*))
  KTP_TEST_NOT_IMPLEMENTED(put_nodeValue, (VARIANT))
  KTP_TEST_NOT_IMPLEMENTED(get_nodeType, (DOMNodeType*))
  KTP_TEST_NOT_IMPLEMENTED(get_parentNode, (IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_childNodes, (IXMLDOMNodeList**))
  KTP_TEST_NOT_IMPLEMENTED(get_firstChild, (IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_lastChild, (IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_previousSibling, (IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_nextSibling, (IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_attributes, (IXMLDOMNamedNodeMap**))
  KTP_TEST_NOT_IMPLEMENTED(insertBefore, (IXMLDOMNode*, VARIANT, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(replaceChild, (IXMLDOMNode*, IXMLDOMNode*, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(removeChild, (IXMLDOMNode*, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(appendChild, (IXMLDOMNode*, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(hasChildNodes, (VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(get_ownerDocument, (IXMLDOMDocument**))
  KTP_TEST_NOT_IMPLEMENTED(cloneNode, (VARIANT_BOOL, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_nodeTypeString, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(get_text, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(put_text, (BSTR))
  KTP_TEST_NOT_IMPLEMENTED(get_specified, (VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(get_definition, (IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_nodeTypedValue, (VARIANT*))
  KTP_TEST_NOT_IMPLEMENTED(put_nodeTypedValue, (VARIANT))
  KTP_TEST_NOT_IMPLEMENTED(get_dataType, (VARIANT*))
  KTP_TEST_NOT_IMPLEMENTED(put_dataType, (BSTR))
  KTP_TEST_NOT_IMPLEMENTED(get_xml, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(transformNode, (IXMLDOMNode*, BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(selectNodes, (BSTR, IXMLDOMNodeList**))
  KTP_TEST_NOT_IMPLEMENTED(selectSingleNode, (BSTR, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_parsed, (VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(get_namespaceURI, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(get_prefix, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(get_baseName, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(transformNodeToObject, (IXMLDOMNode*, VARIANT))
  KTP_TEST_NOT_IMPLEMENTED(get_implementation, (IXMLDOMImplementation**))
  HRESULT WINAPI get_documentElement(IXMLDOMElement** ppElement) override {
    *ppElement = nullptr;
    // The tree comes from the real document supplied by the rule, so walking it from here on runs
    // on genuine nodes.
    return m_outcome.pContent ? m_outcome.pContent->get_documentElement(ppElement) : E_NOTIMPL;
  }
  KTP_TEST_NOT_IMPLEMENTED(putref_documentElement, (IXMLDOMElement*))
  KTP_TEST_NOT_IMPLEMENTED(createElement, (BSTR, IXMLDOMElement**))
  KTP_TEST_NOT_IMPLEMENTED(createDocumentFragment, (IXMLDOMDocumentFragment**))
  KTP_TEST_NOT_IMPLEMENTED(createTextNode, (BSTR, IXMLDOMText**))
  KTP_TEST_NOT_IMPLEMENTED(createComment, (BSTR, IXMLDOMComment**))
  KTP_TEST_NOT_IMPLEMENTED(createCDATASection, (BSTR, IXMLDOMCDATASection**))
  KTP_TEST_NOT_IMPLEMENTED(createProcessingInstruction, (BSTR, BSTR, IXMLDOMProcessingInstruction**))
  KTP_TEST_NOT_IMPLEMENTED(createAttribute, (BSTR, IXMLDOMAttribute**))
  KTP_TEST_NOT_IMPLEMENTED(createEntityReference, (BSTR, IXMLDOMEntityReference**))
  KTP_TEST_NOT_IMPLEMENTED(getElementsByTagName, (BSTR, IXMLDOMNodeList**))
  KTP_TEST_NOT_IMPLEMENTED(createNode, (VARIANT, BSTR, BSTR, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(nodeFromID, (BSTR, IXMLDOMNode**))
  KTP_TEST_NOT_IMPLEMENTED(get_readyState, (long*))
  KTP_TEST_NOT_IMPLEMENTED(get_url, (BSTR*))
  KTP_TEST_NOT_IMPLEMENTED(get_async, (VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(abort, ())
  KTP_TEST_NOT_IMPLEMENTED(loadXML, (BSTR, VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(save, (VARIANT))
  KTP_TEST_NOT_IMPLEMENTED(get_validateOnParse, (VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(get_resolveExternals, (VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(get_preserveWhiteSpace, (VARIANT_BOOL*))
  KTP_TEST_NOT_IMPLEMENTED(put_onreadystatechange, (VARIANT))
  KTP_TEST_NOT_IMPLEMENTED(put_ondataavailable, (VARIANT))
  KTP_TEST_NOT_IMPLEMENTED(put_ontransformnode, (VARIANT))

 private:
  // A genuine document type node, from a real document the platform's DOM
  // loads with one (it does not refuse DTDs when told to).
  static HRESULT RealDocumentType(IXMLDOMDocumentType** ppDocumentType) {
    IXMLDOMDocument* pReal = nullptr;
    // COM must already be initialised on the calling thread; otherwise this fails and get_doctype
    // returns that failure.
    HRESULT hr = ::CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDomDocument,
                                    reinterpret_cast<void**>(&pReal));
    if (FAILED(hr)) return hr;
    BSTR bstrText = ::SysAllocString(L"<!DOCTYPE a><a/>");
    VARIANT_BOOL bLoaded = VARIANT_FALSE;
    hr = pReal->loadXML(bstrText, &bLoaded);
    ::SysFreeString(bstrText);
    if (SUCCEEDED(hr)) hr = pReal->get_doctype(ppDocumentType);
    // The document type node has its own reference and remains usable after this release.
    pReal->Release();
    return hr;
  }

  ULONG m_nRefs = 1;
  MarkupDoubleOutcome m_outcome;
};

// The factory's two unnamed arguments are ignored. With an empty rule no document is made and the
// caller gets null, as if the DOM were unavailable; the masks are recorded even then. The new
// document's first reference passes to the caller.
IXMLDOMDocument** CreateDouble(IXMLDOMDocument** ppDocument, BOOL, const CLSID*, DWORD dwTrueMask, DWORD dwFalseMask) {
  g_pState->dwTrueMask = dwTrueMask;
  g_pState->dwFalseMask = dwFalseMask;
  *ppDocument = g_pState->rule ? new CDocumentDouble : nullptr;
  return ppDocument;
}

// The text between the first '<' of the root element and its '>'.
std::wstring RootStartTag(const std::wstring& text) {
  // Both brackets are included: <?xml version="1.0"?><!-- c --><x:a> gives <x:a>. Byte order
  // marks, white space, processing instructions and comments are passed over, but a DOCTYPE is not
  // and would itself be returned.
  size_t i = 0;
  while (i < text.size() && text[i] == 0xFEFF) ++i;
  for (;;) {
    while (i < text.size() && iswspace(text[i])) ++i;
    if (text.compare(i, 2, L"<?") == 0) {
      const size_t end = text.find(L"?>", i + 2);
      // An unclosed instruction, comment or tag yields an empty string, which also ends the loop.
      if (end == std::wstring::npos) return L"";
      i = end + 2;
    } else if (text.compare(i, 4, L"<!--") == 0) {
      const size_t end = text.find(L"-->", i + 4);
      if (end == std::wstring::npos) return L"";
      i = end + 3;
    } else {
      const size_t end = text.find(L'>', i);
      return end == std::wstring::npos ? L"" : text.substr(i, end + 1 - i);
    }
  }
}

}  // namespace

// Builds nDepth elements of one name, each inside the previous: depth 3 with "a" gives
// <a><a><a/></a></a>, depth 0 an empty document. Returns null if the DOM cannot be created;
// otherwise the caller releases the result.
IXMLDOMDocument* CreateNestedDocument(const wchar_t* lpszTag, int nDepth) {
  IXMLDOMDocument* pDocument = nullptr;
  if (FAILED(::CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDomDocument,
                                reinterpret_cast<void**>(&pDocument))))
    return nullptr;
  BSTR bstrTag = ::SysAllocString(lpszTag);
  IXMLDOMNode* pParent = pDocument;  // the document is the first parent
  // The loop releases each parent it leaves, so the document needs an extra reference for its turn
  // as parent.
  pParent->AddRef();
  for (int i = 0; i < nDepth && pParent; ++i) {
    IXMLDOMElement* pElement = nullptr;
    IXMLDOMNode* pAdded = nullptr;
    if (SUCCEEDED(pDocument->createElement(bstrTag, &pElement)) && pElement) {
      pParent->appendChild(pElement, &pAdded);
      pElement->Release();
    }
    pParent->Release();
    // Takes over the reference from appendChild. If creating or appending failed this is null, the
    // loop ends and the document is shallower than asked.
    pParent = pAdded;
  }
  if (pParent) pParent->Release();
  ::SysFreeString(bstrTag);
  return pDocument;
}

// Reads little-endian pairs without looking for a byte order mark; 3C 00 becomes '<'. An odd last
// byte is dropped, so 5 bytes give 2 characters.
std::wstring Utf16Text(const std::string& bytes) {
  std::wstring text(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return text;
}

// The reverse of Utf16Text, low byte first: U+20AC becomes AC 20. No byte order mark is added.
std::string Utf16Bytes(const std::wstring& text) {
  std::string bytes;
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// A rule that accepts a document only if its root start tag contains "xmlns:x=". The test is
// textual: the tag is refused without it even if x is never used, and a space before the equals
// sign does not match.
MarkupDoubleOutcome RequireDeclaredX(const std::string& bytes) {
  std::wstring text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    text = Utf16Text(bytes.substr(2));
  } else {
    const size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // UTF-8 never yields more UTF-16 units than it has bytes, so this size is enough; the second
    // resize cuts the text to the converted length, 0 for empty input.
    text.resize(bytes.size());
    text.resize(::MultiByteToWideChar(CP_UTF8, 0, bytes.data() + skip, static_cast<int>(bytes.size() - skip),
                                      text.data(), static_cast<int>(text.size())));
  }
  // The outcome carries only a pointer to this text, so it must outlive the return. The next call
  // on the same thread overwrites it, so the parse error has to be fetched before then.
  static thread_local std::wstring rootTag;
  rootTag = RootStartTag(text);
  MarkupDoubleOutcome outcome;
  if (rootTag.find(L"xmlns:x=") != std::wstring::npos) return outcome;
  // S_FALSE is a success code, so the refusal shows in bLoaded and not in a FAILED test. Line and
  // column are fixed values, wherever the tag stands.
  outcome.hrLoad = S_FALSE;
  outcome.bLoaded = false;
  outcome.nErrorCode = 0xC00CE01D;
  outcome.nLine = 1;
  outcome.nColumn = 12;
  outcome.lpszReason = kUndeclaredXReason;
  outcome.lpszSource = rootTag.c_str();
  return outcome;
}

// The state and its rule are in place before the factory is installed, because CreateDouble uses
// g_pState without a check.
ScopedMarkupDocumentDouble::ScopedMarkupDocumentDouble(MarkupDoubleRule rule) {
  g_pState = new DoubleState;
  g_pState->rule = std::move(rule);
  m_pfnPrevious = KTPMarkupSetDocumentFactory(&CreateDouble);
}

// The previous factory returns first, so no new double can be asked for once the state is gone.
// The pointer is then cleared for documents released later.
ScopedMarkupDocumentDouble::~ScopedMarkupDocumentDouble() {
  KTPMarkupSetDocumentFactory(m_pfnPrevious);
  delete g_pState;
  g_pState = nullptr;
}

// The reference points into the shared state and ends with the scope; copy the list to keep it
// longer.
const std::vector<std::string>& ScopedMarkupDocumentDouble::Loads() const { return g_pState->loads; }
DWORD ScopedMarkupDocumentDouble::TrueMask() const { return g_pState->dwTrueMask; }
DWORD ScopedMarkupDocumentDouble::FalseMask() const { return g_pState->dwFalseMask; }
// Doubles created and not yet fully released; zero after parsing shows that the parser gave back
// its document references.
int ScopedMarkupDocumentDouble::LiveDocuments() const { return g_pState->nLive; }

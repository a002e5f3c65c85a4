#include "toolkit/markup/parser/KTPMarkupParser.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <cwctype>
#include <new>

#include "toolkit/common/core/KTPComInitializer.h"
#include "toolkit/common/resources/KTPTextDecoder.h"
#include "toolkit/markup/parser/KTPMarkupDocumentFactory.h"
#include "toolkit/markup/parser/KTPMarkupDocumentShape.h"
#include "toolkit/markup/parser/KTPMarkupProlog.h"

namespace {

// mingw's headers declare these without a library that defines them.
constexpr CLSID kClsidDomDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr CLSID kClsidDomDocument50 = {0x88D969E5, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr CLSID kClsidDomDocument30 = {0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
constexpr CLSID kClsidDomDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
constexpr IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
constexpr IID kIidXmlDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// Tried in this order; the last is also the class of a caller who asks for a
// given class and names none.
const CLSID* const kDocumentClasses[] = {&kClsidDomDocument60, &kClsidDomDocument50, &kClsidDomDocument30,
                                         &kClsidDomDocument};

// The document properties by mask bit, 0x0001 first.
const wchar_t* const kBooleanProperties[] = {
    L"AllowDocumentFunction",
    L"AllowXsltScript",
    L"ForcedResync",
    L"MultipleErrorMessages",
    L"NewParser",
    L"NormalizeAttributeValues",
    L"PopulateElementDefaultValues",
    L"ProhibitDTD",
    L"ResolveExternals",
    L"ServerHTTPRequest",
    L"UseInlineSchema",
    L"ValidateOnParse",
};
constexpr DWORD kSelectXPath = 0x1000;
constexpr DWORD kSelectXslPattern = 0x2000;

// What the parser asks of every document: DTDs prohibited, nothing external
// resolved or fetched, no script or document() in XSLT.
constexpr DWORD kParserTrueMask = 0x1094;
constexpr DWORD kParserFalseMask = 0x0B6B;

// The declaration of the prefix x that markup written without it needs.
constexpr wchar_t kLanguageNamespaceDeclaration[] = L"xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml'";
constexpr BYTE kByteOrderMark[] = {0xFF, 0xFE};

// A stream is copied in chunks of this size; no stream larger than the
// maximum is loaded (the DOM could not hold it anyway).
constexpr ULONG kCopyChunk = 64 * 1024;
constexpr ULONGLONG kMaximumStream = 0x7FFFFFFF;

const wchar_t kReasonDocumentType[] =
    L"Markup refused: it declares a document type (<!DOCTYPE ...>), and markup may carry no DTD and define no "
    L"entities";
const wchar_t kReasonEncoding[] =
    L"Markup refused: its XML declaration names an encoding the parser does not read (only UTF-8, UTF-16, UTF-32 "
    L"and code pages that keep ASCII are accepted)";
const wchar_t kReasonTooLarge[] = L"Markup refused: it is larger than 8388608 bytes";
static_assert(CKTPMarkupParser::kMaxMarkupBytes == 8388608, "the reason names the limit");
const wchar_t kReasonTooManyAttributes[] = L"Markup refused: an element carries more than 256 attributes";
static_assert(kKTPMarkupMaxAttributes == 256, "the reason names the limit");
const wchar_t kReasonTooManyNamespaces[] = L"Markup refused: it declares more than 1024 namespaces";
static_assert(kKTPMarkupMaxNamespaces == 1024, "the reason names the limit");
const wchar_t kReasonNoRoot[] =
    L"Markup refused: no root element follows its prolog in UTF-8, UTF-16, UTF-32 or a code page that keeps ASCII";

std::atomic<KTPMarkupDocumentFactory> g_pfnDocumentFactory{&KTPMarkupCreateDOMDocument};

// One reference of an interface, released when the holder goes.
template <class T>
class CScopedInterface {
 public:
  CScopedInterface() = default;
  ~CScopedInterface() { Reset(); }
  CScopedInterface(const CScopedInterface&) = delete;
  CScopedInterface& operator=(const CScopedInterface&) = delete;

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  T** Receive() {
    Reset();
    return &m_p;
  }
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  void Reset() {
    if (m_p) m_p->Release();
    m_p = nullptr;
  }

 private:
  T* m_p = nullptr;
};

class CScopedBstr {
 public:
  explicit CScopedBstr(const wchar_t* lpsz) : m_bstr(::SysAllocString(lpsz)) {}
  ~CScopedBstr() { ::SysFreeString(m_bstr); }
  CScopedBstr(const CScopedBstr&) = delete;
  CScopedBstr& operator=(const CScopedBstr&) = delete;
  BSTR Get() const { return m_bstr; }

 private:
  BSTR m_bstr;
};

// A memory block, freed when the holder goes unless handed on.
class CScopedGlobal {
 public:
  explicit CScopedGlobal(HGLOBAL hGlobal) : m_hGlobal(hGlobal) {}
  ~CScopedGlobal() {
    if (m_hGlobal) ::GlobalFree(m_hGlobal);
  }
  CScopedGlobal(const CScopedGlobal&) = delete;
  CScopedGlobal& operator=(const CScopedGlobal&) = delete;
  HGLOBAL Get() const { return m_hGlobal; }
  void Release() { m_hGlobal = nullptr; }

 private:
  HGLOBAL m_hGlobal;
};

// A memory block's bytes, locked while the holder lives.
class CLockedBytes {
 public:
  explicit CLockedBytes(HGLOBAL hGlobal) : m_hGlobal(hGlobal), m_pBytes(static_cast<BYTE*>(::GlobalLock(hGlobal))) {}
  ~CLockedBytes() {
    if (m_pBytes) ::GlobalUnlock(m_hGlobal);
  }
  CLockedBytes(const CLockedBytes&) = delete;
  CLockedBytes& operator=(const CLockedBytes&) = delete;
  BYTE* Get() const { return m_pBytes; }

 private:
  HGLOBAL m_hGlobal;
  BYTE* m_pBytes;
};

// Sets the retry flag for the duration of the second attempt.
class CRetryScope {
 public:
  explicit CRetryScope(BOOL& bFlag) : m_bFlag(bFlag) { m_bFlag = TRUE; }
  ~CRetryScope() { m_bFlag = FALSE; }
  CRetryScope(const CRetryScope&) = delete;
  CRetryScope& operator=(const CRetryScope&) = delete;

 private:
  BOOL& m_bFlag;
};

// The IUnknown of a new object of the class, run and asked for the document.
void CreateDocumentOfClass(REFCLSID clsid, IXMLDOMDocument** ppDocument) {
  *ppDocument = nullptr;
  CScopedInterface<IUnknown> pUnknown;
  if (FAILED(
          ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(pUnknown.Receive()))) ||
      !pUnknown)
    return;
  if (FAILED(::OleRun(pUnknown.Get()))) return;
  if (FAILED(pUnknown->QueryInterface(kIidXmlDomDocument, reinterpret_cast<void**>(ppDocument)))) *ppDocument = nullptr;
}

void SetDocumentProperty(IXMLDOMDocument2* pDocument, const wchar_t* lpszName, const VARIANT& value) {
  CScopedBstr bstrName(lpszName);
  if (!bstrName.Get()) return;
  // A class that does not know the property keeps its default.
  (void)pDocument->setProperty(bstrName.Get(), value);
}

void SetBooleanProperties(IXMLDOMDocument2* pDocument, DWORD dwMask, VARIANT_BOOL bValue) {
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = bValue;
  for (int nBit = 0; nBit < static_cast<int>(std::size(kBooleanProperties)); ++nBit)
    if (dwMask & (1u << nBit)) SetDocumentProperty(pDocument, kBooleanProperties[nBit], value);
}

void SetSelectionLanguage(IXMLDOMDocument2* pDocument, const wchar_t* lpszLanguage) {
  CScopedBstr bstrLanguage(lpszLanguage);
  if (!bstrLanguage.Get()) return;
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = bstrLanguage.Get();
  SetDocumentProperty(pDocument, L"SelectionLanguage", value);
}

bool HoldsDocumentType(IXMLDOMDocument* pDocument) {
  CScopedInterface<IXMLDOMDocumentType> pDocumentType;
  return SUCCEEDED(pDocument->get_doctype(pDocumentType.Receive())) && pDocumentType;
}

HRESULT SeekToStart(IStream* pStream) {
  LARGE_INTEGER zero = {};
  return pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

// Markup bytes as UTF-16, for the namespace retry. Bytes without a
// byte-order mark that the system does not take for UTF-16 and that are valid
// UTF-8 are UTF-8, which is what XML without a declaration is and what the DOM
// read them as: decoding them with the ANSI code page would change every
// character beyond ASCII in the second attempt.
BOOL DecodeMarkupBytes(const BYTE* pBytes, UINT nLength, wchar_t* lpszOut, UINT* pnCapacity) {
  const bool bMarked = (nLength >= 2 && pBytes[0] == 0xFF && pBytes[1] == 0xFE) ||
                       (nLength >= 3 && pBytes[0] == 0xEF && pBytes[1] == 0xBB && pBytes[2] == 0xBF);
  if (!bMarked && nLength > 0 && *pnCapacity > 1 && !::IsTextUnicode(pBytes, static_cast<int>(nLength), nullptr)) {
    const UINT nBytes = KTPStrLenA(reinterpret_cast<const char*>(pBytes), nLength);
    const int nChars = nBytes
                           ? ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(pBytes),
                                                   static_cast<int>(nBytes), lpszOut, static_cast<int>(*pnCapacity - 1))
                           : 0;
    if (nChars > 0) {
      lpszOut[nChars] = L'\0';
      *pnCapacity = static_cast<UINT>(nChars);
      return TRUE;
    }
  }
  return KTPDecodeText(pBytes, nLength, lpszOut, pnCapacity);
}

}  // namespace

KTPMarkupDocumentFactory KTPMarkupSetDocumentFactory(KTPMarkupDocumentFactory pfnFactory) {
  return g_pfnDocumentFactory.exchange(pfnFactory ? pfnFactory : &KTPMarkupCreateDOMDocument);
}

IXMLDOMDocument** KTPMarkupCreateDOMDocument(IXMLDOMDocument** ppDocument, BOOL bUseClass, const CLSID* pclsid,
                                             DWORD dwTrueMask, DWORD dwFalseMask) {
  if (!ppDocument) return ppDocument;
  *ppDocument = nullptr;
  if (bUseClass) {
    CreateDocumentOfClass(pclsid ? *pclsid : kClsidDomDocument, ppDocument);
  } else {
    for (const CLSID* pClass : kDocumentClasses) {
      CreateDocumentOfClass(*pClass, ppDocument);
      if (*ppDocument) break;
    }
  }
  if (!*ppDocument) return ppDocument;

  CScopedInterface<IXMLDOMDocument2> pDocument2;
  if (FAILED((*ppDocument)->QueryInterface(kIidXmlDomDocument2, reinterpret_cast<void**>(pDocument2.Receive()))) ||
      !pDocument2)
    return ppDocument;  // returned as the class made it
  SetBooleanProperties(pDocument2.Get(), dwTrueMask, VARIANT_TRUE);
  if (dwTrueMask & kSelectXPath) SetSelectionLanguage(pDocument2.Get(), L"XPath");
  if (dwTrueMask & kSelectXslPattern) SetSelectionLanguage(pDocument2.Get(), L"XSLPattern");
  SetBooleanProperties(pDocument2.Get(), dwFalseMask, VARIANT_FALSE);
  return ppDocument;
}

std::unique_ptr<wchar_t[]> KTPMarkupRemoveLineBreaks(const wchar_t* lpszText) {
  if (!lpszText) return nullptr;
  const size_t nLength = wcslen(lpszText);
  std::unique_ptr<wchar_t[]> pCopy(new (std::nothrow) wchar_t[nLength + 1]);
  if (!pCopy) return nullptr;
  wchar_t* pOut = pCopy.get();
  for (const wchar_t* p = lpszText; *p; ++p)
    if (*p != L'\r' && *p != L'\n') *pOut++ = *p;
  *pOut = L'\0';
  return pCopy;
}

CKTPMarkupParser::CKTPMarkupParser() : m_pComInitializer(std::make_unique<CKTPComInitializer>(0)) {}

CKTPMarkupParser::~CKTPMarkupParser() {
  if (m_pDocument) m_pDocument->Release();
}

void CKTPMarkupParser::ClearDocumentAndError() {
  if (m_pDocument) m_pDocument->Release();
  m_pDocument = nullptr;
  m_hrError = S_OK;
  m_bLocation = FALSE;
  m_nLine = 0;
  m_nColumn = 0;
  m_bstrReason = _bstr_t();
  m_bstrSource = _bstr_t();
}

BOOL CKTPMarkupParser::LoadFromText(const wchar_t* lpszBegin, const wchar_t* lpszEnd) {
  if (!lpszBegin || !lpszEnd || lpszEnd <= lpszBegin) return FALSE;
  // Bytes above 0x7F at the start, in an even number, are taken for a
  // byte-order mark or text the caller put before the markup; an odd number
  // belongs to the first character.
  const BYTE* pByte = reinterpret_cast<const BYTE*>(lpszBegin);
  const BYTE* pByteEnd = reinterpret_cast<const BYTE*>(lpszEnd);
  size_t nSkipped = 0;
  while (pByte + nSkipped < pByteEnd && pByte[nSkipped] > 0x7F) ++nSkipped;
  const wchar_t* p = (nSkipped % 2 == 0) ? lpszBegin + nSkipped / 2 : lpszBegin;
  while (p < lpszEnd && std::iswspace(*p)) ++p;
  if (p >= lpszEnd || *p != L'<') return FALSE;

  ClearDocumentAndError();
  const size_t cbText = static_cast<size_t>(pByteEnd - pByte) & ~static_cast<size_t>(1);
  if (cbText > kMaxMarkupBytes) {
    SetRefusal(KTP_E_MARKUP_TOO_LARGE);
    return FALSE;
  }
  const KTP_MARKUP_STREAM_PIECE pieces[] = {{sizeof(kByteOrderMark), kByteOrderMark},
                                            {static_cast<UINT>(cbText), lpszBegin}};
  CScopedInterface<IStream> pStream;
  if (!CreateTextStream(pieces, static_cast<int>(std::size(pieces)), pStream.Receive())) return FALSE;
  return LoadOwnStream(pStream.Get());
}

BOOL CKTPMarkupParser::LoadFromStream(IStream* pStream) {
  ClearDocumentAndError();
  CScopedInterface<IStream> pOwnStream;
  if (!CopyToOwnStream(pStream, pOwnStream.Receive())) return FALSE;
  return LoadOwnStream(pOwnStream.Get());
}

BOOL CKTPMarkupParser::CopyToOwnStream(IStream* pStream, IStream** ppStream) {
  *ppStream = nullptr;
  if (!pStream) {
    SetError(E_POINTER);
    return FALSE;
  }
  HRESULT hr = SeekToStart(pStream);
  if (FAILED(hr)) {
    SetError(hr);
    return FALSE;
  }
  CScopedInterface<IStream> pCopy;
  hr = ::CreateStreamOnHGlobal(nullptr, TRUE, pCopy.Receive());
  if (FAILED(hr)) {
    SetError(hr);
    return FALSE;
  }
  // The size the stream states is a hint: the copy is made the size of what
  // could be read. A stream that states more than markup may hold is
  // refused without reading it.
  STATSTG stat = {};
  const BOOL bStated = SUCCEEDED(pStream->Stat(&stat, STATFLAG_NONAME));
  if (bStated && stat.cbSize.QuadPart > kMaxMarkupBytes) {
    SetRefusal(KTP_E_MARKUP_TOO_LARGE);
    return FALSE;
  }
  if (bStated && FAILED(hr = pCopy->SetSize(stat.cbSize))) {
    SetError(hr);
    return FALSE;
  }
  std::unique_ptr<BYTE[]> pChunk(new (std::nothrow) BYTE[kCopyChunk]);
  if (!pChunk) {
    SetError(E_OUTOFMEMORY);
    return FALSE;
  }
  ULONGLONG cbTotal = 0;
  for (;;) {
    ULONG cbRead = 0;
    hr = pStream->Read(pChunk.get(), kCopyChunk, &cbRead);
    if (FAILED(hr)) {
      SetError(hr);
      return FALSE;
    }
    if (cbRead == 0) break;
    cbTotal += cbRead;
    if (cbTotal > kMaxMarkupBytes) {
      SetRefusal(KTP_E_MARKUP_TOO_LARGE);
      return FALSE;
    }
    ULONG cbWritten = 0;
    hr = pCopy->Write(pChunk.get(), cbRead, &cbWritten);
    if (FAILED(hr) || cbWritten != cbRead) {
      SetError(FAILED(hr) ? hr : STG_E_MEDIUMFULL);
      return FALSE;
    }
  }
  ULARGE_INTEGER cbSize;
  cbSize.QuadPart = cbTotal;
  if (FAILED(hr = pCopy->SetSize(cbSize)) || FAILED(hr = SeekToStart(pCopy.Get()))) {
    SetError(hr);
    return FALSE;
  }
  *ppStream = pCopy.Detach();
  return TRUE;
}

BOOL CKTPMarkupParser::CheckBytes(IStream* pStream) {
  HGLOBAL hGlobal = nullptr;
  HRESULT hr = ::GetHGlobalFromStream(pStream, &hGlobal);
  STATSTG stat = {};
  if (SUCCEEDED(hr)) hr = pStream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) {
    SetError(hr);
    return FALSE;
  }
  const SIZE_T cbSize = static_cast<SIZE_T>(stat.cbSize.QuadPart);
  CLockedBytes bytes(hGlobal);
  if (!bytes.Get() && cbSize) {
    SetError(HRESULT_FROM_WIN32(::GetLastError()));
    return FALSE;
  }
  switch (KTPMarkupCheckProlog(bytes.Get(), cbSize)) {
    case ktpPrologAccepted:
      break;
    case ktpPrologDocumentType:
      SetRefusal(KTP_E_MARKUP_DOCTYPE);
      return FALSE;
    case ktpPrologEncoding:
      SetRefusal(KTP_E_MARKUP_ENCODING);
      return FALSE;
    case ktpPrologNoRootElement:
      SetRefusal(KTP_E_MARKUP_NO_ROOT);
      return FALSE;
  }
  switch (KTPMarkupCheckDocumentShape(bytes.Get(), cbSize)) {
    case ktpShapeAccepted:
      return TRUE;
    case ktpShapeTooManyAttributes:
      SetRefusal(KTP_E_MARKUP_TOO_MANY_ATTRIBUTES);
      return FALSE;
    case ktpShapeTooManyNamespaces:
      SetRefusal(KTP_E_MARKUP_TOO_MANY_NAMESPACES);
      return FALSE;
  }
  return TRUE;
}

BOOL CKTPMarkupParser::LoadOwnStream(IStream* pStream) {
  ClearDocumentAndError();
  if (!CheckBytes(pStream)) return FALSE;

  BOOL bResult = FALSE;
  CScopedInterface<IXMLDOMDocument> pDocument;
  g_pfnDocumentFactory.load()(pDocument.Receive(), FALSE, nullptr, kParserTrueMask, kParserFalseMask);
  if (!pDocument) {
    SetError(CLASS_E_CLASSNOTAVAILABLE);
  } else {
    (void)pDocument->put_async(VARIANT_FALSE);
    (void)pDocument->put_preserveWhiteSpace(VARIANT_TRUE);
    (void)pDocument->put_validateOnParse(VARIANT_FALSE);
    (void)pDocument->put_resolveExternals(VARIANT_FALSE);
    (void)SeekToStart(pStream);
    VARIANT source;
    ::VariantInit(&source);
    source.vt = VT_UNKNOWN;
    source.punkVal = pStream;  // borrowed for the call; never cleared
    VARIANT_BOOL bLoaded = VARIANT_FALSE;
    const HRESULT hrLoad = pDocument->load(source, &bLoaded);
    if (SUCCEEDED(hrLoad) && bLoaded == VARIANT_TRUE) {
      // A document that ignored the prohibition of DTDs still never reaches
      // the builder with one.
      if (!HoldsDocumentType(pDocument.Get())) {
        m_pDocument = pDocument.Detach();
        return TRUE;
      }
      SetRefusal(KTP_E_MARKUP_DOCTYPE);
    } else {
      ReadParseError(pDocument.Get(), hrLoad);
    }
  }

  if (!m_bRetrying) {
    CRetryScope retry(m_bRetrying);
    CScopedInterface<IStream> pSecondStream;
    if (RetryWithLanguageNamespace(pStream, pSecondStream.Receive())) bResult = LoadOwnStream(pSecondStream.Get());
  }
  return bResult;
}

BOOL CKTPMarkupParser::CreateTextStream(const KTP_MARKUP_STREAM_PIECE* pPieces, int nCount, IStream** ppStream) {
  *ppStream = nullptr;
  ULONGLONG cbTotal = 0;
  for (int i = 0; i < nCount; ++i) cbTotal += pPieces[i].cbSize;
  if (cbTotal == 0) return FALSE;
  if (cbTotal > kMaximumStream) {
    SetError(E_OUTOFMEMORY);
    return FALSE;
  }
  CScopedGlobal block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(cbTotal)));
  if (!block.Get()) {
    const DWORD dwError = ::GetLastError();
    SetError(static_cast<HRESULT>(dwError) <= 0 ? static_cast<HRESULT>(dwError) : HRESULT_FROM_WIN32(dwError));
    return FALSE;
  }
  {
    CLockedBytes bytes(block.Get());
    if (!bytes.Get()) return FALSE;
    BYTE* pBytes = bytes.Get();
    for (int i = 0; i < nCount; ++i) {
      if (pPieces[i].cbSize == 0) continue;
      std::memcpy(pBytes, pPieces[i].pData, pPieces[i].cbSize);
      pBytes += pPieces[i].cbSize;
    }
  }
  const HRESULT hr = ::CreateStreamOnHGlobal(block.Get(), TRUE, ppStream);
  if (FAILED(hr)) {
    *ppStream = nullptr;
    SetError(hr);
    return FALSE;
  }
  block.Release();  // the stream owns the block now and frees it when released
  return TRUE;
}

BOOL CKTPMarkupParser::RetryWithLanguageNamespace(IStream* pStream, IStream** ppStream) {
  *ppStream = nullptr;
  const wchar_t* lpszReason = m_bstrReason;
  if (m_hrError != KTP_XML_E_UNDECLARED_PREFIX || !lpszReason || !wcsstr(lpszReason, L"'x'")) return FALSE;

  STATSTG stat = {};
  if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart >= kMaximumStream) return FALSE;
  const UINT cbSize = static_cast<UINT>(stat.cbSize.QuadPart);
  std::unique_ptr<BYTE[]> pBytes(new (std::nothrow) BYTE[cbSize + 1]);
  if (!pBytes || FAILED(SeekToStart(pStream))) return FALSE;
  for (UINT cbDone = 0; cbDone < cbSize;) {
    ULONG cbRead = 0;
    if (FAILED(pStream->Read(pBytes.get() + cbDone, cbSize - cbDone, &cbRead)) || cbRead == 0) return FALSE;
    cbDone += cbRead;
  }

  // Only the bytes read are converted: the stream's block may be larger, and
  // its excess would become NUL characters after the root element.
  UINT nLength = cbSize + 1;
  std::unique_ptr<wchar_t[]> pText(new (std::nothrow) wchar_t[nLength]);
  if (!pText || !DecodeMarkupBytes(pBytes.get(), cbSize, pText.get(), &nLength)) return FALSE;
  pBytes.reset();
  const wchar_t* lpszText = pText.get();
  const wchar_t* lpszEnd = lpszText + nLength;

  // One leading processing instruction (an XML declaration) is passed over.
  const wchar_t* pOpen = std::find(lpszText, lpszEnd, L'<');
  if (pOpen != lpszEnd && pOpen + 1 != lpszEnd && pOpen[1] == L'?') pOpen = std::find(pOpen + 2, lpszEnd, L'<');
  if (pOpen == lpszEnd) return FALSE;
  // The root's tag name ends at white space, '>' or the '/' of an empty
  // element; the declaration goes right after it.
  const wchar_t* pNameEnd = pOpen;
  while (pNameEnd != lpszEnd && !std::iswspace(*pNameEnd) && *pNameEnd != L'>' && *pNameEnd != L'/') ++pNameEnd;
  if (pNameEnd == lpszEnd) return FALSE;

  const bool bOwnMark = nLength > 0 && lpszText[0] == 0xFEFF;
  const UINT cbHead = static_cast<UINT>(pNameEnd - lpszText) * sizeof(wchar_t);
  const UINT cbTail = static_cast<UINT>(lpszEnd - pNameEnd) * sizeof(wchar_t);
  const KTP_MARKUP_STREAM_PIECE pieces[] = {
      {bOwnMark ? 0u : static_cast<UINT>(sizeof(kByteOrderMark)), kByteOrderMark},
      {cbHead, lpszText},
      {sizeof(wchar_t), L" "},
      {static_cast<UINT>(sizeof(kLanguageNamespaceDeclaration) - sizeof(wchar_t)), kLanguageNamespaceDeclaration},
      {cbTail, pNameEnd},
  };
  return CreateTextStream(pieces, static_cast<int>(std::size(pieces)), ppStream);
}

void CKTPMarkupParser::SetError(HRESULT hr) {
  m_hrError = hr;
  m_bLocation = FALSE;
  m_nLine = 0;
  m_nColumn = 0;
  m_bstrSource = _bstr_t();
  // The system's text for the code, without its final line break.
  const _com_error error(hr);
  const wchar_t* lpszMessage = error.ErrorMessage();
  m_bstrReason = lpszMessage ? _bstr_t(lpszMessage) : _bstr_t();
}

void CKTPMarkupParser::SetRefusal(HRESULT hr) {
  m_hrError = hr;
  m_bLocation = FALSE;
  m_nLine = 0;
  m_nColumn = 0;
  m_bstrSource = _bstr_t();
  m_bstrReason = hr == KTP_E_MARKUP_DOCTYPE               ? kReasonDocumentType
                 : hr == KTP_E_MARKUP_ENCODING            ? kReasonEncoding
                 : hr == KTP_E_MARKUP_TOO_LARGE           ? kReasonTooLarge
                 : hr == KTP_E_MARKUP_TOO_MANY_ATTRIBUTES ? kReasonTooManyAttributes
                 : hr == KTP_E_MARKUP_TOO_MANY_NAMESPACES ? kReasonTooManyNamespaces
                                                          : kReasonNoRoot;
}

void CKTPMarkupParser::ReadParseError(IXMLDOMDocument* pDocument, HRESULT hrLoad) {
  CScopedInterface<IXMLDOMParseError> pError;
  HRESULT hr = pDocument->get_parseError(pError.Receive());
  if (FAILED(hr) || !pError) {
    SetError(FAILED(hr) ? hr : E_POINTER);
    return;
  }
  long nCode = 0;
  (void)pError->get_errorCode(&nCode);
  m_hrError = nCode;
  // A document that failed without a parse error: the load's own failure,
  // and never a success code, which would read "No Error" for a failed load.
  if (nCode >= 0) {
    SetError(FAILED(hrLoad) ? hrLoad : E_FAIL);
    return;
  }
  m_bLocation = TRUE;
  long nLine = 0;
  long nColumn = 0;
  (void)pError->get_line(&nLine);
  (void)pError->get_linepos(&nColumn);
  m_nLine = static_cast<int>(nLine);
  m_nColumn = static_cast<int>(nColumn);
  BSTR bstrReason = nullptr;
  BSTR bstrSource = nullptr;
  (void)pError->get_reason(&bstrReason);
  m_bstrReason = _bstr_t(bstrReason, false);
  (void)pError->get_srcText(&bstrSource);
  m_bstrSource = _bstr_t(bstrSource, false);
}

CString CKTPMarkupParser::GetErrorMessage() const {
  CString strMessage;
  if (m_hrError < 0 && m_bLocation) {
    const std::unique_ptr<wchar_t[]> pReason = KTPMarkupRemoveLineBreaks(m_bstrReason);
    const std::unique_ptr<wchar_t[]> pSource = KTPMarkupRemoveLineBreaks(m_bstrSource);
    strMessage.Format(L"XML Error [0x%08X] '%ls' at %i:%i '%ls'", static_cast<unsigned>(m_hrError),
                      pReason && *pReason.get() ? pReason.get() : L"{reason unknown}", m_nLine, m_nColumn,
                      pSource && *pSource.get() ? pSource.get() : L"{source unknown}");
  } else if (m_hrError < 0) {
    const wchar_t* lpszReason = m_bstrReason;
    strMessage.Format(L"%ls", lpszReason ? lpszReason : L"");
  } else {
    strMessage = L"No Error";
  }
  return strMessage;
}

/*
 * Loads an icon's vector document from a stream, telling SVG from markup by its first bytes, and
 * shares the result among handle copies through one counted record. Load and LoadMarkup both lead
 * to a Record that holds a stream reference and either an SVG image or an element tree; nKind then
 * steers drawing, byte access and destruction. Each loader starts from an empty handle and
 * attaches a record only after parsing has succeeded, so a failure part-way returns an empty
 * handle.
 */
#include "toolkit/common/images/KTPImageManagerVectorImage.h"

#include <cstring>
#include <memory>
#include <new>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/core/KTPTrace.h"
#include "toolkit/common/images/KTPSvgImage.h"

// The count starts at 1 for the handle that the loader fills, which is why the loaders store the
// pointer without incrementing it.
struct CKTPImageManagerVectorImageHandle::Record {
  int nRefs = 1;
  int nKind = 0;            // 0 markup, 1 SVG
  BYTE* pCached = nullptr;  // the document's bytes, made on the first store
  DWORD nCached = 0;
  IStream* pStream = nullptr;
  CKTPSvgImage* pSvg = nullptr;
  CKTPMarkupContext* pContext = nullptr;
  BOOL bSharedContext = TRUE;  // the context belongs to the icon
  CKTPMarkupUIElement* pElement = nullptr;

  // Only a markup record has an element to release. pContext is left alone because the record
  // merely borrows it.
  ~Record() {
    if (nKind == 0) KTPMarkupReleaseElement(pElement);
    delete pSvg;
    delete[] pCached;
    if (pStream) pStream->Release();
  }
};

namespace {

constexpr ULONG kSniffBytes = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// "<svg" followed by white space within the bytes read; the search stops
// at a NUL byte.
bool LooksLikeSvg(const char* pBytes, ULONG nRead) {
  // Text in UTF-16 ends here at its first zero byte, so it never matches and takes the markup
  // path.
  const ULONG nText = static_cast<ULONG>(strnlen(pBytes, nRead));
  for (ULONG i = 0; i + 4 <= nText; ++i) {
    // The byte after the tag name must have been read too: with 256 bytes read, a "<svg" at offset
    // 252 is turned down because its next byte would be at 256.
    if (std::memcmp(pBytes + i, "<svg", 4) == 0) return i + 4 < nRead && IsSpace(pBytes[i + 4]);
  }
  return false;
}

bool Rewind(IStream* pStream) {
  LARGE_INTEGER zero{};
  return SUCCEEDED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr));
}

}  // namespace

CKTPImageManagerVectorImageHandle::CKTPImageManagerVectorImageHandle(const CKTPImageManagerVectorImageHandle& other)
    : m_pRecord(other.m_pRecord) {
  if (m_pRecord) ++m_pRecord->nRefs;
}

CKTPImageManagerVectorImageHandle& CKTPImageManagerVectorImageHandle::operator=(
    const CKTPImageManagerVectorImageHandle& other) {
  if (other.m_pRecord) ++other.m_pRecord->nRefs;
  Release();
  m_pRecord = other.m_pRecord;
  return *this;
}

CKTPImageManagerVectorImageHandle::~CKTPImageManagerVectorImageHandle() { Release(); }

void CKTPImageManagerVectorImageHandle::Release() {
  if (m_pRecord && --m_pRecord->nRefs == 0) delete m_pRecord;
  m_pRecord = nullptr;
}

void CKTPImageManagerVectorImageHandle::Clear() { Release(); }

BOOL CKTPImageManagerVectorImageHandle::IsSvg() const { return m_pRecord && m_pRecord->nKind == 1; }

BOOL CKTPImageManagerVectorImageHandle::IsMarkup() const { return m_pRecord && m_pRecord->nKind == 0; }

CKTPSvgImage* CKTPImageManagerVectorImageHandle::GetSvgImage() const { return IsSvg() ? m_pRecord->pSvg : nullptr; }

// The context matters only for markup; an SVG document loads without one.
CKTPImageManagerVectorImageHandle CKTPImageManagerVectorImageHandle::Load(IStream* pStream,
                                                                          CKTPMarkupContext* pContext) {
  CKTPImageManagerVectorImageHandle handle;
  if (!pStream || !Rewind(pStream)) return handle;
  STATSTG stat{};
  if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME))) return handle;
  char bytes[kSniffBytes] = {};
  ULONG nRead = 0;
  if (FAILED(pStream->Read(bytes, kSniffBytes, &nRead)) || nRead == 0) return handle;
  // Sniffing has moved the read position. LoadMarkupStream rewinds for itself, while the SVG path
  // below does so on its own.
  if (!LooksLikeSvg(bytes, nRead)) return LoadMarkupStream(pStream, pContext);
  if (!Rewind(pStream)) return handle;
  // The image stays in the smart pointer until a record can take it, so a failed parse or
  // allocation frees it.
  std::unique_ptr<CKTPSvgImage> svg(new (std::nothrow) CKTPSvgImage);
  if (!svg) return handle;
  if (!svg->LoadFromStream(pStream, 0)) {
    // Nothing of the refusal reaches the user but an icon gone missing.
    if (svg->GetRefusal() != ktpSvgWithinLimits)
      KTPTrace(L"An SVG icon was refused: %ls", static_cast<LPCWSTR>(KTPSvgLimitText(svg->GetRefusal())));
    return handle;
  }
  auto* pRecord = new (std::nothrow) Record;
  if (!pRecord) return handle;
  pRecord->nKind = 1;
  pRecord->pStream = pStream;
  // Balanced by the Release in the record's destructor; the caller keeps its own reference.
  pStream->AddRef();
  pRecord->pSvg = svg.release();
  handle.m_pRecord = pRecord;
  return handle;
}

CKTPImageManagerVectorImageHandle CKTPImageManagerVectorImageHandle::LoadMarkupStream(IStream* pStream,
                                                                                      CKTPMarkupContext* pContext) {
  CKTPImageManagerVectorImageHandle handle;
  if (!pContext || !Rewind(pStream)) return handle;
  CKTPMarkupUIElement* pElement = KTPMarkupParseStream(pContext, pStream);
  if (!pElement) return handle;
  auto* pRecord = new (std::nothrow) Record;
  if (!pRecord) {
    // The element is a plain pointer with no record to own it yet, so it has to be released by
    // hand here.
    KTPMarkupReleaseElement(pElement);
    return handle;
  }
  pRecord->nKind = 0;
  pRecord->pStream = pStream;
  pStream->AddRef();
  pRecord->pContext = pContext;
  pRecord->pElement = pElement;
  handle.m_pRecord = pRecord;
  return handle;
}

CKTPImageManagerVectorImageHandle CKTPImageManagerVectorImageHandle::LoadMarkup(HGLOBAL hMemory,
                                                                                CKTPMarkupContext* pContext) {
  CKTPImageManagerVectorImageHandle handle;
  if (!hMemory) return handle;
  IStream* pStream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(hMemory, TRUE, &pStream)) || !pStream) {
    ::GlobalFree(hMemory);
    return handle;
  }
  handle = LoadMarkupStream(pStream, pContext);
  // Gives up the reference from creation. A loaded record holds its own, so the stream and the
  // memory under it last until the record goes.
  pStream->Release();
  return handle;
}

void CKTPImageManagerVectorImageHandle::Draw(HDC hDC, const RECT& rc) const {
  if (!m_pRecord || !hDC) return;
  if (m_pRecord->nKind == 1) {
    if (m_pRecord->pSvg) m_pRecord->pSvg->Draw(hDC, rc.left, rc.top, rc.right, rc.bottom, TRUE);
    return;
  }
  // The renderer gets a pointer to a copy, so nothing it writes can reach the caller's rectangle.
  RECT rcDraw = rc;
  KTPMarkupRenderElement(m_pRecord->pElement, hDC, &rcDraw);
}

BOOL CKTPImageManagerVectorImageHandle::GetMarkupBytes(const BYTE** ppData, DWORD* pnSize) const {
  *ppData = nullptr;
  *pnSize = 0;
  if (!IsMarkup()) return FALSE;
  // The cache sits in the shared record, so this const method can fill it, and bytes read through
  // one handle serve its copies as well.
  Record* pRecord = m_pRecord;
  if (!pRecord->pCached) {
    STATSTG stat{};
    // The size is compared in 64 bits before it is narrowed to ULONG below. The rewind is needed
    // because parsing has already read from the same stream.
    if (!pRecord->pStream || FAILED(pRecord->pStream->Stat(&stat, STATFLAG_NONAME)) ||
        stat.cbSize.QuadPart > kMaxDocumentBytes || !Rewind(pRecord->pStream))
      return FALSE;
    const ULONG nSize = static_cast<ULONG>(stat.cbSize.QuadPart);
    // An empty document still gets one byte, so that pCached is not null and marks the read as
    // done; the caller then receives TRUE with size 0.
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[nSize ? nSize : 1]);
    if (!data) return FALSE;
    ULONG nRead = 0;
    // A short read counts as failure and leaves pCached null, so a later call tries again.
    if (nSize && (FAILED(pRecord->pStream->Read(data.get(), nSize, &nRead)) || nRead != nSize)) return FALSE;
    pRecord->pCached = data.release();
    pRecord->nCached = nSize;
  }
  *ppData = pRecord->pCached;
  *pnSize = pRecord->nCached;
  return TRUE;
}

#include "toolkit/common/persistence/KTPPropExchangeArchive.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

IMPLEMENT_DYNAMIC(CKTPPropExchangeArchive, CKTPPropExchange)

namespace {
// A blob whose length the stream merely claims is read in steps of this size,
// so a false length costs only what actually arrived.
constexpr DWORD kBlobStep = 64 * 1024;
}  // namespace

namespace {
// Freed exchanges kept for reuse (of this class's own size only; forms
// derived from it come and go through the heap). A few slots taken and
// given back atomically: any thread may use them, and a thread-local pool
// cost more to reach than the heap it saves.
constexpr int kSpareExchanges = 4;
std::atomic<void*> g_spareExchanges[kSpareExchanges];
}  // namespace

void* CKTPPropExchangeArchive::operator new(size_t nSize) {
  if (nSize == sizeof(CKTPPropExchangeArchive)) {
    for (std::atomic<void*>& slot : g_spareExchanges) {
      if (slot.load(std::memory_order_relaxed) == nullptr) continue;
      if (void* p = slot.exchange(nullptr, std::memory_order_acquire)) return p;
    }
  }
  return ::operator new(nSize);
}

void CKTPPropExchangeArchive::operator delete(void* p, size_t nSize) noexcept {
  if (!p) return;
  if (nSize == sizeof(CKTPPropExchangeArchive)) {
    for (std::atomic<void*>& slot : g_spareExchanges) {
      void* pEmpty = nullptr;
      if (slot.load(std::memory_order_relaxed) == nullptr &&
          slot.compare_exchange_strong(pEmpty, p, std::memory_order_release))
        return;
    }
  }
  ::operator delete(p);
}

CKTPPropExchangeArchive::CKTPPropExchangeArchive(CArchive& ar) : m_ar(ar) { m_bLoading = ar.IsLoading(); }

namespace {

// The archive form keeps a value's bytes only, in the order the caller
// exchanges them: nothing names the value or its type. A type the form does
// not know reads and writes nothing.
void ReadProp(CArchive& ar, VARTYPE vtProp, void* pvProp) {
  switch (vtProp) {
    case VT_I2:
      ar >> *static_cast<short*>(pvProp);
      break;
    case VT_I4:
      KTPArchiveExchangeValue(ar, TRUE, *static_cast<long*>(pvProp));
      break;
    case VT_R4:
      ar >> *static_cast<float*>(pvProp);
      break;
    case VT_R8:
      ar >> *static_cast<double*>(pvProp);
      break;
    case VT_CY: {
      // Both halves first, so a short stream leaves the value as it was.
      DWORD dwLow = 0;
      LONG lHigh = 0;
      ar >> dwLow >> lHigh;
      static_cast<CY*>(pvProp)->Lo = dwLow;
      static_cast<CY*>(pvProp)->Hi = lHigh;
      break;
    }
    case VT_DATE:
      ar >> *static_cast<COleDateTime*>(pvProp);
      break;
    case VT_BOOL:
      KTPArchiveExchangeValue(ar, TRUE, *static_cast<BOOL*>(pvProp));
      break;
    case VT_VARIANT:
      ar >> *static_cast<COleVariant*>(pvProp);
      break;
    case VT_UI1:
      ar >> *static_cast<BYTE*>(pvProp);
      break;
    case VT_KTP_STRING:
      KTPArchiveExchangeValue(ar, TRUE, *static_cast<CString*>(pvProp));
      break;
    case VT_KTP_RECT:
      KTPArchiveExchangeValue(ar, TRUE, *static_cast<RECT*>(pvProp));
      break;
    case VT_KTP_SIZE:
      KTPArchiveExchangeValue(ar, TRUE, *static_cast<SIZE*>(pvProp));
      break;
    default:
      break;
  }
}

void WriteProp(CArchive& ar, VARTYPE vtProp, void* pvProp) {
  switch (vtProp) {
    case VT_I2:
      ar << *static_cast<const short*>(pvProp);
      break;
    case VT_I4:
      KTPArchiveExchangeValue(ar, FALSE, *static_cast<long*>(pvProp));
      break;
    case VT_R4:
      ar << *static_cast<const float*>(pvProp);
      break;
    case VT_R8:
      ar << *static_cast<const double*>(pvProp);
      break;
    case VT_CY: {
      const CY& cy = *static_cast<const CY*>(pvProp);
      ar << static_cast<DWORD>(cy.Lo) << static_cast<LONG>(cy.Hi);
      break;
    }
    case VT_DATE:
      ar << *static_cast<const COleDateTime*>(pvProp);
      break;
    case VT_BOOL:
      KTPArchiveExchangeValue(ar, FALSE, *static_cast<BOOL*>(pvProp));
      break;
    case VT_VARIANT:
      ar << *static_cast<const COleVariant*>(pvProp);
      break;
    case VT_UI1:
      ar << *static_cast<const BYTE*>(pvProp);
      break;
    case VT_KTP_STRING:
      KTPArchiveExchangeValue(ar, FALSE, *static_cast<CString*>(pvProp));
      break;
    case VT_KTP_RECT:
      KTPArchiveExchangeValue(ar, FALSE, *static_cast<RECT*>(pvProp));
      break;
    case VT_KTP_SIZE:
      KTPArchiveExchangeValue(ar, FALSE, *static_cast<SIZE*>(pvProp));
      break;
    default:
      break;
  }
}

}  // namespace

BOOL CKTPPropExchangeArchive::ExchangeProp(LPCWSTR /*pszPropName*/, VARTYPE vtProp, void* pvProp,
                                           const void* /*pvDefault*/) {
  if (!OnBeforeExchange()) return FALSE;
  if (pvProp == nullptr) return TRUE;
  if (m_bLoading)
    ReadProp(m_ar, vtProp, pvProp);
  else
    WriteProp(m_ar, vtProp, pvProp);
  return TRUE;
}

void CKTPPropExchangeArchive::WriteCount(DWORD dwCount) {
  if (dwCount < 0xFFFF) {
    m_ar << static_cast<WORD>(dwCount);
  } else {
    m_ar << static_cast<WORD>(0xFFFF) << dwCount;
  }
}

DWORD CKTPPropExchangeArchive::ReadCount() {
  WORD wCount = 0;
  m_ar >> wCount;
  if (wCount != 0xFFFF) return wCount;
  DWORD dwCount = 0;
  m_ar >> dwCount;
  return dwCount;
}

BOOL CKTPPropExchangeArchive::ExchangeBlob(LPCWSTR /*pszPropName*/, BYTE** ppData, DWORD* pcbSize) {
  if (!OnBeforeExchange()) return FALSE;
  if (ppData == nullptr || pcbSize == nullptr) return FALSE;
  if (!m_bLoading) {
    // A size without data would write a count that no bytes follow.
    if (*ppData == nullptr && *pcbSize != 0) return FALSE;
    WriteCount(*pcbSize);
    if (*pcbSize != 0) m_ar.Write(*ppData, *pcbSize);
    return TRUE;
  }
  const DWORD cbSize = ReadCount();
  if (*ppData != nullptr) {
    if (*pcbSize < cbSize) return FALSE;
    return m_ar.Read(*ppData, cbSize) == cbSize;
  }
  // The length is only what the stream claims (up to 4 GB): take the bytes
  // in steps and allocate the caller's buffer once they are all here.
  std::vector<BYTE> staged;
  while (staged.size() < cbSize) {
    const DWORD nStep = std::min<DWORD>(kBlobStep, cbSize - static_cast<DWORD>(staged.size()));
    const size_t nOffset = staged.size();
    staged.resize(nOffset + nStep);
    const UINT nRead = m_ar.Read(staged.data() + nOffset, nStep);
    if (nRead != nStep) return FALSE;
  }
  BYTE* pData = static_cast<BYTE*>(std::malloc(cbSize != 0 ? cbSize : 1));
  if (pData == nullptr) return FALSE;
  if (cbSize != 0) std::memcpy(pData, staged.data(), cbSize);
  *ppData = pData;
  *pcbSize = cbSize;
  return TRUE;
}

BOOL CKTPPropExchangeArchive::Write(LPCWSTR /*pszPropName*/, const void* lpBuf, DWORD nCount) {
  if (nCount != 0) m_ar.Write(lpBuf, nCount);
  return TRUE;
}

DWORD CKTPPropExchangeArchive::Read(LPCWSTR /*pszPropName*/, void* lpBuf, DWORD nCount) {
  return m_ar.Read(lpBuf, nCount);
}

void CKTPPropExchangeArchive::ExchangeSchema() {
  if (!m_bLoading) {
    m_ar << kSchemaMarker << static_cast<LONG>(m_nSchema);
    return;
  }
  // Look at the next four bytes without taking them: data written before
  // schemas were stored starts straight with its values.
  if (m_ar.m_lpBufMax - m_ar.m_lpBufCur < static_cast<ptrdiff_t>(sizeof(DWORD))) {
    try {
      m_ar.FillBuffer(static_cast<UINT>(sizeof(DWORD) - (m_ar.m_lpBufMax - m_ar.m_lpBufCur)));
    } catch (CArchiveException* e) {
      // Fewer than four bytes left: no marker.
      e->Delete();
      m_nSchema = kSchemaBeforeMarker;
      return;
    }
  }
  DWORD dwMarker = 0;
  std::memcpy(&dwMarker, m_ar.m_lpBufCur, sizeof(dwMarker));
  if (dwMarker != kSchemaMarker) {
    m_nSchema = kSchemaBeforeMarker;
    return;
  }
  LONG lSchema = 0;
  m_ar >> dwMarker >> lSchema;
  m_nSchema = static_cast<int>(lSchema);
}

CKTPPropExchange* CKTPPropExchangeArchive::GetSection(LPCWSTR /*pszSection*/) {
  auto* pSection = new CKTPPropExchangeArchive(m_ar);
  InitSection(pSection);
  // Made here, so of this very class whatever this one is.
  pSection->m_pPlainArchive = &m_ar;
  pSection->m_bPlainArchiveKnown = TRUE;
  return pSection;
}

CArchive* CKTPPropExchangeArchive::FindPlainArchive() {
  return typeid(*this) == typeid(CKTPPropExchangeArchive) ? &m_ar : nullptr;
}

CArchive* CKTPPropExchangeArchive::GetArchive(LPCWSTR /*pszPropName*/) { return &m_ar; }

void CKTPPropExchangeArchive::ReleaseArchive(LPCWSTR /*pszPropName*/, CArchive* /*pArchive*/) {}

BOOL CKTPPropExchangeArchive::ExchangeRuntimeClass(LPCWSTR /*pszPropName*/, CRuntimeClass** ppClass,
                                                   CRuntimeClass* pDefaultClass) {
  if (!OnBeforeExchange()) return FALSE;
  if (ppClass == nullptr) return FALSE;
  if (m_bLoading) {
    UINT nSchema = static_cast<UINT>(m_nSchema);
    *ppClass = m_ar.ReadClass(pDefaultClass, &nSchema);
    if (*ppClass == nullptr) return FALSE;
    // The record names the schema the object was written with, and the keys
    // that follow are read by it: a later version's than this class knows
    // would be read as something else.
    if (nSchema > ((*ppClass)->m_wSchema & 0xFFFFu)) AfxThrowArchiveException(CArchiveException::badSchema);
    m_nSchema = static_cast<int>(nSchema);
    return TRUE;
  }
  m_ar.WriteClass(*ppClass);
  return TRUE;
}

BOOL CKTPPropExchangeArchive::ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass) {
  if (!CKTPPropExchange::ExchangeObjectInstance(ppObject, pExpectedClass)) return FALSE;
  // Later references to the same object in the stream resolve to it.
  m_ar.MapObject(*ppObject);
  return TRUE;
}

BOOL CKTPPropExchangeArchive::IsAllowDefaultValues() const { return FALSE; }

BOOL CKTPPropExchangeArchive::IsSequential() const { return TRUE; }

/*
 * Carries named values between objects and a store, with m_bLoading choosing the direction, so
 * that the same calls serve saving and loading. The PX_ functions write straight to a plain
 * archive when the exchange has one and otherwise call ExchangeProp with a type tag; blobs, class
 * names, counts and the schema are reduced to such values here. PX_Serialize pairs GetArchive with
 * ReleaseArchive, and when storing it is the release that hands over the bytes. Lists go through
 * an enumerator, whose GetPosition exchanges the count and so has to come before GetNext.
 */
#include "toolkit/common/persistence/KTPPropExchange.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/common/persistence/KTPPropExchangeArchive.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPPropExchange, CKTPCmdTarget)

namespace {
constexpr UINT kArchiveBufferSize = 4096;
constexpr UINT kArchiveGrowBytes = 1024;
// A rectangle with all four fields at this value means "not set".
constexpr LONG kRectNotSet = static_cast<LONG>(0x80000000);

// All four fields must hold the marker. A rectangle with just one field at that value counts as
// set and is scaled like any other.
BOOL IsRectNotSet(const RECT& rc) {
  return rc.left == kRectNotSet && rc.top == kRectNotSet && rc.right == kRectNotSet && rc.bottom == kRectNotSet;
}
// Class names are compared as the narrow text the classes were declared with.
std::string ToNarrow(const CString& strText) {
  const int nLength = strText.GetLength();
  if (nLength == 0) return std::string();
  // The first call measures, the second converts. The length is passed explicitly, so no NUL is
  // counted in nBytes; the string adds its own terminator. A failed measurement gives an empty
  // string.
  const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, strText, nLength, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(nBytes > 0 ? nBytes : 0), '\0');
  if (nBytes > 0) ::WideCharToMultiByte(CP_ACP, 0, strText, nLength, narrow.data(), nBytes, nullptr, nullptr);
  return narrow;
}
}  // namespace

CKTPPropExchange::CKTPPropExchange() = default;

// The section gets a snapshot: a schema or user flag changed on the parent afterwards does not
// reach sections already set up. m_bInitialized is not passed on, as OnBeforeExchange sets it for
// each exchange.
void CKTPPropExchange::InitSection(CKTPPropExchange* pSection) const {
  pSection->m_bLoading = m_bLoading;
  pSection->m_bChildSection = TRUE;
  pSection->m_nSchema = m_nSchema;
  pSection->m_dwData = m_dwData;
  pSection->m_bUserFlag = m_bUserFlag;
  pSection->m_bUserFlag2 = m_bUserFlag2;
  pSection->m_bUserFlag3 = m_bUserFlag3;
}

// Forms keyed by names keep a blob as text: each byte as two letters from
// 'A' to 'P', low nibble first.
BOOL CKTPPropExchange::ExchangeBlob(LPCWSTR pszPropName, BYTE** ppData, DWORD* pcbSize) {
  if (ppData == nullptr || pcbSize == nullptr) return FALSE;
  if (!m_bLoading) {
    CString strText;
    const BYTE* pData = *ppData;
    // A null pointer is stored as an empty text, whatever size came with it.
    const DWORD cbSize = pData != nullptr ? *pcbSize : 0;
    LPWSTR pText = strText.GetBuffer(static_cast<int>(cbSize * 2));
    for (DWORD i = 0; i < cbSize; ++i) {
      pText[2 * i] = static_cast<WCHAR>(L'A' + (pData[i] & 0xF));
      pText[2 * i + 1] = static_cast<WCHAR>(L'A' + (pData[i] >> 4));
    }
    strText.ReleaseBuffer(static_cast<int>(cbSize * 2));
    ExchangeProp(pszPropName, VT_KTP_STRING, &strText, L"");
    return TRUE;
  }

  // When loading, a null *ppData asks for a buffer, which comes from malloc and is the caller's to
  // release with free. Otherwise *pcbSize is the room in the caller's own buffer, and a blob that
  // does not fit is refused before a byte is written. An empty text succeeds with size 0 and
  // leaves *ppData as it was.
  CString strText;
  if (!ExchangeProp(pszPropName, VT_KTP_STRING, &strText, nullptr)) return FALSE;
  const int nLength = strText.GetLength();
  if (nLength == 0) {
    *pcbSize = 0;
    return TRUE;
  }
  // Two letters make a byte, so an odd length cannot be a whole blob.
  if (nLength % 2 != 0) return FALSE;
  const DWORD cbSize = static_cast<DWORD>(nLength / 2);
  if (*ppData == nullptr) {
    *ppData = static_cast<BYTE*>(std::malloc(cbSize));
    if (*ppData == nullptr) return FALSE;
    *pcbSize = cbSize;
  }
  if (*pcbSize < cbSize) return FALSE;
  LPCWSTR pText = strText;
  // The constant removes both letter offsets at once: 65 * 16 + 65 - 81 is 1024, which the cast to
  // BYTE drops. The byte 0x2F is stored as "PC"; reading it gives 67 * 16 + 80 - 81 = 1071, or
  // 0x42F, and the cast leaves 0x2F.
  for (DWORD i = 0; i < cbSize; ++i) {
    (*ppData)[i] = static_cast<BYTE>(pText[2 * i + 1] * 16 + pText[2 * i] - 81);
  }
  return TRUE;
}

BOOL CKTPPropExchange::ExchangeRuntimeClass(LPCWSTR pszPropName, CRuntimeClass** ppClass,
                                            CRuntimeClass* pDefaultClass) {
  if (ppClass == nullptr) return FALSE;
  if (m_bLoading) {
    CString strClassName;
    // A missing name is not a failure: the default class is taken, which may be null, so callers
    // have to test the pointer as well as the result. A name that is present but matches no
    // registered class does fail.
    if (!ExchangeProp(pszPropName, VT_KTP_STRING, &strClassName, nullptr)) {
      *ppClass = pDefaultClass;
      return TRUE;
    }
    *ppClass = CRuntimeClass::FromName(ToNarrow(strClassName).c_str());
    return *ppClass != nullptr;
  }
  CString strClassName(*ppClass != nullptr ? (*ppClass)->m_lpszClassName : "");
  CString strDefault(pDefaultClass != nullptr ? pDefaultClass->m_lpszClassName : "");
  ExchangeProp(pszPropName, VT_KTP_STRING, &strClassName, static_cast<LPCWSTR>(strDefault));
  return TRUE;
}

// Storing writes just the name of the object's class, not its contents. Loading creates a new
// object of the stored class, or of the expected class when no name is stored, and the caller owns
// it.
BOOL CKTPPropExchange::ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass) {
  if (ppObject == nullptr) return FALSE;
  if (!m_bLoading) {
    CRuntimeClass* pClass = *ppObject != nullptr ? (*ppObject)->GetRuntimeClass() : nullptr;
    ExchangeRuntimeClass(L"Class", &pClass, pExpectedClass);
    return TRUE;
  }
  CRuntimeClass* pClass = nullptr;
  if (!ExchangeRuntimeClass(L"Class", &pClass, pExpectedClass) || pClass == nullptr) return FALSE;
  // The name comes from stored data: only a class of the expected kind may
  // run its constructor.
  if (pExpectedClass != nullptr && !pClass->IsDerivedFrom(pExpectedClass)) return FALSE;
  // Classes without a creation function, such as abstract ones, cannot be made from a name.
  if (pClass->m_pfnCreateObject == nullptr) return FALSE;
  CObject* pObject = pClass->CreateObject();
  if (pObject == nullptr) return FALSE;
  *ppObject = pObject;
  return TRUE;
}

// When storing, the name is not used yet: the archive fills a memory file, and ReleaseArchive
// stores its bytes under the name it is given. Both calls therefore need the same name. When
// loading, the blob is read at once and the memory file works on that buffer.
CArchive* CKTPPropExchange::GetArchive(LPCWSTR pszPropName) {
  if (!m_bLoading) {
    auto* pFile = new CMemFile(kArchiveGrowBytes);
    return new CArchive(pFile, CArchive::store, kArchiveBufferSize);
  }
  BYTE* pData = nullptr;
  DWORD cbSize = 0;
  // A missing, unreadable or empty blob gives no archive, so PX_Serialize then returns FALSE
  // without calling the object.
  if (!ExchangeBlob(pszPropName, &pData, &cbSize) || cbSize == 0) {
    std::free(pData);
    return nullptr;
  }
  auto* pFile = new CMemFile(pData, cbSize);
  return new CArchive(pFile, CArchive::load, kArchiveBufferSize);
}

void CKTPPropExchange::ReleaseArchive(LPCWSTR pszPropName, CArchive* pArchive) {
  if (pArchive == nullptr) return;
  auto* pFile = DYNAMIC_DOWNCAST(CMemFile, pArchive->GetFile());
  if (pFile == nullptr) return;
  BYTE* pData = nullptr;
  if (!m_bLoading) {
    // The archive holds up to a buffer of data back. Without the flush the length read next would
    // leave out the tail of what the object wrote.
    pArchive->Flush();
    DWORD cbSize = static_cast<DWORD>(pFile->GetLength());
    pData = pFile->Detach();
    ExchangeBlob(pszPropName, &pData, &cbSize);
  } else {
    // Detaching in both directions takes the buffer away from the file, so that closing the file
    // does not release it and the free below does so once.
    pData = pFile->Detach();
  }
  // Abort lets go of the file without writing to it, which matters because its buffer is already
  // detached. The archive refers to the file, so it is cut off before the file is deleted.
  pArchive->Abort();
  pFile->Close();
  delete pFile;
  std::free(pData);
  delete pArchive;
}

CArchive* CKTPPropExchange::FindPlainArchive() { return nullptr; }

void CKTPPropExchange::SetUserFlag(BOOL bUserFlag) { m_bUserFlag = bUserFlag; }

void CKTPPropExchange::WriteCount(DWORD dwCount) {
  // PX_Long takes a reference to a long, hence the local. Both types have 32 bits on Windows, so a
  // count above 0x7FFFFFFF passes through as a negative number and ReadCount's cast restores it.
  long lCount = static_cast<long>(dwCount);
  PX_Long(this, L"Count", lCount, 0);
}

DWORD CKTPPropExchange::ReadCount() {
  long lCount = 0;
  PX_Long(this, L"Count", lCount, 0);
  return static_cast<DWORD>(lCount);
}

BOOL CKTPPropExchange::Write(LPCWSTR pszPropName, const void* lpBuf, DWORD nCount) {
  BYTE* pData = static_cast<BYTE*>(const_cast<void*>(lpBuf));
  return ExchangeBlob(pszPropName, &pData, &nCount);
}

DWORD CKTPPropExchange::Read(LPCWSTR pszPropName, void* lpBuf, DWORD nCount) {
  BYTE* pData = static_cast<BYTE*>(lpBuf);
  return ExchangeBlob(pszPropName, &pData, &nCount) ? nCount : 0;
}

BOOL CKTPPropExchange::IsAllowDefaultValues() const { return TRUE; }

BOOL CKTPPropExchange::IsSequential() const { return FALSE; }

BOOL CKTPPropExchange::OnBeforeExchange() {
  m_bInitialized = TRUE;
  return TRUE;
}

// The caller owns the enumerator. It keeps a plain pointer to this exchange, which has to outlive
// it.
CKTPPropExchangeEnumerator* CKTPPropExchange::GetEnumerator(LPCWSTR pszSection) {
  return new CKTPPropExchangeEnumerator(this, pszSection);
}

void CKTPPropExchange::ExchangeSchema() {
  long lSchema = m_nSchema;
  // The member changes only when the exchange succeeds; on failure the schema set before stays in
  // force.
  if (PX_Long(this, L"Schema", lSchema, kDefaultKeyedSchema)) m_nSchema = static_cast<int>(lSchema);
}

// ---- enumerator -------------------------------------------------------------

CKTPPropExchangeEnumerator::CKTPPropExchangeEnumerator(CKTPPropExchange* pContainer, LPCWSTR pszSection)
    : m_pContainer(pContainer), m_strSectionName(pszSection) {}

// When loading, the stored count replaces dwCount; when storing, dwCount is what gets written. A
// count of 0 gives a null position, so a loop over the positions does not start.
POSITION CKTPPropExchangeEnumerator::GetPosition(DWORD dwCount, BOOL bRawCount) {
  m_nCount = dwCount;
  if (m_pContainer == nullptr) return nullptr;
  if (!bRawCount) {
    long lCount = static_cast<long>(m_nCount);
    PX_Long(m_pContainer, L"Count", lCount, 0);
    m_nCount = static_cast<DWORD>(lCount);
  } else if (m_pContainer->IsLoading()) {
    m_nCount = m_pContainer->ReadCount();
  } else {
    m_pContainer->WriteCount(m_nCount);
  }
  return m_nCount != 0 ? reinterpret_cast<POSITION>(1) : nullptr;
}

CKTPPropExchange* CKTPPropExchangeEnumerator::GetNext(POSITION& pos) {
  // A position is the index plus one, because null marks the end. With a count of 2 and the
  // section name "Item", position 1 opens "Item0" and moves to 2; position 2 opens "Item1", and as
  // 3 is above the count the position becomes null.
  const auto nIndex = reinterpret_cast<UINT_PTR>(pos);
  CKTPPropExchange* pSection = nullptr;
  if (m_pContainer->IsSequential()) {
    // A sequential form goes on in its stream and names nothing: a layout of
    // thousands of controls need not format a name for each.
    pSection = m_pContainer->GetSection(m_strSectionName);
  } else {
    CString strSection;
    strSection.Format(L"%s%i", static_cast<LPCWSTR>(m_strSectionName), static_cast<int>(nIndex - 1));
    pSection = m_pContainer->GetSection(strSection);
  }
  pos = nIndex + 1 > m_nCount ? nullptr : reinterpret_cast<POSITION>(nIndex + 1);
  return pSection;
}

// Capped so that the result stays positive when a caller keeps it in an int. GetNext goes by the
// full count.
DWORD CKTPPropExchangeEnumerator::GetCount() const { return m_nCount > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_nCount; }

// ---- the typed front end ------------------------------------------------------

namespace {
// Straight to the plain archive form's archive, else through ExchangeProp.
template <class T, class D>
BOOL ExchangeValue(CKTPPropExchange* pPX, LPCWSTR pszPropName, VARTYPE vt, T& value, const D* pDefault) {
  // This path passes on neither name nor default, so values are told apart by their order alone:
  // loading has to make the same calls in the same order as storing did.
  if (CArchive* pArchive = pPX->GetPlainArchive()) {
    KTPArchiveExchangeValue(*pArchive, pPX->IsLoading(), value);
    return TRUE;
  }
  return pPX->ExchangeProp(pszPropName, vt, &value, pDefault);
}
}  // namespace

BOOL PX_Bool(CKTPPropExchange* pPX, LPCWSTR pszPropName, BOOL& bValue, BOOL bDefault) {
  if (pPX == nullptr) return FALSE;
  return ExchangeValue(pPX, pszPropName, VT_BOOL, bValue, &bDefault);
}

BOOL PX_Long(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue, long lDefault) {
  if (pPX == nullptr) return FALSE;
  return ExchangeValue(pPX, pszPropName, VT_I4, lValue, &lDefault);
}

BOOL PX_Long(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue) {
  if (pPX == nullptr) return FALSE;
  // The null is cast because the template cannot deduce the default's type from a bare nullptr.
  return ExchangeValue(pPX, pszPropName, VT_I4, lValue, static_cast<const long*>(nullptr));
}

namespace {
// Values are stored in 96-dpi units and scaled to the current dpi on loading, so a layout saved on
// one display fits another. The default stands in for the stored value before scaling and must be
// given in 96-dpi units as well. The work is done on a local, so a failed load leaves lValue
// unchanged and storing does not alter it.
BOOL ExchangeDpiLong(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue, long lDefault, BOOL bVertical) {
  if (pPX == nullptr) return FALSE;
  CKTPDpi* pDpi = KTPDpiHelper();
  if (pPX->IsLoading()) {
    long lStored = lValue;
    if (!ExchangeValue(pPX, pszPropName, VT_I4, lStored, &lDefault)) return FALSE;
    lValue = bVertical ? pDpi->ScaleY(static_cast<int>(lStored), 96) : pDpi->ScaleX(static_cast<int>(lStored), 96);
    return TRUE;
  }
  long lStored =
      bVertical ? pDpi->UnscaleY(static_cast<int>(lValue), 96) : pDpi->UnscaleX(static_cast<int>(lValue), 96);
  return ExchangeValue(pPX, pszPropName, VT_I4, lStored, static_cast<const long*>(nullptr));
}
}  // namespace

BOOL PX_DPI_Long(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue, long lDefault) {
  return ExchangeDpiLong(pPX, pszPropName, lValue, lDefault, FALSE);
}

BOOL PX_DPI_LongY(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue, long lDefault) {
  return ExchangeDpiLong(pPX, pszPropName, lValue, lDefault, TRUE);
}

BOOL PX_Size(CKTPPropExchange* pPX, LPCWSTR pszPropName, SIZE& szValue, SIZE szDefault) {
  if (pPX == nullptr) return FALSE;
  return ExchangeValue(pPX, pszPropName, VT_KTP_SIZE, szValue, &szDefault);
}

BOOL PX_DPI_Size(CKTPPropExchange* pPX, LPCWSTR pszPropName, SIZE& szValue, SIZE szDefault) {
  if (pPX == nullptr) return FALSE;
  CKTPDpi* pDpi = KTPDpiHelper();
  if (pPX->IsLoading()) {
    SIZE szStored = szValue;
    if (!ExchangeValue(pPX, pszPropName, VT_KTP_SIZE, szStored, &szDefault)) return FALSE;
    szValue = pDpi->ScaleSize(szStored, 96);
    return TRUE;
  }
  SIZE szStored = pDpi->UnscaleSize(szValue, 96);
  // The value has been brought back to 96-dpi units, the same units as the default passed beside
  // it.
  return ExchangeValue(pPX, pszPropName, VT_KTP_SIZE, szStored, &szDefault);
}

BOOL PX_DPI_Rect(CKTPPropExchange* pPX, LPCWSTR pszPropName, RECT& rcValue, RECT rcDefault) {
  if (pPX == nullptr) return FALSE;
  CKTPDpi* pDpi = KTPDpiHelper();
  if (pPX->IsLoading()) {
    RECT rcStored = rcValue;
    if (!ExchangeValue(pPX, pszPropName, VT_KTP_RECT, rcStored, &rcDefault)) return FALSE;
    // "Not set" is stored as it is, so it must come back as it is too.
    rcValue = IsRectNotSet(rcStored) ? rcStored : static_cast<RECT>(pDpi->ScaleRect(rcStored, 96));
    return TRUE;
  }
  RECT rcStored = IsRectNotSet(rcValue) ? rcValue : static_cast<RECT>(pDpi->UnscaleRect(rcValue, 96));
  return ExchangeValue(pPX, pszPropName, VT_KTP_RECT, rcStored, &rcDefault);
}

BOOL PX_String(CKTPPropExchange* pPX, LPCWSTR pszPropName, CString& strValue, LPCWSTR pszDefault) {
  if (pPX == nullptr) return FALSE;
  // For strings the default is the text itself, not a pointer to a CString as the value is.
  return ExchangeValue(pPX, pszPropName, VT_KTP_STRING, strValue, pszDefault);
}

BOOL PX_Serialize(CKTPPropExchange* pPX, LPCWSTR pszPropName, CObject* pObject) {
  if (pPX == nullptr || pObject == nullptr) return FALSE;
  CArchive* pArchive = pPX->GetArchive(pszPropName);
  if (pArchive == nullptr) return FALSE;
  BOOL bResult = TRUE;
  try {
    pObject->Serialize(*pArchive);
  } catch (COleException* e) {
    e->Delete();
    bResult = FALSE;
  } catch (CArchiveException* e) {
    e->Delete();
    bResult = FALSE;
  }
  // This runs after a caught exception too, since it releases the archive, its file and the
  // buffer. When storing, whatever the object wrote before it failed is still handed over, and
  // FALSE tells the caller that it is incomplete.
  pPX->ReleaseArchive(pszPropName, pArchive);
  return bResult;
}

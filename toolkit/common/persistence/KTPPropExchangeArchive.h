#pragma once
// The property exchange over a class-library archive: a plain sequential
// byte stream with no names in it.
//
// Values lie in the stream in the order they are exchanged, little-endian,
// with nothing between them (a long is 4 bytes, a BOOL 4, a string its
// length prefix and UTF-16 characters). Names and defaults are ignored, so
// loading must repeat exactly the calls that stored the data. Sections
// continue the same stream. Counts are 16 bits below 0xFFFF, else 0xFFFF and
// 32 bits. ExchangeSchema writes the marker 0x0FF0ADBF and the schema; data
// without the marker reads as schema 17 and nothing of it is consumed.
//
// Loading treats the stream as untrusted: a blob is never allocated larger
// than the bytes that actually arrived, and classes go through the archive's
// own checks (a class not derived from the one expected is refused before any
// object is made), and a class record whose schema is later than the class's
// own is refused (badSchema): its keys would be read as other keys. Archive errors (end of data, a wrong direction, a bad
// class) are the archive's exceptions and reach the caller; the exchange does
// not own the archive, which must outlive it.

#include "toolkit/common/persistence/KTPPropExchange.h"

// The archive form's bytes of the typed values, read or written: its
// ExchangeProp, and the PX_ functions that go straight to a plain archive
// form's archive, both exchange them through these. A BOOL is written as a
// long; a SIZE and a RECT field by field, read whole before the value
// changes; a string with its length.
inline void KTPArchiveExchangeValue(CArchive& ar, BOOL bLoading, long& lValue) {
  if (bLoading)
    ar >> lValue;
  else
    ar << lValue;
}

inline void KTPArchiveExchangeValue(CArchive& ar, BOOL bLoading, BOOL& bValue) {
  if (bLoading)
    ar >> bValue;
  else
    ar << static_cast<LONG>(bValue);
}

inline void KTPArchiveExchangeValue(CArchive& ar, BOOL bLoading, SIZE& szValue) {
  if (!bLoading) {
    ar << szValue.cx << szValue.cy;
    return;
  }
  SIZE sz = {};
  ar >> sz.cx >> sz.cy;
  szValue = sz;
}

inline void KTPArchiveExchangeValue(CArchive& ar, BOOL bLoading, RECT& rcValue) {
  if (!bLoading) {
    ar << rcValue.left << rcValue.top << rcValue.right << rcValue.bottom;
    return;
  }
  RECT rc = {};
  ar >> rc.left >> rc.top >> rc.right >> rc.bottom;
  rcValue = rc;
}

inline void KTPArchiveExchangeValue(CArchive& ar, BOOL bLoading, CString& strValue) {
  if (bLoading)
    ar >> strValue;
  else
    ar << strValue;
}

class CKTPPropExchangeArchive : public CKTPPropExchange {
  DECLARE_DYNAMIC(CKTPPropExchangeArchive)
 public:
  static constexpr DWORD kSchemaMarker = 0x0FF0ADBF;

  explicit CKTPPropExchangeArchive(CArchive& ar);

  BOOL ExchangeProp(LPCWSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;
  BOOL ExchangeBlob(LPCWSTR pszPropName, BYTE** ppData, DWORD* pcbSize) override;
  BOOL ExchangeRuntimeClass(LPCWSTR pszPropName, CRuntimeClass** ppClass, CRuntimeClass* pDefaultClass) override;
  BOOL ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass) override;
  CArchive* GetArchive(LPCWSTR pszPropName) override;
  void ReleaseArchive(LPCWSTR pszPropName, CArchive* pArchive) override;
  CKTPPropExchange* GetSection(LPCWSTR pszSection) override;
  void WriteCount(DWORD dwCount) override;
  DWORD ReadCount() override;
  BOOL Write(LPCWSTR pszPropName, const void* lpBuf, DWORD nCount) override;
  DWORD Read(LPCWSTR pszPropName, void* lpBuf, DWORD nCount) override;
  BOOL IsAllowDefaultValues() const override;
  BOOL IsSequential() const override;
  void ExchangeSchema() override;

  // Sections come and go by the thousand while a layout is read or written,
  // the last made always going first: a few freed ones are kept for the
  // next instead of going back to the heap (and are never given back: a
  // few hundred bytes for the process's life).
  static void* operator new(size_t nSize);
  static void operator delete(void* p, size_t nSize) noexcept;

 protected:
  // This form itself, not one derived from it: its values need no
  // ExchangeProp.
  CArchive* FindPlainArchive() override;

  CArchive& m_ar;
};

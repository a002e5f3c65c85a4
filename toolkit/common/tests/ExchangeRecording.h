#pragma once
// What the hostile-corpus tests of saved data share: an archive-form
// exchange that records where each value and class record lies in the bytes
// (so that a test can change exactly one of them), the byte patches (a long,
// a class record's schema or name), and where two saved forms part.

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"

namespace persist_test {

using Bytes = std::vector<BYTE>;

// ---- where values lie ---------------------------------------------------------

struct ValueRecord {
  std::wstring strName;  // "#class" for a class record, "#count" for a raw count
  VARTYPE vt;
  size_t nOffset;
  size_t nSize;
};
constexpr VARTYPE kVtClass = 0x7FF0;
constexpr VARTYPE kVtCount = 0x7FF1;

// The archive form, recording the offset and length of each value it
// writes; it may also write as an older version would (SetSchema).
class CRecordingExchange : public CKTPPropExchangeArchive {
 public:
  CRecordingExchange(CArchive& ar, std::vector<ValueRecord>* pLog) : CKTPPropExchangeArchive(ar), m_pLog(pLog) {}
  void SetSchema(int nSchema) { m_nSchema = nSchema; }

  BOOL ExchangeProp(LPCWSTR pszName, VARTYPE vt, void* pv, const void* pDefault) override {
    const size_t nBefore = Position();
    const BOOL bResult = CKTPPropExchangeArchive::ExchangeProp(pszName, vt, pv, pDefault);
    Record(pszName ? pszName : L"", vt, nBefore);
    return bResult;
  }
  BOOL ExchangeRuntimeClass(LPCWSTR pszName, CRuntimeClass** ppClass, CRuntimeClass* pDefault) override {
    const size_t nBefore = Position();
    const BOOL bResult = CKTPPropExchangeArchive::ExchangeRuntimeClass(pszName, ppClass, pDefault);
    Record(L"#class", kVtClass, nBefore);
    return bResult;
  }
  void WriteCount(DWORD dwCount) override {
    const size_t nBefore = Position();
    CKTPPropExchangeArchive::WriteCount(dwCount);
    Record(L"#count", kVtCount, nBefore);
  }
  CKTPPropExchange* GetSection(LPCWSTR) override {
    auto* pSection = new CRecordingExchange(m_ar, m_pLog);
    InitSection(pSection);
    return pSection;
  }

 private:
  size_t Position() {
    m_ar.Flush();
    return static_cast<size_t>(m_ar.GetFile()->GetPosition());
  }
  void Record(LPCWSTR pszName, VARTYPE vt, size_t nBefore) {
    if (m_pLog) m_pLog->push_back({pszName, vt, nBefore, Position() - nBefore});
  }
  std::vector<ValueRecord>* m_pLog;
};


inline void PutLong(Bytes& bytes, size_t nOffset, LONG lValue) {
  if (nOffset + sizeof(lValue) <= bytes.size()) std::memcpy(bytes.data() + nOffset, &lValue, sizeof(lValue));
}
inline LONG GetLong(const Bytes& bytes, size_t nOffset) {
  LONG lValue = 0;
  if (nOffset + sizeof(lValue) <= bytes.size()) std::memcpy(&lValue, bytes.data() + nOffset, sizeof(lValue));
  return lValue;
}

// Class records written in full: the 0xFFFF tag, the schema word, the
// name's length word and the name. Their offsets (of the tag).
inline std::vector<size_t> NewClassRecords(const Bytes& bytes, const std::vector<ValueRecord>& log) {
  std::vector<size_t> offsets;
  for (const ValueRecord& r : log) {
    if (r.vt == kVtClass && r.nSize > 6 && bytes[r.nOffset] == 0xFF && bytes[r.nOffset + 1] == 0xFF)
      offsets.push_back(r.nOffset);
  }
  return offsets;
}

// The data as a version of the schema would have stored it: the marker's
// schema and every class record's.
inline void PatchClassSchemas(Bytes& bytes, const std::vector<ValueRecord>& log, int nSchema) {
  for (size_t nOffset : NewClassRecords(bytes, log)) {
    const WORD wSchema = static_cast<WORD>(nSchema);
    std::memcpy(bytes.data() + nOffset + 2, &wSchema, sizeof(wSchema));
  }
}

// The class record at nOffset (a full one) naming another class.
inline Bytes WithClassName(const Bytes& bytes, size_t nOffset, const char* pszName) {
  WORD wLength = 0;
  std::memcpy(&wLength, bytes.data() + nOffset + 4, sizeof(wLength));
  const size_t nEnd = nOffset + 6 + wLength;
  Bytes out(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(nOffset + 4));
  const WORD wNew = static_cast<WORD>(std::strlen(pszName));
  out.push_back(static_cast<BYTE>(wNew & 0xFF));
  out.push_back(static_cast<BYTE>(wNew >> 8));
  out.insert(out.end(), pszName, pszName + wNew);
  out.insert(out.end(), bytes.begin() + static_cast<ptrdiff_t>(nEnd), bytes.end());
  return out;
}

// Where two saved layouts part: the offset and the value written there
// (empty when they are equal).
inline std::string FirstDifference(const Bytes& a, const Bytes& b, const std::vector<ValueRecord>& log) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  if (n == a.size() && n == b.size()) return std::string();
  std::string text = "bytes part at " + std::to_string(n) + " of " + std::to_string(a.size()) + "/" +
                     std::to_string(b.size());
  for (const ValueRecord& r : log) {
    if (n >= r.nOffset && n < r.nOffset + r.nSize) {
      text += " in value '" + std::string(r.strName.begin(), r.strName.end()) + "'";
      break;
    }
  }
  return text;
}

// The name a full class record at nOffset carries.
inline std::string ClassNameAt(const Bytes& bytes, size_t nOffset) {
  WORD wLength = 0;
  std::memcpy(&wLength, bytes.data() + nOffset + 4, sizeof(wLength));
  if (nOffset + 6 + wLength > bytes.size()) return std::string();
  return std::string(bytes.begin() + static_cast<ptrdiff_t>(nOffset + 6),
                     bytes.begin() + static_cast<ptrdiff_t>(nOffset + 6 + wLength));
}

}  // namespace persist_test

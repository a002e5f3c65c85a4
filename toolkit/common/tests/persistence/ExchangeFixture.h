#pragma once
// What the property-exchange tests share: storing and loading through the
// archive form over memory, a form keyed by names kept in a map (so that the
// base's text blobs, classes and archives can be seen), and two serialisable
// classes, one of which counts its constructions so that a test can show a
// class named by hostile data never ran.

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/platform.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"

// The expected class of the tests' object instances.
class CPXSampleItem : public CObject {
  DECLARE_SERIAL(CPXSampleItem)
 public:
  long m_nValue = 0;
  void Serialize(CArchive& ar) override;
};

// Versionable: an archive takes any schema of it up to its own (3).
class CPXVersionedItem : public CObject {
  DECLARE_SERIAL(CPXVersionedItem)
 public:
  CPXVersionedItem() = default;
};

// Serialisable too, but never of the expected class.
class CPXHostileObj : public CObject {
  DECLARE_SERIAL(CPXHostileObj)
 public:
  CPXHostileObj();
  static int s_nConstructed;
};

inline std::vector<BYTE> StoreArchive(const std::function<void(CKTPPropExchange*, CArchive&)>& exchange) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    auto* pPX = new CKTPPropExchangeArchive(ar);
    exchange(pPX, ar);
    pPX->InternalRelease();
    ar.Close();
  }
  const auto nLength = static_cast<size_t>(file.GetLength());
  BYTE* pData = file.Detach();
  std::vector<BYTE> bytes(pData, pData + nLength);
  std::free(pData);
  return bytes;
}

inline void LoadArchive(const std::vector<BYTE>& bytes,
                        const std::function<void(CKTPPropExchange*, CArchive&)>& exchange) {
  std::vector<BYTE> copy(bytes);
  CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  auto* pPX = new CKTPPropExchangeArchive(ar);
  try {
    exchange(pPX, ar);
  } catch (...) {
    pPX->InternalRelease();
    throw;
  }
  pPX->InternalRelease();
}

// Values by name: longs (and BOOLs) and strings; other types are not kept.
using KeyedStore = std::map<std::wstring, std::variant<long, CString>>;

class CKeyedExchange : public CKTPPropExchange {
 public:
  CKeyedExchange(KeyedStore& store, BOOL bLoading, std::wstring strPrefix = L"")
      : m_store(store), m_strPrefix(std::move(strPrefix)) {
    m_bLoading = bLoading;
  }

  BOOL ExchangeProp(LPCWSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override {
    if (!OnBeforeExchange()) return FALSE;
    const std::wstring key = m_strPrefix + pszPropName;
    const bool bText = vtProp == VT_KTP_STRING;
    if (!bText && vtProp != VT_I4 && vtProp != VT_BOOL) return TRUE;
    if (!m_bLoading) {
      if (bText) {
        m_store[key] = *static_cast<CString*>(pvProp);
      } else {
        m_store[key] = *static_cast<long*>(pvProp);
      }
      return TRUE;
    }
    const auto found = m_store.find(key);
    if (found == m_store.end()) {
      if (pvDefault == nullptr) return FALSE;
      if (bText) {
        *static_cast<CString*>(pvProp) = static_cast<LPCWSTR>(pvDefault);
      } else {
        *static_cast<long*>(pvProp) = *static_cast<const long*>(pvDefault);
      }
      return TRUE;
    }
    if (bText) {
      *static_cast<CString*>(pvProp) = std::get<CString>(found->second);
    } else {
      *static_cast<long*>(pvProp) = std::get<long>(found->second);
    }
    return TRUE;
  }

  CKTPPropExchange* GetSection(LPCWSTR pszSection) override {
    m_sections.push_back(pszSection);
    auto* pSection = new CKeyedExchange(m_store, m_bLoading, m_strPrefix + pszSection + L"\\");
    InitSection(pSection);
    return pSection;
  }

  // What a section inherited, read through the same class.
  struct Inherited {
    DWORD_PTR dwData, dwData2;
    int nSchema;
    BOOL bChild, bUserFlag, bUserFlag2, bUserFlag3;
  };
  Inherited GetInherited() const {
    return {m_dwData, m_dwData2, m_nSchema, m_bChildSection, m_bUserFlag, m_bUserFlag2, m_bUserFlag3};
  }

  std::vector<std::wstring> m_sections;

 private:
  KeyedStore& m_store;
  std::wstring m_strPrefix;
};

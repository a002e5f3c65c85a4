#pragma once
// The skin vocabulary: the four fixed name tables (classes and parts,
// states, enumeration values, properties) and the process-wide maps that
// remember every name looked up in them.
//
// A table is a run of {name, value} pairs ending with a null name; names
// compare without regard to case. KTPSkinLookupName answers a name from one
// table, -1 when the table does not have it. Each table has its own found
// and not-found maps, so that a name of one table can never be answered by
// another (a state written as a part, say). The not-found maps together stop
// growing at 500 names, and a name longer than any name of the tables is
// answered without being remembered, so that a hostile skin cannot grow
// them without bound. Thread-safe (one critical section); the maps are a toolkit
// singleton shared by every schema of the process.

#include <windows.h>

#include <string>
#include <unordered_map>

#include "toolkit/common/core/KTPSynchronized.h"

struct KTP_SKINNAMEVALUE {
  LPCWSTR lpszName;
  int nValue;
};

// Class names with their codes, then CLASS_PART with the part number.
extern const KTP_SKINNAMEVALUE ktpSkinClassesAndParts[];
// PART_STATE (CLASS_STATE for a class without parts) with the state number.
extern const KTP_SKINNAMEVALUE ktpSkinStates[];
// KEY_VALUE of the enumerated properties.
extern const KTP_SKINNAMEVALUE ktpSkinEnumValues[];
// "P_" + property name with the value property id x 10 + value type.
extern const KTP_SKINNAMEVALUE ktpSkinProperties[];

class CKTPSkinSchemaNameMaps {
 public:
  static constexpr int kMaxNotFound = 500;

  CKTPSkinSchemaNameMaps();
  CKTPSkinSchemaNameMaps(const CKTPSkinSchemaNameMaps&) = delete;
  CKTPSkinSchemaNameMaps& operator=(const CKTPSkinSchemaNameMaps&) = delete;

  // The value of lpszName in pTable (one of the four tables above, or any
  // other null-terminated table), -1 when absent.
  int Lookup(const KTP_SKINNAMEVALUE* pTable, LPCWSTR lpszName);
  int GetNotFoundCount();

 private:
  struct TABLEMAPS {
    std::unordered_map<std::wstring, int> found;
    std::unordered_map<std::wstring, int> notFound;
  };
  TABLEMAPS& MapsOf(const KTP_SKINNAMEVALUE* pTable);

  CKTPCriticalSection m_cs;
  std::unordered_map<const KTP_SKINNAMEVALUE*, TABLEMAPS> m_maps;
  size_t m_cchLongestName = 0;  // of the four tables
  int m_nNotFound = 0;
};

// The process-wide maps (made on first use after the toolkit start-up).
CKTPSkinSchemaNameMaps* KTPSkinSchemaNameMaps();

// lpszPrefix + lpszName looked up in pTable; -1 when absent. A null name
// gives -1.
int KTPSkinLookupName(const KTP_SKINNAMEVALUE* pTable, LPCWSTR lpszName, LPCWSTR lpszPrefix = nullptr);
// lpszFirst + "_" + lpszSecond looked up in pTable.
int KTPSkinLookupNamePair(const KTP_SKINNAMEVALUE* pTable, LPCWSTR lpszFirst, LPCWSTR lpszSecond);

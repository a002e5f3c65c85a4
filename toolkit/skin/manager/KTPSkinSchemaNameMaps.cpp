/*
 * Turns names from a skin's text into numbers through hash maps keyed by upper-cased name. The
 * constructor loads the fixed tables; Lookup then tries a table's not-found map, its found map and
 * last the table itself, remembering what the scan learns. The free functions join the pieces of a
 * name and ask the one shared instance.
 */
#include "toolkit/skin/manager/KTPSkinSchemaNameMaps.h"

#include <algorithm>
#include <cwchar>

#include "toolkit/common/core/KTPSingleton.h"

namespace {

std::wstring UpperCased(LPCWSTR lpszText) {
  std::wstring text(lpszText);
  // The mapping runs in place with explicit lengths, so no terminator is involved; a zero length
  // would make the call fail, hence the test.
  if (!text.empty())
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()), text.data(),
                    static_cast<int>(text.size()), nullptr, nullptr, 0);
  return text;
}

}  // namespace

CKTPSkinSchemaNameMaps::CKTPSkinSchemaNameMaps() {
  // Every name of the four tables is known from the start; the first of two
  // equal names wins, as a scan in table order would.
  for (const KTP_SKINNAMEVALUE* pTable :
       {ktpSkinClassesAndParts, ktpSkinStates, ktpSkinEnumValues, ktpSkinProperties}) {
    TABLEMAPS& maps = m_maps[pTable];
    for (const KTP_SKINNAMEVALUE* p = pTable; p->lpszName; ++p) {
      maps.found.emplace(UpperCased(p->lpszName), p->nValue);
      m_cchLongestName = std::max(m_cchLongestName, wcslen(p->lpszName));
    }
  }
}

CKTPSkinSchemaNameMaps::TABLEMAPS& CKTPSkinSchemaNameMaps::MapsOf(const KTP_SKINNAMEVALUE* pTable) {
  // A table seen for the first time gets an empty pair of maps here, so this can write and Lookup
  // calls it with m_cs held.
  return m_maps[pTable];
}

int CKTPSkinSchemaNameMaps::Lookup(const KTP_SKINNAMEVALUE* pTable, LPCWSTR lpszName) {
  if (!pTable || !lpszName) return -1;
  const std::wstring key = UpperCased(lpszName);
  CKTPLockGuard guard(m_cs);
  TABLEMAPS& maps = MapsOf(pTable);
  if (maps.notFound.count(key)) return -1;
  auto it = maps.found.find(key);
  if (it != maps.found.end()) return it->second;

  // A table outside the four starts with empty maps, and this scan fills them one asked name at a
  // time.
  for (const KTP_SKINNAMEVALUE* p = pTable; p->lpszName; ++p) {
    if (::CompareStringOrdinal(p->lpszName, -1, key.c_str(), static_cast<int>(key.size()), TRUE) == CSTR_EQUAL) {
      if (p->nValue != -1) maps.found.emplace(key, p->nValue);
      return p->nValue;
    }
  }
  // The insertion stands last so that a failed limit stores nothing. With 499 names held, one more
  // is stored and the count becomes 500; later absent names are scanned for on every call.
  if (key.size() <= m_cchLongestName && m_nNotFound < kMaxNotFound && maps.notFound.emplace(key, -1).second)
    ++m_nNotFound;
  return -1;
}

int CKTPSkinSchemaNameMaps::GetNotFoundCount() {
  CKTPLockGuard guard(m_cs);
  return m_nNotFound;
}

CKTPSkinSchemaNameMaps* KTPSkinSchemaNameMaps() {
  static CKTPSingleton<CKTPSkinSchemaNameMaps> holder;
  return holder.GetInstance();
}

int KTPSkinLookupName(const KTP_SKINNAMEVALUE* pTable, LPCWSTR lpszName, LPCWSTR lpszPrefix) {
  if (!lpszName) return -1;
  std::wstring text = lpszPrefix ? lpszPrefix : L"";
  text += lpszName;
  return KTPSkinSchemaNameMaps()->Lookup(pTable, text.c_str());
}

int KTPSkinLookupNamePair(const KTP_SKINNAMEVALUE* pTable, LPCWSTR lpszFirst, LPCWSTR lpszSecond) {
  if (!lpszFirst || !lpszSecond) return -1;
  std::wstring text = lpszFirst;
  text += L'_';
  text += lpszSecond;
  return KTPSkinSchemaNameMaps()->Lookup(pTable, text.c_str());
}

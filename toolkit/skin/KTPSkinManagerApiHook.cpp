/*
 * Keeps a list of module names and tells whether a file name or a loaded module matches one.
 * Additions lock the list exclusively, while the queries share the lock. The query by handle
 * resolves the module's path, tries the name test on it, and only then asks the loader about each
 * plain name.
 */
#include "toolkit/skin/KTPSkinManagerApiHook.h"

#include <mutex>

namespace {

wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

LPCWSTR FilePart(LPCWSTR lpszPath) {
  LPCWSTR lpszName = lpszPath;
  for (LPCWSTR p = lpszPath; *p; ++p)
    if (*p == L'\\' || *p == L'/') lpszName = p + 1;
  return lpszName;
}

bool PrefixMatches(const std::wstring& prefix, LPCWSTR lpszName) {
  for (size_t i = 0; i < prefix.size(); ++i) {
    // The terminator test keeps a short name from being read past its end: prefix "comc" against
    // "com" fails at index 3.
    if (lpszName[i] == L'\0' || FoldAscii(prefix[i]) != FoldAscii(lpszName[i])) return false;
  }
  return true;
}

bool SameName(const std::wstring& name, LPCWSTR lpszName) {
  return ::CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), lpszName, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

void CKTPSkinManagerLegacyApiHook::ExcludeModule(LPCWSTR lpszModule, BOOL bWin9xOnly) {
  if (!lpszModule) return;
  std::unique_lock<std::shared_mutex> guard(m_lock);
  m_arrExcluded.push_back({lpszModule, bWin9xOnly});
}

int CKTPSkinManagerLegacyApiHook::GetExcludedCount() const {
  std::shared_lock<std::shared_mutex> guard(m_lock);
  return static_cast<int>(m_arrExcluded.size());
}

BOOL CKTPSkinManagerLegacyApiHook::IsModuleNameExcluded(LPCWSTR lpszFileName) const {
  if (!lpszFileName) return FALSE;
  LPCWSTR lpszName = FilePart(lpszFileName);
  std::shared_lock<std::shared_mutex> guard(m_lock);
  for (const EXCLUDEDMODULE& entry : m_arrExcluded) {
    // back() below needs a non-empty string.
    if (entry.bWin9xOnly || entry.strModule.empty()) continue;
    if (entry.strModule.back() == L'*') {
      const std::wstring prefix = entry.strModule.substr(0, entry.strModule.size() - 1);
      // A lone "*" leaves an empty prefix, which would match every module.
      if (!prefix.empty() && PrefixMatches(prefix, lpszName)) return TRUE;
    } else if (SameName(entry.strModule, lpszName)) {
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CKTPSkinManagerLegacyApiHook::IsModuleExcluded(HMODULE hModule) const {
  if (!hModule) return FALSE;
  wchar_t path[MAX_PATH] = {};
  if (!::GetModuleFileNameW(hModule, path, MAX_PATH)) return FALSE;
  // This runs before the lock below is taken, because it locks m_lock itself and one thread must
  // not lock a shared_mutex twice.
  if (IsModuleNameExcluded(path)) return TRUE;
  // A name without "*" may omit the extension, as GetModuleHandle allows.
  std::shared_lock<std::shared_mutex> guard(m_lock);
  for (const EXCLUDEDMODULE& entry : m_arrExcluded) {
    if (entry.bWin9xOnly || entry.strModule.empty() || entry.strModule.back() == L'*') continue;
    if (::GetModuleHandleW(entry.strModule.c_str()) == hModule) return TRUE;
  }
  return FALSE;
}

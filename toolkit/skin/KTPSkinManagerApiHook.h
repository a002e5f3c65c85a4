#pragma once
// The skin's API hook: which modules' import tables it leaves unpatched.
//
// ExcludeModule adds a module name; a trailing "*" makes it a prefix pattern
// on the module's file name (the part after the last backslash), letters
// compared without case; a lone "*" excludes nothing. A name without "*"
// excludes the module of that name (compared without case, as the loader
// does). An exclusion only affects patching that happens after it.
// Thread-safe.

#include <windows.h>

#include <shared_mutex>
#include <string>
#include <vector>

class CKTPSkinManagerLegacyApiHook {
 public:
  CKTPSkinManagerLegacyApiHook() = default;
  CKTPSkinManagerLegacyApiHook(const CKTPSkinManagerLegacyApiHook&) = delete;
  CKTPSkinManagerLegacyApiHook& operator=(const CKTPSkinManagerLegacyApiHook&) = delete;

  // bWin9xOnly entries count only on the Windows 9x platform, that is never.
  void ExcludeModule(LPCWSTR lpszModule, BOOL bWin9xOnly);
  BOOL IsModuleExcluded(HMODULE hModule) const;
  // The same test for a module file name (with or without its folder).
  BOOL IsModuleNameExcluded(LPCWSTR lpszFileName) const;
  int GetExcludedCount() const;

 private:
  struct EXCLUDEDMODULE {
    std::wstring strModule;
    BOOL bWin9xOnly;
  };
  mutable std::shared_mutex m_lock;
  std::vector<EXCLUDEDMODULE> m_arrExcluded;
};

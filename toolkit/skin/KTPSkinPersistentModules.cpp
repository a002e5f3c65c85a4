#include "toolkit/skin/KTPSkinPersistentModules.h"

#include <string>
#include <utility>
#include <vector>

#include "toolkit/skin/KTPSkinPeImage.h"

namespace {

SRWLOCK g_cacheLock = SRWLOCK_INIT;
// Never destroyed: the answers are asked for by redirected loader calls
// that may run while the process ends.
std::vector<std::pair<HMODULE, BOOL>>& Cache() {
  static auto* pCache = new std::vector<std::pair<HMODULE, BOOL>>;
  return *pCache;
}

BOOL IsImportedBy(HMODULE hModule, HMODULE hTarget, std::vector<std::string>& visited) {
  CKTPSkinPeImage image(hModule);
  if (!image.IsValid()) return FALSE;
  BOOL bFound = FALSE;
  image.ForEachImportedDll([&](LPCSTR lpszDll) {
    for (const std::string& name : visited)
      if (KTPSkinSameAsciiNoCase(name.c_str(), lpszDll)) return TRUE;
    visited.emplace_back(lpszDll);
    HMODULE hImported = ::GetModuleHandleA(lpszDll);
    if (!hImported) return TRUE;
    if (hImported == hTarget || IsImportedBy(hImported, hTarget, visited)) {
      bFound = TRUE;
      return FALSE;
    }
    return TRUE;
  });
  return bFound;
}

}  // namespace

BOOL KTPSkinIsPersistentModule(HMODULE hModule) {
  if (!hModule) return FALSE;
  const HMODULE hProgram = ::GetModuleHandleW(nullptr);
  if (hModule == hProgram) return TRUE;
  ::AcquireSRWLockShared(&g_cacheLock);
  for (const auto& [h, bPersistent] : Cache()) {
    if (h == hModule) {
      const BOOL bAnswer = bPersistent;
      ::ReleaseSRWLockShared(&g_cacheLock);
      return bAnswer;
    }
  }
  ::ReleaseSRWLockShared(&g_cacheLock);

  std::vector<std::string> visited;
  const BOOL bPersistent = IsImportedBy(hProgram, hModule, visited);
  // Both answers stay true: the modules the imports reach are all loaded
  // before the program runs and never go, so an address that held another
  // module can never hold one of them later.
  ::AcquireSRWLockExclusive(&g_cacheLock);
  Cache().emplace_back(hModule, bPersistent);
  ::ReleaseSRWLockExclusive(&g_cacheLock);
  return bPersistent;
}

#include "toolkit/skin/redirect/KTPSkinPersistentModules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/skin/redirect/KTPSkinPeImage.h"

namespace {

// Every module the program's import tables reach, directly or through other
// modules' imports. The loader brings them all in before the program runs and
// none of them ever goes, so the set is walked once, on the first question.
// Never destroyed: redirected loader calls may ask while the process ends.
const std::vector<HMODULE>& PersistentModules() {
  static const std::vector<HMODULE>* pModules = [] {
    auto* pResult = new std::vector<HMODULE>{::GetModuleHandleW(nullptr)};
    std::vector<std::string> visited;
    std::vector<HMODULE> pending = *pResult;
    while (!pending.empty()) {
      const HMODULE hModule = pending.back();
      pending.pop_back();
      CKTPSkinPeImage image(hModule);
      if (!image.IsValid()) continue;
      image.ForEachImportedDll([&](LPCSTR lpszDll) {
        for (const std::string& name : visited)
          if (KTPSkinSameAsciiNoCase(name.c_str(), lpszDll)) return TRUE;
        visited.emplace_back(lpszDll);
        const HMODULE hImported = ::GetModuleHandleA(lpszDll);
        if (hImported && std::find(pResult->begin(), pResult->end(), hImported) == pResult->end()) {
          pResult->push_back(hImported);
          pending.push_back(hImported);
        }
        return TRUE;
      });
    }
    return pResult;
  }();
  return *pModules;
}

}  // namespace

BOOL KTPSkinIsPersistentModule(HMODULE hModule) {
  if (!hModule) return FALSE;
  const std::vector<HMODULE>& modules = PersistentModules();
  return std::find(modules.begin(), modules.end(), hModule) != modules.end();
}

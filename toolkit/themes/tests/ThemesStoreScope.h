#pragma once
// The process-wide resource-image store holding a module's named INI text
// while the scope lives, and emptied (every painter back on its defaults)
// after. For tests of the looks that read a generated or written style.
#include <windows.h>

#include "toolkit/common/images/KTPResourceImages.h"

namespace themes_test {

class StoreScope {
 public:
  StoreScope(HMODULE hModule, const wchar_t* pszIni)
      : m_bLoaded(KTPResourceImages()->SetHandle(hModule, pszIni) != FALSE) {}
  ~StoreScope() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  StoreScope(const StoreScope&) = delete;
  StoreScope& operator=(const StoreScope&) = delete;
  bool IsLoaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded;
};

}  // namespace themes_test

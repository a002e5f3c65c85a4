#include "toolkit/skin/redirect/KTPSkinModuleRange.h"

#include <memory>

#include "toolkit/common/system/KTPSystemVersion.h"

CKTPModuleRange::CKTPModuleRange(LPCWSTR lpszModule) : m_strModule(lpszModule) {}

BOOL CKTPModuleRange::Contains(const void* pAddress, CKTPSkinManagerModuleList** ppList) {
  CKTPLockGuard guard(m_cs);
  // Asks the loader, never the cached base's memory: the module may have
  // been unloaded since, leaving nothing mapped there.
  if (!m_module.GetModuleHandle(m_strModule)) {
    m_info = {};
    return FALSE;
  }
  const HMODULE hModule = m_module.GetHandle();
  if (!m_info.lpBaseOfDll || m_info.hModule != hModule) {
    m_info = {};
    if (ppList) {
      if (!*ppList) *ppList = new CKTPSkinManagerModuleList(::GetCurrentProcessId(), FALSE);
      (*ppList)->GetModuleInformation(hModule, &m_info);
    }
    if (!m_info.hModule) m_info.hModule = hModule;
    if (!m_info.lpBaseOfDll) m_info.lpBaseOfDll = hModule;
  }
  const ULONG_PTR nBase = reinterpret_cast<ULONG_PTR>(m_info.lpBaseOfDll);
  const ULONG_PTR nAddress = reinterpret_cast<ULONG_PTR>(pAddress);
  return nBase != 0 && nBase < nAddress && nAddress - nBase < m_info.SizeOfImage;
}

namespace {

// The version object, or null once the toolkit has shut its singletons down.
CKTPSystemVersion* SystemVersion() {
  try {
    return KTPSystemVersion();
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

// Process-wide records, made on first use and kept to process exit (the
// attach test may run while the toolkit shuts down).
CKTPModuleRange& Range(int nIndex) {
  static CKTPModuleRange* const pRanges[] = {
      new CKTPModuleRange(L"USER32.DLL"),  new CKTPModuleRange(L"COMCTL32.DLL"),
      new CKTPModuleRange(L"NTDLL.DLL"),   new CKTPModuleRange(L"APPHELP.DLL"),
      new CKTPModuleRange(L"APPHELP.DLL"),  // the compatibility-layer test's own record
  };
  return *pRanges[nIndex];
}

}  // namespace

BOOL KTPSkinIsSystemModuleAddress(const void* pAddress) {
  // The system's procedure handles: on x64 they look like 0x00000000FFFFxxxx,
  // so the whole pointer is compared, not only its bits 16 to 31.
  if ((reinterpret_cast<ULONG_PTR>(pAddress) >> 16) == 0xFFFF) return TRUE;
  CKTPSkinManagerModuleList* pList = nullptr;
  CKTPSystemVersion* pVersion = SystemVersion();
  BOOL bResult = Range(0).Contains(pAddress, &pList) || Range(1).Contains(pAddress, &pList) ||
                 (pVersion && pVersion->IsWinXPOrGreater() && Range(2).Contains(pAddress, &pList)) ||
                 (pVersion && pVersion->IsWin7OrGreater() && Range(3).Contains(pAddress, &pList));
  delete pList;
  return bResult;
}

BOOL KTPSkinIsAppHelpAddress(const void* pAddress) {
  CKTPSystemVersion* pVersion = SystemVersion();
  if (!pVersion || !pVersion->IsWin7OrGreater()) return FALSE;
  CKTPSkinManagerModuleList* pList = nullptr;
  const BOOL bResult = Range(4).Contains(pAddress, &pList);
  delete pList;
  return bResult;
}

/*
 * Ties an object to one DLL and looks up its exports. The module is either borrowed from the
 * process (found) or held by a reference of its own (loaded), and m_state decides whether Free
 * gives it back. A borrowed module can be unloaded by others, so GetProc and GetVersion go through
 * StillValid before using the handle.
 */
#include "toolkit/common/system/KTPModuleHandle.h"

#include <shlwapi.h>

#include <cwchar>

#include "toolkit/common/system/KTPSystemLibrary.h"

namespace {

bool EndsWithNoCase(LPCWSTR lpszPath, LPCWSTR lpszName) {
  const size_t nPath = std::wcslen(lpszPath), nName = std::wcslen(lpszName);
  // The length test comes first, since a name longer than the path would put the start of the
  // comparison before the buffer.
  return nName <= nPath && ::CompareStringOrdinal(lpszPath + nPath - nName, static_cast<int>(nName), lpszName,
                                                  static_cast<int>(nName), TRUE) == CSTR_EQUAL;
}

}  // namespace

BOOL CKTPModuleHandle::IsSameModule(LPCWSTR lpszModuleName) const {
  if (!m_hModule || !lpszModuleName) return FALSE;
  wchar_t szPath[MAX_PATH + 1] = {};
  if (!::GetModuleFileNameW(m_hModule, szPath, MAX_PATH + 1)) return FALSE;
  return EndsWithNoCase(szPath, lpszModuleName);
}

BOOL CKTPModuleHandle::BindImpl(LPCWSTR lpszModuleName, BOOL bMayLoad) {
  if (!lpszModuleName) return FALSE;
  if (m_hModule && IsSameModule(lpszModuleName)) {
    if (m_state == loaded) return TRUE;
    // A borrowed handle must also still match the name it was bound under.
    if (m_state == found && IsSameModule(m_strName)) return TRUE;
  }
  Free();
  // GetModuleHandleW adds no reference, hence the separate state that Free does not pass to
  // FreeLibrary.
  m_hModule = ::GetModuleHandleW(lpszModuleName);
  if (m_hModule) {
    m_state = found;
  } else if (bMayLoad && (m_hModule = KTPLoadSystemLibrary(lpszModuleName)) != nullptr) {
    m_state = loaded;
  } else {
    return FALSE;
  }
  m_strName = lpszModuleName;
  return TRUE;
}

BOOL CKTPModuleHandle::Bind(LPCWSTR lpszModuleName) { return BindImpl(lpszModuleName, TRUE); }

BOOL CKTPModuleHandle::GetModuleHandle(LPCWSTR lpszModuleName) { return BindImpl(lpszModuleName, FALSE); }

BOOL CKTPModuleHandle::LoadLibrary(LPCWSTR lpszModuleName) {
  if (!lpszModuleName) return FALSE;
  // A borrowed module is not enough here: it is dropped and loaded again, so that this object
  // holds a reference.
  if (m_state == loaded && IsSameModule(lpszModuleName)) return TRUE;
  Free();
  m_hModule = KTPLoadSystemLibrary(lpszModuleName);
  if (!m_hModule) return FALSE;
  m_state = loaded;
  m_strName = lpszModuleName;
  return TRUE;
}

BOOL CKTPModuleHandle::StillValid() {
  if (m_state == unbound) return FALSE;
  if (m_state == found && !IsSameModule(m_strName)) {
    // Unloaded behind our back; its address may now hold another module.
    Free();
    return FALSE;
  }
  return TRUE;
}

BOOL CKTPModuleHandle::GetProc(FARPROC& pfn, LPCSTR lpszProcName, DWORD dwMinVersion) {
  pfn = nullptr;
  if (!StillValid()) return FALSE;
  if (dwMinVersion != 0) {
    const DWORD dwVersion = GetVersion();
    // The major version is in the high word and is compared first: 5.82 fails a minimum of 6.0. A
    // module reporting no version counts as 0 and fails any minimum.
    if (HIWORD(dwVersion) < HIWORD(dwMinVersion) ||
        (HIWORD(dwVersion) == HIWORD(dwMinVersion) && LOWORD(dwVersion) < LOWORD(dwMinVersion)))
      return FALSE;
  }
  pfn = ::GetProcAddress(m_hModule, lpszProcName);
  return pfn != nullptr;
}

DWORD CKTPModuleHandle::GetVersion() {
  if (!StillValid()) return 0;
  if (!m_bVersionRead) {
    // Set before the query, so a module without DllGetVersion is asked only once.
    m_bVersionRead = TRUE;
    using DllGetVersionFn = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
    auto pfn =
        reinterpret_cast<DllGetVersionFn>(reinterpret_cast<void (*)()>(::GetProcAddress(m_hModule, "DllGetVersion")));
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info);
    if (pfn && SUCCEEDED(pfn(&info))) m_dwVersion = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
  }
  return m_dwVersion;
}

void CKTPModuleHandle::Free() {
  if (m_state == loaded && m_hModule) ::FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_state = unbound;
  m_strName.Empty();
  // The cached version belongs to the old module and must not carry over to the next one bound.
  m_dwVersion = 0;
  m_bVersionRead = FALSE;
}

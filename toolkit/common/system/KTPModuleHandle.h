#pragma once
// An owned handle to a system library, for binding optional functions.
//
// Bind takes the module the process already has, else loads it - from the
// system folder only (KTPSystemLibrary.h). A module found already loaded is
// not owned: before each use the binding checks that the handle still names
// a module of that file name (it may have been unloaded and its address
// reused), and frees the binding otherwise. Only a module this object loaded
// is freed by it. One owner, one thread.

#include <windows.h>

#include "platform/platform.h"

class CKTPModuleHandle {
 public:
  enum State { unbound = 0, found = 1, loaded = 2 };

  CKTPModuleHandle() = default;
  explicit CKTPModuleHandle(LPCWSTR lpszModuleName) { Bind(lpszModuleName); }
  virtual ~CKTPModuleHandle() { Free(); }
  CKTPModuleHandle(const CKTPModuleHandle&) = delete;
  CKTPModuleHandle& operator=(const CKTPModuleHandle&) = delete;

  BOOL Bind(LPCWSTR lpszModuleName);
  // As Bind, but never loads.
  BOOL GetModuleHandle(LPCWSTR lpszModuleName);
  BOOL LoadLibrary(LPCWSTR lpszModuleName);
  // Stores the function (null when missing, or when the module's version is
  // below dwMinVersion = MAKELONG(minor, major)); TRUE when found.
  template <class Fn>
  BOOL GetProcAddress(Fn* ppfn, LPCSTR lpszProcName, DWORD dwMinVersion = 0) {
    FARPROC pfn = nullptr;
    const BOOL bFound = GetProc(pfn, lpszProcName, dwMinVersion);
    *ppfn = reinterpret_cast<Fn>(pfn);
    return bFound;
  }
  // MAKELONG(minor, major) from the module's DllGetVersion; 0 without one.
  DWORD GetVersion();
  void Free();
  // The bound module's file name ends with this name (case-insensitive).
  BOOL IsSameModule(LPCWSTR lpszModuleName) const;

  HMODULE GetHandle() const { return m_hModule; }
  operator HMODULE() const { return m_hModule; }
  State GetState() const { return m_state; }

 private:
  BOOL BindImpl(LPCWSTR lpszModuleName, BOOL bMayLoad);
  BOOL StillValid();
  BOOL GetProc(FARPROC& pfn, LPCSTR lpszProcName, DWORD dwMinVersion);

  CString m_strName;
  HMODULE m_hModule = nullptr;
  State m_state = unbound;
  DWORD m_dwVersion = 0;
  BOOL m_bVersionRead = FALSE;
};

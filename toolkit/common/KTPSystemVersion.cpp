/*
 * Answers version questions by calling functions looked up in the system's own DLLs. Each answer
 * sits in a function-local static, so the query runs on the first call only.
 */
#include "toolkit/common/KTPSystemVersion.h"

#include <shlwapi.h>

#include "toolkit/common/KTPSystemLibrary.h"

DWORD CKTPSystemVersion::GetComCtlVersion() {
  static const DWORD dwVersion = [] {
    DWORD dw = 0;
    // The copy the process already uses (the manifest may pick version 6),
    // else the system folder's.
    HMODULE hLoaded = ::GetModuleHandleW(L"comctl32.dll");
    HMODULE hModule = hLoaded ? hLoaded : KTPLoadSystemLibrary(L"comctl32.dll");
    if (hModule) {
      using DllGetVersionFn = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
      auto pfn = reinterpret_cast<DllGetVersionFn>(
          reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "DllGetVersion")));
      DLLVERSIONINFO info{};
      info.cbSize = sizeof(info);
      // The major version goes in the high word, so results compare as plain numbers: 6.0 gives
      // 0x60000, above 0x40000 for 4.0.
      if (pfn && SUCCEEDED(pfn(&info))) dw = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
      // GetModuleHandleW adds no reference, so only a copy loaded here is freed.
      if (!hLoaded) ::FreeLibrary(hModule);
    }
    return dw ? dw : 0x40000u;
  }();
  return dwVersion;
}

BOOL CKTPSystemVersion::IsWin10OrGreater() {
  static const BOOL bWin10 = [] {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE hNtdll = ::GetModuleHandleW(L"ntdll.dll");
    auto pfn = hNtdll ? reinterpret_cast<RtlGetVersionFn>(
                            reinterpret_cast<void (*)()>(::GetProcAddress(hNtdll, "RtlGetVersion")))
                      : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // Zero is the success status; a missing function or a failed call counts as FALSE.
    return pfn && pfn(&info) == 0 && info.dwMajorVersion > 9 ? TRUE : FALSE;
  }();
  return bWin10;
}

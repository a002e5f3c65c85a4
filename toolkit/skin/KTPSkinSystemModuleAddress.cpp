#include "toolkit/skin/KTPSkinSystemModuleAddress.h"

#include <cwchar>

namespace {

// The modules whose procedures are the system's; compared with the loaded
// module's file name, so that a side-by-side COMCTL32 counts as well.
const wchar_t* const kSystemModules[] = {L"USER32.DLL", L"COMCTL32.DLL", L"NTDLL.DLL", L"APPHELP.DLL"};

BOOL IsProcedureHandle(ULONG_PTR value) {
  // A procedure handle of the system, not an address: on 64-bit Windows the
  // upper half is zero, so the whole value is tested, never its low 32 bits
  // alone (an address whose bits 16 to 31 happen to be set is no handle).
  return (value & ~static_cast<ULONG_PTR>(0xFFFF)) == 0xFFFF0000u;
}

}  // namespace

BOOL KTPSkinIsSystemModuleAddress(const void* pAddress) {
  const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(pAddress);
  if (value == 0) return FALSE;
  if (IsProcedureHandle(value)) return TRUE;

  HMODULE hModule = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(pAddress), &hModule) ||
      !hModule)
    return FALSE;
  // The module's base is not inside it: the lower bound is strict.
  if (reinterpret_cast<ULONG_PTR>(hModule) == value) return FALSE;
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD nLength = ::GetModuleFileNameW(hModule, path, MAX_PATH);
  if (nLength == 0 || nLength >= MAX_PATH) return FALSE;
  const wchar_t* pszName = std::wcsrchr(path, L'\\');
  pszName = pszName ? pszName + 1 : path;
  for (const wchar_t* pszSystem : kSystemModules)
    if (::CompareStringOrdinal(pszName, -1, pszSystem, -1, TRUE) == CSTR_EQUAL) return TRUE;
  return FALSE;
}

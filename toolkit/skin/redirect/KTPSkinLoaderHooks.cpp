/*
 * Replaces the loader calls of patched modules, so that modules which come and go are patched and
 * unpatched in step, and functions looked up at run time lead to the replacements too. A load goes
 * to the system first and is then counted and patched; a free is counted and unpatched first and
 * then goes to the system. The GetModuleHandle family may answer a request for uxtheme.dll with a
 * substitute handle, which the free and GetProcAddress replacements recognise. Except for
 * GetProcAddress, the replacements are templates over the hook id, so each calls the system entry
 * saved for its own row.
 */
#include "toolkit/skin/redirect/KTPSkinLoaderHooks.h"

#include <array>
#include <bit>
#include <utility>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/redirect/KTPSkinPeImage.h"

namespace {

using Function = CKTPSkinManagerLegacyApiFunction;

// Image bases are aligned to 64 KB, so set low bits mark a handle that LoadLibraryEx returned for
// a data-file or image-resource mapping: 0x10000001 & 3 = 1. Such a mapping is not run as code and
// has no imports to patch.
BOOL HasLowBits(HMODULE hModule) { return (reinterpret_cast<ULONG_PTR>(hModule) & 3) != 0; }

// Each thread's depth of redirected loads: only the outermost patches, so a
// module's DllMain loading others does not patch half-initialised modules.
DWORD LoadDepthIndex() {
  // Allocated once, on first use. A failed allocation is kept too, as TLS_OUT_OF_INDEXES, and not
  // tried again.
  static const DWORD dwIndex = ::TlsAlloc();
  return dwIndex;
}

class CLoadDepth {
 public:
  CLoadDepth() {
    // Without a slot the depth stays 0, which IsOutermost does not accept: loads still work, but
    // their modules are neither counted nor patched.
    if (LoadDepthIndex() == TLS_OUT_OF_INDEXES) return;
    // A new thread's slot reads 0, so its first load gets depth 1; a load made by that module's
    // DllMain gets 2.
    m_nDepth = static_cast<int>(reinterpret_cast<INT_PTR>(::TlsGetValue(LoadDepthIndex()))) + 1;
    ::TlsSetValue(LoadDepthIndex(), reinterpret_cast<void*>(static_cast<INT_PTR>(m_nDepth)));
  }
  ~CLoadDepth() {
    // Puts back the depth of the enclosing load. This relies on the objects of a thread ending in
    // reverse order, as locals do.
    if (m_nDepth > 0) ::TlsSetValue(LoadDepthIndex(), reinterpret_cast<void*>(static_cast<INT_PTR>(m_nDepth - 1)));
  }
  CLoadDepth(const CLoadDepth&) = delete;
  CLoadDepth& operator=(const CLoadDepth&) = delete;
  BOOL IsOutermost() const { return m_nDepth == 1; }

 private:
  int m_nDepth = 0;
};

// Keeps the caller's view of the system call's last error across our own
// bookkeeping.
class CKeepLastError {
 public:
  CKeepLastError() : m_dwError(::GetLastError()) {}
  ~CKeepLastError() { ::SetLastError(m_dwError); }
  CKeepLastError(const CKeepLastError&) = delete;
  CKeepLastError& operator=(const CKeepLastError&) = delete;

 private:
  DWORD m_dwError;
};

// Only the first counted reference patches; loading the same module again just raises the count.
void OnModuleLoadedImpl(HMODULE hModule) {
  // Declared first and so destroyed last: the error code is put back after installed has been
  // released.
  CKeepLastError keep;
  CKTPSkinInstalledHook installed;
  if (CKTPSkinManagerLegacyApiHook* pHook = installed.Get())
    if (pHook->AddModuleRef(hModule) == 1) pHook->HookModule(hModule);
}

// Only the last counted reference unpatches. The module is still mapped at this point, because the
// callers free it afterwards.
void OnModuleFreeingImpl(HMODULE hModule) {
  CKeepLastError keep;
  CKTPSkinInstalledHook installed;
  if (CKTPSkinManagerLegacyApiHook* pHook = installed.Get())
    if (pHook->ReleaseModuleRef(hModule) == 0) pHook->UnhookModule(hModule);
}

// The bookkeeping after a load and before a free: whatever fails in it, the
// system's own load or free goes ahead and its result stands (a module
// then stays unpatched, or patched until the next removal).
void OnModuleLoaded(HMODULE hModule) {
  KTPBarrier("OnModuleLoaded", ktpBarrierCallback, [&] { OnModuleLoadedImpl(hModule); });
}

void OnModuleFreeing(HMODULE hModule) {
  KTPBarrier("OnModuleFreeing", ktpBarrierCallback, [&] { OnModuleFreeingImpl(hModule); });
}

// A null handle is a failed load. The caller's depth object is still alive here, so a load made on
// this thread while patching gets depth 2 and starts no patching of its own.
void AfterLoad(HMODULE hModule, const CLoadDepth& depth) {
  if (hModule && !HasLowBits(hModule) && depth.IsOutermost()) OnModuleLoaded(hModule);
}

// Compares the whole string and folds only ASCII letters: "UxTheme.DLL" matches, while "uxtheme"
// or a full path does not. A shorter name fails at its terminator, before anything beyond it is
// read.
template <class Ch>
bool IsUxThemeName(const Ch* lpszName) {
  static const char kName[] = "uxtheme.dll";
  if (!lpszName) return false;
  size_t i = 0;
  for (; kName[i]; ++i) {
    Ch c = lpszName[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<Ch>(c - 'A' + 'a');
    if (c != static_cast<Ch>(kName[i])) return false;
  }
  return lpszName[i] == 0;
}

// The substitute handle is handed out only while a skin with colours is
// active and the visual-style functions really are redirected: without
// their replacements, code that binds them through the substitute would
// find nothing at all.
template <class Ch>
bool HandsOutSubstitute(const Function* pFunction, const Ch* lpszName) {
  // A null name, which asks for the program's own module, fails the name test and so goes to the
  // system.
  if (!CKTPSkinManagerLegacyApiHook::IsInstalled() || !pFunction->IsInstalled() || !IsUxThemeName(lpszName))
    return false;
  const Function* pOpenTheme = Function::GetPublished(kKTPSkinHookOpenThemeData);
  if (!pOpenTheme || !pOpenTheme->IsInstalled()) return false;
  CKTPSkinManager* pManager = KTPSkinManager();
  return pManager && pManager->IsEnabled() && (pManager->GetApplyOptions() & ktpSkinApplyColors) != 0;
}

// --- LoadLibrary ------------------------------------------------------------

template <int nId, class Ch>
HMODULE LoadLibraryImpl(const Ch* lpszName) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return nullptr;
  // Must exist before the system call: the module's DllMain runs inside that call, and its own
  // loads have to find the depth already raised.
  CLoadDepth depth;
  const HMODULE hModule = pFunction->System<HMODULE(WINAPI*)(const Ch*)>()(lpszName);
  AfterLoad(hModule, depth);
  return hModule;
}

template <int nId, class Ch>
HMODULE LoadLibraryExImpl(const Ch* lpszName, HANDLE hFile, DWORD dwFlags) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return nullptr;
  CLoadDepth depth;
  const HMODULE hModule = pFunction->System<HMODULE(WINAPI*)(const Ch*, HANDLE, DWORD)>()(lpszName, hFile, dwFlags);
  // With a data-file flag the handle carries low bits, and AfterLoad leaves it alone.
  AfterLoad(hModule, depth);
  return hModule;
}

// --- FreeLibrary ------------------------------------------------------------

template <int nId>
BOOL FreeLibraryImpl(HMODULE hModule) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return FALSE;
  // The substitute came with a "reference" from GetModuleHandleEx; it names
  // no image, so the system must never see it.
  if (hModule == KTP_UXTHEME_SUBSTITUTE_HANDLE) return TRUE;
  // Comes before the system call, since after it the image may be unmapped and its patched slots
  // gone.
  if (hModule && !HasLowBits(hModule)) OnModuleFreeing(hModule);
  return pFunction->System<BOOL(WINAPI*)(HMODULE)>()(hModule);
}

template <int nId>
void FreeLibraryAndExitThreadImpl(HMODULE hModule, DWORD dwExitCode) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return;
  // ExitThread does not return, so the substitute gets no further than this line.
  if (hModule == KTP_UXTHEME_SUBSTITUTE_HANDLE) ::ExitThread(dwExitCode);
  if (hModule && !HasLowBits(hModule)) OnModuleFreeing(hModule);
  // This call does not return either, so the bookkeeping has to be finished before it.
  pFunction->System<void(WINAPI*)(HMODULE, DWORD)>()(hModule, dwExitCode);
}

// --- GetProcAddress ---------------------------------------------------------

FARPROC GetProcAddressImpl(HMODULE hModule, LPCSTR lpszName) {
  Function* pFunction = KTPSkinHookFunction(kKTPSkinHookGetProcAddress);
  if (!pFunction) return nullptr;
  auto pfnSystem = pFunction->System<FARPROC(WINAPI*)(HMODULE, LPCSTR)>();
  // An ordinal travels as a number up to 0xFFFF in place of the pointer and must not be read as
  // text. A null name counts as ordinal 0.
  const bool bByOrdinal = reinterpret_cast<ULONG_PTR>(lpszName) <= 0xFFFF;

  if (hModule == KTP_UXTHEME_SUBSTITUTE_HANDLE) {
    if (!bByOrdinal && !CKTPSkinManagerLegacyApiHook::IsInstalling()) {
      CKTPSkinInstalledHook installed;
      if (CKTPSkinManagerLegacyApiHook* pHook = installed.Get())
        if (Function* pHooked = pHook->FindHookedFunction("UXTHEME.DLL", lpszName))
          return std::bit_cast<FARPROC>(pHooked->GetReplacement());
    }
    // Anything else resolves in the real library the substitute stands for.
    HMODULE hReal = nullptr;
    // Uses the saved system entry, because a redirected GetModuleHandleW could answer with the
    // substitute again.
    if (Function* pGetModule = Function::GetPublished(kKTPSkinHookGetModuleHandleW))
      if (pGetModule->GetSystemEntry()) hReal = pGetModule->System<HMODULE(WINAPI*)(LPCWSTR)>()(L"UXTHEME.DLL");
    // The real library is not loaded, or no saved entry exists to ask for it.
    if (!hReal) {
      ::SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
    return pfnSystem(hReal, lpszName);
  }

  // While the hooks are being installed a lookup yields the system's address, not a replacement.
  // Ordinals go straight through because replacements are found by name.
  if (CKTPSkinManagerLegacyApiHook::IsInstalling() || bByOrdinal || !hModule) return pfnSystem(hModule, lpszName);

  char szPath[MAX_PATH] = {};
  if (::GetModuleFileNameA(hModule, szPath, MAX_PATH) == 0) return pfnSystem(hModule, lpszName);
  LPCSTR lpszFile = szPath;
  for (LPCSTR p = szPath; *p; ++p)
    if (*p == '\\' || *p == '/') lpszFile = p + 1;
  // The real visual-style functions stay reachable for those who ask the
  // real library (the skin itself draws with them).
  if (IsUxThemeName(lpszFile)) return pfnSystem(hModule, lpszName);
  {
    // The enclosing block ends before the system call below, so that keep cannot overwrite the
    // error code which that call leaves for the caller.
    CKeepLastError keep;
    CKTPSkinInstalledHook installed;
    if (CKTPSkinManagerLegacyApiHook* pHook = installed.Get())
      if (Function* pHooked = pHook->FindHookedFunction(lpszFile, lpszName))
        if (pHooked->GetReplacement()) return std::bit_cast<FARPROC>(pHooked->GetReplacement());
  }
  return pfnSystem(hModule, lpszName);
}

// --- GetModuleHandle --------------------------------------------------------

template <int nId, class Ch>
HMODULE GetModuleHandleImpl(const Ch* lpszName) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return nullptr;
  if (HandsOutSubstitute(pFunction, lpszName)) return KTP_UXTHEME_SUBSTITUTE_HANDLE;
  return pFunction->System<HMODULE(WINAPI*)(const Ch*)>()(lpszName);
}

template <int nId, class Ch>
BOOL GetModuleHandleExImpl(DWORD dwFlags, const Ch* lpszName, HMODULE* phModule) {
  // The flag is tested before the name, because the comparison would otherwise read characters
  // from a code address. A null phModule is left for the system to judge.
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return FALSE;
  // With FROM_ADDRESS the "name" is a code address, not text to compare.
  if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) && phModule && HandsOutSubstitute(pFunction, lpszName)) {
    *phModule = KTP_UXTHEME_SUBSTITUTE_HANDLE;
    return TRUE;
  }
  return pFunction->System<BOOL(WINAPI*)(DWORD, const Ch*, HMODULE*)>()(dwFlags, lpszName, phModule);
}

// --- The replacements: nothing the bookkeeping raises reaches the caller ----

template <int nId, class Ch>
HMODULE WINAPI LoadLibraryHook(const Ch* lpszName) {
  return KTPBarrier("LoadLibrary", ktpBarrierRedirected, nullptr, [&] { return LoadLibraryImpl<nId, Ch>(lpszName); });
}

template <int nId, class Ch>
HMODULE WINAPI LoadLibraryExHook(const Ch* lpszName, HANDLE hFile, DWORD dwFlags) {
  return KTPBarrier("LoadLibraryEx", ktpBarrierRedirected, nullptr,
                    [&] { return LoadLibraryExImpl<nId, Ch>(lpszName, hFile, dwFlags); });
}

template <int nId>
BOOL WINAPI FreeLibraryHook(HMODULE hModule) {
  return KTPBarrier("FreeLibrary", ktpBarrierRedirected, FALSE, [&] { return FreeLibraryImpl<nId>(hModule); });
}

template <int nId>
void WINAPI FreeLibraryAndExitThreadHook(HMODULE hModule, DWORD dwExitCode) {
  // With no result to return, the barrier takes no failure value here.
  KTPBarrier("FreeLibraryAndExitThread", ktpBarrierRedirected,
             [&] { FreeLibraryAndExitThreadImpl<nId>(hModule, dwExitCode); });
}

FARPROC WINAPI GetProcAddressHook(HMODULE hModule, LPCSTR lpszName) {
  return KTPBarrier("GetProcAddress", ktpBarrierRedirected, nullptr,
                    [&] { return GetProcAddressImpl(hModule, lpszName); });
}

template <int nId, class Ch>
HMODULE WINAPI GetModuleHandleHook(const Ch* lpszName) {
  return KTPBarrier("GetModuleHandle", ktpBarrierRedirected, nullptr,
                    [&] { return GetModuleHandleImpl<nId, Ch>(lpszName); });
}

template <int nId, class Ch>
BOOL WINAPI GetModuleHandleExHook(DWORD dwFlags, const Ch* lpszName, HMODULE* phModule) {
  return KTPBarrier("GetModuleHandleEx", ktpBarrierRedirected, FALSE,
                    [&] { return GetModuleHandleExImpl<nId, Ch>(dwFlags, lpszName, phModule); });
}

// --- The table of replacements by id --------------------------------------

template <int nId>
void* ReplacementFor() {
  // The quotient selects the function, in the order of kLoaderFunctions, and the whole id stays in
  // the template argument. Id 27 gives 27 / 8 = 3, so LoadLibraryExHook<27, wchar_t>, which calls
  // the entry saved for row 27. GetProcAddressHook uses the entry of id 48 whichever module's slot
  // led to it.
  constexpr int nKind = nId / 8;
  if constexpr (nKind == 0)
    return std::bit_cast<void*>(&LoadLibraryHook<nId, char>);
  else if constexpr (nKind == 1)
    return std::bit_cast<void*>(&LoadLibraryHook<nId, wchar_t>);
  else if constexpr (nKind == 2)
    return std::bit_cast<void*>(&LoadLibraryExHook<nId, char>);
  else if constexpr (nKind == 3)
    return std::bit_cast<void*>(&LoadLibraryExHook<nId, wchar_t>);
  else if constexpr (nKind == 4)
    return std::bit_cast<void*>(&FreeLibraryHook<nId>);
  else if constexpr (nKind == 5)
    return std::bit_cast<void*>(&FreeLibraryAndExitThreadHook<nId>);
  else if constexpr (nKind == 6)
    return std::bit_cast<void*>(&GetProcAddressHook);  // one body for all eight
  else if constexpr (nKind == 7)
    return std::bit_cast<void*>(&GetModuleHandleHook<nId, char>);
  else if constexpr (nKind == 8)
    return std::bit_cast<void*>(&GetModuleHandleHook<nId, wchar_t>);
  else if constexpr (nKind == 9)
    return std::bit_cast<void*>(&GetModuleHandleExHook<nId, char>);
  else
    return std::bit_cast<void*>(&GetModuleHandleExHook<nId, wchar_t>);
}

// Expands in index order, so element i is the replacement for hook id i.
template <size_t... I>
std::array<void*, sizeof...(I)> MakeReplacements(std::index_sequence<I...>) {
  return {ReplacementFor<static_cast<int>(I)>()...};
}

}  // namespace

// The 88 is eleven functions times eight modules and must follow the table's grid. An id outside
// it yields null, which the table's rows read as no replacement.
void* KTPSkinLoaderReplacement(int nId) {
  static const std::array<void*, 88> replacements = MakeReplacements(std::make_index_sequence<88>());
  return nId >= 0 && nId < 88 ? replacements[static_cast<size_t>(nId)] : nullptr;
}

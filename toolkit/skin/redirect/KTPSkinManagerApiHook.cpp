#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"

#include <bit>
#include <cstring>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerModuleList.h"
#include "toolkit/skin/redirect/KTPSkinModuleRange.h"
#include "toolkit/skin/redirect/KTPSkinPeImage.h"
#include "toolkit/skin/redirect/KTPSkinPersistentModules.h"
#include "toolkit/skin/redirect/KTPSkinThemeHooks.h"
#include "toolkit/skin/redirect/KTPSkinThreadHooks.h"

IMPLEMENT_DYNAMIC(CKTPSkinManagerApiHookBase, CObject)
IMPLEMENT_DYNAMIC(CKTPSkinManagerLegacyApiHook, CKTPSkinManagerApiHookBase)

namespace {

// Process-wide: one hook at a time is installed.
std::atomic<BOOL> g_bInstalled{FALSE};
std::atomic<BOOL> g_bInstalling{FALSE};
std::atomic<CKTPSkinManagerLegacyApiHook*> g_pInstalledHook{nullptr};
// Shared by every CKTPSkinInstalledHook guard; a destroyed hook passes
// through it exclusively once, after it stopped being the installed one.
SRWLOCK g_installedHookLifetime = SRWLOCK_INIT;

wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

LPCWSTR FilePart(LPCWSTR lpszPath) {
  LPCWSTR lpszName = lpszPath;
  for (LPCWSTR p = lpszPath; *p; ++p)
    if (*p == L'\\' || *p == L'/') lpszName = p + 1;
  return lpszName;
}

bool PrefixMatches(const std::wstring& prefix, LPCWSTR lpszName) {
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (lpszName[i] == L'\0' || FoldAscii(prefix[i]) != FoldAscii(lpszName[i])) return false;
  }
  return true;
}

bool SameName(const std::wstring& name, LPCWSTR lpszName) {
  return ::CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), lpszName, -1, TRUE) == CSTR_EQUAL;
}

bool IsPattern(const std::wstring& name) { return !name.empty() && name.back() == L'*'; }

// The name test of one entry against a file name (without folder).
bool NameMatches(const std::wstring& entry, LPCWSTR lpszName) {
  if (IsPattern(entry)) {
    const std::wstring prefix = entry.substr(0, entry.size() - 1);
    return !prefix.empty() && PrefixMatches(prefix, lpszName);
  }
  return SameName(entry, lpszName);
}

// Whether a name-or-pattern exclusion names the module at szPath: its file
// name (or prefix), and for plain names the other forms GetModuleHandle
// accepts, compared here rather than asked of the loader (whose look-up by
// name searches the disk): a full path, and a name without its extension.
bool EntryNamesModule(const std::wstring& entry, LPCWSTR lpszPath) {
  LPCWSTR lpszName = FilePart(lpszPath);
  if (NameMatches(entry, lpszName)) return true;
  if (IsPattern(entry)) return false;
  if (entry.find_first_of(L"\\/") != std::wstring::npos) return SameName(entry, lpszPath);
  return entry.find(L'.') == std::wstring::npos && SameName(entry + L".dll", lpszName);
}

template <class Fn>
Fn SavedOr(int nId, Fn pfnFallback) {
  if (CKTPSkinManagerLegacyApiFunction* pFunction = CKTPSkinManagerLegacyApiFunction::GetPublished(nId))
    if (pFunction->GetSystemEntry()) return pFunction->System<Fn>();
  return pfnFallback;
}

// A library named in an import directory, loaded from the system folder
// only: a bare name must never find a file planted beside the program.
HMODULE LoadSystemLibraryA(LPCSTR lpszModule) {
  wchar_t szName[MAX_PATH] = {};
  for (size_t i = 0; lpszModule[i]; ++i) {
    if (i + 1 >= MAX_PATH) return nullptr;
    szName[i] = static_cast<unsigned char>(lpszModule[i]);
  }
  auto pfnLoad = SavedOr(kKTPSkinHookLoadLibraryExW, &::LoadLibraryExW);
  return pfnLoad(szName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction.

namespace {
std::atomic<WNDPROC> g_pfnAfxWndProc{nullptr};
}  // namespace

CKTPSkinManagerApiHookBase::CKTPSkinManagerApiHookBase() {
  WNDPROC pfnNone = nullptr;
  g_pfnAfxWndProc.compare_exchange_strong(pfnNone, &AfxWndProc);
}

WNDPROC CKTPSkinManagerApiHookBase::GetAfxWndProc() { return g_pfnAfxWndProc.load(); }

CKTPSkinManagerLegacyApiHook::CKTPSkinManagerLegacyApiHook(NoDefaultExclusions) {
  CKTPSystemVersion* pVersion = KTPSystemVersion();
  m_bAppHelpLoaded = pVersion && pVersion->IsWin7OrGreater() && ::GetModuleHandleW(L"APPHELP.DLL") != nullptr;
}

CKTPSkinManagerLegacyApiHook::CKTPSkinManagerLegacyApiHook() : CKTPSkinManagerLegacyApiHook(NoDefaultExclusions{}) {
  AddDefaultExclusions();
}

void CKTPSkinManagerLegacyApiHook::AddDefaultExclusions() {
  ExcludeModule(L"SHLWAPI.DLL", TRUE);
  ExcludeModule(L"COMCTL32.DLL", TRUE);
  ExcludeModule(L"KERNEL32.DLL", FALSE);
  ExcludeModule(L"USER32.DLL", FALSE);
  ExcludeModule(L"GDI32.DLL", FALSE);
  ExcludeModule(L"WININET.DLL", FALSE);
  ExcludeModule(L"MSCTF.DLL", FALSE);
  ExcludeModule(L"ACLAYERS.DLL", FALSE);
}

CKTPSkinManagerLegacyApiHook::~CKTPSkinManagerLegacyApiHook() {
  // No redirected loader call may still be using this hook once it goes.
  CKTPSkinManagerLegacyApiHook* pThis = this;
  g_pInstalledHook.compare_exchange_strong(pThis, nullptr);
  ::AcquireSRWLockExclusive(&g_installedHookLifetime);
  ::ReleaseSRWLockExclusive(&g_installedHookLifetime);

  CKTPExclusiveLockGuard guard(*this);
  UnhookAll();
  // The slots are forgotten; the objects stay for replacements still
  // running elsewhere. (A second release pass here would give back the
  // installation's module references twice.)
  for (auto& slot : m_slots) slot.store(nullptr, std::memory_order_release);
}

// One pass over every module: the exclusion verdicts are kept for its
// length (exclusions cannot change meanwhile: that takes the hook's lock).
class CKTPSkinPassExclusions {
 public:
  explicit CKTPSkinPassExclusions(CKTPSkinManagerLegacyApiHook* pHook) : m_pHook(pHook) {
    m_pPrevious = m_pHook->m_pPassVerdicts;
    m_pHook->m_pPassVerdicts = &m_verdicts;
  }
  ~CKTPSkinPassExclusions() { m_pHook->m_pPassVerdicts = m_pPrevious; }
  CKTPSkinPassExclusions(const CKTPSkinPassExclusions&) = delete;
  CKTPSkinPassExclusions& operator=(const CKTPSkinPassExclusions&) = delete;

 private:
  CKTPSkinManagerLegacyApiHook* m_pHook;
  std::map<HMODULE, BOOL>* m_pPrevious = nullptr;
  std::map<HMODULE, BOOL> m_verdicts;
};

// ---------------------------------------------------------------------------
// Installation.

BOOL CKTPSkinManagerLegacyApiHook::IsInstalled() { return g_bInstalled.load(std::memory_order_acquire); }

BOOL CKTPSkinManagerLegacyApiHook::IsInstalling() { return g_bInstalling.load(std::memory_order_acquire); }

// The installation's process state for its length: whatever way it ends,
// the installing flag goes. One that did not finish leaves nothing behind -
// no patched slot, no counted reference, no installed hook - so the next
// InstallHooks starts afresh instead of finding "installing" for ever.
class CKTPSkinInstallingScope {
 public:
  explicit CKTPSkinInstallingScope(CKTPSkinManagerLegacyApiHook* pHook) : m_pHook(pHook) {
    g_bInstalling = TRUE;
    m_pHook->m_bInstalledByThis = TRUE;
    // Modules that the installation itself loads are patched through the
    // redirected loader functions as soon as those are in place.
    g_pInstalledHook = m_pHook;
  }
  ~CKTPSkinInstallingScope() {
    if (!m_bCompleted) {
      CKTPSkinManagerLegacyApiHook* pThis = m_pHook;
      g_pInstalledHook.compare_exchange_strong(pThis, nullptr);
      KTPBarrier("InstallHooks.Rollback", ktpBarrierCallback, [this] { m_pHook->RemoveAllHooks(FALSE); });
      m_pHook->m_bInstalledByThis = FALSE;
    }
    g_bInstalling = FALSE;
  }
  CKTPSkinInstallingScope(const CKTPSkinInstallingScope&) = delete;
  CKTPSkinInstallingScope& operator=(const CKTPSkinInstallingScope&) = delete;
  void Complete() {
    g_bInstalled = TRUE;
    m_bCompleted = true;
  }

 private:
  CKTPSkinManagerLegacyApiHook* m_pHook;
  bool m_bCompleted = false;
};

void CKTPSkinManagerLegacyApiHook::InstallHooks() {
  CKTPExclusiveLockGuard guard(*this);
  if (g_bInstalled || g_bInstalling) return;
  CKTPSkinInstallingScope installing(this);

  CKTPSkinManager* pManager = KTPSkinManager();
  const DWORD dwOptions = pManager ? pManager->GetApplyOptions() : 0;
  // Every row's function object first (a row whose library is not loaded
  // loads it here), then the modules, listed after those loads, each patched
  // for all the rows in one walk.
  CKTPSkinManagerLegacyApiFunction* functions[kKTPSkinHookCount] = {};
  const KTP_SKINAPIHOOK_ROW* pRows = KTPSkinApiHookTable();
  for (int nRow = 0; nRow < kKTPSkinHookCount; ++nRow) {
    const KTP_SKINAPIHOOK_ROW& row = pRows[nRow];
    m_bRowActive[row.nId] = FALSE;
    if (!row.pfnReplacement) continue;
    if (KTPSkinIsCreateThreadHook(row.nId) && !(pManager && pManager->hookThreadCreation)) continue;
    if (!KTPSkinOsPredicateHolds(row.predicate)) continue;
    if (row.dwMask != 0 && (row.dwMask & dwOptions) == 0) continue;
    m_bRowActive[row.nId] = TRUE;
    KTPFaultPoint("InstallHooks.Row");
    functions[nRow] = ResolveImport(row.nId, row.lpszModule, row.lpszFunction, row.pfnReplacement);
  }
  {
    CKTPSkinManagerModuleList list(::GetCurrentProcessId(), TRUE);
    list.LockModules(TRUE);
    RefreshExclusionHandles(&list);
    CKTPSkinPassExclusions passExclusions(this);
    try {
      CKTPSkinManagerLegacyApiFunction::HookAllModules(functions, kKTPSkinHookCount, &list);
    } catch (CException* e) {
      // Out of memory before the walk: the rows stay unpatched, as a row
      // whose lookup failed does.
      e->Delete();
    } catch (...) {
    }
    for (HMODULE hModule = list.GetFirstModule(); hModule; hModule = list.GetNextModule()) AddModuleRef(hModule);
    installing.Complete();
  }
}

void CKTPSkinManagerLegacyApiHook::ConnectWrapper(CKTPWinThemeWrapper* pWrapper) {
  if (!pWrapper) return;
  // The wrapper's own table, its visual-style entries the skin's
  // replacements: the toolkit's theme calls through it are answered by the
  // skin while one is active and by the system otherwise.
  pWrapper->CreatePrivateTable();
  const struct {
    int nSlot;
    void* pfnReplacement;
  } entries[] = {
      {CKTPWinThemeWrapper::kOpenThemeData, std::bit_cast<void*>(&KTPSkinOpenThemeDataHook)},
      {CKTPWinThemeWrapper::kDrawThemeBackground, std::bit_cast<void*>(&KTPSkinDrawThemeBackgroundHook)},
      {CKTPWinThemeWrapper::kCloseThemeData, std::bit_cast<void*>(&KTPSkinCloseThemeDataHook)},
      {CKTPWinThemeWrapper::kGetThemeColor, std::bit_cast<void*>(&KTPSkinGetThemeColorHook)},
      {CKTPWinThemeWrapper::kGetThemeInt, std::bit_cast<void*>(&KTPSkinGetThemeIntHook)},
      {CKTPWinThemeWrapper::kIsAppThemed, std::bit_cast<void*>(&KTPSkinIsAppThemedHook)},
      {CKTPWinThemeWrapper::kIsThemeActive, std::bit_cast<void*>(&KTPSkinIsThemeActiveHook)},
      {CKTPWinThemeWrapper::kGetCurrentThemeName, std::bit_cast<void*>(&KTPSkinGetCurrentThemeNameHook)},
      {CKTPWinThemeWrapper::kGetThemeSysBool, std::bit_cast<void*>(&KTPSkinGetThemeSysBoolHook)},
      {CKTPWinThemeWrapper::kGetThemeSysColor, std::bit_cast<void*>(&KTPSkinGetThemeSysColorHook)},
      {CKTPWinThemeWrapper::kGetThemePartSize, std::bit_cast<void*>(&KTPSkinGetThemePartSizeHook)},
  };
  for (const auto& entry : entries) pWrapper->SetTableEntry(entry.nSlot, std::bit_cast<FARPROC>(entry.pfnReplacement));

  // The replacements need their function objects (the saved system entry
  // points they fall back to), whatever the apply options and whether or
  // not the hooks are installed.
  static constexpr LPCSTR kThemeFunctions[] = {
      "OpenThemeData",   "DrawThemeBackground", "CloseThemeData",      "GetThemeColor",
      "GetThemeInt",     "IsAppThemed",         "IsThemeActive",       "GetCurrentThemeName",
      "GetThemeSysBool", "GetThemeSysColor",    "GetThemePartSize",
  };
  CKTPExclusiveLockGuard guard(*this);
  CKTPSkinManagerModuleList list(::GetCurrentProcessId(), TRUE);
  list.LockModules(TRUE);
  RefreshExclusionHandles(&list);
  CKTPSkinPassExclusions passExclusions(this);
  const KTP_SKINAPIHOOK_ROW* pRows = KTPSkinApiHookTable();
  for (int nIndex = 0; nIndex < 11; ++nIndex) {
    const int nId = kKTPSkinHookOpenThemeData + nIndex;
    void* pfnReplacement = nullptr;
    for (int nRow = 0; nRow < kKTPSkinHookCount && !pfnReplacement; ++nRow)
      if (pRows[nRow].nId == nId) pfnReplacement = pRows[nRow].pfnReplacement;
    HookImport(nId, "UXTHEME.DLL", kThemeFunctions[nIndex], pfnReplacement, &list);
  }
}

CKTPSkinManagerLegacyApiFunction* CKTPSkinManagerLegacyApiHook::HookImport(int nId, LPCSTR lpszModule,
                                                                           LPCSTR lpszFunction, void* pfnReplacement,
                                                                           CKTPSkinManagerModuleList* pList) {
  CKTPSkinManagerLegacyApiFunction* pFunction = ResolveImport(nId, lpszModule, lpszFunction, pfnReplacement);
  if (!pFunction) return nullptr;
  try {
    pFunction->HookAllModules(pList);
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  } catch (...) {
    return nullptr;
  }
  return pFunction;
}

CKTPSkinManagerLegacyApiFunction* CKTPSkinManagerLegacyApiHook::ResolveImport(int nId, LPCSTR lpszModule,
                                                                              LPCSTR lpszFunction,
                                                                              void* pfnReplacement) {
  if (!lpszModule || !lpszFunction) return nullptr;
  try {
    auto pfnGetModuleHandleA = SavedOr(kKTPSkinHookGetModuleHandleA, &::GetModuleHandleA);
    auto pfnGetProcAddress = SavedOr(kKTPSkinHookGetProcAddress, &::GetProcAddress);
    HMODULE hModule = pfnGetModuleHandleA(lpszModule);
    void* pfnSystem = hModule ? std::bit_cast<void*>(pfnGetProcAddress(hModule, lpszFunction)) : nullptr;
    if (!pfnSystem) {
      HMODULE hLoaded = LoadSystemLibraryA(lpszModule);
      if (!hLoaded) return nullptr;
      hModule = pfnGetModuleHandleA(lpszModule);
      pfnSystem = hModule ? std::bit_cast<void*>(pfnGetProcAddress(hModule, lpszFunction)) : nullptr;
      if (!pfnSystem) {
        SavedOr(kKTPSkinHookFreeLibrary, &::FreeLibrary)(hLoaded);
        return nullptr;
      }
      // Found useful: it stays loaded.
    }
    return MakeHookedFunction(nId, lpszModule, lpszFunction, pfnSystem, pfnReplacement);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return nullptr;
}

CKTPSkinManagerLegacyApiFunction* CKTPSkinManagerLegacyApiHook::AddHookedFunction(int nId, LPCSTR lpszModule,
                                                                                  LPCSTR lpszFunction, void* pfnSystem,
                                                                                  void* pfnReplacement,
                                                                                  CKTPSkinManagerModuleList* pList) {
  CKTPSkinManagerLegacyApiFunction* pFunction =
      MakeHookedFunction(nId, lpszModule, lpszFunction, pfnSystem, pfnReplacement);
  if (pFunction) pFunction->HookAllModules(pList);
  return pFunction;
}

CKTPSkinManagerLegacyApiFunction* CKTPSkinManagerLegacyApiHook::MakeHookedFunction(int nId, LPCSTR lpszModule,
                                                                                   LPCSTR lpszFunction,
                                                                                   void* pfnSystem,
                                                                                   void* pfnReplacement) {
  if (nId < 0 || nId >= kKTPSkinHookCount) return nullptr;
  CKTPExclusiveLockGuard guard(*this);
  CKTPSkinManagerLegacyApiFunction* pFunction = m_slots[nId].load(std::memory_order_acquire);
  if (!pFunction) {
#if defined(__i386__) || defined(_M_IX86)
    // On x86 a system entry above the application range may be a
    // "push imm32" thunk whose operand is the real entry point.
    {
      SYSTEM_INFO si{};
      ::GetSystemInfo(&si);
      if (pfnSystem > si.lpMaximumApplicationAddress && *static_cast<const BYTE*>(pfnSystem) == 0x68)
        pfnSystem = *reinterpret_cast<void* const*>(static_cast<const BYTE*>(pfnSystem) + 1);
    }
#endif
    // Deliberately never deleted: see KTPSkinManagerLegacyApiFunction.h.
    pFunction = new CKTPSkinManagerLegacyApiFunction(this, nId, lpszModule, lpszFunction, pfnSystem, pfnReplacement);
    if (m_bAppHelpLoaded && KTPSkinIsAppHelpAddress(pfnSystem)) {
      if (HMODULE hModule = ::GetModuleHandleA(lpszModule))
        pFunction->SetAlternativeEntry(KTPSkinFindExport(hModule, lpszFunction));
    }
    m_slots[nId].store(pFunction, std::memory_order_release);
  }
  // The replacements find their object before the first slot points at them.
  CKTPSkinManagerLegacyApiFunction::Publish(pFunction);
  return pFunction;
}

// ---------------------------------------------------------------------------
// Removal.

void CKTPSkinManagerLegacyApiHook::UnhookAll() {
  CKTPExclusiveLockGuard guard(*this);
  // Only the hook that installed removes: another hook's call would clear
  // the process flag and leave the installed patches in place.
  if (!g_bInstalled || !m_bInstalledByThis) return;
  CKTPSkinManagerLegacyApiHook* pThis = this;
  g_pInstalledHook.compare_exchange_strong(pThis, nullptr);
  RemoveAllHooks(FALSE);
  g_bInstalled = FALSE;
  m_bInstalledByThis = FALSE;
}

void CKTPSkinManagerLegacyApiHook::RemoveAllHooks(BOOL bDelete) {
  CKTPExclusiveLockGuard guard(*this);
  {
    CKTPSkinManagerModuleList list(::GetCurrentProcessId(), TRUE);
    list.LockModules(TRUE);
    CKTPSkinPassExclusions passExclusions(this);
    for (HMODULE hModule = list.GetFirstModule(); hModule; hModule = list.GetNextModule()) ReleaseModuleRef(hModule);
    for (auto& slot : m_slots) {
      CKTPSkinManagerLegacyApiFunction* pFunction = slot.load(std::memory_order_acquire);
      if (pFunction && pFunction->IsInstalled()) pFunction->UnhookAllModules(&list);
    }
  }
  // The objects themselves stay (published objects are read by
  // replacements on other threads at any time); the hook only forgets them.
  if (bDelete)
    for (auto& slot : m_slots) slot.store(nullptr, std::memory_order_release);
}

// ---------------------------------------------------------------------------
// Late loads and frees.

void CKTPSkinManagerLegacyApiHook::HookModule(HMODULE hModule) {
  CKTPSharedLockGuard guard(*this);
  if (!(g_bInstalled || g_bInstalling) || g_pInstalledHook.load() != this) return;
  if (IsModuleExcluded(hModule)) return;
  // Every row of this installation, also those that found nothing to patch
  // so far; never a row that an earlier installation had and the current
  // apply options leave out.
  for (int nId = 0; nId < kKTPSkinHookCount; ++nId) {
    CKTPSkinManagerLegacyApiFunction* pFunction = m_slots[nId].load(std::memory_order_acquire);
    if (pFunction && m_bRowActive[nId]) pFunction->HookModule(hModule);
  }
}

void CKTPSkinManagerLegacyApiHook::UnhookModule(HMODULE hModule) {
  CKTPExclusiveLockGuard guard(*this);
  for (auto& slot : m_slots) {
    CKTPSkinManagerLegacyApiFunction* pFunction = slot.load(std::memory_order_acquire);
    if (pFunction && pFunction->IsInstalled()) pFunction->UnhookModule(hModule);
  }
}

LONG CKTPSkinManagerLegacyApiHook::AddModuleRef(HMODULE hModule) {
  if (KTPSkinIsPersistentModule(hModule)) return 1;
  CKTPExclusiveLockGuard guard(*this);
  return ++m_mapModuleRefs[hModule];
}

LONG CKTPSkinManagerLegacyApiHook::ReleaseModuleRef(HMODULE hModule) {
  if (KTPSkinIsPersistentModule(hModule)) return 1;
  CKTPExclusiveLockGuard guard(*this);
  auto it = m_mapModuleRefs.find(hModule);
  if (it == m_mapModuleRefs.end()) return -1;
  const LONG nCount = --it->second;
  if (nCount <= 0) m_mapModuleRefs.erase(it);
  return nCount;
}

LONG CKTPSkinManagerLegacyApiHook::GetModuleRef(HMODULE hModule) const {
  CKTPSharedLockGuard guard(*this);
  auto it = m_mapModuleRefs.find(hModule);
  return it == m_mapModuleRefs.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------
// Lookups.

CKTPSkinManagerLegacyApiFunction* CKTPSkinManagerLegacyApiHook::GetHookedFunction(int nId) const {
  // Slots only ever go from null to an object that is never freed, so one
  // atomic read serves every thread without the hook's lock.
  if (nId < 0 || nId >= kKTPSkinHookCount) return nullptr;
  return m_slots[nId].load(std::memory_order_acquire);
}

CKTPSkinManagerLegacyApiFunction* CKTPSkinManagerLegacyApiHook::FindHookedFunction(LPCSTR lpszModuleFileName,
                                                                                   LPCSTR lpszFunction) const {
  CKTPSharedLockGuard guard(*this);
  for (const auto& slot : m_slots) {
    CKTPSkinManagerLegacyApiFunction* pFunction = slot.load(std::memory_order_acquire);
    if (!pFunction) continue;
    if (!KTPSkinSameAsciiNoCase(pFunction->GetModuleName(), lpszModuleFileName) ||
        !KTPSkinSameAsciiNoCase(pFunction->GetFunctionName(), lpszFunction))
      continue;
    if (pFunction->GetSystemEntry()) return pFunction;
    break;
  }
  ::SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

void* CKTPSkinManagerLegacyApiHook::GetSystemFunction(int nId) {
  CKTPSkinManagerLegacyApiFunction* pFunction = GetHookedFunction(nId);
  return pFunction ? pFunction->GetSystemEntry() : nullptr;
}

BOOL CKTPSkinManagerLegacyApiHook::CallSystemAdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu,
                                                                DWORD dwExStyle) {
  using Fn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD);
  void* pfn = GetSystemFunction(kKTPSkinHookAdjustWindowRectEx);
  if (!pfn) {
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return FALSE;
  }
  return std::bit_cast<Fn>(pfn)(lpRect, dwStyle, bMenu, dwExStyle);
}

LRESULT CKTPSkinManagerLegacyApiHook::CallSystemWindowProc(WNDPROC pfnWndProc, HWND hWnd, UINT nMessage, WPARAM wParam,
                                                           LPARAM lParam) {
  using Fn = LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM);
  if (void* pfn = GetSystemFunction(kKTPSkinHookCallWindowProcW))
    return std::bit_cast<Fn>(pfn)(pfnWndProc, hWnd, nMessage, wParam, lParam);
  return ::CallWindowProcW(pfnWndProc, hWnd, nMessage, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Exclusions.

void CKTPSkinManagerLegacyApiHook::ExcludeModule(LPCWSTR lpszModule, BOOL bWin9xOnly) {
  if (!lpszModule) return;
  CKTPExclusiveLockGuard guard(*this);
  // The handle comes with the next installation's refresh; until then the
  // name test below finds the module.
  m_arrExcluded.push_back(EXCLUDEDMODULE{nullptr, lpszModule, bWin9xOnly});
}

void CKTPSkinManagerLegacyApiHook::RefreshExclusionHandles(CKTPSkinManagerModuleList* pList) {
  CKTPExclusiveLockGuard guard(*this);
  // Each loaded module's path is read once; a program excludes some eighty
  // names, and asking the loader for each by name searches the disk.
  std::vector<std::pair<HMODULE, std::wstring>> loaded;
  if (pList) {
    for (HMODULE hModule = pList->GetFirstModule(); hModule; hModule = pList->GetNextModule()) {
      wchar_t szPath[MAX_PATH] = {};
      if (::GetModuleFileNameW(hModule, szPath, MAX_PATH)) loaded.emplace_back(hModule, szPath);
    }
  }
  for (EXCLUDEDMODULE& entry : m_arrExcluded) {
    if (IsPattern(entry.strModule) || entry.strModule.empty()) continue;
    entry.hModule = nullptr;
    for (const auto& [hModule, strPath] : loaded)
      if (EntryNamesModule(entry.strModule, strPath.c_str())) {
        entry.hModule = hModule;
        break;
      }
  }
}

int CKTPSkinManagerLegacyApiHook::GetExcludedCount() const {
  CKTPSharedLockGuard guard(*this);
  return static_cast<int>(m_arrExcluded.size());
}

BOOL CKTPSkinManagerLegacyApiHook::IsModuleNameExcluded(LPCWSTR lpszFileName) const {
  if (!lpszFileName) return FALSE;
  LPCWSTR lpszName = FilePart(lpszFileName);
  CKTPSharedLockGuard guard(*this);
  for (const EXCLUDEDMODULE& entry : m_arrExcluded) {
    if (entry.bWin9xOnly || entry.strModule.empty()) continue;
    if (NameMatches(entry.strModule, lpszName)) return TRUE;
  }
  return FALSE;
}

BOOL CKTPSkinManagerLegacyApiHook::IsModuleExcluded(HMODULE hModule) const {
  if (!hModule) return FALSE;
  CKTPSharedLockGuard guard(*this);
  if (m_pPassVerdicts) {
    auto it = m_pPassVerdicts->find(hModule);
    if (it != m_pPassVerdicts->end()) return it->second;
  }
  wchar_t szPath[MAX_PATH] = {};
  const BOOL bPath = ::GetModuleFileNameW(hModule, szPath, MAX_PATH) != 0;
  BOOL bExcluded = FALSE;
  for (const EXCLUDEDMODULE& entry : m_arrExcluded) {
    if (entry.bWin9xOnly || entry.strModule.empty()) continue;
    if (entry.hModule == hModule || (bPath && EntryNamesModule(entry.strModule, szPath))) {
      bExcluded = TRUE;
      break;
    }
  }
  if (m_pPassVerdicts) (*m_pPassVerdicts)[hModule] = bExcluded;
  return bExcluded;
}

// ---------------------------------------------------------------------------

CKTPSkinInstalledHook::CKTPSkinInstalledHook() {
  ::AcquireSRWLockShared(&g_installedHookLifetime);
  m_pHook = g_pInstalledHook.load(std::memory_order_acquire);
}

CKTPSkinInstalledHook::~CKTPSkinInstalledHook() { ::ReleaseSRWLockShared(&g_installedHookLifetime); }

#pragma once
// The skin's API redirection: the hook object that rewrites the import
// tables of the loaded modules so that the redirected system functions
// (KTPSkinApiHookTable.h) reach their replacements while a skin is active.
//
// The skin manager owns one hook. InstallHooks patches, in every listed
// module that is not excluded and always in the program's own module, each
// row of the table that applies (replacement built, OS predicate, apply
// options of the current manager); UnhookAll restores every slot. Both
// are idempotent: installing twice or removing twice changes nothing.
// While installed, the redirected loader functions keep the patches
// current: a module loaded through them is patched at once (outermost load
// on a thread only) and restored when a redirected free gives back its last
// tracked reference. Modules loaded by other means are patched at the next
// installation.
//
// Exclusions: ExcludeModule adds a module name; a trailing "*" makes it a
// prefix pattern on the module's file name (the part after the last
// backslash), letters compared without case; a lone "*" excludes nothing. A
// name without "*" excludes the module of that name (compared without case,
// as the loader does, extension optional). An exclusion only affects
// patching that happens after it. The hook starts with the system's own
// modules excluded (KERNEL32, USER32, GDI32, WININET, MSCTF, ACLAYERS; and
// SHLWAPI and COMCTL32 on Windows 9x only, that is never).
//
// Locks: the hook's reader/writer lock (exclusive for installing, removing,
// exclusion changes and reference counting; shared for exclusion tests and
// late patching), then each function object's own. Function objects are
// never deleted (see KTPSkinManagerLegacyApiFunction.h).

#include <windows.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinManagerLegacyApiFunction.h"

class CKTPSkinManagerModuleList;
class CKTPWinThemeWrapper;

// The handle the redirected GetModuleHandle functions hand out for the
// visual-style library while its functions are redirected; its low bit
// marks it as no loaded image.
#define KTP_UXTHEME_SUBSTITUTE_HANDLE (reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x21FFFF1)))

class CKTPSkinManagerApiHookBase : public CObject, public CKTPSynchronized {
  DECLARE_DYNAMIC(CKTPSkinManagerApiHookBase)

 public:
  ~CKTPSkinManagerApiHookBase() override = default;

  virtual void InstallHooks() = 0;
  virtual void UnhookAll() = 0;
  virtual void ExcludeModule(LPCWSTR lpszModule, BOOL bWin9xOnly) = 0;
  // The saved system entry point of a hook id, or null.
  virtual void* GetSystemFunction(int nId) = 0;
  virtual BOOL CallSystemAdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) = 0;
  virtual LRESULT CallSystemWindowProc(WNDPROC pfnWndProc, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) = 0;
  virtual void* GetSystemOpenThemeData() = 0;
  virtual void* GetSystemCloseThemeData() = 0;
  // Routes the wrapper's visual-style calls to the skin's replacements.
  virtual void ConnectWrapper(CKTPWinThemeWrapper* pWrapper) = 0;

  // The class library's common window procedure, recorded by the first hook
  // made in the process; skin objects compare window procedures with it
  // when they attach. Null before any hook exists.
  static WNDPROC GetAfxWndProc();

  // Offers a redirected default-procedure call (nKind: the skin object's
  // descriptor kind, pfnSystem: the system function the program called,
  // lpExtra: its extra argument) to the window's skin object on the
  // window's thread. TRUE when the object handled the message (*plResult is
  // the answer); FALSE when the caller's system function must run, with the
  // parameters as the object left them. KTPSkinWindowProcHooks.cpp.
  static BOOL RouteDefWindowProc(HWND hWnd, void* pfnSystem, int nKind, LONG_PTR lpExtra, UINT nMessage,
                                 WPARAM* pwParam, LPARAM* plParam, LRESULT* plResult);

 protected:
  CKTPSkinManagerApiHookBase();
};

class CKTPSkinManagerLegacyApiHook : public CKTPSkinManagerApiHookBase {
  DECLARE_DYNAMIC(CKTPSkinManagerLegacyApiHook)

 public:
  // The system's own modules excluded, as the skin manager needs it.
  CKTPSkinManagerLegacyApiHook();
  // An empty exclusion list (for tests of the exclusion rules).
  struct NoDefaultExclusions {};
  explicit CKTPSkinManagerLegacyApiHook(NoDefaultExclusions);
  ~CKTPSkinManagerLegacyApiHook() override;

  void InstallHooks() override;
  void UnhookAll() override;
  // bWin9xOnly entries count only on the Windows 9x platform, that is never.
  void ExcludeModule(LPCWSTR lpszModule, BOOL bWin9xOnly) override;
  void* GetSystemFunction(int nId) override;
  BOOL CallSystemAdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) override;
  LRESULT CallSystemWindowProc(WNDPROC pfnWndProc, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;
  void* GetSystemOpenThemeData() override { return GetSystemFunction(kKTPSkinHookOpenThemeData); }
  void* GetSystemCloseThemeData() override { return GetSystemFunction(kKTPSkinHookCloseThemeData); }
  // Gives the wrapper a private table whose visual-style entries are the
  // skin's replacements (OpenThemeData, DrawThemeBackground, CloseThemeData,
  // GetThemeColor, GetThemeInt, IsAppThemed, IsThemeActive,
  // GetCurrentThemeName, GetThemeSysBool, GetThemeSysColor,
  // GetThemePartSize), and makes sure their function objects exist and
  // their imports are patched (ids 101-111), whatever the apply options and
  // the installed state. Nothing in the programs calls it.
  void ConnectWrapper(CKTPWinThemeWrapper* pWrapper) override;

  BOOL IsModuleExcluded(HMODULE hModule) const;
  // The same test for a module file name (with or without its folder).
  BOOL IsModuleNameExcluded(LPCWSTR lpszFileName) const;
  int GetExcludedCount() const;

  // The function object of a hook id, or null (ids above 134, empty slots).
  CKTPSkinManagerLegacyApiFunction* GetHookedFunction(int nId) const;
  CKTPSkinManagerLegacyApiFunction* HookImport(int nId, LPCSTR lpszModule, LPCSTR lpszFunction, void* pfnReplacement,
                                               CKTPSkinManagerModuleList* pList);
  CKTPSkinManagerLegacyApiFunction* AddHookedFunction(int nId, LPCSTR lpszModule, LPCSTR lpszFunction, void* pfnSystem,
                                                      void* pfnReplacement, CKTPSkinManagerModuleList* pList);
  // HookImport and AddHookedFunction without the patching: the function
  // object of the row made (or taken) and published, its library loaded
  // from the system folder when it was not; null when the function is not
  // found.
  CKTPSkinManagerLegacyApiFunction* ResolveImport(int nId, LPCSTR lpszModule, LPCSTR lpszFunction,
                                                  void* pfnReplacement);
  CKTPSkinManagerLegacyApiFunction* MakeHookedFunction(int nId, LPCSTR lpszModule, LPCSTR lpszFunction,
                                                       void* pfnSystem, void* pfnReplacement);
  // Patches a module loaded after installation with every function object;
  // restores it before it is freed.
  void HookModule(HMODULE hModule);
  void UnhookModule(HMODULE hModule);
  // Restores every installed object in every listed module; the objects
  // stay (bDelete only empties this hook's slots: see the header comment).
  void RemoveAllHooks(BOOL bDelete);

  // Tracked load references of a module: AddModuleRef returns the new count
  // (1 without counting for a persistent module); ReleaseModuleRef the
  // remaining count, 1 for a persistent module, -1 for an untracked one.
  LONG AddModuleRef(HMODULE hModule);
  LONG ReleaseModuleRef(HMODULE hModule);
  LONG GetModuleRef(HMODULE hModule) const;

  // The first object (in id order) whose module name and function name
  // equal these (letters A-Z folded) when it has a saved entry point; null
  // with ERROR_PROC_NOT_FOUND otherwise.
  CKTPSkinManagerLegacyApiFunction* FindHookedFunction(LPCSTR lpszModuleFileName, LPCSTR lpszFunction) const;

  // The process-wide state: some hook is installed, or being installed.
  static BOOL IsInstalled();
  static BOOL IsInstalling();

 private:
  struct EXCLUDEDMODULE {
    HMODULE hModule;  // for names without "*": the loaded module of that name
    std::wstring strModule;
    BOOL bWin9xOnly;
  };

  void AddDefaultExclusions();
  // The handles of the named exclusions among the listed modules (null for
  // names not loaded).
  void RefreshExclusionHandles(CKTPSkinManagerModuleList* pList);

  std::atomic<CKTPSkinManagerLegacyApiFunction*> m_slots[kKTPSkinHookCount] = {};
  BOOL m_bRowActive[kKTPSkinHookCount] = {};  // the row applies to the current installation
  std::vector<EXCLUDEDMODULE> m_arrExcluded;
  BOOL m_bAppHelpLoaded = FALSE;
  BOOL m_bInstalledByThis = FALSE;  // this hook holds the process's installation
  std::map<HMODULE, LONG> m_mapModuleRefs;
  // While an installation or a removal walks every module for every row
  // (under the hook's exclusive lock, so only its own thread reads or
  // writes it): each module's exclusion verdict, worked out once per pass.
  mutable std::map<HMODULE, BOOL>* m_pPassVerdicts = nullptr;
  friend class CKTPSkinPassExclusions;
  friend class CKTPSkinInstallingScope;
};

// The installed hook, for the redirected loader functions: the hook while
// it installs or is installed, else null. While a guard exists the hook it
// returned is not destroyed (the destructor waits for every guard), so a
// guard is held only for the bookkeeping after a loader call, never across
// the call itself.
class CKTPSkinInstalledHook {
 public:
  CKTPSkinInstalledHook();
  ~CKTPSkinInstalledHook();
  CKTPSkinInstalledHook(const CKTPSkinInstalledHook&) = delete;
  CKTPSkinInstalledHook& operator=(const CKTPSkinInstalledHook&) = delete;
  CKTPSkinManagerLegacyApiHook* Get() const { return m_pHook; }

 private:
  CKTPSkinManagerLegacyApiHook* m_pHook;
};

#pragma once
// The process-wide skin manager.
//
// KTPSkinManager() returns the current manager: the last one constructed
// that still exists (a program may install its own subclass that way), else
// the default instance, made on first use after the toolkit start-up and
// destroyed at its shutdown. It returns null only when the default instance
// cannot be made.
//
// The programs exclude modules from the API hook, set the apply options,
// then LoadSkin from their own resources; GetMetrics() and GetSchema() are
// null exactly while no skin is loaded. LoadSkin(NULL, NULL) unloads,
// RemoveAll releases every window's skin object. Every LoadSkin passes
// through "no skin" and ends by telling every skinned window
// (OnSkinChanged): objects of the calling thread directly, windows of other
// threads by a posted WM_SKINFRAMEWORK_SKINCHANGED (wParam old, lParam new
// enabled state). A program running under the "DISABLETHEMES"
// compatibility layer never gets a skin.
//
// The manager lock (recursive reader/writer) guards the options and the
// window map; lock order: manager, API hook, skin source or schema, skin
// object. Queries may come from any thread.
//
// The active skin (the schema with its metrics and classes) is published as
// one pointer, swapped whole by LoadSkin, and read without the manager lock:
// a reader opens a read section (CKTPEpochReadSection, or the scopes of the
// redirected functions and of the skin objects' message handling, which open
// one) before it takes GetSchema(), GetMetrics() or a class, and the schema
// it found, with everything in it, stays alive until the section ends. The
// schema a load replaces is released once no section that could have seen
// it is open. The loading thread may use what it loaded without a section
// until it loads again (the programs overwrite some metrics right after
// LoadSkin), and so may code holding the manager lock.

#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPEpoch.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/manager/KTPSkinManagerResourceFile.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"
#include "toolkit/skin/objects/KTPSkinObject.h"
#include "toolkit/skin/manager/KTPSkinObjectClassMap.h"

// Apply-option bits (SetApplyOptions).
enum KTPSkinApplyOptions : DWORD {
  ktpSkinApplyMetrics = 0x01,
  ktpSkinApplyFrame = 0x02,
  ktpSkinApplyColors = 0x04,
  ktpSkinApplyMenus = 0x08,
  ktpSkinApplyWindowlessDC = 0x10,
  ktpSkinApplyCommandBarsFrame = 0x20,
};

// The skin framework's registered window messages.
extern const UINT WM_SKINFRAMEWORK_QUERYSTATE;
extern const UINT WM_SKINFRAMEWORK_SKINCHANGED;
extern const UINT WM_SKINFRAMEWORK_UPDATESTATE;

// A transformation of every skin colour handed out (none is installed by
// the programs).
class CKTPSkinManagerColorFilter {
 public:
  virtual ~CKTPSkinManagerColorFilter() = default;
  virtual void ApplyColorFilter(COLORREF& clr) = 0;
};

// The published schema: one pointer, swapped whole. Reads are plain loads;
// what they return is valid inside a read section (see above).
class CKTPSkinSchemaSlot {
 public:
  CKTPSkinManagerSchema* Get() const { return m_pSchema.load(); }
  operator CKTPSkinManagerSchema*() const { return Get(); }
  CKTPSkinManagerSchema* operator->() const { return Get(); }
  // Publishes pSchema (the slot takes over the caller's reference) and
  // returns the schema it replaced with its reference.
  CKTPSkinManagerSchema* Exchange(CKTPSkinManagerSchema* pSchema) { return m_pSchema.exchange(pSchema); }
  CKTPSkinSchemaSlot& operator=(CKTPSkinManagerSchema* pSchema) {
    m_pSchema.store(pSchema);
    return *this;
  }

 private:
  std::atomic<CKTPSkinManagerSchema*> m_pSchema{nullptr};
};

class CKTPSkinManager : public IKTPApplicationEvents, public CKTPSynchronized {
 public:
  CKTPSkinManager();
  ~CKTPSkinManager() override;
  CKTPSkinManager(const CKTPSkinManager&) = delete;
  CKTPSkinManager& operator=(const CKTPSkinManager&) = delete;

  static CKTPSkinManager* GetDefaultInstance();

  // Loads the skin description lpszIniFileName from lpszResourcePath (a skin
  // folder, a skin library or the program's own module). FALSE, with
  // nothing changed, when visual themes are disabled for the program;
  // otherwise whether a skin is active afterwards. (NULL, NULL) unloads.
  BOOL LoadSkin(LPCWSTR lpszResourcePath, LPCWSTR lpszIniFileName);
  // Bits of KTPSkinApplyOptions; 31 after construction. While a skin is
  // loaded the new options are applied at once.
  void SetApplyOptions(DWORD dwOptions);
  DWORD GetApplyOptions() const { return m_dwApplyOptions; }
  // Adds a module the API hook leaves unpatched; a trailing "*" matches any
  // rest of the module's file name.
  void ExcludeModule(LPCWSTR lpszModule);

  // Command-bar frame hooks hold frame skinning off while they exist, unless
  // ktpSkinApplyCommandBarsFrame is set; the options from before the first
  // lock come back when the last one is released.
  void LockFrameSkinning();
  void UnlockFrameSkinning();
  BOOL GetFrameHookOption() const { return (m_dwApplyOptions & ktpSkinApplyCommandBarsFrame) != 0; }

  // The active schema's metrics, or null without a skin. Valid inside a read
  // section, or on the thread that loaded the skin until it loads again.
  CKTPSkinManagerMetrics* GetMetrics();
  // The active schema; not null exactly while a skin is loaded. Valid as
  // GetMetrics is.
  CKTPSkinManagerSchema* GetSchema() const { return m_pSchema.Get(); }
  CKTPSkinManagerResourceFile* GetResourceFile() const { return m_pResourceFile; }
  BOOL IsEnabled() const { return m_bEnabled; }
  BOOL IsThemesDisabled() const { return m_bThemesDisabled; }

  // The class of the active schema for a ';'-separated class list (upper-
  // cased); null without a schema or when no name is a class.
  virtual CKTPSkinManagerClass* GetSkinClass(const CKTPSkinObject* pObject, LPCWSTR lpszClassList);
  // pHandle when it is one of the active schema's classes, else null.
  CKTPSkinManagerClass* GetSkinClassFromHandle(const void* pHandle);
  // A visual-style colour id 1601 (COLOR_SCROLLBAR) to 1631 (COLOR_MENUBAR):
  // the skin's colour; -1 for other ids. Without a skin the system colour.
  COLORREF GetThemeSysColor(int iColorId);
  // The boolean property of [SysMetrics]; FALSE when absent or not boolean.
  BOOL GetThemeSysBool(int iBoolId);

  void ApplyColorFilter(COLORREF& clr);
  BOOL IsColorFilterExists() const { return !m_arrFilters.empty(); }
  // The manager owns the filter.
  void AddColorFilter(CKTPSkinManagerColorFilter* pFilter);

  CKTPSkinManagerLegacyApiHook* GetApiHook() const { return m_pApiHook; }

  // The skin object attached to a window, or null (no reference added).
  CKTPSkinObject* Lookup(HWND hWnd);
  // The same for a caller that holds the manager's lock already (shared or
  // exclusive), without taking it again.
  CKTPSkinObject* LookupHeld(HWND hWnd) const;
  // Detaches and releases one window's skin object.
  void Remove(HWND hWnd, BOOL bForce);
  // Releases every window's skin object, first detaching it from its window
  // when bDetach is TRUE, and empties the window map.
  void RemoveAll(BOOL bDetach);
  int GetSkinObjectCount();

  // Tells the program's windows and every skin object that the skin changed.
  virtual void OnSkinChanged(BOOL bPrevState, BOOL bNewState);

  // Whether a module stays loaded for the life of the process: the program
  // itself, or a module its imports reach. Cached per module.
  BOOL IsPersistentModule(HMODULE hModule);

  void OnBeforeApplicationShutdown(CKTPApplication* pApplication) override;

  // ---- window hooks and attachment (KTPSkinManagerHooks.cpp) ----
  // Creates, records and attaches the skin object of a window (bAuto: from
  // the creation hook); null when the window is not skinned.
  virtual CKTPSkinObject* SetHook(HWND hWnd, LPCWSTR lpszClassName, LPCREATESTRUCTW lpcs, BOOL bAuto);
  // Whether the window is never skinned; with bParent the test goes on up
  // the parent chain.
  BOOL IsWindowExcluded(HWND hWnd, LPCWSTR lpszClassName, LPCREATESTRUCTW lpcs, BOOL bParent);
  // Installs the window-creation hook of the calling thread once.
  void EnableCurrentThread();
  // Whether drawing on the DC is skinned: a DC of a skinned window, or,
  // with ktpSkinApplyWindowlessDC, a DC of no window.
  BOOL IsDCSkinned(HDC hDC);
  CKTPSkinObjectClassMap* GetClassMap() const { return m_pClassMap; }
  BOOL GetAutoApplyWindows() const { return m_bAutoApplyWindows; }
  void SetAutoApplyWindows(BOOL bAutoApply) { m_bAutoApplyWindows = bAutoApply; }
  // Whether threads started through the redirected CreateThread get their
  // window-creation hook (TRUE after construction).
  BOOL GetAutoApplyThreads() const { return m_bAutoApplyThreads; }
  void SetAutoApplyThreads(BOOL bAutoApply) { m_bAutoApplyThreads = bAutoApply; }
  // The current manager when one exists; never creates the default one.
  static CKTPSkinManager* GetCurrentIfAny();

  // While TRUE (after construction) installing the API hooks also patches
  // the CreateThread entries, so that new threads get their windows skinned;
  // a program that creates threads the skin must not touch switches it off
  // before loading a skin.
  BOOL hookThreadCreation = TRUE;

 protected:
  // Records a window's skin object; the map takes over the caller's reference.
  void AddSkinObject(HWND hWnd, CKTPSkinObject* pObject);

  // The API redirection for the current options: installed while a skin is
  // enabled, removed on every load and option change (virtual so that tests
  // can count the calls).
  virtual void InstallApiHooks();
  virtual void RemoveApiHooks();

  DWORD m_dwComCtlVersion = 0;
  BOOL m_bThemesDisabled = FALSE;
  BOOL m_bWin9x = FALSE;
  std::atomic<BOOL> m_bEnabled{FALSE};
  BOOL m_bAutoApplyWindows = TRUE;
  BOOL m_bAutoApplyThreads = TRUE;
  CKTPSkinSchemaSlot m_pSchema;
  CKTPSkinManagerResourceFile* m_pResourceFile = nullptr;
  DWORD m_dwApplyOptions = 31;
  std::map<HWND, CKTPSkinObject*> m_mapSkinObjects;
  std::vector<std::unique_ptr<CKTPSkinManagerColorFilter>> m_arrFilters;
  CKTPSkinManagerLegacyApiHook* m_pApiHook = nullptr;
  int m_nFrameHookCount = 0;
  DWORD m_dwSavedApplyOptions = 0;
  CKTPSkinObjectClassMap* m_pClassMap = nullptr;
  HWINEVENTHOOK m_hWinEventHook = nullptr;
  BOOL(WINAPI* m_pfnUnhookWinEvent)(HWINEVENTHOOK) = nullptr;

 private:
  void ReleaseSchema();
  // The reorder-event hook and the constructing thread's creation hook.
  void InstallWindowHooks();
  void RemoveWindowHooks();
};

// The current skin manager; see the header comment.
CKTPSkinManager* KTPSkinManager();

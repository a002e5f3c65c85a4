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
// then LoadSkin from their own resources; GetMetrics() is null and
// GetSchema() null exactly while no skin is active. LoadSkin(NULL, NULL)
// unloads, RemoveAll releases every window's skin object. This build reads
// no skin descriptions, so LoadSkin never activates a skin and the programs
// run unskinned, as in safe mode. UI thread; queries may come from any
// thread (the manager lock is recursive).

#include <windows.h>

#include <map>

#include "toolkit/common/KTPApplication.h"
#include "toolkit/skin/KTPSkinManagerApiHook.h"
#include "toolkit/skin/KTPSkinManagerMetrics.h"
#include "toolkit/skin/KTPSkinManagerSchema.h"
#include "toolkit/skin/KTPSkinObject.h"

// Apply-option bits (SetApplyOptions).
enum KTPSkinApplyOptions : DWORD {
  ktpSkinApplyMetrics = 0x01,
  ktpSkinApplyFrame = 0x02,
  ktpSkinApplyColors = 0x04,
  ktpSkinApplyMenus = 0x08,
  ktpSkinApplyWindowlessDC = 0x10,
  ktpSkinApplyCommandBarsFrame = 0x20,
};

class CKTPSkinManager : public IKTPApplicationEvents {
 public:
  CKTPSkinManager();
  ~CKTPSkinManager() override;
  CKTPSkinManager(const CKTPSkinManager&) = delete;
  CKTPSkinManager& operator=(const CKTPSkinManager&) = delete;

  static CKTPSkinManager* GetDefaultInstance();

  // Loads the skin description lpszIniFileName from lpszResourcePath (a skin
  // folder, a skin library or the program's own module). FALSE when visual
  // themes are disabled for the process; otherwise whether a skin is active
  // afterwards. (NULL, NULL) unloads.
  BOOL LoadSkin(LPCWSTR lpszResourcePath, LPCWSTR lpszIniFileName);
  // Bits of KTPSkinApplyOptions; 31 after construction.
  void SetApplyOptions(DWORD dwOptions);
  DWORD GetApplyOptions() const { return m_dwApplyOptions; }
  // Adds a module the API hook leaves unpatched; a trailing "*" matches any
  // rest of the module's file name.
  void ExcludeModule(LPCWSTR lpszModule);

  // The active schema's metrics, or null without a skin.
  CKTPSkinManagerMetrics* GetMetrics();
  // The active schema; not null exactly while a skin is loaded.
  CKTPSkinManagerSchema* GetSchema() const { return m_pSchema; }
  BOOL IsEnabled() const { return m_bEnabled; }
  BOOL IsThemesDisabled() const { return m_bThemesDisabled; }

  CKTPSkinManagerLegacyApiHook* GetApiHook() const { return m_pApiHook; }

  // The skin object attached to a window, or null (no reference added).
  CKTPSkinObject* Lookup(HWND hWnd);
  // Releases every window's skin object, first detaching it from its window
  // when bDetach is TRUE, and empties the window map.
  void RemoveAll(BOOL bDetach);
  int GetSkinObjectCount();

  void OnBeforeApplicationShutdown(CKTPApplication* pApplication) override;

  // While TRUE (after construction) installing the API hooks also patches
  // the CreateThread entries, so that new threads get their windows skinned;
  // a program that creates threads the skin must not touch switches it off
  // before loading a skin.
  BOOL hookThreadCreation = TRUE;

 protected:
  // Records a window's skin object; the map takes over the caller's reference.
  void AddSkinObject(HWND hWnd, CKTPSkinObject* pObject);

  BOOL m_bThemesDisabled = FALSE;
  BOOL m_bEnabled = FALSE;
  BOOL m_bAutoApplyWindows = TRUE;
  BOOL m_bAutoApplyThreads = TRUE;
  CKTPSkinManagerSchema* m_pSchema = nullptr;
  DWORD m_dwApplyOptions = 31;
  std::map<HWND, CKTPSkinObject*> m_mapSkinObjects;
  CKTPSkinManagerLegacyApiHook* m_pApiHook = nullptr;

 private:
  void ReleaseSchema();
  CRITICAL_SECTION m_cs;  // the manager lock
};

// The current skin manager; see the header comment.
CKTPSkinManager* KTPSkinManager();

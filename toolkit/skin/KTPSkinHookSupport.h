#pragma once
// What the skin's replacement functions share: finding their function
// object, the common condition under which they may answer from the skin,
// and whether drawing on a device context is skinned.
//
// A replacement first asks KTPSkinHookFunction for its published function
// object; null (no object, or one without a saved system entry point) means
// the replacement sets nothing else and returns its type's failure value:
// the thread's last error is already ERROR_PROC_NOT_FOUND. Any thread.

#include <windows.h>

#include "toolkit/skin/KTPSkinManagerLegacyApiFunction.h"

class CKTPSkinManager;
class CKTPSkinManagerMetrics;

// The current skin manager held under its shared lock while a replacement
// decides (and, where it answers from the skin, while it answers): the
// schema, its metrics and classes stay as they are meanwhile.
class CKTPSkinHookScope {
 public:
  CKTPSkinHookScope();
  ~CKTPSkinHookScope();
  CKTPSkinHookScope(const CKTPSkinHookScope&) = delete;
  CKTPSkinHookScope& operator=(const CKTPSkinHookScope&) = delete;

  // Null when no manager can be had.
  CKTPSkinManager* Manager() const { return m_pManager; }
  BOOL IsEnabled() const;
  // Enabled with ktpSkinApplyMetrics, ktpSkinApplyFrame and
  // ktpSkinApplyColors all set: the options the metrics answers need.
  BOOL AnswersMetrics() const;
  // The active skin's metrics, null without a skin. Read under this scope's
  // hold, they are not refreshed meanwhile (refreshing takes the manager's
  // lock exclusively).
  CKTPSkinManagerMetrics* Metrics() const;

 private:
  CKTPSkinManager* m_pManager;
};

// The function object of a hook id with its saved system entry point, or
// null with the last error set to ERROR_PROC_NOT_FOUND.
CKTPSkinManagerLegacyApiFunction* KTPSkinHookFunction(int nId);

// Some hook is installed in the process and this function's slots are
// patched: the condition every replacement checks before it looks at the
// skin at all.
BOOL KTPSkinHookIsActive(const CKTPSkinManagerLegacyApiFunction* pFunction);

// Whether drawing on hDC is skinned (CKTPSkinManager::IsDCSkinned: a
// device context of no window follows ktpSkinApplyWindowlessDC; one of a
// window needs the window's skin object, and neither its class nor its
// parents excluded). The caller holds the manager's shared lock.
BOOL KTPSkinIsDCSkinned(CKTPSkinManager* pManager, HDC hDC);

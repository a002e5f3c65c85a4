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

#include "toolkit/common/core/KTPEpoch.h"
#include "toolkit/skin/redirect/KTPSkinManagerLegacyApiFunction.h"

class CKTPSkinManager;
class CKTPSkinManagerMetrics;
class CKTPSkinManagerSchema;

// What a replacement that only reads the active skin needs, without the
// manager's lock: the current manager and a read section, so that the
// schema, metrics and classes it finds stay alive until the scope ends (a
// skin loaded meanwhile on another thread is released after it). The
// colour, metrics and brush replacements, called by every control, use it.
class CKTPSkinReadScope {
 public:
  CKTPSkinReadScope();
  CKTPSkinReadScope(const CKTPSkinReadScope&) = delete;
  CKTPSkinReadScope& operator=(const CKTPSkinReadScope&) = delete;

  // Null when no manager exists.
  CKTPSkinManager* Manager() const { return m_pManager; }
  BOOL IsEnabled() const;
  // Enabled with ktpSkinApplyMetrics, ktpSkinApplyFrame and
  // ktpSkinApplyColors all set: the options the metrics answers need.
  BOOL AnswersMetrics() const;
  // The active skin's schema and metrics, null without a skin; the same
  // skin for the whole scope once asked for.
  CKTPSkinManagerSchema* Schema() const;
  CKTPSkinManagerMetrics* Metrics() const;

 private:
  CKTPEpochReadSection m_section;
  CKTPSkinManager* m_pManager;
  mutable CKTPSkinManagerSchema* m_pSchema = nullptr;
  mutable bool m_bSchemaTaken = false;
};

// The read scope with the manager's shared lock held as well, for the
// replacements that also look at the window map or the skin objects, or
// that must keep a load from starting while they run (menu tracking).
class CKTPSkinHookScope : public CKTPSkinReadScope {
 public:
  CKTPSkinHookScope();
  ~CKTPSkinHookScope();
  CKTPSkinHookScope(const CKTPSkinHookScope&) = delete;
  CKTPSkinHookScope& operator=(const CKTPSkinHookScope&) = delete;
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

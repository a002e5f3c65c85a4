/*
 * Lets a replacement function find its function object and judge whether the skin applies. The
 * scope takes the manager's read lock when built and releases it when destroyed, so its queries
 * take no lock themselves. With no manager, they answer FALSE or null.
 */
#include "toolkit/skin/KTPSkinHookSupport.h"

#include "toolkit/skin/KTPSkinManager.h"
#include "toolkit/skin/KTPSkinManagerApiHook.h"

// The pointer is fetched once and kept, so the destructor releases the same manager's lock even if
// the current manager has changed since.
CKTPSkinHookScope::CKTPSkinHookScope() : m_pManager(KTPSkinManager()) {
  if (m_pManager) m_pManager->GetLock().EnterRead();
}

CKTPSkinHookScope::~CKTPSkinHookScope() {
  if (m_pManager) m_pManager->GetLock().LeaveRead();
}

BOOL CKTPSkinHookScope::IsEnabled() const { return m_pManager && m_pManager->IsEnabled(); }

CKTPSkinManagerMetrics* CKTPSkinHookScope::Metrics() const {
  CKTPSkinManagerSchema* pSchema = m_pManager ? m_pManager->GetSchema() : nullptr;
  return pSchema ? pSchema->GetMetrics() : nullptr;
}

BOOL CKTPSkinHookScope::AnswersMetrics() const {
  constexpr DWORD kOptions = ktpSkinApplyMetrics | ktpSkinApplyFrame | ktpSkinApplyColors;
  // Comparing with the whole mask demands all three options; IsEnabled runs first and rules out a
  // null manager.
  return IsEnabled() && (m_pManager->GetApplyOptions() & kOptions) == kOptions;
}

CKTPSkinManagerLegacyApiFunction* KTPSkinHookFunction(int nId) {
  CKTPSkinManagerLegacyApiFunction* pFunction = CKTPSkinManagerLegacyApiFunction::GetPublished(nId);
  if (!pFunction || !pFunction->GetSystemEntry()) {
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return pFunction;
}

BOOL KTPSkinHookIsActive(const CKTPSkinManagerLegacyApiFunction* pFunction) {
  return pFunction && CKTPSkinManagerLegacyApiHook::IsInstalled() && pFunction->IsInstalled();
}

BOOL KTPSkinIsDCSkinned(CKTPSkinManager* pManager, HDC hDC) {
  // The window hooks own the rules (class and parent exclusions included).
  return pManager ? pManager->IsDCSkinned(hDC) : FALSE;
}

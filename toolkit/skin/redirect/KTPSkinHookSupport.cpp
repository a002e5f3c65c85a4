#include "toolkit/skin/redirect/KTPSkinHookSupport.h"

#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"

// The current manager, never a new one: a replacement reached while none
// exists (its address kept past the redirection) has no skin to read, and
// must not make a manager as a side effect.
CKTPSkinReadScope::CKTPSkinReadScope() : m_pManager(CKTPSkinManager::GetCurrentIfAny()) {}

BOOL CKTPSkinReadScope::IsEnabled() const { return m_pManager && m_pManager->IsEnabled(); }

CKTPSkinManagerSchema* CKTPSkinReadScope::Schema() const {
  if (!m_bSchemaTaken) {
    m_pSchema = m_pManager ? m_pManager->GetSchema() : nullptr;
    m_bSchemaTaken = true;
  }
  return m_pSchema;
}

CKTPSkinManagerMetrics* CKTPSkinReadScope::Metrics() const {
  CKTPSkinManagerSchema* pSchema = Schema();
  return pSchema ? pSchema->GetMetrics() : nullptr;
}

CKTPSkinHookScope::CKTPSkinHookScope() {
  if (Manager()) Manager()->GetLock().EnterRead();
}

CKTPSkinHookScope::~CKTPSkinHookScope() {
  if (Manager()) Manager()->GetLock().LeaveRead();
}

BOOL CKTPSkinReadScope::AnswersMetrics() const {
  constexpr DWORD kOptions = ktpSkinApplyMetrics | ktpSkinApplyFrame | ktpSkinApplyColors;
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

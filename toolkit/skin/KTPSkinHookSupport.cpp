#include "toolkit/skin/KTPSkinHookSupport.h"

#include "toolkit/skin/KTPSkinManager.h"
#include "toolkit/skin/KTPSkinManagerApiHook.h"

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
  if (!pManager) return FALSE;
  const HWND hWndOfDC = ::WindowFromDC(hDC);
  if (!hWndOfDC) return (pManager->GetApplyOptions() & ktpSkinApplyWindowlessDC) != 0;
  CKTPSkinObject* pObject = pManager->Lookup(hWndOfDC);
  if (!pObject) return FALSE;
  const HWND hWnd = pObject->GetHandle();
  if (!hWnd) return TRUE;
  DWORD dwProcessId = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcessId);
  if (dwProcessId != ::GetCurrentProcessId()) return FALSE;
  if (::GetWindowLongW(hWnd, GWL_STYLE) == 0 && ::GetWindowLongW(hWnd, GWL_EXSTYLE) == 0) return FALSE;
  RECT rc{};
  if (!::GetWindowRect(hWnd, &rc) || ::IsRectEmpty(&rc)) return FALSE;
  return TRUE;
}

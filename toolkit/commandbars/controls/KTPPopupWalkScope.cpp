/*
 * The outermost scope on a thread owns the walk's state and publishes it through a thread-local
 * pointer; scopes opened inside it borrow that state, so they share one path, clone map and set of
 * equal pairs.
 */
#include "toolkit/commandbars/controls/KTPPopupWalkScope.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

thread_local CKTPPopupWalkScope::CState* CKTPPopupWalkScope::s_pOpenWalk = nullptr;

CKTPPopupWalkScope::CKTPPopupWalkScope() : m_pState(s_pOpenWalk) {
  if (m_pState) return;
  m_pOwnState = std::make_unique<CState>();
  m_pState = m_pOwnState.get();
  s_pOpenWalk = m_pState;
}

CKTPPopupWalkScope::~CKTPPopupWalkScope() {
  // A scope that joined owns no state, so it leaves the shared walk open.
  if (!m_pOwnState) return;
  // Cleared before the releases, so that a scope opened during one starts its own walk instead of
  // changing the map being iterated.
  s_pOpenWalk = nullptr;
  for (const auto& clone : m_pState->mapClones) {
    clone.second->InternalRelease();
    clone.first->InternalRelease();
  }
}

BOOL CKTPPopupWalkScope::Enter(CKTPCommandBar* pBar) {
  std::vector<CKTPCommandBar*>& arrPath = m_pState->arrPath;
  if (!pBar || static_cast<int>(arrPath.size()) >= kMaxDepth) return FALSE;
  if (std::find(arrPath.begin(), arrPath.end(), pBar) != arrPath.end()) return FALSE;
  arrPath.push_back(pBar);
  return TRUE;
}

void CKTPPopupWalkScope::Leave(CKTPCommandBar* pBar) {
  std::vector<CKTPCommandBar*>& arrPath = m_pState->arrPath;
  // Only the last bar comes off: with path A, B, Leave(A) changes nothing, so calls must mirror
  // Enter in reverse.
  if (!arrPath.empty() && arrPath.back() == pBar) arrPath.pop_back();
}

CKTPCommandBar* CKTPPopupWalkScope::FindClone(CKTPCommandBar* pSource) const {
  auto found = m_pState->mapClones.find(pSource);
  return found != m_pState->mapClones.end() ? found->second : nullptr;
}

void CKTPPopupWalkScope::KeepClone(CKTPCommandBar* pSource, CKTPCommandBar* pClone) {
  // A repeated source takes no references, which keeps one release per reference at the end.
  if (!pSource || !pClone || FindClone(pSource)) return;
  // Held, so that neither address can come back as another bar's while the
  // walk goes on.
  pSource->InternalAddRef();
  pClone->InternalAddRef();
  m_pState->mapClones.emplace(pSource, pClone);
}

BOOL CKTPPopupWalkScope::WasFoundEqual(CKTPCommandBar* pBar, CKTPCommandBar* pOther) const {
  // Order matters: keeping (A, B) does not answer for (B, A).
  return m_pState->setEqual.count(std::make_pair(pBar, pOther)) != 0;
}

void CKTPPopupWalkScope::KeepEqual(CKTPCommandBar* pBar, CKTPCommandBar* pOther) {
  m_pState->setEqual.emplace(pBar, pOther);
}

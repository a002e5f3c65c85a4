#include "toolkit/commandbars/input/KTPMouseManager.h"

#include "toolkit/commandbars/bars/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"

namespace {

// The managers a thread made, freed at the thread's end or, for threads
// still running then, when the process exits.
struct CKTPInputManagers : public CNoTrackObject {
  ~CKTPInputManagers() override {
    delete pMouseManager;
    delete pKeyboardManager;
  }
  CKTPMouseManager* pMouseManager;
  CKTPKeyboardManager* pKeyboardManager;
};

CThreadLocal<CKTPInputManagers> g_inputManagers;

INT_PTR FindBar(const CArray<CKTPCommandBar*, CKTPCommandBar*>& arrBars, const CKTPCommandBar* pBar) {
  for (INT_PTR i = 0; i < arrBars.GetSize(); ++i)
    if (arrBars[i] == pBar) return i;
  return -1;
}

}  // namespace

void CKTPMouseManager::SendTrackLost() {
  // Each bar leaves the list before it is told, so a bar that does not take
  // itself off (or adds itself again) cannot keep the loop going.
  const INT_PTR nLimit = m_arrTracking.GetSize();
  for (INT_PTR n = 0; n < nLimit && m_arrTracking.GetSize() > 0; ++n) {
    CKTPCommandBar* pBar = m_arrTracking[m_arrTracking.GetSize() - 1];
    m_arrTracking.RemoveAt(m_arrTracking.GetSize() - 1);
    CKTPCmdTargetHold hold(pBar);
    pBar->OnTrackLost();
  }
}

void CKTPMouseManager::AddTrackingBar(CKTPCommandBar* pBar) {
  if (!pBar || FindBar(m_arrTracking, pBar) >= 0) return;
  // The first tracked bar takes the hot control over from any other bar.
  if (m_arrTracking.GetSize() == 0 && m_pSelected && m_pSelected != pBar) {
    CKTPCommandBar* pSelected = m_pSelected;
    m_pSelected = nullptr;
    pSelected->ClearSelection();
  }
  m_arrTracking.Add(pBar);
}

void CKTPMouseManager::RemoveTrackingBar(CKTPCommandBar* pBar) {
  const INT_PTR nIndex = FindBar(m_arrTracking, pBar);
  if (nIndex >= 0) m_arrTracking.RemoveAt(nIndex);
}

BOOL CKTPMouseManager::IsTrackedBar(const CKTPCommandBar* pBar) const { return FindBar(m_arrTracking, pBar) >= 0; }

CKTPMouseManager* KTPMouseManager() {
  CKTPInputManagers* pManagers = g_inputManagers.GetData();
  if (!pManagers->pMouseManager) pManagers->pMouseManager = new CKTPMouseManager();
  return pManagers->pMouseManager;
}

CKTPKeyboardManager* KTPKeyboardManager() {
  CKTPInputManagers* pManagers = g_inputManagers.GetData();
  if (!pManagers->pKeyboardManager) pManagers->pKeyboardManager = new CKTPKeyboardManager();
  return pManagers->pKeyboardManager;
}

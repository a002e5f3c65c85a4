// Windows and threads that end without telling the hook manager: a thread
// that ends without destroying its windows has them freed by the system,
// and no WM_NCDESTROY reaches their procedures; a thread that ends takes its
// hooks with it. Their sinks would stay, and a new window or thread given
// the same handle or id would find the old clients. The manager notices
// such a sink when it is asked about its window or thread, and, now and
// then, when windows or hooks are added; it lets the sink go as with a
// window being destroyed (the clients are told they left, auto-delete ones
// are deleted) and touches nothing of the window or hook, whose handles
// may be someone else's by now.
#include <algorithm>
#include <vector>

#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/input/KTPHookManagerSink.h"

ATOM KTPHookSinkProperty() {
  static const ATOM atom = ::GlobalAddAtomW(L"KTPHookManagerSink");
  return atom;
}

BOOL CKTPHookManager::CHookSink::IsGone(BOOL bThorough) const {
  if (!m_hWnd) return m_hThread && ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
  if (m_bDestroyed) return FALSE;  // told: it is being let go already
  if (!::IsWindow(m_hWnd) || ::GetWindowThreadProcessId(m_hWnd, nullptr) != m_dwWindowThread) return TRUE;
  if (!bThorough || !m_nMark) return FALSE;
  // Our procedure on top: our window (a new one would not have it).
  const LONG_PTR pfnTop =
      m_bUnicode ? ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) : ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC);
  if (pfnTop == reinterpret_cast<LONG_PTR>(&CKTPHookManager::HookWndProc)) return FALSE;
  return reinterpret_cast<ULONG_PTR>(::GetPropW(m_hWnd, MAKEINTATOM(KTPHookSinkProperty()))) != m_nMark;
}

BOOL CKTPHookManager::DroppedIfGone(CHookSink* pSink) {
  if (!pSink->IsGone(FALSE)) return FALSE;
  DropGoneSink(pSink);
  return TRUE;
}

void CKTPHookManager::DropGoneSink(CHookSink* pSink) {
  if (pSink->m_hWnd) {
    {
      CExclusiveGuard guard(m_pMaps->lock);
      if (pSink->m_bUnsubclassed) return;  // already being let go
      pSink->m_bGone = TRUE;
      pSink->m_bDestroyed = TRUE;
    }
    pSink->Unsubclass(m_pMaps->lock);
    ForgetWindowSink(pSink);
    return;
  }
  {
    CExclusiveGuard guard(m_pMaps->lock);
    auto& map = m_pMaps->threads[KTPHookSlotOf(pSink->m_idHook)];
    const auto it = map.find(pSink->m_dwThreadId);
    if (it == map.end() || it->second != pSink) return;  // already let go
    map.erase(it);
    pSink->m_bGone = TRUE;
  }
  EmptyThreadSink(pSink);
}

void CKTPHookManager::SweepGoneWindows() {
  std::vector<CHookSink*> sinks;
  {
    CSharedGuard guard(m_pMaps->lock);
    if (m_pMaps->windows.GetCount() < m_pMaps->nNextWindowSweep) return;
  }
  {
    CExclusiveGuard guard(m_pMaps->lock);
    if (m_pMaps->windows.GetCount() < m_pMaps->nNextWindowSweep) return;
    sinks.reserve(m_pMaps->windows.GetCount());
    m_pMaps->windows.ForEach([&](HWND, CHookSink* pSink) {
      pSink->AddRef();
      sinks.push_back(pSink);
    });
    m_pMaps->nNextWindowSweep = std::max<size_t>(64, 2 * m_pMaps->windows.GetCount());
  }
  for (CHookSink* pSink : sinks) {
    CSinkReference reference(pSink);
    if (pSink->IsGone(FALSE)) DropGoneSink(pSink);
  }
}

void CKTPHookManager::SweepGoneThreads() {
  std::vector<CHookSink*> sinks;
  {
    CSharedGuard guard(m_pMaps->lock);
    for (auto& map : m_pMaps->threads) {
      for (auto& entry : map) {
        entry.second->AddRef();
        sinks.push_back(entry.second);
      }
    }
  }
  for (CHookSink* pSink : sinks) {
    CSinkReference reference(pSink);
    if (pSink->IsGone(FALSE)) DropGoneSink(pSink);
  }
}

#include "toolkit/commandbars/input/KTPHookManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/ThreadState.h"
#include "toolkit/commandbars/input/KTPHookClientCalls.h"
#include "toolkit/commandbars/input/KTPHookManagerSink.h"
#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/core/KTPSubclassChain.h"

int CKTPHookManagerHookAble::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }
int CKTPHookManagerHookAble::OnHookMessageReserved(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }
void CKTPHookManagerHookAble::OnHookAttached(HWND) {}
void CKTPHookManagerHookAble::OnHookDetached() {}

namespace {

template <int Kind>
LRESULT CALLBACK HookEntry(int nCode, WPARAM wParam, LPARAM lParam) {
  return CKTPHookManager::DispatchHook(Kind, nCode, wParam, lParam);
}

HOOKPROC EntryOf(int idHook) {
  switch (idHook) {
    case WH_MSGFILTER: return &HookEntry<WH_MSGFILTER>;
    case WH_KEYBOARD: return &HookEntry<WH_KEYBOARD>;
    case WH_GETMESSAGE: return &HookEntry<WH_GETMESSAGE>;
    case WH_CALLWNDPROC: return &HookEntry<WH_CALLWNDPROC>;
    case WH_CBT: return &HookEntry<WH_CBT>;
    case WH_MOUSE: return &HookEntry<WH_MOUSE>;
    case WH_HARDWARE: return &HookEntry<WH_HARDWARE>;
    case WH_DEBUG: return &HookEntry<WH_DEBUG>;
    case WH_SHELL: return &HookEntry<WH_SHELL>;
    case WH_FOREGROUNDIDLE: return &HookEntry<WH_FOREGROUNDIDLE>;
    case WH_CALLWNDPROCRET: return &HookEntry<WH_CALLWNDPROCRET>;
    default: return nullptr;  // journal, system message filter, low-level hooks
  }
}

const int kShutdownKinds[] = {WH_MSGFILTER, WH_KEYBOARD, WH_GETMESSAGE, WH_CALLWNDPROC, WH_CBT,           WH_MOUSE,
                              WH_HARDWARE,  WH_DEBUG,    WH_SHELL,      WH_FOREGROUNDIDLE, WH_CALLWNDPROCRET};

// Every message asks for the manager: inline, it costs a load and a test.
inline __attribute__((always_inline)) CKTPSingleton<CKTPHookManager>& Holder() {
  static CKTPSingleton<CKTPHookManager> holder;
  return holder;
}

// The thread's record of the message being handled (Default() reads it),
// put back however the call ends.
class CCurrentMessageScope {
 public:
  CCurrentMessageScope(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
      : m_record(platform::ThreadState::current().lastSentMsg), m_saved(m_record) {
    m_record.hwnd = hWnd;
    m_record.message = nMessage;
    m_record.wParam = wParam;
    m_record.lParam = lParam;
  }
  ~CCurrentMessageScope() { m_record = m_saved; }
  CCurrentMessageScope(const CCurrentMessageScope&) = delete;
  CCurrentMessageScope& operator=(const CCurrentMessageScope&) = delete;

 private:
  MSG& m_record;
  MSG m_saved;
};

}  // namespace

CKTPHookManager::CHookSink::~CHookSink() {
  for (std::vector<CKTPHookManagerHookAble*>* pList : {&m_clients, &m_detached, &m_joining})
    for (size_t i = pList->size(); i-- > 0;)
      if ((*pList)[i]->m_bAutoDestroy) KTPHookDeleteClient((*pList)[i]);
  // A hook whose thread ended went with it, and its handle may be another
  // hook's by now.
  if (m_hHook && !m_bGone && !(m_hThread && ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0))
    ::UnhookWindowsHookEx(m_hHook);
  if (m_hThread) ::CloseHandle(m_hThread);
}

void CKTPHookManager::CHookSink::Unsubclass(CKTPHookManagerLock& lock) {
  std::vector<CKTPHookManagerHookAble*> clients;
  std::unique_ptr<CKTPHookClientCall[]> calls;
  {
    CExclusiveGuard guard(lock);
    if (m_bUnsubclassed) return;
    m_bUnsubclassed = TRUE;
    m_bLeaving = TRUE;
    calls = std::make_unique<CKTPHookClientCall[]>(m_clients.size());
    m_detached.reserve(m_detached.size() + m_clients.size());
    ClientsChanging();
    clients.swap(m_clients);
    m_orders.clear();
    m_detached.insert(m_detached.end(), clients.begin(), clients.end());
    // Entered under the lock: whoever takes one of them off next waits for
    // its OnHookDetached.
    for (size_t i = 0; i < clients.size(); ++i) calls[i].Enter(clients[i]);
  }
  for (size_t i = clients.size(); i-- > 0;) {
    clients[i]->OnHookDetached();
    calls[i].Leave();
  }
  if (m_bGone) return;
  KTPUnsubclassWindow(m_hWnd, &CKTPHookManager::HookWndProc, m_pfnPrevious, m_bUnicode, m_bDestroyed);
  if (!m_bDestroyed) ::RemovePropW(m_hWnd, MAKEINTATOM(KTPHookSinkProperty()));
}

CKTPHookManager::CKTPHookManager() : m_pMaps(new CMaps) {}

CKTPHookManager::~CKTPHookManager() {
  std::vector<CHookSink*> sinks;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    m_pMaps->windows.ForEach([&](HWND, CHookSink* pSink) { sinks.push_back(pSink); });
    m_pMaps->windows.Clear();
  }
  for (CHookSink* pSink : sinks) {
    if (pSink->IsGone(FALSE)) pSink->m_bGone = TRUE;
    pSink->Unsubclass(m_pMaps->lock);
    pSink->Release();
  }
  for (int idHook : kShutdownKinds) RemoveThreadHooks(idHook);
  delete m_pMaps;
  m_pMaps = nullptr;
  KTPHookDeleteIdleClients();
}

CKTPHookManager* KTPHookManager() { return Holder().GetInstance(); }

inline CKTPHookManager::CHookSink* CKTPHookManager::LookupWindow(HWND hWnd, BOOL bAddRef, CClientSnapshot* pSnapshot) {
  CSharedGuard guard(m_pMaps->lock);
  CHookSink* pSink = m_pMaps->windows.Find(hWnd);
  if (!pSink) return nullptr;
  if (bAddRef) pSink->AddRef();
  if (pSnapshot) pSink->TakeSnapshot(*pSnapshot);
  return pSink;
}

// Under the exclusive lock: the client joins the window's sink (made, and
// the window subclassed, for the first), or waits to join while the sink
// leaves the window.
CKTPHookManager::AttachResult CKTPHookManager::AttachLocked(HWND hWnd, CKTPHookManagerHookAble* pHook) {
  CHookSink* pSink = m_pMaps->windows.Find(hWnd);
  if (pSink) {
    if (pSink->Contains(pHook)) return ktpAttachAlready;
    if (pSink->m_bLeaving) {
      // Our procedure is still in the window's chain: the client joins
      // once the sink has left (ForgetWindowSink).
      pSink->m_joining.push_back(pHook);
      return ktpAttachJoining;
    }
    pSink->AddClient(pHook);
    return ktpAttachAttached;
  }
  static std::atomic<ULONG_PTR> s_nNextMark{1};
  auto pNew = std::make_unique<CHookSink>();
  pNew->m_hWnd = hWnd;
  pNew->m_bUnicode = ::IsWindowUnicode(hWnd);
  pNew->m_dwWindowThread = ::GetWindowThreadProcessId(hWnd, nullptr);
  pNew->m_nMark = s_nNextMark.fetch_add(1);
  WNDPROC pfnSaved = nullptr;
  if (KTPTakeBackLeftWindow(hWnd, &HookWndProc, &pfnSaved)) {
    // Still in the chain under a later subclasser: only the sink is new.
    pNew->m_pfnPrevious = pfnSaved;
  } else {
    const LONG_PTR pfnHook = reinterpret_cast<LONG_PTR>(&HookWndProc);
    pNew->m_pfnPrevious = reinterpret_cast<WNDPROC>(pNew->m_bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, pfnHook)
                                                                     : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, pfnHook));
  }
  if (!pNew->m_pfnPrevious) return ktpAttachFailed;
  // The mark tells this window from a later one given the same handle
  // (without it, only the window's thread does).
  if (!::SetPropW(hWnd, MAKEINTATOM(KTPHookSinkProperty()), reinterpret_cast<HANDLE>(pNew->m_nMark)))
    pNew->m_nMark = 0;
  pNew->AddClient(pHook);
  m_pMaps->windows.Insert(hWnd, pNew.get());
  pNew.release();
  return ktpAttachAttached;
}

void CKTPHookManager::SetHook(HWND hWnd, CKTPHookManagerHookAble* pHook) {
  if (!pHook || !::IsWindow(hWnd)) return;
  // A sink left behind by a window that is gone is no sink of this one.
  if (CHookSink* pOld = LookupWindow(hWnd, TRUE)) {
    CSinkReference reference(pOld);
    if (pOld->IsGone(TRUE)) DropGoneSink(pOld);
  }
  SweepGoneWindows();
  CKTPHookClientCall call;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    if (AttachLocked(hWnd, pHook) != ktpAttachAttached) return;
    call.Enter(pHook);
  }
  pHook->OnHookAttached(hWnd);
}

BOOL CKTPHookManager::SetThreadHook(int idHook, CKTPHookManagerHookAble* pHook, DWORD dwThreadId) {
  const HOOKPROC pfnEntry = EntryOf(idHook);
  if (!pHook || !pfnEntry) return FALSE;
  if (dwThreadId == 0) dwThreadId = ::GetCurrentThreadId();
  SweepGoneThreads();
  CKTPHookClientCall call;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    auto& map = m_pMaps->threads[KTPHookSlotOf(idHook)];
    auto it = map.find(dwThreadId);
    CHookSink* pSink = it != map.end() ? it->second : nullptr;
    if (!pSink) {
      auto pNew = std::make_unique<CHookSink>();
      pNew->m_hThread = ::OpenThread(SYNCHRONIZE, FALSE, dwThreadId);
      pNew->m_hHook = ::SetWindowsHookExW(idHook, pfnEntry, nullptr, dwThreadId);
      if (!pNew->m_hHook) return FALSE;
      pNew->m_idHook = idHook;
      pNew->m_dwThreadId = dwThreadId;
      map.emplace(dwThreadId, pNew.get());
      pSink = pNew.release();
    }
    pSink->AddClient(pHook);
    call.Enter(pHook);
  }
  pHook->OnHookAttached(nullptr);
  return TRUE;
}

// Takes the window sink out of the map once it has left its window, and
// attaches afresh the clients that came meanwhile (they now subclass the
// window anew) in the same step, so that no removal finds them in neither
// place; with a window being destroyed, or gone, they are dropped.
void CKTPHookManager::ForgetWindowSink(CHookSink* pSink) {
  const HWND hWnd = pSink->m_hWnd;
  std::vector<CKTPHookManagerHookAble*> joined;
  std::vector<CKTPHookManagerHookAble*> dropped;
  std::unique_ptr<CKTPHookClientCall[]> calls;
  BOOL bInMap = FALSE;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    if (m_pMaps->windows.Find(hWnd) == pSink) {  // else someone else took it out
      m_pMaps->windows.Erase(hWnd);
      bInMap = TRUE;
    }
    std::vector<CKTPHookManagerHookAble*> joining;
    joining.swap(pSink->m_joining);
    calls = std::make_unique<CKTPHookClientCall[]>(joining.size());
    joined.reserve(joining.size());
    dropped.reserve(joining.size());
    const BOOL bWindowLeft = pSink->m_bDestroyed || pSink->m_bGone || !::IsWindow(hWnd);
    for (CKTPHookManagerHookAble* pHook : joining) {
      const AttachResult nResult = bWindowLeft ? ktpAttachFailed : AttachLocked(hWnd, pHook);
      if (nResult == ktpAttachAttached) {
        calls[joined.size()].Enter(pHook);
        joined.push_back(pHook);
      } else if (nResult == ktpAttachFailed) {
        dropped.push_back(pHook);
      }
    }
  }
  if (bInMap) pSink->Release();
  for (size_t i = 0; i < joined.size(); ++i) {
    joined[i]->OnHookAttached(hWnd);
    calls[i].Leave();
  }
  for (CKTPHookManagerHookAble* pHook : dropped)
    if (pHook->m_bAutoDestroy) KTPHookDeleteClient(pHook);
}

void CKTPHookManager::RemoveHook(HWND hWnd, CKTPHookManagerHookAble* pHook) {
  if (!pHook) return;
  const BOOL bAutoDestroy = pHook->m_bAutoDestroy;
  if (CHookSink* pSink = LookupWindow(hWnd, TRUE)) {
    CSinkReference reference(pSink);
    if (pSink->IsGone(FALSE))
      DropGoneSink(pSink);  // takes every client of the window off, this one too
    else
      RemoveHookAble(pSink, pHook);
  }
  // Its owner may free it once this returns: no other thread may be in it.
  if (!bAutoDestroy) KTPHookWaitForClient(pHook);
}

// One client leaves one sink; a sink left empty goes (its window is
// unsubclassed, its hook removed). Emptying it and marking it as going is
// one step under the lock: a client another thread adds meanwhile never
// lands in a sink on its way out. A client waiting to join the sink's
// window is taken off too (it never joined: it is not told, and deleted if
// it is an auto-delete one). A call another thread is making into the
// client ends before it is told it left.
BOOL CKTPHookManager::RemoveHookAble(CHookSink* pSink, CKTPHookManagerHookAble* pHook) {
  BOOL bWasJoining = FALSE;
  BOOL bLeaveWindow = FALSE;
  BOOL bDropHook = FALSE;
  CKTPHookClientCall call;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    auto& clients = pSink->m_clients;
    const auto it = std::find(clients.begin(), clients.end(), pHook);
    if (it == clients.end()) {
      auto& joining = pSink->m_joining;
      const auto itJoining = std::find(joining.begin(), joining.end(), pHook);
      if (itJoining == joining.end()) return FALSE;
      joining.erase(itJoining);
      bWasJoining = TRUE;
    } else {
      pSink->EraseClient(static_cast<size_t>(it - clients.begin()));
      // Entered under the lock: another removal of the client waits for its
      // OnHookDetached.
      call.Enter(pHook);
      if (clients.empty()) {
        if (pSink->m_hWnd) {
          bLeaveWindow = !pSink->m_bLeaving;
          pSink->m_bLeaving = TRUE;
        } else {
          // A thread hook has no chain to leave: a client coming now finds
          // no sink and installs the hook again.
          auto& map = m_pMaps->threads[KTPHookSlotOf(pSink->m_idHook)];
          auto itSink = map.find(pSink->m_dwThreadId);
          if (itSink != map.end() && itSink->second == pSink) {
            map.erase(itSink);
            bDropHook = TRUE;
          }
        }
      }
    }
  }
  if (bWasJoining) {
    if (pHook->m_bAutoDestroy) KTPHookDeleteClient(pHook);
    return TRUE;
  }
  KTPHookWaitForClient(pHook);
  pHook->OnHookDetached();
  const BOOL bAutoDestroy = pHook->m_bAutoDestroy;
  call.Leave();
  if (bAutoDestroy) KTPHookDeleteClient(pHook);
  if (bLeaveWindow) {
    pSink->Unsubclass(m_pMaps->lock);
    ForgetWindowSink(pSink);
  }
  if (bDropHook) pSink->Release();
  return TRUE;
}

void CKTPHookManager::RemoveAll(CKTPHookManagerHookAble* pHook) {
  if (!pHook) return;
  if (CKTPHookManager* pManager = Holder().Peek()) {
    pManager->RemoveAllFrom(pHook);
  } else if (!pHook->m_bAutoDestroy) {
    // Gone with the toolkit: a call it made may still be ending.
    KTPHookWaitForClient(pHook);
  }
}

void CKTPHookManager::RemoveAllFrom(CKTPHookManagerHookAble* pHook) {
  std::vector<CHookSink*> sinks;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    m_pMaps->windows.ForEach([&](HWND, CHookSink* pSink) {
      if (pSink->Contains(pHook)) {
        pSink->AddRef();
        sinks.push_back(pSink);
      }
    });
    for (auto& map : m_pMaps->threads) {
      for (auto& entry : map) {
        if (entry.second->Contains(pHook)) {
          entry.second->AddRef();
          sinks.push_back(entry.second);
        }
      }
    }
  }
  // An auto-delete client goes with its first removal: the other sinks
  // only drop the pointer.
  const BOOL bAutoDestroy = pHook->m_bAutoDestroy;
  pHook->m_bAutoDestroy = FALSE;
  BOOL bRemoved = FALSE;
  for (CHookSink* pSink : sinks) {
    CSinkReference reference(pSink);
    if (RemoveHookAble(pSink, pHook)) bRemoved = TRUE;
  }
  if (!bRemoved) {
    pHook->m_bAutoDestroy = bAutoDestroy;
    // Not found: another thread may still be telling it that it left.
    if (!bAutoDestroy) KTPHookWaitForClient(pHook);
  } else if (bAutoDestroy) {
    KTPHookDeleteClient(pHook);
  } else {
    // Its owner may free it once this returns.
    KTPHookWaitForClient(pHook);
  }
}

void CKTPHookManager::RemoveWindowSink(HWND hWnd, BOOL bDestroyed) {
  CHookSink* pSink = LookupWindow(hWnd, TRUE);
  if (!pSink) return;
  CSinkReference reference(pSink);
  pSink->m_bDestroyed = bDestroyed;
  pSink->Unsubclass(m_pMaps->lock);
  ForgetWindowSink(pSink);
}

// Empties every sink of the kind, one client at a time from the newest,
// then removes the hook.
void CKTPHookManager::RemoveThreadHooks(int idHook) {
  std::vector<CHookSink*> sinks;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    auto& map = m_pMaps->threads[KTPHookSlotOf(idHook)];
    for (auto& entry : map) sinks.push_back(entry.second);
    map.clear();
  }
  for (CHookSink* pSink : sinks) EmptyThreadSink(pSink);
}

// For a sink already out of its map: its clients leave one at a time from
// the newest, and the map's reference goes (the hook with it).
void CKTPHookManager::EmptyThreadSink(CHookSink* pSink) {
  for (;;) {
    CKTPHookManagerHookAble* pHook = nullptr;
    CKTPHookClientCall call;
    {
      CExclusiveGuard guard(m_pMaps->lock);
      if (pSink->m_clients.empty()) break;
      pHook = pSink->m_clients.back();
      pSink->EraseClient(pSink->m_clients.size() - 1);
      call.Enter(pHook);
    }
    pHook->OnHookDetached();
    const BOOL bAutoDestroy = pHook->m_bAutoDestroy;
    call.Leave();
    if (bAutoDestroy) KTPHookDeleteClient(pHook);
  }
  pSink->Release();
}

LRESULT CKTPHookManager::HookWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("CKTPHookManager::HookWndProc", ktpBarrierCallback, LRESULT(0), [&]() -> LRESULT {
    CCurrentMessageScope current(hWnd, nMessage, wParam, lParam);
    CKTPHookManager* pManager = Holder().Peek();
    // The look-up and the clients the message starts with under one lock:
    // a message costs that one lock whatever the number of clients.
    CClientSnapshot snapshot;
    CHookSink* pSink = pManager ? pManager->LookupWindow(hWnd, TRUE, &snapshot) : nullptr;
    if (!pSink) {
      // Left in the window's chain under a later subclasser: pass it on.
      LRESULT lResult = 0;
      KTPForwardLeftWindow(hWnd, &HookWndProc, nMessage, wParam, lParam, lResult);
      return lResult;
    }
    CSinkReference reference(pSink);

    if (nMessage == WM_NCDESTROY) {
      pManager->RemoveWindowSink(hWnd, TRUE);
      return pSink->CallPrevious(hWnd, nMessage, wParam, lParam);
    }

    const UINT nSinkRemoved = KTPGetSinkRemovedMessage();
    LRESULT lResult = 0;
    // A client that throws counts as not handled: the window still works.
    const BOOL bHandled = KTPBarrier("CKTPHookManagerHookAble::OnHookMessage", ktpBarrierCallback, FALSE, [&] {
      return pSink->Dispatch(pManager->m_pMaps->lock, nSinkRemoved, snapshot, hWnd, nMessage, wParam, lParam, lResult);
    });
    if (bHandled) return lResult;
    lResult = pSink->CallPrevious(hWnd, nMessage, wParam, lParam);
    if (nSinkRemoved && nMessage == nSinkRemoved) {
      // The window's previous procedure may have changed while the message
      // went down the chain: the hand-over is still ours to take.
      CHookSink* pCurrent = pManager->LookupWindow(hWnd, FALSE);
      if (pCurrent && reinterpret_cast<WNDPROC>(wParam) == pCurrent->m_pfnPrevious) {
        pCurrent->m_pfnPrevious = reinterpret_cast<WNDPROC>(lParam);
        lResult = 1;
      }
    }
    return lResult;
  });
}

LRESULT CKTPHookManager::DispatchHook(int idHook, int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode < 0) return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  KTPBarrier("CKTPHookManager::DispatchHook", ktpBarrierCallback, [&] {
    CKTPHookManager* pManager = Holder().Peek();
    if (!pManager) return;
    CHookSink* pSink = nullptr;
    CClientSnapshot snapshot;
    {
      CSharedGuard guard(pManager->m_pMaps->lock);
      auto& map = pManager->m_pMaps->threads[KTPHookSlotOf(idHook)];
      auto it = map.find(::GetCurrentThreadId());
      if (it == map.end()) return;
      pSink = it->second;
      pSink->AddRef();
      pSink->TakeSnapshot(snapshot);
    }
    // The clients run without the lock (the reference keeps the sink): a
    // client that sends to another thread's window must not find that
    // thread waiting for us.
    CSinkReference reference(pSink);
    LRESULT lResult = 0;
    pSink->Dispatch(pManager->m_pMaps->lock, 0, snapshot, nullptr, static_cast<UINT>(nCode), wParam, lParam, lResult);
  });
  // Thread-hook clients observe and may alter; the chain always goes on.
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CKTPHookManager::Default(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  CHookSink* pSink = LookupWindow(hWnd, TRUE);
  if (!pSink) return 0;
  CSinkReference reference(pSink);
  // A gone sink's procedure belonged to a window that is no more.
  if (DroppedIfGone(pSink)) return 0;
  return pSink->CallPrevious(hWnd, nMessage, wParam, lParam);
}

LRESULT CKTPHookManager::Default(WPARAM wParam, LPARAM lParam) {
  const MSG& current = platform::ThreadState::current().lastSentMsg;
  return Default(current.hwnd, current.message, wParam, lParam);
}

LRESULT CKTPHookManager::Default() {
  const MSG& current = platform::ThreadState::current().lastSentMsg;
  return Default(current.hwnd, current.message, current.wParam, current.lParam);
}

int CKTPHookManager::GetWindowClientCount(HWND hWnd) {
  CHookSink* pSink = LookupWindow(hWnd, TRUE);
  if (!pSink) return 0;
  CSinkReference reference(pSink);
  if (DroppedIfGone(pSink)) return 0;
  CSharedGuard guard(m_pMaps->lock);
  return static_cast<int>(pSink->m_clients.size());
}

int CKTPHookManager::GetThreadClientCount(int idHook, DWORD dwThreadId) {
  if (!EntryOf(idHook)) return 0;
  if (dwThreadId == 0) dwThreadId = ::GetCurrentThreadId();
  CHookSink* pSink = nullptr;
  {
    CSharedGuard guard(m_pMaps->lock);
    auto& map = m_pMaps->threads[KTPHookSlotOf(idHook)];
    auto it = map.find(dwThreadId);
    if (it == map.end()) return 0;
    pSink = it->second;
    pSink->AddRef();
  }
  CSinkReference reference(pSink);
  if (DroppedIfGone(pSink)) return 0;
  CSharedGuard guard(m_pMaps->lock);
  return static_cast<int>(pSink->m_clients.size());
}

#include "toolkit/commandbars/input/KTPHookManager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/ThreadState.h"
#include "toolkit/commandbars/input/KTPHookWindowTable.h"
#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/core/KTPSubclassChain.h"

int CKTPHookManagerHookAble::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }
int CKTPHookManagerHookAble::OnHookMessageReserved(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }
void CKTPHookManagerHookAble::OnHookAttached(HWND) {}
void CKTPHookManagerHookAble::OnHookDetached() {}

// The manager's lock. Every message reads the maps through it, and a change
// of clients is rare: a reader counts itself in and out of one word, inline,
// where the system's slim lock costs a message two calls into the system
// library. A writer takes the slim lock exclusively (writers one at a time),
// marks the word and waits for the readers counted in it to leave; a reader
// that finds the mark waits behind the writer on the slim lock, shared, and
// reads under it. No reader or writer holds it while anything of a client or
// the system runs (see CMaps).
class CKTPHookManagerLock {
 public:
  // TRUE: counted in (EndRead(TRUE)); FALSE: reading under the slim lock.
  BOOL BeginRead() {
    if (!(m_nWord.fetch_add(1, std::memory_order_acquire) & kWriting)) return TRUE;
    m_nWord.fetch_sub(1, std::memory_order_relaxed);
    ::AcquireSRWLockShared(&m_lock);
    return FALSE;
  }
  void EndRead(BOOL bCounted) {
    if (bCounted)
      m_nWord.fetch_sub(1, std::memory_order_release);
    else
      ::ReleaseSRWLockShared(&m_lock);
  }
  void BeginWrite() {
    ::AcquireSRWLockExclusive(&m_lock);
    m_nWord.fetch_or(kWriting, std::memory_order_acquire);
    // Readers counted in before the mark only look something up: they leave
    // within a few loads unless their thread is preempted.
    for (int nSpin = 0; (m_nWord.load(std::memory_order_acquire) & ~kWriting) != 0; ++nSpin) {
      if (nSpin < 64)
        YieldProcessor();
      else
        ::SwitchToThread();
    }
  }
  void EndWrite() {
    m_nWord.fetch_and(~kWriting, std::memory_order_release);
    ::ReleaseSRWLockExclusive(&m_lock);
  }

 private:
  static constexpr LONG kWriting = 0x40000000;
  std::atomic<LONG> m_nWord{0};
  SRWLOCK m_lock = SRWLOCK_INIT;
};

class CSharedGuard {
 public:
  explicit CSharedGuard(CKTPHookManagerLock& lock) : m_lock(lock), m_bCounted(lock.BeginRead()) {}
  ~CSharedGuard() { m_lock.EndRead(m_bCounted); }
  CSharedGuard(const CSharedGuard&) = delete;
  CSharedGuard& operator=(const CSharedGuard&) = delete;

 private:
  CKTPHookManagerLock& m_lock;
  const BOOL m_bCounted;
};

class CExclusiveGuard {
 public:
  explicit CExclusiveGuard(CKTPHookManagerLock& lock) : m_lock(lock) { m_lock.BeginWrite(); }
  ~CExclusiveGuard() { m_lock.EndWrite(); }
  CExclusiveGuard(const CExclusiveGuard&) = delete;
  CExclusiveGuard& operator=(const CExclusiveGuard&) = delete;

 private:
  CKTPHookManagerLock& m_lock;
};

// The clients as a message finds them, read under the lock that found the
// sink: while the list stays as it was (its version unchanged), the walk
// takes its clients from here instead of taking the lock for each one.
struct CKTPHookManager::CClientSnapshot {
  static constexpr size_t kMaxClients = 8;
  CKTPHookManagerHookAble* clients[kMaxClients];
  ULONGLONG orders[kMaxClients];  // when each came (see CHookSink::m_orders)
  size_t nCount = 0;
  BOOL bWhole = FALSE;  // every client fitted
  LONG nVersion = 0;
  ULONGLONG nOrderEnd = 0;  // clients that came from here on wait for the next message
};

// One subclassed window or one hook kind of one thread, with its clients in
// the order they came. Counted: the map holds one reference and every
// message being dispatched one more, so a client that takes the last client
// off (itself) from inside a message does not pull the sink from under it.
class CKTPHookManager::CHookSink {
 public:
  ~CHookSink() {
    for (std::vector<CKTPHookManagerHookAble*>* pList : {&m_clients, &m_detached, &m_joining})
      for (size_t i = pList->size(); i-- > 0;)
        if ((*pList)[i]->m_bAutoDestroy) delete (*pList)[i];
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
  }

  void AddRef() { ::InterlockedIncrement(&m_nRef); }
  void Release() {
    if (::InterlockedDecrement(&m_nRef) == 0) delete this;
  }

  // Under the manager's lock (shared or exclusive).
  void TakeSnapshot(CClientSnapshot& snapshot) const {
    snapshot.nCount = m_clients.size();
    snapshot.nVersion = m_nVersion.load(std::memory_order_relaxed);
    snapshot.nOrderEnd = m_nNextOrder;
    snapshot.bWhole = snapshot.nCount <= CClientSnapshot::kMaxClients;
    if (!snapshot.bWhole) return;
    // A few values, copied one by one: the compiler would make the loop a
    // block copy, whose set-up costs more than copying them.
    for (size_t i = 0; i < snapshot.nCount; ++i) {
      snapshot.clients[i] = m_clients[i];
      snapshot.orders[i] = m_orders[i];
      __asm__ volatile("");
    }
  }

  // Under the manager's exclusive lock, before m_clients changes: a walk
  // that began before goes back to reading the list under the lock.
  void ClientsChanging() { m_nVersion.fetch_add(1, std::memory_order_acq_rel); }

  // Under the manager's exclusive lock: the newest client.
  void AddClient(CKTPHookManagerHookAble* pHook) {
    ClientsChanging();
    m_orders.push_back(m_nNextOrder);
    try {
      m_clients.push_back(pHook);
    } catch (...) {
      m_orders.pop_back();
      throw;
    }
    ++m_nNextOrder;
  }

  // Under the manager's exclusive lock.
  void EraseClient(size_t i) {
    ClientsChanging();
    m_clients.erase(m_clients.begin() + static_cast<ptrdiff_t>(i));
    m_orders.erase(m_orders.begin() + static_cast<ptrdiff_t>(i));
  }

  BOOL Contains(const CKTPHookManagerHookAble* pHook) const {
    for (const std::vector<CKTPHookManagerHookAble*>* pList : {&m_clients, &m_joining})
      for (CKTPHookManagerHookAble* p : *pList)
        if (p == pHook) return TRUE;
    return FALSE;
  }

  // TRUE: handled (lResult is the answer). The clients come from the
  // snapshot while the list is as it was then, else from the list read under
  // the manager's lock (another thread may add a client to it meanwhile);
  // each client runs without it.
  // Inline: every message runs it, and its arguments cost more to pass than
  // its loop takes.
  __attribute__((always_inline)) BOOL Dispatch(CKTPHookManagerLock& lock, UINT nSinkRemoved,
                                               const CClientSnapshot& snapshot, HWND hWnd, UINT nMessage,
                                               WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
    if (m_hWnd) {
      if (nSinkRemoved && nMessage == nSinkRemoved && reinterpret_cast<WNDPROC>(wParam) == m_pfnPrevious) {
        m_pfnPrevious = reinterpret_cast<WNDPROC>(lParam);
        lResult = 1;
        return TRUE;
      }
    } else if (::GetCurrentThreadId() != m_dwThreadId) {
      return FALSE;
    }
    // Newest first. Clients may leave (or others join) meanwhile: after
    // each one the walk goes on with the newest client that came before it
    // and is still there, found by when it came. An index would not do: a
    // client taken off below the one being asked moves it down to the next
    // index, and it would be asked twice.
    ULONGLONG nOrder = snapshot.nOrderEnd;
    for (size_t i = snapshot.nCount;;) {
      CKTPHookManagerHookAble* pClient = nullptr;
      if (snapshot.bWhole && m_nVersion.load(std::memory_order_acquire) == snapshot.nVersion) {
        if (i == 0) break;
        --i;
        pClient = snapshot.clients[i];
        nOrder = snapshot.orders[i];
      } else {
        pClient = ClientBefore(lock, &nOrder);
        if (!pClient) break;
      }
      const int nAnswer = pClient->OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
      if (nAnswer == 1) return TRUE;
      if (nAnswer == 2) return FALSE;
    }
    return FALSE;
  }

  // The newest client that came before *pnOrder (*pnOrder follows); null
  // when none is left.
  CKTPHookManagerHookAble* ClientBefore(CKTPHookManagerLock& lock, ULONGLONG* pnOrder) const {
    CSharedGuard guard(lock);
    const auto it = std::lower_bound(m_orders.begin(), m_orders.end(), *pnOrder);
    if (it == m_orders.begin()) return nullptr;
    const size_t i = static_cast<size_t>(it - m_orders.begin()) - 1;
    *pnOrder = m_orders[i];
    return m_clients[i];
  }

  // Leaves the window. The clients are taken off under the lock (another
  // thread may be adding one) and told outside it, newest first; they are
  // kept until the sink goes, since a message still being dispatched below
  // may be inside one of them. From here on a client that comes for the
  // window waits in m_joining (see CKTPHookManager::ForgetWindowSink).
  void Unsubclass(CKTPHookManagerLock& lock) {
    std::vector<CKTPHookManagerHookAble*> clients;
    {
      CExclusiveGuard guard(lock);
      m_bLeaving = TRUE;
      ClientsChanging();
      clients.swap(m_clients);
      m_orders.clear();
      m_detached.insert(m_detached.end(), clients.begin(), clients.end());
    }
    for (size_t i = clients.size(); i-- > 0;) clients[i]->OnHookDetached();
    KTPUnsubclassWindow(m_hWnd, &CKTPHookManager::HookWndProc, m_pfnPrevious, m_bUnicode, m_bDestroyed);
  }

  LRESULT CallPrevious(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) const {
    // The window was subclassed in its own character set, so messages
    // arrive in that form and go on in it.
    return m_bUnicode ? ::CallWindowProcW(m_pfnPrevious, hWnd, nMessage, wParam, lParam)
                      : ::CallWindowProcA(m_pfnPrevious, hWnd, nMessage, wParam, lParam);
  }

  // Changed only through ClientsChanging first.
  std::vector<CKTPHookManagerHookAble*> m_clients;
  // When each client came, rising along m_clients.
  std::vector<ULONGLONG> m_orders;
  ULONGLONG m_nNextOrder = 0;
  std::atomic<LONG> m_nVersion{0};
  // Taken off by Unsubclass, deleted (auto-delete ones) with the sink.
  std::vector<CKTPHookManagerHookAble*> m_detached;
  // Came for the window while the sink was leaving it: attached afresh once
  // it has left, or dropped with a window being destroyed.
  std::vector<CKTPHookManagerHookAble*> m_joining;
  // Set under the lock when the window sink starts leaving its window.
  BOOL m_bLeaving = FALSE;
  int m_idHook = 0;
  HHOOK m_hHook = nullptr;
  DWORD m_dwThreadId = 0;
  WNDPROC m_pfnPrevious = nullptr;
  HWND m_hWnd = nullptr;
  BOOL m_bUnicode = TRUE;
  BOOL m_bDestroyed = FALSE;
  volatile LONG m_nRef = 1;
};

namespace {

constexpr int kHookSlots = 15;  // kinds -1 to 13

// Slot i holds kind i - 1.
int SlotOf(int idHook) { return idHook + 1; }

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

// The sinks behind one lock. Tables that grow with their contents: a
// message costs one look-up whether twenty windows are subclassed or
// thousands. The lock is never held while a client or the system runs
// anything of ours (clients are called, windows unsubclassed and hooks
// removed outside it), so clients may attach and detach from their own
// callbacks; a message's look-up takes it shared, the only cost every
// message pays.
struct CKTPHookManager::CMaps {
  CKTPHookManagerLock lock;
  CKTPHookWindowTable<CHookSink*> windows;
  std::unordered_map<DWORD, CHookSink*> threads[kHookSlots];
};

// Holds one reference on a sink for a scope.
class CSinkReference {
 public:
  explicit CSinkReference(CKTPHookManager::CHookSink* pSink) : m_pSink(pSink) {}
  ~CSinkReference() {
    if (m_pSink) m_pSink->Release();
  }
  CSinkReference(const CSinkReference&) = delete;
  CSinkReference& operator=(const CSinkReference&) = delete;

 private:
  CKTPHookManager::CHookSink* m_pSink;
};

CKTPHookManager::CKTPHookManager() : m_pMaps(new CMaps) {}

CKTPHookManager::~CKTPHookManager() {
  std::vector<CHookSink*> sinks;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    m_pMaps->windows.ForEach([&](HWND, CHookSink* pSink) { sinks.push_back(pSink); });
    m_pMaps->windows.Clear();
  }
  for (CHookSink* pSink : sinks) {
    pSink->Unsubclass(m_pMaps->lock);
    pSink->Release();
  }
  for (int idHook : kShutdownKinds) RemoveThreadHooks(idHook);
  delete m_pMaps;
  m_pMaps = nullptr;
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

void CKTPHookManager::SetHook(HWND hWnd, CKTPHookManagerHookAble* pHook) {
  if (!pHook || !::IsWindow(hWnd)) return;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    CHookSink* pSink = m_pMaps->windows.Find(hWnd);
    if (pSink) {
      if (pSink->Contains(pHook)) return;
      if (pSink->m_bLeaving) {
        // Our procedure is still in the window's chain: the client joins
        // once the sink has left (ForgetWindowSink).
        pSink->m_joining.push_back(pHook);
        return;
      }
      pSink->AddClient(pHook);
    } else {
      pSink = new CHookSink;
      pSink->m_hWnd = hWnd;
      pSink->m_bUnicode = ::IsWindowUnicode(hWnd);
      WNDPROC pfnSaved = nullptr;
      if (KTPTakeBackLeftWindow(hWnd, &HookWndProc, &pfnSaved)) {
        // Still in the chain under a later subclasser: only the sink is new.
        pSink->m_pfnPrevious = pfnSaved;
      } else {
        const LONG_PTR pfnHook = reinterpret_cast<LONG_PTR>(&HookWndProc);
        pSink->m_pfnPrevious = reinterpret_cast<WNDPROC>(pSink->m_bUnicode
                                                             ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, pfnHook)
                                                             : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, pfnHook));
      }
      if (!pSink->m_pfnPrevious) {
        delete pSink;
        return;
      }
      pSink->AddClient(pHook);
      m_pMaps->windows.Insert(hWnd, pSink);
    }
  }
  pHook->OnHookAttached(hWnd);
}

BOOL CKTPHookManager::SetThreadHook(int idHook, CKTPHookManagerHookAble* pHook, DWORD dwThreadId) {
  const HOOKPROC pfnEntry = EntryOf(idHook);
  if (!pHook || !pfnEntry) return FALSE;
  if (dwThreadId == 0) dwThreadId = ::GetCurrentThreadId();
  {
    CExclusiveGuard guard(m_pMaps->lock);
    auto& map = m_pMaps->threads[SlotOf(idHook)];
    auto it = map.find(dwThreadId);
    CHookSink* pSink = it != map.end() ? it->second : nullptr;
    if (!pSink) {
      const HHOOK hHook = ::SetWindowsHookExW(idHook, pfnEntry, nullptr, dwThreadId);
      if (!hHook) return FALSE;
      pSink = new CHookSink;
      pSink->m_idHook = idHook;
      pSink->m_hHook = hHook;
      pSink->m_dwThreadId = dwThreadId;
      map.emplace(dwThreadId, pSink);
    }
    pSink->AddClient(pHook);
  }
  pHook->OnHookAttached(nullptr);
  return TRUE;
}

// Takes the window sink out of the map once it has left its window, and
// attaches afresh the clients that came meanwhile (they now subclass the
// window anew); with a window being destroyed they are dropped.
void CKTPHookManager::ForgetWindowSink(CHookSink* pSink) {
  const HWND hWnd = pSink->m_hWnd;
  std::vector<CKTPHookManagerHookAble*> joining;
  BOOL bInMap = FALSE;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    if (m_pMaps->windows.Find(hWnd) == pSink) {  // else someone else took it out
      m_pMaps->windows.Erase(hWnd);
      bInMap = TRUE;
    }
    if (!pSink->m_bDestroyed) joining.swap(pSink->m_joining);
  }
  if (bInMap) pSink->Release();
  for (CKTPHookManagerHookAble* pHook : joining) SetHook(hWnd, pHook);
}

void CKTPHookManager::RemoveHook(HWND hWnd, CKTPHookManagerHookAble* pHook) {
  CHookSink* pSink = LookupWindow(hWnd, TRUE);
  if (!pSink) return;
  CSinkReference reference(pSink);
  RemoveHookAble(pSink, pHook);
}

// One client leaves one sink; a sink left empty goes (its window is
// unsubclassed, its hook removed). Emptying it and marking it as going is
// one step under the lock: a client another thread adds meanwhile never
// lands in a sink on its way out.
BOOL CKTPHookManager::RemoveHookAble(CHookSink* pSink, CKTPHookManagerHookAble* pHook) {
  BOOL bLeaveWindow = FALSE;
  BOOL bDropHook = FALSE;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    auto& clients = pSink->m_clients;
    size_t i = 0;
    while (i < clients.size() && clients[i] != pHook) ++i;
    if (i == clients.size()) return FALSE;
    pSink->EraseClient(i);
    if (clients.empty()) {
      if (pSink->m_hWnd) {
        bLeaveWindow = !pSink->m_bLeaving;
        pSink->m_bLeaving = TRUE;
      } else {
        // A thread hook has no chain to leave: a client coming now finds no
        // sink and installs the hook again.
        auto& map = m_pMaps->threads[SlotOf(pSink->m_idHook)];
        auto it = map.find(pSink->m_dwThreadId);
        if (it != map.end() && it->second == pSink) {
          map.erase(it);
          bDropHook = TRUE;
        }
      }
    }
  }
  pHook->OnHookDetached();
  if (pHook->m_bAutoDestroy) delete pHook;
  if (bLeaveWindow) {
    pSink->Unsubclass(m_pMaps->lock);
    ForgetWindowSink(pSink);
  }
  if (bDropHook) pSink->Release();
  return TRUE;
}

void CKTPHookManager::RemoveAll(CKTPHookManagerHookAble* pHook) {
  if (!pHook) return;
  if (CKTPHookManager* pManager = Holder().Peek()) pManager->RemoveAllFrom(pHook);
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
  } else if (bAutoDestroy) {
    delete pHook;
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

void CKTPHookManager::RemoveThreadHooks(int idHook) {
  std::vector<CHookSink*> sinks;
  {
    CExclusiveGuard guard(m_pMaps->lock);
    auto& map = m_pMaps->threads[SlotOf(idHook)];
    for (auto& entry : map) sinks.push_back(entry.second);
    map.clear();
  }
  for (CHookSink* pSink : sinks) {
    for (;;) {
      CKTPHookManagerHookAble* pHook = nullptr;
      {
        CExclusiveGuard guard(m_pMaps->lock);
        if (pSink->m_clients.empty()) break;
        pHook = pSink->m_clients.back();
        pSink->EraseClient(pSink->m_clients.size() - 1);
      }
      pHook->OnHookDetached();
      if (pHook->m_bAutoDestroy) delete pHook;
    }
    pSink->Release();
  }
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
      auto& map = pManager->m_pMaps->threads[SlotOf(idHook)];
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
  CSharedGuard guard(m_pMaps->lock);
  const CHookSink* pSink = m_pMaps->windows.Find(hWnd);
  return pSink ? static_cast<int>(pSink->m_clients.size()) : 0;
}

int CKTPHookManager::GetThreadClientCount(int idHook, DWORD dwThreadId) {
  if (!EntryOf(idHook)) return 0;
  if (dwThreadId == 0) dwThreadId = ::GetCurrentThreadId();
  CSharedGuard guard(m_pMaps->lock);
  auto& map = m_pMaps->threads[SlotOf(idHook)];
  auto it = map.find(dwThreadId);
  return it == map.end() ? 0 : static_cast<int>(it->second->m_clients.size());
}

#pragma once
// The hook manager's own parts, for its source files only: its lock, the
// clients a message starts with, the sink of one window or one thread's
// hook kind, and the maps that hold the sinks.
//
// A sink's client list changes only under the manager's lock held
// exclusively, its version moving on first; a message reads it through a
// snapshot taken under the lock, or under the lock itself. Every call into
// a client is made inside a CKTPHookClientCall (KTPHookClientCalls.h) and
// never under the lock.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "toolkit/commandbars/input/KTPHookClientCalls.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/input/KTPHookWindowTable.h"

// The manager's lock. Every message reads the maps through it, and a change
// of clients is rare: a reader counts itself in and out of one word, inline,
// where the system's slim lock costs a message two calls into the system
// library. A writer takes the slim lock exclusively (writers one at a time),
// marks the word and waits for the readers counted in it to leave; a reader
// that finds the mark waits behind the writer on the slim lock, shared, and
// reads under it. Not recursive: nothing that takes it may run under a
// writer. No client ever runs under it (see CMaps).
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
  ~CHookSink();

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
  // that began before goes back to reading the list under the lock. A full
  // fence: a thread that then looks for calls into a client it took off
  // sees every call whose caller read the old version.
  void ClientsChanging() { m_nVersion.fetch_add(1, std::memory_order_seq_cst); }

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
  // each client runs without it, inside a call that a thread taking the
  // client off waits for.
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
    CKTPHookClientCall call;
    ULONGLONG nOrder = snapshot.nOrderEnd;
    BOOL bFromSnapshot = snapshot.bWhole;
    for (size_t i = snapshot.nCount;;) {
      CKTPHookManagerHookAble* pClient = nullptr;
      if (bFromSnapshot) {
        if (i == 0) break;
        pClient = snapshot.clients[i - 1];
        // The call shows first, then the list is checked: a client taken
        // off meanwhile is either not called or waited for.
        call.Enter(pClient);
        if (m_nVersion.load(std::memory_order_seq_cst) != snapshot.nVersion) {
          call.Leave();
          bFromSnapshot = FALSE;
          continue;
        }
        nOrder = snapshot.orders[--i];
      } else {
        pClient = ClientBefore(lock, &nOrder, call);
        if (!pClient) break;
      }
      const int nAnswer = pClient->OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
      call.Leave();
      if (nAnswer == 1) return TRUE;
      if (nAnswer == 2) return FALSE;
    }
    return FALSE;
  }

  // The newest client that came before *pnOrder (*pnOrder follows), entered
  // in call under the lock; null when none is left.
  CKTPHookManagerHookAble* ClientBefore(CKTPHookManagerLock& lock, ULONGLONG* pnOrder, CKTPHookClientCall& call) const {
    CSharedGuard guard(lock);
    const auto it = std::lower_bound(m_orders.begin(), m_orders.end(), *pnOrder);
    if (it == m_orders.begin()) return nullptr;
    const size_t i = static_cast<size_t>(it - m_orders.begin()) - 1;
    *pnOrder = m_orders[i];
    call.Enter(m_clients[i]);
    return m_clients[i];
  }

  // Leaves the window. The clients are taken off under the lock (another
  // thread may be adding one) and told outside it, newest first; they are
  // kept until the sink goes, since a message still being dispatched below
  // may be inside one of them. From here on a client that comes for the
  // window waits in m_joining (see CKTPHookManager::ForgetWindowSink). A
  // second call (the window destroyed while a removal leaves it) does
  // nothing. A window that is gone is not touched.
  void Unsubclass(CKTPHookManagerLock& lock);

  LRESULT CallPrevious(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) const {
    // The window was subclassed in its own character set, so messages
    // arrive in that form and go on in it.
    return m_bUnicode ? ::CallWindowProcW(m_pfnPrevious, hWnd, nMessage, wParam, lParam)
                      : ::CallWindowProcA(m_pfnPrevious, hWnd, nMessage, wParam, lParam);
  }

  // Whether the sink's window or thread is gone without the manager being
  // told: the window's thread ended (the system freed the window without a
  // WM_NCDESTROY), or the thread of a hook ended. bThorough also tells a new
  // window given the same handle on the same thread: unless our procedure
  // is the window's, it asks the window for the mark the manager left on it
  // (a call to the window server, where the rest is answered in the
  // process).
  BOOL IsGone(BOOL bThorough) const;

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
  // Set under the lock by the one Unsubclass that runs.
  BOOL m_bUnsubclassed = FALSE;
  int m_idHook = 0;
  HHOOK m_hHook = nullptr;
  DWORD m_dwThreadId = 0;
  // A thread sink's thread, held open: its id is not given to another
  // thread while the sink may still name it, and it tells when it ended.
  HANDLE m_hThread = nullptr;
  WNDPROC m_pfnPrevious = nullptr;
  HWND m_hWnd = nullptr;
  // The window's thread when it was subclassed, and the mark left on it
  // (0: none could be left).
  DWORD m_dwWindowThread = 0;
  ULONG_PTR m_nMark = 0;
  BOOL m_bUnicode = TRUE;
  BOOL m_bDestroyed = FALSE;
  // Its window or thread ended without telling the manager: nothing of it
  // is touched any more (the handles may be someone else's by now).
  BOOL m_bGone = FALSE;
  volatile LONG m_nRef = 1;
};

constexpr int kKTPHookSlots = 15;  // kinds -1 to 13

// The sinks behind one lock. Tables that grow with their contents: a
// message costs one look-up whether twenty windows are subclassed or
// thousands. No client runs under the lock (clients are called, windows
// unsubclassed and hooks removed outside it), so clients may attach and
// detach from their own callbacks; a message's look-up takes it shared,
// the only cost every message pays.
struct CKTPHookManager::CMaps {
  CKTPHookManagerLock lock;
  CKTPHookWindowTable<CHookSink*> windows;
  std::unordered_map<DWORD, CHookSink*> threads[kKTPHookSlots];
  // The number of windows at which SetHook next looks for windows that are
  // gone (twice the number after each look).
  size_t nNextWindowSweep = 64;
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

// Slot i of the thread maps holds kind i - 1.
inline int KTPHookSlotOf(int idHook) { return idHook + 1; }

// The property the manager leaves on a window it subclasses, its value the
// sink's mark.
ATOM KTPHookSinkProperty();

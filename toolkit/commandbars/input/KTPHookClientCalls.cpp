#include "toolkit/commandbars/input/KTPHookClientCalls.h"

#include <atomic>
#include <new>
#include <vector>

#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/common/core/KTPThreadPointer.h"

std::atomic<LONG> g_nKTPHookCallWatchers{0};

namespace {

using CallRecord = CKTPHookCallRecord;

std::atomic<CallRecord*> g_pRecords{nullptr};
// Calls that have no slot to say which client they are in (a thread
// without a record, or calls nested past its slots): while there are any,
// every client counts as entered by some other thread.
std::atomic<LONG> g_nUncounted{0};
std::atomic<LONG> g_nWaiters{0};
std::atomic<LONG> g_nDoomed{0};

// Under g_doomedLock.
void SetDoomedCount(size_t nCount) {
  const LONG nOld = g_nDoomed.exchange(static_cast<LONG>(nCount));
  g_nKTPHookCallWatchers.fetch_add(static_cast<LONG>(nCount) - nOld);
}
SRWLOCK g_doomedLock = SRWLOCK_INIT;

// Clients to delete once no call is inside them (under g_doomedLock).
// Never freed: the manager may go at process exit after this file's
// statics.
std::vector<CKTPHookManagerHookAble*>& Doomed() {
  static auto* pDoomed = new std::vector<CKTPHookManagerHookAble*>;
  return *pDoomed;
}

class CDoomedGuard {
 public:
  CDoomedGuard() { ::AcquireSRWLockExclusive(&g_doomedLock); }
  ~CDoomedGuard() { ::ReleaseSRWLockExclusive(&g_doomedLock); }
  CDoomedGuard(const CDoomedGuard&) = delete;
  CDoomedGuard& operator=(const CDoomedGuard&) = delete;
};

// A call that ends while someone waits sets it; a waiter also looks again
// on its own every millisecond, so a wake-up lost between two waiters
// costs only that.
class CLeftEvent {
 public:
  CLeftEvent() : m_hEvent(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~CLeftEvent() {
    if (m_hEvent) ::CloseHandle(m_hEvent);
  }
  CLeftEvent(const CLeftEvent&) = delete;
  CLeftEvent& operator=(const CLeftEvent&) = delete;
  HANDLE Get() const { return m_hEvent; }

 private:
  HANDLE m_hEvent;
};

HANDLE LeftEvent() {
  static const CLeftEvent event;
  return event.Get();
}

void OnThreadEnd(void* pValue) {
  auto* pRecord = static_cast<CallRecord*>(pValue);
  // A thread that ended inside a client (it exited from the handler) is in
  // it no more.
  for (auto& slot : pRecord->slots) slot.store(nullptr);
  if (pRecord->nUncounted) g_nUncounted.fetch_sub(pRecord->nUncounted);
  pRecord->nUncounted = 0;
  pRecord->nTop = 0;
  pRecord->pAwaited.store(nullptr);
  pRecord->dwOwner = 0;
  pRecord->bInUse.store(0);
}

const CKTPThreadPointer& RecordPointer() {
  static const CKTPThreadPointer pointer(&OnThreadEnd);
  return pointer;
}

CallRecord* AttachRecord() {
  CallRecord* pRecord = nullptr;
  for (CallRecord* p = g_pRecords.load(); p; p = p->pNext) {
    LONG nFree = 0;
    if (p->bInUse.load() == 0 && p->bInUse.compare_exchange_strong(nFree, 1)) {
      pRecord = p;
      break;
    }
  }
  if (!pRecord) {
    pRecord = new (std::nothrow) CallRecord;
    if (!pRecord) return nullptr;
    pRecord->bInUse.store(1);
    CallRecord* pHead = g_pRecords.load();
    do pRecord->pNext = pHead;
    while (!g_pRecords.compare_exchange_weak(pHead, pRecord));
  }
  pRecord->dwOwner = ::GetCurrentThreadId();
  RecordPointer().Set(pRecord);
  return pRecord;
}

CallRecord* CallingThreadRecord() {
  auto* pRecord = static_cast<CallRecord*>(RecordPointer().Get());
  // A record given back at the thread's end belongs to someone else now.
  if (pRecord && pRecord->dwOwner == ::GetCurrentThreadId()) return pRecord;
  return AttachRecord();
}

BOOL HasCall(const CallRecord* pRecord, const CKTPHookManagerHookAble* pClient) {
  for (const auto& slot : pRecord->slots)
    if (slot.load() == pClient) return TRUE;
  return FALSE;
}

// Whether a thread other than pSelf's may be inside pClient. A thread that
// waits for a client pSelf is inside does not count: it waits for pSelf.
BOOL OthersInside(const CKTPHookManagerHookAble* pClient, const CallRecord* pSelf) {
  const LONG nOwnUncounted = pSelf ? pSelf->nUncounted : g_nUncounted.load();
  if (g_nUncounted.load() > nOwnUncounted) return TRUE;
  for (const CallRecord* p = g_pRecords.load(); p; p = p->pNext) {
    if (p == pSelf || !p->bInUse.load() || !HasCall(p, pClient)) continue;
    const CKTPHookManagerHookAble* pAwaited = p->pAwaited.load();
    if (pAwaited && pSelf && HasCall(pSelf, pAwaited)) continue;
    return TRUE;
  }
  return FALSE;
}

BOOL AnyInside(const CKTPHookManagerHookAble* pClient) {
  if (g_nUncounted.load() > 0) return TRUE;
  for (const CallRecord* p = g_pRecords.load(); p; p = p->pNext)
    if (p->bInUse.load() && HasCall(p, pClient)) return TRUE;
  return FALSE;
}

}  // namespace

CKTPHookCallRecord* CKTPHookClientCall::ThreadRecord() { return CallingThreadRecord(); }

void CKTPHookClientCall::EnterUncounted(CKTPHookManagerHookAble* pClient) {
  m_pClient = pClient;
  m_nSlot = -1;
  if (m_pRecord) ++m_pRecord->nUncounted;
  g_nUncounted.fetch_add(1, std::memory_order_seq_cst);
}

void CKTPHookClientCall::LeaveUncounted() {
  m_pClient = nullptr;
  if (m_pRecord) --m_pRecord->nUncounted;
  g_nUncounted.fetch_sub(1);
  Ended();
}

void CKTPHookClientCall::Ended() {
  if (g_nWaiters.load(std::memory_order_relaxed) != 0) ::SetEvent(LeftEvent());
  if (g_nDoomed.load(std::memory_order_relaxed) != 0) KTPHookDeleteIdleClients();
}

void KTPHookWaitForClient(CKTPHookManagerHookAble* pClient) {
  if (!pClient) return;
  CallRecord* pSelf = CallingThreadRecord();
  if (!OthersInside(pClient, pSelf)) return;
  if (pSelf) pSelf->pAwaited.store(pClient);
  g_nWaiters.fetch_add(1);
  g_nKTPHookCallWatchers.fetch_add(1);
  const HANDLE hLeft = LeftEvent();
  while (OthersInside(pClient, pSelf)) {
    // Messages sent to this thread come in meanwhile, as in SendMessage: the
    // handler being waited for may be sending one here.
    if (::MsgWaitForMultipleObjectsEx(1, &hLeft, 1, QS_SENDMESSAGE, 0) == WAIT_OBJECT_0 + 1) {
      MSG msg;
      ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  g_nKTPHookCallWatchers.fetch_sub(1);
  g_nWaiters.fetch_sub(1);
  if (pSelf) pSelf->pAwaited.store(nullptr);
}

void KTPHookDeleteClient(CKTPHookManagerHookAble* pClient) {
  if (!pClient) return;
  if (!AnyInside(pClient)) {
    delete pClient;
    return;
  }
  {
    CDoomedGuard guard;
    Doomed().push_back(pClient);
    SetDoomedCount(Doomed().size());
  }
  // The last call may have ended between the look and the list.
  KTPHookDeleteIdleClients();
}

void KTPHookDeleteIdleClients() {
  std::vector<CKTPHookManagerHookAble*> idle;
  {
    CDoomedGuard guard;
    std::vector<CKTPHookManagerHookAble*>& doomed = Doomed();
    idle.reserve(doomed.size());
    for (size_t i = 0; i < doomed.size();) {
      if (AnyInside(doomed[i])) {
        ++i;
        continue;
      }
      idle.push_back(doomed[i]);
      doomed.erase(doomed.begin() + static_cast<ptrdiff_t>(i));
    }
    SetDoomedCount(doomed.size());
  }
  // Outside the lock: a client's destructor may take itself off again.
  for (CKTPHookManagerHookAble* pClient : idle) delete pClient;
}

#include "toolkit/common/core/KTPEpoch.h"

#include <atomic>
#include <new>

#include "toolkit/common/core/KTPThreadPointer.h"

namespace {

// One record per thread that ever read: the epoch the thread saw when its
// outermost open section began (0 = no section open). Records go into one
// list that only grows; a thread that ends gives its record back for the
// next new thread, so the list stays as long as the most threads ever alive
// at once.
struct ReaderRecord {
  std::atomic<ULONGLONG> active{0};
  LONG nNesting = 0;        // touched by the owner thread only
  DWORD dwOwner = 0;        // the thread using the record
  std::atomic<LONG> bInUse{0};
  ReaderRecord* pNext = nullptr;
};

struct RetiredObject {
  void (*pfnRelease)(void*);
  void* pObject;
  ULONGLONG nEpoch;  // readers that saw this epoch or an older one may hold it
  RetiredObject* pNext;
};

std::atomic<ULONGLONG> g_nEpoch{1};
std::atomic<ReaderRecord*> g_pRecords{nullptr};
std::atomic<LONG> g_nPending{0};
std::atomic<LONG> g_nAnonymousReaders{0};
// The epoch of the newest retirement: a section that began after it held
// nothing back, and its end need not look for what became free.
std::atomic<ULONGLONG> g_nNewestRetired{0};
SRWLOCK g_retiredLock = SRWLOCK_INIT;
RetiredObject* g_pRetired = nullptr;  // under g_retiredLock

void OnThreadEnd(void* pValue) {
  auto* pRecord = static_cast<ReaderRecord*>(pValue);
  pRecord->nNesting = 0;
  pRecord->dwOwner = 0;
  pRecord->active.store(0);
  pRecord->bInUse.store(0);
}

// The calling thread's record, read at every section's start and end
// through a plain TLS slot (KTPThreadPointer.h), and given back when the
// thread ends.
const CKTPThreadPointer& RecordPointer() {
  static const CKTPThreadPointer pointer(&OnThreadEnd);
  return pointer;
}

ReaderRecord* AttachRecord() {
  const DWORD dwSelf = ::GetCurrentThreadId();
  ReaderRecord* pRecord = nullptr;
  for (ReaderRecord* p = g_pRecords.load(); p; p = p->pNext) {
    LONG nFree = 0;
    if (p->bInUse.load() == 0 && p->bInUse.compare_exchange_strong(nFree, 1)) {
      pRecord = p;
      break;
    }
  }
  if (!pRecord) {
    pRecord = new (std::nothrow) ReaderRecord;
    if (!pRecord) return nullptr;
    pRecord->bInUse.store(1);
    ReaderRecord* pHead = g_pRecords.load();
    do pRecord->pNext = pHead;
    while (!g_pRecords.compare_exchange_weak(pHead, pRecord));
  }
  pRecord->nNesting = 0;
  pRecord->dwOwner = dwSelf;
  RecordPointer().Set(pRecord);
  return pRecord;
}

ReaderRecord* ThreadRecord() {
  auto* pRecord = static_cast<ReaderRecord*>(RecordPointer().Get());
  // A record handed back at the thread's end belongs to someone else now.
  if (pRecord && pRecord->dwOwner == ::GetCurrentThreadId()) return pRecord;
  return AttachRecord();
}

}  // namespace

void KTPEpochEnter() {
  ReaderRecord* pRecord = ThreadRecord();
  if (!pRecord) {
    // Without a record of its own (no memory) the thread holds every
    // retired object back while it reads.
    g_nAnonymousReaders.fetch_add(1);
    return;
  }
  if (pRecord->nNesting++ == 0) {
    // The exchange is a full fence: the loads of shared pointers that follow
    // cannot move before the record says the section is open.
    pRecord->active.exchange(g_nEpoch.load(std::memory_order_relaxed));
  }
}

void KTPEpochLeave() {
  auto* pRecord = static_cast<ReaderRecord*>(RecordPointer().Get());
  if (!pRecord || pRecord->dwOwner != ::GetCurrentThreadId()) {
    if (g_nAnonymousReaders.load() > 0) g_nAnonymousReaders.fetch_sub(1);
    return;
  }
  if (pRecord->nNesting <= 0) return;
  if (--pRecord->nNesting != 0) return;
  const ULONGLONG nBegan = pRecord->active.load(std::memory_order_relaxed);
  pRecord->active.store(0, std::memory_order_release);
  // A retirement racing with this test may be missed here; it is then
  // released by the next retirement, reclaim or section end that sees it.
  if (g_nPending.load(std::memory_order_relaxed) != 0 && nBegan <= g_nNewestRetired.load(std::memory_order_relaxed))
    KTPEpochReclaim();
}

BOOL KTPEpochIsInSection() {
  auto* pRecord = static_cast<ReaderRecord*>(RecordPointer().Get());
  return pRecord && pRecord->dwOwner == ::GetCurrentThreadId() && pRecord->nNesting > 0;
}

int KTPEpochGetRecordsInUse() {
  int nInUse = 0;
  for (ReaderRecord* p = g_pRecords.load(); p; p = p->pNext)
    if (p->bInUse.load() != 0) ++nInUse;
  return nInUse;
}

void KTPEpochRetire(void (*pfnRelease)(void*), void* pObject) {
  if (!pfnRelease || !pObject) return;
  auto* pRetired = new (std::nothrow) RetiredObject;
  if (!pRetired) return;  // kept for ever rather than released under a reader
  pRetired->pfnRelease = pfnRelease;
  pRetired->pObject = pObject;
  ::AcquireSRWLockExclusive(&g_retiredLock);
  // Readers that start from here on see the next epoch, and they find the
  // object already gone from where they look.
  pRetired->nEpoch = g_nEpoch.fetch_add(1);
  g_nNewestRetired.store(pRetired->nEpoch);
  pRetired->pNext = g_pRetired;
  g_pRetired = pRetired;
  g_nPending.fetch_add(1);
  ::ReleaseSRWLockExclusive(&g_retiredLock);
  KTPEpochReclaim();
}

int KTPEpochReclaim() {
  if (g_nPending.load() == 0) return 0;
  RetiredObject* pDue = nullptr;
  ::AcquireSRWLockExclusive(&g_retiredLock);
  ULONGLONG nOldestOpen = g_nAnonymousReaders.load() ? 0 : ~0ULL;
  for (ReaderRecord* p = g_pRecords.load(); p; p = p->pNext) {
    const ULONGLONG nActive = p->active.load();
    if (nActive != 0 && nActive < nOldestOpen) nOldestOpen = nActive;
  }
  RetiredObject** ppLink = &g_pRetired;
  while (RetiredObject* p = *ppLink) {
    if (p->nEpoch < nOldestOpen) {
      *ppLink = p->pNext;
      p->pNext = pDue;
      pDue = p;
      g_nPending.fetch_sub(1);
    } else {
      ppLink = &p->pNext;
    }
  }
  const int nLeft = static_cast<int>(g_nPending.load());
  ::ReleaseSRWLockExclusive(&g_retiredLock);

  // Released outside the lock: a release may itself read or retire.
  while (pDue) {
    RetiredObject* pNext = pDue->pNext;
    try {
      pDue->pfnRelease(pDue->pObject);
    } catch (...) {
    }
    delete pDue;
    pDue = pNext;
  }
  return nLeft;
}

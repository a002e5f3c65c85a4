#include "toolkit/common/core/KTPSynchronized.h"

#include <new>

#include "platform/platform.h"
#include "toolkit/common/core/KTPThreadPointer.h"

namespace {

// Each thread's shared holds, per lock. The first few locks a thread holds
// at once are counted in a small table of the thread's own, which costs no
// allocation and no hashing; a thread that holds more at once counts the
// rest in a map made when needed and deleted when it empties.
using ReadHolds = CMap<const CKTPRWCriticalSection*, const CKTPRWCriticalSection*, LONG, LONG>;

constexpr int kThreadHoldSlots = 8;
struct ThreadHoldTable {
  const CKTPRWCriticalSection* locks[kThreadHoldSlots];
  LONG counts[kThreadHoldSlots];
  LONG nMapped;  // locks counted in the map; the map is looked at only then
};

// The threads that have a table now, which a test reads to see that an
// ended thread left none behind.
volatile LONG g_nHoldTables = 0;

void FreeHoldTable(void* pTable) {
  delete static_cast<ThreadHoldTable*>(pTable);
  ::InterlockedDecrement(&g_nHoldTables);
}

// Every shared hold of every toolkit lock reads the table: it is reached
// through a plain TLS slot (KTPThreadPointer.h), made on the thread's first
// hold and freed when the thread ends.
const CKTPThreadPointer& HoldTablePointer() {
  static const CKTPThreadPointer pointer(&FreeHoldTable);
  return pointer;
}

// The calling thread's table, made when missing and bCreate; null also when
// no memory or TLS index could be had, and the thread's holds then go
// uncounted.
ThreadHoldTable* HoldTable(bool bCreate) {
  if (auto* pTable = static_cast<ThreadHoldTable*>(HoldTablePointer().Get())) return pTable;
  if (!bCreate) return nullptr;
  auto* pTable = new (std::nothrow) ThreadHoldTable{};
  if (!pTable) return nullptr;
  if (!HoldTablePointer().Set(pTable)) {
    delete pTable;
    return nullptr;
  }
  ::InterlockedIncrement(&g_nHoldTables);
  return pTable;
}

// Allocated during static initialisation, before any toolkit lock is used;
// never freed (a lock may be used by exit-time destructors).
const DWORD g_dwReadHoldsTls = ::TlsAlloc();

ReadHolds* ThreadReadHolds(bool bCreate) {
  if (g_dwReadHoldsTls == TLS_OUT_OF_INDEXES) return nullptr;
  auto* pHolds = static_cast<ReadHolds*>(::TlsGetValue(g_dwReadHoldsTls));
  if (!pHolds && bCreate) {
    pHolds = new ReadHolds(10);
    pHolds->InitHashTable(17, FALSE);
    if (!::TlsSetValue(g_dwReadHoldsTls, pHolds)) {
      delete pHolds;
      return nullptr;
    }
  }
  return pHolds;
}

void AddThreadHold(const CKTPRWCriticalSection* pLock) {
  ThreadHoldTable* pTable = HoldTable(true);
  if (!pTable) return;
  ThreadHoldTable& table = *pTable;
  int nFree = -1;
  for (int i = 0; i < kThreadHoldSlots; ++i) {
    if (table.locks[i] == pLock) {
      ++table.counts[i];
      return;
    }
    if (!table.locks[i] && nFree < 0) nFree = i;
  }
  // A lock already counted in the map stays there, so that it is counted
  // in one place only.
  ReadHolds* pHolds = table.nMapped ? ThreadReadHolds(false) : nullptr;
  LONG n = 0;
  const bool bMapped = pHolds && pHolds->Lookup(pLock, n);
  if (nFree >= 0 && !bMapped) {
    table.locks[nFree] = pLock;
    table.counts[nFree] = 1;
    return;
  }
  if (!pHolds) pHolds = ThreadReadHolds(true);
  if (!pHolds) return;
  if (!bMapped) ++table.nMapped;
  (*pHolds)[pLock] = n + 1;
}

void RemoveThreadHold(const CKTPRWCriticalSection* pLock) {
  ThreadHoldTable* pTable = HoldTable(false);
  if (!pTable) return;
  ThreadHoldTable& table = *pTable;
  for (int i = 0; i < kThreadHoldSlots; ++i) {
    if (table.locks[i] == pLock) {
      if (--table.counts[i] <= 0) {
        table.locks[i] = nullptr;
        table.counts[i] = 0;
      }
      return;
    }
  }
  ReadHolds* pHolds = table.nMapped ? ThreadReadHolds(false) : nullptr;
  if (!pHolds) return;
  LONG n = 0;
  if (!pHolds->Lookup(pLock, n)) return;
  if (--n > 0) {
    (*pHolds)[pLock] = n;
    return;
  }
  pHolds->RemoveKey(pLock);
  --table.nMapped;
  if (pHolds->IsEmpty()) {
    delete pHolds;
    ::TlsSetValue(g_dwReadHoldsTls, nullptr);
  }
}

LONG ThreadHoldCount(const CKTPRWCriticalSection* pLock) {
  const ThreadHoldTable* pTable = HoldTable(false);
  if (!pTable) return 0;
  const ThreadHoldTable& table = *pTable;
  for (int i = 0; i < kThreadHoldSlots; ++i)
    if (table.locks[i] == pLock) return table.counts[i];
  LONG n = 0;
  if (table.nMapped)
    if (ReadHolds* pHolds = ThreadReadHolds(false)) pHolds->Lookup(pLock, n);
  return n;
}

// Waits with a growing sleep: a short wait stays short, a long one polls
// about once a second. The delay is not reset between attempts.
class BackOff {
 public:
  void Wait() {
    ::Sleep(m_dwDelay);
    if (m_dwDelay < 1024) m_dwDelay *= 2;
  }

 private:
  DWORD m_dwDelay = 1;
};

}  // namespace

void CKTPSpinLock::Lock() {
  const LONG nSelf = static_cast<LONG>(::GetCurrentThreadId());
  if (m_nOwner == nSelf) {
    ::InterlockedIncrement(&m_nRecursion);
    return;
  }
  BackOff backOff;
  for (;;) {
    while (m_nLock != 0) backOff.Wait();
    if (::InterlockedIncrement(&m_nLock) == 1) break;
    ::InterlockedDecrement(&m_nLock);
  }
  ::InterlockedIncrement(&m_nRecursion);
  ::InterlockedExchange(&m_nOwner, nSelf);
}

void CKTPSpinLock::Unlock() {
  if (::InterlockedDecrement(&m_nRecursion) == 0) {
    ::InterlockedExchange(&m_nOwner, 0);
    ::InterlockedDecrement(&m_nLock);
  }
}

void CKTPRWCriticalSection::AddReaders(LONG n) {
  for (LONG i = 0; i < n; ++i) {
    CKTPSpinLockGuard guard(m_spin);
    if (::InterlockedIncrement(&m_nReaders) == 1) SetNoReaders(0);
  }
}

void CKTPRWCriticalSection::RemoveReaders(LONG n) {
  for (LONG i = 0; i < n; ++i)
    if (::InterlockedDecrement(&m_nReaders) == 0) SetNoReaders(1);
}

LONG CKTPRWCriticalSection::GetThreadReadCount() const { return ThreadHoldCount(this); }

LONG KTPGetThreadHoldTableCount() { return g_nHoldTables; }

void CKTPRWCriticalSection::EnterRead() {
  if (IsWriter()) return;
  AddThreadHold(this);
  // Optimistic: count the hold, then look whether a writer holds (or is
  // taking) the inner spin lock. Both steps are full fences, and a writer
  // takes the spin lock before it looks at the reader count, so either the
  // writer sees this hold or this reader sees the writer.
  if (::InterlockedIncrement(&m_nReaders) == 1) SetNoReaders(0);
  if (!m_spin.IsLocked()) return;
  // A writer is in or coming: step back and wait for it at the spin lock.
  RemoveReaders(1);
  CKTPSpinLockGuard guard(m_spin);
  if (::InterlockedIncrement(&m_nReaders) == 1) SetNoReaders(0);
}

void CKTPRWCriticalSection::LeaveRead() {
  if (IsWriter()) return;
  RemoveThreadHold(this);
  RemoveReaders(1);
}

void CKTPRWCriticalSection::EnterWrite() {
  if (!IsWriter()) {
    // A reader asking for exclusive access gives its own shared holds up
    // while it waits, or it would wait for itself.
    const LONG nOwn = GetThreadReadCount();
    if (nOwn > 0) RemoveReaders(nOwn);
  }
  BackOff backOff;
  for (;;) {
    while (m_nNoReaders == 0) backOff.Wait();
    m_spin.Lock();
    if (m_nReaders < 1) break;
    m_spin.Unlock();
  }
  if (::InterlockedIncrement(&m_nWriterRecursion) == 1)
    ::InterlockedExchange(&m_nWriterThread, static_cast<LONG>(::GetCurrentThreadId()));
}

void CKTPRWCriticalSection::LeaveWrite() {
  if (!IsWriter()) return;
  if (m_nWriterRecursion == 1) {
    // Back to the shared holds the thread had before its exclusive hold;
    // the spin lock is still ours, so no writer comes in between.
    const LONG nOwn = GetThreadReadCount();
    if (nOwn > 0) AddReaders(nOwn);
  }
  if (::InterlockedDecrement(&m_nWriterRecursion) == 0) ::InterlockedExchange(&m_nWriterThread, 0);
  m_spin.Unlock();
}

#include "toolkit/common/KTPSynchronized.h"

#include "platform/platform.h"

namespace {

// Each thread's shared holds, per lock. Made when a thread takes its first
// shared hold and deleted when it gives up its last one, so threads that
// never read a toolkit lock carry nothing.
using ReadHolds = CMap<const CKTPRWCriticalSection*, const CKTPRWCriticalSection*, LONG, LONG>;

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
    if (::InterlockedIncrement(&m_nReaders) == 1) ::InterlockedExchange(&m_nNoReaders, 0);
  }
}

void CKTPRWCriticalSection::RemoveReaders(LONG n) {
  for (LONG i = 0; i < n; ++i)
    if (::InterlockedDecrement(&m_nReaders) == 0) ::InterlockedExchange(&m_nNoReaders, 1);
}

LONG CKTPRWCriticalSection::GetThreadReadCount() const {
  LONG n = 0;
  if (ReadHolds* pHolds = ThreadReadHolds(false)) pHolds->Lookup(this, n);
  return n;
}

void CKTPRWCriticalSection::EnterRead() {
  if (IsWriter()) return;
  CKTPSpinLockGuard guard(m_spin);
  if (ReadHolds* pHolds = ThreadReadHolds(true)) ++(*pHolds)[this];
  if (::InterlockedIncrement(&m_nReaders) == 1) ::InterlockedExchange(&m_nNoReaders, 0);
}

void CKTPRWCriticalSection::LeaveRead() {
  if (IsWriter()) return;
  if (ReadHolds* pHolds = ThreadReadHolds(false)) {
    LONG n = 0;
    if (pHolds->Lookup(this, n)) {
      if (--n > 0) {
        (*pHolds)[this] = n;
      } else {
        pHolds->RemoveKey(this);
        if (pHolds->IsEmpty()) {
          delete pHolds;
          ::TlsSetValue(g_dwReadHoldsTls, nullptr);
        }
      }
    }
  }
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

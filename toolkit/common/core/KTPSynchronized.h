#pragma once
// The toolkit's locks.
//
// CKTPCriticalSection/CKTPLockGuard: a plain critical section and its scope.
// CKTPSpinLock: a recursive lock that waits with Sleep (1 ms doubling to
// 1,024 ms), never with a kernel object; the owner may lock it again.
// CKTPRWCriticalSection: the recursive reader/writer lock that most toolkit
// objects inherit through CKTPSynchronized. For one thread:
//   - shared inside shared counts;
//   - exclusive inside exclusive counts;
//   - shared inside exclusive is ignored (the enter and the leave);
//   - exclusive inside shared gives the thread's shared holds up while the
//     exclusive hold lasts and takes them back when the outermost exclusive
//     hold ends (so two threads that both hold shared and both want exclusive
//     do not wait for each other for ever).
// Holds are released in the reverse order of taking them; misuse (a leave
// without an enter) is not detected. Each thread's shared holds are counted
// per lock in a small table of the thread's own (a map behind one
// process-wide TLS index takes what does not fit). An uncontended shared
// hold takes no spin lock: it counts itself and steps back to the spin lock
// only when a writer is there.

#include <windows.h>

class CKTPCriticalSection {
 public:
  CKTPCriticalSection() { ::InitializeCriticalSection(&m_cs); }
  ~CKTPCriticalSection() { ::DeleteCriticalSection(&m_cs); }
  CKTPCriticalSection(const CKTPCriticalSection&) = delete;
  CKTPCriticalSection& operator=(const CKTPCriticalSection&) = delete;
  operator CRITICAL_SECTION&() { return m_cs; }
  void Enter() { ::EnterCriticalSection(&m_cs); }
  void Leave() { ::LeaveCriticalSection(&m_cs); }

 private:
  CRITICAL_SECTION m_cs;
};

class CKTPLockGuard {
 public:
  explicit CKTPLockGuard(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
  ~CKTPLockGuard() { ::LeaveCriticalSection(&m_cs); }
  CKTPLockGuard(const CKTPLockGuard&) = delete;
  CKTPLockGuard& operator=(const CKTPLockGuard&) = delete;

 private:
  CRITICAL_SECTION& m_cs;
};

class CKTPSpinLock {
 public:
  CKTPSpinLock() = default;
  CKTPSpinLock(const CKTPSpinLock&) = delete;
  CKTPSpinLock& operator=(const CKTPSpinLock&) = delete;
  void Lock();
  void Unlock();
  DWORD GetOwner() const { return static_cast<DWORD>(m_nOwner); }
  // Whether some thread holds the lock or is taking it at this moment.
  bool IsLocked() const { return m_nLock != 0; }

 private:
  volatile LONG m_nLock = 0;
  volatile LONG m_nRecursion = 0;
  volatile LONG m_nOwner = 0;
};

class CKTPSpinLockGuard {
 public:
  explicit CKTPSpinLockGuard(CKTPSpinLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~CKTPSpinLockGuard() { m_lock.Unlock(); }
  CKTPSpinLockGuard(const CKTPSpinLockGuard&) = delete;
  CKTPSpinLockGuard& operator=(const CKTPSpinLockGuard&) = delete;

 private:
  CKTPSpinLock& m_lock;
};

class CKTPRWCriticalSection {
 public:
  CKTPRWCriticalSection() = default;
  CKTPRWCriticalSection(const CKTPRWCriticalSection&) = delete;
  CKTPRWCriticalSection& operator=(const CKTPRWCriticalSection&) = delete;

  void EnterRead();
  void LeaveRead();
  void EnterWrite();
  void LeaveWrite();

  // State, for diagnostics and tests.
  LONG GetReaderCount() const { return m_nReaders; }
  LONG GetWriterRecursion() const { return m_nWriterRecursion; }
  DWORD GetWriterThreadId() const { return static_cast<DWORD>(m_nWriterThread); }
  BOOL HasNoReaders() const { return m_nNoReaders != 0; }
  // The calling thread's shared holds of this lock (kept also while an
  // exclusive hold has given them up).
  LONG GetThreadReadCount() const;

 private:
  BOOL IsWriter() const { return static_cast<DWORD>(m_nWriterThread) == ::GetCurrentThreadId(); }
  void AddReaders(LONG n);
  void RemoveReaders(LONG n);
  // The flag is a hint for waiting writers, which look at the reader count
  // itself under the spin lock before they go in: a plain store is enough
  // (on this processor it is seen no later than the thread's next
  // interlocked operation, the one on the count that follows it).
  void SetNoReaders(LONG nValue) { m_nNoReaders = nValue; }

  volatile LONG m_nReaders = 0;
  volatile LONG m_nWriterRecursion = 0;
  volatile LONG m_nWriterThread = 0;
  CKTPSpinLock m_spin;
  volatile LONG m_nNoReaders = 1;
};

// How many threads have a table of their shared holds now: a thread's table
// is made at its first shared hold and freed when the thread ends. For tests.
LONG KTPGetThreadHoldTableCount();

// Base of every toolkit object guarded by its own reader/writer lock.
class CKTPSynchronized {
 public:
  CKTPRWCriticalSection& GetLock() const { return m_lock; }

 protected:
  CKTPSynchronized() = default;
  ~CKTPSynchronized() = default;

 private:
  mutable CKTPRWCriticalSection m_lock;
};

class CKTPSharedLockGuard {
 public:
  explicit CKTPSharedLockGuard(const CKTPSynchronized& object) : m_lock(object.GetLock()) { m_lock.EnterRead(); }
  explicit CKTPSharedLockGuard(CKTPRWCriticalSection& lock) : m_lock(lock) { m_lock.EnterRead(); }
  ~CKTPSharedLockGuard() { m_lock.LeaveRead(); }
  CKTPSharedLockGuard(const CKTPSharedLockGuard&) = delete;
  CKTPSharedLockGuard& operator=(const CKTPSharedLockGuard&) = delete;

 private:
  CKTPRWCriticalSection& m_lock;
};

class CKTPExclusiveLockGuard {
 public:
  explicit CKTPExclusiveLockGuard(const CKTPSynchronized& object) : m_lock(object.GetLock()) { m_lock.EnterWrite(); }
  explicit CKTPExclusiveLockGuard(CKTPRWCriticalSection& lock) : m_lock(lock) { m_lock.EnterWrite(); }
  ~CKTPExclusiveLockGuard() { m_lock.LeaveWrite(); }
  CKTPExclusiveLockGuard(const CKTPExclusiveLockGuard&) = delete;
  CKTPExclusiveLockGuard& operator=(const CKTPExclusiveLockGuard&) = delete;

 private:
  CKTPRWCriticalSection& m_lock;
};

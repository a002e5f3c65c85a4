#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/common/core/KTPThreadLocal.h"

namespace {

struct LockStep {
  char op;  // R/r enter/leave shared, W/w enter/leave exclusive
  LONG nReaders;
  LONG nWriterRecursion;
  LONG nThreadReads;
  BOOL bNoReaders;
};

struct LockCase {
  const char* name;
  LockStep steps[6];
  int nSteps;
};

void Apply(CKTPRWCriticalSection& lock, char op) {
  switch (op) {
    case 'R':
      lock.EnterRead();
      break;
    case 'r':
      lock.LeaveRead();
      break;
    case 'W':
      lock.EnterWrite();
      break;
    case 'w':
      lock.LeaveWrite();
      break;
  }
}

// Runs fn on a thread of its own and waits for it.
template <class Fn>
void OnOtherThread(Fn fn) {
  std::thread(fn).join();
}

}  // namespace

TEST(KTPRWCriticalSection, NestingRulesForOneThread) {
  const LockCase cases[] = {
      {"shared inside shared", {{'R', 1, 0, 1, 0}, {'R', 2, 0, 2, 0}, {'r', 1, 0, 1, 0}, {'r', 0, 0, 0, 1}}, 4},
      {"exclusive inside exclusive", {{'W', 0, 1, 0, 1}, {'W', 0, 2, 0, 1}, {'w', 0, 1, 0, 1}, {'w', 0, 0, 0, 1}}, 4},
      {"shared inside exclusive is ignored",
       {{'W', 0, 1, 0, 1}, {'R', 0, 1, 0, 1}, {'r', 0, 1, 0, 1}, {'w', 0, 0, 0, 1}},
       4},
      {"exclusive inside shared gives up and restores",
       {{'R', 1, 0, 1, 0},
        {'R', 2, 0, 2, 0},
        {'W', 0, 1, 2, 1},
        {'w', 2, 0, 2, 0},
        {'r', 1, 0, 1, 0},
        {'r', 0, 0, 0, 1}},
       6},
  };
  for (const LockCase& c : cases) {
    CKTPRWCriticalSection lock;
    for (int i = 0; i < c.nSteps; ++i) {
      const LockStep& s = c.steps[i];
      Apply(lock, s.op);
      EXPECT_EQ(lock.GetReaderCount(), s.nReaders) << c.name << " step " << i;
      EXPECT_EQ(lock.GetWriterRecursion(), s.nWriterRecursion) << c.name << " step " << i;
      EXPECT_EQ(lock.GetThreadReadCount(), s.nThreadReads) << c.name << " step " << i;
      EXPECT_EQ(lock.HasNoReaders(), s.bNoReaders) << c.name << " step " << i;
      EXPECT_EQ(lock.GetWriterThreadId(), s.nWriterRecursion ? GetCurrentThreadId() : 0u) << c.name << " step " << i;
    }
  }
}

// A thread's shared holds are counted in a small table of its own and, past
// its size, in a map: the rules are the same wherever a lock is counted,
// also when holds come and go in between.
TEST(KTPRWCriticalSection, ManyLocksHeldAtOnceKeepTheirOwnCounts) {
  constexpr int kLocks = 20;
  CKTPRWCriticalSection locks[kLocks];
  for (int i = 0; i < kLocks; ++i) {
    locks[i].EnterRead();
    locks[i].EnterRead();
  }
  locks[1].LeaveRead();  // frees nothing yet: lock 1 is still held once
  locks[2].LeaveRead();
  locks[2].LeaveRead();  // frees a table place; lock 19 stays where it is counted
  locks[19].EnterRead();
  for (int i : {0, 1, 2, 15, 19}) {
    const LONG nExpected = i == 1 ? 1 : i == 2 ? 0 : i == 19 ? 3 : 2;
    EXPECT_EQ(locks[i].GetThreadReadCount(), nExpected) << i;
    EXPECT_EQ(locks[i].GetReaderCount(), nExpected) << i;
  }
  // Exclusive inside shared, for a lock counted in the table and one past it.
  for (int i : {0, 15}) {
    locks[i].EnterWrite();
    EXPECT_EQ(locks[i].GetReaderCount(), 0) << i;
    EXPECT_EQ(locks[i].GetThreadReadCount(), 2) << i;
    locks[i].LeaveWrite();
    EXPECT_EQ(locks[i].GetReaderCount(), 2) << i;
  }
  // Another thread counts its own holds apart.
  OnOtherThread([&] {
    EXPECT_EQ(locks[15].GetThreadReadCount(), 0);
    locks[15].EnterRead();
    EXPECT_EQ(locks[15].GetThreadReadCount(), 1);
    EXPECT_EQ(locks[15].GetReaderCount(), 3);
    locks[15].LeaveRead();
  });
  locks[19].LeaveRead();
  locks[1].EnterRead();
  for (int i = 0; i < kLocks; ++i) {
    if (i == 2) continue;
    locks[i].LeaveRead();
    locks[i].LeaveRead();
    EXPECT_EQ(locks[i].GetThreadReadCount(), 0) << i;
    EXPECT_EQ(locks[i].GetReaderCount(), 0) << i;
    EXPECT_TRUE(locks[i].HasNoReaders()) << i;
  }
}

// Readers on the uncontended path and a writer meet correctly: while the
// writer holds the lock no reader is inside, and every reader gets in.
TEST(KTPRWCriticalSection, ReadersAndAWriterNeverOverlap) {
  CKTPRWCriticalSection lock;
  std::atomic<int> nInside{0};
  std::atomic<int> nOverlaps{0};
  std::atomic<bool> bStop{false};
  std::atomic<int> nReads{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!bStop.load()) {
        lock.EnterRead();
        nInside.fetch_add(1);
        nInside.fetch_sub(1);
        lock.LeaveRead();
        nReads.fetch_add(1);
      }
    });
  }
  for (int i = 0; i < 5000 && nReads.load() < 3; ++i) Sleep(1);  // the readers are at work
  for (int i = 0; i < 20; ++i) {
    lock.EnterWrite();
    for (int k = 0; k < 1000; ++k)
      if (nInside.load() != 0) nOverlaps.fetch_add(1);
    lock.LeaveWrite();
    SwitchToThread();
  }
  bStop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(nOverlaps.load(), 0);
  EXPECT_GT(nReads.load(), 0);
  EXPECT_EQ(lock.GetReaderCount(), 0);
}

TEST(KTPRWCriticalSection, LeaveWriteByAnotherThreadDoesNothing) {
  CKTPRWCriticalSection lock;
  lock.EnterWrite();
  OnOtherThread([&] { lock.LeaveWrite(); });
  EXPECT_EQ(lock.GetWriterRecursion(), 1);
  EXPECT_EQ(lock.GetWriterThreadId(), GetCurrentThreadId());
  lock.LeaveWrite();
  EXPECT_EQ(lock.GetWriterThreadId(), 0u);
}

// The holder records that it is about to let go before it does; the waiter,
// once in, must find that record. Events only order the start; the lock alone
// keeps the waiter out until the release.
TEST(KTPRWCriticalSection, ExclusiveHoldKeepsTheOtherThreadOut) {
  struct Case {
    char holderOp;
    char waiterOp;
  };
  const Case cases[] = {{'W', 'R'}, {'W', 'W'}, {'R', 'W'}};
  for (const Case& c : cases) {
    CKTPRWCriticalSection lock;
    HANDLE hWaiterStarting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bReleasing{false};
    bool bSawRelease = false;

    Apply(lock, c.holderOp);
    std::thread waiter([&] {
      SetEvent(hWaiterStarting);
      Apply(lock, c.waiterOp);
      bSawRelease = bReleasing.load();
      Apply(lock, static_cast<char>(c.waiterOp + ('a' - 'A')));
    });
    WaitForSingleObject(hWaiterStarting, INFINITE);
    for (int i = 0; i < 200; ++i) SwitchToThread();  // give the waiter every chance to get in wrongly
    bReleasing = true;
    Apply(lock, static_cast<char>(c.holderOp + ('a' - 'A')));
    waiter.join();
    CloseHandle(hWaiterStarting);
    EXPECT_TRUE(bSawRelease) << c.holderOp << " then " << c.waiterOp;
    EXPECT_EQ(lock.GetReaderCount(), 0);
    EXPECT_EQ(lock.GetWriterRecursion(), 0);
  }
}

TEST(KTPSpinLock, OwnerReentersAndOthersWait) {
  CKTPSpinLock lock;
  lock.Lock();
  lock.Lock();
  EXPECT_EQ(lock.GetOwner(), GetCurrentThreadId());
  lock.Unlock();
  std::atomic<bool> bReleased{false};
  bool bSawRelease = false;
  std::thread other([&] {
    lock.Lock();
    bSawRelease = bReleased.load();
    lock.Unlock();
  });
  for (int i = 0; i < 200; ++i) SwitchToThread();
  bReleased = true;
  lock.Unlock();
  other.join();
  EXPECT_TRUE(bSawRelease);
  EXPECT_EQ(lock.GetOwner(), 0u);
}

TEST(KTPThreadSlots, KeysAreUniqueAcrossThreads) {
  std::set<LONG> keys;
  for (int i = 0; i < 4; ++i) keys.insert(KTPTlsAlloc(nullptr));
  OnOtherThread([&] {
    for (int i = 0; i < 4; ++i) keys.insert(KTPTlsAlloc(nullptr));
  });
  EXPECT_EQ(keys.size(), 8u);
  EXPECT_EQ(keys.count(-1), 0u);
}

TEST(KTPThreadSlots, HoldersMadeOnDifferentThreadsNeverShareValues) {
  // Two holders, each made on its own thread: with keys unique per thread
  // only, they could get the same key and one read the other's object.
  CKTPThreadLocal<int>* pFirst = nullptr;
  CKTPThreadLocal<int>* pSecond = nullptr;
  OnOtherThread([&] { pFirst = new CKTPThreadLocal<int>; });
  OnOtherThread([&] { pSecond = new CKTPThreadLocal<int>; });
  EXPECT_NE(pFirst->GetKey(), pSecond->GetKey());
  *pFirst->GetData() = 1;
  *pSecond->GetData() = 2;
  EXPECT_EQ(*pFirst->GetData(), 1);
  EXPECT_NE(pFirst->GetData(), pSecond->GetData());
  int* pOtherThreads = nullptr;
  OnOtherThread([&] { pOtherThreads = pFirst->GetData(); });
  EXPECT_NE(pOtherThreads, pFirst->GetData()) << "each thread has its own object";
  delete pFirst;
  delete pSecond;
}

TEST(KTPThreadSlots, FreeingTheLastKeyDeletesTheThreadMap) {
  OnOtherThread([] {
    const LONG a = KTPTlsAlloc(reinterpret_cast<void*>(1));
    const LONG b = KTPTlsAlloc(reinterpret_cast<void*>(2));
    EXPECT_NE(a, b);
    EXPECT_EQ(KTPTlsGetValue(b), reinterpret_cast<void*>(2));
    EXPECT_TRUE(KTPTlsFree(a));
    EXPECT_NE(KTPThreadSlotRegistry()->PeekThreadMap(), nullptr);
    EXPECT_TRUE(KTPTlsFree(b));
    EXPECT_EQ(KTPThreadSlotRegistry()->PeekThreadMap(), nullptr);
    EXPECT_EQ(KTPTlsGetValue(a), nullptr) << "a fresh map knows no old key";
  });
}

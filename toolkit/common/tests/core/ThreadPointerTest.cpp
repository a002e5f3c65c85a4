// The per-thread pointer behind the locks' hold tables and the read
// sections' records: each thread sees its own value, null until it sets
// one, and reading or setting it leaves the thread's last error alone (the
// redirected functions that take toolkit locks must report the system's).
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/common/core/KTPThreadPointer.h"

TEST(ThreadPointer, EachThreadSeesItsOwnValueAndTheLastErrorStays) {
  static const CKTPThreadPointer pointer;
  int nMine = 0, nTheirs = 0;
  EXPECT_EQ(pointer.Get(), nullptr);
  ::SetLastError(1234);
  ASSERT_TRUE(pointer.Set(&nMine));
  EXPECT_EQ(pointer.Get(), &nMine);
  EXPECT_EQ(::GetLastError(), 1234u);

  void* pSeenThere = &nMine;
  void* pSetThere = nullptr;
  std::thread other([&] {
    pSeenThere = pointer.Get();
    pointer.Set(&nTheirs);
    pSetThere = pointer.Get();
  });
  other.join();
  EXPECT_EQ(pSeenThere, nullptr) << "a new thread starts without a value";
  EXPECT_EQ(pSetThere, &nTheirs);
  EXPECT_EQ(pointer.Get(), &nMine);
}

// A shared hold counts the thread's holds through such a pointer; taking and
// giving one up changes nothing a system function reported.
TEST(ThreadPointer, SharedHoldsKeepTheLastError) {
  CKTPRWCriticalSection lock;
  for (DWORD dwError : {0u, 5u, 87u}) {
    ::SetLastError(dwError);
    lock.EnterRead();
    EXPECT_EQ(lock.GetThreadReadCount(), 1);
    lock.LeaveRead();
    EXPECT_EQ(::GetLastError(), dwError);
  }
  // A thread that never held it counts none, however many threads did.
  lock.EnterRead();
  LONG nThere = -1;
  std::thread([&] { nThere = lock.GetThreadReadCount(); }).join();
  EXPECT_EQ(nThere, 0);
  lock.LeaveRead();
}

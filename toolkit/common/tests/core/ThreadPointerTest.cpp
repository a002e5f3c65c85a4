// The per-thread pointer behind the locks' hold tables and the read
// sections' records: each thread sees its own value, null until it sets
// one, and reading or setting it leaves the thread's last error alone (the
// redirected functions that take toolkit locks must report the system's).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <thread>

#include "toolkit/common/core/KTPEpoch.h"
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

namespace {

// Runs pfnBody on a fiber of the calling thread (made a fiber for the
// while), then afterSwitchBack on the thread's own fiber, deletes the other
// fiber and runs afterDelete.
struct FiberRun {
  void (*pfnBody)();
  void* pCaller;
};

void WINAPI FiberEntry(void* pParameter) {
  auto* pRun = static_cast<FiberRun*>(pParameter);
  pRun->pfnBody();
  ::SwitchToFiber(pRun->pCaller);
}

void RunOnADeletedFiber(void (*pfnBody)(), const std::function<void()>& afterSwitchBack,
                        const std::function<void()>& afterDelete) {
  FiberRun run{pfnBody, ::ConvertThreadToFiber(nullptr)};
  ASSERT_NE(run.pCaller, nullptr);
  void* pFiber = ::CreateFiber(0, &FiberEntry, &run);
  ASSERT_NE(pFiber, nullptr);
  ::SwitchToFiber(pFiber);
  afterSwitchBack();
  ::DeleteFiber(pFiber);
  afterDelete();
  ::ConvertFiberToThread();
}

int g_nReleased = 0;
void CountRelease(void*) { ++g_nReleased; }

}  // namespace

// A thread that runs fibers reaches its hold table and its read record from
// each of them: a fiber that made them and is then deleted leaves them to
// the thread, which still holds its lock and reads in its section.
TEST(ThreadPointer, AThreadsHoldsAndSectionsOutliveTheFiberThatBeganThem) {
  static CKTPRWCriticalSection lock;
  const struct {
    const char* name;
    void (*pfnOnFiber)();  // makes the thread's table or record
    std::function<void()> begin;
    std::function<void()> check;
    std::function<void()> end;
  } cases[] = {
      {"a shared hold",
       [] {
         lock.EnterRead();
         lock.LeaveRead();
       },
       [] { lock.EnterRead(); }, [] { EXPECT_EQ(lock.GetThreadReadCount(), 1); }, [] { lock.LeaveRead(); }},
      {"a read section", [] { CKTPEpochReadSection section; }, [] { KTPEpochEnter(); },
       [] {
         EXPECT_TRUE(KTPEpochIsInSection());
         g_nReleased = 0;
         KTPEpochRetire(&CountRelease, &g_nReleased);
         KTPEpochReclaim();
         EXPECT_EQ(g_nReleased, 0) << "released under an open section";
       },
       [] {
         KTPEpochLeave();
         KTPEpochReclaim();
         EXPECT_EQ(g_nReleased, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // On a thread of its own, whose table and record the fiber makes.
    std::thread([&] {
      RunOnADeletedFiber(c.pfnOnFiber, c.begin, [&] {
        c.check();
        c.end();
      });
    }).join();
  }
}

// A thread that took a shared hold and opened a read section, then ended
// (its section still open), leaves neither its hold table nor its read
// record behind, and what is retired afterwards is not held back by it: the
// clean-up runs at the thread's end.
TEST(ThreadPointer, AnEndedThreadLeavesNoHoldTableOrReadRecordBehind) {
  static CKTPRWCriticalSection lock;
  const LONG nTables = KTPGetThreadHoldTableCount();
  const int nRecords = KTPEpochGetRecordsInUse();
  LONG nTablesThere = 0;
  int nRecordsThere = 0;
  std::thread([&] {
    lock.EnterRead();
    lock.LeaveRead();
    KTPEpochEnter();
    nTablesThere = KTPGetThreadHoldTableCount();
    nRecordsThere = KTPEpochGetRecordsInUse();
  }).join();
  EXPECT_EQ(nTablesThere, nTables + 1);
  EXPECT_EQ(nRecordsThere, nRecords + 1);
  EXPECT_EQ(KTPGetThreadHoldTableCount(), nTables) << "the ended thread's hold table was left";
  EXPECT_EQ(KTPEpochGetRecordsInUse(), nRecords) << "the ended thread's read record was not given back";

  g_nReleased = 0;
  KTPEpochRetire(&CountRelease, &g_nReleased);
  KTPEpochReclaim();
  EXPECT_EQ(g_nReleased, 1) << "held back by the section of a thread that has ended";
}

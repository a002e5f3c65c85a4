// CThreadLocal and CProcessLocal: one object per thread or per process, made
// on first use, freed when the thread ends (however it was started) and when
// the holder goes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/ThreadState.h"
#include "platform/platform.h"

namespace {

std::atomic<int> g_made{0};
std::atomic<int> g_freed{0};

struct Counted : CNoTrackObject {
  Counted() : madeBy(::GetCurrentThreadId()) { ++g_made; }
  ~Counted() override { ++g_freed; }
  DWORD madeBy;
  int untouched;  // left to the zero-filled allocation
};

void ResetCounts() {
  g_made = 0;
  g_freed = 0;
}

DWORD WINAPI TouchFromRawThread(void* holder) {
  static_cast<CThreadLocal<Counted>*>(holder)->GetData();
  return 0;
}

TEST(ThreadLocalTest, OneObjectPerThreadFreedWhenTheThreadEnds) {
  ResetCounts();
  CThreadLocal<Counted> holder;
  EXPECT_EQ(holder.GetDataNA(), nullptr);
  Counted* mine = holder.GetData();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(holder.GetData(), mine);
  EXPECT_EQ(holder->madeBy, ::GetCurrentThreadId());
  EXPECT_EQ(mine->untouched, 0);
  EXPECT_EQ(g_made, 1);

  // A thread of the C++ runtime and a bare system thread: neither tells the
  // library that it ends, and each one's object is freed all the same.
  Counted* theirs = nullptr;
  std::thread([&] {
    EXPECT_EQ(holder.GetDataNA(), nullptr);
    theirs = holder.GetData();
  }).join();
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(g_made, 2);
  EXPECT_EQ(g_freed, 1);

  HANDLE thread = ::CreateThread(nullptr, 0, &TouchFromRawThread, &holder, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  EXPECT_EQ(g_made, 3);
  EXPECT_EQ(g_freed, 2);

  EXPECT_EQ(holder.GetData(), mine);
}

TEST(ThreadLocalTest, HolderFreesTheObjectsOfThreadsStillRunning) {
  ResetCounts();
  std::atomic<bool> made{false};
  std::atomic<bool> release{false};
  std::thread parked;
  {
    CThreadLocal<Counted> holder;
    holder.GetData();
    parked = std::thread([&] {
      holder.GetData();
      made = true;
      while (!release) ::Sleep(1);
    });
    while (!made) ::Sleep(1);
    EXPECT_EQ(g_made, 2);
  }
  EXPECT_EQ(g_freed, 2);
  release = true;
  parked.join();
  EXPECT_EQ(g_freed, 2);  // the ended thread had nothing left to free
}

TEST(ThreadLocalTest, HoldersKeepSeparateObjects) {
  ResetCounts();
  CThreadLocal<Counted> first;
  CThreadLocal<Counted> second;
  EXPECT_NE(first.GetData(), second.GetData());
  EXPECT_EQ(g_made, 2);
}

TEST(ProcessLocalTest, OneObjectForAllThreadsFreedWithTheHolder) {
  ResetCounts();
  {
    CProcessLocal<Counted> holder;
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = holder.GetData(); });
    for (std::thread& t : threads) t.join();
    for (Counted* p : seen) EXPECT_EQ(p, holder.GetData());
    EXPECT_EQ(g_made, 1);
    EXPECT_EQ(g_freed, 0);
  }
  EXPECT_EQ(g_freed, 1);
}

}  // namespace

namespace {

struct FiberVisit {
  void* pReturn = nullptr;
  platform::ThreadState* pSeen = nullptr;
  DWORD dwErrorSeen = 0;
};

void WINAPI VisitFiber(void* pParameter) {
  auto* pVisit = static_cast<FiberVisit*>(pParameter);
  ::SetLastError(4321);
  pVisit->pSeen = &platform::ThreadState::current();
  pVisit->dwErrorSeen = ::GetLastError();
  ::SwitchToFiber(pVisit->pReturn);
}

}  // namespace

// The layer's per-thread state: the same object for every call on a thread,
// another on another thread, and its own on each fiber, before, during and
// after the thread runs fibers; asking for it leaves the thread's last
// error as it was.
TEST(ThreadStateTest, OnePerThreadAndOnePerFiberKeepingTheLastError) {
  ::SetLastError(1234);
  platform::ThreadState* pMine = &platform::ThreadState::current();
  EXPECT_EQ(::GetLastError(), 1234u);
  EXPECT_EQ(&platform::ThreadState::current(), pMine);

  platform::ThreadState* pOther = nullptr;
  std::thread([&] { pOther = &platform::ThreadState::current(); }).join();
  EXPECT_NE(pOther, nullptr);
  EXPECT_NE(pOther, pMine);

  FiberVisit visit;
  visit.pReturn = ::ConvertThreadToFiber(nullptr);
  ASSERT_NE(visit.pReturn, nullptr);
  EXPECT_EQ(&platform::ThreadState::current(), pMine) << "the thread's fiber keeps the thread's state";
  void* pFiber = ::CreateFiber(0, &VisitFiber, &visit);
  ASSERT_NE(pFiber, nullptr);
  ::SwitchToFiber(pFiber);
  EXPECT_NE(visit.pSeen, nullptr);
  EXPECT_NE(visit.pSeen, pMine) << "another fiber has its own";
  EXPECT_EQ(visit.dwErrorSeen, 4321u);
  EXPECT_EQ(&platform::ThreadState::current(), pMine);
  ::DeleteFiber(pFiber);
  ::ConvertFiberToThread();
  EXPECT_EQ(&platform::ThreadState::current(), pMine) << "and the thread has its own back";
}

namespace {

// What the thread-end test sees: the thread it watches, and what that
// thread's state held when an image's thread-detach callback asked for it
// after the state's own end-of-thread clean-up.
std::atomic<DWORD> g_dwWatchedThread{0};
std::atomic<UINT> g_nMarkSeenAtDetach{0};
std::atomic<bool> g_bAskedAtDetach{false};
constexpr UINT kStateMark = 0xBEEF;

void NTAPI AskForTheStateAtThreadEnd(PVOID, DWORD dwReason, PVOID) {
  if (dwReason != DLL_THREAD_DETACH || ::GetCurrentThreadId() != g_dwWatchedThread.load()) return;
  g_nMarkSeenAtDetach = platform::ThreadState::current().lastMouseMessage;
  g_bAskedAtDetach = true;
}

}  // namespace

// Among the image's thread-detach callbacks, which run after the fiber-local
// clean-ups at a thread's end.
extern "C" __attribute__((section(".CRT$XLG"), used)) const PIMAGE_TLS_CALLBACK g_pfnAskForTheStateAtThreadEnd =
    &AskForTheStateAtThreadEnd;

// Code that runs at a thread's very end (a thread-detach callback of the
// image, after the state was destroyed) and asks for the state gets a live
// one, not the destroyed state: destroying it must not leave it cached,
// even when its temporaries' clean-up asked for the state again (a
// temporary DC does).
TEST(ThreadStateTest, AskingAtTheThreadsEndNeverGetsTheDestroyedState) {
  g_bAskedAtDetach = false;
  g_nMarkSeenAtDetach = 0;
  std::thread([] {
    g_dwWatchedThread = ::GetCurrentThreadId();
    platform::ThreadState::current().lastMouseMessage = kStateMark;
    const HDC hDC = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(CDC::FromHandle(hDC), nullptr);  // a temporary, freed with the state
    ::DeleteDC(hDC);
  }).join();
  g_dwWatchedThread = 0;
  ASSERT_TRUE(g_bAskedAtDetach.load());
  EXPECT_NE(g_nMarkSeenAtDetach.load(), kStateMark) << "the destroyed state came back";
}

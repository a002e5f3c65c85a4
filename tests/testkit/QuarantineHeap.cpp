// A search for writes into freed memory, linked into every test program
// when the tree is configured with -DKESTRO_QUARANTINE_HEAP=ON (never in a
// normal build). operator new and delete keep every freed block, filled
// with 0xFD, with the stacks that allocated and freed it; each test's start
// and end checks the blocks freed since the last check. A block written
// after its free is reported with both stacks ("crash-report:" lines, which
// tools/wine-run names) and the program ends with status 3.
//
// Blocks over 1 MB are freed at once, and once 1 GB is kept the quarantine
// is checked and emptied, so that large tests still fit.
#include "tests/testkit/CrashReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kQuarantineFrames = 10;
constexpr size_t kQuarantineLargest = 1 << 20;
constexpr size_t kQuarantineBudget = size_t(1) << 30;

struct QuarantineBlock {
  size_t nSize;
  QuarantineBlock* pNext;
  void* alloc[kQuarantineFrames];
  void* freed[kQuarantineFrames];
};
static_assert(sizeof(QuarantineBlock) % 16 == 0, "the user's block stays aligned");

// Made by the first allocation, which may come before any initialiser runs.
constinit HANDLE g_hQuarantineHeap = nullptr;
SRWLOCK g_quarantineLock = SRWLOCK_INIT;
QuarantineBlock* g_pQuarantined = nullptr;  // newest first
QuarantineBlock* g_pQuarantineChecked = nullptr;  // this one and older were clean
size_t g_nQuarantinedBytes = 0;
int g_nQuarantineFaults = 0;

void* QuarantineAllocate(size_t nSize) {
  if (!g_hQuarantineHeap) g_hQuarantineHeap = ::HeapCreate(0, 0, 0);
  auto* pBlock = static_cast<QuarantineBlock*>(::HeapAlloc(g_hQuarantineHeap, 0, sizeof(QuarantineBlock) + nSize + 1));
  if (!pBlock) return nullptr;
  std::memset(pBlock, 0, sizeof(QuarantineBlock));
  pBlock->nSize = nSize;
  ::RtlCaptureStackBackTrace(2, kQuarantineFrames, pBlock->alloc, nullptr);
  return pBlock + 1;
}

void QuarantineStack(const char* pszLabel, void* const* frames) {
  // Return addresses: the call is the byte before each.
  for (int i = 0; i < kQuarantineFrames && frames[i]; ++i)
    KestroWriteCrashFrame(pszLabel, i, reinterpret_cast<UINT_PTR>(frames[i]) - 1);
}

// Called with the lock held.
void QuarantineCheckLocked(const char* pszWhen) {
  for (QuarantineBlock* pBlock = g_pQuarantined; pBlock && pBlock != g_pQuarantineChecked; pBlock = pBlock->pNext) {
    auto* p = reinterpret_cast<unsigned char*>(pBlock + 1);
    for (size_t i = 0; i < pBlock->nSize; ++i) {
      if (p[i] == 0xFD) continue;
      ++g_nQuarantineFaults;
      std::fprintf(stderr, "crash-report: a block of %zu bytes was written after its free, at offset %zu (%02x), seen %s\n",
                   pBlock->nSize, i, p[i], pszWhen);
      QuarantineStack("  allocated ", pBlock->alloc);
      QuarantineStack("  freed ", pBlock->freed);
      std::memset(p, 0xFD, pBlock->nSize);
      break;
    }
  }
  g_pQuarantineChecked = g_pQuarantined;
  std::fflush(stderr);
}

void QuarantineFree(void* p) {
  if (!p) return;
  QuarantineBlock* pBlock = static_cast<QuarantineBlock*>(p) - 1;
  if (pBlock->nSize > kQuarantineLargest) {
    ::HeapFree(g_hQuarantineHeap, 0, pBlock);
    return;
  }
  ::RtlCaptureStackBackTrace(2, kQuarantineFrames, pBlock->freed, nullptr);
  std::memset(p, 0xFD, pBlock->nSize);
  ::AcquireSRWLockExclusive(&g_quarantineLock);
  pBlock->pNext = g_pQuarantined;
  g_pQuarantined = pBlock;
  g_nQuarantinedBytes += pBlock->nSize + sizeof(QuarantineBlock);
  if (g_nQuarantinedBytes > kQuarantineBudget) {
    QuarantineCheckLocked("when the quarantine was full");
    while (g_pQuarantined) {
      QuarantineBlock* pNext = g_pQuarantined->pNext;
      ::HeapFree(g_hQuarantineHeap, 0, g_pQuarantined);
      g_pQuarantined = pNext;
    }
    g_pQuarantineChecked = nullptr;
    g_nQuarantinedBytes = 0;
  }
  ::ReleaseSRWLockExclusive(&g_quarantineLock);
}

void QuarantineCheck(const char* pszWhen) {
  ::AcquireSRWLockExclusive(&g_quarantineLock);
  QuarantineCheckLocked(pszWhen);
  ::ReleaseSRWLockExclusive(&g_quarantineLock);
}

class CQuarantineListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override { Check("at the start of", info); }
  void OnTestEnd(const ::testing::TestInfo& info) override { Check("at the end of", info); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    QuarantineCheck("at the program's end");
    if (!g_nQuarantineFaults) return;
    std::fprintf(stderr, "crash-report: %d blocks were written after their free\n", g_nQuarantineFaults);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
  }
  void Check(const char* pszWhen, const ::testing::TestInfo& info) {
    char sz[512];
    std::snprintf(sz, sizeof(sz), "%s %s.%s", pszWhen, info.test_suite_name(), info.name());
    QuarantineCheck(sz);
  }
};

const bool g_bQuarantineListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CQuarantineListener);
  return true;
}();

}  // namespace

void* operator new(size_t nSize) {
  void* p = QuarantineAllocate(nSize);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t nSize) { return operator new(nSize); }
void* operator new(size_t nSize, const std::nothrow_t&) noexcept { return QuarantineAllocate(nSize); }
void* operator new[](size_t nSize, const std::nothrow_t&) noexcept { return QuarantineAllocate(nSize); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { QuarantineFree(p); }
void operator delete(void* p, size_t) noexcept { QuarantineFree(p); }
void operator delete[](void* p) noexcept { QuarantineFree(p); }
void operator delete[](void* p, size_t) noexcept { QuarantineFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { QuarantineFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { QuarantineFree(p); }
#pragma GCC diagnostic pop

// ParallelFor: every index once, whatever the range; exceptions reach the
// caller; loops nest; small ranges stay on the calling thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "platform/platform.h"

namespace {

// The tests run bodies over index ranges, collect what happened in atomics and compare it with a
// serial count. The counters must be atomic because bodies may run on several threads at once.
// They can be read right after ParallelFor, which returns only when the loop is done.
TEST(ParallelForTest, VisitsEveryIndexOnceForRangesOfManySizes) {
  struct Case {
    INT_PTR first;
    INT_PTR last;
    INT_PTR grain;
  };
  // The ranges include empty, reversed and negative ones, sizes just at and above a grain of 64,
  // and a grain of 0.
  const Case cases[] = {{0, 0, 1},    {5, 5, 1},      {7, 3, 1},   {0, 1, 1},   {0, 2, 1},
                        {-3, 4, 1},   {0, 7, 1},      {0, 31, 1},  {0, 33, 1},  {10, 1000, 1},
                        {0, 999, 64}, {0, 100000, 1}, {0, 65, 64}, {0, 64, 64}, {0, 5, 0}};
  for (const Case& c : cases) {
    const INT_PTR count = c.last > c.first ? c.last - c.first : 0;
    // The extra element keeps the array non-empty for empty ranges, and make_unique starts the
    // counters at zero.
    auto visits = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(count) + 1);
    std::atomic<long long> sum{0};
    std::atomic<int> outside{0};
    platform::ParallelFor(
        c.first, c.last,
        [&](INT_PTR i) {
          // A stray index is counted here, since using it below would write outside the array.
          if (i < c.first || i >= c.last) {
            ++outside;
            return;
          }
          ++visits[static_cast<size_t>(i - c.first)];
          sum += i;
        },
        c.grain);
    EXPECT_EQ(outside, 0) << c.first << ".." << c.last;
    long long expected = 0;
    for (INT_PTR i = c.first; i < c.last; ++i) expected += i;
    EXPECT_EQ(sum, expected) << c.first << ".." << c.last;
    INT_PTR wrong = 0;
    // The sum alone is not enough: for -3 to 3 it is 0 even if no index is visited.
    for (INT_PTR i = 0; i < count; ++i) wrong += visits[static_cast<size_t>(i)] != 1;
    EXPECT_EQ(wrong, 0) << c.first << ".." << c.last;
  }
}

TEST(ParallelForTest, SmallRangesRunOnTheCallingThread) {
  const DWORD caller = ::GetCurrentThreadId();
  std::atomic<int> elsewhere{0};
  const auto body = [&](INT_PTR) { elsewhere += ::GetCurrentThreadId() != caller; };
  platform::ParallelFor(0, 1, body);
  // Sixteen indexes with a grain of 16 make a single piece, so there is nothing to hand out.
  platform::ParallelFor(0, 16, body, 16);
  EXPECT_EQ(elsewhere, 0);
}

TEST(ParallelForTest, BodyExceptionsReachTheCaller) {
  EXPECT_THROW(platform::ParallelFor(0, 10000,
                                     [](INT_PTR i) {
                                       if (i == 7777) throw std::runtime_error("row 7777");
                                     }),
               std::runtime_error);
  // The layer's own exceptions travel as pointers.
  bool caught = false;
  try {
    platform::ParallelFor(0, 1000, [](INT_PTR i) {
      // Ten indexes match (3, 103, up to 903), so several bodies may throw, yet the caller catches
      // and deletes one exception.
      if (i % 100 == 3) AfxThrowInvalidArgException();
    });
  } catch (CException* e) {
    caught = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    e->Delete();
  }
  EXPECT_TRUE(caught);
  // The pool is still usable afterwards.
  std::atomic<int> count{0};
  platform::ParallelFor(0, 1000, [&](INT_PTR) { ++count; });
  EXPECT_EQ(count, 1000);
}

TEST(ParallelForTest, NestedLoopsFinish) {
  std::atomic<long long> sum{0};
  // The outer bodies wait for inner loops. If they needed a free pool thread for that, the test
  // could hang once all were busy.
  platform::ParallelFor(
      0, 64, [&](INT_PTR row) { platform::ParallelFor(0, 500, [&](INT_PTR column) { sum += row * 1000 + column; }); });
  long long expected = 0;
  for (int row = 0; row < 64; ++row) {
    for (int column = 0; column < 500; ++column) expected += row * 1000 + column;
  }
  EXPECT_EQ(sum, expected);
  EXPECT_GE(platform::ParallelConcurrency(), 1);
  EXPECT_LE(platform::ParallelConcurrency(), 8);
}

}  // namespace

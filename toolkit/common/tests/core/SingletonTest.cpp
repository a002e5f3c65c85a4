#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "toolkit/common/core/KTPSingleton.h"

namespace {

std::atomic<int> g_constructions{0};

struct SlowObject {
  SlowObject() {
    ++g_constructions;
    Sleep(50);  // long enough for every other thread to arrive meanwhile
    ready = true;
  }
  bool ready = false;
};

SlowObject* SlowAccessor() {
  static CKTPSingleton<SlowObject> holder;
  return holder.GetInstance();
}

struct FailingObject {
  FailingObject() { throw new CMemoryException; }
};

}  // namespace

TEST(KTPSingleton, ConcurrentFirstUseMakesOneCompleteObject) {
  std::vector<std::thread> threads;
  std::vector<SlowObject*> seen(8, nullptr);
  // One byte per thread: the bits of a vector<bool> share words, and two
  // threads setting neighbouring bits could lose one of the writes.
  std::vector<unsigned char> complete(8, 0);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      seen[i] = SlowAccessor();
      complete[i] = seen[i]->ready ? 1 : 0;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(g_constructions.load(), 1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(complete[i], 1) << "thread " << i << " got an object still under construction";
  }
}

TEST(KTPSingleton, ConstructorFailureThrowsAndIsTriedAgainLater) {
  static CKTPSingleton<FailingObject> holder;
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool thrown = false;
    try {
      holder.GetInstance();
    } catch (CMemoryException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(holder.Peek(), nullptr);
  }
}

#include "platform/parallel/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int kMostThreads = 8;          // the caller and up to seven workers
constexpr INT_PTR kChunksPerThread = 4;  // enough pieces to even out uneven rows

// One running loop; it lives on its caller's stack until every chunk is done.
struct Loop {
  ParallelRangeBody body;
  void* context;
  INT_PTR first;
  INT_PTR last;
  INT_PTR chunkSize;
  INT_PTR chunks;
  // Guarded by the pool's mutex.
  INT_PTR nextChunk = 0;
  INT_PTR finished = 0;
  std::exception_ptr error;
  std::condition_variable allDone;
};

// Set once the pool is gone (process end); later loops run on their caller.
std::atomic<bool> poolClosed{false};

int processorCount() {
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int>(count);
}

class Pool {
 public:
  Pool() {
    const int workers = std::min(processorCount(), kMostThreads) - 1;
    try {
      for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { workerMain(); });
    } catch (...) {
      // Fewer workers than planned: loops still finish, with less help.
    }
  }

  ~Pool() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    poolClosed = true;
  }

  int workerCount() const { return static_cast<int>(threads_.size()); }

  // Runs the loop with the calling thread's help and waits for it to finish.
  void run(Loop& loop) {
    std::unique_lock<std::mutex> lock(mutex_);
    pending_.push_back(&loop);
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    while (loop.nextChunk < loop.chunks) runNextChunk(loop, lock);
    loop.allDone.wait(lock, [&] { return loop.finished == loop.chunks; });
  }

 private:
  void workerMain() {
    try {
      std::unique_lock<std::mutex> lock(mutex_);
      for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) return;
        runNextChunk(*pending_.front(), lock);
      }
    } catch (...) {
      // Only the lock could fail here; a worker that stops leaves its share
      // to the callers, who finish their own loops.
    }
  }

  // Takes the loop's next chunk, runs it unlocked and records it as done.
  // Called with the lock held and at least one chunk left.
  void runNextChunk(Loop& loop, std::unique_lock<std::mutex>& lock) {
    const INT_PTR chunk = loop.nextChunk++;
    if (loop.nextChunk == loop.chunks) pending_.erase(std::find(pending_.begin(), pending_.end(), &loop));
    const bool skip = loop.error != nullptr;
    std::exception_ptr error;
    lock.unlock();
    if (!skip) {
      const INT_PTR begin = loop.first + chunk * loop.chunkSize;
      const INT_PTR end = std::min(loop.last, begin + loop.chunkSize);
      try {
        loop.body(loop.context, begin, end);
      } catch (...) {
        error = std::current_exception();
      }
    }
    lock.lock();
    if (error != nullptr && loop.error == nullptr) loop.error = error;
    // The caller may return as soon as the count is full and the lock free:
    // the loop is not touched after this.
    if (++loop.finished == loop.chunks) loop.allDone.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Loop*> pending_;  // loops with chunks not yet taken, oldest first
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

Pool& pool() {
  // Made by the first loop that needs it and joined at process end.
  static Pool instance;
  return instance;
}

}  // namespace

int ParallelConcurrency() {
  if (processorCount() == 1 || poolClosed) return 1;
  return pool().workerCount() + 1;
}

void ParallelForRanges(INT_PTR first, INT_PTR last, INT_PTR grain, ParallelRangeBody body, void* context) {
  if (last <= first) return;
  if (grain < 1) grain = 1;
  const INT_PTR count = last - first;
  const int threads = count > grain ? ParallelConcurrency() : 1;
  if (threads == 1) {
    body(context, first, last);
    return;
  }
  Loop loop{};
  loop.body = body;
  loop.context = context;
  loop.first = first;
  loop.last = last;
  const INT_PTR wanted = std::min<INT_PTR>(threads * kChunksPerThread, (count + grain - 1) / grain);
  loop.chunkSize = (count + wanted - 1) / wanted;
  loop.chunks = (count + loop.chunkSize - 1) / loop.chunkSize;
  pool().run(loop);
  if (loop.error != nullptr) std::rethrow_exception(loop.error);
}

}  // namespace platform

/*
 * Checks that locks are free again after balanced unlocking and after an exception. The probe runs
 * on a second thread, because a recursive lock lets its owning thread in again and would look free
 * from there.
 */
#include "Kestro/Q5Foundation/Q5Lock.h"
#include "Kestro/Q5Foundation/Q5RecursiveMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace Kestro;

namespace {

// True when another thread can take the lock right now.
template <class Lockable> bool otherThreadAcquires(Lockable& lockable)
{
    std::atomic<bool> acquired {false};
    std::thread other([&] {
        lockable.lock();
        acquired = true;
        lockable.unlock();
    });
    // The join ends the other thread's work before the flag is read.
    other.join();
    return acquired;
}

}  // namespace

TEST(Q5RecursiveMutex, TwoLocksNeedTwoUnlocks)
{
    Q5RecursiveMutex mutex;
    mutex.lock();
    mutex.lock();
    mutex.unlock();
    mutex.unlock();
    EXPECT_TRUE(otherThreadAcquires(mutex));
}

TEST(Q5AutoLock, ReleasesDuringUnwinding)
{
    Q5RecursiveMutex mutex;
    Q5Lock lock;
    Q5RecursiveLock recursive;
    try {
        Q5AutoLock a(mutex);
        Q5AutoLock b(lock);
        Q5AutoLock c(recursive);
        Q5AutoLock d(recursive);
        // Unwinding destroys d, c, b and a in that order. recursive is held twice by this thread,
        // so both guards must release it before another thread can get in.
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(otherThreadAcquires(mutex));
    EXPECT_TRUE(otherThreadAcquires(lock));
    EXPECT_TRUE(otherThreadAcquires(recursive));
}

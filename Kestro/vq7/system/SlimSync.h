// A lock and a condition on the system's slim reader/writer lock and
// condition variable, for std::lock_guard and std::unique_lock.
//
// The standard library's mutex and condition variable go through the
// threading layer's own events and semaphores, and under Wine every wait
// and wake-up on those is a trip to the server, which every file call of
// the process waits behind as well. The slim ones wait in the process.
// Header only; neither throws. Any thread.
#pragma once

#include <windows.h>

#include <chrono>

namespace Kestro::vq7::win32 {

class slim_mutex {
public:
    slim_mutex() = default;
    slim_mutex(const slim_mutex&) = delete;
    slim_mutex& operator=(const slim_mutex&) = delete;

    void lock() { AcquireSRWLockExclusive(&m_lock); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&m_lock) != FALSE; }
    void unlock() { ReleaseSRWLockExclusive(&m_lock); }
    SRWLOCK* native_handle() { return &m_lock; }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
};

// Waits with a std::unique_lock<slim_mutex> held, as std::condition_variable
// does; wakes may be spurious, so every wait takes the condition waited for.
class slim_condition {
public:
    slim_condition() = default;
    slim_condition(const slim_condition&) = delete;
    slim_condition& operator=(const slim_condition&) = delete;

    void notify_one() { WakeConditionVariable(&m_condition); }
    void notify_all() { WakeAllConditionVariable(&m_condition); }

    template <typename Lock, typename Ready> void wait(Lock& lock, Ready ready)
    {
        while (!ready()) SleepConditionVariableSRW(&m_condition, lock.mutex()->native_handle(), INFINITE, 0);
    }

    // What ready() says at the end: false when the time ran out first.
    template <typename Lock, typename Ready> bool wait_for(Lock& lock, std::chrono::milliseconds timeout, Ready ready)
    {
        const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
        while (!ready()) {
            const ULONGLONG now = GetTickCount64();
            if (now >= end) return false;
            SleepConditionVariableSRW(
                &m_condition, lock.mutex()->native_handle(), static_cast<DWORD>(end - now), 0);
        }
        return true;
    }

private:
    CONDITION_VARIABLE m_condition = CONDITION_VARIABLE_INIT;
};

}  // namespace Kestro::vq7::win32

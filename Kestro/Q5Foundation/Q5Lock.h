// Q5Lock (non-recursive) and Q5RecursiveLock: the framework's small lock
// objects over standard mutexes, held as members by threads, the thread
// manager, the notification centre and application classes. lock() throws the
// standard system error when the platform mutex fails; unlock() never throws.
// Use with Q5AutoLock (Q5RecursiveMutex.h).
#pragma once

#include "Kestro/Q5Foundation/Q5Object.h"

#include <mutex>

namespace Kestro {

class Q5AutoLockable {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;

protected:
    ~Q5AutoLockable() = default;
};

class Q5Lock : public Q5AutoLockable, public Q5Object {
public:
    Q5Lock();
    Q5Lock(const Q5Lock&) = delete;
    Q5Lock& operator=(const Q5Lock&) = delete;
    ~Q5Lock() override;

    void lock() override;
    void unlock() override;

private:
    std::mutex m_mutex;
};

class Q5RecursiveLock : public Q5AutoLockable, public Q5Object {
public:
    Q5RecursiveLock();
    Q5RecursiveLock(const Q5RecursiveLock&) = delete;
    Q5RecursiveLock& operator=(const Q5RecursiveLock&) = delete;
    ~Q5RecursiveLock() override;

    void lock() override;
    void unlock() override;

private:
    std::recursive_mutex m_mutex;
};

}  // namespace Kestro

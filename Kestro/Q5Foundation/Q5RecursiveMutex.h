// Q5RecursiveMutex: the framework's recursive mutual exclusion as a Q5Object,
// over a Windows critical section (no time-out). The owning thread may lock
// again; each lock needs one unlock. Destroying a locked mutex is not allowed.
// Q5AutoLock: scope guard for any lockable with lock and unlock (this mutex,
// Q5Lock, Q5RecursiveLock); unlocks during exception unwinding too, never throws
// on release.
#pragma once

#include "Kestro/Q5Foundation/Q5Object.h"

struct _RTL_CRITICAL_SECTION;

namespace Kestro {

class Q5MutexLockable : public Q5Object {
public:
    ~Q5MutexLockable() override;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

class Q5RecursiveMutex : public Q5MutexLockable {
public:
    Q5RecursiveMutex();
    Q5RecursiveMutex(const Q5RecursiveMutex&) = delete;
    Q5RecursiveMutex& operator=(const Q5RecursiveMutex&) = delete;
    ~Q5RecursiveMutex() override;

    void lock() override;
    void unlock() override;

private:
    _RTL_CRITICAL_SECTION* m_section;
};

template <class Lockable> class Q5AutoLock {
public:
    explicit Q5AutoLock(Lockable& lockable) : m_lockable(&lockable) { m_lockable->lock(); }
    Q5AutoLock(const Q5AutoLock&) = delete;
    Q5AutoLock& operator=(const Q5AutoLock&) = delete;
    ~Q5AutoLock() { m_lockable->unlock(); }

private:
    Lockable* m_lockable;
};

}  // namespace Kestro

#pragma once
// The utility library's process-wide singletons: singleton_wrapper<T> holds
// the one instance of T, created on first use (thread-safe function-local
// static) and destroyed by the runtime's exit list, so singletons go away in
// the reverse order of their first use, interleaved with the static objects
// constructed at start-up.
//
// Callers that reach a singleton often keep a cached pointer filled once
// under a slim reader/writer lock (lazy_singleton below); the lock itself is
// constant-initialised and needs no destruction.

#include <windows.h>

#include <atomic>

namespace Kestro::vq7 {

template <class T> class singleton_base {
protected:
    singleton_base() = default;
    ~singleton_base() = default;

public:
    singleton_base(const singleton_base&) = delete;
    singleton_base& operator=(const singleton_base&) = delete;
};

template <class T> class singleton_wrapper : public T, public singleton_base<T> {
public:
    static singleton_wrapper& instance()
    {
        static singleton_wrapper value;
        return value;
    }

private:
    singleton_wrapper() = default;
};

// A cached pointer to singleton_wrapper<T>::instance(), looked up without
// the lock once filled and under it before.
template <class T> class lazy_singleton {
public:
    constexpr lazy_singleton() = default;

    T& get()
    {
        T* cached = m_instance.load(std::memory_order_acquire);
        if (cached != nullptr) return *cached;
        AcquireSRWLockExclusive(&m_lock);
        cached = m_instance.load(std::memory_order_relaxed);
        if (cached == nullptr) {
            cached = &singleton_wrapper<T>::instance();
            m_instance.store(cached, std::memory_order_release);
        }
        ReleaseSRWLockExclusive(&m_lock);
        return *cached;
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::atomic<T*> m_instance {nullptr};
};

}  // namespace Kestro::vq7

/*
 * Each lock forwards to its standard mutex; a thread holding the recursive one may lock it again,
 * with one unlock per lock.
 */
#include "Kestro/Q5Foundation/Q5Lock.h"

namespace Kestro {

Q5Lock::Q5Lock() { }

Q5Lock::~Q5Lock() { }

void Q5Lock::lock()
{
    m_mutex.lock();
}

void Q5Lock::unlock()
{
    m_mutex.unlock();
}

Q5RecursiveLock::Q5RecursiveLock() { }

Q5RecursiveLock::~Q5RecursiveLock() { }

void Q5RecursiveLock::lock()
{
    m_mutex.lock();
}

void Q5RecursiveLock::unlock()
{
    m_mutex.unlock();
}

}  // namespace Kestro

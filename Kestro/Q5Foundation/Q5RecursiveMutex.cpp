/*
 * Implements the recursive mutex over a heap-allocated critical section, so that the header needs
 * a forward declaration and not windows.h; the mutex owns that section.
 */
#include "Kestro/Q5Foundation/Q5RecursiveMutex.h"

#include <windows.h>

namespace Kestro {

Q5MutexLockable::~Q5MutexLockable() { }

Q5RecursiveMutex::Q5RecursiveMutex() : m_section(new CRITICAL_SECTION)
{
    InitializeCriticalSection(m_section);
}

Q5RecursiveMutex::~Q5RecursiveMutex()
{
    DeleteCriticalSection(m_section);
    delete m_section;
}

void Q5RecursiveMutex::lock()
{
    EnterCriticalSection(m_section);
}

void Q5RecursiveMutex::unlock()
{
    LeaveCriticalSection(m_section);
}

}  // namespace Kestro

#include "setup/install/tests/ThreadOutOfMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The thread whose allocations fail, 0 for none; how many it may still make
// first; how many failed so far.
std::atomic<DWORD> g_thread {0};
std::atomic<long> g_allowed {0};
std::atomic<int> g_refused {0};

}  // namespace

// Every allocation of the program comes here (the runtime is linked in, and
// its other forms of new come through this one; its deletes free).
void* operator new(std::size_t size)
{
    if (g_thread.load(std::memory_order_relaxed) == GetCurrentThreadId()) {
        if (g_allowed.load(std::memory_order_relaxed) <= 0) {
            ++g_refused;
            throw std::bad_alloc();
        }
        --g_allowed;
    }
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

namespace installtest {

void runOutOfMemory(DWORD thread, long allowed)
{
    g_thread = 0;
    g_allowed = allowed;
    g_thread = thread;
}

void endOutOfMemory()
{
    g_thread = 0;
}

int allocationsRefused()
{
    return g_refused;
}

bool allowanceUsedUp()
{
    return g_allowed <= 0;
}

}  // namespace installtest

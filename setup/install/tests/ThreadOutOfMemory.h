// Runs one chosen thread out of memory, for the tests of what the package
// reader and the install worker do when an allocation fails at a moment the
// test picks. The program's operator new (ThreadOutOfMemory.cpp) refuses
// that thread's allocations once it has had the ones allowed; every other
// thread allocates as usual. One such thread at a time.
#pragma once

#include <windows.h>

namespace installtest {

// From now on, the thread's allocations after the next `allowed` fail with
// std::bad_alloc.
void runOutOfMemory(DWORD thread, long allowed = 0);
// Every thread allocates again.
void endOutOfMemory();
// Allocations refused since the program started.
int allocationsRefused();
// Whether the allowed allocations are all used up (the next one fails).
bool allowanceUsedUp();

// Ends the running out of memory when it goes out of scope.
struct OutOfMemoryScope {
    OutOfMemoryScope(DWORD thread, long allowed) { runOutOfMemory(thread, allowed); }
    ~OutOfMemoryScope() { endOutOfMemory(); }
    OutOfMemoryScope(const OutOfMemoryScope&) = delete;
    OutOfMemoryScope& operator=(const OutOfMemoryScope&) = delete;
};

}  // namespace installtest

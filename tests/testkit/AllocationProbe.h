#pragma once
// The largest single allocation made through operator new since the counter
// was last set to 0. platform_file_tests replaces operator new with one that
// records it (AllocationProbe.cpp), so that a load of damaged data can show
// it never sized anything by a number the data merely claimed.
#include <atomic>
#include <cstddef>

extern std::atomic<size_t> g_largestAllocation;

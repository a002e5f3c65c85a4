#pragma once
// The largest single allocation made through operator new since the counter
// was last set to 0. A test program that links AllocationProbe.cpp (the file
// tests, the property-exchange tests) has operator new replaced by one that
// records it, so that a load of damaged data can show it never sized anything
// by a number the data merely claimed.
#include <atomic>
#include <cstddef>

extern std::atomic<size_t> g_largestAllocation;

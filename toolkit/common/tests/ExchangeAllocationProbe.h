#pragma once
// The largest single allocation made through operator new since the counter
// was last set to 0. The exchange tests' program replaces operator new with
// one that records it (ExchangeAllocationProbe.cpp), so that loading damaged
// data can show it never sized a buffer by a length the data merely claimed.
#include <atomic>
#include <cstddef>

extern std::atomic<size_t> g_largestExchangeAllocation;

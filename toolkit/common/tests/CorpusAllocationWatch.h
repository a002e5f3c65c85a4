#pragma once
// Watches every allocation of a corpus program: the largest single request,
// the peak of live bytes and the number of requests, so that a test can hold
// one load of hostile data to bounds and count the work it did. It replaces
// the global allocation functions: include it in exactly one source file of
// a program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace persist_test {
inline std::atomic<size_t> g_nLive{0};
inline std::atomic<size_t> g_nPeak{0};
inline std::atomic<size_t> g_nLargest{0};
inline std::atomic<size_t> g_nAllocations{0};
constexpr size_t kAllocationHeader = 16;

inline void RaiseTo(std::atomic<size_t>& value, size_t n) {
  size_t seen = value.load();
  while (n > seen && !value.compare_exchange_weak(seen, n)) {
  }
}
}  // namespace persist_test

void* operator new(size_t size) {
  using namespace persist_test;
  ++g_nAllocations;
  RaiseTo(g_nLargest, size);
  auto* p = static_cast<unsigned char*>(std::malloc(size + kAllocationHeader));
  if (!p) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(p) = size;
  RaiseTo(g_nPeak, g_nLive.fetch_add(size) + size);
  return p + kAllocationHeader;
}
void* operator new[](size_t size) { return operator new(size); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (!p) return;
  auto* base = static_cast<unsigned char*>(p) - persist_test::kAllocationHeader;
  persist_test::g_nLive.fetch_sub(*reinterpret_cast<size_t*>(base));
  std::free(base);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

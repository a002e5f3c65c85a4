/*
 * Replaces the program's global operator new and delete, so that the forms defined here share one
 * malloc-based helper that raises an atomic high-water mark before it allocates. The mark only
 * grows here, so a test sets it to 0 just before the code it measures.
 */
#include "tests/testkit/AllocationProbe.h"

#include <cstdlib>
#include <new>

std::atomic<size_t> g_largestAllocation{0};

namespace {
void* allocate(size_t size) noexcept {
  // A failed exchange reloads largest, so the loop ends once this size is stored or another thread
  // has recorded one at least as big.
  size_t largest = g_largestAllocation.load();
  while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size)) {
  }
  // malloc(0) may return null, which operator new would report as bad_alloc.
  return std::malloc(size ? size : 1);
}
}  // namespace

// Every ordinary form, so that a container sizing itself through the nothrow
// or array form is measured too.
void* operator new(size_t size) {
  void* p = allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

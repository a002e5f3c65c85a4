/*
 * Keeps the barriers' shared state, a failure count and the test seam, in atomics because
 * boundaries run on any thread.
 */
#include "toolkit/common/core/KTPBarrier.h"

namespace {
std::atomic<LONG> g_nFailures{0};
}  // namespace

std::atomic<KTPFaultSeam> ktp_barrier::g_pfnFaultSeam{nullptr};

void KTPSetFaultSeam(KTPFaultSeam pfnSeam) { ktp_barrier::g_pfnFaultSeam.store(pfnSeam); }

LONG KTPGetBarrierFailureCount() { return g_nFailures.load(); }

void ktp_barrier::RecordFailure(KTPBarrierKind nKind, bool bMemory) noexcept {
  // Relaxed is enough: the count orders no other data.
  g_nFailures.fetch_add(1, std::memory_order_relaxed);
  if (nKind == ktpBarrierRedirected) ::SetLastError(bMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INTERNAL_ERROR);
}

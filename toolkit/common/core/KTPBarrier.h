#pragma once
// The toolkit's one exception barrier.
//
// Wherever the system calls into the toolkit - a redirected system function,
// a window or hook procedure, a WinEvent or timer callback, a resource or
// font enumeration callback, a COM method - nothing may unwind through the
// system's frames: the caller is system code compiled without our unwind
// tables, often a whole message or menu loop away from our own frames.
// KTPBarrier runs the body and, when any exception leaves it, deletes a
// class-library exception, counts the failure and returns the value the
// boundary's caller expects of a failed call:
//
// - ktpBarrierCallback: hooks, procedures, enumeration callbacks. The value
//   alone (FALSE stops an enumeration; a hook still passes the event on,
//   since its body calls the next hook before anything that can throw).
// - ktpBarrierRedirected: a redirected system function. The value of its
//   type (0, NULL, FALSE, E_FAIL) and, as the system function's own failure
//   would, the thread's last error: ERROR_NOT_ENOUGH_MEMORY for a memory
//   exception, ERROR_INTERNAL_ERROR for any other.
// - ktpBarrierCom: a COM method. E_OUTOFMEMORY for a memory exception,
//   otherwise the value given (E_FAIL or E_UNEXPECTED).
//
// Processor faults are not caught here: a fault in our own code must stay
// visible (KTPFaultGuard.h guards the few system libraries known to fault).
//
// Fault points: KTPFaultPoint(name) does nothing unless a test installed a
// seam (KTPSetFaultSeam), which is called with the name and may throw. Every
// barrier passes its own boundary name through one inside its guarded
// scope, so a test can make any boundary fail and see what its caller gets.
// The cost without a seam is one relaxed load. Any thread.

#include <windows.h>

#include <atomic>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/Exception.h"

enum KTPBarrierKind {
  ktpBarrierCallback = 0,
  ktpBarrierRedirected = 1,
  ktpBarrierCom = 2,
};

// Called at every fault point with its name; may throw. Tests only.
using KTPFaultSeam = void (*)(const char* pszPoint);
void KTPSetFaultSeam(KTPFaultSeam pfnSeam);

namespace ktp_barrier {
extern std::atomic<KTPFaultSeam> g_pfnFaultSeam;
// Counts the failure and sets what the kind reports besides the value.
void RecordFailure(KTPBarrierKind nKind, bool bMemory) noexcept;
}  // namespace ktp_barrier

inline void KTPFaultPoint(const char* pszPoint) {
  if (KTPFaultSeam pfn = ktp_barrier::g_pfnFaultSeam.load(std::memory_order_relaxed)) pfn(pszPoint);
}

// Exceptions the barriers stopped since the process started.
LONG KTPGetBarrierFailureCount();

// The body's result, or failure when an exception left it.
template <class Fn, class R = std::invoke_result_t<Fn&>>
R KTPBarrier(const char* pszBoundary, KTPBarrierKind nKind, std::type_identity_t<R> failure, Fn&& body) noexcept {
  bool bMemory = false;
  try {
    KTPFaultPoint(pszBoundary);
    return body();
  } catch (CMemoryException* e) {
    e->Delete();
    bMemory = true;
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
    bMemory = true;
  } catch (...) {
  }
  ktp_barrier::RecordFailure(nKind, bMemory);
  if constexpr (std::is_same_v<R, HRESULT>) {
    if (nKind == ktpBarrierCom && bMemory) return E_OUTOFMEMORY;
  }
  return failure;
}

// The same for a body without a result.
template <class Fn>
void KTPBarrier(const char* pszBoundary, KTPBarrierKind nKind, Fn&& body) noexcept {
  static_assert(std::is_void_v<std::invoke_result_t<Fn&>>, "give the failure value of a body with a result");
  KTPBarrier(pszBoundary, nKind, 0, [&body] {
    body();
    return 0;
  });
}

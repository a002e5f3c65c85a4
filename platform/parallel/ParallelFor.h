#pragma once
// Parallel loops over an index range, for per-pixel and per-row image work.
//
// ParallelFor(first, last, body) calls body(i) once for every i in
// [first, last) and returns when all calls have returned. The range is cut
// into chunks of at least `grain` indices; the calling thread and a small
// process-wide pool of workers (made on the first loop that needs it: one
// fewer than the processor count, at most 7, so at most 8 threads work) take
// the next chunk whenever they are free, so an uneven load evens out. Calls may
// run on any of those threads in any order: the iterations must be
// independent (each writes only its own pixel or row) and the result must not
// depend on the partitioning.
//
// A range of at most `grain` indices, or any range when the machine has one
// processor, runs on the calling thread without waking the pool. A body may
// start a loop of its own (nested loops do not deadlock: a waiting thread only
// works on its own loop and every chunk taken is finished by the thread that
// took it). When a call throws, chunks not yet started are skipped, the loop
// still waits for those running, and the first exception is rethrown on the
// calling thread; nothing crosses a worker's entry.

#include <windows.h>

#include <type_traits>
#include <utility>

namespace platform {

// Runs body(context, begin, end) over pieces of [first, last); the untyped
// core of ParallelFor.
using ParallelRangeBody = void (*)(void* context, INT_PTR begin, INT_PTR end);
void ParallelForRanges(INT_PTR first, INT_PTR last, INT_PTR grain, ParallelRangeBody body, void* context);

// The number of threads a loop can use, the calling thread included.
int ParallelConcurrency();

template <class Body>
void ParallelFor(INT_PTR first, INT_PTR last, Body&& body, INT_PTR grain = 1) {
  using Callable = std::remove_reference_t<Body>;
  ParallelForRanges(
      first, last, grain,
      [](void* context, INT_PTR begin, INT_PTR end) {
        Callable& fn = *static_cast<Callable*>(context);
        for (INT_PTR i = begin; i < end; ++i) fn(i);
      },
      const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace platform

#include "platform/core/ThreadState.h"

#include <winternl.h>

#include "platform/core/Object.h"

namespace platform {

namespace {

void WINAPI destroyThreadState(void* state);

// A fiber-local slot holds the state rather than a C++ thread_local: its
// destructor runs at every thread's end, whoever created the thread, while
// the runtime's own thread-local storage may already be gone by then.
// Every window message asks for the state, and the system's read of a
// fiber-local slot costs as much as a short message handler: a thread that
// runs no fibers also keeps the pointer in a thread-local slot, read
// straight from the thread's block. On a thread that runs fibers each fiber
// keeps its own state, and the fiber-local slot alone is read.
struct Slots {
  DWORD fls;
  DWORD tls;
};

inline __attribute__((always_inline)) const Slots& slots() {
  static const Slots s{::FlsAlloc(&destroyThreadState), ::TlsAlloc()};
  return s;
}

constexpr DWORD kBlockSlots = sizeof(TEB::TlsSlots) / sizeof(TEB::TlsSlots[0]);

ThreadState* cachedState(DWORD tls) {
  // GCC 12 takes NtCurrentTeb's read of the segment register for a read
  // past an empty array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  if (tls < kBlockSlots) return static_cast<ThreadState*>(NtCurrentTeb()->TlsSlots[tls]);
#pragma GCC diagnostic pop
  if (tls == TLS_OUT_OF_INDEXES) return nullptr;
  const DWORD error = ::GetLastError();
  void* value = ::TlsGetValue(tls);
  ::SetLastError(error);
  return static_cast<ThreadState*>(value);
}

void setCachedState(DWORD tls, ThreadState* state) {
  if (tls == TLS_OUT_OF_INDEXES) return;
  const DWORD error = ::GetLastError();
  ::TlsSetValue(tls, state);
  ::SetLastError(error);
}

void WINAPI destroyThreadState(void* state) {
  // Only a thread that runs no fibers keeps its state in the thread-local
  // slot, and that state goes at the thread's end, on the thread itself.
  const DWORD tls = slots().tls;
  if (cachedState(tls) == state) setCachedState(tls, nullptr);
  delete static_cast<ThreadState*>(state);
  // Its destruction may have asked for the state again (a temporary DC's
  // clean-up does), which cached it anew: code that runs later in the
  // thread's end, a thread-detach callback, must not be handed it.
  if (cachedState(tls) == state) setCachedState(tls, nullptr);
}

// The state from the fiber-local slot, made on first use.
__attribute__((noinline)) ThreadState& currentFromFiberSlot(const Slots& s) {
  const DWORD error = ::GetLastError();
  ThreadState* state = static_cast<ThreadState*>(::FlsGetValue(s.fls));
  if (state == nullptr) {
    state = new ThreadState;
    ::FlsSetValue(s.fls, state);
  }
  ::SetLastError(error);
  setCachedState(s.tls, ::IsThreadAFiber() ? nullptr : state);
  return *state;
}

}  // namespace

ThreadState& ThreadState::current() {
  const Slots& s = slots();
  ThreadState* state = cachedState(s.tls);
  if (state != nullptr && !::IsThreadAFiber()) return *state;
  return currentFromFiberSlot(s);
}

ThreadState::~ThreadState() {
  deleteTemporaries();
  if (cbtHook != nullptr) {
    UnhookWindowsHookEx(cbtHook);
    cbtHook = nullptr;
  }
}

CObject* ThreadState::findTemporary(const void* kind, HANDLE handle) const {
  auto it = m_temporaries.find({kind, handle});
  return it == m_temporaries.end() ? nullptr : it->second.object;
}

void ThreadState::addTemporary(const void* kind, HANDLE handle, CObject* object, DestroyTemporary destroy) {
  m_temporaries[{kind, handle}] = Temporary{object, destroy};
}

void ThreadState::deleteTemporaries() {
  // Destroying a wrapper must not create new temporaries, but take the map
  // first so that a wrapper that does cannot invalidate the walk.
  auto doomed = std::move(m_temporaries);
  m_temporaries.clear();
  for (auto& [key, temp] : doomed) {
    if (temp.destroy) temp.destroy(temp.object);
  }
}

}  // namespace platform

platform::ThreadState* AfxGetThreadState() { return &platform::ThreadState::current(); }

void AfxDeleteTempMaps() { platform::ThreadState::current().deleteTemporaries(); }

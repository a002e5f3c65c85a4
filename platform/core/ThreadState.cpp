#include "platform/core/ThreadState.h"

#include "platform/core/Object.h"

namespace platform {

namespace {
void WINAPI destroyThreadState(void* state) { delete static_cast<ThreadState*>(state); }
}  // namespace

ThreadState& ThreadState::current() {
  // A fiber-local slot rather than a C++ thread_local: its destructor runs at
  // every thread's end, whoever created the thread, while the runtime's own
  // thread-local storage may already be gone by then.
  static const DWORD slot = ::FlsAlloc(&destroyThreadState);
  auto* state = static_cast<ThreadState*>(::FlsGetValue(slot));
  if (state == nullptr) {
    state = new ThreadState;
    ::FlsSetValue(slot, state);
  }
  return *state;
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

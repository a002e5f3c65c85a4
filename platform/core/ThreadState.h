#pragma once
// Everything the layer keeps per thread, in one place.
//
// Windows belong to the thread that created them, and so do the C++ objects
// attached to them: the handle-to-object map, the window waiting to be
// attached by the creation hook, the message being handled (for Default) and
// the temporary wrapper objects that FromHandle hands out all live here. A
// thread's state is created on first use and destroyed when the thread ends
// (a fiber-local slot's callback, so it works for threads of any origin); it
// is never touched from another thread. Code that asks for it later in the
// thread's end (a thread-detach callback) gets a new, empty state, never the
// destroyed one; that late state is not freed. Temporaries are not freed while the
// thread runs unless AfxDeleteTempMaps is called, so pointers from FromHandle
// stay valid across modal loops.

#include <windows.h>

#include <map>
#include <unordered_map>
#include <utility>

class CObject;
class CWnd;

namespace platform {

class ThreadState {
 public:
  static ThreadState& current();

  ThreadState() = default;
  ~ThreadState();
  ThreadState(const ThreadState&) = delete;
  ThreadState& operator=(const ThreadState&) = delete;

  // Windows attached to objects on this thread (permanent map).
  std::unordered_map<HWND, CWnd*> windows;

  // The object that the creation hook attaches to the next window this thread
  // creates, and the hook itself (installed only while the layer creates a window).
  CWnd* windowInit = nullptr;
  HHOOK cbtHook = nullptr;

  // The message being dispatched to an object right now.
  MSG lastSentMsg{};

  // The last mouse move seen by the idle test (AfxIsIdleMessage): one that
  // did not move is not a reason for idle work.
  UINT lastMouseMessage = 0;
  POINT lastMousePoint{};

  // Window-message lookups already made on this thread, by message map and
  // message (CCmdTarget::FindMessageEntry): maps are immutable, so an answer
  // never goes stale. Direct-mapped; a collision only costs a walk.
  struct MessageCacheSlot {
    const void* map = nullptr;
    UINT message = 0;
    const void* entry = nullptr;
  };
  static constexpr size_t kMessageCacheSize = 512;
  MessageCacheSlot messageCache[kMessageCacheSize];

  // Command lookups (a message with a code and an id: command states,
  // control notifications) already made on this thread, by message map,
  // message and code: whether any entry of the chain could answer some id.
  // Most command-state questions asked of a window's map find nothing, and
  // the answer "nothing for any id" is remembered. Direct-mapped, as above.
  struct CommandCacheSlot {
    const void* map = nullptr;
    UINT message = 0;
    UINT code = 0;
    bool any = false;
  };
  static constexpr size_t kCommandCacheSize = 256;
  CommandCacheSlot commandCache[kCommandCacheSize];

  // Temporary wrapper objects handed out by FromHandle, keyed by the wrapper
  // class and the handle. They are freed (without freeing the handle) by
  // deleteTemporaries, at the latest when the thread ends.
  using DestroyTemporary = void (*)(CObject*);
  CObject* findTemporary(const void* kind, HANDLE handle) const;
  void addTemporary(const void* kind, HANDLE handle, CObject* object, DestroyTemporary destroy);
  void deleteTemporaries();

 private:
  struct Temporary {
    CObject* object;
    DestroyTemporary destroy;
  };
  std::map<std::pair<const void*, HANDLE>, Temporary> m_temporaries;

 public:
  // Device contexts held by CDC objects on this thread (permanent map), so
  // that FromHandle finds the object that owns a DC, not a stand-in.
  std::unordered_map<HDC, CObject*> dcs;
};

// This thread's temporary wrapper of class T for a handle it does not own,
// kept in Member (a member of T or of a base): made on first use, the same
// object for the same handle until the temporaries are deleted, and then
// freed without the handle.
template <class T, auto Member, class H>
T* temporaryFor(H handle) {
  if (handle == nullptr) return nullptr;
  auto& state = ThreadState::current();
  const void* kind = T::GetThisClass();
  const HANDLE key = static_cast<void*>(handle);
  if (CObject* existing = state.findTemporary(kind, key)) return static_cast<T*>(existing);
  T* wrapper = new T;
  wrapper->*Member = handle;
  state.addTemporary(kind, key, wrapper, [](CObject* object) {
    T* w = static_cast<T*>(object);
    w->*Member = nullptr;
    delete w;
  });
  return wrapper;
}

}  // namespace platform

platform::ThreadState* AfxGetThreadState();
// Frees this thread's temporary wrapper objects; pointers from FromHandle
// become invalid.
void AfxDeleteTempMaps();

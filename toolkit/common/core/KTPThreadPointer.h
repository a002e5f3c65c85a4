#pragma once
// One pointer per thread, read in a few instructions.
//
// The compiler's thread_local goes through the runtime's emulation on this
// target: every access makes a once-check, a key look-up and a spin lock.
// The reader/writer lock's hold table and the read sections' records are
// reached on every redirected call and every toolkit lock taken, where that
// emulation cost more than the rest of their work. A CKTPThreadPointer
// holds one system TLS index and reads the calling thread's slot from the
// thread's environment block, as the system's TlsGetValue does, without
// touching the thread's last error (a redirected function must leave it as
// the system would); an index beyond the block's own slots goes through
// TlsGetValue with the last error kept.
//
// A thread's pointer is null until the thread sets it. A pointer made with
// a clean-up has it called at the end of every thread that left a value in
// it, on that thread, with the value (the slot is cleared first): the end of
// the thread, not of a fiber, since a thread that runs fibers reaches the
// same slot from each of them and may end on any. The clean-up runs in the
// system's thread-detach notification, under the loader's lock: it may free
// memory and store to shared words, nothing more, and must not throw. At
// most kMaxCleanUps pointers of the process have one. The index is never
// given back: objects are function-local statics or globals that live as
// long as the process. Any thread.

#include <windows.h>

class CKTPThreadPointer {
 public:
  using ThreadEndFunction = void (*)(void* pValue);
  static constexpr int kMaxCleanUps = 8;

  // A clean-up beyond kMaxCleanUps is never called.
  explicit CKTPThreadPointer(ThreadEndFunction pfnThreadEnd = nullptr);
  CKTPThreadPointer(const CKTPThreadPointer&) = delete;
  CKTPThreadPointer& operator=(const CKTPThreadPointer&) = delete;

  // Null also when the process had no TLS index left.
  void* Get() const;
  // FALSE when the process had no TLS index left.
  BOOL Set(void* pValue) const;

 private:
  const DWORD m_dwIndex;
};

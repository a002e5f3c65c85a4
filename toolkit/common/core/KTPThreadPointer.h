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
// A thread's pointer is null until the thread sets it; nothing is freed at
// a thread's end (the owner of what it points to sees that end, through a
// fiber-local slot's callback). The index is never given back: objects are
// function-local statics or globals that live as long as the process. Any
// thread.

#include <windows.h>

class CKTPThreadPointer {
 public:
  CKTPThreadPointer();
  CKTPThreadPointer(const CKTPThreadPointer&) = delete;
  CKTPThreadPointer& operator=(const CKTPThreadPointer&) = delete;

  // Null also when the process had no TLS index left.
  void* Get() const;
  // FALSE when the process had no TLS index left.
  BOOL Set(void* pValue) const;

 private:
  const DWORD m_dwIndex;
};

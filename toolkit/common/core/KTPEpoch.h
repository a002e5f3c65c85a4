#pragma once
// Deferred release of objects that readers on other threads may still be
// looking at, without making those readers take a lock.
//
// A reader brackets its reads with a read section (CKTPEpochReadSection,
// nestable, any thread): a pointer it loads from a shared place inside the
// section stays valid until the section ends. A writer first takes the
// object out of every shared place, then hands it to KTPEpochRetire: the
// release function runs once no section that began before the retirement is
// still open, on whichever thread closes the last such section (or retires
// or reclaims next). Writers never wait for readers; readers never wait at
// all. A section costs one interlocked exchange on a record of the thread's
// own, so readers on different threads do not contend.
//
// A section must not be held across a wait for another thread that may be
// retiring (nothing deadlocks, but what was retired stays in memory until
// the section ends). Release functions must not throw.

#include <windows.h>

// The calling thread's read sections; they nest.
void KTPEpochEnter();
void KTPEpochLeave();

// Queues pfnRelease(pObject) to run once no read section that might have
// seen pObject is open. The object must already be unreachable for readers
// that start now. Tries to release what is due at once.
void KTPEpochRetire(void (*pfnRelease)(void*), void* pObject);

// Releases what no open section can see any more. Returns how many objects
// are still waiting.
int KTPEpochReclaim();

// Whether the calling thread is inside a read section.
BOOL KTPEpochIsInSection();

// How many threads have a read record now: a thread takes one at its first
// section and gives it back when it ends. For tests.
int KTPEpochGetRecordsInUse();

class CKTPEpochReadSection {
 public:
  CKTPEpochReadSection() { KTPEpochEnter(); }
  ~CKTPEpochReadSection() { KTPEpochLeave(); }
  CKTPEpochReadSection(const CKTPEpochReadSection&) = delete;
  CKTPEpochReadSection& operator=(const CKTPEpochReadSection&) = delete;
};

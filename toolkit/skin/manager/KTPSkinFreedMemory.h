#pragma once
// Where the memory of a skin's schema, metrics and class objects goes once
// their destructors have run. Normally back to the heap; a test installs a
// sink that fills the memory with a pattern and keeps it, so that a read
// through a pointer kept past the object's release shows as that pattern
// instead of as whatever the heap put there next.

#include <cstddef>

using KTPSkinFreedMemorySink = void (*)(void* pMemory, std::size_t cbSize);

// Null gives the heap back its memory again. The sink then owns what it got.
void KTPSkinSetFreedMemorySink(KTPSkinFreedMemorySink pfnSink);
void KTPSkinFreeMemory(void* pMemory, std::size_t cbSize);

// Member operator delete of the classes whose memory follows the sink.
#define KTP_SKIN_FREED_MEMORY_FOLLOWS_SINK()                                                    \
  static void operator delete(void* pMemory, std::size_t cbSize) { KTPSkinFreeMemory(pMemory, cbSize); }

#include "toolkit/markup/model/KTPMarkupObjectPool.h"

#include <windows.h>

#include <new>

namespace {

constexpr std::size_t kPoolStep = 16;
constexpr std::size_t kPoolClasses = KTPMARKUP_POOL_MAX_BLOCK / kPoolStep;
// What a list takes from the system when it runs dry: one allocation unit
// of virtual memory.
constexpr std::size_t kPoolChunk = 64 * 1024;

// A class's free blocks: the first one (each free block's first word points
// at the next) and the number of blocks ever taken from the list. The two
// are compared and swapped together, so that a thread that looked at the
// list before another took its first block (and perhaps gave it back, with
// another block after it) finds the count moved and looks again.
//
// The system's interlocked lists do the same, but Wine guards every pop
// with an exception handler (the first block may be freed to the system
// while a pop reads it), which costs more than the pop itself; a markup
// load pops some ten blocks per element. Nothing here is ever given back
// to the system, so a stale first block is always readable memory: a pop
// reads it as it is, and the swap throws away what it read.
struct alignas(16) CPoolList {
  void* pHead;
  ULONG_PTR nTaken;
};

static_assert(sizeof(void*) <= kPoolStep, "a free block holds its link");

// Zero-filled lists are empty: nothing to initialise, nothing whose
// construction order matters to objects made by static constructors.
CPoolList g_poolFree[kPoolClasses];

// Puts desired into the list when it still holds expected; otherwise
// expected receives what it holds.
bool SwapList(CPoolList* pList, CPoolList& expected, const CPoolList& desired) {
  bool bSwapped;
  __asm__ __volatile__("lock cmpxchg16b %1"
                       : "=@ccz"(bSwapped), "+m"(*pList), "+a"(expected.pHead), "+d"(expected.nTaken)
                       : "b"(desired.pHead), "c"(desired.nTaken)
                       : "memory");
  return bSwapped;
}

// The list as one reader sees it, its count read before its first block:
// a swap that finds the same count then finds the list unchanged since
// that read (a pop moves the count, a push the first block), and the link
// read from the first block is still that block's link. Read the other way
// round, the block could have been taken and given back in between, its
// link read while another thread used it.
CPoolList ReadList(const CPoolList* pList) {
  const volatile CPoolList* p = pList;
  const ULONG_PTR nTaken = p->nTaken;
  return CPoolList{p->pHead, nTaken};
}

void* PopBlock(CPoolList* pList) {
  CPoolList seen = ReadList(pList);
  while (seen.pHead) {
    void* pNext = *static_cast<void* volatile*>(seen.pHead);
    if (SwapList(pList, seen, CPoolList{pNext, seen.nTaken + 1})) {
      // The next block of the class is fetched while the caller fills this
      // one: a tree's objects come back from a released tree long out of
      // the cache, and each would otherwise wait for its first line here.
      if (pNext) __builtin_prefetch(pNext, 1);
      return seen.pHead;
    }
  }
  return nullptr;
}

// Puts the chain pFirst..pLast (already linked) in front of the list.
void PushBlocks(CPoolList* pList, void* pFirst, void* pLast) {
  CPoolList seen = ReadList(pList);
  do {
    *static_cast<void* volatile*>(pLast) = seen.pHead;
  } while (!SwapList(pList, seen, CPoolList{pFirst, seen.nTaken}));
}

std::size_t PoolClassOf(std::size_t cbSize) { return cbSize == 0 ? 0 : (cbSize - 1) / kPoolStep; }

// A new chunk cut into blocks of the class: one for the caller, the rest
// on the class's list.
void* PoolRefill(std::size_t nClass) {
  const std::size_t cbBlock = (nClass + 1) * kPoolStep;
  BYTE* pChunk = static_cast<BYTE*>(::VirtualAlloc(nullptr, kPoolChunk, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (pChunk == nullptr) throw std::bad_alloc();
  const std::size_t nBlocks = kPoolChunk / cbBlock;
  if (nBlocks > 1) {
    for (std::size_t i = 1; i + 1 < nBlocks; ++i)
      *reinterpret_cast<void**>(pChunk + i * cbBlock) = pChunk + (i + 1) * cbBlock;
    PushBlocks(&g_poolFree[nClass], pChunk + cbBlock, pChunk + (nBlocks - 1) * cbBlock);
  }
  return pChunk;
}

}  // namespace

void* KTPMarkupPoolAllocate(std::size_t cbSize) {
  if (cbSize > KTPMARKUP_POOL_MAX_BLOCK) return ::operator new(cbSize);
  const std::size_t nClass = PoolClassOf(cbSize);
  if (void* pBlock = PopBlock(&g_poolFree[nClass])) return pBlock;
  return PoolRefill(nClass);
}

void KTPMarkupPoolFree(void* pBlock, std::size_t cbSize) {
  if (pBlock == nullptr) return;
  if (cbSize > KTPMARKUP_POOL_MAX_BLOCK) {
    ::operator delete(pBlock);
    return;
  }
  PushBlocks(&g_poolFree[PoolClassOf(cbSize)], pBlock, pBlock);
}

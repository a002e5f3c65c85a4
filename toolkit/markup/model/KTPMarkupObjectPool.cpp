#include "toolkit/markup/model/KTPMarkupObjectPool.h"

#include <windows.h>

#include <new>

namespace {

constexpr std::size_t kPoolStep = 16;
constexpr std::size_t kPoolClasses = KTPMARKUP_POOL_MAX_BLOCK / kPoolStep;
// What a list takes from the system when it runs dry: one allocation unit
// of virtual memory.
constexpr std::size_t kPoolChunk = 64 * 1024;

static_assert(sizeof(SLIST_ENTRY) <= kPoolStep, "a free block holds its list entry");

// Zero-filled headers are empty lists: nothing to initialise, nothing
// whose construction order matters to objects made by static constructors.
SLIST_HEADER g_poolFree[kPoolClasses];

std::size_t PoolClassOf(std::size_t cbSize) { return cbSize == 0 ? 0 : (cbSize - 1) / kPoolStep; }

// A new chunk cut into blocks of the class: one for the caller, the rest
// on the class's list.
void* PoolRefill(std::size_t nClass) {
  const std::size_t cbBlock = (nClass + 1) * kPoolStep;
  BYTE* pChunk = static_cast<BYTE*>(::VirtualAlloc(nullptr, kPoolChunk, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (pChunk == nullptr) throw std::bad_alloc();
  const std::size_t nBlocks = kPoolChunk / cbBlock;
  for (std::size_t i = 1; i < nBlocks; ++i)
    ::InterlockedPushEntrySList(&g_poolFree[nClass], reinterpret_cast<PSLIST_ENTRY>(pChunk + i * cbBlock));
  return pChunk;
}

}  // namespace

void* KTPMarkupPoolAllocate(std::size_t cbSize) {
  if (cbSize > KTPMARKUP_POOL_MAX_BLOCK) return ::operator new(cbSize);
  const std::size_t nClass = PoolClassOf(cbSize);
  if (PSLIST_ENTRY pEntry = ::InterlockedPopEntrySList(&g_poolFree[nClass])) return pEntry;
  return PoolRefill(nClass);
}

void KTPMarkupPoolFree(void* pBlock, std::size_t cbSize) {
  if (pBlock == nullptr) return;
  if (cbSize > KTPMARKUP_POOL_MAX_BLOCK) {
    ::operator delete(pBlock);
    return;
  }
  ::InterlockedPushEntrySList(&g_poolFree[PoolClassOf(cbSize)], static_cast<PSLIST_ENTRY>(pBlock));
}

#pragma once
// The memory of markup objects. A markup text of thousands of elements
// makes and releases some ten objects per element (the element, its store,
// the texts and values of its attributes), and the system heap serialises
// every block through one lock and gives freed pages back, to fault them in
// again on the next load. Objects up to KTPMARKUP_POOL_MAX_BLOCK bytes take
// blocks of their size class (16-byte steps) from per-class lists instead;
// a freed block goes back on its list and serves the next object of that
// class. The lists are lock-free (singly linked, their first block and a
// count changed by one 16-byte compare-and-swap), so an object may be
// released on another thread than the one that made it. The
// pool keeps what it took from the system for the life of the process: it
// holds as much as the most markup the process ever held at once.
#include <cstddef>

constexpr std::size_t KTPMARKUP_POOL_MAX_BLOCK = 1024;

// A block of at least cbSize bytes, 16-byte aligned; raises std::bad_alloc
// when no memory can be had.
void* KTPMarkupPoolAllocate(std::size_t cbSize);
// Gives back a block of KTPMarkupPoolAllocate made for the same cbSize.
void KTPMarkupPoolFree(void* pBlock, std::size_t cbSize);

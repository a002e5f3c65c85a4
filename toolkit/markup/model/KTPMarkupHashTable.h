#pragma once
// Growth for the class library's hash maps, which keep the bucket count they
// were given: a map that can take untrusted numbers of entries (resources,
// handler names) calls this after each insertion, so that a bucket holds
// about one entry and loading n entries stays linear.

#include <windows.h>

template <class Map>
void KTPMarkupGrowHashTable(Map& map) {
  const UINT nSize = map.GetHashTableSize();
  // Doubling keeps the rehashing linear over all insertions; the cap keeps
  // the bucket count a UINT.
  if (static_cast<ULONGLONG>(map.GetCount()) > nSize && nSize < 0x40000000u) map.InitHashTable(nSize * 2 + 1);
}

#pragma once
// What the collection templates ask of their element and key types, as
// function templates a program may specialise for its own types:
//   HashKey<ARG_KEY>(key)              the map's hash (bucket = hash % table size)
//   CompareElements(pElement, pKey)    equality for Find and the map's lookups
//   SerializeElements(ar, p, count)    how elements go through an archive
// and POSITION, the opaque iterator of lists and maps.

#include <windows.h>

#include <cwchar>
#include <cstring>
#include <type_traits>

#include "platform/string/String.h"

class CArchive;  // the serialisation layer's archive; only named here

// An opaque place in a list or a map; NULL is "no place".
struct PlatformCollectionPosition;
using POSITION = PlatformCollectionPosition*;
// GetStartPosition's answer for a map that is not empty: the walk starts
// before the first entry.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1)))

// Integers, enumerations, handles and pointers hash by their value shifted
// right by four (the low bits of heap pointers carry little); 64-bit integers
// fold their two halves first.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  DWORD_PTR value;
  if constexpr (std::is_pointer_v<Key>) {
    value = reinterpret_cast<DWORD_PTR>(key);
  } else if constexpr (std::is_integral_v<Key> && sizeof(Key) == 8) {
    const auto wide = static_cast<unsigned long long>(key);
    return HashKey<DWORD>(static_cast<DWORD>(wide) ^ static_cast<DWORD>(wide >> 32));
  } else {
    static_assert(std::is_integral_v<Key> || std::is_enum_v<Key>, "specialise HashKey for this key type");
    value = static_cast<DWORD_PTR>(key);
  }
  return static_cast<UINT>(value >> 4);
}

// Strings hash by their characters: hash = hash * 33 + character.
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) {
  UINT hash = 0;
  if (key != nullptr) {
    while (*key != 0) hash = (hash << 5) + hash + static_cast<UINT>(*key++);
  }
  return hash;
}
template <>
inline UINT HashKey<LPWSTR>(LPWSTR key) {
  return HashKey<LPCWSTR>(key);
}
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
  UINT hash = 0;
  if (key != nullptr) {
    while (*key != 0) hash = (hash << 5) + hash + static_cast<UINT>(static_cast<unsigned char>(*key++));
  }
  return hash;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  return HashKey<LPCWSTR>(key);
}
template <>
inline UINT HashKey<CString>(CString key) {
  return HashKey<LPCWSTR>(key);
}

template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

// String keys compare by content, case-sensitively, like their hash; the map
// keeps the caller's pointer, not a copy of the text.
template <>
inline BOOL CompareElements<LPCWSTR, LPCWSTR>(const LPCWSTR* pElement1, const LPCWSTR* pElement2) {
  if (*pElement1 == nullptr || *pElement2 == nullptr) return *pElement1 == *pElement2;
  return std::wcscmp(*pElement1, *pElement2) == 0;
}
template <>
inline BOOL CompareElements<LPWSTR, LPWSTR>(const LPWSTR* pElement1, const LPWSTR* pElement2) {
  if (*pElement1 == nullptr || *pElement2 == nullptr) return *pElement1 == *pElement2;
  return std::wcscmp(*pElement1, *pElement2) == 0;
}
template <>
inline BOOL CompareElements<LPCSTR, LPCSTR>(const LPCSTR* pElement1, const LPCSTR* pElement2) {
  if (*pElement1 == nullptr || *pElement2 == nullptr) return *pElement1 == *pElement2;
  return std::strcmp(*pElement1, *pElement2) == 0;
}

// Stores or loads nCount elements. Defined with the archive (CollectionSerialize.h):
// plain data goes as raw bytes, CString and CObject pointers through the
// archive's own operators. Specialise it for element types that need more.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount);

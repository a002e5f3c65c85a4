// The collections' Serialize members and the SerializeElements helper, kept
// apart from the containers because they need the archive. Every container's Serialize is virtual, so each program that
// makes a container needs these definitions: the container headers include
// this file last. Each container's part below is compiled once its class has
// been declared, so the file has no single include guard.
//
// Format as the platform writes it: the element count (WriteCount), then the
// elements; a map writes each key followed by its value. Plain data goes as
// raw bytes, CString and CObject pointers through the archive's operators.
// Loading grows a container only as far as elements actually arrive, so a
// count larger than the archive holds costs what was read, never an
// allocation of the claimed size.

#include <windows.h>

#include <type_traits>

#include "platform/collections/CollectionElements.h"
#include "platform/core/Exception.h"

#ifndef PLATFORM_COLLECTIONS_SERIALIZE_COMMON
#define PLATFORM_COLLECTIONS_SERIALIZE_COMMON

#include "platform/file/Archive.h"

#include <limits>

namespace platform::collections_detail {

// The archive as a type that depends on a template argument: lets these
// templates be parsed while the archive header is still being read (it may
// itself include a collection).
template <class T, class A>
struct Dependent {
  using type = A;
};
template <class T>
typename Dependent<T, CArchive>::type& archiveFor(CArchive& ar) {
  return ar;
}
template <class T>
[[noreturn]] void throwEndOfFile() {
  using Exception = typename Dependent<T, CArchiveException>::type;
  AfxThrowArchiveException(Exception::endOfFile);
}
template <class T>
[[noreturn]] void throwBadCount() {
  using Exception = typename Dependent<T, CArchiveException>::type;
  AfxThrowArchiveException(Exception::badIndex);
}

// Elements loaded per step while a count is not yet backed by data.
constexpr INT_PTR kLoadStep = 4096;

}  // namespace platform::collections_detail

template <class TYPE>
void SerializeElements(CArchive& arIn, TYPE* pElements, INT_PTR nCount) {
  auto& ar = platform::collections_detail::archiveFor<TYPE>(arIn);
  if constexpr (std::is_same_v<TYPE, CString>) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) {
        ar << pElements[i];
      } else {
        ar >> pElements[i];
      }
    }
  } else if constexpr (std::is_pointer_v<TYPE> &&
                       std::is_base_of_v<CObject, std::remove_cv_t<std::remove_pointer_t<TYPE>>>) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) {
        ar << static_cast<CObject*>(pElements[i]);
      } else {
        CObject* object = nullptr;
        ar >> object;
        pElements[i] = static_cast<TYPE>(object);
      }
    }
  } else if constexpr (!std::is_trivially_copyable_v<TYPE>) {
    // Serialize is virtual, so it is compiled for every element type a
    // container is made of; a type that is neither plain data nor handled
    // above needs its own SerializeElements before it can be saved.
    (void)ar;
    (void)pElements;
    (void)nCount;
    AfxThrowNotSupportedException();
  } else {
    // In pieces: Read and Write take a UINT byte count.
    constexpr INT_PTR kPerPiece = 0x10000000 / static_cast<INT_PTR>(sizeof(TYPE)) + 1;
    for (INT_PTR done = 0; done < nCount;) {
      const INT_PTR n = nCount - done < kPerPiece ? nCount - done : kPerPiece;
      const UINT bytes = static_cast<UINT>(n * static_cast<INT_PTR>(sizeof(TYPE)));
      if (ar.IsStoring()) {
        ar.Write(pElements + done, bytes);
      } else if (ar.Read(pElements + done, bytes) != bytes) {
        platform::collections_detail::throwEndOfFile<TYPE>();
      }
      done += n;
    }
  }
}

#endif

#if defined(PLATFORM_COLLECTIONS_ARRAY_DECLARED) && !defined(PLATFORM_COLLECTIONS_ARRAY_SERIALIZE)
#define PLATFORM_COLLECTIONS_ARRAY_SERIALIZE

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& arIn) {
  auto& ar = platform::collections_detail::archiveFor<TYPE>(arIn);
  CObject::Serialize(arIn);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    SerializeElements<TYPE>(arIn, m_pData, m_nSize);
    return;
  }
  const DWORD_PTR nCount = ar.ReadCount();
  if (nCount > static_cast<DWORD_PTR>(std::numeric_limits<INT_PTR>::max())) {
    platform::collections_detail::throwBadCount<TYPE>();
  }
  SetSize(0, -1);
  for (INT_PTR loaded = 0; loaded < static_cast<INT_PTR>(nCount);) {
    const INT_PTR step = static_cast<INT_PTR>(nCount) - loaded < platform::collections_detail::kLoadStep
                             ? static_cast<INT_PTR>(nCount) - loaded
                             : platform::collections_detail::kLoadStep;
    SetSize(loaded + step, -1);
    SerializeElements<TYPE>(arIn, m_pData + loaded, step);
    loaded += step;
  }
}

#endif

#if defined(PLATFORM_COLLECTIONS_LIST_DECLARED) && !defined(PLATFORM_COLLECTIONS_LIST_SERIALIZE)
#define PLATFORM_COLLECTIONS_LIST_SERIALIZE

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& arIn) {
  auto& ar = platform::collections_detail::archiveFor<TYPE>(arIn);
  CObject::Serialize(arIn);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    for (Node* node = m_pHead; node != nullptr; node = node->next) SerializeElements<TYPE>(arIn, &node->data, 1);
    return;
  }
  for (DWORD_PTR nCount = ar.ReadCount(); nCount > 0; --nCount) {
    TYPE element{};
    SerializeElements<TYPE>(arIn, &element, 1);
    AddTail(element);
  }
}

#endif

#if defined(PLATFORM_COLLECTIONS_MAP_DECLARED) && !defined(PLATFORM_COLLECTIONS_MAP_SERIALIZE)
#define PLATFORM_COLLECTIONS_MAP_SERIALIZE

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& arIn) {
  auto& ar = platform::collections_detail::archiveFor<KEY>(arIn);
  CObject::Serialize(arIn);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    if (m_pHashTable == nullptr) return;
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      for (Assoc* assoc = m_pHashTable[i]; assoc != nullptr; assoc = assoc->next) {
        SerializeElements<KEY>(arIn, &assoc->key, 1);
        SerializeElements<VALUE>(arIn, &assoc->value, 1);
      }
    }
    return;
  }
  for (DWORD_PTR nCount = ar.ReadCount(); nCount > 0; --nCount) {
    KEY key{};
    VALUE value{};
    SerializeElements<KEY>(arIn, &key, 1);
    SerializeElements<VALUE>(arIn, &value, 1);
    (*this)[key] = value;
  }
}

#endif

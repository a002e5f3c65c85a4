#pragma once
// CArray<TYPE, ARG_TYPE>: a growable array of values, and its typed forms
// (CObArray, CStringArray, CDWordArray, CWordArray, CByteArray, CUIntArray;
// CPtrArray lives in PtrArray.h).
//
// The array owns its elements, not what element pointers point to. New
// elements are value-initialised (plain data is zero). Growing reserves
// room by the grow-by rule: the increment given to SetSize, or, when none was
// given, half the current size (at least 4), so that n appends cost time in
// proportion to n: an increment held to a fixed number made a million points
// of markup copy the array a thousand times over. Element references
// and GetData() stay valid until the array next grows, shrinks or moves
// elements. An index out of range throws CInvalidArgException. Not
// synchronised.

#include <windows.h>

#include <new>
#include <utility>

#include "platform/collections/CollectionElements.h"
#include "platform/core/Exception.h"
#include "platform/core/Object.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  ~CArray() override { RemoveAll(); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  // nGrowBy other than -1 becomes the array's increment (0: the automatic rule).
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void FreeExtra();
  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[CheckIndex(nIndex)] = newElement; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  // Grows the array when nIndex is past the end.
  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
  // Returns the new element's index.
  INT_PTR Add(ARG_TYPE newElement);
  // Returns the index of the first appended element.
  INT_PTR Append(const CArray& src);
  void Copy(const CArray& src);
  // Inserts nCount copies at nIndex; an index past the end grows the array first.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

  void Serialize(CArchive& ar) override;

 private:
  INT_PTR CheckIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return nIndex;
  }
  static void ConstructAt(TYPE* p, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) ::new (static_cast<void*>(p + i)) TYPE();
  }
  static void DestroyAt(TYPE* p, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) p[i].~TYPE();
  }
  void Reallocate(INT_PTR nNewMax);

  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax) {
  if (nNewMax < 0 || static_cast<size_t>(nNewMax) > static_cast<size_t>(-1) / sizeof(TYPE)) {
    AfxThrowMemoryException();
  }
  TYPE* pNew = nullptr;
  if (nNewMax > 0) {
    pNew = static_cast<TYPE*>(::operator new(static_cast<size_t>(nNewMax) * sizeof(TYPE), std::nothrow));
    if (pNew == nullptr) AfxThrowMemoryException();
  }
  for (INT_PTR i = 0; i < m_nSize; ++i) {
    ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
    m_pData[i].~TYPE();
  }
  ::operator delete(m_pData);
  m_pData = pNew;
  m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  if (nNewSize < 0) AfxThrowInvalidArgException();
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;

  if (nNewSize == 0) {
    DestroyAt(m_pData, m_nSize);
    m_nSize = 0;
    Reallocate(0);
    return;
  }
  if (nNewSize <= m_nMaxSize) {
    if (nNewSize > m_nSize) {
      ConstructAt(m_pData + m_nSize, nNewSize - m_nSize);
    } else {
      DestroyAt(m_pData + nNewSize, m_nSize - nNewSize);
    }
    m_nSize = nNewSize;
    return;
  }
  INT_PTR grow = m_nGrowBy;
  if (grow == 0) grow = m_nSize / 2 < 4 ? 4 : m_nSize / 2;
  INT_PTR nNewMax = m_nMaxSize + grow;
  if (nNewMax < nNewSize) nNewMax = nNewSize;
  Reallocate(nNewMax);
  ConstructAt(m_pData + m_nSize, nNewSize - m_nSize);
  m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize != m_nMaxSize) Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  if (nIndex >= m_nSize) {
    // newElement may refer into this array, which SetSize can move.
    TYPE copy(newElement);
    SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(copy);
    return;
  }
  m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement) {
  const INT_PTR nIndex = m_nSize;
  SetAtGrow(nIndex, newElement);
  return nIndex;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  if (&src == this) AfxThrowInvalidArgException();
  const INT_PTR nOldSize = m_nSize;
  SetSize(m_nSize + src.m_nSize, -1);
  for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
  return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  if (&src == this) return;
  SetSize(src.m_nSize, -1);
  for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
  if (nCount == 0) return;
  TYPE copy(newElement);  // newElement may refer into this array
  const INT_PTR nOldSize = m_nSize;
  if (nIndex >= nOldSize) {
    SetSize(nIndex + nCount, -1);
  } else {
    SetSize(nOldSize + nCount, -1);
    for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
  }
  for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
  if (pNewArray == nullptr || pNewArray == this || nStartIndex < 0) AfxThrowInvalidArgException();
  const INT_PTR nCount = pNewArray->GetSize();
  if (nCount == 0) return;
  InsertAt(nStartIndex, pNewArray->GetAt(0), nCount);
  for (INT_PTR i = 1; i < nCount; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0 || nCount > m_nSize - nIndex) AfxThrowInvalidArgException();
  for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i) m_pData[i] = std::move(m_pData[i + nCount]);
  DestroyAt(m_pData + m_nSize - nCount, nCount);
  m_nSize -= nCount;
}

// The typed forms: thin names for the template.
class CObArray : public CArray<CObject*, CObject*> {};
class CStringArray : public CArray<CString, const CString&> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CUIntArray : public CArray<UINT, UINT> {};

#define PLATFORM_COLLECTIONS_ARRAY_DECLARED
#include "platform/collections/CollectionSerialize.h"

#pragma once
// CPtrArray: a growable array of untyped pointers. It owns only the array,
// never what the pointers point to. Indices out of range throw
// CInvalidArgException. Not synchronised.

#include <windows.h>

#include <vector>

#include "platform/core/Object.h"

class CPtrArray : public CObject {
  DECLARE_DYNCREATE(CPtrArray)
 public:
  CPtrArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_data.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  // New elements are null; nGrowBy is accepted for compatibility.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  void* GetAt(INT_PTR nIndex) const;
  void SetAt(INT_PTR nIndex, void* newElement);
  void*& ElementAt(INT_PTR nIndex);
  void* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  void*& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  const void** GetData() const { return const_cast<const void**>(m_data.data()); }
  void** GetData() { return m_data.data(); }

  // Returns the new element's index.
  INT_PTR Add(void* newElement);
  INT_PTR Append(const CPtrArray& src);
  void Copy(const CPtrArray& src) { m_data = src.m_data; }
  // Grows the array when nIndex is past the end.
  void SetAtGrow(INT_PTR nIndex, void* newElement);
  void InsertAt(INT_PTR nIndex, void* newElement, INT_PTR nCount = 1);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

 private:
  void CheckIndex(INT_PTR nIndex) const;
  std::vector<void*> m_data;
};

#include "platform/collections/PtrArray.h"

#include "platform/core/Exception.h"

IMPLEMENT_DYNCREATE(CPtrArray, CObject)

void CPtrArray::CheckIndex(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException();
}

void CPtrArray::SetSize(INT_PTR nNewSize, INT_PTR) {
  if (nNewSize < 0) AfxThrowInvalidArgException();
  m_data.resize(static_cast<size_t>(nNewSize), nullptr);
}

void* CPtrArray::GetAt(INT_PTR nIndex) const {
  CheckIndex(nIndex);
  return m_data[static_cast<size_t>(nIndex)];
}

void CPtrArray::SetAt(INT_PTR nIndex, void* newElement) {
  CheckIndex(nIndex);
  m_data[static_cast<size_t>(nIndex)] = newElement;
}

void*& CPtrArray::ElementAt(INT_PTR nIndex) {
  CheckIndex(nIndex);
  return m_data[static_cast<size_t>(nIndex)];
}

INT_PTR CPtrArray::Add(void* newElement) {
  m_data.push_back(newElement);
  return GetSize() - 1;
}

INT_PTR CPtrArray::Append(const CPtrArray& src) {
  INT_PTR first = GetSize();
  m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
  return first;
}

void CPtrArray::SetAtGrow(INT_PTR nIndex, void* newElement) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  if (nIndex >= GetSize()) m_data.resize(static_cast<size_t>(nIndex) + 1, nullptr);
  m_data[static_cast<size_t>(nIndex)] = newElement;
}

void CPtrArray::InsertAt(INT_PTR nIndex, void* newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
  if (nIndex > GetSize()) m_data.resize(static_cast<size_t>(nIndex), nullptr);
  m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), newElement);
}

void CPtrArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize()) AfxThrowInvalidArgException();
  m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
}

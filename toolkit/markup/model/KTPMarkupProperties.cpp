/*
 * Keeps an object's property values in an array sorted by property number, with one reference held
 * per entry. Lookups and changes first check that the property has a slot, then find its place by
 * binary search in LowerBound. Entries change only through Replace, which touches neither
 * reference counts nor logical parents: its callers do both, in an order that matters. The array
 * starts inside the object and moves to the heap when a fifth value arrives.
 */
#include "toolkit/markup/model/KTPMarkupProperties.h"

#include <cstring>

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"

// The owner pointer is kept without a reference of its own.
CKTPMarkupProperties::CKTPMarkupProperties(CKTPMarkupObject* pOwner)
    : CKTPMarkupObject(FALSE), m_nCount(CKTPMarkupDependencyProperty::GetPropertyCount()), m_pOwner(pOwner) {}

CKTPMarkupProperties::~CKTPMarkupProperties() {
  for (int i = 0; i < m_nEntries; ++i) {
    // The parent is dealt with first, since Release may destroy the value.
    LetGo(m_pEntries[i].pValue);
    m_pEntries[i].pValue->Release();
  }
  if (m_pEntries != m_inlineEntries) delete[] m_pEntries;
}

void CKTPMarkupProperties::LetGo(CKTPMarkupObject* pValue) const {
  // A shared value (a resource two elements use) names the owner that set
  // it last; only that owner may take the name back, and must, or the value
  // would point at an owner that is gone.
  if (m_pOwner && pValue->GetParent() == m_pOwner) pValue->SetLogicalParent(nullptr);
}

// With numbers 3, 7, 12 held, asking for 7 gives 1, for 8 gives 2 and for 20 gives 3, which equals
// m_nEntries; callers therefore check the bound before they read the entry.
int CKTPMarkupProperties::LowerBound(int nIndex) const {
  int nLow = 0, nHigh = m_nEntries;
  while (nLow < nHigh) {
    const int nMiddle = (nLow + nHigh) / 2;
    if (m_pEntries[nMiddle].nIndex < nIndex)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle;
  }
  return nLow;
}

CKTPMarkupObject* CKTPMarkupProperties::Replace(int nIndex, CKTPMarkupObject* pValue) {
  const int nAt = LowerBound(nIndex);
  const BOOL bFound = nAt < m_nEntries && m_pEntries[nAt].nIndex == nIndex;
  CKTPMarkupObject* pOld = bFound ? m_pEntries[nAt].pValue : nullptr;
  if (bFound && pValue) {
    m_pEntries[nAt].pValue = pValue;
  } else if (bFound) {
    // Closes the gap: removing position 1 of 4 moves the two entries behind it.
    std::memmove(m_pEntries + nAt, m_pEntries + nAt + 1, sizeof(Entry) * (m_nEntries - nAt - 1));
    --m_nEntries;
  } else if (pValue) {
    if (m_nEntries == m_nCapacity) {
      const int nCapacity = m_nCapacity * 2;
      Entry* pEntries = new Entry[nCapacity];
      if (m_nEntries) std::memcpy(pEntries, m_pEntries, sizeof(Entry) * m_nEntries);
      if (m_pEntries != m_inlineEntries) delete[] m_pEntries;
      m_pEntries = pEntries;
      m_nCapacity = nCapacity;
    }
    // Opens a gap at the sorted position; appending at the end moves nothing.
    std::memmove(m_pEntries + nAt + 1, m_pEntries + nAt, sizeof(Entry) * (m_nEntries - nAt));
    m_pEntries[nAt] = Entry{nIndex, pValue};
    ++m_nEntries;
  }
  return pOld;
}

BOOL CKTPMarkupProperties::HasSlot(const CKTPMarkupDependencyProperty* pProperty) const {
  if (!pProperty) return FALSE;
  const int nIndex = pProperty->GetIndex();
  return nIndex >= 0 && nIndex < m_nCount;
}

CKTPMarkupObject* CKTPMarkupProperties::Get(const CKTPMarkupDependencyProperty* pProperty) const {
  if (!HasSlot(pProperty)) return nullptr;
  const int nIndex = pProperty->GetIndex();
  const int nAt = LowerBound(nIndex);
  return nAt < m_nEntries && m_pEntries[nAt].nIndex == nIndex ? m_pEntries[nAt].pValue : nullptr;
}

BOOL CKTPMarkupProperties::Set(const CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue) {
  if (!HasSlot(pProperty)) return FALSE;
  const int nIndex = pProperty->GetIndex();
  // The old value is let go before the new one gets its parent, so setting the same object again
  // still leaves the owner as its parent.
  if (CKTPMarkupObject* pCurrent = Get(pProperty)) LetGo(pCurrent);
  CKTPMarkupObject* pOld = Replace(nIndex, pValue);
  if (pValue && m_pOwner) pValue->SetLogicalParent(m_pOwner);
  // Released last: its going may run code that reads this store.
  if (pOld) pOld->Release();
  return TRUE;
}

CKTPMarkupObject* CKTPMarkupProperties::Take(const CKTPMarkupDependencyProperty* pProperty) {
  if (!HasSlot(pProperty)) return nullptr;
  CKTPMarkupObject* pValue = Replace(pProperty->GetIndex(), nullptr);
  if (pValue) LetGo(pValue);
  return pValue;
}

void CKTPMarkupProperties::CopyFrom(const CKTPMarkupProperties* pOther) {
  if (!pOther) return;
  for (int i = 0; i < pOther->m_nEntries; ++i) {
    const Entry& entry = pOther->m_pEntries[i];
    // Entries ascend, so the first number without a slot here ends the copy.
    if (entry.nIndex >= m_nCount) break;
    entry.pValue->AddRef();
    // Used on fresh stores; a value already here is released, not lost.
    if (CKTPMarkupObject* pOld = Replace(entry.nIndex, entry.pValue)) pOld->Release();
  }
}

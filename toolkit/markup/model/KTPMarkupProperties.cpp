#include "toolkit/markup/model/KTPMarkupProperties.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"

CKTPMarkupProperties::CKTPMarkupProperties(CKTPMarkupObject* pOwner)
    : CKTPMarkupObject(FALSE), m_nCount(CKTPMarkupDependencyProperty::GetPropertyCount()), m_pOwner(pOwner) {
  if (m_nCount > 0) {
    m_pValues = new CKTPMarkupObject*[m_nCount];
    for (int i = 0; i < m_nCount; ++i) m_pValues[i] = nullptr;
  }
}

CKTPMarkupProperties::~CKTPMarkupProperties() {
  for (int i = 0; i < m_nCount; ++i) {
    if (!m_pValues[i]) continue;
    LetGo(m_pValues[i]);
    m_pValues[i]->Release();
  }
  delete[] m_pValues;
}

void CKTPMarkupProperties::LetGo(CKTPMarkupObject* pValue) const {
  // A shared value (a resource two elements use) names the owner that set
  // it last; only that owner may take the name back, and must, or the value
  // would point at an owner that is gone.
  if (m_pOwner && pValue->GetParent() == m_pOwner) pValue->SetLogicalParent(nullptr);
}

BOOL CKTPMarkupProperties::HasSlot(const CKTPMarkupDependencyProperty* pProperty) const {
  if (!pProperty) return FALSE;
  const int nIndex = pProperty->GetIndex();
  return nIndex >= 0 && nIndex < m_nCount;
}

CKTPMarkupObject* CKTPMarkupProperties::Get(const CKTPMarkupDependencyProperty* pProperty) const {
  return HasSlot(pProperty) ? m_pValues[pProperty->GetIndex()] : nullptr;
}

BOOL CKTPMarkupProperties::Set(const CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue) {
  if (!HasSlot(pProperty)) return FALSE;
  CKTPMarkupObject*& slot = m_pValues[pProperty->GetIndex()];
  if (slot) {
    LetGo(slot);
    slot->Release();
    slot = nullptr;
  }
  if (pValue) {
    slot = pValue;
    if (m_pOwner) pValue->SetLogicalParent(m_pOwner);
  }
  return TRUE;
}

void CKTPMarkupProperties::CopyFrom(const CKTPMarkupProperties* pOther) {
  if (!pOther) return;
  const int nCount = pOther->m_nCount < m_nCount ? pOther->m_nCount : m_nCount;
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupObject* pValue = pOther->m_pValues[i];
    if (!pValue) continue;
    pValue->AddRef();
    // Used on fresh stores; a value already here is released, not lost.
    if (m_pValues[i]) m_pValues[i]->Release();
    m_pValues[i] = pValue;
  }
}

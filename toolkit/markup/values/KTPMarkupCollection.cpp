/*
 * Keeps an ordered list of reference-counted objects restricted to one element type. Insert takes
 * over the caller's reference when it returns TRUE, and removal or destruction releases it. If the
 * collection parents its items, their logical parent is set and cleared along with membership.
 * Derived classes follow changes through the empty hooks at the end.
 */
#include "toolkit/markup/values/KTPMarkupCollection.h"

#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupCollection, CKTPMarkupObject)

void CKTPMarkupCollection::RegisterProperties() {}

CKTPMarkupCollection::CKTPMarkupCollection() {}

CKTPMarkupCollection::~CKTPMarkupCollection() { ReleaseItems(); }

// Calls no hooks, so the destructor can use it too.
void CKTPMarkupCollection::ReleaseItems() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    if (m_bParentsItems) m_arrItems[i]->SetLogicalParent(nullptr);
    m_arrItems[i]->Release();
  }
  m_arrItems.RemoveAll();
}

BOOL CKTPMarkupCollection::Insert(int nIndex, CKTPMarkupObject* pItem) {
  if (!AcceptsItem(pItem)) return FALSE;
  // Any index outside 0 to the count appends.
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  m_arrItems.InsertAt(nIndex, pItem);
  if (m_bParentsItems) pItem->SetLogicalParent(this);
  OnItemAdded(pItem, nIndex);
  OnChanged();
  return TRUE;
}

void CKTPMarkupCollection::RemoveAt(int nIndex) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  if (nIndex >= GetCount()) return;
  CKTPMarkupObject* pItem = m_arrItems[nIndex];
  // The item leaves the array before its Release, which may destroy it, so the array never holds a
  // dead pointer. OnItemRemoved therefore gets only the index.
  m_arrItems.RemoveAt(nIndex);
  if (m_bParentsItems) pItem->SetLogicalParent(nullptr);
  pItem->Release();
  OnItemRemoved(nIndex);
  OnChanged();
}

void CKTPMarkupCollection::RemoveAll() {
  ReleaseItems();
  OnChanged();
}

CKTPMarkupObject* CKTPMarkupCollection::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrItems[nIndex] : nullptr;
}

CKTPMarkupObject* CKTPMarkupCollection::GetLogicalChild(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) AfxThrowInvalidArgException();
  return m_arrItems[nIndex];
}

void CKTPMarkupCollection::SetContentObject(CKTPMarkupBuilder*, CKTPMarkupObject* pContent) {
  if (pContent != nullptr && m_pElementType != nullptr && pContent->IsKindOfType(m_pElementType)) {
    // Add takes over a reference while the content stays the caller's, so one is added first and
    // given back if Add refuses.
    pContent->AddRef();
    if (!Add(pContent)) pContent->Release();
    return;
  }
  auto classNameOf = [](const CKTPMarkupType* pType) { return pType ? pType->GetClassName() : L"(null)"; };
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
      L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type '%ls'",
      classNameOf(pContent ? pContent->GetType() : nullptr), classNameOf(GetType()), classNameOf(m_pElementType));
}

void CKTPMarkupCollection::OnItemAdded(CKTPMarkupObject*, int) {}

void CKTPMarkupCollection::OnItemRemoved(int) {}

void CKTPMarkupCollection::OnChanged() {}

BOOL CKTPMarkupCollection::AcceptsItem(const CKTPMarkupObject* pItem) const {
  // Without an element type, nothing is accepted.
  return pItem != nullptr && m_pElementType != nullptr && pItem->IsKindOfType(m_pElementType);
}

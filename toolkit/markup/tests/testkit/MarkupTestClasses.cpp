/*
 * Implements the markup classes the tests build trees from and turns property changes into text
 * that a test can compare. The property pointers start null and are filled by the
 * RegisterProperties functions as part of class registration, so Register has to run before they
 * are used. An element holds one reference to each child and is its logical parent until it is
 * destroyed.
 */
#include "toolkit/markup/tests/testkit/MarkupTestClasses.h"

IMPLEMENT_MARKUPCLASS(L"TestElement", CTestElement, CKTPMarkupObject)
IMPLEMENT_MARKUPCLASS(L"TestDerivedElement", CTestDerivedElement, CTestElement)
IMPLEMENT_MARKUPCLASS(L"TestOwner", CTestOwner, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CTestElement::m_pLevelProperty = nullptr;
CKTPMarkupDependencyProperty* CTestElement::m_pLabelProperty = nullptr;
CKTPMarkupDependencyProperty* CTestOwner::m_pSlotProperty = nullptr;

void CTestElement::RegisterProperties() {
  m_pLevelProperty = CKTPMarkupDependencyProperty::Register(
      L"Level", CKTPMarkupString::GetClassType(), CTestElement::GetClassType(),
      new CKTPMarkupPropertyMetadata(CKTPMarkupString::CreateValue(L"default"), ktpMarkupInherits));
  m_pLabelProperty = CKTPMarkupDependencyProperty::Register(L"Label", CKTPMarkupString::GetClassType(),
                                                            CTestElement::GetClassType());
}
void CTestDerivedElement::RegisterProperties() {}
void CTestOwner::RegisterProperties() {
  m_pSlotProperty = CKTPMarkupDependencyProperty::RegisterAttached(
      L"Slot", CKTPMarkupString::GetClassType(), CTestOwner::GetClassType(),
      new CKTPMarkupPropertyMetadata(CKTPMarkupString::CreateValue(L"none")));
}

void CTestElement::Register() {
  CTestElement::RegisterMarkupClass();
  CTestDerivedElement::RegisterMarkupClass();
  CTestOwner::RegisterMarkupClass();
}

CTestElement::~CTestElement() {
  // A child is detached before its reference is dropped: one that somebody else still holds would
  // otherwise keep a pointer to a destroyed parent.
  for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
    m_children[i]->SetLogicalParent(nullptr);
    m_children[i]->Release();
  }
}

void CTestElement::AddChild(CKTPMarkupObject* pChild) {
  pChild->SetLogicalParent(this);
  m_children.Add(pChild);
}

void CTestElement::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                     CKTPMarkupObject* pNewValue) {
  // Logged before the base class runs, so a change raised from within that call lands after this
  // one.
  m_changes.Add(Change{pProperty, TestText(pOldValue), TestText(pNewValue)});
  CKTPMarkupObject::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

CString TestText(CKTPMarkupObject* pValue) {
  // A value that is not a string reads as "(null)" too.
  auto* pString = static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pValue));
  return pString ? CString(pString->GetBuffer()) : CString(L"(null)");
}

/*
 * Gives the builder's tests their markup classes, the properties on them and a panel that logs the
 * content it is handed. The static property pointers stay null until the RegisterProperties of
 * their class fills them, so Register has to come before any document is loaded or any value is
 * read. During a load, content reaches SetContentObject, which logs it as text for the tests to
 * compare and keeps elements as logical children that the panel holds a reference to.
 */
#include "toolkit/markup/tests/builder/BuilderTestClasses.h"

#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"BTItem", CBuilderTestItem, CKTPMarkupFrameworkElement)
IMPLEMENT_MARKUPCLASS(nullptr, CBuilderTestItems, CKTPMarkupCollection)
IMPLEMENT_MARKUPCLASS(L"BTPanel", CBuilderTestPanel, CKTPMarkupFrameworkElement)

CKTPMarkupDependencyProperty* CBuilderTestItem::m_pMarkProperty = nullptr;
CKTPMarkupDependencyProperty* CBuilderTestPanel::m_pLabelProperty = nullptr;
CKTPMarkupDependencyProperty* CBuilderTestPanel::m_pCountProperty = nullptr;
CKTPMarkupDependencyProperty* CBuilderTestPanel::m_pItemsProperty = nullptr;
CKTPMarkupDependencyProperty* CBuilderTestPanel::m_pSlotProperty = nullptr;
CKTPMarkupDependencyProperty* CBuilderTestPanel::m_pAnyProperty = nullptr;
CKTPMarkupDependencyProperty* CBuilderTestPanel::m_pItemProperty = nullptr;
CKTPMarkupDependencyProperty* CBuilderTestPanel::m_pMarkProperty = nullptr;

void CBuilderTestItem::RegisterProperties() {
  m_pMarkProperty =
      CKTPMarkupDependencyProperty::Register(L"Mark", CKTPMarkupInt::GetClassType(), CBuilderTestItem::GetClassType());
}
void CBuilderTestItems::RegisterProperties() {}

void CBuilderTestPanel::RegisterProperties() {
  CKTPMarkupType* pOwner = CBuilderTestPanel::GetClassType();
  m_pLabelProperty = CKTPMarkupDependencyProperty::Register(L"Label", CKTPMarkupString::GetClassType(), pOwner);
  m_pCountProperty = CKTPMarkupDependencyProperty::Register(L"Count", CKTPMarkupInt::GetClassType(), pOwner);
  m_pItemsProperty = CKTPMarkupDependencyProperty::Register(L"Items", CBuilderTestItems::GetClassType(), pOwner);
  m_pSlotProperty = CKTPMarkupDependencyProperty::RegisterAttached(L"Slot", CKTPMarkupString::GetClassType(), pOwner);
  m_pAnyProperty = CKTPMarkupDependencyProperty::Register(L"Any", CKTPMarkupObject::GetClassType(), pOwner);
  m_pItemProperty = CKTPMarkupDependencyProperty::Register(L"Item", CBuilderTestItem::GetClassType(), pOwner);
  // The item has a Mark too, but of int type: Mark='7' on a panel gives a string and Mark='8' on
  // an item gives an int, so a lookup by name alone would show up in the tests.
  m_pMarkProperty = CKTPMarkupDependencyProperty::Register(L"Mark", CKTPMarkupString::GetClassType(), pOwner);
}

void CBuilderTestPanel::Register() {
  CBuilderTestItem::RegisterMarkupClass();
  CBuilderTestItems::RegisterMarkupClass();
  CBuilderTestPanel::RegisterMarkupClass();
}

CBuilderTestPanel::~CBuilderTestPanel() {
  for (CKTPMarkupObject* pChild : m_children) {
    // The link is cleared before the reference goes, as a child that someone else still holds
    // would otherwise point at a destroyed panel.
    pChild->SetLogicalParent(nullptr);
    pChild->Release();
  }
}

void CBuilderTestPanel::SetContentObject(CKTPMarkupBuilder* /*pBuilder*/, CKTPMarkupObject* pContent) {
  // Texts are logged but not kept, so "a<BTItem/>" gives two entries in m_contents and one logical
  // child.
  if (pContent->IsKindOfType(CKTPMarkupString::GetClassType())) {
    m_contents.push_back(BuilderTestText(pContent));
    return;
  }
  m_contents.push_back(std::wstring(L"<") + (pContent->GetSourceTag() ? pContent->GetSourceTag() : L"?") + L">");
  // This reference is the panel's own and is given back in the destructor.
  pContent->AddRef();
  pContent->SetLogicalParent(this);
  m_children.push_back(pContent);
}

std::wstring BuilderTestText(CKTPMarkupObject* pValue) {
  auto* pString = static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pValue));
  // An unset value and a value of another type both give "(null)", while an empty string gives an
  // empty text, so tests can tell them apart.
  return pString ? std::wstring(pString->GetBuffer()) : std::wstring(L"(null)");
}

#include "toolkit/markup/styles/KTPMarkupStyle.h"

#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupProperties.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"

IMPLEMENT_MARKUPCLASS(L"Style", CKTPMarkupStyle, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupStyle::m_pResourcesProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupStyle::m_pTargetTypeProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupStyle::m_pBasedOnProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupStyle::m_pTriggersProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupStyle::m_pElementStyleProperty = nullptr;

void CKTPMarkupStyle::RegisterProperties() {
  CKTPMarkupSetter::RegisterMarkupClass();
  CKTPMarkupTrigger::RegisterMarkupClass();
  CKTPMarkupSetterCollection::RegisterMarkupClass();
  CKTPMarkupTriggerCollection::RegisterMarkupClass();
  CKTPMarkupResourceDictionary::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupStyle::GetClassType();
  m_pResourcesProperty = CKTPMarkupDependencyProperty::Register(
      L"Resources", CKTPMarkupResourceDictionary::GetClassType(), pOwner);
  m_pTargetTypeProperty =
      CKTPMarkupDependencyProperty::Register(L"TargetType", CKTPMarkupType::GetClassType(), pOwner);
  m_pBasedOnProperty = CKTPMarkupDependencyProperty::Register(L"BasedOn", CKTPMarkupStyle::GetClassType(), pOwner);
  m_pTriggersProperty =
      CKTPMarkupDependencyProperty::Register(L"Triggers", CKTPMarkupTriggerCollection::GetClassType(), pOwner);
}

CKTPMarkupStyle::CKTPMarkupStyle() : m_pSetters(new CKTPMarkupSetterCollection()) {
  m_pSetters->SetLogicalParent(this);
}

CKTPMarkupStyle::~CKTPMarkupStyle() {
  ReleaseBasedOnChain();
  m_pSetters->SetLogicalParent(nullptr);
  m_pSetters->Release();
  if (m_pValues) m_pValues->Release();
}

void CKTPMarkupStyle::ReleaseBasedOnChain() {
  // Each style holds a reference on its base, so the last release of the
  // top of a chain would run one destructor inside the other per style: a
  // chain made in code can be long enough to end the stack. Instead each
  // base that this chain alone holds gives up its own base before it goes.
  // A base someone else holds too stays as it is (a sealed style never
  // changes) and ends the walk.
  CKTPMarkupProperties* pStore = GetProperties();
  CKTPMarkupObject* pBase = pStore ? pStore->Take(m_pBasedOnProperty) : nullptr;
  while (pBase) {
    auto* pStyle = static_cast<CKTPMarkupStyle*>(KTPMarkupDynamicCast(GetClassType(), pBase));
    CKTPMarkupProperties* pBaseStore = pStyle && pStyle->m_dwRef == 1 ? pStyle->GetProperties() : nullptr;
    CKTPMarkupObject* pNext = pBaseStore ? pBaseStore->Take(m_pBasedOnProperty) : nullptr;
    pBase->Release();
    pBase = pNext;
  }
}

CKTPMarkupStyle* CKTPMarkupStyle::GetBasedOn() const {
  return static_cast<CKTPMarkupStyle*>(KTPMarkupDynamicCast(GetClassType(), GetValue(m_pBasedOnProperty)));
}

CKTPMarkupType* CKTPMarkupStyle::GetTargetType() const {
  return static_cast<CKTPMarkupType*>(
      KTPMarkupDynamicCast(CKTPMarkupType::GetClassType(), GetValue(m_pTargetTypeProperty)));
}

CKTPMarkupTriggerCollection* CKTPMarkupStyle::GetTriggers() const {
  return static_cast<CKTPMarkupTriggerCollection*>(
      KTPMarkupDynamicCast(CKTPMarkupTriggerCollection::GetClassType(), GetValue(m_pTriggersProperty)));
}

void CKTPMarkupStyle::SetTriggers(CKTPMarkupTriggerCollection* pTriggers) { SetValue(m_pTriggersProperty, pTriggers); }

CKTPMarkupObject* CKTPMarkupStyle::GetStyleValue(const CKTPMarkupDependencyProperty* pProperty) const {
  return m_bSealed && m_pValues ? m_pValues->Get(pProperty) : nullptr;
}

CKTPMarkupObject* CKTPMarkupStyle::FindResource(CKTPMarkupObject* pKey) { return KTPMarkupFindResource(this, pKey); }

void CKTPMarkupStyle::Seal() {
  if (m_bSealed || m_bSealing) return;
  // The chain of unsealed styles this one stands on, walked in a loop, not
  // one call per level. It ends at a sealed style or at a style met again (a
  // ring, made in code; markup cannot name a style before it exists, and
  // the member in the ring is taken as it is at that moment).
  CArray<CKTPMarkupStyle*, CKTPMarkupStyle*> chain;
  for (CKTPMarkupStyle* p = this; p && !p->m_bSealed && !p->m_bSealing; p = p->GetBasedOn()) {
    p->m_bSealing = TRUE;
    if (!p->m_pValues) p->m_pValues = new CKTPMarkupProperties(nullptr);
    p->SetLogicalParent(nullptr);
    chain.Add(p);
  }
  // From the deepest base up: each takes its base's table, then its setters.
  for (INT_PTR i = chain.GetSize(); i-- > 0;) {
    CKTPMarkupStyle* pStyle = chain[i];
    if (CKTPMarkupStyle* pBase = pStyle->GetBasedOn()) pStyle->m_pValues->CopyFrom(pBase->m_pValues);
    pStyle->ApplySetters();
  }
  for (INT_PTR i = 0; i < chain.GetSize(); ++i) {
    chain[i]->m_bSealed = TRUE;
    chain[i]->m_bSealing = FALSE;
  }
}

void CKTPMarkupStyle::ApplySetters() {
  // Collection order: a later setter of a property replaces an earlier one
  // and the base's.
  const int nCount = m_pSetters->GetCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupSetter* pSetter = m_pSetters->GetSetter(i);
    // A setter whose Property is still a name (its style had no target
    // type to resolve it against) names no slot of the table: it is
    // skipped. So is one naming a routed event, which has no slot.
    CKTPMarkupDependencyProperty* pProperty = pSetter ? pSetter->GetProperty() : nullptr;
    if (pProperty == nullptr || !m_pValues->HasSlot(pProperty)) continue;
    CKTPMarkupObject* pValue = pSetter->GetValue();
    if (pValue) pValue->AddRef();
    m_pValues->Set(pProperty, pValue);
  }
}

namespace {

// A property name as setters write it: "Name" of the target type (or its
// bases), or the attached form "Owner.Name" of any registered tag.
CKTPMarkupDependencyProperty* ResolvePropertyName(const CKTPMarkupType* pOwner, LPCWSTR lpszName) {
  if (lpszName == nullptr) return nullptr;
  if (LPCWSTR lpszDot = wcschr(lpszName, L'.')) {
    const CString strTag(lpszName, static_cast<int>(lpszDot - lpszName));
    CKTPMarkupType* pType = CKTPMarkupType::LookupTag(strTag);
    return pType ? CKTPMarkupDependencyProperty::FindProperty(pType, lpszDot + 1) : nullptr;
  }
  return pOwner ? CKTPMarkupDependencyProperty::FindProperty(pOwner, lpszName) : nullptr;
}

[[noreturn]] void ThrowIncompleteSetter() {
  CKTPMarkupBuilder::ThrowBuilderException(L"Must specify both Property and Value for Setter.");
}

}  // namespace

void CKTPMarkupStyle::ResolveSetter(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pSetter) {
  const CKTPMarkupType* pTargetType = GetTargetType();
  if (pTargetType == nullptr || pSetter == nullptr) return;
  CKTPMarkupObject* pPropertyValue = pSetter->GetValue(CKTPMarkupSetter::m_pPropertyProperty);
  if (pPropertyValue == nullptr) ThrowIncompleteSetter();
  auto* pProperty = static_cast<CKTPMarkupDependencyProperty*>(
      KTPMarkupDynamicCast(CKTPMarkupDependencyProperty::GetClassType(), pPropertyValue));
  if (pProperty == nullptr) {
    auto* pName =
        static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pPropertyValue));
    if (pName == nullptr) ThrowIncompleteSetter();
    pProperty = ResolvePropertyName(pTargetType, pName->GetBuffer());
    if (pProperty == nullptr)
      CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Cannot find the Style Property '%ls'", pName->GetBuffer());
    // The name goes with this write: nothing below reads it again.
    pProperty->AddRef();
    pSetter->SetValue(CKTPMarkupSetter::m_pPropertyProperty, pProperty);
  }
  CKTPMarkupObject* pValue = pSetter->GetValue(CKTPMarkupSetter::m_pValueProperty);
  if (pValue == nullptr) ThrowIncompleteSetter();
  if (pValue->IsKindOfType(pProperty->GetPropertyType())) return;
  CKTPMarkupObject* pConverted = pBuilder ? pBuilder->ConvertValue(pProperty, pValue) : nullptr;
  if (pConverted == nullptr || !pConverted->IsKindOfType(pProperty->GetPropertyType())) {
    // A value that cannot become the property's type would leave a setter
    // that sets nothing: the load fails as for an attribute that does not
    // convert.
    if (pConverted) pConverted->Release();
    const CKTPMarkupType* pValueType = pProperty->GetPropertyType();
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Cannot convert string in attribute '%ls' to object of type '%ls'",
                                                   pProperty->GetName(),
                                                   pValueType ? pValueType->GetClassName() : L"");
  }
  pSetter->SetValue(CKTPMarkupSetter::m_pValueProperty, pConverted);
}

void CKTPMarkupStyle::ResolveTrigger(CKTPMarkupBuilder* pBuilder, CKTPMarkupTrigger* pTrigger) {
  if (pTrigger == nullptr) return;
  ResolveSetter(pBuilder, pTrigger);
  CKTPMarkupSetterCollection* pSetters = pTrigger->GetSetters();
  if (pSetters == nullptr) return;
  for (int i = 0; i < pSetters->GetCount(); ++i) ResolveSetter(pBuilder, pSetters->GetItem(i));
}

void CKTPMarkupStyle::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  if (pContent == nullptr || !pContent->IsKindOfType(CKTPMarkupSetter::GetClassType())) {
    CKTPMarkupObject::SetContentObject(pBuilder, pContent);
    return;
  }
  ResolveSetter(pBuilder, pContent);
  m_pSetters->SetContentObject(pBuilder, pContent);
}

void CKTPMarkupStyle::SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                                        CKTPMarkupObject* pValue) {
  if (pProperty == m_pBasedOnProperty && pValue) {
    int nDepth = 0;
    for (CKTPMarkupObject* p = pValue; p && nDepth <= kMaxBasedOnDepth; ++nDepth) {
      const auto* pStyle = static_cast<const CKTPMarkupStyle*>(KTPMarkupDynamicCast(GetClassType(), p));
      p = pStyle ? pStyle->GetBasedOn() : nullptr;
    }
    if (nDepth > kMaxBasedOnDepth)
      CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"A BasedOn chain may not be longer than %d styles",
                                                     kMaxBasedOnDepth);
  }
  if (pProperty == m_pTriggersProperty && pValue) {
    if (auto* pTriggers = static_cast<CKTPMarkupTriggerCollection*>(
            KTPMarkupDynamicCast(CKTPMarkupTriggerCollection::GetClassType(), pValue))) {
      for (int i = 0; i < pTriggers->GetCount(); ++i) ResolveTrigger(pBuilder, pTriggers->GetTrigger(i));
    }
  }
  CKTPMarkupObject::SetPropertyObject(pBuilder, pProperty, pValue);
}

void KTPMarkupSetDefaultStyle(CKTPMarkupType* pType, CKTPMarkupStyle* pStyle) {
  if (pType == nullptr) {
    if (pStyle) pStyle->Release();
    return;
  }
  if (pStyle) pStyle->Seal();
  pType->SetDefaultStyle(pStyle);
}

CKTPMarkupStyle* KTPMarkupGetDefaultStyle(const CKTPMarkupType* pType) {
  auto* pStyle = pType ? static_cast<CKTPMarkupStyle*>(
                             KTPMarkupDynamicCast(CKTPMarkupStyle::GetClassType(), pType->GetDefaultStyle()))
                       : nullptr;
  // A default style set through the type directly is sealed on first use.
  if (pStyle) pStyle->Seal();
  return pStyle;
}

#include "toolkit/markup/builder/KTPMarkupObjectProperty.h"

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupObjectProperty, CKTPMarkupObject)

void CKTPMarkupObjectProperty::RegisterProperties() {}

CKTPMarkupObjectProperty::CKTPMarkupObjectProperty(CKTPMarkupDependencyProperty* pProperty) : m_pProperty(pProperty) {}

CKTPMarkupObjectProperty::~CKTPMarkupObjectProperty() {
  // A pending object is still here only when its first content failed.
  if (m_pPending) m_pPending->Release();
  if (m_pValue) m_pValue->Release();
}

void CKTPMarkupObjectProperty::ReplaceValue(CKTPMarkupObject* pValue) {
  if (pValue) pValue->AddRef();
  if (m_pValue) m_pValue->Release();
  m_pValue = pValue;
}

void CKTPMarkupObjectProperty::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  if (!pContent || !m_pProperty) return;
  CKTPMarkupType* pValueType = m_pProperty->GetPropertyType();
  if (pContent->IsKindOfType(pValueType)) {
    ReplaceValue(pContent);
    return;
  }
  if (pContent->IsKindOfType(CKTPMarkupString::GetClassType())) {
    ReplaceValue(pContent);
    return;
  }
  if (m_pValue) {
    m_pValue->SetContentObject(pBuilder, pContent);
    return;
  }
  // The first item of a value the markup does not write as an element of
  // its own (the definitions of a grid): the value is made here and takes
  // the item as its content. It is held as pending until that succeeded, so
  // a failure releases it with the placeholder.
  CKTPMarkupContext* pContext = pBuilder ? pBuilder->GetMarkupContext() : GetMarkupContext();
  if (!pContext || !pValueType) return;
  m_pPending = pContext->CreateMarkupObject(pValueType);
  if (!m_pPending) return;
  m_pPending->SetAssociatedProperty(m_pProperty);
  m_pPending->SetContentObject(pBuilder, pContent);
  m_pValue = m_pPending;
  m_pPending = nullptr;
}

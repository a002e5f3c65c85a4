#include "toolkit/markup/model/KTPMarkupBuilder.h"

#include <comdef.h>

#include <cstdarg>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"

CKTPMarkupBuilder::CKTPMarkupBuilder(CKTPMarkupContext* pContext) : m_pMarkupContext(pContext) {}

CKTPMarkupBuilder::~CKTPMarkupBuilder() = default;

void CKTPMarkupBuilder::ThrowBuilderException(LPCWSTR lpszError) { throw new CKTPMarkupBuilderException(lpszError); }

void CKTPMarkupBuilder::ThrowBuilderException(HRESULT hr) { ThrowBuilderException(KTPMarkupErrorMessage(hr)); }

void CKTPMarkupBuilder::ThrowBuilderExceptionFormat(LPCWSTR lpszFormat, ...) {
  // Longer texts are cut by the exception anyway.
  WCHAR szMessage[512];
  va_list args;
  va_start(args, lpszFormat);
  _vsnwprintf_s(szMessage, _countof(szMessage), _TRUNCATE, lpszFormat, args);
  va_end(args);
  ThrowBuilderException(szMessage);
}

CKTPMarkupObject* CKTPMarkupBuilder::ConvertValue(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue) {
  if (!pProperty || !pValue) return nullptr;
  CKTPMarkupPropertyMetadata* pMetadata = pProperty->GetMetadata();
  if (pMetadata && pMetadata->m_pConverter) {
    if (CKTPMarkupObject* pConverted = pMetadata->m_pConverter(this, pValue, pProperty)) return pConverted;
  }
  // A temporary object of the property's type converts the value; it knows
  // the property (lengths scale by its flags).
  CKTPMarkupType* pType = pProperty->GetPropertyType();
  if (!pType) return nullptr;
  CKTPMarkupAutoPtr<CKTPMarkupObject> pConverter(pType->CreateObject(m_pMarkupContext));
  if (!pConverter) return nullptr;
  pConverter->SetAssociatedProperty(pProperty);
  return pConverter->ConvertFrom(this, pValue);
}

CString KTPMarkupErrorMessage(HRESULT hr) {
  // The system's text for the code, without its final line break (the COM
  // support's generic text when the system has none), as the parser's
  // error records read it.
  const _com_error error(hr);
  const wchar_t* lpszMessage = error.ErrorMessage();
  return CString(lpszMessage ? lpszMessage : L"");
}

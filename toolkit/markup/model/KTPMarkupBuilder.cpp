#include "toolkit/markup/model/KTPMarkupBuilder.h"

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
  LPWSTR lpszText = nullptr;
  const DWORD nLength =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                       reinterpret_cast<LPWSTR>(&lpszText), 0, nullptr);
  CString strText;
  if (nLength && lpszText) {
    strText = lpszText;
    while (!strText.IsEmpty() && (strText[strText.GetLength() - 1] == L'\n' || strText[strText.GetLength() - 1] == L'\r'))
      strText.Truncate(strText.GetLength() - 1);
  }
  if (lpszText) ::LocalFree(lpszText);
  if (strText.IsEmpty()) strText.Format(L"Unknown error 0x%08X", static_cast<unsigned>(hr));
  return strText;
}

/*
 * Gives markup a colour value built either from a number or from text. Conversion makes a new
 * object and leaves the converting one alone, while text content given to a colour element
 * overwrites the value in place. Both take the same path: the object is checked for being a
 * string, then KTPMarkupParseColor reads it, and they differ in how they answer a failure, NULL
 * against a raised error.
 */
#include "toolkit/markup/values/KTPMarkupColor.h"

#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupColorNames.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"

IMPLEMENT_MARKUPCLASS(L"Color", CKTPMarkupColor, CKTPMarkupObject)

void CKTPMarkupColor::RegisterProperties() {}

CKTPMarkupColor::CKTPMarkupColor(COLORREF clr) : CKTPMarkupColor(0xFF, clr) {}

// The mask drops whatever sits above the COLORREF, so a full 32-bit colour may be passed as clr.
CKTPMarkupColor::CKTPMarkupColor(BYTE nAlpha, COLORREF clr)
    : m_clrValue(static_cast<COLORREF>(nAlpha) << 24 | (clr & 0xFFFFFF)) {}

BOOL CKTPMarkupColor::IsEqual(const CKTPMarkupObject* pObject) const {
  // Without the NULL check, a class and an object that both lack a type would count as the same
  // type.
  return pObject != nullptr && GetClassType() != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CKTPMarkupColor*>(pObject)->m_clrValue == m_clrValue;
}

CKTPMarkupObject* CKTPMarkupColor::ConvertFrom(CKTPMarkupBuilder*, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  COLORREF clr = 0;
  if (pText == nullptr || !KTPMarkupParseColor(*pText, &clr)) return nullptr;
  return new CKTPMarkupColor(static_cast<BYTE>(clr >> 24), clr);
}

void CKTPMarkupColor::SetContentObject(CKTPMarkupBuilder*, CKTPMarkupObject* pContent) {
  const CKTPMarkupString* pText = KTPMarkupAsString(pContent);
  COLORREF clr = 0;
  if (pText != nullptr && KTPMarkupParseColor(*pText, &clr)) {
    m_clrValue = clr;
    return;
  }
  LPCWSTR lpszClassName = GetClassType() ? GetClassType()->GetClassName() : L"CKTPMarkupColor";
  if (pText != nullptr)
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Cannot convert the string '%ls' into a '%ls' object",
                                                   pText->GetBuffer(), lpszClassName);
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Cannot add content to an object of type '%ls'", lpszClassName);
}

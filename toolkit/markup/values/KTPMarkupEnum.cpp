/*
 * Boxes an enumerator as a markup object that keeps the number but not its enumeration.
 */
#include "toolkit/markup/values/KTPMarkupEnum.h"

#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupEnum, CKTPMarkupObject)

void CKTPMarkupEnum::RegisterProperties() {}

CKTPMarkupEnum::CKTPMarkupEnum(int nValue) : m_nValue(nValue) {}

CKTPMarkupEnum* CKTPMarkupEnum::CreateValue(int nValue) { return new CKTPMarkupEnum(nValue); }

BOOL CKTPMarkupEnum::IsEqual(const CKTPMarkupObject* pObject) const {
  // Horizontal Left and vertical Top, both 0, therefore compare equal.
  return pObject != nullptr && GetClassType() != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CKTPMarkupEnum*>(pObject)->m_nValue == m_nValue;
}

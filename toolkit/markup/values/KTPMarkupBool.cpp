/*
 * Boxes a BOOL as a markup object with value equality, and hands conversion from other objects to
 * KTPMarkupConvertBool along with the associated property.
 */
#include "toolkit/markup/values/KTPMarkupBool.h"

#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupBool, CKTPMarkupObject)

void CKTPMarkupBool::RegisterProperties() {}

// Storing exactly TRUE or FALSE lets IsEqual compare the members directly and keeps the hash at 1
// or 0.
CKTPMarkupBool::CKTPMarkupBool(BOOL bValue) : m_bValue(bValue ? TRUE : FALSE) {}

CKTPMarkupBool* CKTPMarkupBool::CreateValue(BOOL bValue) { return new CKTPMarkupBool(bValue); }

CKTPMarkupBool* KTPMarkupCreateTrueValue() { return CKTPMarkupBool::CreateValue(TRUE); }

CKTPMarkupBool* KTPMarkupCreateFalseValue() { return CKTPMarkupBool::CreateValue(FALSE); }

int CKTPMarkupBool::GetHashCode() const { return m_bValue; }

// The type must match exactly before the cast. An unregistered class has no type, and then nothing
// is equal.
BOOL CKTPMarkupBool::IsEqual(const CKTPMarkupObject* pObject) const {
  return pObject != nullptr && GetClassType() != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CKTPMarkupBool*>(pObject)->m_bValue == m_bValue;
}

CKTPMarkupObject* CKTPMarkupBool::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  return KTPMarkupConvertBool(pBuilder, pObject, GetAssociatedProperty());
}

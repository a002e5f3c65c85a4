/*
 * Boxes an int as a markup object, compares such boxes by type and value, exposes the value to
 * automation, and makes new boxes from strings.
 */
#include "toolkit/markup/values/KTPMarkupInt.h"

#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupInt, CKTPMarkupObject)

BEGIN_DISPATCH_MAP(CKTPMarkupInt, CKTPMarkupObject)
  DISP_PROPERTY_EX_ID(CKTPMarkupInt, "__value__", 0, GetDispatchValue, SetDispatchValue, VT_I4)
END_DISPATCH_MAP()

void CKTPMarkupInt::RegisterProperties() {}

CKTPMarkupInt::CKTPMarkupInt(int nValue) : m_nValue(nValue) {}

BOOL CKTPMarkupInt::IsEqual(const CKTPMarkupObject* pObject) const {
  return pObject != nullptr && GetClassType() != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CKTPMarkupInt*>(pObject)->m_nValue == m_nValue;
}

// This object's own value plays no part; its associated property decides the scaling.
CKTPMarkupObject* CKTPMarkupInt::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  // Unlike CKTPMarkupDouble, malformed text is not refused: "abc" reads 0 and "12px" reads 12. The
  // fraction goes before scaling, so "1.9" scales as 1.
  const int nValue = KTPMarkupScaleForProperty(pBuilder, GetAssociatedProperty(), KTPMarkupReadInt(*pText));
  return new CKTPMarkupInt(nValue);
}

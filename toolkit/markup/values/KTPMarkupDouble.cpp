/*
 * Boxes a double as a markup object, compares such boxes by type and value, and makes new ones
 * from strings by parsing, scaling and checking the result.
 */
#include "toolkit/markup/values/KTPMarkupDouble.h"

#include <cmath>

#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupDouble, CKTPMarkupObject)

void CKTPMarkupDouble::RegisterProperties() {}

CKTPMarkupDouble::CKTPMarkupDouble(double dValue) : m_dValue(dValue) {}

BOOL CKTPMarkupDouble::IsEqual(const CKTPMarkupObject* pObject) const {
  // The class type is tested for null first, since two null types would match and let the cast
  // through. A NaN value equals nothing, itself included.
  return pObject != nullptr && GetClassType() != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CKTPMarkupDouble*>(pObject)->m_dValue == m_dValue;
}

CKTPMarkupObject* CKTPMarkupDouble::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  LPCWSTR p = pText->GetBuffer();
  double dValue = 0.0;
  // With no delimiter and the end required, " 1.5 " gives 1.5 while "1.5 2" and "1,5" give NULL.
  if (!KTPMarkupParseDoubleWithDelimiter(&p, &dValue, 0, TRUE)) return nullptr;
  dValue = KTPMarkupScaleForProperty(pBuilder, GetAssociatedProperty(), dValue);
  // A huge number scaled up can still leave the finite range.
  if (!std::isfinite(dValue)) return nullptr;
  return new CKTPMarkupDouble(dValue);
}

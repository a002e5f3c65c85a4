#include "toolkit/markup-elements/panels/KTPMarkupGridLength.h"

#include <cmath>
#include <cwchar>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupGridLength, CKTPMarkupObject)

void CKTPMarkupGridLength::RegisterProperties() {}

namespace {

// A written number scaled from 96 DPI to the builder's context.
double ScaleWritten(CKTPMarkupBuilder* pBuilder, double dValue) {
  CKTPMarkupContext* pContext = pBuilder ? pBuilder->GetMarkupContext() : nullptr;
  return pContext ? pContext->ScaleX(dValue) : dValue;
}

}  // namespace

CKTPMarkupObject* KTPMarkupConvertGridLength(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                             CKTPMarkupDependencyProperty*) {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  LPCWSTR lpszText = pText->GetBuffer();
  if (lpszText == nullptr) return nullptr;
  const size_t nLength = wcslen(lpszText);
  if (nLength == 0) return nullptr;
  if (nLength == 4 && _wcsicmp(lpszText, L"Auto") == 0) return new CKTPMarkupGridLength(1.0, ktpMarkupGridUnitAuto);

  int nUnit = ktpMarkupGridUnitPixel;
  if (lpszText[nLength - 1] == L'*') {
    if (nLength == 1) return new CKTPMarkupGridLength(1.0, ktpMarkupGridUnitStar);
    nUnit = ktpMarkupGridUnitStar;
  }
  // A star weight is the number with its one star read as the delimiter;
  // a pixel length is the number alone. Nothing may follow either.
  LPCWSTR p = lpszText;
  double dValue = 0.0;
  if (!KTPMarkupParseDoubleWithDelimiter(&p, &dValue, nUnit == ktpMarkupGridUnitStar ? L'*' : 0, TRUE)) return nullptr;
  dValue = ScaleWritten(pBuilder, dValue);
  // A huge number scaled up can leave the finite range: the layout would
  // turn it into sizes.
  if (!std::isfinite(dValue)) return nullptr;
  return new CKTPMarkupGridLength(dValue, nUnit);
}

CKTPMarkupObject* CKTPMarkupGridLength::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  return KTPMarkupConvertGridLength(pBuilder, pObject, GetAssociatedProperty());
}

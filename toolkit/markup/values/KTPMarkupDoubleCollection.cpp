#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <string>

#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(L"DoubleCollection", CKTPMarkupDoubleCollection, CKTPMarkupObject)

BEGIN_DISPATCH_MAP(CKTPMarkupDoubleCollection, CKTPMarkupObject)
  DISP_PROPERTY_EX_ID(CKTPMarkupDoubleCollection, "Count", 1, OleGetCount, SetNotSupported, VT_I4)
  DISP_FUNCTION_ID(CKTPMarkupDoubleCollection, "Item", 0, OleGetItem, VT_R8, VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupDoubleCollection, "Add", 2, OleAdd, VT_EMPTY, VTS_R8)
  DISP_FUNCTION_ID(CKTPMarkupDoubleCollection, "Clear", 4, OleClear, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupDoubleCollection, "RemoveAt", 5, OleRemoveAt, VT_EMPTY, VTS_I4)
END_DISPATCH_MAP()

void CKTPMarkupDoubleCollection::RegisterProperties() {}

CKTPMarkupDoubleCollection::CKTPMarkupDoubleCollection() {}

float CKTPMarkupDoubleCollection::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) AfxThrowInvalidArgException();
  return m_arrValues[nIndex];
}

CKTPMarkupObject* CKTPMarkupDoubleCollection::ConvertFrom(CKTPMarkupBuilder*, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> pResult(new CKTPMarkupDoubleCollection());
  LPCWSTR p = pText->GetBuffer();
  while (*p != L'\0') {
    while (KTPMarkupIsSpace(*p)) ++p;
    if (*p == L'\0') return nullptr;
    // The scanner is given the number's own characters only: it may measure
    // the whole text it is handed, which over a long list would cost the
    // length of the text for every number. A number never spans white space
    // or a comma, so it reads the same.
    const WCHAR* pEnd = p;
    while (*pEnd != L'\0' && *pEnd != L',' && !KTPMarkupIsSpace(*pEnd)) ++pEnd;
    const std::wstring strNumber(p, pEnd);
    float fValue = 0.0f;
    int nRead = 0;
    if (std::swscanf(strNumber.c_str(), L"%f%n", &fValue, &nRead) != 1 || nRead <= 0) return nullptr;
    // The scanner reads exponents and words for infinity; a value a float
    // cannot hold would reach the drawing code as infinity or NaN.
    if (!std::isfinite(fValue)) return nullptr;
    p += nRead;
    while (*p == L' ') ++p;
    if (*p == L',') {
      ++p;
      while (*p == L' ') ++p;
    }
    pResult->m_arrValues.Add(fValue);
  }
  return pResult.Detach();
}

long CKTPMarkupDoubleCollection::OleGetCount() { return GetCount(); }

double CKTPMarkupDoubleCollection::OleGetItem(long nIndex) { return GetAt(nIndex); }

void CKTPMarkupDoubleCollection::OleAdd(double dValue) { Add(static_cast<float>(dValue)); }

void CKTPMarkupDoubleCollection::OleClear() { m_arrValues.RemoveAll(); }

void CKTPMarkupDoubleCollection::OleRemoveAt(long nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) AfxThrowInvalidArgException();
  m_arrValues.RemoveAt(nIndex);
}

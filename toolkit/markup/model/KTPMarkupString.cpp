/*
 * Implements the text value: the characters are copied at construction, into the object when there
 * are at most 11 and into a heap block otherwise. Both hashes are made in one pass by UpdateHash
 * when either is first asked for, and Compare uses them to turn down unequal texts before it looks
 * at characters.
 */
#include "toolkit/markup/model/KTPMarkupString.h"

#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupString, CKTPMarkupObject)

const wchar_t CKTPMarkupString::kTooLongMessage[] = L"A text may not be longer than 1048576 characters";
static_assert(CKTPMarkupString::kMaxLength == 1048576, "the message names the limit");

void CKTPMarkupString::RegisterProperties() {}

CKTPMarkupString::CKTPMarkupString(LPCWSTR lpszValue, int nLength) {
  if (!lpszValue) return;
  if (nLength < 0) nLength = static_cast<int>(wcslen(lpszValue));
  // The terminator is not counted in nLength: 11 characters fill the 12 places of m_szShort, and a
  // twelfth needs the heap.
  m_lpszValue = nLength <= kShortLength ? m_szShort : new WCHAR[static_cast<size_t>(nLength) + 1];
  wmemcpy(m_lpszValue, lpszValue, static_cast<size_t>(nLength));
  m_lpszValue[nLength] = 0;
  m_nLength = nLength;
}

CKTPMarkupString::~CKTPMarkupString() {
  // Covers three cases: the inline buffer is not deleted, a heap block is, and NULL is harmless to
  // delete[].
  if (m_lpszValue != m_szShort) delete[] m_lpszValue;
}

CKTPMarkupString* CKTPMarkupString::CreateValue(LPCWSTR lpszValue, int nLength) {
  if (!lpszValue || nLength == 0 || (nLength < 0 && *lpszValue == 0)) return new CKTPMarkupString(L"", 0);
  return new CKTPMarkupString(lpszValue, nLength);
}

void CKTPMarkupString::UpdateHash() const {
  if (m_nLength == 0) {
    m_nHashCode = m_nCaseInsensitiveHash = 0;
    return;
  }
  UINT h = 0;
  for (int i = 0; i < m_nLength; ++i) {
    // CharUpperW maps a single character when the pointer's high part is zero, and returns it the
    // same way.
    const WCHAR c = static_cast<WCHAR>(reinterpret_cast<UINT_PTR>(::CharUpperW(
        reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(static_cast<WCHAR>(m_lpszValue[i]))))));
    h = h * 33 + c;
  }
  m_nCaseInsensitiveHash = static_cast<int>(h);
  // Adding the last character as written brings case back in. "ab" gives 65 * 33 + 66 = 2211
  // without case and 2211 + 98 = 2309 with it; "AB" gives 2211 and 2277.
  m_nHashCode = static_cast<int>(h + static_cast<UINT>(m_lpszValue[m_nLength - 1]));
}

int CKTPMarkupString::GetHashCode() const {
  // 0 stands for not yet computed; a text whose hash really is 0 is just hashed again at each
  // call.
  if (m_nHashCode == 0) UpdateHash();
  return m_nHashCode;
}

int CKTPMarkupString::GetCaseInsensitiveHash() const {
  if (m_nCaseInsensitiveHash == 0) UpdateHash();
  return m_nCaseInsensitiveHash;
}

BOOL CKTPMarkupString::Compare(const CKTPMarkupString* pOther, BOOL bCaseSensitive) const {
  // Lengths first: they cost nothing, where a hash not yet made costs a
  // pass over the text (a case mapping per character for the other one).
  if (!pOther || m_nLength != pOther->m_nLength) return FALSE;
  if (bCaseSensitive) {
    if (GetHashCode() != pOther->GetHashCode()) return FALSE;
  } else if (GetCaseInsensitiveHash() != pOther->GetCaseInsensitiveHash()) {
    return FALSE;
  }
  if (bCaseSensitive) return wmemcmp(GetBuffer(), pOther->GetBuffer(), static_cast<size_t>(m_nLength)) == 0;
  return _wcsicmp(GetBuffer(), pOther->GetBuffer()) == 0;
}

BOOL CKTPMarkupString::IsEqual(const CKTPMarkupObject* pObject) const {
  if (!pObject || !GetClassType() || !GetClassType()->IsSameType(pObject->GetType())) return FALSE;
  return Compare(static_cast<const CKTPMarkupString*>(pObject), TRUE);
}

CKTPMarkupString* CKTPMarkupString::CreateFromVariant(const VARIANT& varValue) {
  VARIANT varString;
  ::VariantInit(&varString);
  CKTPMarkupString* pText = nullptr;
  if (SUCCEEDED(::VariantChangeType(&varString, const_cast<VARIANT*>(&varValue), 0, VT_BSTR)) &&
      varString.bstrVal != nullptr)
    pText = CreateValue(varString.bstrVal, static_cast<int>(::SysStringLen(varString.bstrVal)));
  else
    pText = CreateValue(L"");
  ::VariantClear(&varString);
  return pText;
}

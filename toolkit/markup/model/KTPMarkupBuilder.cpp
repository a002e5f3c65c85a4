#include "toolkit/markup/model/KTPMarkupBuilder.h"

#include <comdef.h>

#include <cstdarg>

#include "toolkit/common/core/KTPComInitializer.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"

// The document's nodes are COM objects of this thread: COM stays initialised
// for as long as the builder can touch them.
CKTPMarkupBuilder::CKTPMarkupBuilder(CKTPMarkupContext* pContext)
    : m_pComInitializer(new CKTPComInitializer(0)), m_pMarkupContext(pContext) {}

CKTPMarkupBuilder::~CKTPMarkupBuilder() { ReleaseConverters(); }

void CKTPMarkupBuilder::ReleaseConverters() {
  while (m_nConverters > 0) m_converters[--m_nConverters].pObject->Release();
}

CKTPMarkupObject* CKTPMarkupBuilder::GetConverter(CKTPMarkupType* pType, BOOL* pbKept) {
  *pbKept = TRUE;
  for (int i = 0; i < m_nConverters; ++i)
    if (m_converters[i].pType == pType) return m_converters[i].pObject;
  CKTPMarkupObject* pObject = pType->CreateObject(m_pMarkupContext);
  if (pObject && m_nConverters < kMaxConverters) {
    m_converters[m_nConverters++] = {pType, pObject};
    return pObject;
  }
  *pbKept = FALSE;
  return pObject;
}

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
  // An object of the property's type converts the value; it knows
  // the property (lengths scale by its flags).
  CKTPMarkupType* pType = pProperty->GetPropertyType();
  if (pType) {
    // A kept converter is lent for the call (the table holds it until the
    // load ends); one the table had no room for is this call's own.
    BOOL bKept = TRUE;
    CKTPMarkupObject* pConverter = GetConverter(pType, &bKept);
    CKTPMarkupAutoPtr<CKTPMarkupObject> pOwnConverter(bKept ? nullptr : pConverter);
    if (pConverter) {
      pConverter->SetAssociatedProperty(pProperty);
      if (CKTPMarkupObject* pConverted = pConverter->ConvertFrom(this, pValue)) return pConverted;
    }
  }
  ThrowBuilderExceptionFormat(L"Cannot convert string in attribute '%ls' to object of type '%ls'",
                              pProperty->GetName() ? pProperty->GetName() : L"",
                              pType && pType->GetClassName() ? pType->GetClassName() : L"");
}

CKTPMarkupDependencyProperty* CKTPMarkupBuilder::ResolvePropertyName(CKTPMarkupType* pOwnerType, LPCWSTR lpszName) {
  if (!lpszName) return nullptr;
  if (LPCWSTR lpszDot = wcschr(lpszName, L'.')) {
    const CString strOwner(lpszName, static_cast<int>(lpszDot - lpszName));
    CKTPMarkupType* pType = CKTPMarkupType::LookupTag(strOwner);
    return pType ? CKTPMarkupDependencyProperty::FindProperty(pType, lpszDot + 1) : nullptr;
  }
  return pOwnerType ? CKTPMarkupDependencyProperty::FindProperty(pOwnerType, lpszName) : nullptr;
}

CKTPMarkupDependencyProperty* CKTPMarkupBuilder::ResolveAttributeName(CKTPMarkupType* pType, LPCWSTR lpszName,
                                                                     int nLength) {
  if (nLength > kMaxKeptName || !pType) return ResolvePropertyName(pType, lpszName);
  UINT nHash = static_cast<UINT>(reinterpret_cast<UINT_PTR>(pType) >> 4);
  for (int i = 0; i < nLength; ++i) nHash = nHash * 31 + lpszName[i];
  // Open addressing: a name once kept stays for the load (two names of one
  // slot would otherwise push each other out on every element), and a full
  // table keeps what it has.
  for (int nProbe = 0; nProbe < kResolvedNames; ++nProbe) {
    CResolvedName& slot = m_resolvedNames[(nHash + nProbe) % kResolvedNames];
    if (!slot.pType) {
      CKTPMarkupDependencyProperty* pProperty = ResolvePropertyName(pType, lpszName);
      if (pProperty && m_nResolvedNames < kResolvedNames * 3 / 4) {
        slot.pType = pType;
        slot.pProperty = pProperty;
        slot.nLength = nLength;
        wmemcpy(slot.szName, lpszName, nLength);
        ++m_nResolvedNames;
      }
      return pProperty;
    }
    if (slot.pType == pType && slot.nLength == nLength && wmemcmp(slot.szName, lpszName, nLength) == 0)
      return slot.pProperty;
  }
  return ResolvePropertyName(pType, lpszName);
}

BOOL KTPMarkupHasKnownPrefix(LPCWSTR lpszName) {
  if (!lpszName) return FALSE;
  // Read here rather than through the C library: every tag and attribute
  // name of a load is asked.
  size_t nPrefix = 0;
  while (lpszName[nPrefix] && lpszName[nPrefix] != L':') ++nPrefix;
  if (!lpszName[nPrefix]) return TRUE;
  // The prefix with its colon is compared as far as the known prefix goes:
  // "x:" and "ktp:" themselves, and the shorter "k:", "kt:" and ":".
  auto matches = [&](LPCWSTR lpszKnown, size_t nKnown) {
    if (nPrefix + 1 > nKnown) return false;
    for (size_t i = 0; i < nPrefix; ++i)
      if (lpszName[i] != lpszKnown[i]) return false;
    return true;
  };
  return matches(L"x:", 2) || matches(L"ktp:", 4);
}

CString KTPMarkupErrorMessage(HRESULT hr) {
  // The system's text for the code, without its final line break (the COM
  // support's generic text when the system has none), as the parser's
  // error records read it.
  const _com_error error(hr);
  const wchar_t* lpszMessage = error.ErrorMessage();
  return CString(lpszMessage ? lpszMessage : L"");
}

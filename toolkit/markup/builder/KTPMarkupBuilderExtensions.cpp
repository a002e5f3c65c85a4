// CKTPMarkupBuilder: brace expressions in attribute values. A resource is
// found at load time from the objects being loaded, so a resource must be
// declared in an element that encloses the reference (or earlier in a
// dictionary being built) and loaded before the reference is reached.
#include "toolkit/markup/builder/KTPMarkupObjectProperty.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkContentElement.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"
#include "toolkit/markup/styles/KTPMarkupStyle.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupColorKey.h"

namespace {

BOOL StartsWith(LPCWSTR lpszText, LPCWSTR lpszPrefix) { return wcsncmp(lpszText, lpszPrefix, wcslen(lpszPrefix)) == 0; }

// Counts one expression being resolved for as long as it is.
class CExtensionDepth {
 public:
  explicit CExtensionDepth(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
  ~CExtensionDepth() { --m_nDepth; }
  CExtensionDepth(const CExtensionDepth&) = delete;
  CExtensionDepth& operator=(const CExtensionDepth&) = delete;

 private:
  int& m_nDepth;
};

}  // namespace

CKTPMarkupObject* CKTPMarkupBuilder::ResolveMarkupExtension(LPCWSTR lpszExpression) {
  // An attribute may be megabytes of "{StaticResource {StaticResource ...":
  // each level would be a frame of this function and of FindResource.
  const CExtensionDepth depth(m_nExtensionDepth);
  if (m_nExtensionDepth > kMaxExtensionDepth)
    ThrowBuilderExceptionFormat(L"Markup extension expressions nest deeper than %d levels", kMaxExtensionDepth);
  const int nLength = lpszExpression ? static_cast<int>(wcslen(lpszExpression)) : 0;
  if (nLength == 0 || lpszExpression[nLength - 1] != L'}')
    ThrowBuilderException(L"Markup extension expressions must end with '}'");
  const CString strBody(lpszExpression, nLength - 1);
  LPCWSTR lpszBody = strBody;

  if (StartsWith(lpszBody, L"x:Static ")) {
    LPCWSTR lpszPath = lpszBody + 9;
    CKTPMarkupStaticExtension* pRoot = m_pMarkupContext ? m_pMarkupContext->GetExtensionRoot() : nullptr;
    CKTPMarkupObject* pValue = pRoot ? pRoot->ProvideValue(lpszPath) : nullptr;
    if (!pValue) ThrowBuilderExceptionFormat(L"Cannot find the static extension '%ls'", lpszPath);
    return pValue;
  }
  if (StartsWith(lpszBody, L"StaticResource ")) return FindResource(lpszBody + 15);
  if (StartsWith(lpszBody, L"DynamicResource ")) return FindResource(lpszBody + 16);
  if (StartsWith(lpszBody, L"x:Type ")) {
    LPCWSTR lpszTag = lpszBody + 7;
    CKTPMarkupType* pType = CKTPMarkupType::LookupTag(lpszTag);
    if (!pType) ThrowBuilderExceptionFormat(L"Cannot find type '%ls'", lpszTag);
    pType->AddRef();
    return pType;
  }
  ThrowBuilderExceptionFormat(L"The tag '%ls' does not exist in XML namespace", lpszBody);
}

CKTPMarkupObject* CKTPMarkupBuilder::FindResource(LPCWSTR lpszKey) {
  if (!lpszKey) return nullptr;
  LPCWSTR lpszText = lpszKey;
  // Tabs are not skipped: a key may begin with one.
  while (*lpszText == L' ' || *lpszText == L'\n' || *lpszText == L'\r') ++lpszText;

  CKTPMarkupAutoPtr<CKTPMarkupObject> pKey;
  if (lpszText[0] == L'{' && lpszText[1] == L'}')
    pKey.Reset(CKTPMarkupString::CreateValue(lpszText + 2));
  else if (lpszText[0] == L'{')
    pKey.Reset(ResolveMarkupExtension(lpszText + 1));
  else
    pKey.Reset(CKTPMarkupString::CreateValue(lpszText));
  if (!pKey) return nullptr;

  // From the object being loaded outward to the root.
  for (POSITION pos = m_lstObjects.GetTailPosition(); pos;) {
    CKTPMarkupObject* pObject = m_lstObjects.GetPrev(pos);
    CKTPMarkupObject* pFound = nullptr;
    if (pObject->IsKindOfType(CKTPMarkupFrameworkElement::GetClassType()) ||
        pObject->IsKindOfType(CKTPMarkupFrameworkContentElement::GetClassType()) ||
        pObject->IsKindOfType(CKTPMarkupStyle::GetClassType())) {
      pFound = KTPMarkupFindResource(pObject, pKey);
    } else if (pObject->IsKindOfType(CKTPMarkupObjectProperty::GetClassType())) {
      // A dictionary being built serves the resources declared before the
      // reference.
      if (CKTPMarkupObject* pValue = static_cast<CKTPMarkupObjectProperty*>(pObject)->GetPropertyValue())
        pFound = KTPMarkupFindResource(pValue, pKey);
    }
    if (pFound) {
      pFound->AddRef();
      return pFound;
    }
  }

  // A system colour nobody overrides is the system's colour now.
  if (pKey->IsKindOfType(CKTPMarkupColorKey::GetClassType())) {
    const int nIndex = static_cast<CKTPMarkupColorKey*>(pKey.Get())->GetIndex();
    return new CKTPMarkupColor(0xFF, ::GetSysColor(nIndex));
  }
  if (pKey->IsKindOfType(CKTPMarkupBrushKey::GetClassType())) {
    const int nIndex = static_cast<CKTPMarkupBrushKey*>(pKey.Get())->GetKey();
    return new CKTPMarkupSolidColorBrush(0xFF, ::GetSysColor(nIndex));
  }
  ThrowBuilderExceptionFormat(L"Cannot find resource named '%ls'. Resource names are case sensitive", lpszKey);
}

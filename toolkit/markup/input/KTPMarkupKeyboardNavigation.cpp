/*
 * Registers three attached tab-order properties and converts the text of TabNavigation to an enum
 * value; the message and focus entry points do nothing. The static property pointers are null
 * until RegisterProperties has run.
 */
#include "toolkit/markup/input/KTPMarkupKeyboardNavigation.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"KeyboardNavigation", CKTPMarkupKeyboardNavigation, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupKeyboardNavigation::m_pIsTabStopProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupKeyboardNavigation::m_pTabNavigationProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupKeyboardNavigation::m_pTabIndexProperty = nullptr;

void CKTPMarkupKeyboardNavigation::RegisterProperties() {
  // The value types are registered first because the calls below pass their class types and build
  // default values from them.
  CKTPMarkupBool::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupInt::RegisterMarkupClass();
  CKTPMarkupType* pOwner = GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  m_pIsTabStopProperty = Property::RegisterAttached(L"IsTabStop", CKTPMarkupBool::GetClassType(), pOwner,
                                                    new Metadata(KTPMarkupCreateTrueValue()));
  // With a null default, an unset TabNavigation stays distinct from Continue, whose value is 0.
  m_pTabNavigationProperty = Property::RegisterAttached(L"TabNavigation", CKTPMarkupEnum::GetClassType(), pOwner,
                                                        new Metadata(nullptr, &ConvertTabNavigation));
  // The default is the largest 32-bit int, so no explicit index can exceed it.
  m_pTabIndexProperty = Property::RegisterAttached(L"TabIndex", CKTPMarkupInt::GetClassType(), pOwner,
                                                   new Metadata(new CKTPMarkupInt(0x7FFFFFFF)));
}

CKTPMarkupKeyboardNavigation::CKTPMarkupKeyboardNavigation(CKTPMarkupContext* pOwnerContext)
    : m_pOwnerContext(pOwnerContext) {}

// FALSE reports the message as not handled; the result is left unwritten, so a caller must not
// read it.
BOOL CKTPMarkupKeyboardNavigation::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CKTPMarkupKeyboardNavigation::Focus(CKTPMarkupInputElement*) {}

CKTPMarkupObject* CKTPMarkupKeyboardNavigation::ConvertTabNavigation(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                                     CKTPMarkupDependencyProperty*) {
  // Exactly a string: a type derived from it carries other meaning.
  if (pObject == nullptr || pObject->GetType() != CKTPMarkupString::GetClassType()) return nullptr;
  const auto* pText = static_cast<const CKTPMarkupString*>(pObject);
  // The length picks the candidates; the letters decide, ignoring case.
  struct Keyword {
    LPCWSTR lpszText;
    int nValue;
  };
  static const Keyword kKeywords[] = {{L"Continue", 0}, {L"Once", 1},      {L"Cycle", 2},
                                      {L"None", 3},     {L"Contained", 4}, {L"Local", 5}};
  const int nLength = pText->GetLength();
  for (const Keyword& keyword : kKeywords) {
    // The comparison below looks at nLength characters only, so equal lengths are required first.
    // Otherwise "Con" would match Continue, and an empty text would match the first keyword.
    if (static_cast<int>(wcslen(keyword.lpszText)) != nLength) continue;
    // For "none", the length 4 leaves Once and None; Once differs in its first letter, None
    // matches and gives 3. Spaces are not trimmed, so "None " has length 5 and matches nothing.
    if (_wcsnicmp(pText->GetBuffer(), keyword.lpszText, nLength) == 0) return CKTPMarkupEnum::CreateValue(keyword.nValue);
  }
  return nullptr;
}

/*
 * Keeps the checked state in a dependency property and turns each change of it into one routed
 * event. Clicks, scripts and the setter all store through SetValue; the property's change callback
 * then picks one of three virtual methods, whose base versions just raise the event. A derived
 * class can thus act before the event by overriding them, whichever way the change came. The
 * properties and events are static, shared by all toggle buttons, and stay NULL until
 * RegisterProperties has run.
 */
#include "toolkit/markup-elements/controls/KTPMarkupToggleButton.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupToggleButton, CKTPMarkupButtonBase)

CKTPMarkupDependencyProperty* CKTPMarkupToggleButton::m_pIsCheckedProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupToggleButton::m_pIsThreeStateProperty = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupToggleButton::m_pCheckedEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupToggleButton::m_pUncheckedEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupToggleButton::m_pIndeterminateEvent = nullptr;

// IsChecked is a plain number here, so scripts do not go through the text converter: they pass 1,
// not "True". The event entries have SetNotSupported as their setter.
BEGIN_DISPATCH_MAP(CKTPMarkupToggleButton, CKTPMarkupButtonBase)
  DISP_PROPERTY_EX_ID(CKTPMarkupToggleButton, "IsChecked", 800, GetIsCheckedForDispatch, SetIsCheckedForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupToggleButton, "IsThreeState", 801, GetIsThreeStateForDispatch,
                      SetIsThreeStateForDispatch, VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupToggleButton, "CheckedEvent", 802, GetCheckedEventForDispatch, SetNotSupported,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupToggleButton, "IndeterminateEvent", 803, GetIndeterminateEventForDispatch,
                      SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupToggleButton, "UncheckedEvent", 804, GetUncheckedEventForDispatch, SetNotSupported,
                      VT_DISPATCH)
END_DISPATCH_MAP()

CKTPMarkupObject* KTPMarkupConvertIsChecked(CKTPMarkupBuilder* /*pBuilder*/, CKTPMarkupObject* pObject,
                                           CKTPMarkupDependencyProperty* /*pProperty*/) {
  // Only string objects are converted. The comparison is of the whole text, so "true" gives
  // checked, while "1" or " True" with a leading blank gives NULL. Empty text is a state of its
  // own here, not a missing value.
  auto* pText = static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pObject));
  if (pText == nullptr) return nullptr;
  LPCWSTR lpszText = pText->GetBuffer();
  if (_wcsicmp(lpszText, L"True") == 0) return CKTPMarkupEnum::CreateValue(ktpMarkupChecked);
  if (_wcsicmp(lpszText, L"False") == 0) return CKTPMarkupEnum::CreateValue(ktpMarkupUnchecked);
  if (*lpszText == L'\0') return CKTPMarkupEnum::CreateValue(ktpMarkupIndeterminate);
  return nullptr;
}

// Runs before any button is used: the change callback given to IsChecked builds its event args
// from the three event statics set here. IsThreeState has no callback, so switching it off leaves
// an indeterminate button as it is until the next toggle.
void CKTPMarkupToggleButton::RegisterProperties() {
  using Property = CKTPMarkupDependencyProperty;
  CKTPMarkupType* pOwner = GetClassType();
  m_pCheckedEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"Checked", ktpMarkupInherits, pOwner);
  m_pUncheckedEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"Unchecked", ktpMarkupInherits, pOwner);
  m_pIndeterminateEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"Indeterminate", ktpMarkupInherits, pOwner);
  m_pIsCheckedProperty = Property::Register(
      L"IsChecked", CKTPMarkupEnum::GetClassType(), pOwner,
      new CKTPMarkupPropertyMetadata(CKTPMarkupEnum::CreateValue(ktpMarkupUnchecked), &KTPMarkupConvertIsChecked,
                                     &CKTPMarkupToggleButton::OnIsCheckedChanged, ktpMarkupAffectsRender));
  m_pIsThreeStateProperty =
      Property::Register(L"IsThreeState", CKTPMarkupBool::GetClassType(), pOwner,
                         new CKTPMarkupPropertyMetadata(KTPMarkupCreateFalseValue(), ktpMarkupAffectsRender));
}

// ---- values ---------------------------------------------------------------------------------

int CKTPMarkupToggleButton::GetIsChecked() const {
  // A missing value, or one that is no enum, reads as unchecked, the same fallback that the change
  // callback uses.
  auto* pValue =
      static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pIsCheckedProperty)));
  return pValue ? pValue->GetValue() : ktpMarkupUnchecked;
}

void CKTPMarkupToggleButton::SetIsChecked(int nState) {
  // The change raises events whose handlers may release this button; the
  // store still finishes the change on it afterwards.
  AddRef();
  CKTPMarkupAutoPtr<CKTPMarkupToggleButton> keepAlive(this);
  SetValue(m_pIsCheckedProperty, CKTPMarkupEnum::CreateValue(nState));
}

BOOL CKTPMarkupToggleButton::IsThreeState() const {
  auto* pValue = static_cast<CKTPMarkupBool*>(
      KTPMarkupDynamicCast(CKTPMarkupBool::GetClassType(), GetValue(m_pIsThreeStateProperty)));
  return pValue && pValue->GetValue();
}

// ---- the cycle ------------------------------------------------------------------------------

void CKTPMarkupToggleButton::OnClick() {
  // Click handlers read the state the click made.
  OnToggle();
  CKTPMarkupButtonBase::OnClick();
}

// With IsThreeState the states run 0, 1, 2, 0; without it they run 0, 1, 0. Indeterminate moves to
// unchecked whatever IsThreeState says, so a button that markup or a script made indeterminate can
// still be clicked out of that state. The new state is stored through SetIsChecked, so the
// matching event has been raised by the time this returns.
void CKTPMarkupToggleButton::OnToggle() {
  int nNext = ktpMarkupChecked;
  switch (GetIsChecked()) {
    case ktpMarkupChecked:
      nNext = IsThreeState() ? ktpMarkupIndeterminate : ktpMarkupUnchecked;
      break;
    case ktpMarkupIndeterminate:
      nNext = ktpMarkupUnchecked;
      break;
    default:
      break;
  }
  SetIsChecked(nNext);
}

// Takes the state from the args' new value, not from the button. Every number other than 0 and 1
// is reported as indeterminate. The calls are virtual, which is how the radio button gets to clear
// its group. The args are created here and released by the auto pointer at the end of each branch,
// so a handler that wants to keep them needs a reference of its own.
void CKTPMarkupToggleButton::OnIsCheckedChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs) {
  auto* pButton = static_cast<CKTPMarkupToggleButton*>(KTPMarkupDynamicCast(GetClassType(), pObject));
  if (pButton == nullptr || pArgs == nullptr) return;
  auto* pValue = static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pArgs->m_pNewValue));
  const int nState = pValue ? pValue->GetValue() : ktpMarkupUnchecked;
  if (nState == ktpMarkupChecked) {
    CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pEventArgs(new CKTPMarkupRoutedEventArgs(m_pCheckedEvent, pButton));
    pButton->OnChecked(pEventArgs);
  } else if (nState != ktpMarkupUnchecked) {
    CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pEventArgs(
        new CKTPMarkupRoutedEventArgs(m_pIndeterminateEvent, pButton));
    pButton->OnIndeterminate(pEventArgs);
  } else {
    CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pEventArgs(new CKTPMarkupRoutedEventArgs(m_pUncheckedEvent, pButton));
    pButton->OnUnchecked(pEventArgs);
  }
}

void CKTPMarkupToggleButton::OnChecked(CKTPMarkupRoutedEventArgs* pArgs) { RaiseEvent(pArgs); }
void CKTPMarkupToggleButton::OnUnchecked(CKTPMarkupRoutedEventArgs* pArgs) { RaiseEvent(pArgs); }
void CKTPMarkupToggleButton::OnIndeterminate(CKTPMarkupRoutedEventArgs* pArgs) { RaiseEvent(pArgs); }

// ---- automation -----------------------------------------------------------------------------

void CKTPMarkupToggleButton::SetIsThreeStateForDispatch(BOOL bValue) {
  // SetValue takes over the reference of the new value, as in SetIsChecked, so there is nothing to
  // release here.
  SetValue(m_pIsThreeStateProperty, CKTPMarkupBool::CreateValue(bValue));
}

// Passing TRUE adds a reference for the calling script, which releases it. The same holds for the
// two getters below; each gives NULL while its event is not registered.
LPDISPATCH CKTPMarkupToggleButton::GetCheckedEventForDispatch() {
  return m_pCheckedEvent ? m_pCheckedEvent->GetIDispatch(TRUE) : nullptr;
}

LPDISPATCH CKTPMarkupToggleButton::GetIndeterminateEventForDispatch() {
  return m_pIndeterminateEvent ? m_pIndeterminateEvent->GetIDispatch(TRUE) : nullptr;
}

LPDISPATCH CKTPMarkupToggleButton::GetUncheckedEventForDispatch() {
  return m_pUncheckedEvent ? m_pUncheckedEvent->GetIDispatch(TRUE) : nullptr;
}

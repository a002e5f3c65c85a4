/*
 * Turns a span into something that can be clicked. Registration gives the type its default style
 * and either joins an existing Click event or creates one. After that a left press sets a flag,
 * and a left release that finds the flag set clears it and raises Click through OnClick. The event
 * pointer is static and shared by all hyperlinks, while the flag belongs to each one.
 */
#include "toolkit/markup-elements/text/KTPMarkupHyperlink.h"

#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/styles/KTPMarkupSetter.h"
#include "toolkit/markup/styles/KTPMarkupStyle.h"
#include "toolkit/markup/styles/KTPMarkupTrigger.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"Hyperlink", CKTPMarkupHyperlink, CKTPMarkupSpan)

CKTPMarkupRoutedEvent* CKTPMarkupHyperlink::m_pClickEvent = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupHyperlink, CKTPMarkupSpan)
  DISP_PROPERTY_EX_ID(CKTPMarkupHyperlink, "ClickEvent", 800, GetClickEventForDispatch, SetNotSupported, VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
// The system's hand cursor (IDC_HAND), as the Cursor property stores it.
constexpr int kHandCursor = 32649;
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);
constexpr COLORREF kHoverRed = RGB(255, 0, 0);

// Blue and underlined with the hand cursor; red while the mouse is over it.
CKTPMarkupStyle* CreateDefaultStyle() {
  auto* pStyle = new CKTPMarkupStyle();
  CKTPMarkupSetterCollection* pSetters = pStyle->GetSetters();
  pSetters->Add(new CKTPMarkupSetter(CKTPMarkupTextElement::m_pTextDecorationsProperty,
                                     CKTPMarkupEnum::CreateValue(ktpMarkupTextDecorationUnderline)));
  pSetters->Add(new CKTPMarkupSetter(CKTPMarkupTextElement::m_pForegroundProperty,
                                     new CKTPMarkupSolidColorBrush(kLinkBlue)));
  pSetters->Add(new CKTPMarkupSetter(CKTPMarkupInputElement::m_pCursorProperty, new CKTPMarkupInt(kHandCursor)));

  // The trigger has its own setters for the same Foreground property, so red stands in for blue
  // only while IsMouseOver is true, and the underline and cursor stay as they are.
  auto* pHoverSetters = new CKTPMarkupSetterCollection();
  pHoverSetters->Add(new CKTPMarkupSetter(CKTPMarkupTextElement::m_pForegroundProperty,
                                          new CKTPMarkupSolidColorBrush(kHoverRed)));
  auto* pHover = new CKTPMarkupTrigger(CKTPMarkupInputElement::m_pIsMouseOverProperty, KTPMarkupCreateTrueValue());
  pHover->SetSetters(pHoverSetters);
  auto* pTriggers = new CKTPMarkupTriggerCollection();
  pTriggers->Add(pHover);
  pStyle->SetTriggers(pTriggers);
  return pStyle;
}
}  // namespace

void CKTPMarkupHyperlink::RegisterProperties() {
  // The style and brush classes are registered first because CreateDefaultStyle makes objects of
  // both.
  CKTPMarkupStyle::RegisterMarkupClass();
  CKTPMarkupSolidColorBrush::RegisterMarkupClass();
  CKTPMarkupType* pType = CKTPMarkupHyperlink::GetClassType();
  KTPMarkupSetDefaultStyle(pType, CreateDefaultStyle());
  // One Click event whoever owns it: a button's handler serves a hyperlink.
  if (m_pClickEvent)
    m_pClickEvent->AddOwner(pType);
  else
    m_pClickEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"Click", ktpMarkupInherits, pType);
}

void CKTPMarkupHyperlink::OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs) {
  // The base sees the press before it is marked handled.
  CKTPMarkupSpan::OnMouseLeftButtonDown(pArgs);
  m_bPressed = TRUE;
  if (pArgs) pArgs->SetHandled(TRUE);
}

void CKTPMarkupHyperlink::OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs* pArgs) {
  CKTPMarkupSpan::OnMouseLeftButtonUp(pArgs);
  // A release without an earlier press here, such as one that ends a drag begun elsewhere, raises
  // nothing and is not marked handled by this class.
  if (!m_bPressed) return;
  // Cleared before the click, since the hyperlink may be gone once OnClick returns; no member is
  // touched after that call.
  m_bPressed = FALSE;
  // A handler may drop the last reference of the hyperlink; the args are
  // the caller's.
  OnClick();
  if (pArgs) pArgs->SetHandled(TRUE);
}

void CKTPMarkupHyperlink::OnClick() {
  if (m_pClickEvent == nullptr) return;
  // The smart pointer takes over the new arguments and releases them when the event has run its
  // course.
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(m_pClickEvent, this));
  RaiseEvent(pArgs);
}

LPDISPATCH CKTPMarkupHyperlink::GetClickEventForDispatch() {
  // TRUE adds a reference for the script, which releases the object it receives.
  return m_pClickEvent ? m_pClickEvent->GetIDispatch(TRUE) : nullptr;
}

/*
 * Turns left-button input into the shared Click event and keeps the "IsPressed" value for the
 * buttons that derive from the class. A press sets m_bPressed and captures the mouse; while it
 * lasts, enter and leave only switch "IsPressed", and a release or a lost capture ends it through
 * EndPress. m_bPressed tells that a press is under way and m_bMouseOver where the mouse really is;
 * a release clicks only when both hold. The scaling and measuring helpers serve the layout of the
 * derived buttons.
 */
#include "toolkit/markup-elements/controls/KTPMarkupButtonBase.h"

#include <algorithm>

#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup-elements/text/KTPMarkupHyperlink.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupButtonBase, CKTPMarkupContentControl)

CKTPMarkupDependencyProperty* CKTPMarkupButtonBase::m_pIsPressedProperty = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupButtonBase::m_pClickEvent = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupButtonBase, CKTPMarkupContentControl)
  DISP_PROPERTY_EX_ID(CKTPMarkupButtonBase, "IsPressed", 700, GetIsPressedForDispatch, SetIsPressedForDispatch,
                      VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupButtonBase, "ClickEvent", 701, GetClickEventForDispatch, SetNotSupported,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupButtonBase, "Click", 1701, GetClickHandler, SetClickHandler, VT_VARIANT)
END_DISPATCH_MAP()

namespace {
// Set by tests on the thread that makes the buttons, before it makes them.
PFNKTPMARKUPBUTTONTHEMESETUP g_pfnThemeSetup = nullptr;
}  // namespace

void CKTPMarkupButtonBase::RegisterProperties() {
  CKTPMarkupType* pOwner = GetClassType();
  // One Click for buttons and hyperlinks: the first to register owns it.
  m_pClickEvent = CKTPMarkupHyperlink::GetClickEvent();
  if (m_pClickEvent) {
    m_pClickEvent->AddOwner(pOwner);
  } else {
    m_pClickEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"Click", ktpMarkupInherits, pOwner);
    // Stores the new event where the test above looks for one, so both classes end up with the
    // same event object in either order.
    CKTPMarkupHyperlink::SetClickEvent(m_pClickEvent);
  }
  // The handlers end the pressed look by setting NULL, not a false value. IsPressed() then reads
  // FALSE, whether GetValue gives this default or nothing.
  m_pIsPressedProperty =
      CKTPMarkupDependencyProperty::Register(L"IsPressed", CKTPMarkupBool::GetClassType(), pOwner,
                                             new CKTPMarkupPropertyMetadata(KTPMarkupCreateFalseValue(),
                                                                            ktpMarkupAffectsArrange));
}

void CKTPMarkupButtonBase::SetThemeSetup(PFNKTPMARKUPBUTTONTHEMESETUP pfnSetup) { g_pfnThemeSetup = pfnSetup; }

// The wrapper is built in the initializer list, so the setup function gets a finished one before
// the button can measure or draw with it.
CKTPMarkupButtonBase::CKTPMarkupButtonBase() : m_pTheme(new CKTPWinThemeWrapper(TRUE)) {
  if (g_pfnThemeSetup) g_pfnThemeSetup(m_pTheme.get());
  SetValue(CKTPMarkupUIElement::m_pFocusableProperty, KTPMarkupCreateTrueValue());
}

// Has to be defined in this file: the header only forward-declares CKTPWinThemeWrapper, and the
// unique_ptr member needs the complete type to delete it.
CKTPMarkupButtonBase::~CKTPMarkupButtonBase() {
  // The handler list's own reference goes with the input element.
  if (m_pClickDelegate) m_pClickDelegate->Release();
}

BOOL CKTPMarkupButtonBase::IsPressed() const {
  auto* pValue =
      static_cast<CKTPMarkupBool*>(KTPMarkupDynamicCast(CKTPMarkupBool::GetClassType(), GetValue(m_pIsPressedProperty)));
  return pValue && pValue->GetValue();
}

int CKTPMarkupButtonBase::ScaleX(int n) const {
  CKTPMarkupContext* pContext = GetMarkupContext();
  return pContext ? pContext->ScaleX(n) : n;
}

int CKTPMarkupButtonBase::ScaleY(int n) const {
  CKTPMarkupContext* pContext = GetMarkupContext();
  return pContext ? pContext->ScaleY(n) : n;
}

CKTPMarkupUIElement* CKTPMarkupButtonBase::GetContentElement() const {
  // Reads the visual child rather than the "Content" value, so content that is stored but not
  // adopted counts as none here.
  return static_cast<CKTPMarkupUIElement*>(
      KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), GetVisualChild(0)));
}

SIZE CKTPMarkupButtonBase::MeasureAroundContent(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable,
                                                int cxExtra, int cyExtra, int cyMin) {
  const CKTPMarkupThickness* pPadding = GetPadding();
  // The frame is everything around the content: the fixed extra plus both paddings, with a missing
  // padding counted as 0.
  const LONGLONG cxFrame = static_cast<LONGLONG>(cxExtra) + (pPadding ? static_cast<LONGLONG>(pPadding->GetLeft()) +
                                                                            pPadding->GetRight()
                                                                      : 0);
  const LONGLONG cyFrame = static_cast<LONGLONG>(cyExtra) + (pPadding ? static_cast<LONGLONG>(pPadding->GetTop()) +
                                                                            pPadding->GetBottom()
                                                                      : 0);
  LONGLONG cx = cxFrame, cy = cyFrame;
  if (CKTPMarkupUIElement* pContent = GetContentElement()) {
    // With 100 available, an extra of 16 and padding of 2 on each side, the frame is 20 and the
    // content is offered 80. With only 10 available it is offered 0, never a negative size.
    pContent->Measure(pDC, KTPMarkupSaturateInt(std::max<LONGLONG>(0, cxAvailable - cxFrame)),
                      KTPMarkupSaturateInt(std::max<LONGLONG>(0, cyAvailable - cyFrame)));
    const SIZE szContent = pContent->GetDesiredSize();
    cx += szContent.cx;
    cy += szContent.cy;
  }
  // The minimum applies to the whole height, padding included: padding 1 and 1 around content 8
  // high gives 10, which cyMin 13 raises to 13, not 15. The width has no minimum.
  return SIZE{KTPMarkupSaturateInt(cx), KTPMarkupSaturateInt(std::max<LONGLONG>(cy, cyMin))};
}

// ---- the mouse ------------------------------------------------------------------------------

void CKTPMarkupButtonBase::OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs) {
  if (pArgs) pArgs->SetHandled(TRUE);
  if (!IsEnabled()) return;
  Focus();
  if (!m_bPressed) {
    // Set before the capture is taken, so that a capture lost from then on finds a press to end.
    m_bPressed = TRUE;
    SetValue(m_pIsPressedProperty, KTPMarkupCreateTrueValue());
  }
  CaptureMouse();
}

void CKTPMarkupButtonBase::OnMouseEnter(CKTPMarkupMouseEventArgs* pArgs) {
  m_bMouseOver = TRUE;
  // The base class was not told of the leave during this press, so it is not told of the return
  // either. Only the pressed look comes back.
  if (m_bPressed) {
    SetValue(m_pIsPressedProperty, KTPMarkupCreateTrueValue());
    return;
  }
  CKTPMarkupContentControl::OnMouseEnter(pArgs);
  InvalidateVisual();
}

void CKTPMarkupButtonBase::OnMouseLeave(CKTPMarkupMouseEventArgs* pArgs) {
  m_bMouseOver = FALSE;
  if (m_bPressed) {
    // The button holds the capture: the mouse is still "over" it for the
    // routing, only the pressed look goes.
    SetValue(m_pIsPressedProperty, nullptr);
    return;
  }
  CKTPMarkupContentControl::OnMouseLeave(pArgs);
  InvalidateVisual();
}

void CKTPMarkupButtonBase::EndPress() {
  // Cleared first: the release and the lost capture both test this flag before they call here, so
  // a press ends once.
  m_bPressed = FALSE;
  SetValue(m_pIsPressedProperty, nullptr);
  // Makes up for the leave that OnMouseLeave kept from the base class. After press, drag out and
  // release, m_bMouseOver is FALSE while IsMouseOver() still reads TRUE, so the value is cleared
  // here.
  if (!m_bMouseOver && IsMouseOver()) {
    SetValue(m_pIsMouseOverProperty, nullptr);
    InvalidateVisual();
  }
}

void CKTPMarkupButtonBase::OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs* pArgs) {
  // A release whose press began elsewhere is not this button's: it neither clicks nor gets marked
  // handled.
  if (!m_bPressed) return;
  // A Click handler may drop the last reference of the tree, this button
  // included; the rest of this handler still reads its fields.
  AddRef();
  // Takes over the reference added above and drops it when the function returns, after the last
  // use of the fields.
  CKTPMarkupAutoPtr<CKTPMarkupButtonBase> keepAlive(this);
  ReleaseMouseCapture();
  // Giving up the capture may already have ended the press through OnLostMouseCapture, hence the
  // second test.
  if (m_bPressed) EndPress();
  // Raised after the press has ended, so a Click handler sees the button no longer pressed.
  if (m_bMouseOver) OnClick();
  if (pArgs) pArgs->SetHandled(TRUE);
}

void CKTPMarkupButtonBase::OnLostMouseCapture(CKTPMarkupMouseEventArgs* /*pArgs*/) {
  // No click follows: with m_bPressed cleared, a later release returns at its first test.
  if (m_bPressed) EndPress();
}

void CKTPMarkupButtonBase::OnClick() {
  if (m_pClickEvent == nullptr) return;
  CKTPMarkupAutoPtr<CKTPMarkupRoutedEventArgs> pArgs(new CKTPMarkupRoutedEventArgs(m_pClickEvent, this));
  RaiseEvent(pArgs.Get());
}

LPDISPATCH CKTPMarkupButtonBase::GetClickEventForDispatch() {
  return m_pClickEvent ? m_pClickEvent->GetIDispatch(TRUE) : nullptr;
}

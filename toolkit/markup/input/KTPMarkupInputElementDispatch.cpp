// The automation members of input elements, and the handlers scripts
// assign to their event members.
#include "toolkit/markup/input/KTPMarkupInputElement.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

// Exposes an input element's cursor, tooltip, name, mouse capture and mouse events to automation
// through an MFC dispatch map. Each DISPID leads to a small accessor that converts between
// automation types and the element's markup values. Members 104 to 111 hand out the event objects
// and refuse assignment, while 1004 to 1011 hold one script handler per event. Such a handler
// lives in two places, its slot in m_pDispatchHandlers and the element's routed-event handler
// table, and SetDispatchHandler keeps the two in step.
BEGIN_DISPATCH_MAP(CKTPMarkupInputElement, CKTPMarkupObject)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "Cursor", 100, GetCursorForDispatch, SetCursorForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "ToolTip", 101, GetToolTipForDispatch, SetToolTipForDispatch,
                      VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "IsMouseOver", 102, GetIsMouseOverForDispatch, SetNotSupported,
                      VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseLeaveEvent", 104, GetMouseLeaveEvent, SetNotSupported,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseEnterEvent", 105, GetMouseEnterEvent, SetNotSupported,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseLeftButtonUpEvent", 106, GetMouseLeftButtonUpEvent,
                      SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseLeftButtonDownEvent", 107, GetMouseLeftButtonDownEvent,
                      SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseRightButtonUpEvent", 108, GetMouseRightButtonUpEvent,
                      SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseRightButtonDownEvent", 109, GetMouseRightButtonDownEvent,
                      SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseMoveEvent", 110, GetMouseMoveEvent, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "LostMouseCaptureEvent", 111, GetLostMouseCaptureEvent,
                      SetNotSupported, VT_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupInputElement, "FindName", 112, FindNameForDispatch, VT_DISPATCH, VTS_BSTR)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "Name", 113, GetNameForDispatch, SetNameForDispatch, VT_BSTR)
  DISP_FUNCTION_ID(CKTPMarkupInputElement, "CaptureMouse", 114, CaptureMouseForDispatch, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupInputElement, "ReleaseMouseCapture", 115, ReleaseMouseCaptureForDispatch, VT_EMPTY,
                   VTS_NONE)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseLeave", 1004, GetMouseLeaveHandler, SetMouseLeaveHandler,
                      VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseEnter", 1005, GetMouseEnterHandler, SetMouseEnterHandler,
                      VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseLeftButtonUp", 1006, GetMouseLeftButtonUpHandler,
                      SetMouseLeftButtonUpHandler, VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseLeftButtonDown", 1007, GetMouseLeftButtonDownHandler,
                      SetMouseLeftButtonDownHandler, VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseRightButtonUp", 1008, GetMouseRightButtonUpHandler,
                      SetMouseRightButtonUpHandler, VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseRightButtonDown", 1009, GetMouseRightButtonDownHandler,
                      SetMouseRightButtonDownHandler, VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "MouseMove", 1010, GetMouseMoveHandler, SetMouseMoveHandler,
                      VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupInputElement, "LostMouseCapture", 1011, GetLostMouseCaptureHandler,
                      SetLostMouseCaptureHandler, VT_VARIANT)
END_DISPATCH_MAP()

namespace {
// The reference added here belongs to the automation client. A null object becomes a null pointer,
// which is how FindName reports that nothing was found.
LPDISPATCH DispatchOf(CKTPMarkupObject* pObject) { return pObject ? pObject->GetIDispatch(TRUE) : nullptr; }
}  // namespace

long CKTPMarkupInputElement::GetCursorForDispatch() {
  // GetValue runs the whole lookup, so a cursor given by a trigger or a style is reported too. A
  // value of another type fails the cast and reads as 0, the same as no cursor.
  auto* pCursor =
      static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), GetValue(m_pCursorProperty)));
  return pCursor ? pCursor->GetValue() : 0;
}

void CKTPMarkupInputElement::SetCursorForDispatch(long nCursor) {
  // Storing 0 sets a value of 0; it does not clear the property.
  SetValue(m_pCursorProperty, new CKTPMarkupInt(static_cast<int>(nCursor)));
}

VARIANT CKTPMarkupInputElement::GetToolTipForDispatch() {
  VARIANT result;
  ::VariantInit(&result);
  CKTPMarkupObject* pToolTip = GetToolTip();
  if (pToolTip == nullptr) {
    // VT_NULL marks the absence of a tooltip, so a script can tell it from an empty text.
    result.vt = VT_NULL;
  } else if (pToolTip->GetType() == CKTPMarkupString::GetClassType()) {
    // Only an exact string is returned as text; an object of a type derived from string goes out
    // as VT_DISPATCH below.
    result.vt = VT_BSTR;
    result.bstrVal = ::SysAllocString(static_cast<CKTPMarkupString*>(pToolTip)->GetBuffer());
    if (result.bstrVal == nullptr) AfxThrowMemoryException();
  } else {
    result.vt = VT_DISPATCH;
    // GetToolTip only lends the object, so a reference is added for the caller, who clears the
    // VARIANT.
    result.pdispVal = pToolTip->GetIDispatch(TRUE);
  }
  return result;
}

void CKTPMarkupInputElement::SetToolTipForDispatch(const VARIANT& varToolTip) {
  // Anything but a plain, non-null BSTR is ignored without an error and the old tooltip stays.
  // VT_EMPTY, VT_NULL and a by-reference string therefore do not clear it.
  if (varToolTip.vt != VT_BSTR || varToolTip.bstrVal == nullptr) return;
  SetValue(m_pToolTipProperty, CKTPMarkupString::CreateValue(varToolTip.bstrVal, ::SysStringLen(varToolTip.bstrVal)));
}

// The event objects are static, so every element hands out the same object for the same event.
LPDISPATCH CKTPMarkupInputElement::GetMouseLeaveEvent() { return DispatchOf(m_pMouseLeaveEvent); }
LPDISPATCH CKTPMarkupInputElement::GetMouseEnterEvent() { return DispatchOf(m_pMouseEnterEvent); }
LPDISPATCH CKTPMarkupInputElement::GetMouseLeftButtonUpEvent() { return DispatchOf(m_pMouseLeftButtonUpEvent); }
LPDISPATCH CKTPMarkupInputElement::GetMouseLeftButtonDownEvent() { return DispatchOf(m_pMouseLeftButtonDownEvent); }
LPDISPATCH CKTPMarkupInputElement::GetMouseRightButtonUpEvent() { return DispatchOf(m_pMouseRightButtonUpEvent); }
LPDISPATCH CKTPMarkupInputElement::GetMouseRightButtonDownEvent() { return DispatchOf(m_pMouseRightButtonDownEvent); }
LPDISPATCH CKTPMarkupInputElement::GetMouseMoveEvent() { return DispatchOf(m_pMouseMoveEvent); }
LPDISPATCH CKTPMarkupInputElement::GetLostMouseCaptureEvent() { return DispatchOf(m_pLostMouseCaptureEvent); }

LPDISPATCH CKTPMarkupInputElement::FindNameForDispatch(LPCWSTR lpszName) {
  return DispatchOf(FindName(lpszName ? lpszName : L""));
}

BSTR CKTPMarkupInputElement::GetNameForDispatch() {
  LPCWSTR lpszName = GetName();
  // A null BSTR stands for an empty string in automation, so an unnamed element is no error.
  // Testing this first leaves a failed allocation as the only reason for the throw below.
  if (lpszName == nullptr) return nullptr;
  BSTR bstrName = ::SysAllocString(lpszName);
  if (bstrName == nullptr) AfxThrowMemoryException();
  return bstrName;
}

void CKTPMarkupInputElement::SetNameForDispatch(LPCWSTR lpszName) {
  SetValue(m_pNameProperty, CKTPMarkupString::CreateValue(lpszName ? lpszName : L""));
}

VARIANT CKTPMarkupInputElement::GetDispatchHandler(const CKTPMarkupDelegate* pSlot) {
  VARIANT result;
  ::VariantInit(&result);
  // The cast is unchecked: a slot passed here must hold a CKTPMarkupDispatchDelegate, the only
  // kind SetDispatchHandler stores. Subclasses that keep their own slots must fill them the same
  // way.
  const auto* pDelegate = static_cast<const CKTPMarkupDispatchDelegate*>(pSlot);
  // The test borrows the pointer, and only the returned one carries a reference for the caller. An
  // empty slot gives VT_EMPTY, which SetDispatchHandler accepts back as "no handler".
  if (pDelegate && pDelegate->GetDispatch(FALSE)) {
    result.vt = VT_DISPATCH;
    result.pdispVal = pDelegate->GetDispatch(TRUE);
  }
  return result;
}

void CKTPMarkupInputElement::SetDispatchHandler(CKTPMarkupRoutedEvent* pEvent, CKTPMarkupDelegate*& pSlot,
                                                const VARIANT& varHandler) {
  IDispatch* pDispatch = nullptr;
  // Empty and null values leave pDispatch null, so the code below removes the old handler and
  // installs none. A VT_DISPATCH holding a null pointer ends the same way.
  if (varHandler.vt != VT_EMPTY && varHandler.vt != VT_NULL) {
    VARIANT converted;
    ::VariantInit(&converted);
    // The conversion comes before the slot is touched, so a value that is no object throws while
    // the old handler is still installed.
    const HRESULT hr = ::VariantChangeType(&converted, const_cast<VARIANT*>(&varHandler), 0, VT_DISPATCH);
    if (FAILED(hr)) AfxThrowOleException(hr);
    // The conversion's reference is ours until the delegate takes its own.
    pDispatch = converted.pdispVal;
  }
  if (pSlot) {
    // The handler table finds its entry by the delegate's pointer, so removal comes before the
    // slot gives up its own reference. RemoveHandler drops the table's reference and the Release
    // below drops the slot's.
    RemoveHandler(pEvent, pSlot);
    pSlot->Release();
    // Cleared at once so that the slot does not point at a released delegate if creating the new
    // one throws.
    pSlot = nullptr;
  }
  if (pDispatch) {
    pSlot = new CKTPMarkupDispatchDelegate(pDispatch);
    // The new delegate goes to the tail of the list. With handlers A (this slot) and B, assigning
    // C leaves B, C, so replacing a handler also changes its turn.
    AddHandler(pEvent, pSlot);
    pDispatch->Release();
  }
}

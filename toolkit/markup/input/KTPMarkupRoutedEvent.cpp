/*
 * Registers routed events as dependency properties whose value type is the string type, and shows
 * events and their arguments to scripts through dispatch maps. RegisterRoutedEvent builds the
 * event and hands it to the property registry; an arguments object then just points at that event
 * and its source, and its getters turn the pointers into automation interfaces. Of the mapped
 * members, Handled alone can be written.
 */
#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"

#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_DYNAMIC(CKTPMarkupRoutedEvent, CKTPMarkupDependencyProperty)
IMPLEMENT_DYNAMIC(CKTPMarkupRoutedEventArgs, CKTPMarkupObject)

BEGIN_DISPATCH_MAP(CKTPMarkupRoutedEvent, CKTPMarkupDependencyProperty)
  DISP_PROPERTY_EX_ID(CKTPMarkupRoutedEvent, "Name", 100, GetNameForDispatch, SetNotSupported, VT_BSTR)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupRoutedEventArgs, CKTPMarkupObject)
  DISP_PROPERTY_EX_ID(CKTPMarkupRoutedEventArgs, "Handled", 100, GetHandledForDispatch, SetHandledForDispatch,
                      VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupRoutedEventArgs, "Event", 101, GetEventForDispatch, SetNotSupported, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupRoutedEventArgs, "Source", 102, GetSourceForDispatch, SetNotSupported, VT_DISPATCH)
END_DISPATCH_MAP()

CKTPMarkupRoutedEvent::CKTPMarkupRoutedEvent() = default;

CKTPMarkupRoutedEvent* CKTPMarkupRoutedEvent::RegisterRoutedEvent(LPCWSTR lpszName, int nRoutingFlags,
                                                                  CKTPMarkupType* pOwnerType) {
  auto* pEvent = static_cast<CKTPMarkupRoutedEvent*>(CKTPMarkupDependencyProperty::RegisterObject(
      new CKTPMarkupRoutedEvent(), lpszName, CKTPMarkupString::GetClassType(), pOwnerType, FALSE));
  if (nRoutingFlags != 0) pEvent->SetMetadata(new CKTPMarkupPropertyMetadata(nullptr, nRoutingFlags));
  return pEvent;
}

BSTR CKTPMarkupRoutedEvent::GetNameForDispatch() {
  // A missing name becomes an empty string, so a NULL result here means that memory ran out. The
  // caller frees the string.
  BSTR bstrName = ::SysAllocString(GetName() ? GetName() : L"");
  if (bstrName == nullptr) AfxThrowMemoryException();
  return bstrName;
}

CKTPMarkupRoutedEventArgs::CKTPMarkupRoutedEventArgs(CKTPMarkupRoutedEvent* pEvent, CKTPMarkupObject* pSource)
    : m_pEvent(pEvent), m_pSource(pSource) {}

LPDISPATCH CKTPMarkupRoutedEventArgs::GetEventForDispatch() {
  // TRUE adds a reference for the caller to release; m_pEvent itself stays uncounted.
  return m_pEvent ? m_pEvent->GetIDispatch(TRUE) : nullptr;
}

LPDISPATCH CKTPMarkupRoutedEventArgs::GetSourceForDispatch() {
  return m_pSource ? m_pSource->GetIDispatch(TRUE) : nullptr;
}

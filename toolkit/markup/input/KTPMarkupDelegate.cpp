#include "toolkit/markup/input/KTPMarkupDelegate.h"

#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDelegate, CKTPMarkupObject)
IMPLEMENT_DYNAMIC(CKTPMarkupDispatchDelegate, CKTPMarkupDelegate)

CKTPMarkupDispatchDelegate::CKTPMarkupDispatchDelegate(IDispatch* pDispatch) : m_pDispatch(pDispatch) {
  if (m_pDispatch) m_pDispatch->AddRef();
}

CKTPMarkupDispatchDelegate::~CKTPMarkupDispatchDelegate() {
  if (m_pDispatch) m_pDispatch->Release();
}

IDispatch* CKTPMarkupDispatchDelegate::GetDispatch(BOOL bAddRef) const {
  if (m_pDispatch && bAddRef) m_pDispatch->AddRef();
  return m_pDispatch;
}

void CKTPMarkupDispatchDelegate::Execute(CKTPMarkupObject* /*pSender*/, CKTPMarkupRoutedEventArgs* pArgs) {
  if (m_pDispatch == nullptr) return;
  // The object may drop the element (and with it this delegate) while it
  // runs: the call keeps its own reference.
  IDispatch* pDispatch = GetDispatch(TRUE);
  DISPPARAMS params = {nullptr, nullptr, 0, 0};
  VARIANT result;
  ::VariantInit(&result);
  const HRESULT hr = pDispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params,
                                       &result, nullptr, nullptr);
  if (SUCCEEDED(hr) && result.vt == VT_BOOL && result.boolVal == VARIANT_TRUE && pArgs) pArgs->SetHandled(TRUE);
  ::VariantClear(&result);
  pDispatch->Release();
}

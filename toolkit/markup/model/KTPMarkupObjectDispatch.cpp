// Placeholder automation of markup objects until the IDispatchEx part lands.
#include "toolkit/markup/model/KTPMarkupObject.h"

CKTPMarkupObjectAttachedPropertyDispCollection* KTPMarkupCreateAttachedPropertyDispCollection() { return nullptr; }
void KTPMarkupDeleteAttachedPropertyDispCollection(CKTPMarkupObjectAttachedPropertyDispCollection*) {}

STDMETHODIMP_(ULONG) CKTPMarkupObject::XDispatchEx::AddRef() {
  METHOD_PROLOGUE(CKTPMarkupObject, DispatchEx)
  return pThis->ExternalAddRef();
}
STDMETHODIMP_(ULONG) CKTPMarkupObject::XDispatchEx::Release() {
  METHOD_PROLOGUE(CKTPMarkupObject, DispatchEx)
  return pThis->ExternalRelease();
}
STDMETHODIMP CKTPMarkupObject::XDispatchEx::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPMarkupObject, DispatchEx)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                   UINT*) {
  return E_NOTIMPL;
}
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetDispID(BSTR, DWORD, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::InvokeEx(DISPID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                     IServiceProvider*) {
  return E_NOTIMPL;
}
STDMETHODIMP CKTPMarkupObject::XDispatchEx::DeleteMemberByName(BSTR, DWORD) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::DeleteMemberByDispID(DISPID) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetMemberProperties(DISPID, DWORD, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetMemberName(DISPID, BSTR*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetNextDispID(DWORD, DISPID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetNameSpaceParent(IUnknown**) { return E_NOTIMPL; }

// The IDispatchEx of every markup object: the members of its dispatch map,
// and, for a name that is no member but a registered tag, an attached-
// property object for that class on this object (el.Grid.Row).
#include <cwchar>

#include "platform/ole/OleException.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupAutomationBarrier.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

namespace {

// The object's own IDispatch (its dispatch map); property stores, made
// without automation, answer through the map walk directly.
HRESULT ownGetIDsOfNames(CKTPMarkupObject* pObject, REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                         DISPID* rgDispId) {
  // FALSE asks for the pointer without a reference, so there is nothing to release afterwards.
  if (IDispatch* pDispatch = pObject->GetIDispatch(FALSE))
    return pDispatch->GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
  // The map walk takes no riid, so the rule that this reserved argument must be IID_NULL is
  // enforced here.
  if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  return pObject->DispatchGetIDsOfNames(rgszNames, cNames, rgDispId);
}

HRESULT ownInvoke(CKTPMarkupObject* pObject, DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                  DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  if (IDispatch* pDispatch = pObject->GetIDispatch(FALSE))
    return pDispatch->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
  if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  return pObject->DispatchInvoke(dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}

// Resolves a name in two steps: the object's own members first, then the registered tags. A member
// therefore hides a tag of the same name. On each failure after the pointer check, *pid is left as
// DISPID_UNKNOWN.
HRESULT getDispID(CKTPMarkupObject* pObject, BSTR bstrName, DISPID* pid) {
  if (pid == nullptr) return E_POINTER;
  *pid = DISPID_UNKNOWN;
  // A NULL string is the empty name, which nothing has.
  if (bstrName == nullptr || *bstrName == L'\0') return DISP_E_MEMBERNOTFOUND;

  LPOLESTR names[1] = {bstrName};
  DISPID nDispID = DISPID_UNKNOWN;
  if (SUCCEEDED(ownGetIDsOfNames(pObject, IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &nDispID))) {
    *pid = nDispID;
    return S_OK;
  }

  CKTPMarkupType* pType = CKTPMarkupType::LookupTag(bstrName);
  if (pType == nullptr) return DISP_E_MEMBERNOTFOUND;
  // The table belongs to this object and is made by the first tag name asked of it. invokeEx later
  // looks the id up in the same table, so an attached id has to be used on the object that gave
  // it.
  CKTPMarkupObjectAttachedPropertyDispCollection* pTable = pObject->GetAttachedPropertyDispCollection(TRUE);
  if (pTable == nullptr) return E_OUTOFMEMORY;
  const int nAttached = KTPMarkupAttachedDispatchGetDispID(pTable, bstrName, pType);
  if (nAttached == -1) return E_FAIL;
  *pid = nAttached;
  return S_OK;
}

// A script's text argument longer than a markup value may hold is refused
// before any member sees it, whichever member it is for.
void CheckTextArguments(const DISPPARAMS* pdp) {
  if (pdp == nullptr || pdp->rgvarg == nullptr) return;
  for (UINT i = 0; i < pdp->cArgs; ++i) {
    const VARIANT* pArg = &pdp->rgvarg[i];
    // Scripts may pass a variable by reference, as a VARIANT pointing to another VARIANT; one such
    // level is followed to reach the text.
    if (pArg->vt == (VT_VARIANT | VT_BYREF) && pArg->pvarVal) pArg = pArg->pvarVal;
    // Text is recognised directly or by reference. Any other type, or a NULL reference, gives no
    // string and passes unchecked.
    BSTR bstr = pArg->vt == VT_BSTR ? pArg->bstrVal : pArg->vt == (VT_BSTR | VT_BYREF) && pArg->pbstrVal ? *pArg->pbstrVal : nullptr;
    // SysStringLen reads the stored length, so characters after an embedded null count as well. A
    // text of exactly kMaxLength characters passes; one more is refused. The refusal is an
    // exception, and both callers run this check inside KTPMarkupAutomationBarrier.
    if (bstr && ::SysStringLen(bstr) > static_cast<UINT>(CKTPMarkupString::kMaxLength))
      AfxThrowOleDispatchException(0, CKTPMarkupString::kTooLongMessage);
  }
}

// Tries the dispatch map first and turns to the attached names only when the map does not know the
// id.
HRESULT invokeEx(CKTPMarkupObject* pObject, DISPID id, LCID lcid, WORD wFlags, DISPPARAMS* pdp, VARIANT* pvarRes,
                 EXCEPINFO* pei) {
  DISPPARAMS none = {};
  // An empty parameter block stands in for NULL, so the calls and argument counts below can use
  // pdp without testing it.
  if (pdp == nullptr) pdp = &none;
  CheckTextArguments(pdp);
  const HRESULT hr = ownInvoke(pObject, id, IID_NULL, lcid, wFlags, pdp, pvarRes, pei, nullptr);
  if (SUCCEEDED(hr)) return hr;
  // Only an id the dispatch map does not answer can be an attached name: a
  // member's own failure (a bad index, a read-only property, a wrong
  // argument) reaches the caller as the member reported it.
  if (hr != DISP_E_MEMBERNOTFOUND) return hr;

  // An attached name can only be read, and the flags must match exactly: DISPATCH_PROPERTYGET is
  // 2, so a call that combines it with DISPATCH_METHOD, giving 3, is refused.
  if (wFlags != DISPATCH_PROPERTYGET) return DISP_E_MEMBERNOTFOUND;
  if (pdp->cArgs != 0 || pdp->cNamedArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (pvarRes == nullptr) return DISP_E_PARAMNOTFOUND;

  // FALSE, because a read must not create the table: if there is none, getDispID has given out no
  // attached id for this object and the lookup fails as an unknown member.
  const CKTPMarkupObjectAttachedPropertyDispCollection* pTable = pObject->GetAttachedPropertyDispCollection(FALSE);
  const CKTPMarkupObjectAttachedPropertyDispCollection::Data* pEntry = pTable != nullptr ? pTable->Lookup(id) : nullptr;
  if (pEntry == nullptr) return DISP_E_MEMBERNOTFOUND;

  // A new object on every read: it holds this object and the type.
  auto* pAttached = new CKTPMarkupObjectAttachedPropertyElementSO(pObject, pEntry->lpszName,
                                                                  static_cast<CKTPMarkupType*>(pEntry->pTarget));
  ::VariantClear(pvarRes);
  pvarRes->vt = VT_DISPATCH;
  // TRUE adds the reference that the VARIANT will own. The creator's reference is dropped only
  // afterwards, since releasing first would destroy the object; the caller ends up with the single
  // remaining reference.
  pvarRes->pdispVal = pAttached->GetIDispatch(TRUE);
  pAttached->InternalRelease();
  return S_OK;
}

}  // namespace

void CKTPMarkupObject::CheckWritable() {
  // SetNotSupported throws, so a setter that calls this first leaves before it has changed
  // anything.
  if (m_bFrozen) SetNotSupported();
}

// The interface part keeps no count of its own: METHOD_PROLOGUE_EX finds the enclosing object as
// pThis, and the reference is counted there.
STDMETHODIMP_(ULONG) CKTPMarkupObject::XDispatchEx::AddRef() {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPMarkupObject::XDispatchEx::Release() {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return pThis->ExternalRelease();
}

// Answered by the enclosing object, so a client can get from IDispatchEx to the object's other
// interfaces and back.
STDMETHODIMP CKTPMarkupObject::XDispatchEx::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetTypeInfoCount(UINT* pctinfo) {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return KTPBarrier("CKTPMarkupObject::GetTypeInfoCount", ktpBarrierCom, E_FAIL, [&]() -> HRESULT {
    if (IDispatch* pDispatch = pThis->GetIDispatch(FALSE)) return pDispatch->GetTypeInfoCount(pctinfo);
    // An object without its own IDispatch reports zero type descriptions, which agrees with
    // GetTypeInfo failing for it.
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  });
}

STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return KTPBarrier("CKTPMarkupObject::GetTypeInfo", ktpBarrierCom, E_FAIL, [&]() -> HRESULT {
    if (IDispatch* pDispatch = pThis->GetIDispatch(FALSE)) return pDispatch->GetTypeInfo(iTInfo, lcid, ppTInfo);
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
  });
}

// Finds members only. Tag names are resolved by GetDispID alone, so a client limited to plain
// IDispatch cannot reach attached properties.
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                          DISPID* rgDispId) {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return KTPBarrier("CKTPMarkupObject::GetIDsOfNames", ktpBarrierCom, E_FAIL,
                    [&]() -> HRESULT { return ownGetIDsOfNames(pThis, riid, rgszNames, cNames, lcid, rgDispId); });
}

STDMETHODIMP CKTPMarkupObject::XDispatchEx::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                                   DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                                   UINT* puArgErr) {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return KTPMarkupAutomationBarrier("CKTPMarkupObject::Invoke", pExcepInfo, [&]() -> HRESULT {
    // Invoke does not pass through invokeEx, so the text check is repeated here. Attached ids are
    // not looked up on this path either.
    CheckTextArguments(pDispParams);
    return ownInvoke(pThis, dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
  });
}

// The flags are ignored: asking for a case-sensitive match or for a missing name to be created
// changes nothing in the lookup.
STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetDispID(BSTR bstrName, DWORD, DISPID* pid) {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return KTPMarkupAutomationBarrier("CKTPMarkupObject::GetDispID", nullptr,
                                    [&]() -> HRESULT { return getDispID(pThis, bstrName, pid); });
}

// The caller's service provider is not used. IDispatchEx has no argument-error output, so invokeEx
// passes NULL for it to the member call.
STDMETHODIMP CKTPMarkupObject::XDispatchEx::InvokeEx(DISPID id, LCID lcid, WORD wFlags, DISPPARAMS* pdp,
                                                     VARIANT* pvarRes, EXCEPINFO* pei, IServiceProvider*) {
  METHOD_PROLOGUE_EX(CKTPMarkupObject, DispatchEx)
  return KTPMarkupAutomationBarrier("CKTPMarkupObject::InvokeEx", pei,
                                    [&]() -> HRESULT { return invokeEx(pThis, id, lcid, wFlags, pdp, pvarRes, pei); });
}

// The set of members is fixed by the dispatch map and the registered tags, so a script cannot
// delete one.
STDMETHODIMP CKTPMarkupObject::XDispatchEx::DeleteMemberByName(BSTR, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CKTPMarkupObject::XDispatchEx::DeleteMemberByDispID(DISPID) { return E_NOTIMPL; }

STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetMemberProperties(DISPID, DWORD, DWORD* pgrfdex) {
  // Here and in the methods below, the output is set to an empty value before the failure is
  // returned, so a caller that reads it anyway does not find an uninitialised one.
  if (pgrfdex != nullptr) *pgrfdex = 0;
  return E_NOTIMPL;
}

STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetMemberName(DISPID, BSTR* pbstrName) {
  if (pbstrName != nullptr) *pbstrName = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetNextDispID(DWORD, DISPID, DISPID* pid) {
  // No first id is ever given, so a script that enumerates the object's members gets none.
  if (pid != nullptr) *pid = DISPID_UNKNOWN;
  return E_NOTIMPL;
}

STDMETHODIMP CKTPMarkupObject::XDispatchEx::GetNameSpaceParent(IUnknown** ppunk) {
  if (ppunk != nullptr) *ppunk = nullptr;
  return E_NOTIMPL;
}

// Creation and deletion are plain functions because the object's header only forward-declares the
// table class, while new and delete need its full definition.
CKTPMarkupObjectAttachedPropertyDispCollection* KTPMarkupCreateAttachedPropertyDispCollection() {
  return new CKTPMarkupObjectAttachedPropertyDispCollection();
}

void KTPMarkupDeleteAttachedPropertyDispCollection(CKTPMarkupObjectAttachedPropertyDispCollection* pCollection) {
  // The object's destructor passes NULL when no table was made; deleting NULL does nothing.
  delete pCollection;
}

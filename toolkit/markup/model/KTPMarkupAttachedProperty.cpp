/*
 * Lets a script read and write one class's properties on one element through an automation object
 * with IDispatchEx. GetDispID resolves a name against the class's registered properties and
 * records it in the object's own table; InvokeEx takes the DISPID back to the property, so a name
 * has to be asked for before it can be invoked. A read asks the current value object for its
 * default member, while a write goes into a changed copy that becomes the element's local value.
 * The name table and the cast of automation arguments are free functions that other classes can
 * use.
 */
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"

#include <cwchar>
#include <memory>
#include <new>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupAutomationBarrier.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/model/KTPMarkupProperties.h"
#include "toolkit/markup/model/KTPMarkupType.h"

// ---- the DISPID tables --------------------------------------------------------

CKTPMarkupObjectAttachedPropertyDispCollection::CKTPMarkupObjectAttachedPropertyDispCollection() {
  // Most objects never see a script: the buckets come with the first name.
  m_mapNames.InitHashTable(17, FALSE);
  m_mapDispIDs.InitHashTable(17, FALSE);
}

CKTPMarkupObjectAttachedPropertyDispCollection::~CKTPMarkupObjectAttachedPropertyDispCollection() {
  POSITION pos = m_mapNames.GetStartPosition();
  while (pos != nullptr) {
    UINT nHash = 0;
    CDataList* pList = nullptr;
    m_mapNames.GetNextAssoc(pos, nHash, pList);
    // GetNext moves posData on before the name is freed, and the nodes go with the list. The
    // DISPID table needs no walk of its own: its pointers lead to the entries in these same lists.
    for (POSITION posData = pList->GetHeadPosition(); posData != nullptr;) delete[] pList->GetNext(posData).lpszName;
    delete pList;
  }
  m_mapNames.RemoveAll();
  m_mapDispIDs.RemoveAll();
}

const CKTPMarkupObjectAttachedPropertyDispCollection::Data* CKTPMarkupObjectAttachedPropertyDispCollection::Lookup(
    DISPID nDispID) const {
  Data* pData = nullptr;
  return m_mapDispIDs.Lookup(nDispID, pData) ? pData : nullptr;
}

int KTPMarkupAttachedDispatchGetDispID(CKTPMarkupObjectAttachedPropertyDispCollection* pTable, LPCWSTR lpszName,
                                       CKTPMarkupObject* pTarget) {
  using Data = CKTPMarkupObjectAttachedPropertyDispCollection::Data;
  using CDataList = CKTPMarkupObjectAttachedPropertyDispCollection::CDataList;
  if (pTable == nullptr || lpszName == nullptr) return -1;

  // The map is keyed by the hash, not by the name, so different names with one hash share a list
  // and the comparison below tells them apart. pList stays NULL when the hash has no list yet; a
  // list that lacks the name is reused for the new entry.
  const UINT nHash = HashKey<LPCWSTR>(lpszName);
  CDataList* pList = nullptr;
  if (pTable->m_mapNames.Lookup(nHash, pList)) {
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
      const Data& data = pList->GetNext(pos);
      if (std::wcscmp(data.lpszName, lpszName) == 0) return data.nDispID;
    }
  }

  std::unique_ptr<CDataList> pNewList;
  if (pList == nullptr) {
    pNewList.reset(new CDataList(10));
    pList = pNewList.get();
  }
  const size_t nLength = std::wcslen(lpszName);
  std::unique_ptr<wchar_t[]> pName(new (std::nothrow) wchar_t[nLength + 1]);
  if (!pName) return -1;  // the new list goes with pNewList
  std::wmemcpy(pName.get(), lpszName, nLength + 1);

  if (pNewList) {
    pTable->m_mapNames.SetAt(nHash, pList);
    pNewList.release();  // the table owns it now, empty or not
  }
  // The first name gets 0x10000000, the next new one 0x10000001. The counter moves at the very
  // end, when both tables hold the entry, so a failed insertion uses up no number.
  const int nDispID = pTable->m_nNextDispID;
  // The entry takes the raw pointer while pName still owns the copy: if AddTail throws, pName
  // frees it, and once AddTail succeeds the list's entry is the owner.
  POSITION pos = pList->AddTail(Data{pName.get(), nDispID, pTarget});
  pName.release();
  try {
    // The DISPID table stores the address of the entry inside its list node. CList does not move
    // nodes when others are added, so the address holds for as long as the entry exists.
    pTable->m_mapDispIDs.SetAt(nDispID, &pList->GetAt(pos));
  } catch (...) {
    // A name without a DISPID entry would answer a DISPID nothing finds.
    delete[] pList->GetAt(pos).lpszName;
    pList->RemoveAt(pos);
    throw;
  }
  ++pTable->m_nNextDispID;
  return nDispID;
}

// ---- the attached-property object ---------------------------------------------

IMPLEMENT_DYNAMIC(CKTPMarkupObjectAttachedPropertyElementSO, CKTPCmdTarget)

BEGIN_INTERFACE_MAP(CKTPMarkupObjectAttachedPropertyElementSO, CKTPCmdTarget)
  INTERFACE_PART(CKTPMarkupObjectAttachedPropertyElementSO, IID_IDispatchEx, DispatchEx)
END_INTERFACE_MAP()

CKTPMarkupObjectAttachedPropertyElementSO::CKTPMarkupObjectAttachedPropertyElementSO(CKTPMarkupObject* pOwner,
                                                                                     LPCWSTR lpszClassName,
                                                                                     CKTPMarkupType* pClassType) {
  // Sets up the base class's IDispatch, to which the type information methods, GetIDsOfNames and
  // Invoke below hand their calls.
  EnableAutomation();
  if (lpszClassName != nullptr) {
    const size_t nLength = std::wcslen(lpszClassName);
    m_lpszClassName = new wchar_t[nLength + 1];
    std::wmemcpy(m_lpszClassName, lpszClassName, nLength + 1);
  }
  // A script can keep this object after dropping the element, so the element and the type are both
  // held until the destructor. Either may be NULL; the core methods then answer
  // DISP_E_MEMBERNOTFOUND.
  m_pOwner = pOwner;
  if (m_pOwner != nullptr) m_pOwner->AddRef();
  m_pClassType = pClassType;
  if (m_pClassType != nullptr) m_pClassType->AddRef();
}

// The DISPID table is a member and is destroyed after this body, when the type may already be
// gone. That works because its destructor frees names and lists and does not touch the uncounted
// targets.
CKTPMarkupObjectAttachedPropertyElementSO::~CKTPMarkupObjectAttachedPropertyElementSO() {
  if (m_pClassType != nullptr) m_pClassType->Release();
  if (m_pOwner != nullptr) m_pOwner->Release();
  delete[] m_lpszClassName;
}

HRESULT CKTPMarkupObjectAttachedPropertyElementSO::GetDispIDCore(BSTR bstrName, DISPID* pid) {
  if (bstrName == nullptr || pid == nullptr) return E_POINTER;
  *pid = DISPID_UNKNOWN;
  if (m_pClassType == nullptr) return DISP_E_MEMBERNOTFOUND;
  // The class's own properties and those of its bases; "x:Name" finds Name.
  CKTPMarkupDependencyProperty* pProperty = CKTPMarkupDependencyProperty::FindProperty(m_pClassType, bstrName);
  if (pProperty == nullptr) return DISP_E_MEMBERNOTFOUND;
  // The table is keyed by the name as written. A first request for Row gets 0x10000000 and a
  // second one gets the same; x:Name and Name make two entries with two DISPIDs for one property.
  const int nDispID = KTPMarkupAttachedDispatchGetDispID(&m_dispCollection, bstrName, pProperty);
  if (nDispID == -1) return E_FAIL;
  *pid = nDispID;
  return S_OK;
}

HRESULT CKTPMarkupObjectAttachedPropertyElementSO::InvokeExCore(DISPID id, WORD wFlags, DISPPARAMS* pdp,
                                                                VARIANT* pvarRes, EXCEPINFO* pei) {
  // Every table counts from 0x10000000, so a DISPID has meaning only for the object that issued
  // it.
  const CKTPMarkupObjectAttachedPropertyDispCollection::Data* pEntry = m_dispCollection.Lookup(id);
  if (pEntry == nullptr || m_pOwner == nullptr) return DISP_E_MEMBERNOTFOUND;
  // The cast holds because GetDispIDCore fills this table, and the targets it stores are
  // properties.
  auto* pProperty = static_cast<CKTPMarkupDependencyProperty*>(pEntry->pTarget);

  // A property without a current value can be neither read nor written here.
  CKTPMarkupObject* pValue = m_pOwner->GetValue(pProperty);
  if (pValue == nullptr) return DISP_E_MEMBERNOTFOUND;
  // The value may be the owner's local value, which a write replaces: it
  // stays alive until the change has been told.
  pValue->AddRef();
  CKTPMarkupAutoPtr<CKTPMarkupObject> holdValue(pValue);

  if (wFlags == DISPATCH_PROPERTYGET) {
    if (pdp != nullptr && (pdp->cArgs != 0 || pdp->cNamedArgs != 0)) return DISP_E_BADPARAMCOUNT;
    if (pvarRes == nullptr) return DISP_E_PARAMNOTOPTIONAL;
    ::VariantClear(pvarRes);
    // The read takes no arguments and goes to the value object's default member, DISPID_VALUE. The
    // script receives what that member returns, not the value object itself.
    DISPPARAMS none = {};
    return pValue->DispatchInvoke(DISPID_VALUE, DISPATCH_PROPERTYGET, &none, pvarRes, pei, nullptr);
  }
  if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) return WriteValue(pProperty, pValue, pdp, pei);
  return DISP_E_MEMBERNOTFOUND;
}

// The value read may be shared: the property's default (one object for every
// element), a style's value, an ancestor's inherited value, or one object
// that markup set on many elements. Changing it in place would change all of
// them, and none would be told. So the write goes into a copy of the value,
// which becomes the owner's local value; SetValue then tells the owner (and,
// for an inheriting property, its descendants) once, with the old value and
// the copy. A write that leaves the value as it was stores and tells nothing.
HRESULT CKTPMarkupObjectAttachedPropertyElementSO::WriteValue(CKTPMarkupDependencyProperty* pProperty,
                                                              CKTPMarkupObject* pValue, DISPPARAMS* pdp,
                                                              EXCEPINFO* pei) {
  if (pdp == nullptr) return DISP_E_PARAMNOTOPTIONAL;
  // A store made before the property was registered has no slot for it: the
  // write could not be kept, so it is refused rather than dropped.
  const CKTPMarkupProperties* pStore = m_pOwner->GetProperties();
  if (pStore != nullptr && !pStore->HasSlot(pProperty)) return DISP_E_MEMBERNOTFOUND;

  CKTPMarkupType* pType = pValue->GetType();
  if (pType == nullptr) return E_UNEXPECTED;  // the engine is shut down
  CKTPMarkupContext* pContext = m_pOwner->GetMarkupContext();
  CKTPMarkupAutoPtr<CKTPMarkupObject> pCopy(pContext != nullptr ? pContext->CreateMarkupObject(pType)
                                                                : pType->CreateObject(nullptr));
  if (!pCopy) return E_OUTOFMEMORY;

  // The copy takes the value's own value first, then the caller's write.
  VARIANT varCurrent;
  ::VariantInit(&varCurrent);
  DISPPARAMS none = {};
  HRESULT hr = pValue->DispatchInvoke(DISPID_VALUE, DISPATCH_PROPERTYGET, &none, &varCurrent, pei, nullptr);
  if (FAILED(hr)) return hr;
  // An automation put passes the new value as an argument named DISPID_PROPERTYPUT, hence one
  // argument and one named argument. The caller's pdp is forwarded unchanged below, so judging its
  // form is left to the copy.
  DISPID nPut = DISPID_PROPERTYPUT;
  DISPPARAMS put = {&varCurrent, &nPut, 1, 1};
  hr = pCopy->DispatchInvoke(DISPID_VALUE, DISPATCH_PROPERTYPUT, &put, nullptr, pei, nullptr);
  ::VariantClear(&varCurrent);
  if (FAILED(hr)) return hr;
  // Take a shared value of 0 and a script that writes 2: the copy was first set to 0, this call
  // makes it 2, and the shared object still holds 0. If the copy refuses the argument, pCopy drops
  // it and the owner has not been touched.
  hr = pCopy->DispatchInvoke(DISPID_VALUE, DISPATCH_PROPERTYPUT, pdp, nullptr, pei, nullptr);
  if (FAILED(hr)) return hr;

  // Detach gives the copy's reference to SetValue, so pCopy does not release it on return.
  m_pOwner->SetValue(pProperty, pCopy.Detach());
  return S_OK;
}

// ---- its IDispatchEx ----------------------------------------------------------

STDMETHODIMP_(ULONG) CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::AddRef() {
  // The interface is a nested part without a reference count of its own. The macro finds the
  // enclosing object, pThis, from the part's offset, and the External calls go to the outer object
  // when there is one.
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::Release() {
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return pThis->ExternalRelease();
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetTypeInfoCount(UINT* pctinfo) {
  // GetIDispatch(FALSE) lends the base IDispatch without adding a reference, so there is none to
  // release afterwards.
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return KTPBarrier("CKTPMarkupObjectAttachedPropertyElementSO::GetTypeInfoCount", ktpBarrierCom, E_FAIL,
                    [&]() -> HRESULT { return pThis->GetIDispatch(FALSE)->GetTypeInfoCount(pctinfo); });
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetTypeInfo(UINT iTInfo, LCID lcid,
                                                                                 ITypeInfo** ppTInfo) {
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return KTPBarrier("CKTPMarkupObjectAttachedPropertyElementSO::GetTypeInfo", ktpBarrierCom, E_FAIL,
                    [&]() -> HRESULT { return pThis->GetIDispatch(FALSE)->GetTypeInfo(iTInfo, lcid, ppTInfo); });
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames,
                                                                                   UINT cNames, LCID lcid,
                                                                                   DISPID* rgDispId) {
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return KTPBarrier(
      "CKTPMarkupObjectAttachedPropertyElementSO::GetIDsOfNames", ktpBarrierCom, E_FAIL,
      [&]() -> HRESULT { return pThis->GetIDispatch(FALSE)->GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId); });
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid,
                                                                            WORD wFlags, DISPPARAMS* pDispParams,
                                                                            VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                                                            UINT* puArgErr) {
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return KTPMarkupAutomationBarrier("CKTPMarkupObjectAttachedPropertyElementSO::Invoke", pExcepInfo, [&]() -> HRESULT {
    return pThis->GetIDispatch(FALSE)->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo,
                                              puArgErr);
  });
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetDispID(BSTR bstrName, DWORD, DISPID* pid) {
  // The flags are not looked at, so fdexNameEnsure creates nothing: a name that is no registered
  // property fails. There is no EXCEPINFO to fill here, so a class-library exception comes back as
  // its own error code.
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return KTPMarkupAutomationBarrier("CKTPMarkupObjectAttachedPropertyElementSO::GetDispID", nullptr,
                                    [&]() -> HRESULT { return pThis->GetDispIDCore(bstrName, pid); });
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::InvokeEx(DISPID id, LCID, WORD wFlags,
                                                                              DISPPARAMS* pdp, VARIANT* pvarRes,
                                                                              EXCEPINFO* pei, IServiceProvider*) {
  METHOD_PROLOGUE_EX(CKTPMarkupObjectAttachedPropertyElementSO, DispatchEx)
  return KTPMarkupAutomationBarrier("CKTPMarkupObjectAttachedPropertyElementSO::InvokeEx", pei,
                                    [&]() -> HRESULT { return pThis->InvokeExCore(id, wFlags, pdp, pvarRes, pei); });
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::DeleteMemberByName(BSTR, DWORD) {
  return E_NOTIMPL;
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::DeleteMemberByDispID(DISPID) { return E_NOTIMPL; }

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetMemberProperties(DISPID, DWORD,
                                                                                         DWORD* pgrfdex) {
  // From here on the refusing methods still give their output a defined value, so a caller that
  // reads it despite the failure finds zero, NULL or DISPID_UNKNOWN.
  if (pgrfdex != nullptr) *pgrfdex = 0;
  return E_NOTIMPL;
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetMemberName(DISPID, BSTR* pbstrName) {
  if (pbstrName != nullptr) *pbstrName = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetNextDispID(DWORD, DISPID, DISPID* pid) {
  if (pid != nullptr) *pid = DISPID_UNKNOWN;
  return E_NOTIMPL;
}

STDMETHODIMP CKTPMarkupObjectAttachedPropertyElementSO::XDispatchEx::GetNameSpaceParent(IUnknown** ppunk) {
  if (ppunk != nullptr) *ppunk = nullptr;
  return E_NOTIMPL;
}

// ---- casts of automation arguments --------------------------------------------

CKTPMarkupObject* KTPMarkupDispatchCast(const CKTPMarkupType* pType, IUnknown* pUnknown, BOOL bAddRef) {
  if (pUnknown == nullptr) return nullptr;
  CCmdTarget* pTarget = CKTPCmdTarget::FromIUnknown(pUnknown);
  CKTPMarkupObject* pObject = pTarget != nullptr ? DYNAMIC_DOWNCAST(CKTPMarkupObject, pTarget) : nullptr;
  // The throw does not return, so pObject is valid from here on. Callers need a barrier such as
  // KTPMarkupAutomationBarrier around them to turn it into a failed automation call.
  if (pObject == nullptr) AfxThrowOleException(E_INVALIDARG);
  if (!pObject->IsKindOfType(pType)) return nullptr;
  // Without bAddRef the pointer is borrowed and good only while something else holds the object. A
  // type mismatch has returned before this line, so no reference is added for it.
  if (bAddRef) pObject->AddRef();
  return pObject;
}

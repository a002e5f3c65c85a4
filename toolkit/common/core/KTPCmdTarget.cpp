/*
 * Leads a COM pointer back to the command target behind it. FromIUnknown asks for the provider
 * interface, whose nested part finds its enclosing object by offset (METHOD_PROLOGUE). The part
 * has no count of its own: the External calls use the object's, or the outer unknown's when
 * aggregated.
 */
#include "toolkit/common/core/KTPCmdTarget.h"

#include <oaidl.h>

const IID IID_IKTPCmdTargetProvider = {0x1965CF4C, 0x7BE1, 0x4E09, {0x94, 0xB4, 0xDC, 0xEF, 0x78, 0xB1, 0x6D, 0x04}};

IMPLEMENT_DYNAMIC(CKTPCmdTarget, CCmdTarget)

BEGIN_INTERFACE_MAP(CKTPCmdTarget, CCmdTarget)
  INTERFACE_PART(CKTPCmdTarget, IID_IKTPCmdTargetProvider, CmdTargetProvider)
END_INTERFACE_MAP()

STDMETHODIMP_(ULONG) CKTPCmdTarget::XCmdTargetProvider::AddRef() {
  METHOD_PROLOGUE(CKTPCmdTarget, CmdTargetProvider)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPCmdTarget::XCmdTargetProvider::Release() {
  METHOD_PROLOGUE(CKTPCmdTarget, CmdTargetProvider)
  return pThis->ExternalRelease();
}

STDMETHODIMP CKTPCmdTarget::XCmdTargetProvider::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPCmdTarget, CmdTargetProvider)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

CCmdTarget* STDMETHODCALLTYPE CKTPCmdTarget::XCmdTargetProvider::GetCmdTarget() {
  METHOD_PROLOGUE(CKTPCmdTarget, CmdTargetProvider)
  return pThis;
}

CCmdTarget* CKTPCmdTarget::FromIUnknown(IUnknown* pUnknown) {
  if (!pUnknown) return nullptr;
  IKTPCmdTargetProvider* pProvider = nullptr;
  if (SUCCEEDED(pUnknown->QueryInterface(IID_IKTPCmdTargetProvider, reinterpret_cast<void**>(&pProvider))) &&
      pProvider) {
    CCmdTarget* pTarget = pProvider->GetCmdTarget();
    // Gives back the reference QueryInterface added, so the target is returned uncounted; the
    // caller's own reference must keep it alive.
    pProvider->Release();
    return pTarget;
  }
  IDispatch* pDispatch = nullptr;
  if (SUCCEEDED(pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch))) && pDispatch) {
    // Null for a dispatch pointer that the class library did not implement, such as another
    // program's object.
    CCmdTarget* pTarget = CCmdTarget::FromIDispatch(pDispatch);
    pDispatch->Release();
    return pTarget;
  }
  return nullptr;
}

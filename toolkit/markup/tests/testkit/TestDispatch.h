#pragma once
// The automation plumbing of the tests' stand-in objects (script functions,
// host objects, callbacks): IUnknown and IDispatch without type information,
// with a plain reference count. The objects live on the stack, so the count
// only shows whether the references others took are balanced. A subclass
// answers GetIDsOfNames (no names here) and Invoke.
#include <windows.h>
#include <oaidl.h>

class CTestDispatch : public IDispatch {
 public:
  virtual ~CTestDispatch() = default;
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_nRefs; }
  STDMETHODIMP GetTypeInfoCount(UINT* pn) override {
    *pn = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }

  ULONG m_nRefs = 1;
};

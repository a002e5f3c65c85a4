#pragma once
// CEnumVariantArray: the automation enumerator ("_NewEnum", IEnumVARIANT)
// over a markup collection, delivering each item as VT_DISPATCH with a
// reference of its own.
//
// The enumerator holds a reference of the collection, so a script that
// keeps an enumerator after dropping the collection reads nothing freed.
// It reads the collection's count on every call: items removed meanwhile
// are simply not delivered. "Skip" past the end leaves it on the last item
// (on the first of an empty collection), never before the first. Its
// methods raise nothing into their caller. One thread, the collection's.
//
// TCollection offers GetCount(), GetItem(int) (a markup object or NULL),
// AddRef() and Release().

#include <windows.h>
#include <oaidl.h>

#include <new>

#include "toolkit/common/core/KTPBarrier.h"

template <class TCollection>
class CEnumVariantArray final : public IEnumVARIANT {
 public:
  // Count 1, owned by the caller; adds a reference to the collection.
  CEnumVariantArray(TCollection* pCollection, LONG nIndex) : m_nIndex(nIndex), m_pCollection(pCollection) {
    m_pCollection->AddRef();
  }
  CEnumVariantArray(const CEnumVariantArray&) = delete;
  CEnumVariantArray& operator=(const CEnumVariantArray&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IEnumVARIANT)) {
      *ppv = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override {
    const LONG n = ::InterlockedIncrement(&m_nRefCount);
    return n < 0 ? 0 : static_cast<ULONG>(n);
  }
  STDMETHODIMP_(ULONG) Release() override {
    if (m_nRefCount <= 0) return 0;
    const LONG n = ::InterlockedDecrement(&m_nRefCount);
    if (n == 0) delete this;
    return n < 0 ? 0 : static_cast<ULONG>(n);
  }

  STDMETHODIMP Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override {
    return KTPBarrier("CEnumVariantArray::Next", ktpBarrierCom, E_FAIL, [&]() -> HRESULT {
      if (pCeltFetched) *pCeltFetched = 0;
      if (celt == 0) return S_OK;
      if (rgVar == nullptr) return E_POINTER;
      if (m_nIndex < 0) m_nIndex = 0;
      ULONG nDelivered = 0;
      while (nDelivered < celt && m_nIndex < m_pCollection->GetCount()) {
        auto* pItem = m_pCollection->GetItem(m_nIndex++);
        VARIANT& v = rgVar[nDelivered];
        ::VariantInit(&v);
        if (pItem == nullptr) continue;
        v.vt = VT_DISPATCH;
        v.pdispVal = pItem->GetIDispatch(TRUE);
        ++nDelivered;
      }
      if (pCeltFetched) *pCeltFetched = nDelivered;
      return nDelivered == celt ? S_OK : S_FALSE;
    });
  }
  STDMETHODIMP Skip(ULONG celt) override {
    const LONGLONG nCount = m_pCollection->GetCount();
    if (static_cast<LONGLONG>(m_nIndex) + celt < nCount) {
      m_nIndex += static_cast<LONG>(celt);
      return S_OK;
    }
    // On the last item; an empty collection has none, and an index before
    // the first would be read by Next.
    m_nIndex = nCount > 0 ? static_cast<LONG>(nCount - 1) : 0;
    return S_FALSE;
  }
  STDMETHODIMP Reset() override {
    m_nIndex = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumVARIANT** ppEnum) override {
    if (ppEnum == nullptr) return E_POINTER;
    *ppEnum = new (std::nothrow) CEnumVariantArray(m_pCollection, m_nIndex);
    return *ppEnum ? S_OK : E_OUTOFMEMORY;
  }

  LONG GetIndex() const { return m_nIndex; }

 private:
  ~CEnumVariantArray() { m_pCollection->Release(); }

  LONG m_nIndex;
  TCollection* m_pCollection;
  volatile LONG m_nRefCount = 1;
};

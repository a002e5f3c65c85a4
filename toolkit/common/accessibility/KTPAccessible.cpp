/*
 * Presents a control to accessibility clients through two layers of COM objects. LresultFromObject
 * gives the client a proxy; a call on it goes through Target() to the owner's interface, and the
 * embedded XAccessible passes such calls on to the control's own methods inside an exception
 * barrier. Proxy and control share a small counted block with a pointer to the owner. The
 * control's destructor clears that pointer, so a proxy can outlive the control and then reports
 * itself disconnected. The oleacc and user32 functions are looked up on first use, and a failure
 * is remembered.
 */
#include "toolkit/common/accessibility/KTPAccessible.h"

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/system/KTPSystemLibrary.h"

namespace {

// Marks a module whose binding failed, as distinct from null, which means not tried yet. It is not
// a real module handle and must not reach GetProcAddress or FreeLibrary.
HMODULE const kBindingFailed = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(-1));

}  // namespace

// ---- CKTPAccessible ---------------------------------------------------------

CKTPAccessible::CKTPAccessible() : m_pfnLoadLibrary(&KTPLoadSystemLibrary) {}

// Makes the block on first demand with a count of 1, which belongs to the control itself and is
// given back in the destructor. Each proxy adds its own.
KTPACCESSIBLEBLOCK* CKTPAccessible::GetAccessibleBlock() const {
  if (m_pBlock == nullptr) m_pBlock = new KTPACCESSIBLEBLOCK{const_cast<CKTPAccessible*>(this), 1};
  return m_pBlock;
}

CKTPAccessible::~CKTPAccessible() {
  // Proxies that clients still hold see the owner gone from here on.
  if (m_pBlock != nullptr) m_pBlock->pOwner = nullptr;
  // Gives back only the control's count; the block stays while a proxy still needs to read the
  // cleared owner pointer.
  ReleaseBlock(m_pBlock);
  m_pBlock = nullptr;
  if (m_hOleacc != nullptr && m_hOleacc != kBindingFailed) ::FreeLibrary(m_hOleacc);
}

// The last holder frees the block, whether control or proxy. With two proxies the count is 3;
// destroying the control leaves 2, and the proxies' destructors bring it to 1 and then 0, where it
// is deleted. Null is accepted because a control that never made a proxy may have no block.
void CKTPAccessible::ReleaseBlock(KTPACCESSIBLEBLOCK* pBlock) {
  if (pBlock != nullptr && --pBlock->nRefs == 0) delete pBlock;
}

// Default answers: E_NOTIMPL tells the client that the property is not supported, and the out
// arguments are left untouched.
HRESULT CKTPAccessible::GetAccessibleParent(IDispatch**) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleChildCount(long*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleChild(VARIANT, IDispatch**) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleName(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleValue(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleDescription(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleRole(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleState(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleHelpTopic(BSTR*, VARIANT, long*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::GetAccessibleKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }

// Nothing has the focus or is selected. The out VARIANT is emptied: a client
// (or the marshaller carrying the answer across processes) reads it on
// S_FALSE, and an uninitialised one would hand it garbage.
HRESULT CKTPAccessible::GetAccessibleFocus(VARIANT* pvarChild) {
  if (pvarChild != nullptr) pvarChild->vt = VT_EMPTY;
  return S_FALSE;
}
HRESULT CKTPAccessible::GetAccessibleSelection(VARIANT* pvarChildren) {
  if (pvarChildren != nullptr) pvarChildren->vt = VT_EMPTY;
  return S_FALSE;
}

HRESULT CKTPAccessible::GetAccessibleDefaultAction(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::AccessibleSelect(long, VARIANT) { return E_NOTIMPL; }
HRESULT CKTPAccessible::AccessibleLocation(long*, long*, long*, long*, VARIANT) { return E_NOTIMPL; }
HRESULT CKTPAccessible::AccessibleNavigate(long, VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::AccessibleHitTest(long, long, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTPAccessible::AccessibleDoDefaultAction(VARIANT) { return E_NOTIMPL; }
HRESULT CKTPAccessible::PutAccessibleName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CKTPAccessible::PutAccessibleValue(VARIANT, BSTR) { return E_NOTIMPL; }
// With no command target, XAccessible offers no interfaces through QueryInterface, and its AddRef
// and Release return a constant 1.
CCmdTarget* CKTPAccessible::GetCmdTarget() { return nullptr; }

IAccessible* CKTPAccessible::CreateAccessibleProxy() {
  KTPACCESSIBLEBLOCK* pBlock = GetAccessibleBlock();
  // This count is for the new proxy, whose destructor gives it back through ReleaseBlock.
  ++pBlock->nRefs;
  return new CKTPAccessibleProxy(pBlock);
}

// Resolves one oleacc function into the caller's slot, loading the library the first time. The
// slot keeps the address, so later calls skip the lookup. The loaded module is kept until the
// destructor frees it, since the stored addresses point into it.
FARPROC CKTPAccessible::BindOleacc(FARPROC* ppfn, LPCSTR lpszName) {
  if (m_hOleacc == kBindingFailed) return nullptr;
  if (m_hOleacc == nullptr) {
    // A null loader pointer is treated like a failed load.
    m_hOleacc = m_pfnLoadLibrary ? m_pfnLoadLibrary(L"oleacc.dll") : nullptr;
    if (m_hOleacc == nullptr) {
      m_hOleacc = kBindingFailed;
      return nullptr;
    }
  }
  if (*ppfn == nullptr) {
    *ppfn = ::GetProcAddress(m_hOleacc, lpszName);
    if (*ppfn == nullptr) {
      // Neither function is tried again for this control.
      ::FreeLibrary(m_hOleacc);
      m_hOleacc = kBindingFailed;
      // Both slots are cleared, even if the other function had been found, because its address
      // belonged to the library just freed.
      m_pfnLresultFromObject = nullptr;
      m_pfnAccessibleObjectFromWindow = nullptr;
    }
  }
  return *ppfn;
}

LRESULT CKTPAccessible::LresultFromObject(WPARAM wParam) {
  IAccessible* pProxy = CreateAccessibleProxy();
  // This stays the answer when the function cannot be bound; the proxy is released below in either
  // case.
  LRESULT lResult = E_FAIL;
  if (auto pfn = reinterpret_cast<LresultFromObjectFn>(BindOleacc(&m_pfnLresultFromObject, "LresultFromObject"))) {
    lResult = pfn(IID_IAccessible, wParam, pProxy);
  }
  // The client holds the proxy through the references LresultFromObject took.
  pProxy->Release();
  return lResult;
}

HRESULT CKTPAccessible::AccessibleObjectFromWindow(HWND hWnd, DWORD dwObjectID, REFIID riid, void** ppvObject) {
  auto pfn = reinterpret_cast<AccessibleObjectFromWindowFn>(
      BindOleacc(&m_pfnAccessibleObjectFromWindow, "AccessibleObjectFromWindow"));
  // Returns before the call, so *ppvObject is not written when binding fails.
  if (pfn == nullptr) return E_FAIL;
  return pfn(hWnd, dwObjectID, riid, ppvObject);
}

// Raises a system event through user32's NotifyWinEvent. If the module or the function cannot be
// found, the failure mark makes this and later events do nothing, and the caller is not told.
void CKTPAccessible::AccessibleNotifyWinEvent(DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild) {
  if (m_hUser32 == kBindingFailed) return;
  // This handle adds no reference to the module, which is why the destructor frees oleacc but not
  // user32.
  if (m_hUser32 == nullptr) m_hUser32 = ::GetModuleHandleW(L"user32.dll");
  if (m_hUser32 == nullptr) {
    m_hUser32 = kBindingFailed;
    return;
  }
  if (m_pfnNotifyWinEvent == nullptr) {
    m_pfnNotifyWinEvent = ::GetProcAddress(m_hUser32, "NotifyWinEvent");
    if (m_pfnNotifyWinEvent == nullptr) {
      m_hUser32 = kBindingFailed;
      return;
    }
  }
  reinterpret_cast<NotifyWinEventFn>(m_pfnNotifyWinEvent)(dwEvent, hWnd, idObject, idChild);
}

// Turns a client's child VARIANT into a number: an empty one gives 0, the standard id of the
// object itself, and a VT_I4 holding 3 gives 3. Unsupported types and null references give -1. A
// VARIANT that itself holds -1 gives the same result, so callers cannot tell the two apart.
long CKTPAccessible::GetChildIndex(const VARIANT* pVariant) {
  // A VT_BYREF|VT_VARIANT may point back at itself (or round a loop): the
  // chain is followed a few steps only.
  for (int nDepth = 0; pVariant != nullptr && nDepth <= kMaxVariantNesting; ++nDepth) {
    switch (pVariant->vt) {
      case VT_EMPTY:
        return 0;
      case VT_I2:
        return pVariant->iVal;
      case VT_I4:
        return pVariant->lVal;
      case VT_BYREF | VT_I2:
        return pVariant->piVal ? *pVariant->piVal : -1;
      case VT_BYREF | VT_I4:
        return pVariant->plVal ? *pVariant->plVal : -1;
      case VT_BYREF | VT_VARIANT:
        // A null pointer here ends the loop at its condition and gives -1. So does a chain still
        // unresolved at the limit: if the limit were 2, depths 0, 1 and 2 would be examined and a
        // third reference would not be followed.
        pVariant = pVariant->pvarVal;
        continue;
      default:
        return -1;
    }
  }
  return -1;
}

// ---- CKTPAccessible::XAccessible --------------------------------------------

// Every method is a COM boundary: the control's own code runs behind it, and
// what it raises comes back as E_FAIL (E_OUTOFMEMORY for memory), never as an
// exception in the client's frames (a screen reader's, or the marshaller's).
STDMETHODIMP CKTPAccessible::XAccessible::QueryInterface(REFIID riid, void** ppvObject) {
  METHOD_PROLOGUE(CKTPAccessible, Accessible)
  if (ppvObject != nullptr) *ppvObject = nullptr;
  // The result pointer was emptied first, so a client sees null when there is no target or the
  // control's code throws. The fallback passed here is E_UNEXPECTED, while the forwarding macro
  // below passes E_FAIL.
  return KTPBarrier("IAccessible::QueryInterface", ktpBarrierCom, E_UNEXPECTED, [&]() -> HRESULT {
    CCmdTarget* pTarget = pThis->GetCmdTarget();
    if (pTarget == nullptr) return E_NOINTERFACE;
    return static_cast<HRESULT>(pTarget->ExternalQueryInterface(&riid, ppvObject));
  });
}

// The embedded object has no count of its own: METHOD_PROLOGUE finds the control around it, and
// the control's command target does the counting.
STDMETHODIMP_(ULONG) CKTPAccessible::XAccessible::AddRef() {
  METHOD_PROLOGUE(CKTPAccessible, Accessible)
  CCmdTarget* pTarget = pThis->GetCmdTarget();
  return pTarget ? pTarget->ExternalAddRef() : 1;
}

STDMETHODIMP_(ULONG) CKTPAccessible::XAccessible::Release() {
  METHOD_PROLOGUE(CKTPAccessible, Accessible)
  CCmdTarget* pTarget = pThis->GetCmdTarget();
  return pTarget ? pTarget->ExternalRelease() : 1;
}

// Late binding through IDispatch is not offered; clients have to call the IAccessible methods
// directly.
STDMETHODIMP CKTPAccessible::XAccessible::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP CKTPAccessible::XAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CKTPAccessible::XAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CKTPAccessible::XAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                 UINT*) {
  return E_NOTIMPL;
}

// Builds one COM method from its name, the control call and the parameter list. The call is pasted
// into the body as written, so it must use the parameter names declared in the trailing arguments.
// #method puts the method's name into the barrier's label.
#define KTP_ACCESSIBLE_FORWARD(method, call, ...)                                                 \
  STDMETHODIMP CKTPAccessible::XAccessible::method(__VA_ARGS__) {                                 \
    METHOD_PROLOGUE(CKTPAccessible, Accessible)                                                   \
    return KTPBarrier("IAccessible::" #method, ktpBarrierCom, E_FAIL, [&] { return pThis->call; }); \
  }

KTP_ACCESSIBLE_FORWARD(get_accParent, GetAccessibleParent(p), IDispatch** p)
KTP_ACCESSIBLE_FORWARD(get_accChildCount, GetAccessibleChildCount(p), long* p)
KTP_ACCESSIBLE_FORWARD(get_accChild, GetAccessibleChild(v, p), VARIANT v, IDispatch** p)
KTP_ACCESSIBLE_FORWARD(get_accName, GetAccessibleName(v, p), VARIANT v, BSTR* p)
KTP_ACCESSIBLE_FORWARD(get_accValue, GetAccessibleValue(v, p), VARIANT v, BSTR* p)
KTP_ACCESSIBLE_FORWARD(get_accDescription, GetAccessibleDescription(v, p), VARIANT v, BSTR* p)
KTP_ACCESSIBLE_FORWARD(get_accRole, GetAccessibleRole(v, p), VARIANT v, VARIANT* p)
KTP_ACCESSIBLE_FORWARD(get_accState, GetAccessibleState(v, p), VARIANT v, VARIANT* p)
KTP_ACCESSIBLE_FORWARD(get_accHelp, GetAccessibleHelp(v, p), VARIANT v, BSTR* p)
KTP_ACCESSIBLE_FORWARD(get_accHelpTopic, GetAccessibleHelpTopic(f, v, p), BSTR* f, VARIANT v, long* p)
KTP_ACCESSIBLE_FORWARD(get_accKeyboardShortcut, GetAccessibleKeyboardShortcut(v, p), VARIANT v, BSTR* p)
KTP_ACCESSIBLE_FORWARD(get_accFocus, GetAccessibleFocus(p), VARIANT* p)
KTP_ACCESSIBLE_FORWARD(get_accSelection, GetAccessibleSelection(p), VARIANT* p)
KTP_ACCESSIBLE_FORWARD(get_accDefaultAction, GetAccessibleDefaultAction(v, p), VARIANT v, BSTR* p)
KTP_ACCESSIBLE_FORWARD(accSelect, AccessibleSelect(f, v), long f, VARIANT v)
KTP_ACCESSIBLE_FORWARD(accLocation, AccessibleLocation(x, y, cx, cy, v), long* x, long* y, long* cx, long* cy,
                       VARIANT v)
KTP_ACCESSIBLE_FORWARD(accNavigate, AccessibleNavigate(n, v, p), long n, VARIANT v, VARIANT* p)
KTP_ACCESSIBLE_FORWARD(accHitTest, AccessibleHitTest(x, y, p), long x, long y, VARIANT* p)
KTP_ACCESSIBLE_FORWARD(accDoDefaultAction, AccessibleDoDefaultAction(v), VARIANT v)
KTP_ACCESSIBLE_FORWARD(put_accName, PutAccessibleName(v, s), VARIANT v, BSTR s)
KTP_ACCESSIBLE_FORWARD(put_accValue, PutAccessibleValue(v, s), VARIANT v, BSTR s)

#undef KTP_ACCESSIBLE_FORWARD

// ---- CKTPAccessibleProxy ----------------------------------------------------

CKTPAccessibleProxy::CKTPAccessibleProxy(KTPACCESSIBLEBLOCK* pBlock) : m_pBlock(pBlock) {}

CKTPAccessibleProxy::~CKTPAccessibleProxy() { CKTPAccessible::ReleaseBlock(m_pBlock); }

// Looks the owner up anew for each call and must not be cached, since the control may be destroyed
// between two calls. The forwarding methods use the pointer for one call and do not release it.
IAccessible* CKTPAccessibleProxy::Target() const {
  return m_pBlock->pOwner ? m_pBlock->pOwner->GetAccessibleInterface() : nullptr;
}

// Answered by the proxy itself and not forwarded, so the client keeps one identity and can still
// query after the control is gone.
STDMETHODIMP CKTPAccessibleProxy::QueryInterface(REFIID riid, void** ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
    *ppvObject = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CKTPAccessibleProxy::AddRef() { return static_cast<ULONG>(++m_nRefs); }

STDMETHODIMP_(ULONG) CKTPAccessibleProxy::Release() {
  // The count is copied first because the member no longer exists after the delete.
  const int nRefs = --m_nRefs;
  if (nRefs == 0) delete this;
  return static_cast<ULONG>(nRefs);
}

// Here args carries its own parentheses and is pasted right behind the method name, giving for
// example pTarget->get_accName(v, p). Without an owner the method returns CO_E_OBJNOTCONNECTED and
// leaves the out arguments as they were.
#define KTP_PROXY_FORWARD(method, args, ...)                         \
  STDMETHODIMP CKTPAccessibleProxy::method(__VA_ARGS__) {            \
    IAccessible* pTarget = Target();                                 \
    return pTarget ? pTarget->method args : CO_E_OBJNOTCONNECTED;    \
  }

// The four IDispatch methods are forwarded as well; only the three IUnknown methods are the
// proxy's own.
KTP_PROXY_FORWARD(GetTypeInfoCount, (p), UINT* p)
KTP_PROXY_FORWARD(GetTypeInfo, (i, l, p), UINT i, LCID l, ITypeInfo** p)
KTP_PROXY_FORWARD(GetIDsOfNames, (r, n, c, l, d), REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d)
KTP_PROXY_FORWARD(Invoke, (d, r, l, f, p, v, e, a), DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v,
                  EXCEPINFO* e, UINT* a)
KTP_PROXY_FORWARD(get_accParent, (p), IDispatch** p)
KTP_PROXY_FORWARD(get_accChildCount, (p), long* p)
KTP_PROXY_FORWARD(get_accChild, (v, p), VARIANT v, IDispatch** p)
KTP_PROXY_FORWARD(get_accName, (v, p), VARIANT v, BSTR* p)
KTP_PROXY_FORWARD(get_accValue, (v, p), VARIANT v, BSTR* p)
KTP_PROXY_FORWARD(get_accDescription, (v, p), VARIANT v, BSTR* p)
KTP_PROXY_FORWARD(get_accRole, (v, p), VARIANT v, VARIANT* p)
KTP_PROXY_FORWARD(get_accState, (v, p), VARIANT v, VARIANT* p)
KTP_PROXY_FORWARD(get_accHelp, (v, p), VARIANT v, BSTR* p)
KTP_PROXY_FORWARD(get_accHelpTopic, (f, v, p), BSTR* f, VARIANT v, long* p)
KTP_PROXY_FORWARD(get_accKeyboardShortcut, (v, p), VARIANT v, BSTR* p)
KTP_PROXY_FORWARD(get_accFocus, (p), VARIANT* p)
KTP_PROXY_FORWARD(get_accSelection, (p), VARIANT* p)
KTP_PROXY_FORWARD(get_accDefaultAction, (v, p), VARIANT v, BSTR* p)
KTP_PROXY_FORWARD(accSelect, (f, v), long f, VARIANT v)
KTP_PROXY_FORWARD(accLocation, (x, y, cx, cy, v), long* x, long* y, long* cx, long* cy, VARIANT v)
KTP_PROXY_FORWARD(accNavigate, (n, v, p), long n, VARIANT v, VARIANT* p)
KTP_PROXY_FORWARD(accHitTest, (x, y, p), long x, long y, VARIANT* p)
KTP_PROXY_FORWARD(accDoDefaultAction, (v), VARIANT v)
KTP_PROXY_FORWARD(put_accName, (v, s), VARIANT v, BSTR s)
KTP_PROXY_FORWARD(put_accValue, (v, s), VARIANT v, BSTR s)

#undef KTP_PROXY_FORWARD

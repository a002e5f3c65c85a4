#include "toolkit/markup/input/KTPMarkupDelegate.h"

#include "platform/ole/OleDispatchDriver.h"
#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"
#include "toolkit/markup/model/KTPMarkupHashTable.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDelegate, CKTPMarkupObject)
IMPLEMENT_DYNAMIC(CKTPMarkupDispatchDelegate, CKTPMarkupDelegate)

namespace {

// Set on the thread that starts the toolkit, read unlocked afterwards.
PFNKTPMARKUPSCRIPTCALL g_pfnScriptCall = nullptr;

template <class Fn>
void AsScriptCall(Fn&& fn) {
  if (g_pfnScriptCall == nullptr) {
    fn();
    return;
  }
  g_pfnScriptCall([](void* pv) { (*static_cast<Fn*>(pv))(); }, &fn);
}

}  // namespace

void KTPMarkupSetScriptCallHook(PFNKTPMARKUPSCRIPTCALL pfnScriptCall) { g_pfnScriptCall = pfnScriptCall; }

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
  HRESULT hr = E_FAIL;
  AsScriptCall([&] {
    hr = pDispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                           nullptr);
  });
  if (SUCCEEDED(hr) && result.vt == VT_BOOL && result.boolVal == VARIANT_TRUE && pArgs) pArgs->SetHandled(TRUE);
  ::VariantClear(&result);
  pDispatch->Release();
}

IMPLEMENT_DYNAMIC(CKTPMarkupOleDelegate, CKTPMarkupDelegate)
IMPLEMENT_DYNAMIC(CKTPMarkupOleAutoDelegate, CKTPMarkupDelegate)

namespace {

// Calls the named method of the object with the sender and the arguments.
// An unknown name is skipped; a failing call raises the automation
// exception of the driver to the code that raised the event.
void CallNamedMethod(IDispatch* pDispatch, LPCWSTR lpszMethod, CKTPMarkupObject* pSender,
                     CKTPMarkupRoutedEventArgs* pArgs) {
  if (pDispatch == nullptr || lpszMethod == nullptr) return;
  // The method may let go of the handler (a new SetHandler or SetMethod, a
  // new build): the call keeps the object alive while it runs.
  pDispatch->AddRef();
  struct CRelease {
    IDispatch* p;
    ~CRelease() { p->Release(); }
  } hold{pDispatch};
  LPOLESTR lpszName = const_cast<LPOLESTR>(lpszMethod);
  DISPID dispid = DISPID_UNKNOWN;
  if (FAILED(pDispatch->GetIDsOfNames(IID_NULL, &lpszName, 1, LOCALE_SYSTEM_DEFAULT, &dispid))) return;
  LPDISPATCH pSenderDispatch = pSender ? pSender->GetIDispatch(FALSE) : nullptr;
  LPDISPATCH pArgsDispatch = pArgs ? pArgs->GetIDispatch(FALSE) : nullptr;
  COleDispatchDriver driver(pDispatch, FALSE);
  AsScriptCall([&] {
    driver.InvokeHelper(dispid, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_DISPATCH VTS_DISPATCH, pSenderDispatch,
                        pArgsDispatch);
  });
}

}  // namespace

CKTPMarkupOleDelegate::CKTPMarkupOleDelegate(IDispatch* pDispatch, LPCWSTR lpszMethod)
    : m_pDispatch(pDispatch), m_strMethod(lpszMethod ? lpszMethod : L"") {
  if (m_pDispatch) m_pDispatch->AddRef();
}

CKTPMarkupOleDelegate::~CKTPMarkupOleDelegate() {
  if (m_pDispatch) m_pDispatch->Release();
}

void CKTPMarkupOleDelegate::Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) {
  CallNamedMethod(m_pDispatch, m_strMethod, pSender, pArgs);
}

CKTPMarkupOleAutoDelegate::CKTPMarkupOleAutoDelegate(CKTPMarkupDelegateMap* pMap, LPCWSTR lpszMethod)
    : m_pMap(pMap), m_strMethod(lpszMethod ? lpszMethod : L"") {}

void CKTPMarkupOleAutoDelegate::Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) {
  if (m_pMap) CallNamedMethod(m_pMap->GetHandler(), m_strMethod, pSender, pArgs);
}

CKTPMarkupDelegateMap::CKTPMarkupDelegateMap() : m_map(10) { m_map.InitHashTable(17, FALSE); }

CKTPMarkupDelegateMap::~CKTPMarkupDelegateMap() {
  POSITION pos = m_map.GetStartPosition();
  while (pos) {
    CString strName;
    CKTPMarkupDelegate* pDelegate = nullptr;
    m_map.GetNextAssoc(pos, strName, pDelegate);
    if (pDelegate == nullptr) continue;
    // An element may still hold the delegate: it must not reach this map.
    if (auto* pAuto = DYNAMIC_DOWNCAST(CKTPMarkupOleAutoDelegate, pDelegate)) pAuto->m_pMap = nullptr;
    pDelegate->Release();
  }
  m_map.RemoveAll();
  SetHandler(nullptr);
}

CKTPMarkupDelegate* CKTPMarkupDelegateMap::Lookup(LPCWSTR lpszName) const {
  CKTPMarkupDelegate* pDelegate = nullptr;
  m_map.Lookup(lpszName ? lpszName : L"", pDelegate);
  return pDelegate;
}

CKTPMarkupDelegate* CKTPMarkupDelegateMap::Resolve(LPCWSTR lpszName) {
  if (lpszName == nullptr) lpszName = L"";
  if (CKTPMarkupDelegate* pDelegate = Lookup(lpszName)) return pDelegate;
  CKTPMarkupDelegate* pDelegate = new CKTPMarkupOleAutoDelegate(this, lpszName);
  m_map.SetAt(lpszName, pDelegate);
  KTPMarkupGrowHashTable(m_map);
  return pDelegate;
}

void CKTPMarkupDelegateMap::SetMethod(IDispatch* pDispatch, LPCWSTR lpszName) {
  if (pDispatch == nullptr || lpszName == nullptr) return;
  CKTPMarkupDelegate* pOld = Lookup(lpszName);
  m_map.SetAt(lpszName, new CKTPMarkupOleDelegate(pDispatch, lpszName));
  KTPMarkupGrowHashTable(m_map);
  // Elements bound to the replaced delegate keep it (an auto delegate goes
  // on asking this map's default handler).
  if (pOld) pOld->Release();
}

void CKTPMarkupDelegateMap::SetHandler(IDispatch* pDispatch) {
  if (pDispatch) pDispatch->AddRef();
  IDispatch* pOld = m_pHandler;
  m_pHandler = pDispatch;
  if (pOld) pOld->Release();
}

#include "toolkit/markup/script/KTPActiveScriptEngine.h"

#include "toolkit/markup/script/KTPActiveScriptGuids.h"

IMPLEMENT_DYNAMIC(CKTPActiveScriptEngine, CKTPCmdTarget)

BEGIN_INTERFACE_MAP(CKTPActiveScriptEngine, CKTPCmdTarget)
  INTERFACE_PART(CKTPActiveScriptEngine, kIidKTPActiveScriptSite, ActiveScriptSite)
  INTERFACE_PART(CKTPActiveScriptEngine, kIidKTPServiceProvider, ServiceProvider)
  INTERFACE_PART(CKTPActiveScriptEngine, kIidKTPInternetHostSecurityManager, HostSecurityManager)
END_INTERFACE_MAP()

namespace {

// The thread's script calls in progress and the engines waiting for them
// to end. Plain values: a thread's engines are its own, and a thread ends
// with no script call running.
thread_local int t_nScriptCallDepth = 0;
thread_local CKTPActiveScriptEngine* t_pDeferredEngines = nullptr;

template <class T>
void ReleaseInterface(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

void FreeExcepInfo(EXCEPINFO& info) {
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  info = EXCEPINFO{};
}

}  // namespace

CKTPActiveScriptEngine::CScriptError::~CScriptError() {
  FreeExcepInfo(info);
  ::SysFreeString(bstrSourceLine);
}

CKTPActiveScriptEngine::CKTPActiveScriptEngine() = default;

CKTPActiveScriptEngine::~CKTPActiveScriptEngine() { Close(); }

HRESULT CKTPActiveScriptEngine::Create(LPCWSTR lpszProgID, IActiveScriptSite* pOuterSite) {
  Close();
  if (lpszProgID == nullptr) return E_INVALIDARG;
  CLSID clsid;
  HRESULT hr = ::CLSIDFromProgID(lpszProgID, &clsid);
  if (FAILED(hr)) return hr;
  // The ProgID comes from markup: only an in-process engine is made, never
  // a local or remote server that markup happens to name. The object is
  // asked for its identity and then for the engine interface: a class
  // factory may hand back its own interface whatever was asked for, and
  // that must not be called as an engine.
  IUnknown* pUnknown = nullptr;
  hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&pUnknown));
  if (SUCCEEDED(hr) && pUnknown == nullptr) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) {
    hr = pUnknown->QueryInterface(kIidKTPActiveScript, reinterpret_cast<void**>(&m_pScript));
    pUnknown->Release();
    if (FAILED(hr)) m_pScript = nullptr;
  }
  if (SUCCEEDED(hr) && m_pScript == nullptr) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) {
    hr = m_pScript->QueryInterface(kIidKTPActiveScriptParse, reinterpret_cast<void**>(&m_pParse));
    if (FAILED(hr)) m_pParse = nullptr;
  }
  if (SUCCEEDED(hr) && m_pParse == nullptr) hr = E_NOINTERFACE;
  // Before the engine sees a site or any code.
  if (SUCCEEDED(hr)) hr = KTPEnterScriptSafeMode(m_pScript);
  if (SUCCEEDED(hr)) hr = m_pParse->InitNew();
  if (SUCCEEDED(hr)) hr = m_pScript->SetScriptSite(&m_xActiveScriptSite);
  if (FAILED(hr)) {
    Close();
    return hr;
  }
  m_pOuterSite = pOuterSite;
  return S_OK;
}

HRESULT CKTPActiveScriptEngine::AddNamedItem(LPCWSTR lpszName, IUnknown* pObject, DWORD dwFlags) {
  if (m_pScript == nullptr) return E_UNEXPECTED;
  if (lpszName == nullptr) return E_INVALIDARG;
  // Kept before the engine hears of the name: an engine may ask for the
  // item from inside AddNamedItem (global members are looked up at once).
  std::wstring strName(lpszName);
  IUnknown* pPrevious = nullptr;
  if (pObject) {
    pObject->AddRef();
    auto it = m_mapNamedItems.find(strName);
    if (it != m_mapNamedItems.end()) {
      pPrevious = it->second;
      it->second = pObject;
    } else {
      m_mapNamedItems.emplace(strName, pObject);
    }
  }
  const HRESULT hr = m_pScript->AddNamedItem(lpszName, dwFlags);
  if (pObject && FAILED(hr)) {
    // The engine refused the name: what was kept under it before stays.
    if (pPrevious)
      m_mapNamedItems[strName] = pPrevious;
    else
      m_mapNamedItems.erase(strName);
    pObject->Release();
  } else if (pPrevious) {
    pPrevious->Release();
  }
  return hr;
}

IUnknown* CKTPActiveScriptEngine::GetNamedItem(LPCWSTR lpszName) const {
  if (lpszName == nullptr) return nullptr;
  const auto it = m_mapNamedItems.find(lpszName);
  return it != m_mapNamedItems.end() ? it->second : nullptr;
}

HRESULT CKTPActiveScriptEngine::ParseScript(LPCWSTR lpszCode) {
  if (m_pScript == nullptr || m_pParse == nullptr) return E_UNEXPECTED;
  CKTPActiveScriptCall call;
  HRESULT hr = m_pScript->SetScriptState(SCRIPTSTATE_INITIALIZED);
  if (FAILED(hr)) return hr;
  // The engine may be closed by the code it runs (put off until this call
  // returns), so nothing of it is touched after the parse.
  IActiveScriptParse* pParse = m_pParse;
  pParse->AddRef();
  hr = pParse->ParseScriptText(lpszCode ? lpszCode : L"", nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISVISIBLE,
                               nullptr, nullptr);
  pParse->Release();
  return hr;
}

HRESULT CKTPActiveScriptEngine::Start() {
  if (m_pScript == nullptr) return E_UNEXPECTED;
  CKTPActiveScriptCall call;
  IActiveScript* pScript = m_pScript;
  pScript->AddRef();
  const HRESULT hr = pScript->SetScriptState(SCRIPTSTATE_CONNECTED);
  pScript->Release();
  return hr;
}

void CKTPActiveScriptEngine::Close() {
  StoreError(nullptr, nullptr, 0, 0, 0);
  if (m_pScript) m_pScript->SetScriptState(SCRIPTSTATE_DISCONNECTED);
  ReleaseInterface(m_pParse);
  if (m_pScript) {
    m_pScript->SetScriptState(SCRIPTSTATE_CLOSED);
    m_pScript->Close();
    IActiveScriptGarbageCollector* pCollector = nullptr;
    if (SUCCEEDED(m_pScript->QueryInterface(kIidKTPActiveScriptGarbageCollector,
                                            reinterpret_cast<void**>(&pCollector))) &&
        pCollector) {
      pCollector->CollectGarbage(SCRIPTGCTYPE_NORMAL);
      pCollector->CollectGarbage(SCRIPTGCTYPE_EXHAUSTIVE);
      pCollector->Release();
    }
  }
  ReleaseInterface(m_pScript);
  // The items go after the engine: a closing engine still lets go of what
  // it asked for.
  std::unordered_map<std::wstring, IUnknown*> mapItems;
  mapItems.swap(m_mapNamedItems);
  for (auto& item : mapItems) item.second->Release();
  m_pOuterSite = nullptr;
}

void CKTPActiveScriptEngine::CloseWhenIdle() {
  if (t_nScriptCallDepth == 0) {
    Close();
    return;
  }
  // The one who asked for the close may go before the script returns; the
  // engine answers for itself from now on.
  m_pOuterSite = nullptr;
  if (m_bCloseDeferred) return;
  m_bCloseDeferred = TRUE;
  InternalAddRef();
  m_pNextDeferred = t_pDeferredEngines;
  t_pDeferredEngines = this;
}

void CKTPActiveScriptEngine::CloseDeferredEngines() {
  // Closing an engine may release objects whose release resets scripts and
  // defers more engines: the list is taken until it stays empty.
  while (CKTPActiveScriptEngine* pEngine = t_pDeferredEngines) {
    t_pDeferredEngines = pEngine->m_pNextDeferred;
    pEngine->m_pNextDeferred = nullptr;
    pEngine->m_bCloseDeferred = FALSE;
    pEngine->Close();
    pEngine->InternalRelease();
  }
}

void CKTPActiveScriptEngine::StoreError(const EXCEPINFO* pInfo, BSTR bstrSourceLine, ULONG nLine, LONG nCharPosition,
                                        DWORD dwSourceContext) {
  delete m_pLastError;
  m_pLastError = nullptr;
  if (pInfo == nullptr) {
    ::SysFreeString(bstrSourceLine);
    return;
  }
  auto* pError = new CScriptError;
  pError->info = *pInfo;
  pError->info.bstrSource = ::SysAllocString(pInfo->bstrSource);
  pError->info.bstrDescription = ::SysAllocString(pInfo->bstrDescription);
  pError->info.bstrHelpFile = ::SysAllocString(pInfo->bstrHelpFile);
  pError->bstrSourceLine = bstrSourceLine;
  pError->nLine = nLine;
  pError->nCharPosition = nCharPosition;
  pError->dwSourceContext = dwSourceContext;
  m_pLastError = pError;
}

// ---- the site the engine reports to -----------------------------------------

STDMETHODIMP_(ULONG) CKTPActiveScriptEngine::XActiveScriptSite::AddRef() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPActiveScriptEngine::XActiveScriptSite::Release() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->ExternalRelease();
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::GetLCID(LCID* plcid) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->m_pOuterSite ? pThis->m_pOuterSite->GetLCID(plcid) : E_NOTIMPL;
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::GetItemInfo(LPCOLESTR pstrName, DWORD dwReturnMask,
                                                                      IUnknown** ppiunkItem, ITypeInfo** ppti) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  if (pThis->m_pOuterSite) return pThis->m_pOuterSite->GetItemInfo(pstrName, dwReturnMask, ppiunkItem, ppti);
  if (ppiunkItem) *ppiunkItem = nullptr;
  if (ppti) *ppti = nullptr;
  return TYPE_E_ELEMENTNOTFOUND;
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::GetDocVersionString(BSTR* pbstrVersion) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->m_pOuterSite ? pThis->m_pOuterSite->GetDocVersionString(pbstrVersion) : E_NOTIMPL;
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::OnScriptTerminate(const VARIANT* pvarResult,
                                                                            const EXCEPINFO* pexcepinfo) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->m_pOuterSite ? pThis->m_pOuterSite->OnScriptTerminate(pvarResult, pexcepinfo) : S_OK;
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::OnStateChange(SCRIPTSTATE ssScriptState) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->m_pOuterSite ? pThis->m_pOuterSite->OnStateChange(ssScriptState) : S_OK;
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::OnScriptError(IActiveScriptError* pscripterror) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  if (pscripterror == nullptr) return E_POINTER;
  // Nothing may unwind into the engine.
  try {
    DWORD dwContext = 0;
    ULONG nLine = 0;
    LONG nCharPosition = 0;
    if (FAILED(pscripterror->GetSourcePosition(&dwContext, &nLine, &nCharPosition))) {
      dwContext = 0;
      nLine = 0;
      nCharPosition = 0;
    }
    EXCEPINFO info = {};
    if (SUCCEEDED(pscripterror->GetExceptionInfo(&info)) && info.pfnDeferredFillIn) {
      info.pfnDeferredFillIn(&info);
      info.pfnDeferredFillIn = nullptr;
    }
    BSTR bstrLine = nullptr;
    if (FAILED(pscripterror->GetSourceLineText(&bstrLine))) bstrLine = nullptr;
    pThis->StoreError(&info, bstrLine, nLine, nCharPosition, dwContext);
    FreeExcepInfo(info);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return pThis->m_pOuterSite ? pThis->m_pOuterSite->OnScriptError(pscripterror) : S_OK;
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::OnEnterScript() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->m_pOuterSite ? pThis->m_pOuterSite->OnEnterScript() : S_OK;
}

STDMETHODIMP CKTPActiveScriptEngine::XActiveScriptSite::OnLeaveScript() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ActiveScriptSite)
  return pThis->m_pOuterSite ? pThis->m_pOuterSite->OnLeaveScript() : S_OK;
}

// ---- the host security manager ----------------------------------------------

STDMETHODIMP_(ULONG) CKTPActiveScriptEngine::XServiceProvider::AddRef() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ServiceProvider)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPActiveScriptEngine::XServiceProvider::Release() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ServiceProvider)
  return pThis->ExternalRelease();
}

STDMETHODIMP CKTPActiveScriptEngine::XServiceProvider::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ServiceProvider)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

STDMETHODIMP CKTPActiveScriptEngine::XServiceProvider::QueryService(REFGUID guidService, REFIID riid,
                                                                     void** ppvObject) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, ServiceProvider)
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  // The outer site is not asked: no service of the host's may loosen what
  // the security manager refuses.
  if (!::IsEqualGUID(guidService, kIidKTPInternetHostSecurityManager)) return E_NOINTERFACE;
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&riid, ppvObject));
}

STDMETHODIMP_(ULONG) CKTPActiveScriptEngine::XHostSecurityManager::AddRef() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, HostSecurityManager)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPActiveScriptEngine::XHostSecurityManager::Release() {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, HostSecurityManager)
  return pThis->ExternalRelease();
}

STDMETHODIMP CKTPActiveScriptEngine::XHostSecurityManager::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, HostSecurityManager)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

STDMETHODIMP CKTPActiveScriptEngine::XHostSecurityManager::GetSecurityId(BYTE*, DWORD*, DWORD_PTR) {
  return E_NOTIMPL;
}

STDMETHODIMP CKTPActiveScriptEngine::XHostSecurityManager::ProcessUrlAction(DWORD dwAction, BYTE* pPolicy,
                                                                            DWORD cbPolicy, BYTE* pContext,
                                                                            DWORD cbContext, DWORD, DWORD) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, HostSecurityManager)
  return KTPScriptProcessUrlAction(pThis->m_objectPolicy, dwAction, pPolicy, cbPolicy, pContext, cbContext);
}

STDMETHODIMP CKTPActiveScriptEngine::XHostSecurityManager::QueryCustomPolicy(REFGUID guidKey, BYTE** ppPolicy,
                                                                             DWORD* pcbPolicy, BYTE* pContext,
                                                                             DWORD cbContext, DWORD) {
  METHOD_PROLOGUE(CKTPActiveScriptEngine, HostSecurityManager)
  return KTPScriptQueryCustomPolicy(pThis->m_objectPolicy, guidKey, ppPolicy, pcbPolicy, pContext, cbContext);
}

// ---- script calls --------------------------------------------------------------

CKTPActiveScriptCall::CKTPActiveScriptCall() { ++t_nScriptCallDepth; }

CKTPActiveScriptCall::~CKTPActiveScriptCall() {
  if (--t_nScriptCallDepth != 0 || t_pDeferredEngines == nullptr) return;
  // The closes run as a call of their own: an engine whose close releases a
  // host object that resets scripts again defers that close into the same
  // loop instead of nesting.
  ++t_nScriptCallDepth;
  CKTPActiveScriptEngine::CloseDeferredEngines();
  --t_nScriptCallDepth;
}

int CKTPActiveScriptCall::GetDepth() { return t_nScriptCallDepth; }

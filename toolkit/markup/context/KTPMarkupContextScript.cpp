// The markup context's script state: the engine and its code, the runtime
// of global functions, the site the engine reports to, and script errors
// raised as load errors.
#include <cwchar>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/script/KTPActiveScriptEngine.h"
#include "toolkit/markup/script/KTPActiveScriptGuids.h"
#include "toolkit/markup/script/KTPActiveScriptStdRuntime.h"

// The runtime is made on first demand, either here or when the engine asks for it through
// GetItemInfo. The pointer is borrowed: the context keeps the reference and ResetScript gives it
// up, so a call after a reset makes a new runtime.
CKTPActiveScriptStdRuntime* CKTPMarkupContext::GetScriptRuntime() {
  if (m_pScriptRuntime == nullptr) m_pScriptRuntime = new CKTPActiveScriptStdRuntime(GetScriptSite(), FALSE);
  return m_pScriptRuntime;
}

// Sets the engine up in a fixed order: language and site, object policy, then the global runtime
// item. The language is recorded last, so AddScriptCode compares later scripts with the language
// of an engine that was set up completely.
HRESULT CKTPMarkupContext::CreateScriptEngine(LPCWSTR lpszLanguage) {
  if (lpszLanguage == nullptr) return E_INVALIDARG;
  if (m_pScriptEngine == nullptr) m_pScriptEngine = new CKTPActiveScriptEngine;
  HRESULT hr = m_pScriptEngine->Create(lpszLanguage, GetScriptSite());
  // Classes allowed before there was an engine reach it here, before it has been given code.
  if (SUCCEEDED(hr)) m_pScriptEngine->SetObjectPolicy(m_scriptObjectPolicy);
  // The runtime is found through the site (GetItemInfo), not kept by the
  // engine as an item: it lives with the context's script state.
  if (SUCCEEDED(hr))
    hr = m_pScriptEngine->AddNamedItem(kStdRuntimeItemName, nullptr, SCRIPTITEM_GLOBALMEMBERS);
  // A failure at one of the steps drops the half-made engine together with the waiting code
  // chunks. AddScriptCode takes a non-null m_pScriptEngine as ready for use, so none may stay
  // behind.
  if (FAILED(hr)) {
    ResetScript();
    return hr;
  }
  const size_t nLength = wcslen(lpszLanguage) + 1;
  delete[] m_pszScriptLanguage;
  m_pszScriptLanguage = new WCHAR[nLength];
  wmemcpy(m_pszScriptLanguage, lpszLanguage, nLength);
  return S_OK;
}

// The class is kept in the context's own policy, so an engine created after a reset gets it too; a
// live engine is handed the whole policy again.
void CKTPMarkupContext::AllowScriptObjectClass(REFCLSID clsid) {
  m_scriptObjectPolicy.Allow(clsid);
  if (m_pScriptEngine) m_pScriptEngine->SetObjectPolicy(m_scriptObjectPolicy);
}

void CKTPMarkupContext::ResetScript() {
  while (!m_lstCodeChunks.IsEmpty()) delete m_lstCodeChunks.RemoveHead();
  delete[] m_pszScriptLanguage;
  m_pszScriptLanguage = nullptr;
  // A script still running (it asked for this reset) may hold the runtime
  // and call it again: it is detached, so no timeout outlives the reset.
  if (m_pScriptRuntime) m_pScriptRuntime->Detach();
  // The member is cleared before the engine is told to close, so code that runs during the close
  // finds no engine here. RunScripts holds its own reference and compares this member with it to
  // notice the reset.
  if (CKTPActiveScriptEngine* pEngine = m_pScriptEngine) {
    m_pScriptEngine = nullptr;
    pEngine->CloseWhenIdle();
    pEngine->InternalRelease();
  }
  if (CKTPActiveScriptStdRuntime* pRuntime = m_pScriptRuntime) {
    m_pScriptRuntime = nullptr;
    pRuntime->InternalRelease();
  }
}

// Does not return: each path ends in a throw, and pError is read below on the strength of that.
void CKTPMarkupContext::ThrowScriptError(CKTPMarkupBuilder* /*pBuilder*/, HRESULT hr) {
  const CKTPActiveScriptEngine::CScriptError* pError = m_pScriptEngine ? m_pScriptEngine->GetLastError() : nullptr;
  if (pError == nullptr) CKTPMarkupBuilder::ThrowBuilderException(hr);
  const EXCEPINFO& info = pError->info;
  // EXCEPINFO carries its error in wCode or in scode. A wCode of 1002 is shown as 0x000003EA,
  // while an scode of 0x800A03EA is shown as it is.
  const unsigned nCode = info.wCode != 0 ? info.wCode : static_cast<unsigned>(info.scode);
  const LPCWSTR lpszDescription = info.bstrDescription ? info.bstrDescription : L"<unknown>";
  if (pError->bstrSourceLine)
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Script error [0x%08X]: %ls (at %u:%i '%ls')", nCode,
                                                   lpszDescription, static_cast<unsigned>(pError->nLine),
                                                   static_cast<int>(pError->nCharPosition),
                                                   static_cast<LPCWSTR>(pError->bstrSourceLine));
  if (pError->nLine == 0 && pError->nCharPosition == 0)
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Script error [0x%08X]: %ls", nCode, lpszDescription);
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Script error [0x%08X]: %ls (at %u:%i)", nCode, lpszDescription,
                                                 static_cast<unsigned>(pError->nLine),
                                                 static_cast<int>(pError->nCharPosition));
}

// ---- the site -------------------------------------------------------------------

STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, kIidKTPActiveScriptSite)) {
    *ppv = static_cast<IActiveScriptSite*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// The site has no count of its own: a reference taken on it holds the whole context.
STDMETHODIMP_(ULONG) CKTPMarkupContext::XActiveScriptSite::AddRef() {
  return static_cast<ULONG>(m_pContext->AddRef());
}

STDMETHODIMP_(ULONG) CKTPMarkupContext::XActiveScriptSite::Release() {
  return static_cast<ULONG>(m_pContext->Release());
}

STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::GetLCID(LCID*) { return E_NOTIMPL; }

// Looks a name up in three places: the runtime, the context's own items (GetScriptItem), then the
// items the engine was given, among them the tree's named elements.
STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::GetItemInfo(LPCOLESTR pstrName, DWORD dwReturnMask,
                                                                 IUnknown** ppiunkItem, ITypeInfo** ppti) {
  // This answer stands when the name is null or no object was asked for.
  HRESULT hr = TYPE_E_ELEMENTNOTFOUND;
  // Nothing may unwind into the engine.
  try {
    if (dwReturnMask & SCRIPTINFO_IUNKNOWN) {
      if (ppiunkItem == nullptr) return E_POINTER;
      *ppiunkItem = nullptr;
      if (pstrName != nullptr && wcscmp(pstrName, kStdRuntimeItemName) == 0) {
        IUnknown* pRuntime = m_pContext->GetScriptRuntime()->GetInterface(&IID_IUnknown);
        // QueryInterface gives the engine a reference of its own.
        hr = pRuntime ? pRuntime->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppiunkItem)) : E_NOINTERFACE;
      } else if (pstrName != nullptr) {
        hr = m_pContext->GetScriptItem(pstrName, ppiunkItem);
      }
      if (*ppiunkItem == nullptr && pstrName != nullptr && m_pContext->m_pScriptEngine) {
        if (IUnknown* pItem = m_pContext->m_pScriptEngine->GetNamedItem(pstrName))
          hr = pItem->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppiunkItem));
      }
    }
  } catch (CException* e) {
    // MFC exceptions are caught by pointer and must be deleted by whoever stops them.
    e->Delete();
    hr = E_FAIL;
  } catch (...) {
    hr = E_FAIL;
  }
  // No type information is offered, but the out pointer must not be left unset.
  if ((dwReturnMask & SCRIPTINFO_ITYPEINFO) && ppti) *ppti = nullptr;
  return hr;
}

STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::GetDocVersionString(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::OnScriptTerminate(const VARIANT*, const EXCEPINFO*) { return S_OK; }
STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::OnStateChange(SCRIPTSTATE) { return S_OK; }
// The engine object has recorded the error already.
STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::OnScriptError(IActiveScriptError*) { return E_NOTIMPL; }
STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::OnEnterScript() { return S_OK; }
STDMETHODIMP CKTPMarkupContext::XActiveScriptSite::OnLeaveScript() { return S_OK; }

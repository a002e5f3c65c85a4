// The context's delegates: the handler names of every tree built in it.
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/input/KTPMarkupDelegate.h"
#include "toolkit/markup/script/KTPActiveScriptEngine.h"

// Resolves handler names through a delegate map that is made on first use and kept by the context;
// the free functions wrap a lookup that accepts a null context and a callback run under a script
// call.
CKTPMarkupDelegateMap* CKTPMarkupContext::GetDelegateMap() {
  if (m_pDelegateMap == nullptr) m_pDelegateMap = new CKTPMarkupDelegateMap;
  return m_pDelegateMap;
}

CKTPMarkupDelegate* CKTPMarkupContext::GetDelegate(LPCWSTR lpszName) {
  CKTPMarkupDelegateMap* pMap = GetDelegateMap();
  return pMap ? pMap->Resolve(lpszName) : nullptr;
}

CKTPMarkupDelegate* KTPMarkupContextGetDelegateHook(CKTPMarkupContext* pContext, LPCWSTR lpszName) {
  return pContext ? pContext->GetDelegate(lpszName) : nullptr;
}

// The call object spans pfn, and its destructor runs even if pfn throws.
void KTPMarkupContextScriptCall(void (*pfn)(void*), void* pv) {
  CKTPActiveScriptCall call;
  pfn(pv);
}

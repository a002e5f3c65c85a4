/*
 * Turns an engine's safety options, and later its questions about classes, into HRESULTs and URL
 * policies. The engine's Create calls KTPEnterScriptSafeMode before InitNew and SetScriptSite, and
 * closes the engine if it fails. Once scripts run, the HostSecurityManager part hands each
 * question, with the engine's current object policy, to the two answering functions. Both reach
 * IsAllowed only when the context is large enough to hold what they read from it; otherwise they
 * refuse.
 */
#include "toolkit/markup/script/KTPActiveScriptSecurity.h"

#include <urlmon.h>

#include <algorithm>
#include <cstring>

#include "toolkit/markup/script/KTPActiveScriptGuids.h"

void CKTPActiveScriptObjectPolicy::Allow(REFCLSID clsid) {
  if (!IsAllowed(clsid)) m_aClasses.push_back(clsid);
}

BOOL CKTPActiveScriptObjectPolicy::IsAllowed(REFCLSID clsid) const {
  return std::any_of(m_aClasses.begin(), m_aClasses.end(),
                     [&](const CLSID& allowed) { return ::IsEqualCLSID(allowed, clsid) != FALSE; });
}

HRESULT KTPEnterScriptSafeMode(IUnknown* pEngine) {
  if (pEngine == nullptr) return E_POINTER;
  IObjectSafety* pSafety = nullptr;
  HRESULT hr = pEngine->QueryInterface(kIidKTPObjectSafety, reinterpret_cast<void**>(&pSafety));
  if (FAILED(hr) || pSafety == nullptr) return E_NOINTERFACE;
  // Asked for the engine interface, as a host of untrusted pages does.
  DWORD dwSupported = 0, dwEnabled = 0;
  hr = pSafety->GetInterfaceSafetyOptions(kIidKTPActiveScript, &dwSupported, &dwEnabled);
  // Both required bits must be present: with 0x2 (untrusted data) and 0x8 (security manager)
  // required, an engine supporting only 0x2 is refused.
  if (SUCCEEDED(hr) && (dwSupported & kKTPScriptSafeModeRequired) != kKTPScriptSafeModeRequired) hr = E_ACCESSDENIED;
  if (SUCCEEDED(hr)) {
    // Limited to what the engine supports: wanted 0xB and supported 0xE give 0xA, so the untrusted
    // caller bit is not requested.
    const DWORD dwSet = kKTPScriptSafeModeWanted & dwSupported;
    hr = pSafety->SetInterfaceSafetyOptions(kIidKTPActiveScript, dwSet, dwSet);
  }
  // What the engine says it keeps now, not what it answered.
  if (SUCCEEDED(hr)) hr = pSafety->GetInterfaceSafetyOptions(kIidKTPActiveScript, &dwSupported, &dwEnabled);
  if (SUCCEEDED(hr) && (dwEnabled & kKTPScriptSafeModeRequired) != kKTPScriptSafeModeRequired) hr = E_ACCESSDENIED;
  pSafety->Release();
  return hr;
}

namespace {

// The class an action or a confirmation is about, when its context is one.
BOOL ContextClass(const BYTE* pContext, DWORD cbContext, CLSID* pClsid) {
  if (pContext == nullptr || cbContext < sizeof(CLSID)) return FALSE;
  // Copied because a byte pointer promises no alignment for a CLSID; bytes beyond the first
  // sizeof(CLSID) are ignored.
  std::memcpy(pClsid, pContext, sizeof(CLSID));
  return TRUE;
}

}  // namespace

HRESULT KTPScriptProcessUrlAction(const CKTPActiveScriptObjectPolicy& policy, DWORD dwAction, BYTE* pPolicy,
                                  DWORD cbPolicy, const BYTE* pContext, DWORD cbContext) {
  CLSID clsid;
  // The order matters: clsid is uninitialised until ContextClass returns TRUE.
  const BOOL bAllowed = (dwAction == URLACTION_ACTIVEX_RUN || dwAction == URLACTION_SCRIPT_SAFE_ACTIVEX) &&
                        ContextClass(pContext, cbContext, &clsid) && policy.IsAllowed(clsid);
  const DWORD dwPolicy = bAllowed ? URLPOLICY_ALLOW : URLPOLICY_DISALLOW;
  // Without room for a DWORD nothing is written, and the return value alone carries the answer.
  if (pPolicy && cbPolicy >= sizeof(DWORD)) std::memcpy(pPolicy, &dwPolicy, sizeof(DWORD));
  return bAllowed ? S_OK : S_FALSE;
}

HRESULT KTPScriptQueryCustomPolicy(const CKTPActiveScriptObjectPolicy& policy, REFGUID guidKey, BYTE** ppPolicy,
                                   DWORD* pcbPolicy, const BYTE* pContext, DWORD cbContext) {
  if (ppPolicy == nullptr || pcbPolicy == nullptr) return E_POINTER;
  *ppPolicy = nullptr;
  *pcbPolicy = 0;
  BOOL bAllowed = FALSE;
  if (::IsEqualGUID(guidKey, kGuidKTPCustomConfirmObjectSafety) && pContext && cbContext >= sizeof(CONFIRMSAFETY)) {
    CONFIRMSAFETY confirm;
    std::memcpy(&confirm, pContext, sizeof(confirm));
    bAllowed = policy.IsAllowed(confirm.clsid);
  }
  auto* pdwPolicy = static_cast<DWORD*>(::CoTaskMemAlloc(sizeof(DWORD)));
  if (pdwPolicy == nullptr) return E_OUTOFMEMORY;
  *pdwPolicy = bAllowed ? URLPOLICY_ALLOW : URLPOLICY_DISALLOW;
  *ppPolicy = reinterpret_cast<BYTE*>(pdwPolicy);
  *pcbPolicy = sizeof(DWORD);
  // A refusal returns S_OK too; the verdict is in the DWORD.
  return S_OK;
}

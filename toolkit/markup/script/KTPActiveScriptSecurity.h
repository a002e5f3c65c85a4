#pragma once
// What a script of markup may do beyond the markup itself.
//
// Markup is untrusted input, and so is the code of its scripts. An engine
// that runs such code is put into its safe mode for untrusted data
// (KTPEnterScriptSafeMode) and told to ask its site's host security manager
// before it creates or gets an object ("new ActiveXObject", "CreateObject",
// "GetObject"). The answers of that manager are decided here: an object of
// a class the program allowed (the markup context's list) may be created
// and used; every other class, and every other action an engine asks
// about, is refused.
//
// Pure decisions over plain values; the engine's site answers with them.

#include <windows.h>
#include <objsafe.h>

#include <vector>

// The classes a program let scripts create, matched exactly.
class CKTPActiveScriptObjectPolicy {
 public:
  void Allow(REFCLSID clsid);
  BOOL IsAllowed(REFCLSID clsid) const;
  BOOL IsEmpty() const { return m_aClasses.empty(); }

 private:
  std::vector<CLSID> m_aClasses;
};

// The safety options an engine must take on to run markup's code: it
// treats its code and data as untrusted and asks the site's host security
// manager. A caller that is untrusted too is asked for where the engine
// knows the option.
constexpr DWORD kKTPScriptSafeModeRequired = INTERFACESAFE_FOR_UNTRUSTED_DATA | INTERFACE_USES_SECURITY_MANAGER;
constexpr DWORD kKTPScriptSafeModeWanted = kKTPScriptSafeModeRequired | INTERFACESAFE_FOR_UNTRUSTED_CALLER;

// Puts the engine (any interface of it) into its safe mode: every option
// of kKTPScriptSafeModeWanted it supports is set, the options it keeps
// besides (an engine's own, such as its use of IDispatchEx) stay. Fails
// (and the engine must not run) when the engine has no safety options,
// or does not take on kKTPScriptSafeModeRequired: it would run markup's code
// as trusted.
HRESULT KTPEnterScriptSafeMode(IUnknown* pEngine);

// The host security manager's answer to an URL action: the policy written
// back and the result. Creating or running an object of a class (the
// context is the class id) is allowed for the policy's classes; every
// other action, and every other context, is refused (URLPOLICY_DISALLOW,
// S_FALSE).
HRESULT KTPScriptProcessUrlAction(const CKTPActiveScriptObjectPolicy& policy, DWORD dwAction, BYTE* pPolicy,
                                  DWORD cbPolicy, const BYTE* pContext, DWORD cbContext);
// The answer to a custom policy: for the engine's confirmation that an
// object it made may be used (the context a CONFIRMSAFETY), allowed for the
// policy's classes; refused for every other class and key. The policy is a
// DWORD in task memory the caller frees.
HRESULT KTPScriptQueryCustomPolicy(const CKTPActiveScriptObjectPolicy& policy, REFGUID guidKey, BYTE** ppPolicy,
                                   DWORD* pcbPolicy, const BYTE* pContext, DWORD cbContext);

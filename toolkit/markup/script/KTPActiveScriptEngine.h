#pragma once
// CKTPActiveScriptEngine: one Active Scripting engine, chosen by its ProgID
// ("JScript", "VBScript", ...), and the site the engine reports to.
//
// The engine's site part records the last script error and forwards every
// call to an outer site (the markup context's); without one it answers
// itself. Named items are kept by a copy of their name, each object with one
// reference, until Close: the engine asks for them long after the caller's
// strings have gone.
//
// An engine must not be closed while a script of it runs (a call from the
// script into the host that resets the host's script state would pull the
// engine out from under the running code). Every call the host makes into
// script code therefore runs inside a CKTPActiveScriptCall, and CloseWhenIdle
// puts off the close of an engine until the outermost such call of the
// thread has returned.
//
// The code an engine runs is untrusted: Create puts the engine into its
// safe mode (KTPActiveScriptSecurity.h) before it is given any code, and
// its site answers the engine's host security manager, which lets scripts
// create or get objects only of the classes allowed with
// SetObjectPolicy. An engine without a safe mode is not made.
//
// An engine, its site and its scripts belong to the thread that made them.

#include <windows.h>
#include <activscp.h>
#include <servprov.h>
#include <urlmon.h>

#include <string>
#include <unordered_map>

#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/markup/script/KTPActiveScriptSecurity.h"

class CKTPActiveScriptEngine : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPActiveScriptEngine)

 public:
  // The last error the engine reported: its EXCEPINFO (the strings owned
  // here), the text of the source line (NULL when the engine gave none), the
  // line, the character position and the source context cookie.
  struct CScriptError {
    CScriptError() = default;
    ~CScriptError();
    CScriptError(const CScriptError&) = delete;
    CScriptError& operator=(const CScriptError&) = delete;

    EXCEPINFO info = {};
    BSTR bstrSourceLine = nullptr;
    ULONG nLine = 0;
    LONG nCharPosition = 0;
    DWORD dwSourceContext = 0;
  };

  // One reference, owned by the creator.
  CKTPActiveScriptEngine();
  ~CKTPActiveScriptEngine() override;

  // Drops a previous engine, then makes the engine of the ProgID (an
  // in-process server only: markup names the ProgID, and nothing it names
  // is started out of process), puts it into its safe mode, initialises it
  // and gives it this object's site. pOuterSite (not counted) gets the
  // engine's calls. A failure leaves the object closed and is returned; an
  // engine without a safe mode fails with E_ACCESSDENIED (or E_NOINTERFACE
  // when it has no safety options at all).
  HRESULT Create(LPCWSTR lpszProgID, IActiveScriptSite* pOuterSite);
  // Adds the name to the engine; when that succeeds and an object is given,
  // the object is kept (one reference) under a copy of the name until Close.
  // The engine's answer is returned (E_UNEXPECTED without an engine).
  HRESULT AddNamedItem(LPCWSTR lpszName, IUnknown* pObject, DWORD dwFlags);
  // The object kept under the name (matched exactly), not counted; NULL
  // when there is none.
  IUnknown* GetNamedItem(LPCWSTR lpszName) const;
  // Parses the code into the engine (initialised first) as visible global
  // code; a NULL code is an empty text. The engine's answer is returned.
  HRESULT ParseScript(LPCWSTR lpszCode);
  // Connects the engine: the parsed code runs and event sinks are live.
  HRESULT Start();
  // Disconnects and closes the engine, lets every named item and the outer
  // site go and forgets the last error. Nothing when already closed. Must
  // not run while a script of this engine runs: use CloseWhenIdle then.
  void Close();
  // Closes now when no script call runs on this thread; otherwise forgets
  // the outer site at once (its owner may go before the close) and closes
  // the engine when the outermost CKTPActiveScriptCall returns, keeping the
  // object alive until then.
  void CloseWhenIdle();
  BOOL IsCreated() const { return m_pScript != nullptr; }

  // Replaces the last error with a copy of pInfo and the source position;
  // the engine takes over bstrSourceLine. A NULL pInfo clears the error
  // (bstrSourceLine is freed).
  void StoreError(const EXCEPINFO* pInfo, BSTR bstrSourceLine, ULONG nLine, LONG nCharPosition,
                  DWORD dwSourceContext);
  // NULL when no error was recorded since the last Create or Close.
  const CScriptError* GetLastError() const { return m_pLastError; }

  // The classes whose objects scripts may create or get (none until set);
  // asked whenever the engine asks, so a change holds for running code.
  void SetObjectPolicy(const CKTPActiveScriptObjectPolicy& policy) { m_objectPolicy = policy; }
  const CKTPActiveScriptObjectPolicy& GetObjectPolicy() const { return m_objectPolicy; }

  IActiveScript* GetScript() const { return m_pScript; }
  IActiveScriptSite* GetOuterSite() const { return m_pOuterSite; }

 protected:
  BEGIN_INTERFACE_PART(ActiveScriptSite, IActiveScriptSite)
    STDMETHOD(GetLCID)(LCID* plcid) override;
    STDMETHOD(GetItemInfo)(LPCOLESTR pstrName, DWORD dwReturnMask, IUnknown** ppiunkItem, ITypeInfo** ppti) override;
    STDMETHOD(GetDocVersionString)(BSTR* pbstrVersion) override;
    STDMETHOD(OnScriptTerminate)(const VARIANT* pvarResult, const EXCEPINFO* pexcepinfo) override;
    STDMETHOD(OnStateChange)(SCRIPTSTATE ssScriptState) override;
    STDMETHOD(OnScriptError)(IActiveScriptError* pscripterror) override;
    STDMETHOD(OnEnterScript)() override;
    STDMETHOD(OnLeaveScript)() override;
  END_INTERFACE_PART(ActiveScriptSite)

  // What the engine in safe mode asks the site for: the host security
  // manager, and nothing else.
  BEGIN_INTERFACE_PART(ServiceProvider, IServiceProvider)
    STDMETHOD(QueryService)(REFGUID guidService, REFIID riid, void** ppvObject) override;
  END_INTERFACE_PART(ServiceProvider)

  BEGIN_INTERFACE_PART(HostSecurityManager, IInternetHostSecurityManager)
    STDMETHOD(GetSecurityId)(BYTE* pbSecurityId, DWORD* pcbSecurityId, DWORD_PTR dwReserved) override;
    STDMETHOD(ProcessUrlAction)(DWORD dwAction, BYTE* pPolicy, DWORD cbPolicy, BYTE* pContext, DWORD cbContext,
                                DWORD dwFlags, DWORD dwReserved) override;
    STDMETHOD(QueryCustomPolicy)(REFGUID guidKey, BYTE** ppPolicy, DWORD* pcbPolicy, BYTE* pContext,
                                 DWORD cbContext, DWORD dwReserved) override;
  END_INTERFACE_PART(HostSecurityManager)

  DECLARE_INTERFACE_MAP()

 private:
  friend class CKTPActiveScriptCall;
  // Closes the engines whose close was put off, once the thread's outermost
  // script call has returned.
  static void CloseDeferredEngines();

  IActiveScriptSite* m_pOuterSite = nullptr;
  IActiveScript* m_pScript = nullptr;
  IActiveScriptParse* m_pParse = nullptr;
  CScriptError* m_pLastError = nullptr;
  CKTPActiveScriptObjectPolicy m_objectPolicy;
  std::unordered_map<std::wstring, IUnknown*> m_mapNamedItems;  // one reference each
  // Set while the close waits for the thread's script calls to return.
  BOOL m_bCloseDeferred = FALSE;
  CKTPActiveScriptEngine* m_pNextDeferred = nullptr;
};

// Brackets one call of the host into script code (parsing or starting
// code, a timeout's callback, an event handler): while any such call runs
// on the thread, engines are not closed but put off (CloseWhenIdle). The
// outermost call's end closes them.
class CKTPActiveScriptCall {
 public:
  CKTPActiveScriptCall();
  ~CKTPActiveScriptCall();
  CKTPActiveScriptCall(const CKTPActiveScriptCall&) = delete;
  CKTPActiveScriptCall& operator=(const CKTPActiveScriptCall&) = delete;

  // How deep the thread's script calls are nested now.
  static int GetDepth();
};

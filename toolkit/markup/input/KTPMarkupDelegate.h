#pragma once
// CKTPMarkupDelegate: what a routed event calls. An input element's handler
// table holds delegates (one reference per entry); raising an event runs
// Execute on each delegate of the event. The kinds that call a named method
// of a script or host object come with the context's delegate map;
// CKTPMarkupDispatchDelegate is the kind a script assigns to an element's
// event member (a function object called through its default member).
//
// Execute may raise the automation exception of the call it makes; it
// reaches the code that raised the event.

#include "toolkit/markup/model/KTPMarkupObject.h"
#include "platform/platform.h"

class CKTPMarkupRoutedEventArgs;

// Runs pfn(pv) as one call of the host into script code; installed by the
// script hosting at start-up (a script engine must not be closed under its
// running code, and a handler may reset the context's scripts). Without it,
// pfn(pv) runs plainly. Exceptions pass through.
using PFNKTPMARKUPSCRIPTCALL = void (*)(void (*pfn)(void*), void* pv);
void KTPMarkupSetScriptCallHook(PFNKTPMARKUPSCRIPTCALL pfnScriptCall);

class CKTPMarkupDelegate : public CKTPMarkupObject {
  DECLARE_DYNAMIC(CKTPMarkupDelegate)

 public:
  virtual void Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) = 0;
};

class CKTPMarkupDispatchDelegate : public CKTPMarkupDelegate {
  DECLARE_DYNAMIC(CKTPMarkupDispatchDelegate)

 public:
  // Holds one reference of the object.
  explicit CKTPMarkupDispatchDelegate(IDispatch* pDispatch);
  ~CKTPMarkupDispatchDelegate() override;

  // The object, with a reference added when asked.
  IDispatch* GetDispatch(BOOL bAddRef) const;

  // Calls the object's default member (DISPID 0) as a method without
  // arguments; a boolean true answer marks the event handled. A failing
  // call is not reported.
  void Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) override;

 private:
  IDispatch* m_pDispatch;
};

// Calls a named method of an automation object: a handler that a script (or
// the host) bound by name with the context's SetMethod. Holds one reference
// of the object: the delegate map outlives every script reset, and a
// delegate must never call an object that is gone.
class CKTPMarkupOleDelegate : public CKTPMarkupDelegate {
  DECLARE_DYNAMIC(CKTPMarkupOleDelegate)

 public:
  CKTPMarkupOleDelegate(IDispatch* pDispatch, LPCWSTR lpszMethod);
  ~CKTPMarkupOleDelegate() override;

  IDispatch* GetDispatch() const { return m_pDispatch; }
  LPCWSTR GetMethod() const { return m_strMethod; }

  void Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) override;

 private:
  IDispatch* m_pDispatch;
  CString m_strMethod;
};

class CKTPMarkupDelegateMap;

// Calls the named method of the delegate map's default handler, whichever
// it is when the event is raised; nothing while there is none.
class CKTPMarkupOleAutoDelegate : public CKTPMarkupDelegate {
  DECLARE_DYNAMIC(CKTPMarkupOleAutoDelegate)

 public:
  CKTPMarkupOleAutoDelegate(CKTPMarkupDelegateMap* pMap, LPCWSTR lpszMethod);

  LPCWSTR GetMethod() const { return m_strMethod; }

  void Execute(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) override;

 private:
  friend class CKTPMarkupDelegateMap;
  CKTPMarkupDelegateMap* m_pMap;  // not counted; the map forgets itself here when it goes
  CString m_strMethod;
};

// The markup context's handler names: name (exact case) to delegate, with
// one reference of each delegate, and the default handler the auto
// delegates call (one reference of it, for the reason the ole delegate
// holds its object).
class CKTPMarkupDelegateMap {
 public:
  CKTPMarkupDelegateMap();
  ~CKTPMarkupDelegateMap();
  CKTPMarkupDelegateMap(const CKTPMarkupDelegateMap&) = delete;
  CKTPMarkupDelegateMap& operator=(const CKTPMarkupDelegateMap&) = delete;

  // The delegate of the name (no reference added): the stored one, else a
  // new auto delegate stored under the name. So every name resolves; what it
  // calls is decided when the event is raised.
  CKTPMarkupDelegate* Resolve(LPCWSTR lpszName);
  // The stored delegate, or NULL.
  CKTPMarkupDelegate* Lookup(LPCWSTR lpszName) const;
  INT_PTR GetCount() const { return m_map.GetCount(); }

  // Binds the name to a method of the object from now on; elements bound
  // earlier keep their delegate. Nothing for a NULL object or name.
  void SetMethod(IDispatch* pDispatch, LPCWSTR lpszName);
  // The object every auto delegate calls (NULL: none).
  void SetHandler(IDispatch* pDispatch);
  IDispatch* GetHandler() const { return m_pHandler; }

 private:
  CMap<CString, LPCWSTR, CKTPMarkupDelegate*, CKTPMarkupDelegate*> m_map;
  IDispatch* m_pHandler = nullptr;
};

#pragma once
// Active Accessibility for toolkit controls.
//
// A control mixes in CKTPAccessible, overrides the IAccessible operations it
// can answer (every one defaults to E_NOTIMPL; get_accFocus and
// get_accSelection to S_FALSE with an empty VARIANT) and GetCmdTarget, which
// gives the nested XAccessible part its COM identity and reference count.
// The control lists m_xAccessible in its interface map under IID_IAccessible.
//
// Clients get a CKTPAccessibleProxy, not the control: it forwards every call
// while the control lives and answers CO_E_OBJNOTCONNECTED once it is gone,
// so a screen reader holding it never calls into freed memory. The control
// and its proxies share one small block (owner pointer, count); the last of
// them frees it.
//
// oleacc is loaded from the system folder at a control's first
// LresultFromObject or AccessibleObjectFromWindow and freed with the control;
// a failed binding is never retried for that control. user32's
// NotifyWinEvent is bound the same way (user32 is never loaded or freed).
// Everything here runs on the control's window thread: counts are plain.

#include <windows.h>
#include <oleacc.h>

#include "platform/platform.h"

class CKTPAccessible;

// The block a control shares with its proxies.
struct KTPACCESSIBLEBLOCK {
  CKTPAccessible* pOwner;  // null once the control is destroyed
  int nRefs;               // one for the control, one per living proxy
};

class CKTPAccessible {
 public:
  CKTPAccessible();
  virtual ~CKTPAccessible();
  CKTPAccessible(const CKTPAccessible&) = delete;
  CKTPAccessible& operator=(const CKTPAccessible&) = delete;

  // The IAccessible operations, in interface order.
  virtual HRESULT GetAccessibleParent(IDispatch** ppdispParent);
  virtual HRESULT GetAccessibleChildCount(long* pcountChildren);
  virtual HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild);
  virtual HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName);
  virtual HRESULT GetAccessibleValue(VARIANT varChild, BSTR* pszValue);
  virtual HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription);
  virtual HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole);
  virtual HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState);
  virtual HRESULT GetAccessibleHelp(VARIANT varChild, BSTR* pszHelp);
  virtual HRESULT GetAccessibleHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic);
  virtual HRESULT GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut);
  virtual HRESULT GetAccessibleFocus(VARIANT* pvarChild);
  virtual HRESULT GetAccessibleSelection(VARIANT* pvarChildren);
  virtual HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction);
  virtual HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild);
  virtual HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild);
  virtual HRESULT AccessibleNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt);
  virtual HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild);
  virtual HRESULT AccessibleDoDefaultAction(VARIANT varChild);
  virtual HRESULT PutAccessibleName(VARIANT varChild, BSTR szName);
  virtual HRESULT PutAccessibleValue(VARIANT varChild, BSTR szValue);
  // The command target that owns the interface part's identity; null here.
  virtual CCmdTarget* GetCmdTarget();

  // A new proxy with one reference for the caller, sharing the block.
  IAccessible* CreateAccessibleProxy();
  // The answer to WM_GETOBJECT for this control (a proxy handed to
  // oleacc's LresultFromObject); E_FAIL when oleacc cannot be bound.
  LRESULT LresultFromObject(WPARAM wParam);
  HRESULT AccessibleObjectFromWindow(HWND hWnd, DWORD dwObjectID, REFIID riid, void** ppvObject);
  void AccessibleNotifyWinEvent(DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild);

  // The child id a VARIANT argument names: 0 for the object itself (VT_EMPTY),
  // the value of VT_I2/VT_I4 (also by reference), the same rules through a
  // VT_BYREF|VT_VARIANT; -1 for anything else, a null pointer, or a chain of
  // references deeper than kMaxVariantNesting (a variant may point to itself).
  static constexpr int kMaxVariantNesting = 8;
  static long GetChildIndex(const VARIANT* pVariant);

  // The interface part a client reaches through the proxy.
  IAccessible* GetAccessibleInterface() { return &m_xAccessible; }
  // The block proxies share; made when first asked for, most objects never are.
  KTPACCESSIBLEBLOCK* GetAccessibleBlock() const;

  // Drops one count of the block, freeing it at 0.
  static void ReleaseBlock(KTPACCESSIBLEBLOCK* pBlock);

  class XAccessible : public IAccessible {
   public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
    STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    STDMETHOD(get_accParent)(IDispatch** ppdispParent) override;
    STDMETHOD(get_accChildCount)(long* pcountChildren) override;
    STDMETHOD(get_accChild)(VARIANT varChild, IDispatch** ppdispChild) override;
    STDMETHOD(get_accName)(VARIANT varChild, BSTR* pszName) override;
    STDMETHOD(get_accValue)(VARIANT varChild, BSTR* pszValue) override;
    STDMETHOD(get_accDescription)(VARIANT varChild, BSTR* pszDescription) override;
    STDMETHOD(get_accRole)(VARIANT varChild, VARIANT* pvarRole) override;
    STDMETHOD(get_accState)(VARIANT varChild, VARIANT* pvarState) override;
    STDMETHOD(get_accHelp)(VARIANT varChild, BSTR* pszHelp) override;
    STDMETHOD(get_accHelpTopic)(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    STDMETHOD(get_accKeyboardShortcut)(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    STDMETHOD(get_accFocus)(VARIANT* pvarChild) override;
    STDMETHOD(get_accSelection)(VARIANT* pvarChildren) override;
    STDMETHOD(get_accDefaultAction)(VARIANT varChild, BSTR* pszDefaultAction) override;
    STDMETHOD(accSelect)(long flagsSelect, VARIANT varChild) override;
    STDMETHOD(accLocation)(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    STDMETHOD(accNavigate)(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    STDMETHOD(accHitTest)(long xLeft, long yTop, VARIANT* pvarChild) override;
    STDMETHOD(accDoDefaultAction)(VARIANT varChild) override;
    STDMETHOD(put_accName)(VARIANT varChild, BSTR szName) override;
    STDMETHOD(put_accValue)(VARIANT varChild, BSTR szValue) override;
  } m_xAccessible;
  friend class XAccessible;

 protected:
  // How oleacc is loaded; tests put a stand-in here.
  using LoadLibraryFn = HMODULE (*)(LPCWSTR lpszName);
  LoadLibraryFn m_pfnLoadLibrary;

 private:
  FARPROC BindOleacc(FARPROC* ppfn, LPCSTR lpszName);

  using NotifyWinEventFn = void(WINAPI*)(DWORD, HWND, LONG, LONG);
  using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

  FARPROC m_pfnNotifyWinEvent = nullptr;
  FARPROC m_pfnLresultFromObject = nullptr;
  FARPROC m_pfnAccessibleObjectFromWindow = nullptr;
  HMODULE m_hUser32 = nullptr;  // INVALID (-1) once NotifyWinEvent was found missing
  HMODULE m_hOleacc = nullptr;  // INVALID (-1) once a binding failed
  mutable KTPACCESSIBLEBLOCK* m_pBlock = nullptr;
};

// The forwarder handed to clients. Answers IUnknown, IDispatch and
// IAccessible with itself; every other call goes to the owner's XAccessible
// part while the owner lives, else fails with CO_E_OBJNOTCONNECTED.
class CKTPAccessibleProxy final : public IAccessible {
 public:
  explicit CKTPAccessibleProxy(KTPACCESSIBLEBLOCK* pBlock);
  CKTPAccessibleProxy(const CKTPAccessibleProxy&) = delete;
  CKTPAccessibleProxy& operator=(const CKTPAccessibleProxy&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
  STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                    VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
  STDMETHOD(get_accParent)(IDispatch** ppdispParent) override;
  STDMETHOD(get_accChildCount)(long* pcountChildren) override;
  STDMETHOD(get_accChild)(VARIANT varChild, IDispatch** ppdispChild) override;
  STDMETHOD(get_accName)(VARIANT varChild, BSTR* pszName) override;
  STDMETHOD(get_accValue)(VARIANT varChild, BSTR* pszValue) override;
  STDMETHOD(get_accDescription)(VARIANT varChild, BSTR* pszDescription) override;
  STDMETHOD(get_accRole)(VARIANT varChild, VARIANT* pvarRole) override;
  STDMETHOD(get_accState)(VARIANT varChild, VARIANT* pvarState) override;
  STDMETHOD(get_accHelp)(VARIANT varChild, BSTR* pszHelp) override;
  STDMETHOD(get_accHelpTopic)(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
  STDMETHOD(get_accKeyboardShortcut)(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
  STDMETHOD(get_accFocus)(VARIANT* pvarChild) override;
  STDMETHOD(get_accSelection)(VARIANT* pvarChildren) override;
  STDMETHOD(get_accDefaultAction)(VARIANT varChild, BSTR* pszDefaultAction) override;
  STDMETHOD(accSelect)(long flagsSelect, VARIANT varChild) override;
  STDMETHOD(accLocation)(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
  STDMETHOD(accNavigate)(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
  STDMETHOD(accHitTest)(long xLeft, long yTop, VARIANT* pvarChild) override;
  STDMETHOD(accDoDefaultAction)(VARIANT varChild) override;
  STDMETHOD(put_accName)(VARIANT varChild, BSTR szName) override;
  STDMETHOD(put_accValue)(VARIANT varChild, BSTR szValue) override;

 private:
  virtual ~CKTPAccessibleProxy();
  // The owner's interface part, or null once the owner is gone.
  IAccessible* Target() const;

  KTPACCESSIBLEBLOCK* m_pBlock;
  int m_nRefs = 1;
};

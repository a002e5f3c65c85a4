#pragma once
// CKTPMarkupContextInternalDispatch: the "MarkupContext" object scripts see.
// Scripts bind handlers by name (SetMethod, SetHandler), make markup objects,
// brushes and thicknesses, parse and check markup in the context, and set
// the context's drawing defaults, DPI scaling, image manager and freezing.
//
// The context owns one reference and lets go of it when it goes; the object
// only points back at its context. A script may keep the object longer than
// the context lives: then every member raises an automation error.

#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPMarkupContext;

class CKTPMarkupContextInternalDispatch : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPMarkupContextInternalDispatch)

 public:
  explicit CKTPMarkupContextInternalDispatch(CKTPMarkupContext* pContext);

  // The context goes: no member reaches it any more.
  void Detach() { m_pContext = nullptr; }
  CKTPMarkupContext* GetContext() const { return m_pContext; }

  // How deeply builds started from scripts ("Parse", "ValidateXML") may nest:
  // markup whose script parses itself again stops there with an automation
  // error instead of running the stack out.
  static constexpr int kMaxNestedBuilds = 8;

 protected:
  void SetMethod(LPDISPATCH pObject, LPCWSTR lpszName);
  void SetHandler(LPDISPATCH pObject);
  LPDISPATCH CreateObject(LPCWSTR lpszTag);
  LPDISPATCH CreateSolidBrush(const VARIANT& varColor);
  LPDISPATCH CreateThickness(long nLeft, long nTop, long nRight, long nBottom);
  LPDISPATCH Parse(LPCWSTR lpszText);
  BSTR ValidateXML(LPCWSTR lpszText);
  BOOL GetEnableGdiPlus();
  void SetEnableGdiPlus(BOOL bEnable);
  BOOL GetDpiAware();
  void SetDpiAware(BOOL bAware);
  LPDISPATCH GetToolTipContext();
  LPDISPATCH GetIcons();
  void SetIcons(LPDISPATCH pIcons);
  void FreezeUpdates();
  void UnfreezeUpdates();
  long GetDefaultSmoothingMode();
  void SetDefaultSmoothingMode(long nMode);
  BOOL GetDefaultTextSmoothingEnabled();
  void SetDefaultTextSmoothingEnabled(BOOL bEnabled);

  DECLARE_DISPATCH_MAP()

 private:
  // The context, or an automation error when it is gone.
  CKTPMarkupContext* Context() const;

  CKTPMarkupContext* m_pContext;  // not counted: the context owns this object
  int m_nBuildDepth = 0;
};

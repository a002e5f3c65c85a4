#pragma once
// CKTPMarkupContext: the host-side object every markup tree belongs to.
//
// One context serves one host window; every markup object created for the
// host is created through the context and holds one reference of it. The
// context scales markup lengths (written at 96 DPI) to its host's DPI and is
// told when an object goes. It belongs to the thread of its host window; its
// reference count is interlocked.

#include <windows.h>

#include "platform/platform.h"

class CKTPDpi;
class CKTPMarkupObject;
class CKTPMarkupType;

class CKTPMarkupContext {
 public:
  // Registers every markup class (once per process) before anything is made
  // in the context. One reference, owned by the creator.
  CKTPMarkupContext();
  CKTPMarkupContext(const CKTPMarkupContext&) = delete;
  CKTPMarkupContext& operator=(const CKTPMarkupContext&) = delete;

  LONG AddRef();
  // At zero the context deletes itself.
  LONG Release();

  void SetHostWindow(HWND hWnd, LPCRECT lpClientRect = nullptr);
  HWND GetHostWindow() const { return m_hWnd; }

  // Replaces the DPI scaler: a new one for the window when enabled, none
  // (no scaling) otherwise.
  void EnableDpiScaling(BOOL bEnable, HWND hWnd);
  // NULL without scaling.
  CKTPDpi* GetDpi() const { return m_pDpi; }
  int ScaleX(int nValue) const;
  float ScaleX(float fValue) const;
  double ScaleX(double dValue) const;
  int ScaleY(int nValue) const;
  float ScaleY(float fValue) const;
  double ScaleY(double dValue) const;
  SIZE ScaleSize(SIZE sz) const;

  // A new object of the type (one reference) holding this context; NULL for
  // a NULL type.
  CKTPMarkupObject* CreateMarkupObject(const CKTPMarkupType* pType);

  // Called by an object of this context when its last reference goes: the
  // context forgets it and drops the reference the object held.
  void OnObjectReleased(CKTPMarkupObject* pObject);

 protected:
  virtual ~CKTPMarkupContext();

 private:
  volatile LONG m_nRef = 1;
  CKTPDpi* m_pDpi = nullptr;
  HWND m_hWnd = nullptr;
  RECT m_rcClient = {};
};

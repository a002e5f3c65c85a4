#include "toolkit/markup/context/KTPMarkupContext.h"

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/model/KTPMarkupType.h"

CKTPMarkupContext::CKTPMarkupContext() { KTPMarkupRegisterClasses(); }

CKTPMarkupContext::~CKTPMarkupContext() { delete m_pDpi; }

LONG CKTPMarkupContext::AddRef() { return ::InterlockedIncrement(&m_nRef); }

LONG CKTPMarkupContext::Release() {
  const LONG nRef = ::InterlockedDecrement(&m_nRef);
  if (nRef == 0) delete this;
  return nRef;
}

void CKTPMarkupContext::SetHostWindow(HWND hWnd, LPCRECT lpClientRect) {
  m_hWnd = hWnd;
  if (lpClientRect)
    m_rcClient = *lpClientRect;
  else
    ::SetRectEmpty(&m_rcClient);
}

void CKTPMarkupContext::EnableDpiScaling(BOOL bEnable, HWND hWnd) {
  delete m_pDpi;
  m_pDpi = bEnable ? new CKTPDpi(hWnd) : nullptr;
}

int CKTPMarkupContext::ScaleX(int nValue) const { return m_pDpi ? m_pDpi->ScaleX(nValue) : nValue; }
float CKTPMarkupContext::ScaleX(float fValue) const { return m_pDpi ? m_pDpi->ScaleX(fValue) : fValue; }
double CKTPMarkupContext::ScaleX(double dValue) const { return m_pDpi ? m_pDpi->ScaleX(dValue) : dValue; }
int CKTPMarkupContext::ScaleY(int nValue) const { return m_pDpi ? m_pDpi->ScaleY(nValue) : nValue; }
float CKTPMarkupContext::ScaleY(float fValue) const { return m_pDpi ? m_pDpi->ScaleY(fValue) : fValue; }
double CKTPMarkupContext::ScaleY(double dValue) const { return m_pDpi ? m_pDpi->ScaleY(dValue) : dValue; }

SIZE CKTPMarkupContext::ScaleSize(SIZE sz) const { return SIZE{ScaleX(static_cast<int>(sz.cx)), ScaleY(static_cast<int>(sz.cy))}; }

CKTPMarkupObject* CKTPMarkupContext::CreateMarkupObject(const CKTPMarkupType* pType) {
  return pType ? pType->CreateObject(this) : nullptr;
}

void CKTPMarkupContext::OnObjectReleased(CKTPMarkupObject* /*pObject*/) {
  // The input state that points at objects joins with the input routing;
  // here the object's reference of the context goes.
  Release();
}

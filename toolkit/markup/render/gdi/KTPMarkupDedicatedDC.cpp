#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"

#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"

CKTPMarkupDedicatedDC::CKTPMarkupDedicatedDC(CKTPMarkupDeviceContext* pDeviceContext, const RECT& rc)
    : CKTPMarkupDedicatedDC(pDeviceContext, rc, FALSE) {}

CKTPMarkupDedicatedDC::CKTPMarkupDedicatedDC(CKTPMarkupDeviceContext* pDeviceContext, const RECT& rc, BOOL bOwnSurface)
    : m_pDeviceContext(pDeviceContext), m_rc(rc), m_bOwnSurface(bOwnSurface) {
  if (bOwnSurface) {
    m_nOffsetX = -rc.left;
    m_nOffsetY = -rc.top;
  }
}

CKTPMarkupDedicatedDC::~CKTPMarkupDedicatedDC() {
  if (m_hDC && m_pDeviceContext) m_pDeviceContext->ReleaseDC(m_hDC);
}

HDC CKTPMarkupDedicatedDC::GetDC() {
  if (!m_hDC && m_pDeviceContext) m_hDC = m_pDeviceContext->GetDC();
  return m_hDC;
}

void CKTPMarkupDedicatedDC::Apply() {}

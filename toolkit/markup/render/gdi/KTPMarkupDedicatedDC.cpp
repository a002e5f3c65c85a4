#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"

#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

CKTPMarkupDedicatedDC::CKTPMarkupDedicatedDC(CKTPMarkupDeviceContext* pDeviceContext, const RECT& rc)
    : CKTPMarkupDedicatedDC(pDeviceContext, rc, FALSE) {}

CKTPMarkupDedicatedDC::CKTPMarkupDedicatedDC(CKTPMarkupDeviceContext* pDeviceContext, const RECT& rc, BOOL bOwnSurface)
    : m_pDeviceContext(pDeviceContext), m_rc(rc), m_bOwnSurface(bOwnSurface) {
  // A rectangle may start at the far end of the int range, whose negation
  // an int does not hold.
  if (bOwnSurface) {
    m_nOffsetX = KTPMarkupSaturateToLong(-static_cast<LONGLONG>(rc.left));
    m_nOffsetY = KTPMarkupSaturateToLong(-static_cast<LONGLONG>(rc.top));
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

BOOL CKTPMarkupDedicatedDC::Bound(RECT* pRect) {
  RECT rcClip = {};
  const HDC hDC = GetDC();
  if (!pRect || !hDC || ::GetClipBox(hDC, &rcClip) == ERROR) return FALSE;
  return CKTPMarkupSystemBounds(rcClip).ReachRect(*pRect, pRect);
}

// Only the part of the rectangle the surface shows is copied, and from the
// same part of the source: a surface of its own is the rectangle's size,
// its origin the rectangle's (the offset takes it there).
void CKTPMarkupDedicatedDC::CopyBeneath(HDC hSource) {
  RECT rcClip = {};
  const HDC hDC = GetDC();
  if (!m_bOwnSurface || !hSource || !hDC || ::GetClipBox(hDC, &rcClip) == ERROR) return;
  const RECT rcWhole = {0, 0, KTPMarkupSaturateToLong(static_cast<LONGLONG>(m_rc.right) - m_rc.left),
                        KTPMarkupSaturateToLong(static_cast<LONGLONG>(m_rc.bottom) - m_rc.top)};
  RECT rc;
  if (!CKTPMarkupSystemBounds(rcClip).CutRect(rcWhole, &rc)) return;
  ::BitBlt(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hSource,
           KTPMarkupSaturateToLong(static_cast<LONGLONG>(m_rc.left) + rc.left),
           KTPMarkupSaturateToLong(static_cast<LONGLONG>(m_rc.top) + rc.top), SRCCOPY);
}

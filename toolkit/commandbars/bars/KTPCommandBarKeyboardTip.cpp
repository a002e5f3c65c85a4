/*
 * Ties the tip's window to the object's lifetime and reports a client rectangle with or without a
 * window.
 */
#include "toolkit/commandbars/bars/KTPCommandBarKeyboardTip.h"

// A null caption is stored as an empty string.
CKTPCommandBarKeyboardTip::CKTPCommandBarKeyboardTip(CKTPCommandBars* pCommandBars, CObject* pOwner,
                                                     LPCWSTR lpszCaption, int x, int y, int nAlign, BOOL bEnabled)
    : m_strCaption(lpszCaption ? lpszCaption : L""),
      m_pOwner(pOwner),
      m_ptAnchor(x, y),
      m_bEnabled(bEnabled),
      m_pCommandBars(pCommandBars),
      m_nAlign(nAlign) {}

// Destroyed here, while the members still exist for messages sent during destruction.
CKTPCommandBarKeyboardTip::~CKTPCommandBarKeyboardTip() {
  if (::IsWindow(GetSafeHwnd())) DestroyWindow();
}

CRect CKTPCommandBarKeyboardTip::GetTipClientRect() const {
  // Without a window, the stored rectangle is the answer.
  if (!::IsWindow(GetSafeHwnd())) return m_rcClient;
  CRect rc;
  ::GetClientRect(GetSafeHwnd(), &rc);
  return rc;
}

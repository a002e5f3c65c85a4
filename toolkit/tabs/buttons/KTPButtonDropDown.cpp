// CKTPButton: the drop-down notification and the split button's arrow part.
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"

CRect CKTPButton::GetSplitArrowRect() {
  CRect rc = GetButtonRect();
  rc.left = rc.right - (m_nBorderGap + KTPDpiHelper()->ScaleX(16));
  return rc;
}

void CKTPButton::NotifyDropDown() {
  if (!m_hWnd) return;
  HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return;
  ::SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), KTP_BN_DROPDOWN),
                 reinterpret_cast<LPARAM>(m_hWnd));
}

void CKTPButton::DoDropDown() {
  // The parent handles the notification synchronously (usually with a popup
  // menu) and may destroy the window or delete this object meanwhile. The
  // destructor sets the flag below, so after the send the object is touched
  // only when it still exists, and the window only when it is still ours.
  BOOL bDestroyed = FALSE;
  BOOL* pbOuter = m_pbDestroyed;
  m_pbDestroyed = &bDestroyed;
  const HWND hWnd = m_hWnd;

  m_nPushed = 2;
  InvalidateIfWindow();
  NotifyDropDown();

  if (bDestroyed) {
    if (pbOuter) *pbOuter = TRUE;
    return;
  }
  m_pbDestroyed = pbOuter;
  m_nPushed = 0;
  if (hWnd && m_hWnd == hWnd && ::IsWindow(hWnd)) InvalidateIfWindow();
}

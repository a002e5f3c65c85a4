// The status bar skin object.
#include "toolkit/skin/controls/containers/KTPSkinObjectStatusBar.h"

// Makes the bar recompute its size by sending it WM_SETTINGCHANGE, directly once creation has
// succeeded and by way of a posted message after a metrics refresh.
IMPLEMENT_DYNCREATE(CKTPSkinObjectStatusBar, CKTPSkinObjectFrame)

namespace {

const UINT WM_KTPSKIN_STATUSBAR_REMEASURE = ::RegisterWindowMessageW(L"KTPSkinObjectStatusBarRemeasure");

}  // namespace

BEGIN_MESSAGE_MAP(CKTPSkinObjectStatusBar, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectStatusBar::OnCreateMessage)
  ON_REGISTERED_MESSAGE(WM_KTPSKIN_STATUSBAR_REMEASURE, &CKTPSkinObjectStatusBar::OnRemeasureMessage)
END_MESSAGE_MAP()

CKTPSkinObjectStatusBar::CKTPSkinObjectStatusBar() { m_strClassName = L"STATUSBAR"; }

UINT CKTPSkinObjectStatusBar::GetRemeasureMessage() { return WM_KTPSKIN_STATUSBAR_REMEASURE; }

void CKTPSkinObjectStatusBar::RefreshMetrics() {
  CKTPSkinObjectFrame::RefreshMetrics();
  // Metrics can be refreshed while no window is attached or after it is gone; then nothing is
  // posted.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_KTPSKIN_STATUSBAR_REMEASURE, 0, 0);
}

LRESULT CKTPSkinObjectStatusBar::OnCreateMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // The control must finish its own creation before it can measure; a failure is passed on and
  // nothing is sent.
  if (Default() == -1) return -1;
  ::SendMessageW(m_hWnd, WM_SETTINGCHANGE, 0, 0);
  return 0;
}

LRESULT CKTPSkinObjectStatusBar::OnRemeasureMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  ::SendMessageW(m_hWnd, WM_SETTINGCHANGE, 0, 0);
  return 0;
}

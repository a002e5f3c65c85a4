// Tracking modes, the hot control, opening popups, and the keyboard
// manager's entry into a tracking bar.
#include "toolkit/commandbars/bars/KTPCommandBar.h"

int CKTPCommandBar::s_nHoverDelay = 300;
int CKTPCommandBar::s_nExpandDelay = 5000;

BOOL CKTPCommandBar::SetPopuped(int, BOOL) { return FALSE; }
int CKTPCommandBar::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }
BOOL CKTPCommandBar::IsCaptureActive() const { return FALSE; }
int CKTPCommandBar::FindAccelerator(UINT, BOOL& bDuplicate) {
  bDuplicate = FALSE;
  return -1;
}
void CKTPCommandBar::ProcessKeyboardTipKey(UINT) {}

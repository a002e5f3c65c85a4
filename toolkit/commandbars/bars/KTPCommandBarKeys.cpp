// The keyboard of a tracking bar: the keyboard manager's entry, keys,
// navigation between controls, accelerators and keyboard tips.
#include "toolkit/commandbars/bars/KTPCommandBar.h"

int CKTPCommandBar::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }
int CKTPCommandBar::FindAccelerator(UINT, BOOL& bDuplicate) {
  bDuplicate = FALSE;
  return -1;
}
void CKTPCommandBar::ProcessKeyboardTipKey(UINT) {}

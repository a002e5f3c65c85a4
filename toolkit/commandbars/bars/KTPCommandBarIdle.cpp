/*
 * Discards enable, check and text updates, and answers the idle update with 0.
 */
#include "toolkit/commandbars/bars/KTPCommandBar.h"

void CKTPCommandBar::CCommandBarCmdUI::Enable(BOOL) {}
void CKTPCommandBar::CCommandBarCmdUI::SetCheck(int) {}
void CKTPCommandBar::CCommandBarCmdUI::SetText(LPCWSTR) {}

LRESULT CKTPCommandBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }

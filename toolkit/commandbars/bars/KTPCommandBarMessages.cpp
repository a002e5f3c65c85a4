/*
 * Holds the bar's message map and its handlers' fixed answers; the idle update message alone is
 * forwarded, to OnIdleUpdateCmdUI.
 */
#include "toolkit/commandbars/bars/KTPCommandBar.h"

BEGIN_MESSAGE_MAP(CKTPCommandBar, CWnd)
END_MESSAGE_MAP()

INT_PTR CKTPCommandBar::OnToolHitTest(CPoint, TOOLINFOW*) const { return -1; }
void CKTPCommandBar::OnControlSelected(int, CKTPControl*) {}

// 0 lets window creation continue; -1 would make it fail.
int CKTPCommandBar::OnCreate(LPCREATESTRUCTW) { return 0; }
void CKTPCommandBar::OnDestroy() {}
void CKTPCommandBar::OnPaint() {}
LRESULT CKTPCommandBar::OnPrintClient(WPARAM, LPARAM) { return 1; }
// TRUE claims the background is erased, so Windows does not fill it before painting.
BOOL CKTPCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }
LRESULT CKTPCommandBar::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam) { return OnIdleUpdateCmdUI(wParam, lParam); }
LRESULT CKTPCommandBar::OnInitialUpdate(WPARAM, LPARAM) { return 0; }
LRESULT CKTPCommandBar::OnHelpHitTest(WPARAM, LPARAM) { return 0; }

/*
 * Keeps what the bar knows of its hosted window, caption and client sizes, and hands layout, point
 * testing, idle updating and cloning to CKTPToolBar unchanged. The setters store their values and
 * neither lay the bar out nor redraw it; the header's getters read the same fields back.
 */
#include "toolkit/commandbars/bars/KTPDialogBar.h"

IMPLEMENT_SERIAL(CKTPDialogBar, CKTPToolBar, VERSIONABLE_SCHEMA | 44)

BEGIN_MESSAGE_MAP(CKTPDialogBar, CKTPToolBar)
END_MESSAGE_MAP()

CKTPDialogBar::CControlButtonHide::CControlButtonHide() = default;
void CKTPDialogBar::CControlButtonHide::SetBeginGroup(BOOL) {}
void CKTPDialogBar::CControlButtonHide::OnExecute() {}
void CKTPDialogBar::CControlButtonHide::Draw(CDC*) {}

CKTPDialogBar::CControlCaptionPopup::CControlCaptionPopup() = default;
void CKTPDialogBar::CControlCaptionPopup::Draw(CDC*) {}
BOOL CKTPDialogBar::CControlCaptionPopup::OnSetPopup(BOOL) { return TRUE; }
void CKTPDialogBar::CControlCaptionPopup::AdjustExcludeRect(CRect&, BOOL) {}

void CKTPDialogBar::CCaptionPopupBar::UpdatePlacement() { CKTPPopupBar::UpdatePlacement(); }

CKTPDialogBar::CKTPDialogBar() = default;
CKTPDialogBar::~CKTPDialogBar() = default;

CSize CKTPDialogBar::CalcDynamicLayout(int nLength, DWORD dwMode) { return CKTPToolBar::CalcDynamicLayout(nLength, dwMode); }
BOOL CKTPDialogBar::IsPointInBar(CPoint ptScreen) const { return CKTPToolBar::IsPointInBar(ptScreen); }
LRESULT CKTPDialogBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  return CKTPToolBar::OnIdleUpdateCmdUI(wParam, lParam);
}
CKTPCommandBar* CKTPDialogBar::Clone(BOOL bRecursive) { return CKTPToolBar::Clone(bRecursive); }
CSize CKTPDialogBar::CalcDockingLayout(int nLength, DWORD dwMode, int nWidth) {
  return CKTPToolBar::CalcDockingLayout(nLength, dwMode, nWidth);
}
void CKTPDialogBar::ResizeBar(LPCRECT, int) {}
// Reduces the object to its window handle, so the bar keeps no CWnd pointer that could outlive its
// object. Null clears the child. The handle is only stored: the window's lifetime stays with the
// caller.
void CKTPDialogBar::SetChild(CWnd* pChild) { SetChild(pChild ? pChild->GetSafeHwnd() : nullptr); }
void CKTPDialogBar::SetChild(HWND hWnd) { m_hwndChild = hWnd; }
void CKTPDialogBar::MoveChildWindow() {}
void CKTPDialogBar::SetCaption(LPCWSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : L""; }
void CKTPDialogBar::ShowCaption(BOOL bShow) { m_bCaption = bShow; }
// Docked and floating states start from the same client size, though each has a field of its own.
void CKTPDialogBar::SetSize(CSize sz) { m_szDockingClient = m_szFloatingClient = sz; }
LRESULT CKTPDialogBar::OnNcHitTestDialogBar(WPARAM, LPARAM) { return HTCLIENT; }
void CKTPDialogBar::OnSize(UINT, int, int) {}
CSize CKTPDialogBar::CalcLayout(CSize, int, DWORD) { return CSize(0, 0); }

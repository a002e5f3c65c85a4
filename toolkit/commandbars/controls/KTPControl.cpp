// CKTPControl: fields, texts, states, styles, the image, copy, compare and
// command routing.
#include "toolkit/commandbars/controls/KTPControl.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControl, CKTPCmdTarget, VERSIONABLE_SCHEMA | 44)

CKTPControl::CKTPControl() {}
CKTPControl::~CKTPControl() {}

BOOL CKTPControl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CKTPCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CString CKTPControl::GetCaption() const { return CString(); }
CString CKTPControl::GetDescription() const { return CString(); }
CString CKTPControl::GetTooltip() const { return CString(); }
void CKTPControl::SetBeginGroup(BOOL) {}
void CKTPControl::SetEnabled(BOOL) {}
void CKTPControl::OnEnabledChanged() {}
void CKTPControl::SetChecked(int) {}
int CKTPControl::GetSelected() const { return m_bSelected; }
void CKTPControl::SetFocused(BOOL) {}
BOOL CKTPControl::IsFocused() const { return FALSE; }
int CKTPControl::GetPressed() const { return m_bPressed; }
void CKTPControl::SetRect(CRect rcControl) { m_rcControl = rcControl; }
BOOL CKTPControl::IsVisible(DWORD) const { return FALSE; }
BOOL CKTPControl::IsCaptionVisible() const { return FALSE; }
BOOL CKTPControl::Compare(CKTPControl*) { return FALSE; }
CKTPCommandBar* CKTPControl::GetCommandBar() { return nullptr; }
BOOL CKTPControl::IsTransparent() const { return FALSE; }
void CKTPControl::SetHideFlags(DWORD dwFlags) { m_dwHideFlags = dwFlags; }
CSize CKTPControl::GetSize(CDC*) { return CSize(0, 0); }
void CKTPControl::Draw(CDC*) {}
void CKTPControl::OnCalcDynamicSize(DWORD) {}
CKTPImageManagerIcon* CKTPControl::GetImage(int) const { return nullptr; }
void CKTPControl::DoPropExchange(CKTPPropExchange*) {}
void CKTPControl::OnKeyboardExecute() {}
BOOL CKTPControl::GetPopuped() const { return FALSE; }
void CKTPControl::SetAction(CKTPControlAction*) {}
void CKTPControl::OnThemeChanged() {}
void CKTPControl::SetWidth(int) {}
void CKTPControl::SetHeight(int) {}
CSize CKTPControl::GetButtonSize() const { return CSize(0, 0); }
CSize CKTPControl::GetIconSize() const { return CSize(0, 0); }
void CKTPControl::Copy(CKTPControl*, BOOL) {}
void CKTPControl::OnClick(BOOL, CPoint) {}
BOOL CKTPControl::IsCustomizeMovable() const { return FALSE; }
BOOL CKTPControl::IsFocusable() const { return FALSE; }
BOOL CKTPControl::OnHookKeyDown(UINT, LPARAM) { return FALSE; }
BOOL CKTPControl::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
void CKTPControl::SetParent(CKTPCommandBar* pParent) { m_pParent = pParent; }
BOOL CKTPControl::OnSetPopup(BOOL) { return FALSE; }
void CKTPControl::OnLButtonUp(CPoint) {}
BOOL CKTPControl::OnLButtonDown(CPoint) { return FALSE; }
BOOL CKTPControl::OnRButtonDown(CPoint) { return FALSE; }
BOOL CKTPControl::OnRButtonUp(CPoint) { return FALSE; }
BOOL CKTPControl::OnLButtonDblClk(CPoint) { return FALSE; }
void CKTPControl::OnMouseMove(CPoint) {}
void CKTPControl::OnMouseHover() {}
BOOL CKTPControl::OnSetSelected(int) { return FALSE; }
BOOL CKTPControl::IsCustomizeDragOverAvail(CKTPCommandBar*, CPoint, DWORD&) { return TRUE; }
BOOL CKTPControl::IsCustomizeDragOverAvailEx(CKTPCommandBar*, CPoint, DWORD&) { return TRUE; }
BOOL CKTPControl::IsCustomizeResizeAllow() const { return FALSE; }
int CKTPControl::GetCustomizeMinWidth() const { return 0; }
int CKTPControl::GetCustomizeMinHeight() const { return 0; }
void CKTPControl::OnIdleUpdate() {}
void CKTPControl::OnRemoved() {}
INT_PTR CKTPControl::OnToolHitTest(CPoint, TOOLINFOW*) { return -1; }
void CKTPControl::RestoreCommandBarList(void*) {}
void CKTPControl::GenerateCommandBarList(DWORD&, void*, void*) {}
void CKTPControl::OnActionChanged(int) {}
void CKTPControl::OnActionChanging(int) {}
void CKTPControl::OnCaptionChanged() {}
CKTPControl* CKTPControl::Clone(BOOL) { return nullptr; }

BOOL CKTPControl::GetEnabled() const { return FALSE; }
int CKTPControl::GetChecked() const { return 0; }
int CKTPControl::GetStyle() const { return 0; }
CString CKTPControl::GetShortcutText() const { return CString(); }
int CKTPControl::GetIconId() const { return 0; }

void CKTPControl::SetCaption(LPCWSTR) {}
void CKTPControl::SetCaption(UINT) {}
BOOL CKTPControl::SetCaptionFromResource(UINT) { return FALSE; }
void CKTPControl::SetID(int nId) { m_nId = nId; }
void CKTPControl::SetPrompt(LPCWSTR) {}
void CKTPControl::SetVisible(BOOL) {}
void CKTPControl::SetDefaultItem(BOOL) {}
void CKTPControl::SetRarelyUsed(BOOL) {}
void CKTPControl::SetStyle(int nStyle) { m_buttonStyle = nStyle; }

CKTPPaintManager* CKTPControl::GetPaintManager() const { return nullptr; }
CKTPImageManager* CKTPControl::GetImageManager() const { return nullptr; }
BOOL CKTPControl::IsCustomizeMode() const { return FALSE; }
BOOL CKTPControl::IsCursorOver() const { return FALSE; }
void CKTPControl::DelayLayoutParent() {}
void CKTPControl::RedrawParent(BOOL) {}

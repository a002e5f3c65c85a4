/*
 * Supplies the command bar's neutral base behaviour: most queries answer with FALSE, null, zero or
 * an empty size, and many notifications do nothing. What does act works on the bar's own fields,
 * such as the flag words, the style bits and the stored icon and button sizes. OnTrackLost and
 * ClearSelection keep no state themselves; they pass fixed arguments to SetTrackingMode and
 * SetSelected. Callers must be ready for the null and "not handled" answers.
 */
#include "toolkit/commandbars/bars/KTPCommandBar.h"

#include "toolkit/commandbars/bars/KTPCommandBarAnimation.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

// With VERSIONABLE_SCHEMA, an archive holding a schema other than 44 is still accepted, and the
// reading code learns the stored number from GetObjectSchema. Without the flag, MFC would throw a
// bad-schema archive exception.
IMPLEMENT_SERIAL(CKTPCommandBar, CWnd, VERSIONABLE_SCHEMA | 44)

CKTPCommandBar::CKTPCommandBar() = default;
CKTPCommandBar::~CKTPCommandBar() = default;

// Reached when the last reference goes. CWnd's version destroys the window if there is one and
// otherwise calls PostNcDestroy, so clean-up follows the window's life.
void CKTPCommandBar::OnFinalRelease() { CWnd::OnFinalRelease(); }

// Only sets a bit and paints nothing here, so repeated calls before the bit is cleared collapse
// into one request.
void CKTPCommandBar::DelayRedraw() { m_dwIdleFlags |= KTP_IDLE_DELAYREDRAW; }
BOOL CKTPCommandBar::SetTrackingMode(int, BOOL, BOOL) { return FALSE; }
BOOL CKTPCommandBar::SetSelected(int, int) { return FALSE; }
BOOL CKTPCommandBar::LoadToolBar(UINT, BOOL) { return FALSE; }
CSize CKTPCommandBar::GetIconSize() const { return m_szIcons; }
CSize CKTPCommandBar::GetButtonSize() const { return m_szButtons; }
BOOL CKTPCommandBar::Popup(CKTPControlPopup*, BOOL) { return FALSE; }
void CKTPCommandBar::SetVisible(BOOL) {}
BOOL CKTPCommandBar::IsVisible() const { return FALSE; }
BOOL CKTPCommandBar::SetPosition(int) { return FALSE; }
BOOL CKTPCommandBar::IsCustomizable() const { return m_bCustomizable; }
void CKTPCommandBar::OnRecalcLayout() {}
// Mode 0 is tracking switched off. The result is dropped, so a refusal goes unnoticed by whoever
// reports the loss.
void CKTPCommandBar::OnTrackLost() { SetTrackingMode(0, TRUE, FALSE); }
// Index -1 stands for no control, the same "none" value the index lookups use.
void CKTPCommandBar::ClearSelection() { SetSelected(-1, 0); }
CKTPCommandBar* CKTPCommandBar::GetParentCommandBar() const { return nullptr; }
BOOL CKTPCommandBar::IsDialogBar() const { return FALSE; }
BOOL CKTPCommandBar::IsRibbonBar() const { return FALSE; }
BOOL CKTPCommandBar::IsMenuTitleBar() const { return FALSE; }
BOOL CKTPCommandBar::IsPopupBar() const { return FALSE; }
void CKTPCommandBar::DoPropExchange(CKTPPropExchange*) {}
// Answers yes by default, unlike the other fixed yes-or-no answers around it.
BOOL CKTPCommandBar::ShowsKeyboardCues() const { return TRUE; }
void CKTPCommandBar::EnsureVisible(CKTPControl*) {}
BOOL CKTPCommandBar::IsItemWidthUnlimited() const { return FALSE; }
void CKTPCommandBar::CreateKeyboardTips() {}
void CKTPCommandBar::OnKeyboardTip(CKTPCommandBarKeyboardTip*) {}
BOOL CKTPCommandBar::OnHookKeyDown(UINT, LPARAM) { return FALSE; }
CSize CKTPCommandBar::CalcDynamicLayout(int, DWORD) { return CSize(0, 0); }
BOOL CKTPCommandBar::ProcessNavigationKey(int) { return FALSE; }
void CKTPCommandBar::OnControlsChanged() {}
void CKTPCommandBar::Copy(CKTPCommandBar*, BOOL) {}
BOOL CKTPCommandBar::IsPointInBar(CPoint) const { return FALSE; }
void CKTPCommandBar::UpdateShortcuts() {}
void CKTPCommandBar::GenerateCommandBarList(DWORD&, void*, void*) {}
void CKTPCommandBar::RestoreCommandBarList(void*) {}
void CKTPCommandBar::OnRemoved() {}
// -1 is neither 0 nor 1, so the bar gives no verdict. A caller must compare for it, since a plain
// truth test would read it as enabled.
int CKTPCommandBar::IsControlEnabled(const CKTPControl*) const { return -1; }
// On FALSE the rectangle, index and flag keep what the caller put in them, so they mean nothing
// unless the caller set them first.
BOOL CKTPCommandBar::FindDropIndex(CKTPControl*, CPoint, CRect&, int&, BOOL&) { return FALSE; }
BOOL CKTPCommandBar::ProcessSysKey(UINT) { return FALSE; }
void CKTPCommandBar::OnPopupRButtonUp(CKTPCommandBar*, CPoint) {}
CKTPCommandBar* CKTPCommandBar::Clone(BOOL) { return nullptr; }

void CKTPCommandBar::OnPaintManagerDestroyed(CKTPPaintManager*) {}

CKTPCommandBars* CKTPCommandBar::GetCommandBars() const { return nullptr; }
// A bar without a parent is its own root, so this is never null. The cast is needed because a
// const method hands out a pointer that can modify the bar.
CKTPCommandBar* CKTPCommandBar::GetRootParent() const { return const_cast<CKTPCommandBar*>(this); }
CKTPPaintManager* CKTPCommandBar::GetPaintManager() const { return nullptr; }
CKTPImageManager* CKTPCommandBar::GetImageManager() const { return nullptr; }
CWnd* CKTPCommandBar::GetSite() const { return nullptr; }
CWnd* CKTPCommandBar::GetOwnerSite() const { return nullptr; }
CFrameWnd* CKTPCommandBar::GetFrameSite() const { return nullptr; }
BOOL CKTPCommandBar::IsCustomizeMode() const { return FALSE; }
BOOL CKTPCommandBar::IsDwmEnabled() const { return FALSE; }
BOOL CKTPCommandBar::IsLayoutRTL() const { return FALSE; }
void CKTPCommandBar::HideKeyboardTips() {}
int CKTPCommandBar::GetActiveDocTemplate() const { return 0; }
void CKTPCommandBar::SetPaintManager(CKTPPaintManager*) {}
void CKTPCommandBar::SetImageManager(CKTPImageManager*) {}

// Agrees with the count of 0: no index is valid, and a loop bounded by GetControlCount never gets
// here.
CKTPControl* CKTPCommandBar::GetControl(int) const { return nullptr; }
int CKTPCommandBar::GetControlCount() const { return 0; }
// Removal comes after adding, so a bit named in both arguments ends up clear. Flags 0x1 with 0x6
// added and 0x4 removed give 0x7, then 0x3.
void CKTPCommandBar::SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove) { m_dwFlags = (m_dwFlags | dwFlagsAdd) & ~dwFlagsRemove; }
// The comparison turns the style bit into exactly 1 or 0, so the result can be compared with TRUE.
BOOL CKTPCommandBar::IsGripperVisible() const { return (m_dwStyle & 0x400000) != 0; }
void CKTPCommandBar::SetShowGripper(BOOL) {}
BOOL CKTPCommandBar::IsAnimationEnabled() const { return FALSE; }
void CKTPCommandBar::EnableAnimation(BOOL) {}
void CKTPCommandBar::SetAnimationOption(int) {}
void CKTPCommandBar::RedrawWithParents() {}
void CKTPCommandBar::SetFocusedControl(CKTPControl*) {}
void CKTPCommandBar::ReleaseFocusedControl() {}
void CKTPCommandBar::EnableDocTemplateHiding() {}
void CKTPCommandBar::SetTitle(LPCWSTR) {}
void CKTPCommandBar::UnlockRedraw() {}

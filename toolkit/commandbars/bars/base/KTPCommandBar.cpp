/*
 * Carries the part of a bar that all kinds share: its life, its link to the controls collection,
 * the search for an owner and the choice of paint manager, image manager and site. Lookups go
 * through GetCommandBars, which climbs the parent chain, and fall back to the root bar and then to
 * the process or thread. The collection reports insertions, removals and renumbering, so that the
 * selected, open and status indexes follow their controls. Change notices only set idle flags.
 * Teardown runs in a fixed order: tracking and hooks first, then controls, then shared objects.
 */
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include <array>

#include "toolkit/common/core/KTPGetThread.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBarAnimation.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

IMPLEMENT_SERIAL(CKTPCommandBar, CWnd, VERSIONABLE_SCHEMA | 44)

BEGIN_INTERFACE_MAP(CKTPCommandBar, CWnd)
  INTERFACE_PART(CKTPCommandBar, IID_IKTPCmdTargetProvider, CmdTargetProvider)
  INTERFACE_PART(CKTPCommandBar, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

STDMETHODIMP_(ULONG) CKTPCommandBar::XCmdTargetProvider::AddRef() {
  // Finds the bar from the address of its nested interface part. Counting goes through the
  // External functions, so the interface shares the bar's one reference count, or that of an outer
  // object when the bar is aggregated.
  METHOD_PROLOGUE(CKTPCommandBar, CmdTargetProvider)
  return pThis->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CKTPCommandBar::XCmdTargetProvider::Release() {
  METHOD_PROLOGUE(CKTPCommandBar, CmdTargetProvider)
  return pThis->ExternalRelease();
}

STDMETHODIMP CKTPCommandBar::XCmdTargetProvider::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPCommandBar, CmdTargetProvider)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

CCmdTarget* STDMETHODCALLTYPE CKTPCommandBar::XCmdTargetProvider::GetCmdTarget() {
  METHOD_PROLOGUE(CKTPCommandBar, CmdTargetProvider)
  return pThis;
}

CKTPCommandBar::CKTPCommandBar() {
  // The reference from this creation belongs to the bar and is released in the destructor.
  m_pControls = new CKTPControls();
  m_pControls->SetParent(this);
  m_pAnimation = new CKTPCommandBarAnimation(this);
  // Held for the bar's life so that the process-wide look cannot go away
  // while a bar without a look of its own may still draw with it.
  KTPPaintManagerAddRef();
  EnableAutomation();
}

CKTPCommandBar::~CKTPCommandBar() {
  ReleaseFocusedControl();
  // Tracking ends while the controls still exist. The class is named because overrides of derived
  // classes can no longer run from here.
  if (m_bTracking) CKTPCommandBar::SetTrackingMode(0, TRUE, FALSE);
  CKTPHookManager::RemoveAll(this);
  CKTPMouseManager* pMouseManager = KTPMouseManager();
  // The mouse manager outlives the bar and would otherwise keep a pointer to a deleted object.
  if (pMouseManager->GetSelected() == this) pMouseManager->SetSelected(nullptr);
  pMouseManager->RemoveTrackingBar(this);

  if (m_pControls) {
    // Controls may outlive the bar (an action or a caller holds them): none
    // may keep pointing at it.
    for (int i = 0; i < m_pControls->GetCount(); ++i) {
      if (CKTPControl* pControl = m_pControls->GetAt(i)) pControl->SetParent(nullptr);
    }
    m_pControls->RemoveAll();
    m_pControls->SetParent(nullptr);
    m_pControls->InternalRelease();
    m_pControls = nullptr;
  }
  // Also ends the bar's registration as an observer, so the manager does not notify a bar that is
  // gone.
  SetPaintManager(nullptr);
  SetImageManager(nullptr);
  KTPReplaceRef(m_pOwnerShared, static_cast<CCmdTarget*>(nullptr));
  delete m_pAnimation;
  m_pAnimation = nullptr;
  KTPPaintManagerRelease();
}

void CKTPCommandBar::OnFinalRelease() {
  // Done while the object is still whole: destroying a window sends messages, which the derived
  // class must still be able to handle.
  if (GetSafeHwnd()) DestroyWindow();
  CWnd::OnFinalRelease();
}

// --- Simple virtual operations. ---

void CKTPCommandBar::DelayRedraw() { m_dwIdleFlags |= KTP_IDLE_DELAYREDRAW; }
BOOL CKTPCommandBar::Popup(CKTPControlPopup*, BOOL) { return FALSE; }
void CKTPCommandBar::SetVisible(BOOL) {}
BOOL CKTPCommandBar::IsVisible() const { return FALSE; }
BOOL CKTPCommandBar::SetPosition(int) { return FALSE; }
BOOL CKTPCommandBar::IsCustomizable() const { return m_bCustomizable; }
void CKTPCommandBar::OnRecalcLayout() {}
void CKTPCommandBar::OnTrackLost() { SetTrackingMode(0, TRUE, FALSE); }
void CKTPCommandBar::ClearSelection() { SetSelected(-1, 0); }
CKTPCommandBar* CKTPCommandBar::GetParentCommandBar() const { return nullptr; }
BOOL CKTPCommandBar::IsDialogBar() const { return FALSE; }
BOOL CKTPCommandBar::IsRibbonBar() const { return FALSE; }
BOOL CKTPCommandBar::IsMenuTitleBar() const { return FALSE; }
BOOL CKTPCommandBar::IsPopupBar() const { return FALSE; }

BOOL CKTPCommandBar::ShowsKeyboardCues() const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? pCommandBars->IsKeyboardCuesVisible() : TRUE;
}

void CKTPCommandBar::EnsureVisible(CKTPControl*) {}
BOOL CKTPCommandBar::IsItemWidthUnlimited() const { return FALSE; }
CSize CKTPCommandBar::CalcDynamicLayout(int, DWORD) { return CSize(0, 0); }

void CKTPCommandBar::OnControlsChanged() { m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT; }

namespace {

// The numbers a bar keeps of its controls.
std::array<int*, 3> ControlIndexes(CKTPCommandBar* pBar) {
  return {&pBar->m_nSelected, &pBar->m_nPopuped, &pBar->m_nStatusIndex};
}

}  // namespace

// Example: with m_nSelected at 3, an insertion at 1 or at 3 moves it to 4, since the selected
// control shifted up, while one at 4 leaves it. An index of -1 stays, because nIndex is at least 0
// here.
void CKTPCommandBar::OnControlInsertedAt(int nIndex) {
  if (nIndex < 0) return;
  for (int* pIndex : ControlIndexes(this))
    if (*pIndex >= nIndex) ++*pIndex;
}

void CKTPCommandBar::OnControlRemovedAt(int nIndex) {
  if (nIndex < 0) return;
  for (int* pIndex : ControlIndexes(this)) {
    // Example: with m_nSelected at 3, a removal at 3 gives -1, one at 1 gives 2, and one at 4
    // changes nothing.
    if (*pIndex == nIndex)
      *pIndex = -1;
    else if (*pIndex > nIndex)
      --*pIndex;
  }
}

void CKTPCommandBar::OnControlsRenumbered(CKTPControls* pControls) {
  // Called before the new numbers are given: a control of the collection
  // still carries the number it had, and no two carry the same.
  for (int* pIndex : ControlIndexes(this)) {
    // Stays -1 when the search finds nothing. Example: if m_nPopuped is 4 and the control still
    // numbered 4 now stands at position 2, it becomes 2.
    int nPosition = -1;
    for (int i = 0; pControls && *pIndex >= 0 && i < pControls->GetCount() && nPosition == -1; ++i) {
      const CKTPControl* pControl = pControls->GetAt(i);
      if (pControl->GetControls() == pControls && pControl->GetIndex() == *pIndex) nPosition = i;
    }
    *pIndex = nPosition;
  }
}

BOOL CKTPCommandBar::IsOwnControl(const CKTPControl* pControl) const {
  // Both sides must agree: the control names this collection, and the collection has that very
  // control at the index it names. A shared or already removed control fails one of the two.
  return pControl && m_pControls && pControl->GetControls() == m_pControls &&
         m_pControls->GetAt(pControl->GetIndex()) == pControl;
}

void CKTPCommandBar::OnControlLeaving(CKTPControl* pControl) {
  if (!pControl || !IsOwnControl(pControl)) return;
  const BOOL bPopuped = m_nPopuped != -1 && GetControl(m_nPopuped) == pControl;
  const BOOL bSelected = m_nSelected != -1 && GetControl(m_nSelected) == pControl;
  // A bar being destroyed is told nothing more.
  if ((!bPopuped && !bSelected) || m_dwRef <= 0) return;
  // Closing the popup and deselecting may run handlers that release the bar or the control; both
  // are used until the end of the method.
  CBarHold hold(this);
  CKTPCmdTargetHold holdControl(pControl);
  if (bPopuped) {
    SetPopuped(-1);
    if (m_bTracking && !IsPopupBar()) SetTrackingMode(0, TRUE, FALSE);
  }
  // Asked again rather than taken from bSelected, since closing the popup may have changed the
  // selection or moved the indexes.
  if (m_nSelected != -1 && GetControl(m_nSelected) == pControl) SetSelected(-1, 0);
}

void CKTPCommandBar::Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive) {
  if (!pCommandBar || pCommandBar == this) return;
  // A bar's kind is its class's: a bar of another class keeps its own.
  if (pCommandBar->GetRuntimeClass() == GetRuntimeClass()) m_barType = pCommandBar->m_barType;
  // Takes over settings and controls, but not the window, the selection, the tracking state, or
  // the source's own paint and image managers. The owner pointer is copied without a reference.
  m_barPosition = pCommandBar->m_barPosition;
  m_nBarID = pCommandBar->m_nBarID;
  m_dwFlags = pCommandBar->m_dwFlags;
  m_dwStyle = pCommandBar->m_dwStyle;
  m_strTitle = pCommandBar->m_strTitle;
  m_bCustomizable = pCommandBar->m_bCustomizable;
  m_nMRUWidth = pCommandBar->m_nMRUWidth;
  m_szIcons = pCommandBar->m_szIcons;
  m_szButtons = pCommandBar->m_szButtons;
  m_pCommandBars = pCommandBar->m_pCommandBars;
  m_nDefaultButtonStyle = pCommandBar->m_nDefaultButtonStyle;
  m_pControls->Copy(pCommandBar->m_pControls, bRecursive);
}

BOOL CKTPCommandBar::IsPointInBar(CPoint ptScreen) const {
  if (!GetSafeHwnd()) return FALSE;
  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  if (!rcWindow.PtInRect(ptScreen)) return FALSE;
  if (m_barPosition != ktpBarPopup) return TRUE;
  // A popup with a shaped window (rounded corners) only owns its region.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  // Without a region to compare with, the window rectangle decides.
  if (!hRgn) return TRUE;
  BOOL bInside = TRUE;
  const int nKind = ::GetWindowRgn(m_hWnd, hRgn);
  // GetWindowRgn answers ERROR for a window that has no region set, and the whole rectangle then
  // counts. Regions are relative to the window's corner: with the window at (100, 50), screen
  // point (110, 60) is tested as (10, 10).
  if (nKind != ERROR && nKind != NULLREGION)
    bInside = ::PtInRegion(hRgn, ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top);
  ::DeleteObject(hRgn);
  return bInside;
}

// DoPropExchange, GenerateCommandBarList and RestoreCommandBarList:
// persistence/KTPCommandBarPersist.cpp.

void CKTPCommandBar::OnRemoved() {
  // Tracking stops before the controls and the window go, because ending it may still need them.
  if (m_bTracking) SetTrackingMode(0, TRUE, FALSE);
  CKTPHookManager::RemoveAll(this);
  CKTPMouseManager* pMouseManager = KTPMouseManager();
  if (pMouseManager->GetSelected() == this) pMouseManager->SetSelected(nullptr);
  m_pControls->RemoveAll();
  if (GetSafeHwnd()) DestroyWindow();
}

int CKTPCommandBar::IsControlEnabled(const CKTPControl*) const { return -1; }
BOOL CKTPCommandBar::ProcessSysKey(UINT) { return FALSE; }
void CKTPCommandBar::OnPopupRButtonUp(CKTPCommandBar*, CPoint) {}

CKTPCommandBar* CKTPCommandBar::Clone(BOOL bRecursive) {
  // Creates an object of the bar's actual class, so derived bars are cloned as their own kind and
  // Copy takes over the bar type. The caller receives the creation reference. Null comes back when
  // the class cannot be created dynamically.
  CObject* pObject = GetRuntimeClass()->CreateObject();
  if (!pObject) return nullptr;
  if (!pObject->IsKindOf(RUNTIME_CLASS(CKTPCommandBar))) {
    delete pObject;
    return nullptr;
  }
  CKTPCommandBar* pClone = static_cast<CKTPCommandBar*>(pObject);
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- The paint manager going away. ---

void CKTPCommandBar::OnPaintManagerDestroyed(CKTPPaintManager* pPaintManager) {
  // The pointer is dropped without a release, as the manager is already ending. From then on
  // GetPaintManager falls back to the owner's or the process-wide one.
  if (pPaintManager && pPaintManager == m_pPaintManager) {
    m_pPaintManager->RemoveObserver(this);
    m_pPaintManager = nullptr;
  }
}

// --- The owner chain. ---

CKTPCommandBars* CKTPCommandBar::GetCommandBars() const {
  // The nearest owner wins: a bar with its own is not affected by its parents'.
  for (const CKTPCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar()) {
    if (pBar->m_pCommandBars) return pBar->m_pCommandBars;
  }
  return nullptr;
}

CKTPCommandBar* CKTPCommandBar::GetRootParent() const {
  const CKTPCommandBar* pRoot = this;
  while (CKTPCommandBar* pParent = pRoot->GetParentCommandBar()) pRoot = pParent;
  return const_cast<CKTPCommandBar*>(pRoot);
}

CKTPPaintManager* CKTPCommandBar::GetPaintManager() const {
  // The order is the bar's own look, the owner's, the root bar's, then the process-wide one. A
  // look set on a bar between this one and the root is not consulted.
  if (m_pPaintManager) return m_pPaintManager;
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) return pCommandBars->GetPaintManager();
  CKTPCommandBar* pRoot = GetRootParent();
  if (pRoot->m_pPaintManager) return pRoot->m_pPaintManager;
  return KTPPaintManager();
}

CKTPImageManager* CKTPCommandBar::GetImageManager() const {
  if (m_pImageManager) return m_pImageManager;
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) return pCommandBars->GetImageManager();
  CKTPCommandBar* pRoot = GetRootParent();
  if (pRoot->m_pImageManager) return pRoot->m_pImageManager;
  return KTPImageManager();
}

CWnd* CKTPCommandBar::GetSite() const {
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) return pCommandBars->GetSite();
  CKTPCommandBar* pRoot = GetRootParent();
  if (pRoot->m_pSite) return pRoot->m_pSite;
  if (HWND hWnd = pRoot->GetSafeHwnd()) {
    // A child window has no owner, so the parent is asked next. FromHandle may return a temporary
    // object, so callers should not store the result.
    if (HWND hOwner = ::GetWindow(hWnd, GW_OWNER)) return CWnd::FromHandle(hOwner);
    if (HWND hParent = ::GetParent(hWnd)) return CWnd::FromHandle(hParent);
  }
  CWinThread* pThread = KTPGetThread();
  return pThread ? pThread->GetMainWnd() : nullptr;
}

CWnd* CKTPCommandBar::GetOwnerSite() const {
  const CKTPCommandBar* pBar = this;
  for (;;) {
    // Unlike GetSite, this looks at each bar on the way up, so a notify window or window owner
    // close to the bar comes before the owner's site. GetSite is asked only at the root.
    if (pBar->m_pNotifyWnd) return pBar->m_pNotifyWnd;
    if (HWND hWnd = pBar->GetSafeHwnd()) {
      if (HWND hOwner = ::GetWindow(hWnd, GW_OWNER)) return CWnd::FromHandle(hOwner);
    }
    const CKTPCommandBar* pParent = pBar->GetParentCommandBar();
    if (!pParent) return pBar->GetSite();
    pBar = pParent;
  }
}

CFrameWnd* CKTPCommandBar::GetFrameSite() const {
  CWnd* pSite = GetSite();
  // The frame check is what makes the static cast valid.
  return pSite && pSite->IsFrameWnd() ? static_cast<CFrameWnd*>(pSite) : nullptr;
}

BOOL CKTPCommandBar::IsCustomizeMode() const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? pCommandBars->IsCustomizeMode() : FALSE;
}

BOOL CKTPCommandBar::IsDwmEnabled() const {
  if (m_barPosition != ktpBarTop) return FALSE;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? pCommandBars->IsDwmEnabled() : FALSE;
}

BOOL CKTPCommandBar::IsLayoutRTL() const {
  if (!GetSafeHwnd()) return FALSE;
  return (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0;
}

void CKTPCommandBar::HideKeyboardTips() {
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->HideKeyboardTips();
}

int CKTPCommandBar::GetActiveDocTemplate() const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? pCommandBars->GetActiveDocTemplate() : 0;
}

void CKTPCommandBar::SetPaintManager(CKTPPaintManager* pPaintManager) {
  // The process-wide look is followed, not held: a theme change replaces it
  // (moving every reference onto the new one), which would leave this bar
  // with a stale pointer and a reference nobody gives back.
  if (pPaintManager && pPaintManager == KTPPaintManager()) pPaintManager = nullptr;
  // Setting the same manager again must not add a second observer entry.
  if (pPaintManager == m_pPaintManager) return;
  if (pPaintManager) {
    pPaintManager->InternalAddRef();
    pPaintManager->AddObserver(this);
  }
  if (CKTPPaintManager* pOld = m_pPaintManager) {
    // Cleared before the release: if that ends the old manager, code it runs finds no stale
    // pointer here. The new manager is already referenced and observed by then.
    m_pPaintManager = nullptr;
    pOld->RemoveObserver(this);
    pOld->InternalRelease();
  }
  m_pPaintManager = pPaintManager;
}

void CKTPCommandBar::SetImageManager(CKTPImageManager* pImageManager) {
  KTPReplaceRef(m_pImageManager, pImageManager);
}

// --- Controls and properties. ---

CKTPControl* CKTPCommandBar::GetControl(int nIndex) const {
  if (!m_pControls || nIndex < 0 || nIndex >= m_pControls->GetCount()) return nullptr;
  return m_pControls->GetAt(nIndex);
}

int CKTPCommandBar::GetControlCount() const { return m_pControls ? m_pControls->GetCount() : 0; }

void CKTPCommandBar::SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove) {
  // Removal comes last, so a bit given in both arguments ends up clear. Example: flags 0x0F with
  // 0x30 added and 0x10 removed give 0x2F.
  m_dwFlags = (m_dwFlags | dwFlagsAdd) & ~dwFlagsRemove;
}

BOOL CKTPCommandBar::IsGripperVisible() const { return (m_dwStyle & CBRS_GRIPPER) != 0; }

void CKTPCommandBar::SetShowGripper(BOOL bShow) {
  if (bShow)
    m_dwStyle |= CBRS_GRIPPER;
  else
    m_dwStyle &= ~CBRS_GRIPPER;
}

BOOL CKTPCommandBar::IsAnimationEnabled() const { return m_pAnimation && m_pAnimation->IsAnimationEnabled(); }

void CKTPCommandBar::EnableAnimation(BOOL bEnable) {
  if (m_pAnimation) m_pAnimation->SetAnimationEnabled(bEnable);
  Redraw(nullptr, TRUE);
}

void CKTPCommandBar::SetAnimationOption(int nValue) {
  if (m_pAnimation) m_pAnimation->SetOption(nValue);
}

void CKTPCommandBar::RedrawWithParents() {
  for (CKTPCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar()) pBar->Redraw(nullptr, TRUE);
}

// Document-template hiding is always on: a control with template sets is
// shown or hidden at each idle update; nothing needs switching on.
void CKTPCommandBar::EnableDocTemplateHiding() {}

void CKTPCommandBar::SetTitle(LPCWSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : L""; }

void CKTPCommandBar::UnlockRedraw() {
  // The redraw asked for meanwhile is only marked; the next idle update does it.
  if (m_nLockRedraw > 0) --m_nLockRedraw;
}

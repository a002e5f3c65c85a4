// The bar's window messages, the help hit test and the status text of the
// selected control.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include "toolkit/commandbars/bars/base/KTPCommandBarAnimation.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/customize/KTPCustomizeDragTracker.h"

namespace {

// These bases keep the two kinds of help hit apart: a control with help id 100 gives 0x10064, a
// bar whose own dialog id is 100 gives 0x50064.
constexpr LRESULT kHelpControl = 0x10000;
constexpr LRESULT kHelpDialogItem = 0x50000;

// The help id a control stands for: its own, else its action's, else its command.
int ControlHelpId(const CKTPControl* pControl) {
  // A help id below 1 counts as not set, here and for the action.
  if (pControl->m_nHelpId >= 1) return pControl->m_nHelpId;
  if (const CKTPControlAction* pAction = pControl->GetAction())
    return pAction->GetHelpId() >= 1 ? pAction->GetHelpId() : pAction->GetID();
  return pControl->GetID();
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTPCommandBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPCommandBar::OnPrintClient)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CKTPCommandBar::OnIdleUpdateCmdUIMessage)
  ON_MESSAGE(WM_INITIALUPDATE, &CKTPCommandBar::OnInitialUpdate)
  ON_MESSAGE(WM_HELPHITTEST, &CKTPCommandBar::OnHelpHitTest)
  ON_MESSAGE(WM_PARENTNOTIFY, &CKTPCommandBar::OnParentNotify)
  ON_MESSAGE(WM_GETOBJECT, &CKTPCommandBar::OnGetObject)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_NCHITTEST()
  ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

int CKTPCommandBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) {
    // A bar without an owning collection turns on the window's own tool tips, except for a popup,
    // and skips the registration and the shared owner below.
    if (m_barType != ktpBarTypePopup) EnableToolTips(TRUE);
    return 0;
  }
  // A drop target for controls dragged in customise mode (a list-box bar
  // shows a list, not controls).
  if (m_barPosition != ktpBarListBox) {
    if (CKTPCustomizeDragTracker* pTracker = pCommandBars->GetDragTracker()) pTracker->RegisterBar(this);
  }
  CCmdTarget* pShared = pCommandBars->GetOwnerShared();
  // The new reference is taken before the old one is released, so the object survives when both
  // are the same.
  if (pShared) pShared->InternalAddRef();
  if (m_pOwnerShared) m_pOwnerShared->InternalRelease();
  m_pOwnerShared = pShared;
  return 0;
}

// The bar leaves its collection, ends tracking and drops its cached picture before the base class
// handles the message, while the window handle is still valid.
void CKTPCommandBar::OnDestroy() {
  // Unregistering a bar that never registered does nothing, so the bar
  // leaves whatever its position is now.
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
    if (CKTPCustomizeDragTracker* pTracker = pCommandBars->GetDragTracker()) pTracker->UnregisterBar(this);
    pCommandBars->OnBarDestroyed(this);
  }
  if (m_bTracking) SetTrackingMode(0, TRUE, FALSE);
  if (m_pAnimation) m_pAnimation->OnDestroy();
  CWnd::OnDestroy();
}

void CKTPCommandBar::OnPaint() {
  // Constructing the CPaintDC validates the update region, so it is needed even without an
  // animation object; otherwise WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (m_pAnimation) m_pAnimation->OnPaint(dc);
}

void CKTPCommandBar::OnTimer(UINT_PTR nIDEvent) {
  CWnd::OnTimer(nIDEvent);
  // The handle is tested again after the base call, and only a bar that still has a window goes
  // on. The animation's id ends here; other ids go to tracking.
  if (!GetSafeHwnd()) return;
  if (nIDEvent == CKTPCommandBarAnimation::kTimerId) {
    if (m_pAnimation) m_pAnimation->OnAnimate();
    return;
  }
  OnTrackingTimer(nIDEvent);
}

// Draws straight into the caller's DC, without the cached picture, and with the whole client area
// as the clip. GetObjectType returns 0 for a handle that is no GDI object, which leaves the DC
// untouched.
LRESULT CKTPCommandBar::OnPrintClient(WPARAM wParam, LPARAM) {
  HDC hDC = reinterpret_cast<HDC>(wParam);
  if (hDC && ::GetObjectType(hDC) != 0) {
    CRect rcClient;
    GetClientRect(&rcClient);
    DrawCommandBar(CDC::FromHandle(hDC), rcClient);
  }
  return 1;
}

// Reporting the background as erased stops the system from filling it before WM_PAINT, which would
// flicker.
BOOL CKTPCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CKTPCommandBar::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam) {
  return OnIdleUpdateCmdUI(wParam, lParam);
}

LRESULT CKTPCommandBar::OnInitialUpdate(WPARAM, LPARAM) { return OnIdleUpdateCmdUI(TRUE, 0); }

LRESULT CKTPCommandBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
  // The casts to short keep the sign of coordinates left of or above the bar: a low word of 0xFFFB
  // becomes -5, not 65531.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (CKTPControl* pControl = m_pControls ? m_pControls->HitTest(point) : nullptr)
    return kHelpControl + ControlHelpId(pControl);
  const int nDialogId = GetDlgCtrlID();
  return nDialogId != 0 ? kHelpDialogItem + nDialogId : 0;
}

LRESULT CKTPCommandBar::OnParentNotify(WPARAM wParam, LPARAM lParam) {
  // Once set, this flag lets HostsWindowsNow answer without asking the system for a child window.
  if (LOWORD(wParam) == WM_CREATE) m_bHostsWindows = TRUE;
  return DefWindowProc(WM_PARENTNOTIFY, wParam, lParam);
}

// Tells the site first, then records the help id, then sends the status text. Deselecting sends a
// zero WPARAM and clears the help id.
void CKTPCommandBar::OnControlSelected(int bSelected, CKTPControl* pControl) {
  if (!pControl) return;
  // The site's handler may end the bar or take the control off it: both
  // stay until the status text is sent.
  CBarHold hold(this);
  CKTPCmdTargetHold holdControl(pControl);
  if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd())
    pSite->SendMessage(KTP_WM_CONTROLSELECTED, bSelected ? reinterpret_cast<WPARAM>(pControl) : 0, 0);

  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars) pCommandBars->m_nHelpId = bSelected ? ControlHelpId(pControl) : 0;

  // The control at m_nStatusIndex gets no status message here; deselecting it only resets the
  // index. For another control the index is dropped and the text is sent.
  if (pControl->GetIndex() == m_nStatusIndex) {
    if (!bSelected) m_nStatusIndex = -1;
  } else {
    m_nStatusIndex = -1;
    const CString strText = bSelected ? pControl->GetDescription() : CString();
    CWnd* pTarget = nullptr;
    // In a collection the text goes to the collection's site, and only if the option asks for it;
    // a bar on its own uses its own site.
    if (pCommandBars)
      pTarget = pCommandBars->GetCommandBarsOptions()->bShowStatusBarText ? pCommandBars->GetSite() : nullptr;
    else
      pTarget = GetSite();
    if (pTarget && pTarget->GetSafeHwnd()) {
      // Deselecting and an empty description both end here without text, and the pop message
      // brings the idle text back. SendMessage returns only after handling, so the local string
      // outlives its use.
      if (!strText.IsEmpty())
        pTarget->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(strText)));
      else
        pTarget->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    }
  }
}

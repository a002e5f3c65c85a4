// Tracking modes, the hot control, opening popups, the focused control and
// the bar window's timers.
//
// A tracking bar is listed by the thread's mouse manager (clicks outside,
// Alt and losing activation end its tracking) and is a client of the
// thread's keyboard manager (keys come to OnHookMessage). Whatever may run
// application code here (the site's messages, a control's popup) holds a
// reference on the bar for the call.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

int CKTPCommandBar::s_nHoverDelay = 300;
int CKTPCommandBar::s_nExpandDelay = 5000;

BOOL CKTPCommandBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  // Between modes 1 and 2 only the mode changes: the bar stays registered.
  if ((m_bTracking && bMode) || bMode == m_bTracking) {
    m_bTracking = bMode;
    return FALSE;
  }
  CBarHold hold(this);
  m_bTracking = bMode;
  CKTPMouseManager* pMouseManager = KTPMouseManager();
  if (bMode) {
    if (m_barType == ktpBarTypeMenuBar) {
      CWnd* pSite = GetSite();
      if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(KTP_WM_MENUBARTRACKING, reinterpret_cast<WPARAM>(this), 0);
    }
    m_bMouseStartedTracking = !bSelectFirst && !bKeyboard;
    m_nSelectionReason = bKeyboard;
    if (m_bHideCaret && !m_hwndCaret) {
      HWND hCaret = ::GetFocus();
      if (!hCaret) {
        CWnd* pSite = GetSite();
        hCaret = pSite ? pSite->GetSafeHwnd() : nullptr;
      }
      // Only a caret that really went away is shown again on leaving.
      if (hCaret && ::HideCaret(hCaret)) m_hwndCaret = hCaret;
    }
    pMouseManager->AddTrackedBar(this);
    KTPKeyboardManager()->HookKeyboard(this);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    if (bSelectFirst && m_pControls) SetSelected(m_pControls->GetNext(-1, +1, TRUE, FALSE, TRUE), 2);
  } else {
    m_bMouseStartedTracking = FALSE;
    m_nSelectionReason = 0;
    pMouseManager->RemoveTrackedBar(this);
    KTPKeyboardManager()->UnhookKeyboard(this);
    const int nPopuped = m_nPopuped;
    m_nPopuped = -1;
    if (CKTPControl* pPopuped = GetControl(nPopuped)) pPopuped->OnSetPopup(FALSE);
    if (bSelectFirst) SetSelected(-1, 0);
    if (HWND hCaret = m_hwndCaret) {
      m_hwndCaret = nullptr;
      if (::IsWindow(hCaret)) ::ShowCaret(hCaret);
    }
    Redraw(nullptr, TRUE);
    if (pMouseManager->GetTrackedCount() == 0) pMouseManager->SetExpandedMenus(FALSE);
    if (HWND hWnd = GetSafeHwnd(); hWnd && ::GetFocus() == hWnd) {
      if (HWND hParent = ::GetParent(hWnd)) {
        if (HWND hNext = ::GetNextDlgTabItem(hParent, hWnd, FALSE); hNext && hNext != hWnd) ::SetFocus(hNext);
      }
    }
    m_nLockKeyboard = 0;
  }
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->OnTrackingModeChanged(this, bMode);
  return TRUE;
}

BOOL CKTPCommandBar::SetSelected(int nSelected, int bKeyboard) {
  if (nSelected == m_nSelected) return FALSE;
  m_nSelectionReason = bKeyboard;
  if (!GetSafeHwnd()) return FALSE;
  // The old control's handlers may reach the site, which may end the bar.
  CBarHold hold(this);
  // The control asked for is taken before the old one's handlers run: they
  // may move controls, and the index would then name another.
  CKTPControl* pControl = nSelected == -1 ? nullptr : GetControl(nSelected);
  CKTPCmdTargetHold holdControl(pControl);
  if (CKTPControl* pOld = GetControl(m_nSelected)) {
    // ... and take the control off the bar.
    CKTPCmdTargetHold holdOld(pOld);
    pOld->OnMouseMove(CPoint(-1, -1));
    pOld->OnSetSelected(0);
  }
  if (nSelected == -1) {
    m_nSelected = -1;
    if (GetSafeHwnd()) KillTimer(kTimerHover);
    return TRUE;
  }
  // An index that names no control, or a control that left meanwhile,
  // leaves nothing selected rather than a stale number later code would
  // take for a control.
  if (!IsOwnControl(pControl)) {
    m_nSelected = -1;
    return FALSE;
  }
  nSelected = pControl->GetIndex();
  m_nSelected = nSelected;
  int nState = 1;
  if (bKeyboard) {
    // The hover delay belongs to a mouse selection: the keyboard's control
    // is not under the cursor.
    KillTimer(kTimerHover);
    EnsureVisible(pControl);
    nState = std::max(bKeyboard, 2);
  }
  pControl->OnSetSelected(nState);
  if (m_bTracking && GetSafeHwnd()) AccessibleNotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_MENU, nSelected + 1);
  KTPMouseManager()->SetSelected(this);
  if (!bKeyboard && m_bHoverSelect && GetSafeHwnd()) SetTimer(kTimerHover, std::max(s_nHoverDelay, 0), nullptr);
  return TRUE;
}

BOOL CKTPCommandBar::SetPopuped(int nPopuped, BOOL bKeyboard) {
  if (nPopuped == m_nPopuped) return FALSE;
  CBarHold hold(this);
  // The control asked for is taken before the open one closes: closing may
  // move controls (a folded ribbon group takes back its popup's copy).
  CKTPControl* pControl = nPopuped == -1 ? nullptr : GetControl(nPopuped);
  CKTPCmdTargetHold holdControl(pControl);
  if (m_nPopuped != -1) {
    const int nOld = m_nPopuped;
    m_nPopuped = -1;
    if (CKTPControl* pOld = GetControl(nOld)) pOld->OnSetPopup(FALSE);
  }
  if (nPopuped == -1) return TRUE;
  if (!IsOwnControl(pControl) || !pControl->GetEnabled()) return FALSE;

  m_nPopuped = pControl->GetIndex();
  SetTrackingMode(2, FALSE, bKeyboard);
  // Entering tracking tells the site, which may change the controls.
  if (IsOwnControl(pControl)) SetSelected(pControl->GetIndex(), bKeyboard);
  if (!m_bTracking) {
    // A subclass refused to track: nothing may stay marked open.
    SetSelected(-1, 0);
    m_nPopuped = -1;
    return FALSE;
  }
  // The control may have gone with its collection meanwhile (the bar then
  // forgot it as its open control).
  if (!IsOwnControl(pControl) || m_nPopuped != pControl->GetIndex()) {
    m_nPopuped = -1;
    return FALSE;
  }
  if (!pControl->OnSetPopup(TRUE)) {
    if (m_nPopuped != -1 && GetControl(m_nPopuped) == pControl) m_nPopuped = -1;
    return FALSE;
  }
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->GetCommandBarsOptions()->bExpandPopupsAfterDelay && GetSafeHwnd())
    SetTimer(kTimerExpand, std::max(s_nExpandDelay, 0), nullptr);
  return TRUE;
}

BOOL CKTPCommandBar::IsCaptureActive() const {
  return !m_bIgnoreMouseLock && KTPMouseManager()->IsCaptureActive();
}

void CKTPCommandBar::SetFocusedControl(CKTPControl* pControl) {
  if (pControl == m_pFocusedControl) return;
  // One capture stands for the focused control, however often it changes;
  // a null control holds none, so releasing can always give it back.
  if (!m_pFocusedControl && pControl) KTPMouseManager()->AddCapture();
  if (m_pFocusedControl && !pControl) KTPMouseManager()->RemoveCapture();
  m_pFocusedControl = pControl;
}

void CKTPCommandBar::ReleaseFocusedControl() { SetFocusedControl(nullptr); }

BOOL CKTPCommandBar::OnTrackingTimer(UINT_PTR nIDEvent) {
  CKTPMouseManager* pMouseManager = KTPMouseManager();
  switch (nIDEvent) {
    case kTimerHover:
      if (pMouseManager->GetMouseLockCount(this) > 0) return TRUE;
      KillTimer(kTimerHover);
      if (CKTPControl* pSelected = GetControl(m_nSelected)) {
        CBarHold hold(this);
        CKTPCmdTargetHold holdControl(pSelected);
        pSelected->OnMouseHover();
      }
      return TRUE;
    case kTimerExpand: {
      if (pMouseManager->GetMouseLockCount(this) > 0) return TRUE;
      KillTimer(kTimerExpand);
      CKTPControl* pPopuped = GetControl(m_nPopuped);
      if (!pPopuped || m_nPopuped != m_nSelected || !pPopuped->IsKindOf(RUNTIME_CLASS(CKTPControlPopup))) return TRUE;
      CPoint ptCursor;
      ::GetCursorPos(&ptCursor);
      ScreenToClient(&ptCursor);
      // The open menu shows its rarely used items (and every menu opened
      // while the bars still track opens expanded).
      if (pPopuped->GetRect().PtInRect(ptCursor)) {
        CBarHold hold(this);
        static_cast<CKTPControlPopup*>(pPopuped)->ExpandCommandBar();
      }
      return TRUE;
    }
    case kTimerKeyboardTips: {
      // Sent by a popup bar after its layout, not a real timer: nothing to kill.
      const int nTracked = pMouseManager->GetTrackedCount();
      CKTPCommandBars* pCommandBars = GetCommandBars();
      if (pCommandBars && nTracked > 0 && pMouseManager->GetTrackedBar(nTracked - 1) == this &&
          pCommandBars->GetKeyboardTipsLevel(this) == 0)
        pCommandBars->ShowKeyboardTips(this, 1);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

#include "toolkit/commandbars/controls/KTPControlCustom.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"

IMPLEMENT_SERIAL(CKTPControlCustom, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

namespace {
// The layout mode of a vertically docked bar.
constexpr DWORD kLayoutVertical = 0x10;
constexpr UINT kShowFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
}  // namespace

CKTPControlCustom::CKTPControlCustom() {
  m_controlType = ktpControlCustom;
  m_dwFlags = ktpFlagNoMovable;
}

CKTPControlCustom::~CKTPControlCustom() {
  m_hwndWatched = nullptr;  // our own leaving: nothing to forget
  CKTPHookManager::RemoveAll(this);
}

// --- The hosted window. ---

void CKTPControlCustom::SetControl(HWND hWnd) {
  if (hWnd && !::IsWindow(hWnd)) hWnd = nullptr;
  m_hwndControl = hWnd;
  if (hWnd) {
    CRect rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    m_szControl = rcWindow.Size();
    m_nControlId = ::GetDlgCtrlID(hWnd);
  }
  WatchWindow(hWnd);
  DelayLayoutParent();
}

void CKTPControlCustom::WatchWindow(HWND hWnd) {
  if (hWnd == m_hwndWatched) return;
  if (HWND hwndOld = m_hwndWatched) {
    m_hwndWatched = nullptr;  // our own leaving: nothing to forget
    KTPHookManager()->RemoveHook(hwndOld, this);
  }
  m_hwndWatched = hWnd;
  if (hWnd) KTPHookManager()->SetHook(hWnd, this);
}

void CKTPControlCustom::OnHookDetached() {
  // Detached while still watching: the window is being destroyed. Its
  // handle is forgotten before the system can give it to another window.
  const HWND hwndGone = m_hwndWatched;
  if (!hwndGone) return;
  m_hwndWatched = nullptr;
  if (m_hwndControl != hwndGone) return;
  m_hwndControl = nullptr;
  DelayLayoutParent();
}

BOOL CKTPControlCustom::IsWindowAdopted() const {
  CKTPCommandBar* pParent = GetParent();
  return m_hwndControl && pParent && pParent->GetSafeHwnd() && ::GetParent(m_hwndControl) == pParent->m_hWnd;
}

void CKTPControlCustom::ShowHostedWindow(BOOL bShow) {
  // A snapshot of the original controls shares the window with the live
  // control: it must never drive it.
  if (m_pControls && m_pControls->IsKindOf(RUNTIME_CLASS(CKTPOriginalControls))) return;
  if (!IsWindowAdopted()) return;
  ::SetWindowPos(m_hwndControl, nullptr, 0, 0, 0, 0, kShowFlags | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CKTPControlCustom::SyncWindowVisibility() {
  CKTPCommandBar* pParent = GetParent();
  ShowHostedWindow(m_bControlVisible && IsVisible(0) && pParent && pParent->GetSafeHwnd());
}

void CKTPControlCustom::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_rcBorders.SetRect(cxLeft, cyTop, cxRight, cyBottom);
  DelayLayoutParent();
}

void CKTPControlCustom::SetSize(CSize szControl) {
  m_szControl = szControl;
  DelayLayoutParent();
}

// --- CKTPControl. ---

void CKTPControlCustom::OnEnabledChanged() {
  if (m_hwndControl && ::IsWindow(m_hwndControl)) ::EnableWindow(m_hwndControl, GetEnabled());
}

void CKTPControlCustom::SetRect(CRect rcControl) {
  CKTPCommandBar* pParent = GetParent();
  HWND hwndBar = pParent ? pParent->GetSafeHwnd() : nullptr;
  const BOOL bAdopted = !m_hwndControl || (hwndBar && ::GetParent(m_hwndControl) == hwndBar);
  if (m_rcControl == rcControl && bAdopted) return;
  m_rcControl = rcControl;
  if (m_hwndControl && ::IsWindow(m_hwndControl) && hwndBar) {
    if (::GetParent(m_hwndControl) != hwndBar) {
      // The style first: a pop-up window given a parent stays a pop-up.
      LONG_PTR nStyle = ::GetWindowLongPtrW(m_hwndControl, GWL_STYLE);
      ::SetWindowLongPtrW(m_hwndControl, GWL_STYLE, (nStyle & ~LONG_PTR(WS_POPUP)) | WS_CHILD);
      ::SetParent(m_hwndControl, hwndBar);
      pParent->m_bHostsWindows = TRUE;
    }
    ::MoveWindow(m_hwndControl, rcControl.left + m_rcBorders.left, rcControl.top + m_rcBorders.top,
                 rcControl.Width() - m_rcBorders.left - m_rcBorders.right,
                 rcControl.Height() - m_rcBorders.top - m_rcBorders.bottom, TRUE);
  }
  SyncWindowVisibility();
}

void CKTPControlCustom::SetHideFlags(DWORD dwFlags) {
  if (dwFlags == m_dwHideFlags) return;
  m_dwHideFlags = dwFlags;
  SyncWindowVisibility();
  DelayLayoutParent();
}

CSize CKTPControlCustom::GetSize(CDC* pDC) {
  if (m_hwndControl && m_bControlVisible)
    return CSize(m_szControl.cx + m_rcBorders.left + m_rcBorders.right,
                 m_szControl.cy + m_rcBorders.top + m_rcBorders.bottom);
  return CKTPControl::GetSize(pDC);
}

void CKTPControlCustom::Draw(CDC* pDC) {
  // A visible window paints itself.
  if (!m_hwndControl || !::IsWindowVisible(m_hwndControl)) CKTPControl::Draw(pDC);
}

void CKTPControlCustom::OnCalcDynamicSize(DWORD dwMode) {
  const BOOL bVertical = (dwMode & kLayoutVertical) != 0;
  if (m_nVerticalOptions == ktpVerticalHide) {
    SetHideFlags(bVertical ? (m_dwHideFlags | ktpHideDockingPosition) : (m_dwHideFlags & ~DWORD(ktpHideDockingPosition)));
  } else if (m_nVerticalOptions == ktpVerticalButton) {
    m_bControlVisible = !bVertical;
    SyncWindowVisibility();
  }
}

// DoPropExchange: persistence/KTPControlPersist.cpp.

void CKTPControlCustom::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  if (CKTPControlCustom* pCustom = DYNAMIC_DOWNCAST(CKTPControlCustom, pSource)) {
    m_rcBorders = pCustom->m_rcBorders;
    m_nVerticalOptions = pCustom->m_nVerticalOptions;
    m_szControl = pCustom->m_szControl;
    m_hwndControl = pCustom->m_hwndControl;
    m_nControlId = pCustom->m_nControlId;
    // The copy follows the window's mouse moves for its own bar.
    WatchWindow(m_hwndControl && ::IsWindow(m_hwndControl) ? m_hwndControl : nullptr);
  }
  CKTPControlButton::Copy(pSource, bRecursive);
}

void CKTPControlCustom::OnClick(BOOL bKeyboard, CPoint pt) {
  // Clicks on a visible hosted window are the window's own.
  if (!m_hwndControl || !::IsWindowVisible(m_hwndControl) || IsCustomizeMode())
    CKTPControlButton::OnClick(bKeyboard, pt);
}

BOOL CKTPControlCustom::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  // The window can live in one bar only, and bars other than popups could
  // not adopt it while the original still holds it.
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // DROPEFFECT_NONE
  return FALSE;
}

void CKTPControlCustom::OnRemoved() {
  m_bControlVisible = FALSE;
  ShowHostedWindow(FALSE);
  CKTPControlButton::OnRemoved();
}

void CKTPControlCustom::OnActionChanged(int nProperty) {
  CKTPControlButton::OnActionChanged(nProperty);
  if (nProperty == ktpActionVisible && m_hwndControl) SyncWindowVisibility();
}

CKTPControl* CKTPControlCustom::Clone(BOOL bRecursive) { return CKTPControlButton::Clone(bRecursive); }

int CKTPControlCustom::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) {
  if (nMessage != WM_MOUSEMOVE || hWnd != m_hwndControl) return 0;
  CKTPCommandBar* pParent = GetParent();
  if (!pParent || !pParent->GetSafeHwnd()) return 0;
  POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::MapWindowPoints(hWnd, pParent->m_hWnd, &pt, 1);
  // Sent, not called: the bar's own mouse handling runs as for its own
  // window, and a bar going away meanwhile is the window manager's concern.
  ::SendMessageW(pParent->m_hWnd, WM_MOUSEMOVE, wParam, MAKELPARAM(pt.x, pt.y));
  return 0;
}

// The tool bar window's own messages: close, the frame layout without an
// owner, the floating bar's sizing edges and activation, the mouse on free
// space (dragging, the double click, the gripper's cursor), the focus and
// the Tab key.
#include "platform/frame/FrameLayout.h"
#include "platform/frame/MiniFrameWnd.h"
#include "platform/gdi/DC.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"

namespace {

// The Flags bits that let the bar dock on a side or float: any of them
// makes it draggable.
constexpr DWORD kFlagsDraggable = 0x1F;

CPoint PointOf(LPARAM lParam) { return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); }

}  // namespace

BEGIN_MESSAGE_MAP(CKTPToolBar, CKTPCommandBar)
  ON_MESSAGE(WM_CLOSE, &CKTPToolBar::OnCloseMessage)
  ON_MESSAGE(WM_SIZEPARENT, &CKTPToolBar::OnSizeParent)
  ON_MESSAGE(WM_NCHITTEST, &CKTPToolBar::OnNcHitTestMessage)
  ON_MESSAGE(WM_MOUSEACTIVATE, &CKTPToolBar::OnMouseActivateMessage)
  ON_MESSAGE(WM_NCACTIVATE, &CKTPToolBar::OnNcActivateMessage)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPToolBar::OnLButtonDownMessage)
  ON_MESSAGE(WM_RBUTTONDOWN, &CKTPToolBar::OnRButtonDownMessage)
  ON_MESSAGE(WM_SETFOCUS, &CKTPToolBar::OnSetFocusMessage)
  ON_MESSAGE(WM_FLOATSTATUS, &CKTPToolBar::OnFloatStatus)
  ON_MESSAGE(WM_NCLBUTTONDOWN, &CKTPToolBar::OnNcLButtonDownMessage)
  ON_MESSAGE(WM_NCCREATE, &CKTPToolBar::OnNcCreateMessage)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CKTPToolBar::OnLButtonDblClkMessage)
  ON_MESSAGE(WM_SETCURSOR, &CKTPToolBar::OnSetCursorMessage)
END_MESSAGE_MAP()

// Alt+F4 on a floating bar must not end it: hiding goes through the hide
// button and SetVisible.
LRESULT CKTPToolBar::OnCloseMessage(WPARAM, LPARAM) { return 0; }

LRESULT CKTPToolBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!pLayout || !m_bVisible || !GetSafeHwnd()) return 0;
  DWORD dwMode = LM_COMMIT | LM_HORZ | LM_HORZDOCK;
  if (m_dwFlags & KTP_BARFLAG_STRETCH) dwMode |= LM_STRETCH;
  if (m_dwFlags & KTP_BARFLAG_HIDEWRAP) dwMode |= KTP_LM_HIDEWRAP;
  if (!pLayout->hDWP) dwMode &= ~LM_COMMIT;
  CRect rc = pLayout->rect;
  CSize sz = CalcDockingLayout(rc.Width(), dwMode, 0);
  sz.cx = std::min(sz.cx, static_cast<LONG>(rc.Width()));
  sz.cy = std::min(sz.cy, static_cast<LONG>(rc.Height()));
  const CRect rcBar(rc.left, rc.top, rc.left + sz.cx, rc.top + sz.cy);
  pLayout->rect.top += sz.cy;
  pLayout->sizeTotal.cy += sz.cy;
  pLayout->sizeTotal.cx = std::max(pLayout->sizeTotal.cx, sz.cx);
  if (pLayout->hDWP) AfxRepositionWindow(pLayout, m_hWnd, &rcBar);
  Redraw();
  return 0;
}

LRESULT CKTPToolBar::OnNcHitTestMessage(WPARAM, LPARAM lParam) {
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (m_barPosition == ktpBarFloating && m_barType != ktpBarTypePopup) {
    CRect rc;
    GetWindowRect(&rc);
    CKTPDpi* pDpi = KTPDpiHelper();
    const int cx = pDpi->ScaleX(3), cy = pDpi->ScaleY(3);
    if (rc.PtInRect(point)) {
      if (point.y < rc.top + cy) return HTTOP;
      if (point.y >= rc.bottom - cy) return HTBOTTOM;
      if (point.x < rc.left + cx) return HTLEFT;
      if (point.x >= rc.right - cx) return HTRIGHT;
    }
  }
  return OnNcHitTest(point);
}

LRESULT CKTPToolBar::OnMouseActivateMessage(WPARAM, LPARAM) {
  if (m_barPosition == ktpBarFloating || IsCustomizeMode()) return MA_NOACTIVATE;
  // The keyboard works in a floating mini frame of the active frame: a
  // click on a bar leaves it there.
  if (CWnd* pFocus = CWnd::GetFocus()) {
    CWnd* pFrame = pFocus->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)) ? pFocus : pFocus->GetParentFrame();
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)) && CKTPDrawHelpers::IsTopParentActive(m_hWnd))
      return MA_NOACTIVATE;
  }
  return Default();
}

LRESULT CKTPToolBar::OnNcActivateMessage(WPARAM wParam, LPARAM) {
  if (!wParam) return Default();
  return 0;
}

LRESULT CKTPToolBar::OnLButtonDownMessage(WPARAM wParam, LPARAM lParam) {
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (m_barPosition == ktpBarFloating)
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  if (HitTestControl(point)) {
    OnLButtonDown(static_cast<UINT>(wParam), point);
    return 0;
  }
  // Free space: popups close and the bar follows the mouse.
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->ClosePopups();
  if (m_pDockContext && (m_dwFlags & kFlagsDraggable)) {
    CBarHold hold(this);
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    m_pDockContext->StartDrag(ptScreen);
  }
  return 0;
}

LRESULT CKTPToolBar::OnLButtonDblClkMessage(WPARAM wParam, LPARAM lParam) {
  const CPoint point = PointOf(lParam);
  if (!m_pDockContext || HitTestControl(point)) {
    OnLButtonDblClk(static_cast<UINT>(wParam), point);
    return 0;
  }
  CBarHold hold(this);
  m_pDockContext->ToggleDocking();
  return 0;
}

CRect CKTPToolBar::GetGripperRect() {
  CRect rc;
  GetClientRect(&rc);
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return CRect(0, 0, 0, 0);
  CClientDC dc(this);
  const CSize szGripper = pPaintManager->DrawBarGripper(&dc, this, FALSE);
  const CRect rcMargins = pPaintManager->GetBarBorderMargins(this);
  if (m_barPosition == ktpBarLeft || m_barPosition == ktpBarRight || m_barPosition == ktpBarPopup)
    rc.bottom = rc.top + szGripper.cy + rcMargins.top;
  else
    rc.right = rc.left + szGripper.cx + rcMargins.left;
  return rc;
}

// Over the gripper of a docked bar that can be dragged, the four-way arrow.
LRESULT CKTPToolBar::OnSetCursorMessage(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd && m_pDockContext &&
      (m_dwFlags & kFlagsDraggable) && m_barPosition != ktpBarFloating && IsGripperVisible()) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (GetGripperRect().PtInRect(pt)) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
      return TRUE;
    }
  }
  return Default();
}

LRESULT CKTPToolBar::OnRButtonDownMessage(WPARAM wParam, LPARAM lParam) {
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (HitTestControl(point) || !pCommandBars || IsCustomizeMode()) {
    OnRButtonDown(static_cast<UINT>(wParam), point);
    return 0;
  }
  // Free space: the owner's menu of bars to show or hide.
  CBarHold hold(this);
  if (m_bTracking) SetTrackingMode(FALSE);
  SetSelected(-1);
  Redraw();
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  pCommandBars->ContextMenu(this, ptScreen);
  return 0;
}

LRESULT CKTPToolBar::OnSetFocusMessage(WPARAM wParam, LPARAM) {
  if (!m_hwndFocusLost) m_hwndFocusLost = reinterpret_cast<HWND>(wParam);
  if (!m_pDockContext) SetTrackingMode(TRUE, TRUE, FALSE);
  return 0;
}

BOOL CKTPToolBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  if (!m_pDockContext && nChar == VK_TAB && GetSafeHwnd()) {
    // A bar in a dialog hands Tab on to the next dialog item.
    HWND hParent = ::GetParent(m_hWnd);
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    HWND hNext = hParent ? ::GetNextDlgTabItem(hParent, m_hWnd, bShift) : nullptr;
    if (hNext && hNext != m_hWnd) {
      ::SetFocus(hNext);
      SetTrackingMode(FALSE);
      return TRUE;
    }
  }
  return CKTPCommandBar::OnHookKeyDown(nChar, lParam);
}

// The frame tells its floating windows about its activation: a floating bar
// hides while its frame is inactive and comes back with it.
LRESULT CKTPToolBar::OnFloatStatus(WPARAM wParam, LPARAM) {
  const BOOL bSync = (::GetWindowLongW(m_hWnd, GWL_STYLE) & 0x0100) != 0;  // MFS_SYNCACTIVE
  const LRESULT lAnswer = bSync && (wParam & FS_SYNCACTIVE) ? TRUE : FALSE;
  if (m_barPosition != ktpBarFloating || !m_bVisible) return lAnswer;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && !pCommandBars->GetCommandBarsOptions()->bSyncFloatingBars) return lAnswer;
  const BOOL bTopActive = CKTPDrawHelpers::IsTopParentActive(m_hWnd);
  if ((wParam & FS_DEACTIVATE) && !bTopActive) {
    ShowWindow(SW_HIDE);
  } else if ((wParam & FS_ACTIVATE) && !::IsWindowVisible(m_hWnd) && bTopActive) {
    HWND hForeground = ::GetForegroundWindow();
    if (hForeground && ::IsWindowVisible(hForeground) && !::IsIconic(hForeground)) ShowWindow(SW_SHOWNA);
  }
  if (wParam & (FS_SHOW | FS_HIDE))
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, (wParam & FS_SHOW) ? 0x57 : 0x97);
  if (wParam & (FS_ENABLE | FS_DISABLE)) ::EnableWindow(m_hWnd, (wParam & FS_ENABLE) != 0);
  return lAnswer;
}

// The sizing edges of a floating bar resize it through its dock context;
// without one the press goes nowhere.
LRESULT CKTPToolBar::OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam) {
  if (!m_pDockContext) return 0;
  const UINT nHitTest = static_cast<UINT>(wParam);
  const CPoint point = PointOf(lParam);
  if (nHitTest < HTLEFT || nHitTest > HTBOTTOMRIGHT) {
    OnNcLButtonDown(nHitTest, point);
    return 0;
  }
  CBarHold hold(this);
  // The frame the bar belongs to becomes active (a floating bar never
  // activates itself), and the bar comes above its siblings.
  if (HWND hTop = ::GetAncestor(m_hWnd, GA_ROOTOWNER); hTop && hTop != m_hWnd) ::SetActiveWindow(hTop);
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  if (CKTPCommandBars* pCommandBars = GetCommandBars())
    pCommandBars->ClosePopups();
  else
    CKTPCommandBars::CloseThreadPopups();
  m_pDockContext->StartResize(static_cast<int>(nHitTest), point);
  return 0;
}

// A bar that follows its frame's activation starts in the frame's state.
LRESULT CKTPToolBar::OnNcCreateMessage(WPARAM, LPARAM) {
  const LRESULT lResult = Default();
  if (!lResult || !(::GetWindowLongW(m_hWnd, GWL_STYLE) & 0x0100)) return lResult;  // MFS_SYNCACTIVE
  HWND hTop = m_hWnd;
  for (HWND hNext = m_hWnd; hNext;
       hNext = (::GetWindowLongW(hNext, GWL_STYLE) & WS_CHILD) ? ::GetParent(hNext) : ::GetWindow(hNext, GW_OWNER))
    hTop = hNext;
  HWND hForeground = ::GetForegroundWindow();
  BOOL bActive = hTop && hTop != m_hWnd && hForeground == hTop;
  if (!bActive && hTop && hTop != m_hWnd && hForeground && ::GetLastActivePopup(hTop) == hForeground)
    bActive = ::SendMessageW(hForeground, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
  SendMessage(WM_FLOATSTATUS, bActive ? FS_ACTIVATE : FS_DEACTIVATE);
  return lResult;
}

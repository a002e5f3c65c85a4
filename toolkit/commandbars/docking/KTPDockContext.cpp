// Dragging a tool bar between the frame's edges and floating, re-wrapping a
// floating bar by its edges, resizing a dialog bar freely, and the double
// click between the last docked place and the last floating position.
#include "toolkit/commandbars/docking/KTPDockContext.h"

#include <algorithm>

#include "platform/frame/FrameLayout.h"
#include "platform/wnd/ModalLoop.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

constexpr int kModeDrag = 1;
// The floating layout at the bar's last width, kept.
constexpr DWORD kFloatingLayout = LM_MRUWIDTH | LM_HORZ | LM_COMMIT;
constexpr DWORD kRewrapWidth = LM_HORZ | LM_COMMIT;
constexpr DWORD kRewrapHeight = LM_LENGTHY | LM_HORZ | LM_COMMIT;

// Raises the mouse manager's capture count for a scope: a button release
// during a drag must not close popups.
class CCaptureCount {
 public:
  explicit CCaptureCount(CKTPMouseManager* pMouseManager) : m_pMouseManager(pMouseManager) {
    m_pMouseManager->AddCapture();
  }
  ~CCaptureCount() { m_pMouseManager->RemoveCapture(); }
  CCaptureCount(const CCaptureCount&) = delete;
  CCaptureCount& operator=(const CCaptureCount&) = delete;

 private:
  CKTPMouseManager* m_pMouseManager;
};

BOOL IsDocked(int nPosition) { return nPosition >= ktpBarTop && nPosition <= ktpBarRight; }

// Converts a rectangle between a window's client coordinates and the
// screen, mirrored windows included.
CRect ClientToScreenRect(HWND hWnd, CRect rc) {
  ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  rc.NormalizeRect();
  return rc;
}

// The horizontal and vertical movement that brings a rectangle back onto an
// area when it has left it entirely (towards the side it left).
CSize BackOnto(const CRect& rc, const CRect& rcArea) {
  CSize offset(0, 0);
  if (rc.right <= rcArea.left)
    offset.cx = rcArea.left - rc.left;
  else if (rc.left >= rcArea.right)
    offset.cx = rcArea.right - rc.right;
  if (rc.bottom <= rcArea.top)
    offset.cy = rcArea.top - rc.top;
  else if (rc.top >= rcArea.bottom)
    offset.cy = rcArea.bottom - rc.bottom;
  return offset;
}

}  // namespace

CKTPDockContext::CKTPDockContext(CKTPToolBar* pBar) : m_pBar(pBar) {}
CKTPDockContext::~CKTPDockContext() = default;

CKTPCommandBars* CKTPDockContext::GetCommandBars() const { return m_pBar ? m_pBar->GetCommandBars() : nullptr; }

BOOL CKTPDockContext::IsSideAllowed(int nSide) const {
  return nSide >= 0 && nSide <= 3 && (m_pBar->m_dwFlags & (1u << nSide)) != 0;
}

void CKTPDockContext::MoveBarWindow(const CRect& rcScreen) {
  HWND hWnd = m_pBar->GetSafeHwnd();
  if (!hWnd) return;
  CRect rc = rcScreen;
  if (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) {
    if (HWND hParent = ::GetParent(hWnd)) {
      ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
      rc.NormalizeRect();
    }
  }
  ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTPDockContext::KeepCapture() {
  HWND hWnd = m_pBar->GetSafeHwnd();
  if (m_nTrackingMode != 0 && hWnd && ::GetCapture() != hWnd) ::SetCapture(hWnd);
}

BOOL CKTPDockContext::FloatAt(CPoint ptTopLeft) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pCommandBars->FloatCommandBar(m_pBar)) return FALSE;
  const CSize sz = m_pBar->CalcDynamicLayout(0, kFloatingLayout);
  MoveBarWindow(CRect(ptTopLeft, sz));
  return TRUE;
}

// --- Dragging. ---

void CKTPDockContext::StartDrag(CPoint pt) {
  if (!m_pBar || !m_pBar->GetSafeHwnd()) return;
  // Docking, floating and the loop's handlers may drop the last references
  // on the bar and on its owner: both, and with the bar this context, stay
  // until the end.
  CKTPCmdTargetHold keep(m_pBar);
  CKTPCmdTargetHold keepOwner(GetCommandBars());
  // What ToggleDocking returns to should the drag end floating: the dock
  // bar rewrites these while the bar passes through it.
  const int nDockPositionBefore = m_uMRUDockPosition;
  const CRect rcDockPosBefore = m_rectMRUDockPos;
  const int nPositionBefore = m_pBar->m_barPosition;
  m_nTrackingMode = kModeDrag;

  CRect rcWindow;
  m_pBar->GetWindowRect(&rcWindow);
  CSize shift(0, 0);
  if (pt.x < rcWindow.left) shift.cx = pt.x - rcWindow.left;
  if (pt.x >= rcWindow.right) shift.cx = pt.x - rcWindow.right + 1;
  if (pt.y < rcWindow.top) shift.cy = pt.y - rcWindow.top;
  if (pt.y >= rcWindow.bottom) shift.cy = pt.y - rcWindow.bottom + 1;
  rcWindow.OffsetRect(shift);
  m_rectDragDock = rcWindow;
  m_rectDragFrame = rcWindow;
  m_ptLast = pt;

  ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
  {
    CCaptureCount count(KTPMouseManager());
    Track();
  }

  if (m_pBar->m_barPosition == ktpBarFloating) {
    m_ptMRUFloatPos = m_rectDragFrame.TopLeft();
    if (IsDocked(nPositionBefore)) {
      m_uMRUDockPosition = nDockPositionBefore;
      m_rectMRUDockPos = rcDockPosBefore;
    }
  }
  m_nTrackingMode = 0;
}

void CKTPDockContext::MoveDrag(CPoint pt) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  const CSize delta = pt - m_ptLast;
  m_rectDragDock.OffsetRect(delta);
  m_rectDragFrame.OffsetRect(delta);

  CKTPDockBar* pPrevious = m_pBar->m_pDockBar;
  CKTPDockBar* pDockBar = pCommandBars->CanDock(pt, pPrevious);
  if (pDockBar && IsSideAllowed(pDockBar->GetPosition())) {
    pCommandBars->DockCommandBar(m_pBar, &m_rectDragDock, pDockBar);
    KeepCapture();
    if (pDockBar != pPrevious || m_pBar->m_barPosition == ktpBarFloating) {
      pCommandBars->RecalcFrameLayout();
      m_pBar->GetWindowRect(&m_rectDragDock);
    }
  } else if (m_pBar->m_dwFlags & KTP_BARFLAG_FLOAT) {
    if (m_pBar->m_barPosition != ktpBarFloating) {
      if (!pCommandBars->FloatCommandBar(m_pBar)) {
        m_ptLast = pt;
        return;
      }
      KeepCapture();
      const CSize sz = m_pBar->CalcDynamicLayout(0, kFloatingLayout);
      m_rectDragFrame = CRect(m_rectDragFrame.TopLeft(), sz);
      // The floating bar is smaller than the docked one: keep it under the
      // mouse.
      if (pt.x >= m_rectDragFrame.right) m_rectDragFrame.OffsetRect(pt.x - m_rectDragFrame.right + 1, 0);
      if (pt.y >= m_rectDragFrame.bottom) m_rectDragFrame.OffsetRect(0, pt.y - m_rectDragFrame.bottom + 1);
      if (pt.x < m_rectDragFrame.left) m_rectDragFrame.OffsetRect(pt.x - m_rectDragFrame.left, 0);
      if (pt.y < m_rectDragFrame.top) m_rectDragFrame.OffsetRect(0, pt.y - m_rectDragFrame.top);
    }
    // Some of it stays on the work area, so that it can be taken again.
    CKTPDpi* pDpi = KTPDpiHelper();
    const int cx = pDpi->ScaleX(kKeepOnWorkArea), cy = pDpi->ScaleY(kKeepOnWorkArea);
    const CRect rcWork = KTPMultiMonitor()->GetWorkArea(pt);
    if (m_rectDragFrame.right < rcWork.left + cx) m_rectDragFrame.OffsetRect(rcWork.left + cx - m_rectDragFrame.right, 0);
    if (m_rectDragFrame.left > rcWork.right - cx) m_rectDragFrame.OffsetRect(rcWork.right - cx - m_rectDragFrame.left, 0);
    if (m_rectDragFrame.bottom < rcWork.top + cy) m_rectDragFrame.OffsetRect(0, rcWork.top + cy - m_rectDragFrame.bottom);
    if (m_rectDragFrame.top > rcWork.bottom - cy) m_rectDragFrame.OffsetRect(0, rcWork.bottom - cy - m_rectDragFrame.top);
    MoveBarWindow(m_rectDragFrame);
  }
  m_ptLast = pt;
}

// --- Resizing. ---

int CKTPDockContext::StartResize(int nHitTest, CPoint pt) {
  if (!m_pBar || !m_pBar->GetSafeHwnd()) return 0;
  // As for a drag: the bar and its owner stay until the end.
  CKTPCmdTargetHold keep(m_pBar);
  CKTPCmdTargetHold keepOwner(GetCommandBars());
  m_nTrackingMode = nHitTest;
  m_ptLast = pt;
  m_pBar->GetWindowRect(&m_rectDragFrame);

  Track();

  if (m_pBar->GetSafeHwnd()) m_pBar->GetWindowRect(&m_rectDragFrame);
  if (m_pBar->m_barPosition == ktpBarFloating) m_ptMRUFloatPos = m_rectDragFrame.TopLeft();
  m_pBar->m_nMRUWidth = m_rectDragFrame.Width();
  m_nTrackingMode = 0;
  return m_rectDragFrame.Width();
}

void CKTPDockContext::MoveRewrap(CPoint pt) {
  HWND hWnd = m_pBar->GetSafeHwnd();
  if (!hWnd) return;
  const CSize delta = pt - m_ptLast;
  const int nMode = m_nTrackingMode;
  if (nMode == HTLEFT)
    m_rectDragFrame.left += delta.cx;
  else if (nMode == HTRIGHT)
    m_rectDragFrame.right += delta.cx;
  else if (nMode == HTTOP)
    m_rectDragFrame.top += delta.cy;
  else
    m_rectDragFrame.bottom += delta.cy;

  const BOOL bWidth = nMode == HTLEFT || nMode == HTRIGHT;
  const CSize sz = bWidth ? m_pBar->CalcDynamicLayout(std::max(0, static_cast<int>(m_rectDragFrame.Width())), kRewrapWidth)
                          : m_pBar->CalcDynamicLayout(m_rectDragFrame.Height(), kRewrapHeight);
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  if (sz != rcWindow.Size()) {
    // Anchored at the edge opposite the one dragged.
    CRect rc;
    if (nMode == HTLEFT)
      rc.SetRect(rcWindow.right - sz.cx, rcWindow.top, rcWindow.right, rcWindow.top + sz.cy);
    else if (nMode == HTTOP)
      rc.SetRect(rcWindow.left, rcWindow.bottom - sz.cy, rcWindow.left + sz.cx, rcWindow.bottom);
    else
      rc.SetRect(rcWindow.left, rcWindow.top, rcWindow.left + sz.cx, rcWindow.top + sz.cy);
    rc.OffsetRect(BackOnto(rc, KTPMultiMonitor()->GetWorkArea(hWnd)));
    MoveBarWindow(rc);
    m_pBar->Redraw();
  }
  m_ptLast = pt;
}

void CKTPDockContext::MoveResize(CPoint pt) {
  HWND hWnd = m_pBar->GetSafeHwnd();
  auto* pDialogBar = DYNAMIC_DOWNCAST(CKTPDialogBar, m_pBar);
  if (!hWnd || !pDialogBar) return;
  const CSize delta = pt - m_ptLast;
  switch (m_nTrackingMode) {
    case HTLEFT: case HTTOPLEFT: case HTBOTTOMLEFT: m_rectDragFrame.left += delta.cx; break;
    case HTRIGHT: case HTTOPRIGHT: case HTBOTTOMRIGHT: m_rectDragFrame.right += delta.cx; break;
    default: break;
  }
  switch (m_nTrackingMode) {
    case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: m_rectDragFrame.top += delta.cy; break;
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT: m_rectDragFrame.bottom += delta.cy; break;
    default: break;
  }
  m_ptLast = pt;
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  if (m_rectDragFrame.Size() == rcWindow.Size()) return;
  CRect rcMeet;
  if (!rcMeet.IntersectRect(&m_rectDragFrame, KTPMultiMonitor()->GetWorkArea(hWnd))) return;
  pDialogBar->ResizeBar(&m_rectDragFrame, m_nTrackingMode);
  pDialogBar->Redraw();
}

// --- The loop. ---

void CKTPDockContext::Track() {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  HWND hWnd = m_pBar ? m_pBar->GetSafeHwnd() : nullptr;
  if (!pCommandBars || !hWnd) return;
  const HWND hCapture = ::GetCapture();
  if (hCapture && hCapture != hWnd) return;
  // The loop ends when the button goes up: without the button down (a
  // press message sent rather than clicked) it would wait for a release
  // that never comes.
  if (::GetKeyState(VK_LBUTTON) >= 0) return;
  ::SetCapture(hWnd);
  {
    CModalLoop loop(m_pBar, TRUE, m_pBar);
    MSG msg;
    while (loop.Next(&msg)) {
      if (msg.message == WM_LBUTTONUP) {
        loop.End();
        break;
      }
      if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        // Escape ends the drag and keeps what it did; no other key reaches
        // the frame meanwhile (nor its release: Alt let go would open the
        // frame's menu).
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
          loop.End();
          break;
        }
      } else if (msg.message == WM_MOUSEMOVE) {
        const CPoint pt(msg.pt);
        if (pt != m_ptLast) {
          if (m_nTrackingMode == kModeDrag)
            MoveDrag(pt);
          else if (m_pBar->IsDialogBar())
            MoveResize(pt);
          else
            MoveRewrap(pt);
        }
      } else {
        loop.Dispatch(msg);
      }
      if (CKTPCommandBars* pNow = GetCommandBars()) pNow->RunPendingFrameLayout();
    }
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  if (CKTPCommandBars* pNow = GetCommandBars()) pNow->SetLayoutChanged();
}

// --- The double click. ---

BOOL CKTPDockContext::ToggleDocking() {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!m_pBar || !pCommandBars || !m_pBar->GetSafeHwnd()) return FALSE;
  // As for a drag: the bar and its owner stay until the end.
  CKTPCmdTargetHold keep(m_pBar);
  CKTPCmdTargetHold keepOwner(pCommandBars);
  const DWORD dwFlags = m_pBar->m_dwFlags;

  if (m_pBar->m_barPosition == ktpBarFloating) {
    if (!(dwFlags & KTP_BARFLAG_ANYSIDE)) return FALSE;
    // Where it floats now is where the next double click brings it back.
    CRect rcWindow;
    m_pBar->GetWindowRect(&rcWindow);
    m_ptMRUFloatPos = rcWindow.TopLeft();
    int nSide = m_uMRUDockPosition >= 0 && m_uMRUDockPosition <= 3 ? m_uMRUDockPosition : ktpBarTop;
    CRect rcDock = m_rectMRUDockPos;
    if (!IsSideAllowed(nSide)) {
      // Its flags no longer allow the old side: the first side they allow,
      // in a new row.
      for (nSide = 0; !IsSideAllowed(nSide); ++nSide) {
      }
      rcDock.SetRectEmpty();
    }
    // A bar that floated from the start may be the first to dock.
    pCommandBars->EnsureDockBars();
    CKTPDockBar* pDockBar = pCommandBars->GetDockBar(nSide);
    if (!pDockBar || !pDockBar->GetSafeHwnd()) return FALSE;
    // An empty place (the bar was docked as a new last row, or never):
    // a new last row again.
    BOOL bDocked;
    if (rcDock.IsRectEmpty()) {
      bDocked = pCommandBars->DockCommandBar(m_pBar, nullptr, pDockBar);
    } else {
      const CRect rcScreen = ClientToScreenRect(pDockBar->GetSafeHwnd(), rcDock);
      bDocked = pCommandBars->DockCommandBar(m_pBar, &rcScreen, pDockBar);
    }
    if (!bDocked) return FALSE;
    pCommandBars->RecalcFrameLayout();
  } else {
    if (!(dwFlags & KTP_BARFLAG_FLOAT) || !pCommandBars->GetCommandBarsOptions()->bDblClickFloat) return FALSE;
    CPoint pt = m_ptMRUFloatPos;
    if (pt.x < 1 || pt.y < 1) {
      // Never floated: where it is docked.
      CRect rcWindow;
      m_pBar->GetWindowRect(&rcWindow);
      pt = rcWindow.TopLeft();
      HWND hParent = ::GetParent(m_pBar->GetSafeHwnd());
      if (!m_rectMRUDockPos.IsRectEmpty() && hParent) pt = ClientToScreenRect(hParent, m_rectMRUDockPos).TopLeft();
    }
    if (!FloatAt(pt)) return FALSE;
  }
  pCommandBars->SetLayoutChanged();
  return TRUE;
}

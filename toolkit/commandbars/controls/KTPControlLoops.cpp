// CKTPControl: the press loop of buttons and the customise resize loop.
//
// Both pump messages through the class library's modal loop, so a WM_QUIT
// that arrives while the mouse is held is posted again for the
// application's own loop, losing the capture ends the loop, and the control
// is kept alive by the loop for its whole run (a handler inside may remove
// it from its bar).
#include <algorithm>

#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

// The signed client point of a mouse message.
CPoint PointOf(LPARAM lParam) {
  return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Four strips 2 pixels thick (scaled), inverted: drawing twice erases them.
void InvertFrame(CDC& dc, const CRect& rc) {
  int nThick = KTPDpiHelper()->ScaleX(2);
  const CRect strips[4] = {
      CRect(rc.left, rc.top, rc.right, rc.top + nThick),
      CRect(rc.left, rc.bottom - nThick, rc.right, rc.bottom),
      CRect(rc.left, rc.top + nThick, rc.left + nThick, rc.bottom - nThick),
      CRect(rc.right - nThick, rc.top + nThick, rc.right, rc.bottom - nThick),
  };
  for (const CRect& strip : strips) {
    if (!strip.IsRectEmpty()) dc.InvertRect(&strip);
  }
}

// The inverted frame of a customise resize, drawn on the desktop while
// window updates are locked. Whatever ends the loop, the frame is erased
// and the DC and the lock are given back.
class CResizeFrameOnDesktop {
 public:
  CResizeFrameOnDesktop() {
    HWND hDesktop = ::GetDesktopWindow();
    m_bLocked = ::LockWindowUpdate(hDesktop);
    m_hDC = ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE | (m_bLocked ? DCX_LOCKWINDOWUPDATE : 0));
    if (m_hDC) m_dc.Attach(m_hDC);
  }
  ~CResizeFrameOnDesktop() {
    if (m_hDC) {
      if (m_bDrawn) Invert(m_rcDrawn);
      m_dc.Detach();
      ::ReleaseDC(::GetDesktopWindow(), m_hDC);
    }
    if (m_bLocked) ::LockWindowUpdate(nullptr);
  }
  CResizeFrameOnDesktop(const CResizeFrameOnDesktop&) = delete;
  CResizeFrameOnDesktop& operator=(const CResizeFrameOnDesktop&) = delete;

  // Moves the frame: the old one is inverted back, the new one inverted.
  void Show(const CRect& rc) {
    if (m_hDC == nullptr || (m_bDrawn && rc == m_rcDrawn)) return;
    if (m_bDrawn) Invert(m_rcDrawn);
    m_rcDrawn = rc;
    m_bDrawn = TRUE;
    Invert(rc);
  }

 private:
  void Invert(const CRect& rc) { InvertFrame(m_dc, rc); }

  BOOL m_bLocked = FALSE;
  HDC m_hDC = nullptr;
  CDC m_dc;
  BOOL m_bDrawn = FALSE;
  CRect m_rcDrawn;
};

}  // namespace

void CKTPControl::TrackButtonPress(CRect rcTrack) {
  CKTPCommandBar* pParent = m_pParent;
  if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return;
  HWND hParent = pParent->GetSafeHwnd();
  if (rcTrack.IsRectEmpty()) rcTrack = m_rcControl;

  CloseParentPopup();
  pParent->SetSelected(m_nIndex, 0);
  // The press starts with the cursor on the control, whether or not the
  // bar's tracking has selected it yet.
  if (m_bSelected == 0 && m_pParent == pParent) OnSetSelected(1);
  m_bPressed = 1;
  RedrawParent(FALSE);

  // The loop holds the control for its whole run.
  CModalLoop loop(pParent, TRUE, this);
  ::SetCapture(hParent);
  const BOOL bAutoRepeat = m_nExecuteOnPressInterval > 0;
  if (bAutoRepeat) {
    ::SetTimer(hParent, KTP_TIMER_AUTOREPEAT, static_cast<UINT>(m_nExecuteOnPressInterval), nullptr);
    Execute(pParent->GetOwnerSite());
  }

  BOOL bReleasedInside = FALSE;
  MSG msg;
  while (loop.Next(&msg)) {
    if (m_pParent != pParent) {
      loop.Dispatch(msg);
      loop.End();
      break;
    }
    if (msg.message == WM_LBUTTONUP) {
      CPoint pt = PointOf(msg.lParam);
      if (msg.hwnd != hParent) ::MapWindowPoints(msg.hwnd, hParent, &pt, 1);
      bReleasedInside = m_bSelected != 0 && rcTrack.PtInRect(pt);
      loop.End();
      break;
    }
    if (msg.message == WM_TIMER && msg.wParam == KTP_TIMER_AUTOREPEAT && msg.hwnd == hParent) {
      if (m_bSelected) Execute(pParent->GetOwnerSite());
      continue;
    }
    if (msg.message == WM_MOUSEMOVE && msg.hwnd == hParent) {
      CPoint pt = PointOf(msg.lParam);
      OnSetSelected(rcTrack.PtInRect(pt) ? 1 : 0);
      continue;
    }
    loop.Dispatch(msg);
  }

  if (bAutoRepeat && ::IsWindow(hParent)) ::KillTimer(hParent, KTP_TIMER_AUTOREPEAT);
  if (::GetCapture() == hParent) ::ReleaseCapture();
  // The bar went away or dropped the control inside the loop: nothing of it
  // is touched again.
  if (m_pParent != pParent || !::IsWindow(hParent)) {
    m_bPressed = 0;
    m_bSelected = 0;
    return;
  }
  const BOOL bInPopup = pParent->GetPosition() == ktpBarPopup;
  m_bPressed = (bReleasedInside && !bAutoRepeat && !bInPopup) ? 2 : 0;

  if (m_bSelected) {
    pParent->SetSelected(-1, 0);
    m_bSelected = 0;
    pParent->m_nStatusIndex = m_nIndex;
  }

  if (bReleasedInside && !bAutoRepeat) {
    OnExecute();
    if (m_bPressed) {
      m_bPressed = 0;
      RedrawParent(TRUE);
    }
  } else if (bReleasedInside && bInPopup && m_bCloseSubMenuOnClick) {
    m_bPressed = 0;
    OnExecute();
  } else {
    RedrawParent(TRUE);
  }
}

BOOL CKTPControl::DrawResizeFrame(CDC* pDC, CRect rc) {
  if (pDC == nullptr || pDC->GetSafeHdc() == nullptr) return FALSE;
  InvertFrame(*pDC, rc);
  return TRUE;
}

BOOL CKTPControl::CustomizeStartResize(CPoint point) {
  CKTPCommandBar* pParent = m_pParent;
  if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr || !HitResizeEdge(point)) return FALSE;
  HWND hParent = pParent->GetSafeHwnd();
  CKTPCommandBars* pCommandBars = pParent->GetCommandBars();
  if (pCommandBars) pCommandBars->SetDragControl(nullptr);
  pParent->Redraw(nullptr, FALSE);
  pParent->UpdateWindow();

  CRect rcStart = m_rcControl;
  pParent->ClientToScreen(&rcStart);
  CRect rcFrame = rcStart;
  const BOOL bMoveLeft = (point.x - m_rcControl.left) < (m_rcControl.right - point.x);
  const int nMinWidth = GetCustomizeMinWidth();

  BOOL bAccepted = FALSE;
  {
    CModalLoop loop(pParent, TRUE, this);
    ::SetCapture(hParent);
    if (HCURSOR hCursor = KTPResourceManager()->LoadCursor(KTP_IDC_RESIZE)) ::SetCursor(hCursor);
    CResizeFrameOnDesktop frame;
    frame.Show(rcFrame);

    MSG msg;
    while (loop.Next(&msg)) {
      if (m_pParent != pParent) {
        loop.Dispatch(msg);
        loop.End();
        break;
      }
      if (msg.message == WM_MOUSEMOVE && msg.hwnd == hParent) {
        CPoint pt = PointOf(msg.lParam);
        ::ClientToScreen(hParent, &pt);
        CRect rc = rcFrame;
        if (bMoveLeft) rc.left = std::min<LONG>(pt.x, rc.right - nMinWidth);
        else rc.right = std::max<LONG>(pt.x, rc.left + nMinWidth);
        if (rc != rcFrame) {
          rcFrame = rc;
          frame.Show(rcFrame);
        }
        continue;
      }
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        loop.End();
        break;
      }
      if (msg.message == WM_LBUTTONUP) {
        bAccepted = TRUE;
        loop.End();
        break;
      }
      loop.Dispatch(msg);
    }
    if (::GetCapture() == hParent) ::ReleaseCapture();
    // The frame is erased, the DC and the desktop lock given back here.
  }

  if (m_pParent != pParent || !::IsWindow(hParent)) return FALSE;
  if (pCommandBars) pCommandBars->SetDragControl(this);
  if (bAccepted && rcFrame.Width() != rcStart.Width()) {
    int nWidth = rcFrame.Width();
    if (pParent->GetType() == ktpBarTypePopup) {
      if (CKTPPaintManager* pPaintManager = GetPaintManager()) nWidth -= pPaintManager->GetPopupIconStripWidth(pParent);
    }
    SetWidth(nWidth);
    pParent->OnRecalcLayout();
  }
  pParent->Redraw(nullptr, FALSE);
  return TRUE;
}

void CKTPControl::UpdateResizeCursor(CPoint point) {
  if (!IsCustomizeResizeAllow() || !HitResizeEdge(point)) return;
  if (HCURSOR hCursor = KTPResourceManager()->LoadCursor(KTP_IDC_RESIZE)) ::SetCursor(hCursor);
}

// Tearing a popup off: the gripper at the top of a TearOffPopup bar turns
// hot under the mouse, and dragging it away pulls the popup's controls off
// as a floating tool bar that follows the mouse until the button goes up.
// Returning to the gripper brings the popup back. The button-down of the
// popup window also starts the resize drag (KTPPopupBarResize.cpp).

#include "platform/frame/FrameLayout.h"
#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/base/KTPFlagScope.h"
#include "toolkit/commandbars/bars/base/KTPMessagePoint.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {
// How far the mouse may leave the gripper before the contents tear off, and
// how far above the mouse the torn-off bar's top edge sits (96 DPI).
constexpr int kTearOffSlack = 10;
constexpr int kPreviewAbove = 10;
constexpr UINT kTearOffHoverDelay = 80;
// The torn-off bar's floating layout: most recently used width, horizontal,
// committed.
constexpr DWORD kPreviewLayoutMode = LM_MRUWIDTH | LM_HORZ | LM_COMMIT;

// One modal mouse operation counted by the thread's mouse manager for the
// length of a scope: button releases outside and Alt leave the popup chain
// open meanwhile.
class CCaptureCount {
 public:
  CCaptureCount() { KTPMouseManager()->AddCapture(); }
  ~CCaptureCount() { KTPMouseManager()->RemoveCapture(); }
  CCaptureCount(const CCaptureCount&) = delete;
  CCaptureCount& operator=(const CCaptureCount&) = delete;
};

}  // namespace

// --- Pressing the grippers. ---

void CKTPPopupBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!GetSafeHwnd()) return;
  CBarHold hold(this);
  if (m_bTearOffPopup && !IsCustomizeMode() && m_rcTearOffGripper.PtInRect(point)) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    CCaptureCount capture;
    CKTPFlagScope dragging(m_bTearOffDragging);
    TrackTearOff();
  } else if (HitTestResizeGripper(point)) {
    CCaptureCount capture;
    TrackResize();
  } else {
    CKTPCommandBar::OnLButtonDown(nFlags, point);
    return;
  }
  // The next mouse move re-evaluates hovering from where the mouse is now.
  CKTPMouseManager::RefreshCursor();
}

// --- Hovering the tear-off gripper. ---

void CKTPPopupBar::OnTearOffMouseMove(CPoint point) {
  if (!m_bTearOffPopup || m_bTearOffDragging || IsCustomizeMode() || m_bTearOffHot) return;
  if (!m_rcTearOffGripper.PtInRect(point)) return;
  SetSelected(-1, 0);
  SetPopuped(-1);
  if (!GetSafeHwnd()) return;
  ::SetTimer(m_hWnd, KTP_TIMER_POPUP_TEAROFF, kTearOffHoverDelay, nullptr);
  m_nTearOffTimer = KTP_TIMER_POPUP_TEAROFF;
}

void CKTPPopupBar::OnTearOffTimer() {
  CPoint pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  const BOOL bInside = m_rcTearOffGripper.PtInRect(pt);
  if (bInside) {
    if (!m_bTearOffHot) {
      m_bTearOffHot = TRUE;
      Redraw(nullptr, FALSE);
    }
    return;
  }
  if (m_bTearOffDragging) return;
  m_bTearOffHot = FALSE;
  Redraw(nullptr, FALSE);
  ::KillTimer(m_hWnd, KTP_TIMER_POPUP_TEAROFF);
  m_nTearOffTimer = 0;
}

// --- The tear-off drag. ---

void CKTPPopupBar::TrackTearOff() {
  CRect rcGripper = m_rcTearOffGripper;
  ClientToScreen(&rcGripper);
  // Right to left the corners come back mirrored.
  rcGripper.NormalizeRect();
  HideTearOffPreview(FALSE);
  const HWND hCapture = ::GetCapture();
  if (hCapture && hCapture != m_hWnd) return;

  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rcInside = rcGripper;
  rcInside.InflateRect(pDpi->ScaleX(kTearOffSlack), pDpi->ScaleY(kTearOffSlack));
  BOOL bInside = TRUE;
  CPoint ptLast;
  ::GetCursorPos(&ptLast);

  {
    CModalLoop loop(this, TRUE);
    ::SetCapture(m_hWnd);
    MSG msg;
    while (loop.Next(&msg)) {
      if (msg.message == WM_LBUTTONUP) {
        loop.End();
        break;
      }
      if (msg.message == WM_KEYDOWN) {
        if (msg.wParam == VK_ESCAPE) {
          loop.End();
          break;
        }
        continue;
      }
      if (msg.message != WM_MOUSEMOVE) {
        loop.Dispatch(msg);
        continue;
      }
      const CPoint pt = KTPScreenPointOf(msg);
      if (pt == ptLast) continue;
      ptLast = pt;
      const BOOL bNowInside = rcInside.PtInRect(pt);
      if (bNowInside != bInside) {
        if (!bNowInside) {
          // Without a tool bar to tear off to, the popup simply stays.
          if (ShowTearOffPreview(pt)) bInside = FALSE;
        } else {
          HideTearOffPreview(TRUE);
          bInside = TRUE;
        }
      }
      if (m_pTearOffPreview) MoveTearOffPreview(pt);
    }
    if (GetSafeHwnd() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  }

  if (!m_pTearOffPreview) return;
  // Torn off: the tool bar stays where it was dropped (Escape too leaves it
  // there) and the menus close.
  CKTPToolBar* pPreview = m_pTearOffPreview;
  m_pTearOffPreview = nullptr;
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
    CKTPCmdTargetHold holdOwner(pCommandBars);
    pCommandBars->ClosePopups();
  } else {
    KTPMouseManager()->SendTrackLost();
  }
  pPreview->InternalRelease();
}

BOOL CKTPPopupBar::ShowTearOffPreview(CPoint ptScreen) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !GetSafeHwnd()) return FALSE;
  CKTPCmdTargetHold holdOwner(pCommandBars);
  if (!m_pTearOffPreview) {
    ShowWindow(SW_HIDE);
    CKTPToolBar* pToolBar = pCommandBars->GetToolBar(static_cast<UINT>(m_nTearOffId));
    if (pToolBar) {
      // The bar torn off before (or one the application made for it) is
      // reused rather than doubled.
      pToolBar->InternalAddRef();
      pToolBar->SetPosition(ktpBarFloating);
      pToolBar->SetVisible(TRUE);
      pCommandBars->RecalcFrameLayout(FALSE);
    } else {
      pToolBar = pCommandBars->Add(m_strTearOffCaption, static_cast<UINT>(m_nTearOffId), TRUE);
      if (!pToolBar) {
        if (GetSafeHwnd()) ShowWindow(SW_SHOWNOACTIVATE);
        return FALSE;
      }
      pToolBar->InternalAddRef();
      pToolBar->SetTearOff(TRUE);
      pToolBar->m_nMRUWidth = m_nTearOffWidth;
      CKTPControls* pControls = pToolBar->GetControls();
      for (int i = 0; i < m_pControls->GetCount(); ++i) {
        CKTPControl* pControl = m_pControls->GetAt(i);
        if (!pControl || pControl->GetID() == KTP_ID_POPUP_EXPAND_BUTTON) continue;
        // Popup controls share their popup bars with the originals.
        CKTPControl* pClone = pControls->AddClone(pControl, -1, FALSE);
        if (pClone)
          pClone->SetHideFlags(pClone->GetHideFlags() & ~static_cast<DWORD>(ktpHideScroll | ktpHideExpand));
      }
      CWnd* pSite = GetSite();
      if (pSite && pSite->GetSafeHwnd())
        pSite->SendMessage(KTP_WM_TEAROFFTOOLBAR, reinterpret_cast<WPARAM>(pToolBar), reinterpret_cast<LPARAM>(this));
    }
    m_pTearOffPreview = pToolBar;
  }
  CKTPToolBar* pPreview = m_pTearOffPreview;
  m_szTearOffPreview = pPreview->CalcDynamicLayout(-1, kPreviewLayoutMode);
  if (pPreview->GetSafeHwnd())
    ::SetWindowPos(pPreview->GetSafeHwnd(), nullptr, 0, 0, m_szTearOffPreview.cx, m_szTearOffPreview.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MoveTearOffPreview(ptScreen);
  if (pPreview->GetSafeHwnd()) pPreview->OnIdleUpdateCmdUI(TRUE, 0);
  pPreview->Redraw(nullptr, FALSE);
  return TRUE;
}

void CKTPPopupBar::MoveTearOffPreview(CPoint ptScreen) {
  CKTPToolBar* pPreview = m_pTearOffPreview;
  if (!pPreview || !pPreview->GetSafeHwnd()) return;
  const int x = ptScreen.x - m_szTearOffPreview.cx / 2;
  const int y = ptScreen.y - KTPDpiHelper()->ScaleY(kPreviewAbove);
  ::SetWindowPos(pPreview->GetSafeHwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTPPopupBar::HideTearOffPreview(BOOL bShowPopup) {
  if (bShowPopup && GetSafeHwnd()) ShowWindow(SW_SHOWNOACTIVATE);
  CKTPToolBar* pPreview = m_pTearOffPreview;
  if (!pPreview) return;
  m_pTearOffPreview = nullptr;
  // A bar made by tearing off leaves its owner when it hides.
  pPreview->SetVisible(FALSE);
  pPreview->InternalRelease();
}

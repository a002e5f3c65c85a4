// Resizing a popup by the gripper at its bottom: a popup holding a
// resizable gallery (the first visible control of Type 10) shows a strip
// (height only) or a corner (width and height) there; dragging it resizes
// the gallery and the popup follows, keeping its top edge and the edge it
// opened from.

#include <algorithm>

#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/base/KTPMessagePoint.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"

namespace {
// The gallery's IsCustomizeResizeAllow bits.
constexpr int kResizeWidth = 0x1;
constexpr int kResizeHeight = 0x2;
// The resize-gripper kinds.
constexpr int kGripperCorner = 1;
constexpr int kGripperStrip = 2;
}  // namespace

CKTPControl* CKTPPopupBar::GetResizeGallery() const {
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl && pControl->GetType() == ktpControlGallery && pControl->IsVisible()) return pControl;
  }
  return nullptr;
}

BOOL CKTPPopupBar::HitTestResizeGripper(CPoint point) const {
  if (m_nResizeKind == 0 || m_rcResizeGripper.IsRectEmpty() || !m_rcResizeGripper.PtInRect(point)) return FALSE;
  if (m_nResizeKind == kGripperStrip) return TRUE;
  // The corner: the square at the strip's far end.
  return point.x >= m_rcResizeGripper.right - m_rcResizeGripper.Height();
}

BOOL CKTPPopupBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT && m_nResizeKind != 0 && GetSafeHwnd()) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    if (HitTestResizeGripper(pt)) {
      LPCWSTR lpszCursor = m_nResizeKind == kGripperStrip ? IDC_SIZENS : IsLayoutRTL() ? IDC_SIZENESW : IDC_SIZENWSE;
      ::SetCursor(::LoadCursorW(nullptr, lpszCursor));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CKTPPopupBar::TrackResize() {
  CKTPControl* pGallery = GetResizeGallery();
  if (!pGallery || !GetSafeHwnd()) return;
  const HWND hCapture = ::GetCapture();
  if (hCapture && hCapture != m_hWnd) return;

  const int nAllow = pGallery->IsCustomizeResizeAllow();
  const int nStartWidth = pGallery->GetWidth();
  const int nStartHeight = pGallery->GetHeight();
  const int nMinWidth = pGallery->GetCustomizeMinWidth();
  const int nMinHeight = pGallery->GetCustomizeMinHeight();
  SetPopuped(-1);
  SetSelected(-1, 0);
  if (!GetSafeHwnd()) return;

  // The loop holds the gallery and ends when its bar lets it go.
  CModalLoop loop(this, TRUE, pGallery);
  ::SetCapture(m_hWnd);
  m_bResizing = TRUE;
  const BOOL bRtl = IsLayoutRTL();
  CPoint ptStart;
  ::GetCursorPos(&ptStart);
  int nWidth = nStartWidth;
  int nHeight = nStartHeight;
  MSG msg;
  while (loop.Next(&msg)) {
    if (msg.message == WM_LBUTTONUP) {
      loop.End();
      break;
    }
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam != VK_ESCAPE) continue;
      pGallery->SetWidth(nStartWidth);
      pGallery->SetHeight(nStartHeight);
      ResizePopup();
      loop.End();
      break;
    }
    if (msg.message != WM_MOUSEMOVE) {
      loop.Dispatch(msg);
      continue;
    }
    const CPoint pt = KTPScreenPointOf(msg);
    if (pt == ptStart) continue;
    const int dx = bRtl ? ptStart.x - pt.x : pt.x - ptStart.x;
    const int dy = pt.y - ptStart.y;
    ptStart = pt;
    // Only the directions the gallery allows change: a strip gripper leaves
    // the width alone however the mouse moves sideways.
    if (nAllow & kResizeWidth) nWidth = std::max(nWidth + dx, nMinWidth);
    if (nAllow & kResizeHeight) nHeight = std::max(nHeight + dy, nMinHeight);
    pGallery->SetWidth(nWidth);
    pGallery->SetHeight(nHeight);
    ResizePopup();
  }
  m_bResizing = FALSE;
  if (GetSafeHwnd() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CKTPPopupBar::ResizePopup() {
  if (m_bDynamicLayout || !GetSafeHwnd() || !m_bTracking) return;
  CBarHold hold(this);
  const CSize sz = CalcDynamicLayout(0, 0);
  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  CRect rc(rcWindow.TopLeft(), sz);
  if (IsLayoutRTL()) rc.SetRect(rcWindow.right - sz.cx, rcWindow.top, rcWindow.right, rcWindow.top + sz.cy);
  if (rc != rcWindow) {
    HideKeyboardTips();
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    if (CKTPPaintManager* pPaintManager = GetPaintManager()) {
      pPaintManager->OnBeforePopupBarShown(this);
      if (CKTPShadowManager* pShadows = pPaintManager->GetShadowManager())
        pShadows->ResizeShadows(this, rc.Width() - rcWindow.Width(), rc.Height() - rcWindow.Height());
    }
  }
  Redraw(nullptr, FALSE);
}

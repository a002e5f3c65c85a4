#include "toolkit/commandbars/customize/KTPCustomizeDragTracker.h"

#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"

namespace {

// The cursors' masks, drawn at build time.
#include "KTPDragCursorBits.inc"

HCURSOR MakeDragCursor(const BYTE* pAnd, const BYTE* pXor) {
  return ::CreateCursor(::GetModuleHandleW(nullptr), kDragCursorHotSpot.x, kDragCursorHotSpot.y, kDragCursorSize,
                        kDragCursorSize, pAnd, pXor);
}

}  // namespace

CKTPCustomizeDragTracker::CKTPCustomizeDragTracker(CKTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {
  m_hCursors[ktpCursorNoDrop] = ::LoadCursorW(nullptr, IDC_NO);
  m_moveCursor.Reset(MakeDragCursor(kDragMoveAnd, kDragMoveXor));
  m_copyCursor.Reset(MakeDragCursor(kDragCopyAnd, kDragCopyXor));
  // Without cursors of our own the arrow still follows the drag.
  const HCURSOR hArrow = ::LoadCursorW(nullptr, IDC_ARROW);
  m_hCursors[ktpCursorMove] = m_moveCursor.Get() ? m_moveCursor.Get() : hArrow;
  m_hCursors[ktpCursorCopy] = m_copyCursor.Get() ? m_copyCursor.Get() : hArrow;
}

CKTPCustomizeDragTracker::~CKTPCustomizeDragTracker() { SetCustomizeWnd(nullptr, nullptr); }

CKTPCustomizeDragTracker::COwnedCursor::~COwnedCursor() { Reset(nullptr); }

void CKTPCustomizeDragTracker::COwnedCursor::Reset(HCURSOR hCursor) {
  if (m_hCursor) {
    // A cursor still shown is put away first.
    if (::GetCursor() == m_hCursor) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    ::DestroyCursor(m_hCursor);
  }
  m_hCursor = hCursor;
}

void CKTPCustomizeDragTracker::SetCustomizeWnd(CWnd* pWnd, CKTPPopupBar* pContextMenu) {
  m_pCustomizeWnd = pWnd;
  if (pContextMenu == m_pContextMenu) return;
  if (pContextMenu) pContextMenu->InternalAddRef();
  if (CKTPPopupBar* pOld = m_pContextMenu) {
    m_pContextMenu = nullptr;
    pOld->InternalRelease();
  }
  m_pContextMenu = pContextMenu;
}

// --- The registered bars. ---

void CKTPCustomizeDragTracker::RegisterBar(CKTPCommandBar* pBar) {
  if (!pBar) return;
  m_arrBars.Add(pBar);
  m_arrBarWnds.Add(pBar->GetSafeHwnd());
}

void CKTPCustomizeDragTracker::UnregisterBar(CKTPCommandBar* pBar) {
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i) {
    if (m_arrBars[i] != pBar) continue;
    m_arrBars.RemoveAt(i);
    m_arrBarWnds.RemoveAt(i);
  }
  // A bar that goes (its window closing) is no drop target any more.
  if (m_pTarget == pBar) m_pTarget = nullptr;
}

INT_PTR CKTPCustomizeDragTracker::FindBar(CKTPCommandBar* pBar) const {
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i)
    if (m_arrBars[i] == pBar) return i;
  return -1;
}

BOOL CKTPCustomizeDragTracker::IsLive(CKTPCommandBar* pBar, HWND hWnd) {
  return hWnd && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pBar;
}

CPoint CKTPCustomizeDragTracker::ToClient(CKTPCommandBar* pBar, CPoint ptScreen) {
  if (pBar && pBar->GetSafeHwnd()) ::ScreenToClient(pBar->GetSafeHwnd(), &ptScreen);
  return ptScreen;
}

void CKTPCustomizeDragTracker::LeaveTarget() {
  CKTPCommandBar* pTarget = m_pTarget;
  if (!pTarget) return;
  m_pTarget = nullptr;
  CKTPCmdTargetHold hold(pTarget);
  pTarget->OnCustomizeDragLeave();
}

// --- The drag. ---

int CKTPCustomizeDragTracker::DoDragDrop(CKTPControl* pControl, BOOL bCopyOnly) {
  // Nothing to drag, or a drag already running (a step that started
  // another): nothing happens, so nothing must be removed either.
  if (!m_pCommandBars || !pControl || m_pControl) return ktpDragCancel;
  CWnd* pCaptureWnd = m_pCustomizeWnd && m_pCustomizeWnd->GetSafeHwnd() ? m_pCustomizeWnd : m_pCommandBars->GetSite();
  if (!pCaptureWnd || !pCaptureWnd->GetSafeHwnd()) return ktpDragCancel;

  m_hwndCapture = pCaptureWnd->GetSafeHwnd();
  m_pControl = pControl;
  ::SetCapture(m_hwndCapture);
  m_bCopyOnly = bCopyOnly;
  m_bMove = FALSE;
  m_pTarget = nullptr;
  ::GetCursorPos(&m_ptStart);

  const int nResult = TrackLoop();
  LeaveTarget();

  // The capture is given back only while it is still ours: a window that
  // took it keeps it.
  if (::GetCapture() == m_hwndCapture) ::ReleaseCapture();
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  m_pControl = nullptr;
  m_hwndCapture = nullptr;
  return nResult;
}

int CKTPCustomizeDragTracker::TrackLoop() {
  int nResult = ktpDragCancel;
  BOOL bMoved = FALSE;
  CPoint ptLast = m_ptStart;
  // The loop holds the dragged control: a step that lets every other
  // reference go ends the drag instead of leaving it with a dead control.
  // It ends as cancelled when the capture is lost, the capture window goes
  // or a quit request comes (posted again for the application's loop).
  CModalLoop loop(m_hwndCapture, TRUE, m_pControl);
  MSG msg;
  while (loop.Next(&msg)) {
    switch (msg.message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) return ktpDragCancel;
        if (msg.wParam == VK_CONTROL && m_bMove) {
          m_bMove = FALSE;
          UpdateCursor();
        }
        // Other keys do nothing while the mouse is held.
        continue;
      case WM_KEYUP:
        if (msg.wParam == VK_CONTROL && !m_bMove) {
          m_bMove = TRUE;
          UpdateCursor();
        }
        continue;
      case WM_MOUSEMOVE: {
        CPoint pt(msg.pt);
        if (msg.hwnd) {
          pt = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
          ::ClientToScreen(msg.hwnd, &pt);
        }
        // The system repeats a mouse move now and then (a window shown or
        // redrawn under the cursor): one that does not move the mouse is
        // no move, neither the first one nor a step to the bar below.
        if (pt == ptLast && (msg.wParam & MK_LBUTTON)) continue;
        ptLast = pt;
        if (!bMoved) {
          bMoved = TRUE;
          // The control's own bar learns that the control is on its way
          // (it closes its popup and clears its selection); the answer is
          // of no use here.
          DWORD dwEffect = ktpDragCancel;
          m_pControl->OnCustomizeDragOver(m_pControl, ToClient(m_pControl->GetParent(), m_ptStart), dwEffect);
        }
        m_bMove = (msg.wParam & MK_CONTROL) == 0;
        OnMove(pt);
        nResult = ktpDragNone;
        if (!(msg.wParam & MK_LBUTTON)) return Drop(nResult);
        continue;
      }
      case WM_LBUTTONUP:
        return Drop(nResult);
      case WM_RBUTTONDOWN:
        return ktpDragCancel;
      default:
        loop.Dispatch(msg);
        continue;
    }
  }
  return ktpDragCancel;
}

int CKTPCustomizeDragTracker::Drop(int nResult) {
  CKTPCommandBar* pTarget = m_pTarget;
  if (!pTarget) return nResult;
  CKTPCmdTargetHold hold(pTarget);
  DWORD dwEffect = m_bMove ? ktpDragMove : ktpDragCopy;
  CPoint ptCursor;
  ::GetCursorPos(&ptCursor);
  pTarget->OnCustomizeDrop(m_pControl, dwEffect, ToClient(pTarget, ptCursor), ToClient(pTarget, m_ptStart));
  if (m_pTarget == pTarget) m_pTarget = nullptr;
  // A bar that took nothing leaves the control where it was: "none" would
  // tell the caller it was dropped outside every bar and must go.
  return dwEffect == ktpDragNone ? ktpDragCancel : static_cast<int>(dwEffect);
}

void CKTPCustomizeDragTracker::OnMove(CPoint ptScreen) {
  const HWND hWndUnder = ::WindowFromPoint(ptScreen);
  CKTPCommandBar* pFound = nullptr;
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i) {
    CKTPCommandBar* pBar = m_arrBars[i];
    const HWND hWnd = m_arrBarWnds[i];
    if (!IsLive(pBar, hWnd) || !pBar->IsVisible()) continue;
    CRect rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    if (!rcWindow.PtInRect(ptScreen)) continue;
    if (hWndUnder != hWnd && !::IsChild(hWnd, hWndUnder)) continue;
    pFound = pBar;
    break;
  }

  if (!pFound) {
    LeaveTarget();
    UpdateCursor();
    return;
  }

  CKTPCmdTargetHold hold(pFound);
  if (pFound == m_pTarget) {
    pFound->OnCustomizeDragOver(m_pControl, ToClient(pFound, ptScreen));
    if (m_pTarget == pFound) {
      UpdateCursor();
      return;
    }
    // The over step let the bar go as the target (it unregistered, its
    // window being made again): it is offered the enter step afresh, with
    // the screen point converted once, if it is still a live drop target.
    const INT_PTR i = FindBar(pFound);
    if (i < 0 || !IsLive(pFound, m_arrBarWnds[i])) {
      LeaveTarget();
      UpdateCursor();
      return;
    }
  }
  if (m_pTarget != pFound) LeaveTarget();
  if (pFound->OnCustomizeDragEnter(m_pControl, ToClient(pFound, ptScreen)) != 0 && FindBar(pFound) >= 0)
    m_pTarget = pFound;
  UpdateCursor();
}

void CKTPCustomizeDragTracker::UpdateCursor() {
  int nCursor = ktpCursorNoDrop;
  if (m_pTarget) nCursor = (!m_bMove || m_bCopyOnly) ? ktpCursorCopy : ktpCursorMove;
  if (m_hCursors[nCursor]) ::SetCursor(m_hCursors[nCursor]);
}

// --- The customise window's context menu. ---

void CKTPCustomizeDragTracker::ShowContextMenu(CPoint pt) {
  if (!m_pCommandBars || !m_pCustomizeWnd || !m_pCustomizeWnd->GetSafeHwnd() || !m_pContextMenu) return;
  UINT nFlags = TPM_RECURSE;
  if (m_pCommandBars->IsLayoutRTL()) nFlags |= TPM_RIGHTALIGN;
  // The menu may let the customise window go while it is open.
  CKTPPopupBar* pMenu = m_pContextMenu;
  pMenu->InternalAddRef();
  CKTPCommandBars::TrackPopupMenu(pMenu, nFlags, pt.x, pt.y, m_pCommandBars->GetSite(), nullptr, m_pCustomizeWnd);
  pMenu->InternalRelease();
}

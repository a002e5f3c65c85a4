// The scroll-bar control skin object.
#include "toolkit/skin/controls/ranges/KTPSkinObjectScrollBar.h"

#include <windowsx.h>

#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"
#include "toolkit/skin/controls/base/KTPSkinObjectUser32Control.h"

// Draws a scroll bar control with the skin and takes over its mouse handling. Painting, hit
// testing and tracking share one record, m_sbCtl, which PrepareGeometry brings up to date before a
// paint, a press or a mouse move uses it. A new position is stored by the control with its own
// redraw switched off, then DrawScrollBar paints from the stored values. A press enters the
// frame's tracking, and while m_pSBTrack is set its state comes before the control's. Size boxes
// have no bar and leave these paths early.
IMPLEMENT_DYNCREATE(CKTPSkinObjectScrollBar, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectScrollBar, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectScrollBar::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectScrollBar::OnPrintClientMessage)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectScrollBar::OnCreateMessage)
  ON_MESSAGE(WM_ENABLE, &CKTPSkinObjectScrollBar::OnEnableMessage)
  ON_MESSAGE(WM_SETFOCUS, &CKTPSkinObjectScrollBar::OnSetFocusMessage)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPSkinObjectScrollBar::OnLButtonDownMessage)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CKTPSkinObjectScrollBar::OnLButtonDownMessage)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPSkinObjectScrollBar::OnMouseMoveMessage)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPSkinObjectScrollBar::OnMouseLeaveMessage)
  ON_MESSAGE(SBM_SETSCROLLINFO, &CKTPSkinObjectScrollBar::OnSetScrollInfo)
  ON_MESSAGE(SBM_SETPOS, &CKTPSkinObjectScrollBar::OnSetPos)
  ON_MESSAGE(SBM_GETSCROLLINFO, &CKTPSkinObjectScrollBar::OnGetScrollInfo)
END_MESSAGE_MAP()

CKTPSkinObjectScrollBar::CKTPSkinObjectScrollBar() { m_strClassName = L"SCROLLBAR"; }

void CKTPSkinObjectScrollBar::PrepareGeometry() {
  m_sbCtl.bVertical = (GetStyle() & SBS_VERT) != 0;
  m_sbCtl.bSizeBox = FALSE;
  m_sbCtl.nBar = SB_CTL;
  m_sbCtl.bVisible = TRUE;
  // While the thumb is dragged the layout stays as the tracking keeps it; a paint or mouse move in
  // between must not compute it anew.
  if (!(m_pSBTrack && m_pSBTrack->bTrackThumb)) RecalcScrollBar(&m_sbCtl);
}

void CKTPSkinObjectScrollBar::DrawScrollBar(CDC* pDC) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  CKTPBufferDC buffer(pDC->m_hDC, rc);
  // A size box has no arrows or thumb, so it gets a background and, with SBS_SIZEGRIP, the grip,
  // and m_sbCtl is not touched.
  if (IsSizeBoxStyle()) {
    FillBackground(&buffer, &rc, WM_CTLCOLORSTATIC);
    if (GetStyle() & SBS_SIZEGRIP) {
      if (CKTPSkinManagerClass* pClass = GetSkinClass()) pClass->DrawThemeBackground(&buffer, 10, 1, &rc);
    }
    return;
  }
  // The bar's parts cover the whole client area once drawn.
  buffer.FillSolidRect(&rc, GetColor(COLOR_SCROLLBAR));
  PrepareGeometry();
  CKTPSkinObjectFrame::DrawScrollBar(&buffer, &m_sbCtl);
}

void CKTPSkinObjectScrollBar::SetHotPart(int nPart) {
  // Mouse moves within one part end here, so only a change of part repaints.
  if (nPart == m_sbCtl.nHotPart) return;
  m_sbCtl.nHotPart = nPart;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // A leave request is used up once WM_MOUSELEAVE has come, so it is made again for each new part;
  // without it the last part would stay hot.
  if (nPart != SBHT_NONE) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

BOOL CKTPSkinObjectScrollBar::IsSkinDrawn() {
  return IsDrawingEnabled();
}

LRESULT CKTPSkinObjectScrollBar::SetWithoutRedraw(UINT nMessage, WPARAM wParam, LPARAM lParam, BOOL bRedraw) {
  const HWND hWnd = m_hWnd;
  if (!IsSkinDrawn()) {
    // The callers have already replaced the redraw flag in wParam or lParam, so without the skin
    // the message is passed on as it was sent, and the control redraws as asked.
    const MSG* pMsg = GetCurrentMessage();
    return pMsg ? DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam) : Default();
  }
  // The redraw flag is off in these arguments, which keeps the control from painting its own look
  // over the skin. The handle is kept in a local, because the window may be gone after the call.
  const LRESULT lResult = DefWindowProc(nMessage, wParam, lParam);
  if (bRedraw && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd)) {
    CClientDC dc(this);
    DrawScrollBar(&dc);
  }
  return lResult;
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectScrollBar::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsSkinDrawn()) return Default();
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  DrawScrollBar(&dc);
  return 0;
}

LRESULT CKTPSkinObjectScrollBar::OnPrintClientMessage(WPARAM wParam, LPARAM /*lParam*/) {
  if (wParam && IsSkinDrawn()) {
    DrawScrollBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectScrollBar::OnCreateMessage(WPARAM /*wParam*/, LPARAM lParam) {
  if (OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)) == -1) return -1;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 0;
}

LRESULT CKTPSkinObjectScrollBar::OnEnableMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const HWND hWnd = m_hWnd;
  // The control takes in its new state first; the invalidation then lets the skin paint over
  // whatever it drew.
  const LRESULT lResult = Default();
  if (::IsWindow(hWnd)) ::InvalidateRect(hWnd, nullptr, FALSE);
  return lResult;
}

// The message ends here, so the control's own focus handling does not run.
LRESULT CKTPSkinObjectScrollBar::OnSetFocusMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }

LRESULT CKTPSkinObjectScrollBar::OnLButtonDownMessage(WPARAM /*wParam*/, LPARAM lParam) {
  if (IsSizeBoxStyle()) return Default();
  // The tracking works on the record, so it must be current before the press is judged. The click
  // is not passed on, or the control would begin a tracking of its own. A double click comes here
  // too and counts as another press.
  PrepareGeometry();
  TrackScrollBar(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &m_sbCtl, ::GetKeyState(VK_SHIFT) < 0);
  return 0;
}

LRESULT CKTPSkinObjectScrollBar::OnMouseMoveMessage(WPARAM /*wParam*/, LPARAM lParam) {
  if (IsSizeBoxStyle()) return 0;
  PrepareGeometry();
  SetHotPart(HitTestScrollBar(&m_sbCtl, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
  return 0;
}

LRESULT CKTPSkinObjectScrollBar::OnMouseLeaveMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (IsSizeBoxStyle()) return 0;
  // The point lies outside the client area, so leaving takes the same path as a move.
  SetHotPart(HitTestScrollBar(&m_sbCtl, CPoint(-1, -1)));
  return 0;
}

LRESULT CKTPSkinObjectScrollBar::OnSetScrollInfo(WPARAM wParam, LPARAM lParam) {
  // SBM_SETSCROLLINFO carries its redraw flag in wParam, SBM_SETPOS in lParam, so each handler
  // clears a different argument.
  return SetWithoutRedraw(SBM_SETSCROLLINFO, FALSE, lParam, wParam != 0);
}

LRESULT CKTPSkinObjectScrollBar::OnSetPos(WPARAM wParam, LPARAM lParam) {
  return SetWithoutRedraw(SBM_SETPOS, wParam, FALSE, lParam != 0);
}

LRESULT CKTPSkinObjectScrollBar::OnGetScrollInfo(WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = Default();
  auto* pInfo = reinterpret_cast<LPSCROLLINFO>(lParam);
  // The drag runs in the frame's tracking and not in the control, so only m_pSBTrack knows the
  // dragged position. It is written after Default, which fills the structure and would overwrite
  // it.
  if (pInfo && (pInfo->fMask & SIF_TRACKPOS) && m_pSBTrack) pInfo->nTrackPos = m_pSBTrack->nPosNew;
  return lResult;
}

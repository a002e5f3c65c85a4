// The frame's scroll bars: their geometry from the window's scroll
// information, hit test, drawing and the modal tracking of one press, which
// sends the window the same scroll notifications the system would.
#include <algorithm>
#include <climits>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/skin/frame/KTPScrollBarPosFromThumb.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 23345;

int Along(const KTP_SKINSCROLLBAR_GEOMETRY* pGeometry, POINT pt) { return pGeometry->bVertical ? pt.y : pt.x; }

// The part rectangle of a line or page command: across the whole bar, along
// from start to end.
CRect PartRect(const KTP_SKINSCROLLBAR_GEOMETRY* pGeometry, int nStart, int nEnd) {
  return pGeometry->bVertical ? CRect(pGeometry->rcBar.left, nStart, pGeometry->rcBar.right, nEnd)
                              : CRect(nStart, pGeometry->rcBar.top, nEnd, pGeometry->rcBar.bottom);
}

}  // namespace

BOOL CKTPSkinObjectFrame::HasFlatScrollBars() {
  int nStyle = 0;
  return m_hWnd && ::FlatSB_GetScrollProp(m_hWnd, WSB_PROP_VSTYLE, &nStyle);
}

CRect CKTPSkinObjectFrame::GetScrollBarRect(int nBar) {
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  if (nBar == SB_CTL) return rcClient;
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics) return CRect();
  // The client area in window coordinates.
  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rcClient.left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rcClient.right));
  const BOOL bRTL = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
  if (bRTL) {
    // Mirrored: client points map right to left.
    std::swap(rcClient.left, rcClient.right);
    rcClient.SetRect(rcWindow.right - rcClient.right, rcClient.top - rcWindow.top, rcWindow.right - rcClient.left,
                     rcClient.bottom - rcWindow.top);
  } else {
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
  }
  if (nBar == SB_VERT) {
    if (bRTL) return CRect(rcClient.left - pMetrics->m_cxVScroll, rcClient.top, rcClient.left, rcClient.bottom);
    return CRect(rcClient.right, rcClient.top, rcClient.right + pMetrics->m_cxVScroll, rcClient.bottom);
  }
  return CRect(rcClient.left, rcClient.bottom, rcClient.right, rcClient.bottom + pMetrics->m_cyHScroll);
}

void CKTPSkinObjectFrame::CalcScrollBarGeometry(const RECT& rcBar, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry,
                                                const SCROLLINFO& si) {
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  pGeometry->rcBar = rcBar;
  if (pGeometry->bVertical) {
    pGeometry->pxTrackStart = rcBar.top;
    pGeometry->pxTrackEnd = rcBar.bottom;
    pGeometry->pxSideStart = rcBar.left;
    pGeometry->pxSideEnd = rcBar.right;
  } else {
    pGeometry->pxTrackStart = rcBar.left;
    pGeometry->pxTrackEnd = rcBar.right;
    pGeometry->pxSideStart = rcBar.top;
    pGeometry->pxSideEnd = rcBar.bottom;
  }
  const int nArrow = pMetrics ? (pGeometry->bVertical ? pMetrics->m_cyVScroll : pMetrics->m_cxHScroll) : 0;
  pGeometry->cpxThumb = nArrow;
  pGeometry->nMin = si.nMin;
  pGeometry->nMax = si.nMax;
  pGeometry->nPage = si.nPage > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(si.nPage);
  pGeometry->nPos = si.nPos;

  // A bar shorter than two arrows is shared by them.
  const int a = std::min((pGeometry->pxTrackEnd - pGeometry->pxTrackStart) / 2, nArrow);
  pGeometry->pxUpArrowEnd = pGeometry->pxTrackStart + a;
  pGeometry->pxDownArrowStart = pGeometry->pxTrackEnd - a;

  const unsigned int nRange = static_cast<unsigned int>(pGeometry->nMax - pGeometry->nMin) + 1u;
  if (pGeometry->nPage != 0 && nRange != 0) {
    const int nDivisor = static_cast<int>(std::min(nRange, 0x7FFFFFFFu));
    // A page larger than the range covers it: the thumb fills the shaft
    // (the product would overflow and give no thumb at all).
    const int nPage = std::min(pGeometry->nPage, nDivisor);
    pGeometry->cpxThumb = ::MulDiv(pGeometry->pxDownArrowStart - pGeometry->pxUpArrowEnd, nPage, nDivisor);
    pGeometry->cpxThumb = std::max(pGeometry->cpxThumb, std::max(nArrow / 2, KTPDpiHelper()->ScaleX(16)));
  }
  pGeometry->pxTravelStart = pGeometry->pxUpArrowEnd;
  pGeometry->cpxTravel = std::max(0, pGeometry->pxTrackEnd - 2 * a - pGeometry->pxTrackStart - pGeometry->cpxThumb);

  const unsigned int nPageOrOne = pGeometry->nPage != 0 ? static_cast<unsigned int>(pGeometry->nPage) : 1u;
  const unsigned int d = std::min(nRange - nPageOrOne, 0x7FFFFFFFu);
  if (d != 0)
    pGeometry->pxThumbTop = pGeometry->pxTravelStart +
                            ::MulDiv(pGeometry->nPos - pGeometry->nMin, pGeometry->cpxTravel, static_cast<int>(d));
  else
    pGeometry->pxThumbTop = pGeometry->pxTravelStart - 1;
  pGeometry->pxThumbBottom = pGeometry->pxThumbTop + pGeometry->cpxThumb;
}

void CKTPSkinObjectFrame::RecalcScrollBar(KTP_SKINSCROLLBAR_GEOMETRY* pGeometry) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  ::GetScrollInfo(m_hWnd, pGeometry->nBar, &si);
  CalcScrollBarGeometry(GetScrollBarRect(pGeometry->nBar), pGeometry, si);
}

void CKTPSkinObjectFrame::CalcScrollBars() {
  m_sbGeometry[0].nBar = SB_HORZ;
  m_sbGeometry[0].bVertical = FALSE;
  m_sbGeometry[1].nBar = SB_VERT;
  m_sbGeometry[1].bVertical = TRUE;
  const DWORD dwStyle = GetStyle();
  m_sbGeometry[0].bVisible = (dwStyle & WS_HSCROLL) != 0;
  m_sbGeometry[1].bVisible = (dwStyle & WS_VSCROLL) != 0;
  // While a thumb is dragged the drag owns its place.
  if (m_pSBTrack && m_pSBTrack->bTrackThumb) return;
  if (m_sbGeometry[1].bVisible) RecalcScrollBar(&m_sbGeometry[1]);
  if (m_sbGeometry[0].bVisible) RecalcScrollBar(&m_sbGeometry[0]);
}

int CKTPSkinObjectFrame::HitTestScrollBar(const KTP_SKINSCROLLBAR_GEOMETRY* pGeometry, CPoint point) const {
  if (!pGeometry->bVisible || !::PtInRect(&pGeometry->rcBar, point)) return SBHT_NONE;
  const int p = Along(pGeometry, point);
  if (p < pGeometry->pxUpArrowEnd) return SBHT_LINEUP;
  if (p >= pGeometry->pxDownArrowStart) return SBHT_LINEDOWN;
  if (p < pGeometry->pxThumbTop) return SBHT_PAGEUP;
  if (p < pGeometry->pxThumbBottom) return SBHT_THUMB;
  return SBHT_PAGEDOWN;
}

void CKTPSkinObjectFrame::DrawScrollBar(CDC* pDC, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry) {
  CKTPSkinManagerSchema* pSchema = GetSchema();
  if (!pSchema || !pDC || ::IsRectEmpty(&pGeometry->rcBar)) return;
  CKTPBufferDCEx dcBuffer(pDC->m_hDC, CRect(pGeometry->rcBar));
  pSchema->DrawScrollBar(&dcBuffer, this, pGeometry);
}

void CKTPSkinObjectFrame::RedrawScrollBar(KTP_SKINSCROLLBAR_GEOMETRY* pGeometry) {
  if (!pGeometry->bVisible || !m_hWnd || !::IsWindow(m_hWnd) || !IsFrameSkinned()) return;
  if (!(m_pSBTrack && m_pSBTrack->bTrackThumb)) RecalcScrollBar(pGeometry);
  if (!::IsWindowVisible(m_hWnd)) return;
  if (pGeometry->nBar == SB_CTL) {
    CClientDC dc(this);
    DrawScrollBar(&dc, pGeometry);
  } else {
    CWindowDC dc(this);
    DrawScrollBar(&dc, pGeometry);
  }
}

void CKTPSkinObjectFrame::RedrawScrollBar(int nIndex) {
  if (nIndex == 0 || nIndex == 1) RedrawScrollBar(&m_sbGeometry[nIndex]);
}

BOOL CKTPSkinObjectFrame::IsSizeGrip() {
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics) return FALSE;
  for (HWND hCurrent = m_hWnd; hCurrent;) {
    const LONG_PTR dwStyle = ::GetWindowLongPtrW(hCurrent, GWL_STYLE);
    if (dwStyle & WS_THICKFRAME) {
      if (dwStyle & WS_MAXIMIZE) return FALSE;
      CRect rcWindow, rcClient;
      ::GetWindowRect(m_hWnd, &rcWindow);
      ::GetClientRect(hCurrent, &rcClient);
      ::ClientToScreen(hCurrent, reinterpret_cast<LPPOINT>(&rcClient.right));
      return rcWindow.right + pMetrics->m_cxEdge >= rcClient.right &&
             rcWindow.bottom + pMetrics->m_cyEdge >= rcClient.bottom;
    }
    if ((dwStyle & WS_CHILD) && (dwStyle & WS_CAPTION) != WS_CAPTION)
      hCurrent = ::GetParent(hCurrent);
    else
      return FALSE;
  }
  return FALSE;
}

// ---- tracking ---------------------------------------------------------------------------

namespace {

void SendScroll(const KTP_SKINSCROLLBAR_TRACK* pTrack, int nCommand, int nPos) {
  ::SendMessageW(pTrack->hWndNotify, pTrack->bVertical ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(static_cast<WORD>(nCommand), static_cast<WORD>(nPos)),
                 reinterpret_cast<LPARAM>(pTrack->hWndScrollBar));
}

// One press on a frame's bar, from the button going down to its release:
// the part it fell in, the thumb drag or the repeated line and page
// commands, and the modal loop that feeds them. The frame's m_pSBTrack is
// the record; every step reads it again, since a notification may end the
// tracking (or the window) under it.
class CScrollBarTracking {
 public:
  CScrollBarTracking(CKTPSkinObjectFrame* pFrame, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry)
      : m_pFrame(pFrame), m_hWnd(pFrame->m_hWnd), m_pGeometry(pGeometry), m_nDoubleClick(::GetDoubleClickTime()) {}

  void Run(int x, int y, BOOL bShift) {
    KTP_SKINSCROLLBAR_TRACK* pTrack = Begin();
    const int p = m_pGeometry->bVertical ? y : x;
    CRect rcPart;
    if (PressPart(pTrack, p, bShift, rcPart)) {
      if (!StartThumbDrag(pTrack, p, bShift)) {
        Finish();  // the thumb fills the travel: nothing to drag
        return;
      }
    } else {
      ::SetCapture(m_hWnd);
      pTrack->rcTrack = rcPart;
    }
    // The press itself counts as a button-down inside the part.
    OnMouse(WM_LBUTTONDOWN, CPoint(x, y), TRUE);
    RunLoop();
    if (::IsWindow(m_hWnd) && ::GetCapture() == m_hWnd && m_pFrame->m_pSBTrack) ::ReleaseCapture();
    Finish();
  }

 private:
  // The frame's record of the press: which bar, and who is notified.
  KTP_SKINSCROLLBAR_TRACK* Begin() {
    auto* pTrack = new KTP_SKINSCROLLBAR_TRACK;
    pTrack->bVertical = m_pGeometry->bVertical;
    pTrack->nBar = m_pGeometry->nBar;
    pTrack->pGeometry = m_pGeometry;
    if (m_pGeometry->nBar == SB_CTL) {
      pTrack->hWndScrollBar = m_hWnd;
      pTrack->hWndNotify = ::GetParent(m_hWnd);
      pTrack->bNonClient = FALSE;
    } else {
      pTrack->hWndNotify = m_hWnd;
      pTrack->bNonClient = TRUE;
    }
    m_pFrame->m_pSBTrack = pTrack;
    return pTrack;
  }

  // The part at p (along the bar) becomes hot and gives the command it
  // repeats and its rectangle; TRUE when the press drags the thumb (on the
  // thumb, or Shift on a page part).
  BOOL PressPart(KTP_SKINSCROLLBAR_TRACK* pTrack, int p, BOOL bShift, CRect& rcPart) {
    KTP_SKINSCROLLBAR_GEOMETRY* pGeometry = m_pGeometry;
    if (p < pGeometry->pxUpArrowEnd) {
      pGeometry->nHotPart = SBHT_LINEUP;
      pTrack->nCommand = SB_LINEUP;
      rcPart = PartRect(pGeometry, pGeometry->pxTrackStart, pGeometry->pxUpArrowEnd);
      return FALSE;
    }
    if (p >= pGeometry->pxDownArrowStart) {
      pGeometry->nHotPart = SBHT_LINEDOWN;
      pTrack->nCommand = SB_LINEDOWN;
      rcPart = PartRect(pGeometry, pGeometry->pxDownArrowStart, pGeometry->pxTrackEnd);
      return FALSE;
    }
    if (p < pGeometry->pxThumbTop) {
      pGeometry->nHotPart = SBHT_PAGEUP;
      pTrack->nCommand = SB_PAGEUP;
      rcPart = PartRect(pGeometry, pGeometry->pxUpArrowEnd, pGeometry->pxThumbTop);
      return bShift;
    }
    if (p < pGeometry->pxThumbBottom) {
      pGeometry->nHotPart = SBHT_THUMB;
      return TRUE;
    }
    pGeometry->nHotPart = SBHT_PAGEDOWN;
    pTrack->nCommand = SB_PAGEDOWN;
    rcPart = PartRect(pGeometry, pGeometry->pxThumbBottom, pGeometry->pxDownArrowStart);
    return bShift;
  }

  // Captures the mouse for a thumb drag and sends its first SB_THUMBTRACK;
  // FALSE when the thumb fills the travel. Shift centres the thumb on the
  // cursor; otherwise it keeps its distance from it.
  BOOL StartThumbDrag(KTP_SKINSCROLLBAR_TRACK* pTrack, int p, BOOL bShift) {
    KTP_SKINSCROLLBAR_GEOMETRY* pGeometry = m_pGeometry;
    if (pGeometry->cpxThumb >= pGeometry->pxDownArrowStart - pGeometry->pxUpArrowEnd) return FALSE;
    pGeometry->nHotPart = SBHT_THUMB;
    pTrack->nCommand = SB_THUMBTRACK;
    const int nThickness = pGeometry->pxSideEnd - pGeometry->pxSideStart;
    const int nLength = ::GetSystemMetrics(pGeometry->bVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    CRect rcTrack(pGeometry->rcBar);
    if (pGeometry->bVertical)
      rcTrack.InflateRect(8 * nThickness, nLength);
    else
      rcTrack.InflateRect(nLength, 8 * nThickness);
    pTrack->rcTrack = rcTrack;
    pGeometry->pxThumbStart = pTrack->pxOld = pGeometry->pxThumbTop;
    pTrack->nPosOld = pTrack->nPosNew = pGeometry->nPos;
    pTrack->dpxThumb = bShift ? -(pGeometry->cpxThumb / 2) : pGeometry->pxThumbStart - p;
    pTrack->bTrackThumb = TRUE;
    pTrack->bHit = TRUE;
    ::SetCapture(m_hWnd);
    SendScroll(pTrack, SB_THUMBTRACK, pTrack->nPosOld);
    return TRUE;
  }

  // Mouse messages (and the repeat timer) until the release, the loss of
  // the capture or the end of the window.
  void RunLoop() {
    CModalLoop loop(m_hWnd, TRUE, m_pFrame);
    MSG msg;
    while (m_pFrame->m_pSBTrack && m_pFrame->m_pSBTrack->hWndNotify && loop.Next(&msg)) {
      if (msg.message == WM_TIMER && msg.hwnd == m_hWnd && msg.wParam == kRepeatTimer) {
        OnRepeatTimer();
        continue;
      }
      if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        const BOOL bDown =
            msg.message == WM_LBUTTONUP ? FALSE : (msg.wParam & MK_LBUTTON) != 0 || msg.message == WM_LBUTTONDOWN;
        // A mouse message carries its own point: the client point for the
        // captured window, converted back to the screen.
        POINT pt{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        ::ClientToScreen(msg.hwnd, &pt);
        OnMouse(msg.message, ToBar(pt), bDown);
        continue;
      }
      loop.Dispatch(msg);
    }
  }

  // A screen point in the bar's coordinates: the window's for a frame's
  // bar, the client's for a scroll-bar control.
  CPoint ToBar(POINT ptScreen) const {
    if (m_pFrame->m_pSBTrack && m_pFrame->m_pSBTrack->bNonClient) {
      CKTPDrawHelpers::ScreenToWindow(m_pFrame, &ptScreen);
    } else {
      ::ScreenToClient(m_hWnd, &ptScreen);
    }
    return CPoint(ptScreen);
  }

  // One mouse event in the bar's coordinates.
  void OnMouse(UINT nMessage, CPoint pt, BOOL bButtonDown) {
    KTP_SKINSCROLLBAR_TRACK* pTrack = m_pFrame->m_pSBTrack;
    if (!pTrack || !pTrack->hWndNotify) return;
    if (pTrack->bTrackThumb)
      DragThumb(pTrack, nMessage, pt, bButtonDown);
    else
      RepeatPart(pTrack, nMessage, pt);
  }

  void DragThumb(KTP_SKINSCROLLBAR_TRACK* pTrack, UINT nMessage, CPoint pt, BOOL bButtonDown) {
    KTP_SKINSCROLLBAR_GEOMETRY* pGeometry = m_pGeometry;
    if (nMessage == WM_LBUTTONUP || !bButtonDown) {
      EndPress();
      SendScroll(pTrack, SB_THUMBPOSITION, pTrack->nPosOld);
      m_pFrame->RedrawScrollBar(pGeometry);
      if (m_pFrame->m_pSBTrack) SendScroll(pTrack, SB_ENDSCROLL, 0);
      if (m_pFrame->m_pSBTrack) m_pFrame->m_pSBTrack->hWndNotify = nullptr;
      return;
    }
    int px = pGeometry->pxThumbStart;  // outside the track area the thumb snaps back
    if (::PtInRect(&pTrack->rcTrack, pt))
      px = std::clamp(Along(pGeometry, pt) + pTrack->dpxThumb, pGeometry->pxTravelStart,
                      pGeometry->pxTravelStart + pGeometry->cpxTravel);
    if (px == pTrack->pxOld) return;
    pTrack->nPosNew = KTPScrollBarPosFromThumb(*pGeometry, px);
    if (pTrack->nPosNew != pTrack->nPosOld) {
      SendScroll(pTrack, SB_THUMBTRACK, pTrack->nPosNew);
      if (!m_pFrame->m_pSBTrack) return;
      pTrack->nPosOld = pTrack->nPosNew;
    }
    pGeometry->pxThumbTop = pTrack->pxOld = px;
    pGeometry->pxThumbBottom = px + pGeometry->cpxThumb;
    m_pFrame->RedrawScrollBar(pGeometry);
  }

  // Lines and pages: the command repeats while the cursor is over the part;
  // a page part follows the thumb.
  void RepeatPart(KTP_SKINSCROLLBAR_TRACK* pTrack, UINT nMessage, CPoint pt) {
    KTP_SKINSCROLLBAR_GEOMETRY* pGeometry = m_pGeometry;
    if (pTrack->nCommand == SB_PAGEUP)
      pTrack->rcTrack = PartRect(pGeometry, pGeometry->pxUpArrowEnd, pGeometry->pxThumbTop);
    else if (pTrack->nCommand == SB_PAGEDOWN)
      pTrack->rcTrack = PartRect(pGeometry, pGeometry->pxThumbBottom, pGeometry->pxDownArrowStart);
    const BOOL bWasHit = pTrack->bHit;
    pTrack->bHit = ::PtInRect(&pTrack->rcTrack, pt);
    if (pTrack->bHit != bWasHit) m_pFrame->RedrawScrollBar(pGeometry);
    if (!m_pFrame->m_pSBTrack) return;
    if (nMessage == WM_LBUTTONUP) {
      EndPress();
      SendScroll(pTrack, SB_ENDSCROLL, 0);
      if (m_pFrame->m_pSBTrack) m_pFrame->m_pSBTrack->hWndNotify = nullptr;
      return;
    }
    if (pTrack->bHit && !bWasHit && (nMessage == WM_MOUSEMOVE || nMessage == WM_LBUTTONDOWN)) {
      const UINT nDelay = nMessage == WM_MOUSEMOVE ? m_nDoubleClick / 10 : m_nDoubleClick * 4 / 5;
      pTrack->nTimer = ::SetTimer(m_hWnd, kRepeatTimer, nDelay, nullptr);
      SendScroll(pTrack, pTrack->nCommand, 0);
    }
  }

  // The repeat timer: the command again while the cursor is over the part.
  void OnRepeatTimer() {
    KTP_SKINSCROLLBAR_TRACK* pTrack = m_pFrame->m_pSBTrack;
    POINT pt{};
    ::GetCursorPos(&pt);
    const CPoint ptBar = ToBar(pt);
    const BOOL bWasHit = pTrack->bHit;
    pTrack->bHit = ::PtInRect(&pTrack->rcTrack, ptBar);
    if (pTrack->bHit != bWasHit) m_pFrame->RedrawScrollBar(m_pGeometry);
    if (m_pFrame->m_pSBTrack && m_pFrame->m_pSBTrack->bHit) {
      pTrack->nTimer = ::SetTimer(m_hWnd, kRepeatTimer, m_nDoubleClick / 10, nullptr);
      SendScroll(pTrack, pTrack->nCommand, 0);
    }
  }

  // The button is up: no more commands, no capture, no repeat.
  void EndPress() {
    KTP_SKINSCROLLBAR_TRACK* pTrack = m_pFrame->m_pSBTrack;
    if (!pTrack) return;
    pTrack->nCommand = 0;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (pTrack->nTimer) ::KillTimer(m_hWnd, kRepeatTimer);
    pTrack->nTimer = 0;
  }

  // The record goes and the bar is drawn without a hot part.
  void Finish() {
    if (m_pFrame->m_pSBTrack && m_pFrame->m_pSBTrack->nTimer && ::IsWindow(m_hWnd)) ::KillTimer(m_hWnd, kRepeatTimer);
    m_pGeometry->nHotPart = SBHT_NONE;
    delete m_pFrame->m_pSBTrack;
    m_pFrame->m_pSBTrack = nullptr;
    if (::IsWindow(m_hWnd)) m_pFrame->RedrawScrollBar(m_pGeometry);
  }

  CKTPSkinObjectFrame* m_pFrame;
  const HWND m_hWnd;
  KTP_SKINSCROLLBAR_GEOMETRY* m_pGeometry;
  const UINT m_nDoubleClick;
};

}  // namespace

void CKTPSkinObjectFrame::TrackScrollBar(int x, int y, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry, BOOL bShift) {
  if (m_pSBTrack || !m_hWnd) return;
  CScrollBarTracking(this, pGeometry).Run(x, y, bShift);
}

#include "toolkit/commandbars/scroll/KTPScrollBase.h"

#include <algorithm>
#include <climits>

#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/common/drawing/KTPScrollBarThumb.h"

namespace {

int Saturate(LONGLONG n) { return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// Lengths come from rectangles and system metrics: the products stay far
// inside 64 bits, and the answers are clipped back into an int.
int MulDivInt(LONGLONG a, LONGLONG b, LONGLONG c) { return Saturate(KTPMulDiv64(a, b, c)); }

int Along(const KTPScrollBarLayout& l, POINT pt) { return l.vertical ? pt.y : pt.x; }

// A rectangle over the bar's whole cross extent from a to b along its axis.
RECT AxisRect(const KTPScrollBarLayout& l, int a, int b) {
  return l.vertical ? RECT{l.crossStart, a, l.crossEnd, b} : RECT{a, l.crossStart, b, l.crossEnd};
}

LONG& AxisStart(RECT& rc, BOOL bVertical) { return bVertical ? rc.top : rc.left; }
LONG& AxisEnd(RECT& rc, BOOL bVertical) { return bVertical ? rc.bottom : rc.right; }

POINT CursorIn(HWND hWnd) {
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(hWnd, &pt);
  return pt;
}

// The part a press at c (along the bar) lands on: its scroll command and the
// rectangle where it stays pressed go into t, the part into l.hotPart.
// bThumb: the press drags the thumb (on the thumb, or on the track with
// bDirect).
int ChoosePressedPart(KTPScrollBarTrack& t, int c, BOOL bDirect, BOOL& bThumb) {
  KTPScrollBarLayout& l = *t.layout;
  int nPart;
  bThumb = FALSE;
  t.hitRect = AxisRect(l, 0, 0);
  if (c < l.firstArrowEnd) {
    nPart = ScrollHitFirstArrow;
    t.command = SB_LINEUP;
    t.hitRect = AxisRect(l, l.barStart, l.firstArrowEnd);
  } else if (c >= l.secondArrowStart) {
    nPart = ScrollHitSecondArrow;
    t.command = SB_LINEDOWN;
    t.hitRect = AxisRect(l, l.secondArrowStart, l.barEnd);
  } else if (c < l.thumbStart) {
    nPart = ScrollHitPageBefore;
    t.command = SB_PAGEUP;
    t.hitRect = AxisRect(l, l.firstArrowEnd, l.thumbStart);
    bThumb = bDirect;
  } else if (c < l.thumbEnd) {
    nPart = ScrollHitThumb;
    bThumb = TRUE;
  } else {
    nPart = ScrollHitPageAfter;
    t.command = SB_PAGEDOWN;
    t.hitRect = AxisRect(l, l.thumbEnd, l.secondArrowStart);
    bThumb = bDirect;
  }
  l.hotPart = nPart;
  return nPart;
}

// Sets t up to drag the thumb from a press at c on nPart.
void BeginThumbDrag(KTPScrollBarTrack& t, int c, int nPart, BOOL bDirect) {
  KTPScrollBarLayout& l = *t.layout;
  t.command = 4;
  const int nCross = 8 * (l.crossEnd - l.crossStart);
  const int nAlong = 2 * ::GetSystemMetrics(l.vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  t.hitRect = l.barRect;
  if (l.vertical)
    ::InflateRect(&t.hitRect, nCross, nAlong);
  else
    ::InflateRect(&t.hitRect, nAlong, nCross);
  l.dragThumbStart = t.lastThumbPixel = l.thumbStart;
  t.lastPosition = t.newPosition = l.position;
  t.grabOffset = l.thumbStart - c;
  t.draggingThumb = TRUE;
  // With Shift the thumb's middle jumps under the pointer; what is
  // pressed from now on is the thumb, not the track.
  if (bDirect && nPart != ScrollHitThumb) {
    t.grabOffset = -(l.thumbLength / 2);
    l.hotPart = ScrollHitThumb;
  }
}

}  // namespace

CKTPScrollBase::CKTPScrollBase() : m_layout{} { m_layout.vertical = TRUE; }

CKTPScrollBase::~CKTPScrollBase() {
  // Destroyed by a handler inside the press loop, or inside the pump that
  // follows the release: each loop's record stays on its stack and tells it
  // to touch nothing of ours again.
  for (KTPScrollBarTrack* pLoop = m_pLoop; pLoop != nullptr; pLoop = pLoop->outerLoop) pLoop->ownerGone = TRUE;
  if (m_pTrack != nullptr) m_pTrack->ownerGone = TRUE;
}

void CKTPScrollBase::ComputeLayout(const CRect& rcBar, KTPScrollBarLayout* pLayout, const SCROLLINFO& si) {
  if (pLayout == nullptr) return;
  KTPScrollBarLayout& l = *pLayout;
  CKTPScrollBarPaintManager* pPainter = GetScrollPainter();
  l.barRect = rcBar;
  l.popupStart = 0;
  int nArrowLength;
  if (l.vertical) {
    l.barStart = rcBar.top;
    l.barEnd = rcBar.bottom;
    l.crossStart = rcBar.left;
    l.crossEnd = rcBar.right;
    nArrowLength = pPainter ? pPainter->m_cyVScroll : ::GetSystemMetrics(SM_CYVSCROLL);
  } else {
    l.barStart = rcBar.left;
    l.barEnd = rcBar.right;
    l.crossStart = rcBar.top;
    l.crossEnd = rcBar.bottom;
    nArrowLength = pPainter ? pPainter->m_cxHScroll : ::GetSystemMetrics(SM_CXHSCROLL);
  }
  l.thumbLength = nArrowLength;

  l.position = si.nPos;
  l.pageSize = si.nPage <= 0x7FFFFFFFu ? static_cast<int>(si.nPage) : 0;
  l.minPos = si.nMin;
  l.maxPos = si.nMax;
  if (l.position > l.maxPos) l.position = l.maxPos;
  if (l.position < l.minPos) l.position = l.minPos;

  // The range in 64 bits: nMax - nMin + 1 overflows an int for wide ranges.
  const LONGLONG nRange = static_cast<LONGLONG>(si.nMax) - si.nMin + 1;
  const LONGLONG nRangeDivisor = nRange < 0 || nRange > INT_MAX ? INT_MAX : nRange;

  const int nArrow = std::min((l.barEnd - l.barStart) / 2, nArrowLength);
  l.firstArrowEnd = l.barStart + nArrow;
  l.secondArrowStart = l.barEnd - nArrow;

  if (l.pageSize != 0 && nRange != 0)
    l.thumbLength = std::max(MulDivInt(l.secondArrowStart - l.firstArrowEnd, l.pageSize, nRangeDivisor),
                             nArrowLength / 2);
  if (pPainter && pPainter->m_nFixedThumbLength > 0) l.thumbLength = pPainter->m_nFixedThumbLength;

  l.trackStart = l.firstArrowEnd;
  l.freeTrack = l.barEnd - l.trackStart - nArrow - l.thumbLength;

  const LONGLONG nSpan = nRange - (l.pageSize != 0 ? l.pageSize : 1);
  if (nSpan == 0)
    l.thumbStart = l.trackStart - 1;
  else
    l.thumbStart = Saturate(static_cast<LONGLONG>(l.trackStart) +
                            KTPMulDiv64(static_cast<LONGLONG>(l.position) - l.minPos, l.freeTrack, nSpan));
  l.thumbEnd = Saturate(static_cast<LONGLONG>(l.thumbStart) + l.thumbLength);
}

void CKTPScrollBase::UpdateLayout() {
  CRect rc;
  GetScrollRect(rc);
  SCROLLINFO si{};
  si.cbSize = sizeof(SCROLLINFO);
  si.fMask = SIF_ALL;
  QueryScrollInfo(&si);
  ComputeLayout(rc, &m_layout, si);
}

int CKTPScrollBase::HitTest(POINT pt) const {
  const KTPScrollBarLayout& l = m_layout;
  if (l.sizeBox || !::PtInRect(&l.barRect, pt)) return ScrollHitNone;
  const int c = Along(l, pt);
  if (c < l.firstArrowEnd) return ScrollHitFirstArrow;
  if (l.popupStart > 0 && c > l.popupStart) return ScrollHitPopup;
  if (c >= l.secondArrowStart) return ScrollHitSecondArrow;
  if (c < l.thumbStart) return ScrollHitPageBefore;
  if (c < l.thumbEnd) return ScrollHitThumb;
  return ScrollHitPageAfter;
}

// ---------------------------------------------------------------------------
// The press loop. Every call out to the host (a scroll command, a repaint)
// may destroy it: each returns FALSE when it did, and the caller then leaves
// touching nothing but the loop's own record.

BOOL CKTPScrollBase::ExecuteTracked(KTPScrollBarTrack& t, int nCommand, int nPosition) {
  ExecuteScroll(nCommand, nPosition);
  return !t.ownerGone;
}

BOOL CKTPScrollBase::InvalidateTracked(KTPScrollBarTrack& t) {
  InvalidateScroll();
  return !t.ownerGone;
}

BOOL CKTPScrollBase::UpdateInside(KTPScrollBarTrack& t, POINT pt, BOOL* pbChanged) {
  const KTPScrollBarLayout& l = *t.layout;
  // A page press ends where the thumb is now: it stops when the thumb
  // reaches the pointer.
  if (t.command == SB_PAGEUP) AxisEnd(t.hitRect, l.vertical) = l.thumbStart;
  if (t.command == SB_PAGEDOWN) AxisStart(t.hitRect, l.vertical) = l.thumbEnd;
  const BOOL bInside = ::PtInRect(&t.hitRect, pt);
  *pbChanged = bInside != t.inside;
  if (!*pbChanged) return TRUE;
  t.inside = bInside;
  return InvalidateTracked(t);
}

BOOL CKTPScrollBase::StartRepeat(KTPScrollBarTrack& t, UINT nPeriod) {
  m_nRepeatPeriod = static_cast<int>(nPeriod);
  t.timerId = ::SetTimer(t.window, KTP_SCROLLBAR_REPEAT_TIMER, nPeriod, nullptr);
  return ExecuteTracked(t, t.command, 0);
}

BOOL CKTPScrollBase::MoveThumb(KTPScrollBarTrack& t, POINT pt) {
  KTPScrollBarLayout& l = *t.layout;
  CKTPScrollBarPaintManager* pPainter = GetScrollPainter();
  int nPixel;
  if (::PtInRect(&t.hitRect, pt) || (pPainter && pPainter->m_nFixedThumbLength > 0)) {
    const LONGLONG c = static_cast<LONGLONG>(Along(l, pt)) + t.grabOffset;
    const LONGLONG nLast = static_cast<LONGLONG>(l.trackStart) + l.freeTrack;
    nPixel = Saturate(c < l.trackStart ? l.trackStart : c > nLast ? nLast : c);
  } else {
    // Far off the bar the thumb goes back to where the drag began.
    nPixel = l.dragThumbStart;
  }
  if (nPixel == t.lastThumbPixel) return TRUE;
  t.newPosition = KTPScrollBarPosFromThumb(&l, nPixel);
  if (t.newPosition != t.lastPosition) {
    const int nPosition = t.newPosition;
    t.lastPosition = nPosition;
    if (!ExecuteTracked(t, SB_THUMBTRACK, nPosition)) return FALSE;
  }
  // The thumb stays where the pointer put it, not where the position rounds to.
  l.thumbStart = nPixel;
  l.thumbEnd = Saturate(static_cast<LONGLONG>(nPixel) + l.thumbLength);
  t.lastThumbPixel = nPixel;
  return InvalidateTracked(t);
}

BOOL CKTPScrollBase::EndScroll(KTPScrollBarTrack& t) {
  t.command = 0;
  if (::GetCapture() == t.window) ::ReleaseCapture();
  if (t.ownerGone) return FALSE;
  if (t.draggingThumb) {
    if (!ExecuteTracked(t, SB_THUMBPOSITION, t.lastPosition) || !InvalidateTracked(t)) return FALSE;
  } else if (t.timerId != 0) {
    ::KillTimer(t.window, t.timerId);
    t.timerId = 0;
  }
  return ExecuteTracked(t, SB_ENDSCROLL, 0);
}

void CKTPScrollBase::TrackMouse(HWND hWnd, POINT pt, KTPScrollBarLayout* pLayout, BOOL bDirect) {
  if (pLayout == nullptr || m_pTrack != nullptr || !::IsWindow(hWnd)) return;
  KTPScrollBarLayout& l = *pLayout;
  KTPScrollBarTrack t{};
  t.window = hWnd;
  t.command = -1;
  t.layout = pLayout;
  m_pTrack = &t;
  t.outerLoop = m_pLoop;
  m_pLoop = &t;
  // Until TrackMouse returns, not only until the release: the pump after
  // it still runs handlers that may destroy the owner.
  struct CLoopScope {
    CKTPScrollBase* pOwner;
    KTPScrollBarTrack& t;
    ~CLoopScope() {
      if (!t.ownerGone) pOwner->m_pLoop = t.outerLoop;
    }
  } loopScope{this, t};
  // Leaves the object alone once the host went away inside a callback; the
  // record itself is ours, on this stack.
  auto finish = [&](BOOL bAlive) {
    if (t.timerId != 0 && ::IsWindow(hWnd)) ::KillTimer(hWnd, t.timerId);
    t.timerId = 0;
    if (bAlive && !t.ownerGone) m_pTrack = nullptr;
  };

  const int c = Along(l, pt);
  BOOL bThumb = FALSE;
  const int nPart = ChoosePressedPart(t, c, bDirect, bThumb);
  if (bThumb) {
    // No room to move: nothing to drag.
    if (l.secondArrowStart - l.firstArrowEnd <= l.thumbLength) {
      finish(TRUE);
      return;
    }
    BeginThumbDrag(t, c, nPart, bDirect);
    ::SetCapture(hWnd);
    if (!ExecuteTracked(t, SB_THUMBTRACK, t.lastPosition)) {
      finish(FALSE);
      return;
    }
  }
  ::SetCapture(hWnd);

  const UINT nDoubleClick = ::GetDoubleClickTime();
  BOOL bAlive = StartTracking(t, pt, nDoubleClick);
  if (bAlive) bAlive = RunPressLoop(t, nDoubleClick);
  bAlive = bAlive && !t.ownerGone;
  // Ended another way than by the release (WM_QUIT, the window gone): the
  // capture must not stay with a bar that no longer tracks.
  if (::IsWindow(hWnd) && ::GetCapture() == hWnd) ::ReleaseCapture();
  finish(bAlive);
  if (!bAlive || t.ownerGone || !::IsWindow(hWnd)) return;
  m_layout.hotPart = HitTest(CursorIn(hWnd));
  InvalidateScroll();

  // The host's animated scroll still runs: keep its ticks coming.
  if (t.ownerGone) return;
  PumpAnimation(t);
}

BOOL CKTPScrollBase::StartTracking(KTPScrollBarTrack& t, POINT pt, UINT nDoubleClick) {
  BOOL bAlive = TRUE;
  if (t.draggingThumb) {
    bAlive = MoveThumb(t, pt);
    if (bAlive && ::GetKeyState(VK_LBUTTON) >= 0) bAlive = EndScroll(t);
    if (bAlive) bAlive = InvalidateTracked(t);
  } else {
    t.timerId = 0;
    BOOL bChanged = FALSE;
    bAlive = UpdateInside(t, pt, &bChanged);
    if (bAlive && t.inside) bAlive = StartRepeat(t, nDoubleClick * 4 / 5);
  }
  return bAlive;
}

BOOL CKTPScrollBase::RunPressLoop(KTPScrollBarTrack& t, UINT nDoubleClick) {
  const HWND hWnd = t.window;
  BOOL bAlive = TRUE;
  CModalLoop loop(hWnd, TRUE);
  MSG msg;
  while (bAlive && ::GetCapture() == hWnd && loop.Next(&msg)) {
    if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KTP_SCROLLBAR_REPEAT_TIMER) {
      BOOL bChanged = FALSE;
      bAlive = UpdateInside(t, CursorIn(hWnd), &bChanged);
      if (bAlive && t.inside && !t.draggingThumb && t.command >= SB_LINEUP && t.command <= SB_PAGEDOWN)
        bAlive = StartRepeat(t, nDoubleClick / 10);
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KTP_SCROLLBAR_ANIMATION_TIMER) {
      OnAnimationTick();
      bAlive = !t.ownerGone;
      continue;
    }
    if (msg.message < WM_MOUSEFIRST || msg.message > 0x20E) {
      loop.Dispatch(msg);
      bAlive = !t.ownerGone;
      continue;
    }
    bAlive = TrackPressMouseMessage(t, msg, nDoubleClick);
  }
  return bAlive;
}

BOOL CKTPScrollBase::TrackPressMouseMessage(KTPScrollBarTrack& t, const MSG& msg, UINT nDoubleClick) {
  // Mouse messages, whichever window they were meant for, are ours and
  // are not dispatched.
  POINT ptMsg = msg.pt;
  ::ScreenToClient(t.window, &ptMsg);
  BOOL bAlive = TRUE;
  if (t.draggingThumb) {
    bAlive = MoveThumb(t, ptMsg);
    if (bAlive && (msg.message == WM_LBUTTONUP || ::GetKeyState(VK_LBUTTON) >= 0)) bAlive = EndScroll(t);
    return bAlive;
  }
  BOOL bChanged = FALSE;
  bAlive = UpdateInside(t, ptMsg, &bChanged);
  if (!bAlive) return FALSE;
  const BOOL bCameIn = bChanged && t.inside;
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (bCameIn) bAlive = StartRepeat(t, nDoubleClick / 10);
      break;
    case WM_LBUTTONDOWN:
      t.timerId = 0;
      if (bCameIn) bAlive = StartRepeat(t, nDoubleClick * 4 / 5);
      break;
    case WM_LBUTTONUP:
      bAlive = EndScroll(t);
      break;
    default:
      break;
  }
  return bAlive;
}

void CKTPScrollBase::PumpAnimation(KTPScrollBarTrack& t) {
  const HWND hWnd = t.window;
  CModalLoop pump(hWnd, FALSE);
  MSG msg;
  while (!t.ownerGone && m_bAnimating && pump.Next(&msg)) {
    if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KTP_SCROLLBAR_ANIMATION_TIMER)
      OnAnimationTick();
    else
      pump.Dispatch(msg);
  }
}

int KTPScrollBarPosFromThumb(const KTPScrollBarLayout* pLayout, int nPixel) {
  if (pLayout == nullptr) return 0;
  return KTPScrollBarPosFromThumb(KTPSCROLLBARTHUMBRANGE{pLayout->minPos, pLayout->maxPos, pLayout->pageSize,
                                                         pLayout->trackStart, pLayout->freeTrack},
                                  nPixel);
}

RECT KTPStripFrameRect(const RECT& rcFirst, int nIndex) {
  RECT rc = rcFirst;
  const LONGLONG nOffset = static_cast<LONGLONG>(rcFirst.bottom - rcFirst.top) * (static_cast<LONGLONG>(nIndex) - 1);
  rc.top = Saturate(rc.top + nOffset);
  rc.bottom = Saturate(rc.bottom + nOffset);
  return rc;
}

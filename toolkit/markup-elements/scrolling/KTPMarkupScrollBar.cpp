/*
 * Lays out, draws and tracks a scroll bar that leaves the scrolling itself to its parent viewer.
 * SetScrollInfo stores the range, page and position; ArrangeOverride turns them into pixels in
 * m_layout, which hit testing, drawing and tracking all share. A press on the bar runs a nested
 * message loop from within OnMouseLeftButtonDown: BeginTracking creates m_pTracking,
 * RunTrackingLoop feeds it mouse and timer messages until the capture is gone, then deletes it.
 * Commands leave through Notify, and the viewer's answer may lay the bar out again in the middle
 * of tracking. Timers, metrics, cursor and key state are reached through the replaceable table
 * g_system.
 */
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollBar.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/wnd/ModalLoop.h"
#include "toolkit/common/drawing/KTPScrollBarThumb.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollViewer.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupScrollBar, CKTPMarkupControl)

BEGIN_DISPATCH_MAP(CKTPMarkupScrollBar, CKTPMarkupControl)
END_DISPATCH_MAP()

void CKTPMarkupScrollBar::RegisterProperties() {}

namespace {

// The visual style's SCROLLBAR parts and states.
enum : int {
  kPartArrow = 1,
  kPartThumbHorz = 2,
  kPartThumbVert = 3,
  kPartLowerTrackHorz = 4,
  kPartUpperTrackHorz = 5,
  kPartLowerTrackVert = 6,
  kPartUpperTrackVert = 7,
  kPartGripperHorz = 8,
  kPartGripperVert = 9,
};
// Also the offsets within each direction's group of four arrow states, so the values must stay 1
// to 4.
enum : int { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4 };

// The rectangles OnRender draws, in this order.
enum : int { kFirstArrow, kSecondArrow, kTrack, kTrackBefore, kThumb, kTrackAfter };

UINT_PTR SystemSetTimer(HWND hWnd, UINT_PTR nId, UINT nElapse) { return ::SetTimer(hWnd, nId, nElapse, nullptr); }
BOOL SystemKillTimer(HWND hWnd, UINT_PTR nId) { return ::KillTimer(hWnd, nId); }
UINT SystemGetDoubleClickTime() { return ::GetDoubleClickTime(); }
BOOL SystemGetCursorPos(POINT* pPoint) { return ::GetCursorPos(pPoint); }
SHORT SystemGetKeyState(int nVirtKey) { return ::GetKeyState(nVirtKey); }
BOOL SystemIsAppThemeReady(CKTPWinThemeWrapper* pTheme) { return pTheme->IsAppThemeReady(); }
int SystemGetSystemMetrics(int nIndex) { return ::GetSystemMetrics(nIndex); }

constexpr KTPMARKUPSCROLLBARSYSTEM kSystem = {&SystemSetTimer,     &SystemKillTimer,       &SystemGetDoubleClickTime,
                                              &SystemGetCursorPos, &SystemGetKeyState,     &SystemIsAppThemeReady,
                                              &SystemGetSystemMetrics};
KTPMARKUPSCROLLBARSYSTEM g_system = kSystem;


// The axis interval of a rectangle, for a vertical bar its top and bottom.
LONG& AxisStartOf(RECT& rc, BOOL bVertical) { return bVertical ? rc.top : rc.left; }
// Both functions return references so that callers can move one edge of a rectangle in place, as
// the press rectangles in BeginTracking do.
LONG& AxisEndOf(RECT& rc, BOOL bVertical) { return bVertical ? rc.bottom : rc.right; }

// A rectangle over the bar's whole cross extent from a to b along the axis.
RECT AxisRect(const SCROLLBARLAYOUT& l, int a, int b) {
  return l.vertical ? RECT{l.bounds.left, a, l.bounds.right, b} : RECT{a, l.bounds.top, b, l.bounds.bottom};
}

// A repeat interval in milliseconds, as the timer takes it.
UINT Interval(ULONGLONG n) { return static_cast<UINT>(std::min<ULONGLONG>(n, 0x7FFFFFFF)); }

// Message 0 is let through as well as the range 0x200 to 0x2FF; the handlers ignore everything
// else.
BOOL IsTrackedMessage(UINT message) { return message == 0 || (message >= 0x200 && message <= 0x2FF); }

}  // namespace

// The table is copied, so the caller's structure need not outlive the call. Null brings the
// system's own functions back.
void KTPMarkupSetScrollBarSystem(const KTPMARKUPSCROLLBARSYSTEM* pSystem) { g_system = pSystem ? *pSystem : kSystem; }

const KTPMARKUPSCROLLBARSYSTEM& KTPMarkupGetScrollBarSystem() { return g_system; }

int KTPScrollBarPosFromThumb(const SCROLLBARLAYOUT& layout, int px) {
  return KTPScrollBarPosFromThumb(
      KTPSCROLLBARTHUMBRANGE{layout.posMin, layout.posMax, layout.page, layout.trackStart, layout.travel}, px);
}

CKTPMarkupScrollBar::CKTPMarkupScrollBar() = default;

CKTPMarkupScrollBar::~CKTPMarkupScrollBar() {
  // The loop holds a reference while it runs: no state outlives it, but
  // should one, it goes with the bar.
  delete m_pTracking;
}

// ---- scroll information and geometry ------------------------------------------------------

void CKTPMarkupScrollBar::SetScrollInfo(const SCROLLINFO& info) {
  // An unchanged call returns early and causes no new arrange. Otherwise only the numbers are
  // stored here: m_layout, and with it IsDisabled and the hit test, keeps the old values until the
  // next ArrangeOverride.
  if (info.nMax == m_scrollInfo.nMax && info.nPage == m_scrollInfo.nPage && info.nPos == m_scrollInfo.nPos) return;
  m_scrollInfo = info;
  m_bArrangeDirty = TRUE;
}

// True when the page covers more than the whole range. For positions 0 to 99 a page of 100 gives
// 99 - 100 - 0 = -1, disabled; a page of 99 gives 0 and the bar stays usable. The sum is done in
// 64 bits because the range may span all of int.
BOOL CKTPMarkupScrollBar::IsDisabled() const {
  return static_cast<LONGLONG>(m_layout.posMax) - m_layout.page - m_layout.posMin < 0;
}

// Turns the scroll numbers into pixels along the bar. Example: a vertical bar 234 high with arrows
// of 17, range 0 to 999, page 100 and position 450. The track runs from 17 to 217, the thumb is
// 200 * 100 / 1000 = 20 long, its travel is 234 - 17 - 17 - 20 = 180, and with 1000 - 100 = 900
// steps it starts at 17 + 450 * 180 / 900 = 107 and ends at 127.
void CKTPMarkupScrollBar::ComputeGeometry(const RECT& rc) {
  SCROLLBARLAYOUT& l = m_layout;
  l.vertical = m_nOrientation == 1;
  l.bounds = rc;
  int nArrow;
  if (l.vertical) {
    l.axisStart = rc.top, l.axisEnd = rc.bottom, l.crossStart = rc.left, l.crossEnd = rc.right;
    nArrow = g_system.pfnGetSystemMetrics(SM_CYVSCROLL);
  } else {
    l.axisStart = rc.left, l.axisEnd = rc.right, l.crossStart = rc.top, l.crossEnd = rc.bottom;
    nArrow = g_system.pfnGetSystemMetrics(SM_CXHSCROLL);
  }
  // The length kept when there is no page size: the thumb is then as long as an arrow.
  l.thumbLength = nArrow;
  l.pos = m_scrollInfo.nPos;
  l.page = static_cast<int>(std::min<UINT>(m_scrollInfo.nPage, 0x7FFFFFFF));
  l.posMin = m_scrollInfo.nMin;
  l.posMax = m_scrollInfo.nMax;
  // Up to 2^32: a range of the whole int span must not wrap.
  const LONGLONG nRange = static_cast<LONGLONG>(l.posMax) - l.posMin + 1;

  // On a bar too short for two full arrows each one gets half of it, so they meet but never
  // overlap: a length of 20 with arrows of 17 gives 10 each.
  const int nArrowLen = std::min((l.axisEnd - l.axisStart) / 2, nArrow);
  l.firstArrowEnd = l.axisStart + nArrowLen;
  l.secondArrowStart = l.axisEnd - nArrowLen;
  if (l.page != 0) {
    const int t = KTPMarkupSaturateInt(KTPMulDiv64(l.secondArrowStart - l.firstArrowEnd, l.page, nRange));
    // A small page in a huge range would shrink the thumb to nothing, so it keeps at least half an
    // arrow and at least 16 pixels.
    l.thumbLength = std::max(t, std::max(nArrow / 2, 16));
  }
  l.trackStart = l.axisStart + nArrowLen;
  l.travel = KTPMarkupSaturateInt(static_cast<LONGLONG>(l.axisEnd) - l.trackStart - nArrowLen - l.thumbLength);
  // The number of positions the thumb can move through. Without a page, 0 to 100 gives 101 - 1 =
  // 100 steps. A page as large as the range gives 0, and the thumb then rests at the track's start
  // instead of dividing by 0.
  const LONGLONG nSteps = l.page < nRange ? nRange - (l.page != 0 ? l.page : 1) : 0;
  l.thumbStart =
      nSteps != 0
          ? KTPMarkupSaturateInt(l.trackStart + KTPMulDiv64(static_cast<LONGLONG>(l.pos) - l.posMin, l.travel, nSteps))
          : l.trackStart;
  l.thumbEnd = KTPMarkupSaturateInt(static_cast<LONGLONG>(l.thumbStart) + l.thumbLength);
}

// Asks only for the bar's thickness; the length is 0 because it comes from whoever arranges the
// bar.
SIZE CKTPMarkupScrollBar::MeasureOverride(CKTPMarkupDrawingContext*, int, int) {
  return m_nOrientation == 1 ? SIZE{g_system.pfnGetSystemMetrics(SM_CXVSCROLL), 0}
                             : SIZE{0, g_system.pfnGetSystemMetrics(SM_CYHSCROLL)};
}

SIZE CKTPMarkupScrollBar::ArrangeOverride(int cx, int cy) {
  const SCROLLBARLAYOUT old = m_layout;
  // Has to be read before ComputeGeometry, since IsDisabled looks at m_layout, which that call
  // overwrites.
  const BOOL bWasDisabled = IsDisabled();
  ComputeGeometry(RECT{0, 0, cx, cy});
  // The viewer repaints its content when it scrolls, not its bars: a bar
  // whose drawing changed asks for its own repaint.
  const SCROLLBARLAYOUT& l = m_layout;
  if (old.thumbStart != l.thumbStart || old.thumbEnd != l.thumbEnd || old.firstArrowEnd != l.firstArrowEnd ||
      old.secondArrowStart != l.secondArrowStart || bWasDisabled != IsDisabled() ||
      !::EqualRect(&old.bounds, &l.bounds))
    InvalidateVisual();
  return SIZE{cx, cy};
}

// A disabled bar has no parts to hit. The strips for the track and the thumb all begin at the
// bar's start and grow longer, so the order of the tests decides. With the thumb at 107 to 127 in
// a bar of 234, y = 110 misses both arrows and the strip up to 107, then falls in the strip up to
// 127: the thumb. Both arrows come first so that they win over a thumb reaching into them.
int CKTPMarkupScrollBar::HitTestPart(int x, int y) const {
  const SCROLLBARLAYOUT& l = m_layout;
  const POINT pt = {x, y};
  if (IsDisabled() || !HitTestRect(l.bounds, pt)) return ktpScrollBarHitNone;
  const int nAxisStart = l.vertical ? l.bounds.top : l.bounds.left;
  const int nAxisEnd = l.vertical ? l.bounds.bottom : l.bounds.right;
  if (HitTestRect(AxisRect(l, nAxisStart, l.firstArrowEnd), pt)) return ktpScrollBarHitFirstArrow;
  if (HitTestRect(AxisRect(l, l.secondArrowStart, nAxisEnd), pt)) return ktpScrollBarHitSecondArrow;
  if (HitTestRect(AxisRect(l, nAxisStart, l.thumbStart), pt)) return ktpScrollBarHitTrackBefore;
  if (HitTestRect(AxisRect(l, nAxisStart, l.thumbEnd), pt)) return ktpScrollBarHitThumb;
  if (HitTestRect(AxisRect(l, nAxisStart, l.secondArrowStart), pt)) return ktpScrollBarHitTrackAfter;
  return ktpScrollBarHitNoPart;
}

// ---- the mouse ----------------------------------------------------------------------------

void CKTPMarkupScrollBar::OnMouseLeave(CKTPMarkupMouseEventArgs* pArgs) {
  if (m_layout.hotPart != ktpScrollBarHitNone) {
    m_layout.hotPart = ktpScrollBarHitNone;
    InvalidateVisual();
  }
  CKTPMarkupControl::OnMouseLeave(pArgs);
}

void CKTPMarkupScrollBar::OnMouseEnter(CKTPMarkupMouseEventArgs* pArgs) { CKTPMarkupControl::OnMouseEnter(pArgs); }

void CKTPMarkupScrollBar::OnMouseMove(CKTPMarkupMouseEventArgs* pArgs) {
  const POINT pt = pArgs->GetPosition(this);
  const int nHot = HitTestPart(pt.x, pt.y);
  // Repaints only when the mouse crosses from one part to another, not at every move.
  if (nHot != m_layout.hotPart) {
    m_layout.hotPart = nHot;
    InvalidateVisual();
  }
  pArgs->SetHandled(TRUE);
}

// Nothing to do here: while a press is tracked, its release is taken by the loop and ends in
// EndTracking.
void CKTPMarkupScrollBar::OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs*) {}

void CKTPMarkupScrollBar::OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs) {
  // Set before the disabled test, so a press on a disabled bar is used up as well.
  pArgs->SetHandled(TRUE);
  if (IsDisabled()) return;
  const BOOL bShift = g_system.pfnGetKeyState(VK_SHIFT) < 0;
  const POINT pt = pArgs->GetPosition(this);
  // Last: the bar may be gone once the loop returns.
  Track(pArgs->m_hwndHost, pt.x, pt.y, bShift);
}

// Borrows the mouse arguments' own conversion, so points from the loop and the timer are in the
// same coordinates as those of ordinary mouse events.
POINT CKTPMarkupScrollBar::HostToBar(POINT ptClient) const {
  CKTPMarkupMouseEventArgs args;
  args.m_ptMouse = ptClient;
  return args.GetPosition(this);
}

POINT CKTPMarkupScrollBar::CursorInBar(HWND hWndHost) const {
  POINT pt = {};
  g_system.pfnGetCursorPos(&pt);
  ::ScreenToClient(hWndHost, &pt);
  return HostToBar(pt);
}

// The parent is looked up at each call, as the bar can leave its viewer while tracking. Under any
// other parent the command is dropped. The first argument of Scroll is the axis: 1 vertical, 0
// horizontal.
void CKTPMarkupScrollBar::Notify(int nCommand, int nPosition) {
  CKTPMarkupObject* pParent = GetParent();
  if (pParent && pParent->IsKindOfType(CKTPMarkupScrollViewer::GetClassType()))
    static_cast<CKTPMarkupScrollViewer*>(pParent)->Scroll(m_nOrientation == 1 ? 1 : 0, nCommand, nPosition);
}

// ---- tracking -------------------------------------------------------------------------------

BOOL CKTPMarkupScrollBar::StartThumbDrag(int nAxis) {
  SCROLLBARLAYOUT& l = m_layout;
  SCROLLBARTRACKING& t = *m_pTracking;
  // The thumb fills the track: nothing to drag.
  if (l.thumbLength >= l.secondArrowStart - l.firstArrowEnd) return FALSE;
  t.command = SB_THUMBTRACK;
  // The drag holds well beyond the bar; far off it the thumb snaps back.
  const LONGLONG nCross = 8LL * (static_cast<LONGLONG>(l.crossEnd) - l.crossStart);
  const LONGLONG nAlong = 2LL * g_system.pfnGetSystemMetrics(l.vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  const RECT& b = l.bounds;
  t.rect = l.vertical ? RECT{KTPMarkupSaturateInt(b.left - nCross), KTPMarkupSaturateInt(b.top - nAlong),
                             KTPMarkupSaturateInt(b.right + nCross), KTPMarkupSaturateInt(b.bottom + nAlong)}
                      : RECT{KTPMarkupSaturateInt(b.left - nAlong), KTPMarkupSaturateInt(b.top - nCross),
                             KTPMarkupSaturateInt(b.right + nAlong), KTPMarkupSaturateInt(b.bottom + nCross)};
  // Kept for the snap back: HandleThumbMessage returns the thumb to this pixel while the mouse is
  // outside t.rect.
  l.dragStartPixel = l.thumbStart;
  t.lastPixel = l.thumbStart;
  t.curPos = t.newPos = l.pos;
  // The distance from the mouse to the thumb's start, so that the thumb does not jump when it is
  // grabbed. Grabbed at 110 with its start at 107, the offset is -3, and a mouse at 150 later puts
  // the start at 147.
  t.dragOffset = KTPMarkupSaturateInt(static_cast<LONGLONG>(l.thumbStart) - nAxis);
  t.draggingThumb = TRUE;
  if (CKTPMarkupContext* pContext = GetMarkupContext()) pContext->SetCapture(this);
  Notify(SB_THUMBTRACK, t.curPos);
  return TRUE;
}

void CKTPMarkupScrollBar::Track(HWND hWndHost, int x, int y, BOOL bShift) {
  CKTPMarkupContext* pContext = GetMarkupContext();
  // An existing m_pTracking means a loop is already running further up the stack; a second press
  // raised from a message dispatched there must not start another over the same state.
  if (pContext == nullptr || m_pTracking != nullptr || !::IsWindow(hWndHost)) return;
  if (!BeginTracking(hWndHost, x, y, bShift)) return;
  RunTrackingLoop(pContext, hWndHost);
  // Nothing of the bar is touched here: it may be gone.
}

// Sets up m_pTracking for the pressed part and handles the press itself. Returns FALSE, with the
// state deleted again, when there is nothing to drag; after TRUE the caller has to run the loop,
// which owns the cleanup.
BOOL CKTPMarkupScrollBar::BeginTracking(HWND hWndHost, int x, int y, BOOL bShift) {
  SCROLLBARLAYOUT& l = m_layout;
  m_pTracking = new SCROLLBARTRACKING{};
  SCROLLBARTRACKING& t = *m_pTracking;
  // -1 marks a press without a command. It has to be negative because 0 is SB_LINEUP.
  t.command = -1;
  t.hostWindow = hWndHost;
  t.layout = &l;
  l.hotPart = HitTestPart(x, y);
  // Starts as the whole bar and is narrowed along the axis to the pressed part. The press counts
  // as inside only while the mouse is over this rectangle.
  RECT rcPress = l.bounds;
  const int nAxis = l.vertical ? y : x;
  BOOL bDrag = TRUE;
  switch (l.hotPart) {
    case ktpScrollBarHitFirstArrow:
      t.command = SB_LINEUP;
      AxisEndOf(rcPress, l.vertical) = l.firstArrowEnd;
      break;
    case ktpScrollBarHitSecondArrow:
      t.command = SB_LINEDOWN;
      AxisStartOf(rcPress, l.vertical) = l.secondArrowStart;
      break;
    case ktpScrollBarHitTrackBefore:
      t.command = SB_PAGEUP;
      AxisStartOf(rcPress, l.vertical) = l.firstArrowEnd;
      AxisEndOf(rcPress, l.vertical) = l.thumbStart;
      break;
    case ktpScrollBarHitTrackAfter:
      t.command = SB_PAGEDOWN;
      AxisStartOf(rcPress, l.vertical) = l.thumbEnd;
      AxisEndOf(rcPress, l.vertical) = l.secondArrowStart;
      break;
    case ktpScrollBarHitThumb:
      bDrag = StartThumbDrag(nAxis);
      break;
    default:
      break;
  }
  // Shift on the track: the thumb's middle jumps under the mouse.
  if (bDrag && bShift && t.command != SB_LINEUP && t.command != SB_LINEDOWN) {
    // A press on the thumb has already started its drag and only gets the new offset. For a track
    // press at 60 with a thumb of 20, the offset -10 puts the thumb at 50 to 70, and the first
    // HandleThumbMessage below moves it there at once.
    if (!t.draggingThumb) bDrag = StartThumbDrag(nAxis);
    t.dragOffset = -(l.thumbLength / 2);
  }
  if (!bDrag) {
    delete m_pTracking;
    m_pTracking = nullptr;
    return FALSE;
  }

  GetMarkupContext()->SetCapture(this);
  // A drag keeps the wider rectangle that StartThumbDrag made.
  if (!t.draggingThumb) t.rect = rcPress;
  // The press is handled here, before the loop waits for a message. If the button turns out to be
  // up already, HandleThumbMessage ends the tracking, and the loop then finds the capture gone and
  // goes straight to its cleanup.
  if (t.draggingThumb)
    HandleThumbMessage(WM_LBUTTONDOWN, x, y);
  else
    HandleButtonMessage(WM_LBUTTONDOWN, x, y);
  return TRUE;
}

// Runs until the capture is lost, the bar leaves its parent or the loop has no more messages. The
// first two are tested before Next, so a finished press does not wait for one more message.
void CKTPMarkupScrollBar::RunTrackingLoop(CKTPMarkupContext* pContext, HWND hWndHost) {
  // Holds the bar for the loop's life; its end may drop the last reference.
  CModalLoop loop(hWndHost, TRUE, this);
  SCROLLBARTRACKING& t = *m_pTracking;
  CKTPMarkupObject* const pViewer = GetParent();
  MSG msg;
  // The bar leaving its viewer (the tree let go inside the loop) ends the
  // loop as well: whoever raised the press may hold a reference of its own.
  while (pContext->GetCapturedElement() == this && GetParent() == pViewer && loop.Next(&msg)) {
    if (msg.message == WM_TIMER && msg.wParam == KTP_SCROLLBAR_REPEAT_TIMER && msg.hwnd == hWndHost) {
      OnRepeatTimer();
      continue;
    }
    // Mouse messages up to the horizontal wheel (0x20E) are used up here and not dispatched, so no
    // other window reacts to them during the press. Everything else, painting included, goes on as
    // usual.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= 0x20E) {
      OnTrackingMouseMessage(hWndHost, msg);
      continue;
    }
    loop.Dispatch(msg);
  }

  // EndTracking sets the timer to 0 once it has stopped it, so one is left here only when the loop
  // ended some other way.
  if (t.timer != 0) g_system.pfnKillTimer(hWndHost, t.timer);
  delete m_pTracking;
  m_pTracking = nullptr;
  // Ended another way than by the release (WM_QUIT, the window or the
  // tree gone): the capture must not stay with a bar that no longer tracks.
  if (pContext->GetCapturedElement() == this) pContext->ReleaseCapture();
  // During the press hotPart held the pressed part. It is taken anew from the cursor, so that the
  // repaint shows the part now under the mouse as hot.
  if (::IsWindow(hWndHost) && GetParent() == pViewer) {
    const POINT pt = CursorInBar(hWndHost);
    m_layout.hotPart = HitTestPart(pt.x, pt.y);
    InvalidateVisual();
  }
}

void CKTPMarkupScrollBar::OnTrackingMouseMessage(HWND hWndHost, const MSG& msg) {
  // With the capture, the host's mouse messages carry its client
  // coordinates; the wheel's (and another window's) are screen points.
  POINT pt;
  if (msg.hwnd == hWndHost && msg.message != WM_MOUSEWHEEL && msg.message != WM_MOUSEHWHEEL) {
    // The casts keep the sign: with the capture the mouse may be left of or above the window, and
    // a low word of 0xFFF6 has to mean -10, not 65526.
    pt = POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  } else {
    pt = msg.pt;
    ::ScreenToClient(hWndHost, &pt);
  }
  pt = HostToBar(pt);
  if (m_pTracking->draggingThumb)
    HandleThumbMessage(msg.message, pt.x, pt.y);
  else
    HandleButtonMessage(msg.message, pt.x, pt.y);
}

// Sends the pressed command again while the mouse stays on the part. Outside it nothing is sent,
// but the timer keeps running, so the repeat resumes when the mouse returns.
void CKTPMarkupScrollBar::OnRepeatTimer() {
  if (m_pTracking == nullptr) return;
  SCROLLBARTRACKING& t = *m_pTracking;
  const SCROLLBARLAYOUT& l = m_layout;
  const POINT pt = CursorInBar(t.hostWindow);
  // Paging stops once the thumb reaches the mouse. Pressed at 60 with the thumb at 107, 20 pixels
  // a page bring it to 87, 67 and 47; the rectangle then ends at 47, 60 is outside and no further
  // page is sent.
  if (t.command == SB_PAGEUP) AxisEndOf(t.rect, l.vertical) = l.thumbStart;
  if (t.command == SB_PAGEDOWN) AxisStartOf(t.rect, l.vertical) = l.thumbEnd;
  const BOOL bInside = HitTestRect(t.rect, pt);
  if (bInside != t.inside) {
    t.inside = bInside;
    InvalidateVisual();
  }
  // Only the arrow and track presses repeat.
  if (bInside && t.command >= SB_LINEUP && t.command <= SB_PAGEDOWN) {
    // Setting the same timer id replaces the running timer, so the first tick changes the long
    // initial delay to the short repeat: with a double-click time of 500 ms, from 400 ms to 50 ms.
    t.timer =
        g_system.pfnSetTimer(t.hostWindow, KTP_SCROLLBAR_REPEAT_TIMER, Interval(g_system.pfnGetDoubleClickTime() / 10));
    Notify(t.command, 0);
  }
}

// Handles an arrow or track press, and one on no part. A command is sent only when the mouse comes
// onto the part, not at every move over it; the repeats in between are the timer's work.
void CKTPMarkupScrollBar::HandleButtonMessage(UINT message, int x, int y) {
  if (m_pTracking == nullptr || !IsTrackedMessage(message)) return;
  SCROLLBARTRACKING& t = *m_pTracking;
  const SCROLLBARLAYOUT& l = m_layout;
  // The track's press ends where the thumb is now.
  if (t.command == SB_PAGEUP) AxisEndOf(t.rect, l.vertical) = l.thumbStart;
  if (t.command == SB_PAGEDOWN) AxisStartOf(t.rect, l.vertical) = l.thumbEnd;
  const BOOL bInside = HitTestRect(t.rect, POINT{x, y});
  // t.inside starts as FALSE, so the press itself counts as coming inside and sends the first
  // command at once.
  const BOOL bChanged = bInside != t.inside;
  if (bChanged) {
    t.inside = bInside;
    InvalidateVisual();
  }
  const UINT nDoubleClick = g_system.pfnGetDoubleClickTime();
  UINT nInterval = Interval(nDoubleClick / 10);
  switch (message) {
    case WM_MOUSEMOVE:
      break;
    case WM_LBUTTONDOWN:
      t.timer = 0;
      // The delay before the first repeat, four fifths of the double-click time. The product is
      // formed in 64 bits so that a large setting cannot wrap.
      nInterval = Interval(static_cast<ULONGLONG>(nDoubleClick) * 4 / 5);
      break;
    case WM_LBUTTONUP:
      EndTracking();
      return;
    default:
      return;
  }
  // A press on no part has no command to repeat.
  if (bInside && bChanged && t.command >= 0) {
    // The timer is stored before Notify runs the viewer's code, so whatever ends the tracking from
    // there finds it and can stop it.
    t.timer = g_system.pfnSetTimer(t.hostWindow, KTP_SCROLLBAR_REPEAT_TIMER, nInterval);
    Notify(t.command, 0);
  }
}

// Moves the thumb with the mouse: the wanted start is the mouse plus dragOffset, held between the
// track's start and its start plus the travel. With a track from 17 and a travel of 180, a wanted
// start of 247 becomes 197.
void CKTPMarkupScrollBar::HandleThumbMessage(UINT message, int x, int y) {
  if (m_pTracking == nullptr || m_pTracking->layout == nullptr || !IsTrackedMessage(message)) return;
  SCROLLBARTRACKING& t = *m_pTracking;
  SCROLLBARLAYOUT& l = m_layout;
  int nPixel;
  if (HitTestRect(t.rect, POINT{x, y})) {
    const LONGLONG c = static_cast<LONGLONG>(l.vertical ? y : x) + t.dragOffset;
    const LONGLONG nLast = static_cast<LONGLONG>(l.trackStart) + l.travel;
    nPixel = c < l.trackStart ? l.trackStart : c >= nLast ? KTPMarkupSaturateInt(nLast) : static_cast<int>(c);
  } else {
    // Far off the bar the thumb goes back to where the drag began.
    nPixel = l.dragStartPixel;
  }
  if (nPixel != t.lastPixel) {
    t.newPos = KTPScrollBarPosFromThumb(l, nPixel);
    // Several pixels can stand for one position in a short range. The viewer hears only of new
    // positions, while the thumb still follows each pixel.
    if (t.newPos != t.curPos) {
      Notify(SB_THUMBTRACK, t.newPos);
      t.curPos = t.newPos;
    }
    // The viewer's new position laid the bar out again: the thumb is where
    // the mouse put it, not where the position rounds to.
    l.thumbStart = nPixel;
    l.thumbEnd = KTPMarkupSaturateInt(static_cast<LONGLONG>(nPixel) + l.thumbLength);
    t.lastPixel = nPixel;
    InvalidateVisual();
  }
  // The key state is checked too, so a release whose message never reached this loop still ends
  // the drag at the next mouse message.
  if (message == WM_LBUTTONUP || g_system.pfnGetKeyState(VK_LBUTTON) >= 0) EndTracking();
}

// Ends the press but leaves m_pTracking alive, because callers and the code below still use it;
// giving up the capture makes the loop stop, and RunTrackingLoop deletes it. A drag reports its
// final position first, and SB_ENDSCROLL follows in both cases.
void CKTPMarkupScrollBar::EndTracking() {
  if (m_pTracking == nullptr) return;
  SCROLLBARTRACKING& t = *m_pTracking;
  t.command = 0;
  if (CKTPMarkupContext* pContext = GetMarkupContext()) pContext->ReleaseCapture();
  if (t.draggingThumb) {
    Notify(SB_THUMBPOSITION, t.curPos);
    InvalidateVisual();
  } else {
    if (t.timer != 0) g_system.pfnKillTimer(t.hostWindow, t.timer);
    t.timer = 0;
  }
  Notify(SB_ENDSCROLL, 0);
}

// ---- drawing ---------------------------------------------------------------------------------

void CKTPMarkupScrollBar::OnRender(CKTPMarkupDrawingContext* pDC) {
  const SCROLLBARLAYOUT& l = m_layout;
  if (pDC == nullptr || l.crossEnd - l.crossStart < 1) return;
  const BOOL bTracking = m_pTracking != nullptr;
  // A dragged thumb looks pressed wherever the mouse is; another part only while the mouse is over
  // it. While tracking, no part is drawn hot.
  const int nPressed = bTracking && (m_pTracking->draggingThumb || m_pTracking->inside) ? l.hotPart : -1;
  const int nHot = bTracking ? -1 : l.hotPart;
  const BOOL bDisabled = IsDisabled();
  int nThumbOffset = l.thumbStart - l.firstArrowEnd;
  int nThumbLen = l.thumbEnd - l.thumbStart;
  // No thumb is drawn on a disabled bar or one too short for it.
  if (bDisabled || l.thumbEnd > l.secondArrowStart) nThumbOffset = nThumbLen = 0;

  CKTPMarkupDeviceContext* pDevice = pDC->GetDeviceContext();
  if (pDevice == nullptr) return;
  CKTPWinThemeWrapper theme;
  theme.OpenThemeData(nullptr, L"SCROLLBAR");
  std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(pDevice->CreateDedicatedDC(l.bounds));
  if (pDedicated == nullptr) return;
  const HDC hDC = pDedicated->GetDC();
  if (hDC == nullptr) return;

  // With offset and length 0 both values equal the first arrow's end: the track before the thumb
  // and the thumb itself are empty, and the track after it fills everything between the arrows.
  const int nThumbFrom = KTPMarkupSaturateInt(static_cast<LONGLONG>(l.firstArrowEnd) + nThumbOffset);
  const int nThumbTo = KTPMarkupSaturateInt(static_cast<LONGLONG>(nThumbFrom) + nThumbLen);
  RECT rc[6] = {AxisRect(l, l.axisStart, l.firstArrowEnd),  AxisRect(l, l.secondArrowStart, l.axisEnd),
                AxisRect(l, l.firstArrowEnd, l.secondArrowStart), AxisRect(l, l.firstArrowEnd, nThumbFrom),
                AxisRect(l, nThumbFrom, nThumbTo),           AxisRect(l, nThumbTo, l.secondArrowStart)};
  // A part of which nothing can show is drawn as an empty one.
  for (RECT& r : rc) {
    ::OffsetRect(&r, pDedicated->GetOffsetX(), pDedicated->GetOffsetY());
    if (!::IsRectEmpty(&r) && !pDedicated->Bound(&r)) r = RECT{};
  }

  if (g_system.pfnIsAppThemeReady(&theme))
    RenderThemed(theme, hDC, rc, nPressed, nHot, bDisabled);
  else
    RenderClassic(hDC, rc, nPressed, bDisabled);
  // Brings the finished picture to the real device; the early returns above leave it untouched.
  pDedicated->Apply();
}

void CKTPMarkupScrollBar::RenderThemed(CKTPWinThemeWrapper& theme, HDC hDC, const RECT (&rc)[6], int nPressed, int nHot,
                                       BOOL bDisabled) {
  const BOOL v = m_layout.vertical;
  const auto state = [&](int nPart) {
    // Disabled wins over pressed, and pressed over hot. A pressed second arrow of a vertical bar
    // thus becomes 4 + 3 = 7 in the arrow numbering below.
    return bDisabled ? kStateDisabled : nPressed == nPart ? kStatePressed : nHot == nPart ? kStateHot : kStateNormal;
  };
  // The arrow states run up, down, left, right, four each.
  theme.DrawThemeBackground(hDC, kPartArrow, (v ? 0 : 8) + state(ktpScrollBarHitFirstArrow), &rc[kFirstArrow], nullptr);
  theme.DrawThemeBackground(hDC, kPartArrow, (v ? 4 : 12) + state(ktpScrollBarHitSecondArrow), &rc[kSecondArrow],
                            nullptr);
  // On a bar where the arrows take all the length only they are drawn.
  if (::IsRectEmpty(&rc[kTrack])) return;
  if (!::IsRectEmpty(&rc[kTrackBefore]))
    theme.DrawThemeBackground(hDC, v ? kPartLowerTrackVert : kPartLowerTrackHorz, state(ktpScrollBarHitTrackBefore),
                              &rc[kTrackBefore], nullptr);
  if (!::IsRectEmpty(&rc[kThumb])) {
    const int nThumbState = state(ktpScrollBarHitThumb);
    theme.DrawThemeBackground(hDC, v ? kPartThumbVert : kPartThumbHorz, nThumbState, &rc[kThumb], nullptr);
    const int nLength = v ? rc[kThumb].bottom - rc[kThumb].top : rc[kThumb].right - rc[kThumb].left;
    // The gripper goes over the thumb, and only when the thumb is longer than 13 pixels.
    if (nLength > 13)
      theme.DrawThemeBackground(hDC, v ? kPartGripperVert : kPartGripperHorz, nThumbState, &rc[kThumb], nullptr);
  }
  if (!::IsRectEmpty(&rc[kTrackAfter]))
    theme.DrawThemeBackground(hDC, v ? kPartUpperTrackVert : kPartUpperTrackHorz, state(ktpScrollBarHitTrackAfter),
                              &rc[kTrackAfter], nullptr);
}

void CKTPMarkupScrollBar::RenderClassic(HDC hDC, const RECT (&rc)[6], int nPressed, BOOL bDisabled) {
  const BOOL v = m_layout.vertical;
  // The colours set below, and those the default handling may set while choosing the brush, are
  // undone by RestoreDC at the end.
  const int nSaved = ::SaveDC(hDC);
  const UINT nInactive = bDisabled ? DFCS_INACTIVE : 0;
  // A copy, because rc is const and the drawing functions take a rectangle they may change;
  // DrawEdge with BF_ADJUST does shrink it.
  RECT r = rc[kFirstArrow];
  ::DrawFrameControl(hDC, &r, DFC_SCROLL,
                     (v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) |
                         (nPressed == ktpScrollBarHitFirstArrow ? DFCS_PUSHED : 0) | nInactive);
  r = rc[kSecondArrow];
  ::DrawFrameControl(hDC, &r, DFC_SCROLL,
                     (v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                         (nPressed == ktpScrollBarHitSecondArrow ? DFCS_PUSHED : 0) | nInactive);
  ::SetBkColor(hDC, ::GetSysColor(COLOR_3DHILIGHT));
  ::SetTextColor(hDC, ::GetSysColor(COLOR_3DFACE));
  // The system's scroll-bar track brush, asked of the default handling in
  // this process: a message sent to the desktop window would wait on
  // another process while the host paints.
  const HWND hDesktop = ::GetDesktopWindow();
  auto hbrTrack = reinterpret_cast<HBRUSH>(::DefWindowProcW(
      hDesktop, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hDesktop)));
  // Neither brush is created here, so neither is deleted.
  if (hbrTrack == nullptr) hbrTrack = ::GetSysColorBrush(COLOR_SCROLLBAR);
  ::FillRect(hDC, &rc[kTrack], hbrTrack);
  // Inverting has to follow the track's fill, which would otherwise paint over it.
  if (nPressed == ktpScrollBarHitTrackBefore) ::InvertRect(hDC, &rc[kTrackBefore]);
  // The thumb is a plain face-coloured block with a raised edge. ETO_OPAQUE with a text length of
  // 0 fills the rectangle with the background colour, so no brush is needed.
  if (!::IsRectEmpty(&rc[kTrack]) && !::IsRectEmpty(&rc[kThumb])) {
    ::SetBkColor(hDC, ::GetSysColor(COLOR_3DFACE));
    ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc[kThumb], L"", 0, nullptr);
    r = rc[kThumb];
    ::DrawEdge(hDC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
  if (nPressed == ktpScrollBarHitTrackAfter) ::InvertRect(hDC, &rc[kTrackAfter]);
  ::RestoreDC(hDC, nSaved);
}

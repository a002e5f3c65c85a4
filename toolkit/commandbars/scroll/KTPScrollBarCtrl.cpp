/*
 * Runs a system scroll-bar control with its own painting and mouse handling. The system control
 * keeps range, page and position; messages that set them go to DefWindowProc with its own redraw
 * turned off, and where a redraw was asked for the window is repainted through OnPaint. A draw
 * reads the style, brings m_layout up to date unless a thumb is being dragged, and passes the
 * control to the painter from GetScrollPainter. Mouse moves set the hot part in that same
 * m_layout, and a press enters the scroll base's TrackMouse, with ExecuteScroll carrying the
 * commands to the parent.
 */
#include "toolkit/commandbars/scroll/KTPScrollBarCtrl.h"

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"

IMPLEMENT_DYNCREATE(CKTPScrollBarCtrl, CScrollBar)
IMPLEMENT_DYNCREATE(CKTPCommandBarScrollBarCtrl, CKTPScrollBarCtrl)

BEGIN_MESSAGE_MAP(CKTPScrollBarCtrl, CScrollBar)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPScrollBarCtrl::OnPrintClient)
  ON_WM_ENABLE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(SBM_SETSCROLLINFO, &CKTPScrollBarCtrl::OnSetScrollInfo)
  ON_MESSAGE(SBM_GETSCROLLINFO, &CKTPScrollBarCtrl::OnGetScrollInfo)
  ON_MESSAGE(SBM_SETPOS, &CKTPScrollBarCtrl::OnSetPos)
  ON_MESSAGE(SBM_SETRANGE, &CKTPScrollBarCtrl::OnSetRange)
  ON_MESSAGE(SBM_SETRANGEREDRAW, &CKTPScrollBarCtrl::OnSetRangeRedraw)
  ON_MESSAGE(SBM_ENABLE_ARROWS, &CKTPScrollBarCtrl::OnEnableArrows)
  ON_WM_SETFOCUS()
  ON_WM_CONTEXTMENU()
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CKTPScrollBarCtrl::CKTPScrollBarCtrl() {
  // Unlike the scroll base's own default, a control starts horizontal until
  // its style says otherwise.
  m_layout = KTPScrollBarLayout{};
  // The painter must exist before RefreshMetrics, which skips a null one. That call is also what
  // first opens the visual style for it.
  m_pPainter = new CKTPScrollBarThemeWindowsUx();
  RefreshMetrics();
}

CKTPScrollBarCtrl::~CKTPScrollBarCtrl() {
  delete m_pPainter;
  m_pPainter = nullptr;
}

void CKTPScrollBarCtrl::RefreshMetrics() {
  if (m_pPainter) m_pPainter->RefreshMetrics();
}

// ---------------------------------------------------------------------------
// The scroll base's host.

CWnd* CKTPScrollBarCtrl::GetOwnerWindow() {
  // Null without a window or a parent, so callers have to check. FromHandle may return a temporary
  // wrapper, which must not be kept beyond the current message.
  const HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  return hParent ? CWnd::FromHandle(hParent) : nullptr;
}

BOOL CKTPScrollBarCtrl::IsScrollEnabled() { return m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd); }

CKTPScrollBarPaintManager* CKTPScrollBarCtrl::GetScrollPainter() { return m_pPainter; }

void CKTPScrollBarCtrl::GetScrollRect(CRect& rc) {
  rc.SetRectEmpty();
  if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
}

// Without a window, or when the system call fails, the caller gets zero range, page and position
// rather than stale values. SIF_TRACKPOS is not asked for, so a drag in progress does not show
// here.
void CKTPScrollBarCtrl::QueryScrollInfo(SCROLLINFO* pInfo) {
  if (pInfo == nullptr) return;
  *pInfo = SCROLLINFO{};
  pInfo->cbSize = sizeof(SCROLLINFO);
  pInfo->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (m_hWnd) ::GetScrollInfo(m_hWnd, SB_CTL, pInfo);
}

void CKTPScrollBarCtrl::InvalidateScroll() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The position travels in 16 bits: 70000 reaches the parent as 4464 (70000 - 65536). During a
// thumb drag the parent can get the full value by asking for SIF_TRACKPOS, which OnGetScrollInfo
// answers. The send is synchronous and the parent may destroy the control in its handler, so no
// member is touched after it.
void CKTPScrollBarCtrl::ExecuteScroll(int nCommand, int nPosition) {
  if (m_layout.sizeBox || m_hWnd == nullptr) return;
  const HWND hParent = ::GetParent(m_hWnd);
  if (hParent == nullptr) return;
  ::SendMessageW(hParent, m_layout.vertical ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(static_cast<WORD>(nCommand), static_cast<WORD>(nPosition)),
                 reinterpret_cast<LPARAM>(m_hWnd));
}

// ---------------------------------------------------------------------------
// Creation.

BOOL CKTPScrollBarCtrl::PreCreateWindow(CREATESTRUCTW& cs) {
  const BOOL bResult = CScrollBar::PreCreateWindow(cs);
  // Marks the control as being created, so that PreSubclassWindow leaves the setup to OnCreate.
  m_bInitFromStyle = FALSE;
  return bResult;
}

void CKTPScrollBarCtrl::PreSubclassWindow() {
  CScrollBar::PreSubclassWindow();
  // The flag is still TRUE only if PreCreateWindow never ran, that is, when an existing control is
  // being subclassed. No WM_CREATE will follow for it, so the style is read here.
  if (!m_bInitFromStyle) return;
  ReadStyle();
  RefreshMetrics();
  InvalidateScroll();
}

void CKTPScrollBarCtrl::ReadStyle() {
  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
  m_layout.vertical = (dwStyle & SBS_VERT) != 0;
  m_layout.sizeBox = (dwStyle & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

int CKTPScrollBarCtrl::OnCreate(LPCREATESTRUCTW) {
  // The system control handles its own creation first; if it refuses, -1 is passed on and the
  // creation fails.
  if (Default() == -1) return -1;
  ReadStyle();
  RefreshMetrics();
  InvalidateScroll();
  return 0;
}

// ---------------------------------------------------------------------------
// Drawing.

void CKTPScrollBarCtrl::DrawScrollBarCtrl(CDC* pDC) {
  if (pDC == nullptr || m_hWnd == nullptr) return;
  // Read again at each draw, so a style changed after creation turns the bar or makes it a size
  // box without further notice.
  ReadStyle();
  // A dragged thumb stays where the drag put it, not where the stored
  // position rounds to.
  if (m_pTrack == nullptr || !m_pTrack->draggingThumb) UpdateLayout();
  if (CKTPScrollBarPaintManager* pPainter = GetScrollPainter()) pPainter->DrawScrollBar(pDC, this);
}

void CKTPScrollBarCtrl::OnPaint() {
  // CPaintDC comes first: it validates the update region even when no buffer can be made, so a
  // failure does not bring WM_PAINT back endlessly. The buffer is built on dc and, being declared
  // later, is destroyed before it.
  CPaintDC dc(this);
  CKTPBufferDC buffer(dc);
  if (buffer.m_hDC) DrawScrollBarCtrl(&buffer);
}

LRESULT CKTPScrollBarCtrl::OnPrintClient(WPARAM wParam, LPARAM) {
  const HDC hDC = reinterpret_cast<HDC>(wParam);
  // GetObjectType gives 0 for a handle that is no GDI object, and then nothing is drawn. The
  // drawing goes straight to the caller's DC, without a buffer.
  if (hDC != nullptr && ::GetObjectType(hDC) != 0) DrawScrollBarCtrl(CDC::FromHandle(hDC));
  return 1;
}

void CKTPScrollBarCtrl::OnEnable(BOOL) { InvalidateScroll(); }

// ---------------------------------------------------------------------------
// The mouse.

void CKTPScrollBarCtrl::SetHotPart(POINT pt) {
  const int nHit = HitTest(pt);
  // Moves within one part end here, so the bar is repainted only when the pointer crosses into
  // another part.
  if (nHit == m_layout.hotPart) return;
  m_layout.hotPart = nHit;
  InvalidateScroll();
  if (nHit == ScrollHitNone) return;
  // A leave request is used up once WM_MOUSELEAVE arrives, so it is made anew whenever a part
  // becomes hot. Without it the last part would stay hot after the pointer has left the window.
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  tme.dwHoverTime = HOVER_DEFAULT;
  ::TrackMouseEvent(&tme);
}

void CKTPScrollBarCtrl::OnMouseMove(UINT, CPoint point) { SetHotPart(point); }

// A point outside the client area takes the same path as a move, which clears the highlight and
// repaints.
void CKTPScrollBarCtrl::OnMouseLeave() { SetHotPart(POINT{-1, -1}); }

void CKTPScrollBarCtrl::Press(UINT nFlags, CPoint point) {
  if (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_TABSTOP) ::SetFocus(m_hWnd);
  // The values may have changed without a repaint since the last layout:
  // the press hits the bar as it stands now.
  if (m_pTrack == nullptr) {
    // Skipped while a press is being tracked, so a second button message cannot move the layout
    // under the running loop.
    ReadStyle();
    UpdateLayout();
  }
  // The object may be gone when this returns: nothing follows it.
  TrackMouse(m_hWnd, point, &m_layout, (nFlags & MK_SHIFT) != 0);
}

void CKTPScrollBarCtrl::OnLButtonDown(UINT nFlags, CPoint point) { Press(nFlags, point); }

void CKTPScrollBarCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { Press(nFlags, point); }

// ---------------------------------------------------------------------------
// The scroll-bar messages: the system control keeps the values but never
// paints.

void CKTPScrollBarCtrl::RedrawAfterChange(BOOL bRedraw) {
  if (!bRedraw || !::IsWindow(m_hWnd)) return;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
}

LRESULT CKTPScrollBarCtrl::OnSetScrollInfo(WPARAM wParam, LPARAM lParam) {
  // FALSE replaces the caller's redraw flag, which would let the system control paint its own bar;
  // the flag is honoured afterwards by RedrawAfterChange.
  const LRESULT lResult = DefWindowProc(SBM_SETSCROLLINFO, FALSE, lParam);
  RedrawAfterChange(wParam != FALSE);
  return lResult;
}

LRESULT CKTPScrollBarCtrl::OnGetScrollInfo(WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = DefWindowProc(SBM_GETSCROLLINFO, wParam, lParam);
  auto* pInfo = reinterpret_cast<SCROLLINFO*>(lParam);
  // Only a thumb drag has a position under the thumb; during an arrow or
  // page press the system's own answer stands.
  if (lResult && pInfo != nullptr && (pInfo->fMask & SIF_TRACKPOS) && m_pTrack != nullptr &&
      m_pTrack->draggingThumb)
    pInfo->nTrackPos = m_pTrack->newPosition;
  return lResult;
}

LRESULT CKTPScrollBarCtrl::OnSetPos(WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = DefWindowProc(SBM_SETPOS, wParam, FALSE);
  RedrawAfterChange(lParam != FALSE);
  return lResult;
}

LRESULT CKTPScrollBarCtrl::OnSetRange(WPARAM wParam, LPARAM lParam) {
  // Nothing is repainted: the new range shows at the next draw, and a press before that picks it
  // up through UpdateLayout.
  return DefWindowProc(SBM_SETRANGE, wParam, lParam);
}

LRESULT CKTPScrollBarCtrl::OnSetRangeRedraw(WPARAM wParam, LPARAM lParam) {
  // Sent on as SBM_SETRANGE, not as the message received, because the redrawing form would make
  // the system control paint.
  const LRESULT lResult = DefWindowProc(SBM_SETRANGE, wParam, lParam);
  RedrawAfterChange(TRUE);
  return lResult;
}

LRESULT CKTPScrollBarCtrl::OnEnableArrows(WPARAM wParam, LPARAM lParam) {
  // The system control draws its arrows here; ours paints over them at once.
  const LRESULT lResult = DefWindowProc(SBM_ENABLE_ARROWS, wParam, lParam);
  RedrawAfterChange(TRUE);
  return lResult;
}

void CKTPScrollBarCtrl::OnSetFocus(CWnd*) {
  // Swallowed: the system control would start its caret blinking over ours.
}

void CKTPScrollBarCtrl::OnContextMenu(CWnd*, CPoint) {
  Default();
  InvalidateScroll();
}

void CKTPScrollBarCtrl::OnSysColorChange() {
  Default();
  // Colours are refreshed before the metrics, because the painter copies its colours during
  // RefreshMetrics and would otherwise keep the old ones.
  KTPColorManager()->RefreshColors(TRUE);
  RefreshMetrics();
  InvalidateScroll();
}

// ---------------------------------------------------------------------------
// The command bars' variant.

CKTPCommandBarScrollBarCtrl::CKTPCommandBarScrollBarCtrl() { KTPPaintManagerAddRef(); }

CKTPCommandBarScrollBarCtrl::~CKTPCommandBarScrollBarCtrl() { KTPPaintManagerRelease(); }

CKTPScrollBarPaintManager* CKTPCommandBarScrollBarCtrl::GetScrollPainter() {
  // Looked up at every call and never stored, so a change of paint manager takes effect at the
  // next draw. m_pCommandBars is not owned: it must be reset before the command bars go away.
  CKTPPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : KTPPaintManager();
  CKTPScrollBarPaintManager* pPainter = pPaintManager ? pPaintManager->GetScrollBarPaintManager() : nullptr;
  // A look without a scroll-bar painter still gets a bar drawn.
  return pPainter ? pPainter : m_pPainter;
}

// The track bar skin object.
#include "toolkit/skin/controls/ranges/KTPSkinObjectTrackBar.h"

#include <windowsx.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"

// Paints a track bar in the control's place, while the control keeps the values, the dragging and
// the rectangles of channel and thumb. DrawTrackBar works from back to front: background, focus,
// tics, channel, selection, thumb, with custom draw notifications to the parent in between.
// CalcLayout has to run before the tics and the selection, which read m_rcChannel and
// m_dwLayoutStyle. Positions are worked out as if the bar were horizontal, and FillBar swaps the
// axes for a vertical one. Mouse messages update at most the hot thumb and then go on to the
// control.
IMPLEMENT_DYNCREATE(CKTPSkinObjectTrackBar, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectTrackBar, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectTrackBar::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectTrackBar::OnPrintClientMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectTrackBar::OnEraseBkgndMessage)
  ON_MESSAGE(TBM_SETTICFREQ, &CKTPSkinObjectTrackBar::OnSetTicFreq)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPSkinObjectTrackBar::OnDefaultMessage)
  ON_MESSAGE(WM_LBUTTONUP, &CKTPSkinObjectTrackBar::OnDefaultMessage)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPSkinObjectTrackBar::OnMouseMoveMessage)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPSkinObjectTrackBar::OnMouseLeaveMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kPartTrack = 1;
constexpr int kPartTrackVert = 2;
constexpr int kPartThumb = 3;
constexpr int kPartThumbBottom = 4;
constexpr int kPartThumbTop = 5;
constexpr int kPartThumbVert = 6;
constexpr int kPartThumbLeft = 7;
constexpr int kPartThumbRight = 8;
constexpr int kPartTics = 9;
constexpr int kPartTicsVert = 10;
constexpr int kPropColor = 204;

constexpr int kStateNormal = 1;
constexpr int kStateHot = 2;
constexpr int kStatePressed = 3;
constexpr int kStateFocused = 4;
constexpr int kStateDisabled = 5;

}  // namespace

CKTPSkinObjectTrackBar::CKTPSkinObjectTrackBar() { m_strClassName = L"TRACKBAR"; }

// h is the thumb's length across the channel and is changed in place, w its half width, kept odd
// by the | 1. A length of 22 gives w = 11. With a selection range at 100% h then grows by 22 / 9 =
// 2 to 24, or, if the length is fixed, w follows from h instead: 20 gives 180 / 20 = 9.
void CKTPSkinObjectTrackBar::CalcThumbSize(DWORD dwStyle, int& h, int& w) {
  CKTPDpi* pDpi = KTPDpiHelper();
  h = std::max(h, 2 * ::GetSystemMetrics(SM_CXEDGE));
  w = (h / 2) | 1;
  if (dwStyle & TBS_ENABLESELRANGE) {
    if (dwStyle & TBS_FIXEDLENGTH)
      w = ((h * 9) / pDpi->ScaleX(20)) | 1;
    else
      h += (2 * w) / pDpi->ScaleY(9);
  }
}

void CKTPSkinObjectTrackBar::CalcLayout() {
  CKTPDpi* pDpi = KTPDpiHelper();
  const DWORD dwStyle = GetStyle();
  const BOOL bVertical = (dwStyle & TBS_VERT) != 0;
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  // A vertical bar is turned on its side, so from here on left to right is the direction of travel
  // and bottom is the thickness.
  if (bVertical) rc.SetRect(rc.top, rc.left, rc.bottom, rc.right);

  int w = 0;
  int h = 0;
  if (dwStyle & TBS_FIXEDLENGTH) {
    h = static_cast<int>(::SendMessageW(m_hWnd, TBM_GETTHUMBLENGTH, 0, 0));
  } else {
    h = ::GetSystemMetrics(SM_CYHSCROLL) * 4 / 3;
    // The usual length does not fit a thin control: a scroll bar height of 17 gives 17 * 4 / 3 =
    // 22, and in a control 20 thick with edges of 2 it becomes 20 - 6 = 14.
    if (2 * ::GetSystemMetrics(SM_CXEDGE) < h && rc.bottom < h) {
      h = rc.bottom - 3 * ::GetSystemMetrics(SM_CYEDGE);
      if (dwStyle & TBS_ENABLESELRANGE) h = h * 3 / 4;
      CalcThumbSize(dwStyle, h, w);
    }
  }
  CalcThumbSize(dwStyle, h, w);

  // Tics above the thumb need room, 3 + 2 + 3 = 8 pixels at 100%, which moves the thumb band down.
  if ((dwStyle & (TBS_TOP | TBS_BOTH)) && !(dwStyle & TBS_NOTICKS))
    rc.top += pDpi->ScaleY(3) + pDpi->ScaleY(2) + pDpi->ScaleY(3);
  rc.top += pDpi->ScaleY(2);
  rc.bottom = rc.top + h;
  // Both ends are drawn in by the half width, so the thumb stays inside the control at either end.
  // A client of 200 by 30 with w = 11 and h = 22 and no tics above gives a band from 13 to 187 by
  // 2 to 24 at 100%.
  rc.left += pDpi->ScaleX(2) + w;
  rc.right -= pDpi->ScaleX(2) + w;

  // This is the band the thumb's centre travels, not the groove that DrawTrackBar gets from
  // TBM_GETCHANNELRECT.
  m_rcChannel = rc;
  m_nThumbHalfWidth = w;
  m_nThumbLength = h;
  m_nChannelLength = std::max(1, static_cast<int>(rc.right - rc.left));
  m_dwLayoutStyle = dwStyle;
}

// Maps a value to its place along the band; CalcLayout must have run. With a band from 13 to 187
// and a range of 0 to 100, the value 50 gives 13 + 87 = 100, as MulDiv rounds 86.5 up, and 100
// gives 186, the last pixel.
int CKTPSkinObjectTrackBar::TicToPixel(int nValue) const {
  const int nMin = static_cast<int>(::SendMessageW(m_hWnd, TBM_GETRANGEMIN, 0, 0));
  const int nMax = static_cast<int>(::SendMessageW(m_hWnd, TBM_GETRANGEMAX, 0, 0));
  // An empty range would make the divisor 0.
  if (nMin == nMax) return m_rcChannel.left;
  const int nLength = std::max(1, static_cast<int>(m_rcChannel.right - m_rcChannel.left));
  // A value below the range lands past the end, where nothing shows.
  const int nOffset = nValue - nMin < 0 ? INT_MAX : nValue - nMin;
  return m_rcChannel.left + ::MulDiv(nOffset, nLength - 1, nMax - nMin);
}

void CKTPSkinObjectTrackBar::FillBar(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr) {
  // Callers pass x along the bar and y across it; this swap is what makes one set of drawing code
  // serve both directions.
  if (m_dwLayoutStyle & TBS_VERT) {
    std::swap(x, y);
    std::swap(cx, cy);
  }
  pDC->FillSolidRect(x, y, cx, cy, clr);
}

void CKTPSkinObjectTrackBar::DrawTic(CDC* pDC, int x, int y, int d, COLORREF clr) {
  CKTPDpi* pDpi = KTPDpiHelper();
  // Above the channel the bar grows upwards from y.
  if (d < 0) y -= pDpi->ScaleY(3);
  FillBar(pDC, x, y, pDpi->ScaleX(1), pDpi->ScaleY(3), clr);
}

// The sign of d tells the side, 1 below and -1 above at 100%, and y is the row of the tics next to
// the thumb band.
void CKTPSkinObjectTrackBar::DrawTics(CDC* pDC, int d, int y) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const BOOL bVertical = (m_dwLayoutStyle & TBS_VERT) != 0;
  CKTPSkinManagerClass* pClass = GetSkinClass();
  const COLORREF clrDefault = GetColor(COLOR_BTNTEXT);
  const COLORREF clr =
      pClass ? pClass->GetThemeColor(bVertical ? kPartTicsVert : kPartTics, 1, kPropColor, clrDefault) : clrDefault;

  // The end tics are drawn twice, one pixel apart: one pixel longer.
  DrawTic(pDC, m_rcChannel.left, y, d, clr);
  DrawTic(pDC, m_rcChannel.left, y + d, d, clr);
  DrawTic(pDC, m_rcChannel.right - 1, y, d, clr);
  DrawTic(pDC, m_rcChannel.right - 1, y + d, d, clr);

  const auto* pTics = reinterpret_cast<const DWORD*>(::SendMessageW(m_hWnd, TBM_GETPTICS, 0, 0));
  // The count includes the two end tics, which the array leaves out and which are already drawn.
  // With fewer than two the loop does not run.
  const int nCount = static_cast<int>(::SendMessageW(m_hWnd, TBM_GETNUMTICS, 0, 0)) - 2;
  if (m_nTicFreq != 0 && pTics) {
    for (int i = 0; i < nCount; ++i) {
      // Only every m_nTicFreq-th tic is drawn, counted from 1: a frequency of 5 takes the entries
      // 4, 9 and 14. The test for 0 above keeps the remainder from dividing by zero.
      if ((i + 1) % m_nTicFreq == 0) DrawTic(pDC, TicToPixel(static_cast<int>(pTics[i])), y, d, clr);
    }
  }

  int nStart = 0, nEnd = 0;
  if (!GetSelection(nStart, nEnd)) return;
  const COLORREF clrMarker = GetColor(COLOR_BTNTEXT);
  const int p = TicToPixel(std::max(nStart, 0));
  const int q = TicToPixel(std::max(nEnd, 0));
  // Three columns of 3, 2 and 1 pixels at 100% form a small triangle at each end of the selection.
  // The tallest column stands on the selected value and the others step outwards, to the left of
  // the start and to the right of the end.
  for (int k = 0; k < 3; ++k) {
    const int yColumn = d > 0 ? y + k : y - pDpi->ScaleY(3);
    const int cy = pDpi->ScaleY(3 - k);
    FillBar(pDC, p - k, yColumn, pDpi->ScaleX(1), cy, clrMarker);
    FillBar(pDC, q + k, yColumn, pDpi->ScaleX(1), cy, clrMarker);
  }
}

BOOL CKTPSkinObjectTrackBar::GetSelection(int& nStart, int& nEnd) const {
  if (!(m_dwLayoutStyle & TBS_ENABLESELRANGE)) return FALSE;
  nStart = static_cast<int>(::SendMessageW(m_hWnd, TBM_GETSELSTART, 0, 0));
  nEnd = static_cast<int>(::SendMessageW(m_hWnd, TBM_GETSELEND, 0, 0));
  const int nMin = static_cast<int>(::SendMessageW(m_hWnd, TBM_GETRANGEMIN, 0, 0));
  // An empty or reversed selection counts as none, as does one that ends before the range begins.
  return nStart < nEnd && nMin <= nEnd;
}

void CKTPSkinObjectTrackBar::DrawSelection(CDC* pDC, const CRect& rcChannel) {
  // The control shows its selection inside the channel, which the skin's
  // channel has covered: without this a selection of a track bar without
  // tics would not show at all.
  int nStart = 0, nEnd = 0;
  if (!GetSelection(nStart, nEnd)) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const BOOL bVertical = (m_dwLayoutStyle & TBS_VERT) != 0;
  CRect rc = rcChannel;
  // Turned to horizontal because FillBar turns it back.
  if (bVertical) rc.SetRect(rc.top, rc.left, rc.bottom, rc.right);
  const int nInset = pDpi->ScaleY(2);
  // A channel with no room between the insets gets no selection: at 100% one 4 high is skipped,
  // one 10 high gets a bar of 6.
  if (rc.Height() <= 2 * nInset) return;
  const int p = TicToPixel(std::max(nStart, 0));
  const int q = TicToPixel(std::max(nEnd, 0));
  // The + 1 takes in the pixel of the end value.
  FillBar(pDC, p, rc.top + nInset, q - p + 1, rc.Height() - 2 * nInset, GetColor(COLOR_HIGHLIGHT));
}

LRESULT CKTPSkinObjectTrackBar::NotifyCustomDraw(HDC hDC, DWORD dwStage, DWORD_PTR dwItemSpec) {
  const HWND hParent = ::GetParent(m_hWnd);
  // 0 is CDRF_DODEFAULT, so without a parent the painting goes on with no item or postpaint
  // notifications.
  if (!hParent) return 0;
  NMCUSTOMDRAW nmcd{};
  nmcd.hdr.hwndFrom = m_hWnd;
  nmcd.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  nmcd.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
  nmcd.dwDrawStage = dwStage;
  nmcd.hdc = hDC;
  nmcd.dwItemSpec = dwItemSpec;
  return ::SendMessageW(hParent, WM_NOTIFY, nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&nmcd));
}

BOOL CKTPSkinObjectTrackBar::IsFocusShown() const {
  if (::GetFocus() != m_hWnd) return FALSE;
  // Windows hides focus marks until the keyboard is used; the flag says whether they are hidden
  // now.
  return !(::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

int CKTPSkinObjectTrackBar::GetThumbPart() const {
  const DWORD dwStyle = GetStyle();
  if (dwStyle & TBS_VERT) {
    // TBS_BOTH is tested first because it may be combined with TBS_TOP or TBS_LEFT and wins.
    // Bottom and right have no bit of their own and are what remains.
    if (dwStyle & TBS_BOTH) return kPartThumbVert;
    return (dwStyle & TBS_LEFT) ? kPartThumbLeft : kPartThumbRight;
  }
  if (dwStyle & TBS_BOTH) return kPartThumb;
  return (dwStyle & TBS_TOP) ? kPartThumbTop : kPartThumbBottom;
}

int CKTPSkinObjectTrackBar::GetThumbState() const {
  // A drag shows pressed and a shown focus wins over hot; disabled over all.
  int nState = m_bHotThumb ? kStateHot : kStateNormal;
  // The control holds the mouse capture while the thumb is dragged, so the capture stands for a
  // press.
  if (::GetCapture() == m_hWnd)
    nState = kStatePressed;
  else if (IsFocusShown())
    nState = kStateFocused;
  if (!::IsWindowEnabled(m_hWnd)) nState = kStateDisabled;
  return nState;
}

void CKTPSkinObjectTrackBar::DrawTrackBar(CDC* pDC) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  const HWND hWnd = m_hWnd;
  CKTPBufferDC buffer(pDC->m_hDC, rc);
  const HDC hDC = buffer.m_hDC;

  const LRESULT lPrePaint = NotifyCustomDraw(hDC, CDDS_PREPAINT, 0);
  // The parent runs its own code in the notification and may destroy the window; the buffer then
  // has nowhere to go.
  if (!::IsWindow(hWnd)) {
    buffer.Discard();
    return;
  }
  const BOOL bItems = (lPrePaint & CDRF_NOTIFYITEMDRAW) != 0;

  if (!FillBackground(&buffer, &rc, WM_CTLCOLORSTATIC)) buffer.FillSolidRect(&rc, GetColor(COLOR_BTNFACE));
  if (IsFocusShown()) {
    // DrawFocusRect makes its pattern from the colours of the DC, so they are set beforehand.
    buffer.SetBkColor(GetColor(COLOR_BTNHIGHLIGHT));
    buffer.SetTextColor(GetColor(COLOR_BTNTEXT));
    ::DrawFocusRect(hDC, &rc);
  }

  CalcLayout();
  const DWORD dwStyle = m_dwLayoutStyle;
  const BOOL bVertical = (dwStyle & TBS_VERT) != 0;
  CKTPSkinManagerClass* pClass = GetSkinClass();

  if (bItems) NotifyCustomDraw(hDC, CDDS_ITEMPREPAINT, TBCD_TICS);
  if (!(dwStyle & TBS_NOTICKS)) {
    const DWORD dwSides = dwStyle & (TBS_TOP | TBS_BOTH);
    // No side bit means tics below only, TBS_TOP alone above only, and TBS_BOTH, with or without
    // TBS_TOP, passes both tests.
    if (dwSides != TBS_TOP) DrawTics(&buffer, pDpi->ScaleX(1), m_rcChannel.bottom + pDpi->ScaleY(1));
    if (dwSides) DrawTics(&buffer, -pDpi->ScaleX(1), m_rcChannel.top - pDpi->ScaleY(1));
  }
  if (bItems) {
    NotifyCustomDraw(hDC, CDDS_ITEMPOSTPAINT, TBCD_TICS);
    NotifyCustomDraw(hDC, CDDS_ITEMPREPAINT, TBCD_CHANNEL);
  }

  CRect rcChannel;
  ::SendMessageW(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&rcChannel));
  // The control reports a vertical channel in horizontal orientation; an
  // answer already in the window's orientation (taller than wide) is kept.
  if (bVertical && rcChannel.Width() > rcChannel.Height())
    rcChannel.SetRect(rcChannel.top, rcChannel.left, rcChannel.bottom, rcChannel.right);
  if (pClass) pClass->DrawThemeBackground(&buffer, bVertical ? kPartTrackVert : kPartTrack, 1, &rcChannel);
  // Must follow the channel, which would otherwise cover it, and come before the thumb, which lies
  // on top.
  DrawSelection(&buffer, rcChannel);

  if (bItems) {
    NotifyCustomDraw(hDC, CDDS_ITEMPOSTPAINT, TBCD_CHANNEL);
    NotifyCustomDraw(hDC, CDDS_ITEMPREPAINT, TBCD_THUMB);
  }
  if (!(dwStyle & TBS_NOTHUMB)) {
    CRect rcThumb;
    ::SendMessageW(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rcThumb));
    if (pClass) pClass->DrawThemeBackground(&buffer, GetThumbPart(), GetThumbState(), &rcThumb);
  }
  if (bItems) NotifyCustomDraw(hDC, CDDS_ITEMPOSTPAINT, TBCD_THUMB);
  if (lPrePaint & CDRF_NOTIFYPOSTPAINT) NotifyCustomDraw(hDC, CDDS_POSTPAINT, 0);
  // Any of the later notifications may have destroyed the window as well.
  if (!::IsWindow(hWnd)) buffer.Discard();
}

void CKTPSkinObjectTrackBar::UpdateHotThumb(CPoint point) {
  CRect rcThumb;
  ::SendMessageW(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rcThumb));
  const BOOL bHot = rcThumb.PtInRect(point);
  // Repaints only when the mouse enters or leaves the thumb, not at each move.
  if (bHot == m_bHotThumb) return;
  m_bHotThumb = bHot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // The leave message comes only on request, and without it a thumb left quickly would stay hot.
  if (bHot) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectTrackBar::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  DrawTrackBar(&dc);
  return 0;
}

LRESULT CKTPSkinObjectTrackBar::OnPrintClientMessage(WPARAM wParam, LPARAM lParam) {
  if ((lParam & PRF_CLIENT) && wParam && IsDrawingEnabled()) {
    DrawTrackBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectTrackBar::OnEraseBkgndMessage(WPARAM wParam, LPARAM /*lParam*/) {
  if (IsDrawingEnabled()) return TRUE;
  return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
}

LRESULT CKTPSkinObjectTrackBar::OnSetTicFreq(WPARAM wParam, LPARAM /*lParam*/) {
  // The control has no message to read the frequency back, so a copy is kept for DrawTics.
  m_nTicFreq = static_cast<int>(wParam);
  return Default();
}

// An entry in this map ends the search for a handler, so button messages go directly to the
// control and not to a handler of the base class.
LRESULT CKTPSkinObjectTrackBar::OnDefaultMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) { return Default(); }

LRESULT CKTPSkinObjectTrackBar::OnMouseMoveMessage(WPARAM /*wParam*/, LPARAM lParam) {
  UpdateHotThumb(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  // Passed on even after the hot test, since the control moves the thumb during a drag.
  return Default();
}

LRESULT CKTPSkinObjectTrackBar::OnMouseLeaveMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  UpdateHotThumb(CPoint(-1, -1));
  return Default();
}

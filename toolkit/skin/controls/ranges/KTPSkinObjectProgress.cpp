// The progress bar skin object.
#include "toolkit/skin/controls/ranges/KTPSkinObjectProgress.h"

#include <commctrl.h>

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"

// Paints a progress bar from the skin's class and runs the animation of marquee bars itself.
// DrawProgress asks the control for range and position at each paint, so this class adds only the
// marquee offset and delay as state. GetChunkMetrics gives DrawProgress and MarqueeStep the same
// block sizes. PBM_SETMARQUEE starts a timer, each tick moves the offset through MarqueeStep, and
// the invalidation there leads back to DrawProgress. UpdateStaticEdge adds or removes the window's
// edge as the skin goes off or on.
IMPLEMENT_DYNCREATE(CKTPSkinObjectProgress, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectProgress, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectProgress::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectProgress::OnPrintClientMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectProgress::OnEraseBkgndMessage)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectProgress::OnCreateMessage)
  ON_MESSAGE(PBM_SETPOS, &CKTPSkinObjectProgress::OnSetPos)
  ON_MESSAGE(PBM_STEPIT, &CKTPSkinObjectProgress::OnStepIt)
  ON_MESSAGE(PBM_SETMARQUEE, &CKTPSkinObjectProgress::OnSetMarquee)
  ON_MESSAGE(WM_TIMER, &CKTPSkinObjectProgress::OnTimerMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kPartBar = 1;
constexpr int kPartBarVert = 2;
constexpr int kPartChunk = 3;
constexpr int kPartChunkVert = 4;
constexpr int kPropSizingMargins = 3601;
constexpr int kPropChunkSize = 2411;
constexpr int kPropSpaceSize = 2412;
constexpr int kMaxSkinStep = 0x7FFF;
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

}  // namespace

CKTPSkinObjectProgress::CKTPSkinObjectProgress() { m_strClassName = L"PROGRESS"; }

// Sizes from the skin are unscaled and are brought to the current DPI here. rcInner depends on the
// margins alone, not on nReference, so a caller may fetch it first and derive the reference from
// it.
void CKTPSkinObjectProgress::GetChunkMetrics(const CRect& rcClient, CRect& rcInner, int nReference, int& nChunk,
                                             int& nSpace, BOOL& bSmooth) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPSkinManagerClass* pClass = GetSkinClass();
  const BOOL bVertical = (GetStyle() & PBS_VERTICAL) != 0;
  rcInner = rcClient;
  if (pClass) {
    // The margins are stored left, right, top, bottom.
    const CRect rcMargins = pClass->GetThemeRect(bVertical ? kPartBarVert : kPartBar, 0, kPropSizingMargins);
    // Negative margins count as 0. Margins larger than the bar turn rcInner inside out, which the
    // painting treats as nothing to fill.
    auto margin = [](LONG n) { return static_cast<int>(std::clamp<LONG>(n, 0, kMaxSkinStep)); };
    rcInner.left += pDpi->ScaleX(margin(rcMargins.left));
    rcInner.right -= pDpi->ScaleX(margin(rcMargins.top));
    rcInner.top += pDpi->ScaleY(margin(rcMargins.right));
    rcInner.bottom -= pDpi->ScaleY(margin(rcMargins.bottom));
  }
  // Two thirds of the reference, taken back to unscaled units because the result is scaled again
  // below: a thickness of 20 at 100% gives 40 / 3 = 13.
  const int nDefaultChunk = pDpi->UnscaleX(nReference * 2 / 3);
  const int nSkinChunk = pClass ? pClass->GetThemeInt(0, 0, kPropChunkSize, nDefaultChunk) : nDefaultChunk;
  const int nSkinSpace = pClass ? pClass->GetThemeInt(0, 0, kPropSpaceSize, 2) : 2;
  // A chunk of 1 without space means a solid bar. The test needs the unscaled values, since
  // scaling may turn the 1 into 2.
  bSmooth = nSkinChunk == 1 && nSkinSpace == 0;
  // Chunk and space are the steps of the painting and their sum a divisor:
  // whatever the skin says, a chunk of a pixel or more, a space of none or
  // more, and neither so large that a sum of positions overflows.
  nChunk = std::max(pDpi->ScaleX(std::clamp(nSkinChunk, 0, kMaxSkinStep)), pDpi->ScaleX(1));
  nSpace = pDpi->ScaleX(std::clamp(nSkinSpace, 0, kMaxSkinStep));
  // DrawProgress divides by nChunk + nSpace, so the chunk must not be 0 even if scaling rounds it
  // down.
  if (nChunk <= 0) nChunk = 1;
}

void CKTPSkinObjectProgress::DrawProgress(CDC* pDC) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  CKTPBufferDC buffer(pDC->m_hDC, rc);
  buffer.FillSolidRect(&rc, GetColor(COLOR_BTNFACE));
  CKTPSkinManagerClass* pClass = GetSkinClass();
  const BOOL bVertical = (GetStyle() & PBS_VERTICAL) != 0;
  if (pClass) pClass->DrawThemeBackground(&buffer, bVertical ? kPartBarVert : kPartBar, 0, &rc);
  auto drawChunk = [&](const CRect& rcChunk, int nPart) {
    // Clipping can leave a block without width or turned inside out; skipping it here spares the
    // loops below a test of their own.
    if (pClass && !rcChunk.IsRectEmpty()) pClass->DrawThemeBackground(&buffer, nPart, 0, &rcChunk);
  };

  CRect rcInner;
  int nChunk = 0;
  int nSpace = 0;
  BOOL bSmooth = FALSE;
  if (IsMarquee()) {
    CRect rcProbe;
    // The default chunk follows the inner height, which is known only once the margins are off, so
    // the first call merely fetches rcProbe.
    GetChunkMetrics(rc, rcProbe, 0, nChunk, nSpace, bSmooth);
    GetChunkMetrics(rc, rcInner, rcProbe.Height(), nChunk, nSpace, bSmooth);
    const int nPart = bVertical ? kPartChunkVert : kPartChunk;
    int x = rcInner.left + m_nMarqueePos;
    if (bSmooth) {
      // The five blocks merge into one run of 5 * 8 = 40 pixels at 100%. With an inner area from 0
      // to 100 and x at 80 the run ends at 120: the 20 pixels too many are drawn from 0 to 20, the
      // rest from 80 to 100.
      nChunk = KTPDpiHelper()->ScaleX(8);
      const int nEnd = x + 5 * nChunk;
      if (nEnd > rcInner.right) drawChunk(CRect(rcInner.left, rcInner.top, rcInner.left + (nEnd - rcInner.right),
                                                rcInner.bottom), nPart);
      drawChunk(CRect(x, rcInner.top, std::min(nEnd, static_cast<int>(rcInner.right)), rcInner.bottom), nPart);
    } else {
      // A block is cut at the right edge and the next one starts again at the left. An inner area
      // from 0 to 100, chunk 13, space 2 and x at 60 give 60-73, 75-88, 90-100, 0-13 and 15-28.
      for (int i = 0; i < 5; ++i) {
        if (x >= rcInner.right) x = rcInner.left;
        const int nRight = std::min(x + nChunk, static_cast<int>(rcInner.right));
        drawChunk(CRect(x, rcInner.top, nRight, rcInner.bottom), nPart);
        x = nRight + nSpace;
      }
    }
    return;
  }

  GetChunkMetrics(rc, rcInner, bVertical ? rc.Width() : rc.Height(), nChunk, nSpace, bSmooth);
  PBRANGE range{};
  ::SendMessageW(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const int nPos = static_cast<int>(::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0));
  const int nLength = bVertical ? rcInner.Height() : rcInner.Width();
  // An empty range gives -1: nothing is filled.
  const int nFilled = ::MulDiv(nLength, nPos - range.iLow, range.iHigh - range.iLow);
  if (bSmooth) {
    CRect rcFill = rcInner;
    if (bVertical)
      rcFill.top = rcFill.bottom - nFilled;
    else
      rcFill.right = rcFill.left + nFilled;
    drawChunk(rcFill, bVertical ? kPartChunkVert : kPartChunk);
    return;
  }
  // Rounds up, so a step just begun shows its block: chunk 13 and space 2 make a step of 15, and
  // 50 filled pixels give (49 + 15) / 15 = 4 blocks, 45 give 3. The first test also catches the -1
  // of an empty range.
  const int nCount = nFilled <= 0 ? 0 : (nFilled - 1 + nSpace + nChunk) / (nSpace + nChunk);
  if (bVertical) {
    int y = rcInner.bottom;
    for (int i = 0; i < nCount && y > rc.top; ++i) {
      const int nTop = std::max(y - nChunk, static_cast<int>(rc.top) + 1);
      drawChunk(CRect(rcInner.left, nTop, rcInner.right, y), kPartChunkVert);
      y = nTop - nSpace;
    }
  } else {
    int x = rcInner.left;
    for (int i = 0; i < nCount && x < rc.right; ++i) {
      // The limit is the client edge less one pixel, not rcInner.right, so a last block that was
      // rounded up may run into the margin.
      const int nRight = std::min(x + nChunk, static_cast<int>(rc.right) - 1);
      drawChunk(CRect(x, rcInner.top, nRight, rcInner.bottom), kPartChunk);
      x = nRight + nSpace;
    }
  }
}

void CKTPSkinObjectProgress::MarqueeStep(int n) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  CRect rcInner;
  int nChunk = 0;
  int nSpace = 0;
  BOOL bSmooth = FALSE;
  GetChunkMetrics(rc, rcInner, 0, nChunk, nSpace, bSmooth);
  GetChunkMetrics(rc, rcInner, rcInner.Height(), nChunk, nSpace, bSmooth);
  // The same width as in DrawProgress, so that a step matches the painted blocks; a solid bar
  // moves 8 pixels a step at 100%.
  if (bSmooth) nChunk = KTPDpiHelper()->ScaleX(8);
  m_nMarqueePos += n * (nChunk + nSpace);
  // A block past the end goes on from the start; a step longer than the
  // bar wraps as often as it passes the end, so the position stays in it.
  if (m_nMarqueePos > rcInner.right) {
    const int nWidth = rcInner.Width();
    m_nMarqueePos = nWidth > 0 ? rcInner.left + (m_nMarqueePos - rcInner.right) % nWidth : 0;
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// bWantEdge must be exactly TRUE or FALSE, as it is compared with a value of 0 or 1.
// SWP_FRAMECHANGED is needed after the style change, or the old non-client area would stay.
void CKTPSkinObjectProgress::UpdateStaticEdge(BOOL bWantEdge) {
  const BOOL bHasEdge = (GetExStyle() & WS_EX_STATICEDGE) != 0;
  if (bHasEdge == bWantEdge) return;
  LONG_PTR lExStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
  lExStyle = bWantEdge ? (lExStyle | WS_EX_STATICEDGE) : (lExStyle & ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, lExStyle);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
}

void CKTPSkinObjectProgress::OnSkinChanged(BOOL bPrevState, BOOL bNewState) {
  CKTPSkinObjectFrame::OnSkinChanged(bPrevState, bNewState);
  BOOL bWantEdge = FALSE;
  // With the skin off the edge returns only when the visual styles are inactive too, that is in
  // the classic look.
  if (!bNewState) {
    CKTPWinThemeWrapper theme;
    bWantEdge = !theme.IsThemeActive();
  }
  UpdateStaticEdge(bWantEdge);
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectProgress::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  DrawProgress(&dc);
  return 0;
}

LRESULT CKTPSkinObjectProgress::OnPrintClientMessage(WPARAM wParam, LPARAM lParam) {
  if ((lParam & PRF_CLIENT) && wParam && IsDrawingEnabled()) {
    DrawProgress(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectProgress::OnEraseBkgndMessage(WPARAM wParam, LPARAM /*lParam*/) {
  // DrawProgress covers the whole client area, so erasing first would only flicker.
  if (IsDrawingEnabled()) return TRUE;
  return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
}

LRESULT CKTPSkinObjectProgress::OnCreateMessage(WPARAM /*wParam*/, LPARAM lParam) {
  if (OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)) == -1) return -1;
  if (m_pManager && m_pManager->IsEnabled() && GetSchema()) UpdateStaticEdge(FALSE);
  return 0;
}

LRESULT CKTPSkinObjectProgress::OnSetPos(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // The control must store the position first, because the repaint reads it back with PBM_GETPOS.
  // Default may have destroyed the window, hence the test.
  const LRESULT lResult = Default();
  if (::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return lResult;
}

LRESULT CKTPSkinObjectProgress::OnStepIt(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsMarquee()) return Default();
  MarqueeStep(1);
  return 1;
}

LRESULT CKTPSkinObjectProgress::OnSetMarquee(WPARAM wParam, LPARAM lParam) {
  m_nMarqueePos = 0;
  m_nMarqueeDelay = 0;
  if (!IsMarquee()) return Default();
  ::KillTimer(m_hWnd, kMarqueeTimer);
  // The old timer is gone by now, so a call with wParam 0 leaves the bar standing. The control
  // does not get the message and starts no animation of its own beside this one.
  if (wParam && lParam > 0) {
    m_nMarqueeDelay = static_cast<int>(lParam);
    ::SetTimer(m_hWnd, kMarqueeTimer, static_cast<UINT>(lParam), nullptr);
  }
  return 1;
}

LRESULT CKTPSkinObjectProgress::OnTimerMessage(WPARAM wParam, LPARAM /*lParam*/) {
  if (wParam != kMarqueeTimer || !IsMarquee()) return Default();
  // Short delays move two steps a tick: a delay of 30 gives 2, one of 51 or more gives 1.
  MarqueeStep(m_nMarqueeDelay < 51 ? 2 : 1);
  return 0;
}

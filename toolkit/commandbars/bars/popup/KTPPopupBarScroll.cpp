// Scrolling of a popup bar taller than its room: the controls from the first
// shown index are stacked down (or up to the end index), the rest hide with
// ktpHideScroll, and arrows at the top and bottom move the window of shown
// controls one at a time on their timers.

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {
// Shows a tall popup bar through a window of control indexes, from m_nScrollFirst up to but not
// including m_nScrollEnd. LayoutScroll settles the size and then fills in one of two directions:
// FillScrollDown keeps the first index and works out the end, FillScrollUp keeps the end and works
// out the first. OnScrollTimer moves one of the two by a single step and lays out again from that
// side. Both fills may adjust the index they were given, so it has to be read again afterwards.
int ArrowHeight() { return KTPDpiHelper()->ScaleY(16); }

// Puts the control's top at y, keeping its column and height.
void PlaceAt(CKTPControl* pControl, int y) {
  CRect rc = pControl->GetRect();
  rc.OffsetRect(0, y - rc.top);
  pControl->SetRect(rc);
}
}  // namespace

// An empty size means "as before": the window's client area, or the last size used when there is
// no window or it is empty.
void CKTPPopupBar::LayoutScroll(CSize sz, BOOL bDown) {
  if (sz.cx <= 0 || sz.cy <= 0) {
    CRect rcWindow;
    if (GetSafeHwnd() && ::GetClientRect(m_hWnd, &rcWindow) && !rcWindow.IsRectEmpty())
      sz = rcWindow.Size();
    else
      sz = m_szScroll;
  }
  if (sz.cx <= 0 || sz.cy <= 0) return;
  m_szScroll = sz;
  // Both arrows start empty, since each fill sets only those it needs.
  m_scrollDown.rc.SetRectEmpty();
  m_scrollUp.rc.SetRectEmpty();
  CRect rcBorders = GetBorders();
  const CRect rcClient(CPoint(0, 0), sz);
  if (bDown)
    FillScrollDown(rcClient, rcBorders);
  else
    FillScrollUp(rcClient, rcBorders);
}

void CKTPPopupBar::FillScrollDown(const CRect& rcClient, const CRect& rcBorders) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const int nCount = m_pControls->GetCount();
  const int nArrow = ArrowHeight();
  // An up arrow for one hidden control would take the room that control could use. Stepping up
  // from 2 therefore lands on 0, not 1.
  if (m_nScrollFirst == 1) m_nScrollFirst = 0;
  if (m_nScrollFirst < 0 || m_nScrollFirst >= nCount) m_nScrollFirst = 0;

  int y = rcClient.top + rcBorders.top;
  if (m_nScrollFirst != 0) {
    m_scrollUp.rc = CRect(rcBorders.left, y, rcClient.right - rcBorders.right, y + nArrow);
    y += nArrow;
  }
  // Room for the down arrow is kept back before it is known whether one is needed. With a client
  // height of 200, a border of 2 and an arrow of 16, controls must end by 182.
  const int nLimit = rcClient.bottom - rcBorders.bottom - nArrow;
  for (int i = 0; i < m_nScrollFirst; ++i)
    if (CKTPControl* pControl = m_pControls->GetAt(i)) pControl->SetHideFlags(pControl->GetHideFlags() | ktpHideScroll);

  m_nScrollEnd = nCount;
  BOOL bPlaced = FALSE;
  for (int i = m_nScrollFirst; i < nCount; ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (!pControl) continue;
    // Cleared before the visibility test, or a control scrolled out earlier would never come back.
    pControl->SetHideFlags(pControl->GetHideFlags() & ~ktpHideScroll);
    if (!pControl->IsVisible()) continue;
    int nSeparator = 0;
    if (bPlaced && pControl->GetBeginGroup() && pPaintManager)
      nSeparator = pPaintManager->DrawBarSeparator(nullptr, this, pControl, FALSE).cy;
    const int nHeight = pControl->GetRect().Height();
    // The first control is placed even if it is too tall, so the window is not left empty. With a
    // limit of 182, y at 160, a separator of 3 and a height of 22 reach 185, and the control
    // becomes the end index.
    if (bPlaced && y + nSeparator + nHeight > nLimit) {
      m_nScrollEnd = i;
      break;
    }
    PlaceAt(pControl, y + nSeparator);
    y += nSeparator + nHeight;
    bPlaced = TRUE;
  }
  for (int i = m_nScrollEnd; i < nCount; ++i)
    if (CKTPControl* pControl = m_pControls->GetAt(i)) pControl->SetHideFlags(pControl->GetHideFlags() | ktpHideScroll);
  if (m_nScrollEnd < nCount)
    m_scrollDown.rc = CRect(rcBorders.left, rcClient.bottom - rcBorders.bottom - nArrow,
                            rcClient.right - rcBorders.right, rcClient.bottom - rcBorders.bottom);
}

void CKTPPopupBar::FillScrollUp(const CRect& rcClient, const CRect& rcBorders) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const int nCount = m_pControls->GetCount();
  const int nArrow = ArrowHeight();
  // The mirror of the rule in FillScrollDown: of 10 controls, an end of 9 becomes 10, and the last
  // control takes the arrow's place.
  if (m_nScrollEnd == nCount - 1) m_nScrollEnd = nCount;
  if (m_nScrollEnd <= 0 || m_nScrollEnd > nCount) m_nScrollEnd = nCount;

  int y = rcClient.bottom - rcBorders.bottom;
  if (m_nScrollEnd < nCount) {
    m_scrollDown.rc = CRect(rcBorders.left, y - nArrow, rcClient.right - rcBorders.right, y);
    y -= nArrow;
  }
  const int nLimit = rcClient.top + rcBorders.top + nArrow;
  for (int i = m_nScrollEnd; i < nCount; ++i)
    if (CKTPControl* pControl = m_pControls->GetAt(i)) pControl->SetHideFlags(pControl->GetHideFlags() | ktpHideScroll);

  m_nScrollFirst = 0;
  CKTPControl* pBelow = nullptr;  // the control placed last, just below
  for (int i = m_nScrollEnd - 1; i >= 0; --i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (!pControl) continue;
    pControl->SetHideFlags(pControl->GetHideFlags() & ~ktpHideScroll);
    if (!pControl->IsVisible()) continue;
    int nSeparator = 0;
    // Going upwards, the separator belongs to the control already placed below, because a group's
    // line is drawn above its first control.
    if (pBelow && pBelow->GetBeginGroup() && pPaintManager)
      nSeparator = pPaintManager->DrawBarSeparator(nullptr, this, pBelow, FALSE).cy;
    const int nHeight = pControl->GetRect().Height();
    // With a limit of 18 and y at 40, a separator of 3 and a height of 22 would put the top at 15,
    // so the window starts at the next index.
    if (pBelow && y - nSeparator - nHeight < nLimit) {
      m_nScrollFirst = i + 1;
      break;
    }
    y -= nSeparator + nHeight;
    PlaceAt(pControl, y);
    pBelow = pControl;
  }
  if (m_nScrollFirst == 0) {
    // Everything up to the top fits: lay out from the top so no gap stays.
    m_scrollDown.rc.SetRectEmpty();
    // This also works out m_nScrollEnd again, so the end may differ from the one the caller set.
    FillScrollDown(rcClient, rcBorders);
    return;
  }
  for (int i = 0; i < m_nScrollFirst; ++i)
    if (CKTPControl* pControl = m_pControls->GetAt(i)) pControl->SetHideFlags(pControl->GetHideFlags() | ktpHideScroll);
  m_scrollUp.rc = CRect(rcBorders.left, rcClient.top + rcBorders.top, rcClient.right - rcBorders.right,
                        rcClient.top + rcBorders.top + nArrow);
}

BOOL CKTPPopupBar::OnScrollTimer(UINT nTimer) {
  CScrollArrow& arrow = nTimer == KTP_TIMER_POPUP_SCROLL_DOWN ? m_scrollDown : m_scrollUp;
  const int nCount = m_pControls->GetCount();
  BOOL bMoved = FALSE;
  // Scrolling down moves the end and fills upwards, so the newly shown control stands whole at the
  // bottom; scrolling up does the opposite.
  if (m_bScrolling && nTimer == KTP_TIMER_POPUP_SCROLL_DOWN && m_nScrollEnd < nCount) {
    ++m_nScrollEnd;
    LayoutScroll(CSize(0, 0), FALSE);
    bMoved = TRUE;
  } else if (m_bScrolling && nTimer == KTP_TIMER_POPUP_SCROLL_UP && m_nScrollFirst > 0) {
    --m_nScrollFirst;
    LayoutScroll(CSize(0, 0), TRUE);
    bMoved = TRUE;
  }
  // Tested after the layout, which may have moved the index on to the very end; the timer then
  // stops at this tick.
  const BOOL bAtEnd =
      nTimer == KTP_TIMER_POPUP_SCROLL_DOWN ? m_nScrollEnd >= nCount : m_nScrollFirst <= 0;
  if ((bAtEnd || !m_bScrolling) && arrow.bRunning) {
    if (GetSafeHwnd()) ::KillTimer(m_hWnd, arrow.nTimer);
    arrow.bRunning = FALSE;
  }
  if (bMoved && GetSafeHwnd()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return bMoved;
}

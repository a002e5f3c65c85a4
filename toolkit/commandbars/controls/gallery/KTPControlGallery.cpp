// CKTPControlGallery: layout, sizes, scrolling, drawing, hit testing,
// finding, tooltips and what it saves.
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"

#include <algorithm>
#include <cmath>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"

IMPLEMENT_SERIAL(CKTPControlGallery, CKTPControlPopup, VERSIONABLE_SCHEMA | 44)

namespace {
// Saved margins beyond this are refused as damaged data (96-DPI pixels).
constexpr int kMaxMargin = 4096;
// "Resizable" is schema 24 and later.
constexpr int kResizableSchema = 23;
}  // namespace

CKTPControlGallery::CKTPControlGallery() {
  CKTPDpi* pDpi = KTPDpiHelper();
  m_controlType = ktpControlGallery;
  // Sizes are given for 96 DPI and scaled: 120 by 60 becomes 180 by 90 at 144 DPI.
  m_nWidth = pDpi->ScaleX(120);
  m_nHeight = pDpi->ScaleY(60);
  // Its item tooltips show in a popup bar whatever the owner's options say.
  m_dwFlags = 0x40;
  m_layout.vertical = TRUE;
}

// The animation's timer lives on the bar, which may be gone by now; the
// bar ignores a tick nobody asked for.
CKTPControlGallery::~CKTPControlGallery() = default;

// A ribbon group that runs out of room collapses its gallery to the large
// size: it then stands as a large button that opens the gallery, unless a
// style of its own overrides the size the group gave it.
BOOL CKTPControlGallery::IsShowAsButton() const {
  // Icon-only always makes a button. Caption-below does so when the container asks for it, or when
  // the control's style and the ribbon size agree on it. In button form the items are neither laid
  // out nor hit.
  const int nStyle = GetStyle();
  return m_buttonContainerStyle == ktpButtonIconAndCaptionBelow || nStyle == ktpButtonIcon ||
         (nStyle == ktpButtonIconAndCaptionBelow && GetRibbonSize() == ktpButtonIconAndCaptionBelow);
}

CKTPControlGalleryItems* CKTPControlGallery::GetItems() const {
  // The items belong to the action, not to the control, so they change with SetAction and can be
  // null. Callers test the result or the item count first.
  return CKTPControlGalleryItems::FromAction(m_pAction);
}

int CKTPControlGallery::GetItemCount() const {
  CKTPControlGalleryItems* pItems = GetItems();
  return pItems ? pItems->GetItemCount() : 0;
}

CString CKTPControlGallery::GetItemCaption(int nIndex) const {
  CKTPControlGalleryItems* pItems = GetItems();
  CKTPControlGalleryItem* pItem = pItems ? pItems->GetItem(nIndex) : nullptr;
  return pItem ? pItem->GetCaption() : CString();
}

BOOL CKTPControlGallery::IsItemChecked(CKTPControlGalleryItem* pItem) const {
  // Matched by id, not by index or pointer, so the mark survives a rebuilt list, and items sharing
  // an id are marked together.
  return pItem && pItem->GetID() == m_nChecked;
}

void CKTPControlGallery::SetCheckedItem(int nId) {
  if (m_nChecked == nId) return;
  m_nChecked = nId;
  RedrawParent(FALSE);
}

BOOL CKTPControlGallery::IsFocused() const {
  if (IsShowAsButton()) return FALSE;
  return GetSelected();
}

// --- Layout ---

BOOL CKTPControlGallery::HasFollowingControl() const {
  if (!m_pParent || m_pParent->GetType() != ktpBarTypePopup || !m_pControls) return FALSE;
  // The search may come back round to an earlier control. Only an index above this one means that
  // something follows.
  return m_pControls->GetNext(m_nIndex, 1, FALSE) > m_nIndex;
}

BOOL CKTPControlGallery::HasBottomSeparator() const { return !m_bShowBorders && HasFollowingControl(); }

int CKTPControlGallery::GetScrollBarWidth() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return 0;
  // With a command bar of its own the gallery shows the narrow button column of the gallery
  // painter, otherwise an ordinary scroll bar. Draw and ComputeLayout make the same choice, and
  // the three must stay in step.
  if (m_pCommandBar) {
    CKTPControlGalleryPaintManager* pPainter = pPaintManager->GetGalleryPaintManager();
    return pPainter ? pPainter->m_cxScrollWidth : 0;
  }
  CKTPScrollBarPaintManager* pScroll = pPaintManager->GetScrollBarPaintManager();
  return pScroll ? pScroll->m_cxVScroll : ::GetSystemMetrics(SM_CXVSCROLL);
}

CRect CKTPControlGallery::GetBorders() const {
  // The rectangle holds four widths, not a position. With borders on, a scroll bar of 17 and
  // margins of 2, left, top and bottom are 3 and right is 1 + 17 + 2 = 20.
  CRect rc(0, 0, 0, 0);
  if (m_bShowBorders) rc.SetRect(1, 1, 1, 1);
  if (m_bShowScrollBar) rc.right += GetScrollBarWidth();
  if (!m_bShowBorders && HasFollowingControl()) rc.bottom = KTPDpiHelper()->ScaleY(2);
  rc.left += m_rcMargin.left;
  rc.top += m_rcMargin.top;
  rc.right += m_rcMargin.right;
  rc.bottom += m_rcMargin.bottom;
  return rc;
}

// The area the items show in, in the same coordinates as m_rcControl. Scrolling does not move it.
CRect CKTPControlGallery::GetItemsRect() const {
  const CRect rcBorders = GetBorders();
  CRect rc = m_rcControl;
  rc.left += rcBorders.left;
  rc.top += rcBorders.top;
  rc.right -= rcBorders.right;
  rc.bottom -= rcBorders.bottom;
  return rc;
}

// Places the items from left to right in rows, with each shown label on a line of its own. The
// rectangles are stored unscrolled, starting at the area's top left, and drawing and hit testing
// subtract the scroll position. The row starts are recorded for FindFirstPositionBelow.
void CKTPControlGallery::RepositionItems() {
  CKTPControlGalleryItems* pItems = GetItems();
  const int nCount = pItems ? pItems->GetItemCount() : 0;
  // One position per item, hidden labels included, so an index means the same item in both lists.
  m_arrPositions.SetSize(nCount);
  m_arrRowStarts.RemoveAll();
  m_nTotalHeight = 0;
  if (nCount == 0) return;

  const CRect rcArea = GetItemsRect();
  const int nLabelGap = KTPDpiHelper()->ScaleY(1);
  int x = rcArea.left;
  int y = rcArea.top;
  int nRowHeight = 0;
  BOOL bNewRow = TRUE;
  for (int i = 0; i < nCount; ++i) {
    GALLERYITEM_POSITION& pos = m_arrPositions[i];
    CKTPControlGalleryItem* pItem = pItems->GetItem(i);
    pos.pItem = pItem;
    pos.bBeginRow = 0;
    if (!pItem->IsLabel()) {
      CSize sz = pItem->GetSize();
      // A width of 0 asks for the full width of the area.
      if (sz.cx == 0) sz.cx = rcArea.Width();
      // The first item after the start or after a label is placed without the width test, so an
      // item wider than the area gets its row without leaving an empty one above it.
      if (bNewRow) {
        pos.bBeginRow = 1;
      } else if (x + sz.cx > rcArea.right) {
        // In an area 100 wide with items of 40 by 20, the third would end at 120, so it starts a
        // new row at y = 20.
        y += nRowHeight;
        nRowHeight = 0;
        x = rcArea.left;
        pos.bBeginRow = 1;
      }
      ::SetRect(&pos.rcItem, x, y, x + sz.cx, y + sz.cy);
      // A row is as high as its tallest item, and the next row starts below that.
      nRowHeight = std::max(nRowHeight, static_cast<int>(sz.cy));
      x += sz.cx;
      bNewRow = FALSE;
    } else if (!m_bShowLabels) {
      // Takes no room; kept where the next row would start so that the
      // positions stay in order for the row search.
      ::SetRect(&pos.rcItem, rcArea.left, y + nRowHeight, rcArea.left, y + nRowHeight);
    } else {
      const CSize sz = pItem->GetSize();
      ::SetRect(&pos.rcItem, rcArea.left, y + nRowHeight, rcArea.right, y + nRowHeight + sz.cy);
      // The label starts below the row in progress, and the items after it start below the label.
      // A hidden label does not break the row.
      pos.bBeginRow = 1;
      y = pos.rcItem.bottom + nLabelGap;
      nRowHeight = 0;
      x = rcArea.left;
      bNewRow = TRUE;
    }
    if (pos.bBeginRow) m_arrRowStarts.Add(i);
  }
  // Measured from the area's top. Three items of 40 by 20 in a width of 100 make two rows: 20 + 20
  // = 40.
  m_nTotalHeight = y + nRowHeight - rcArea.top;
}

int CKTPControlGallery::FindFirstPositionBelow(int nY) const {
  // The last row whose top is at or above nY: the rows before it end at or
  // above its top, so no item of theirs reaches below nY.
  INT_PTR lo = 0, hi = m_arrRowStarts.GetSize();
  // Rows before lo start at or above nY, and rows from hi on start below it. This relies on row
  // tops never decreasing from one row to the next.
  while (lo < hi) {
    const INT_PTR mid = lo + (hi - lo) / 2;
    if (m_arrPositions[m_arrRowStarts[mid]].rcItem.top <= nY)
      lo = mid + 1;
    else
      hi = mid;
  }
  // With row tops 0, 20 and 40 and nY = 25, lo ends at 2 and the row at 20 is returned. Above the
  // first row the search starts at item 0.
  return lo == 0 ? 0 : m_arrRowStarts[lo - 1];
}

void CKTPControlGallery::Reposition() {
  if (!m_pParent || IsShowAsButton()) return;
  // Laid out without the scroll bar first. Only when the items overflow is the bar shown and
  // everything laid out again, because the bar narrows the area and can add rows.
  if (m_bScrollBarAuto) {
    m_bShowScrollBar = FALSE;
    RepositionItems();
    if (m_nTotalHeight > GetItemsRect().Height()) {
      m_bShowScrollBar = TRUE;
      RepositionItems();
    }
  } else {
    RepositionItems();
  }
  const int nMax = GetMaxScrollPos();
  // A smaller content or a larger control can leave the position past the end. When everything
  // fits, nMax is negative and the position becomes 0.
  if (m_nScrollPos > nMax) m_nScrollPos = std::max(0, nMax);
  UpdateScrollBar();
}

int CKTPControlGallery::GetMaxScrollPos() const {
  const CRect rcBorders = GetBorders();
  // Content height less visible height: 200 of items with borders of 1 and 1 in a control 102 high
  // gives 200 + 2 - 102 = 100. The result is negative when all items fit, so callers must clamp
  // it.
  return m_nTotalHeight + rcBorders.top + rcBorders.bottom + m_rcControl.top - m_rcControl.bottom;
}

void CKTPControlGallery::SetRect(CRect rcControl) {
  // Setting the same rectangle again costs no new layout.
  if (m_rcControl == rcControl) return;
  m_rcControl = rcControl;
  Reposition();
}

void CKTPControlGallery::SetAction(CKTPControlAction* pAction) {
  CKTPControlPopup::SetAction(pAction);
  // The items come with the action, so their positions must be worked out anew.
  Reposition();
}

void CKTPControlGallery::OnItemsChanged() {
  // The selection is an index into the old list and would now point at another item.
  m_nSelected = -1;
  m_nScrollPos = 0;
  if (m_bAnimating) StopAnimation();
  // The positions point at items that may be about to go.
  m_arrPositions.RemoveAll();
  m_arrRowStarts.RemoveAll();
  m_nTotalHeight = 0;
  Reposition();
  if (m_bPreview) {
    // Cleared before the site is told, so a handler that changes the items again does not cause a
    // second cancel.
    m_bPreview = FALSE;
    NotifySite(KTP_GN_PREVIEWCANCEL);
  }
  RedrawParent(FALSE);
}

void CKTPControlGallery::UpdateScrollBar() { UpdateLayout(); }

// --- Sizes ---

CSize CKTPControlGallery::GetSize(CDC* pDC) {
  if (IsShowAsButton()) {
    const int nWidth = m_nWidth, nHeight = m_nHeight;
    // The base class works out the button's size with the gallery's own width and height out of
    // the way. Both are put back afterwards, for when the gallery is shown inline again.
    m_nWidth = m_nHeight = 0;
    const CSize sz = CKTPControlPopup::GetSize(pDC);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return sz;
  }
  int cx = m_nWidth;
  // A resizable gallery never asks for less than its minimum width, even if a smaller one is
  // stored.
  if (m_nResizable && GetItemCount() > 0) cx = std::max(cx, GetCustomizeMinWidth());
  return CSize(cx, m_nHeight);
}

int CKTPControlGallery::GetCustomizeMinWidth() const {
  CKTPControlGalleryItems* pItems = GetItems();
  if (!m_pParent || !pItems || pItems->GetItemCount() == 0) return 0;
  if (auto* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, m_pParent)) {
    CKTPControlPopup* pOwner = pPopupBar->GetControlPopup();
    // In a popup opened by another gallery, the list may not become narrower than the gallery it
    // opened from.
    if (pOwner && pOwner->GetType() == ktpControlGallery) return pOwner->GetWidth();
  }
  const CRect rcBorders = GetBorders();
  // Here the borders are added after the lower limit is applied. At 96 DPI an item 10 wide with
  // borders of 1 and 18 gives 16 + 19 = 35.
  return std::max(static_cast<int>(pItems->GetItemSize().cx), KTPDpiHelper()->ScaleX(16)) + rcBorders.left +
         rcBorders.right;
}

int CKTPControlGallery::GetCustomizeMinHeight() const {
  CKTPControlGalleryItems* pItems = GetItems();
  if (!m_pParent || !pItems || pItems->GetItemCount() == 0) return 0;
  const CRect rcBorders = GetBorders();
  // Unlike for the width, the lower limit covers the borders too: an item 20 high with borders of
  // 2 gives 32 at 96 DPI, not 34.
  return std::max<int>(KTPDpiHelper()->ScaleY(32), pItems->GetItemSize().cy + rcBorders.top + rcBorders.bottom);
}

BOOL CKTPControlGallery::IsCustomizeResizeAllow() const {
  if (IsShowAsButton() || GetItemCount() == 0) return 0;
  // Returns the resize flags themselves, not just TRUE, so a caller can tell width from height.
  return m_nResizable;
}

void CKTPControlGallery::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  if (IsShowAsButton()) {
    CKTPControlPopup::AdjustExcludeRect(rc, bVertical);
    return;
  }
  // The full gallery opens over the inline one.
  const int x = m_rcControl.left - KTPDpiHelper()->ScaleX(1);
  // The rectangle has no area, so the popup keeps clear of nothing and can cover the gallery.
  rc.SetRect(x, m_rcControl.top, x, m_rcControl.top);
}

// --- Drawing ---

void CKTPControlGallery::FillControl(CDC* pDC, CRect rcControl) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPControlGalleryPaintManager* pPainter = pPaintManager ? pPaintManager->GetGalleryPaintManager() : nullptr;
  if (pPainter) pPainter->FillControl(pDC, this, rcControl);
}

void CKTPControlGallery::Draw(CDC* pDC) {
  if (IsShowAsButton()) {
    CKTPControlPopup::Draw(pDC);
    return;
  }
  FillControl(pDC, m_rcControl);
  DrawItems(pDC);
  if (!m_bShowScrollBar) return;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return;
  if (m_pCommandBar) {
    if (CKTPControlGalleryPaintManager* pPainter = pPaintManager->GetGalleryPaintManager())
      pPainter->DrawScrollBar(pDC, this);
  } else if (CKTPScrollBarPaintManager* pScroll = pPaintManager->GetScrollBarPaintManager()) {
    pScroll->DrawScrollBar(pDC, this);
  }
}

void CKTPControlGallery::DrawItems(CDC* pDC) {
  CKTPControlGalleryItems* pItems = GetItems();
  if (!pItems || m_arrPositions.GetSize() == 0) return;
  const CRect rcArea = GetItemsRect();
  if (rcArea.IsRectEmpty()) return;

  // Clip to the item area (logical coordinates: the viewport origin the
  // bar may have moved is followed).
  const int nSaved = pDC->SaveDC();
  pDC->IntersectClipRect(&rcArea);
  // The items' text font, selected once for the page (the painter leaves a
  // font the DC holds already where it is).
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) pDC->SelectObject(pPaintManager->GetRegularFont());

  const BOOL bControlEnabled = GetEnabled();
  const INT_PTR nCount = m_arrPositions.GetSize();
  // Adding the scroll position turns a visible y into a stored one: with the area's top at 10 and
  // a scroll position of 40, the search looks for the row at 50.
  for (INT_PTR i = FindFirstPositionBelow(rcArea.top + m_nScrollPos); i < nCount; ++i) {
    const GALLERYITEM_POSITION& pos = m_arrPositions[i];
    CRect rcItem(pos.rcItem);
    rcItem.OffsetRect(0, -m_nScrollPos);
    // In a row of mixed heights the shorter items may already be scrolled out while a taller
    // neighbour still shows.
    if (rcItem.bottom <= rcArea.top) continue;
    // Tops never decrease along the list, so nothing after this item can be visible.
    if (rcItem.top >= rcArea.bottom) break;
    // Hidden labels have empty rectangles and are passed over here.
    if (rcItem.IsRectEmpty()) continue;
    CKTPControlGalleryItem* pItem = pos.pItem;
    const BOOL bEnabled = pItem->GetEnabled() && bControlEnabled;
    const BOOL bSelected = static_cast<int>(i) == m_nSelected && !m_bHideSelection;
    const BOOL bPressed = bSelected && m_bItemPressed;
    const BOOL bChecked = IsItemChecked(pItem);
    // The item list is asked first. When it returns TRUE it has done the drawing, and the item's
    // own is left out.
    if (!pItems->PreDrawItem(pDC, this, pItem, rcItem, bEnabled, bSelected, bPressed, bChecked))
      pItem->Draw(pDC, this, rcItem, bEnabled, bSelected, bPressed, bChecked);
  }
  pDC->RestoreDC(nSaved);
}

CRect CKTPControlGallery::GetItemDrawRect(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_arrPositions.GetSize()) return CRect(0, 0, 0, 0);
  CRect rc(m_arrPositions[nIndex].rcItem);
  rc.OffsetRect(0, -m_nScrollPos);
  CRect rcResult;
  // Cut to the item area. The result is empty for an item scrolled out of view, so RedrawItem then
  // does nothing.
  rcResult.IntersectRect(rc, GetItemsRect());
  return rcResult;
}

void CKTPControlGallery::RedrawItem(int nIndex, BOOL bAnimate) {
  if (!m_pParent || !IsVisible()) return;
  const CRect rc = GetItemDrawRect(nIndex);
  if (!rc.IsRectEmpty()) m_pParent->Redraw(rc, bAnimate);
}

// --- Hit test ---

int CKTPControlGallery::HitTestItem(CPoint point, LPRECT pRect) const {
  if (!GetEnabled() || IsShowAsButton()) return -1;
  const CRect rcArea = GetItemsRect();
  const INT_PTR nCount = m_arrPositions.GetSize();
  for (INT_PTR i = FindFirstPositionBelow(point.y + m_nScrollPos); i < nCount; ++i) {
    const GALLERYITEM_POSITION& pos = m_arrPositions[i];
    // A disabled item is passed over as if it were not there, so it is neither selected nor given
    // a tooltip.
    if (pos.pItem && !pos.pItem->GetEnabled()) continue;
    CRect rcItem(pos.rcItem);
    rcItem.OffsetRect(0, -m_nScrollPos);
    if (rcItem.top >= rcArea.bottom) return -1;
    if (!rcItem.PtInRect(point)) continue;
    if (pRect) *pRect = rcItem;
    // A label ends the search without a hit, although pRect has been filled by then. Callers must
    // go by the index.
    return pos.pItem && pos.pItem->IsLabel() ? -1 : static_cast<int>(i);
  }
  return -1;
}

// --- Scrolling ---

void CKTPControlGallery::StopAnimation() {
  m_bAnimating = FALSE;
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->KillTimer(KTP_SCROLLBAR_ANIMATION_TIMER);
}

void CKTPControlGallery::ScrollTo(int nPosition) {
  // The lower limit is applied last because the maximum is negative when everything fits.
  nPosition = std::max(0, std::min(nPosition, GetMaxScrollPos()));
  BOOL bForce = FALSE;
  if (m_bAnimating) {
    StopAnimation();
    // The stopped animation leaves the gallery part of the way. Forcing the update lays it out and
    // paints it even if the requested position is where it stopped.
    bForce = TRUE;
  }
  if (nPosition == m_nScrollPos && !bForce) return;
  m_nScrollPos = nPosition;
  Reposition();
  UpdateScrollBar();
  RedrawParent(FALSE);
}

void CKTPControlGallery::EnsureVisible(int nIndex) {
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return;
  if (nIndex < 0 || nIndex >= GetItemCount() || nIndex >= m_arrPositions.GetSize()) return;
  const CRect rcArea = GetItemsRect();
  const CRect rcUnscrolled(m_arrPositions[nIndex].rcItem);
  CRect rcItem = rcUnscrolled;
  rcItem.OffsetRect(0, -m_nScrollPos);
  int nPosition;
  if (rcItem.top < rcArea.top) {
    // Brings the item's top to the top of the area.
    nPosition = rcUnscrolled.top - rcArea.top;
    if (m_bShowLabels) {
      // Bring the group's label along when it fits with the item.
      const int nReach = rcArea.Height() - rcUnscrolled.Height();
      // Looks back for the label heading the item. In an area 100 high an item of 20 leaves 80, so
      // a label starting up to 80 above it is brought into view too, and one further up is
      // ignored.
      for (int i = nIndex - 1; i >= 0; --i) {
        const GALLERYITEM_POSITION& pos = m_arrPositions[i];
        const int nDistance = rcUnscrolled.top - pos.rcItem.top;
        if (pos.pItem && pos.pItem->IsLabel()) {
          if (nDistance <= nReach) nPosition = pos.rcItem.top - rcArea.top;
          break;
        }
        if (nDistance > nReach) break;
      }
    }
  } else if (rcItem.bottom > rcArea.bottom) {
    // Scrolls just far enough to show the whole item: an item bottom of 150 and an area bottom of
    // 110 give position 40.
    nPosition = rcUnscrolled.bottom - rcArea.bottom;
  } else {
    return;
  }
  ScrollTo(nPosition);
}

int CKTPControlGallery::ScrollToItem(int nIndex) {
  if (nIndex < 0 || nIndex >= m_arrPositions.GetSize()) return -1;
  ScrollTo(m_arrPositions[nIndex].rcItem.top);
  return 0;
}

void CKTPControlGallery::ExecuteScroll(int nCommand, int nPosition) {
  CKTPControlGalleryItems* pItems = GetItems();
  if (!pItems) return;
  // During an animation, steps count from its target, so quick clicks add up: moving towards 20
  // with items 20 high, another line down aims at 40.
  const int nCurrent = m_bAnimating ? m_nAnimationTarget : m_nScrollPos;
  const int nItemHeight = pItems->GetItemSize().cy;
  const int nPage = GetItemsRect().Height();
  int nTarget = nCurrent;
  switch (nCommand) {
    case SB_LINEUP: nTarget = nCurrent - nItemHeight; break;
    case SB_LINEDOWN: nTarget = nCurrent + nItemHeight; break;
    case SB_PAGEUP: nTarget = nCurrent - nPage; break;
    case SB_PAGEDOWN: nTarget = nCurrent + nPage; break;
    case SB_THUMBTRACK: nTarget = nPosition; break;
    case SB_TOP: nTarget = 0; break;
    // Deliberately past the end; the clamping below brings it back to the last position.
    case SB_BOTTOM: nTarget = m_nTotalHeight; break;
    default: break;
  }
  // SB_ENDSCROLL is listed although it moves nothing. Its target equals the current one, so it
  // returns below and lets a running animation finish, where ScrollTo would stop the animation and
  // jump.
  const BOOL bAnimate =
      m_pCommandBar && (nCommand == SB_LINEUP || nCommand == SB_LINEDOWN || nCommand == SB_ENDSCROLL);
  if (!bAnimate || !m_pParent || !m_pParent->GetSafeHwnd()) {
    ScrollTo(nTarget);
    return;
  }
  nTarget = std::max(0, std::min(nTarget, GetMaxScrollPos()));
  if (nTarget == nCurrent) return;
  m_bAnimating = TRUE;
  m_nAnimationTarget = nTarget;
  const double dDivisor = m_nRepeatPeriod <= 200 ? 3.0 : 8.0;
  // The step is fixed for the whole run and measured from where the gallery really stands. For 60
  // pixels a divisor of 3 gives steps of 20 and three moves. A divisor of 8 gives 7.5, cut to 7 a
  // tick, and nine moves.
  double dStep = (nTarget - m_nScrollPos) / dDivisor;
  // Less than a pixel a tick still moves.
  if (dStep > -1.0 && dStep < 1.0) dStep = dStep < 0 ? -1.0 : 1.0;
  m_dAnimationStep = dStep;
  m_pParent->SetTimer(KTP_SCROLLBAR_ANIMATION_TIMER, 40, nullptr);
  // The first move is made at once, so the click is answered without waiting 40 ms for the timer.
  OnAnimationTick();
}

void CKTPControlGallery::OnAnimationTick() {
  // While more than one step remains, a whole step is taken. Otherwise the position is set to the
  // target exactly, so it cannot overshoot and rounding leaves no remainder.
  if (std::abs(m_nAnimationTarget - m_nScrollPos) > std::abs(m_dAnimationStep)) {
    m_nScrollPos += static_cast<int>(m_dAnimationStep);
  } else {
    m_nScrollPos = m_nAnimationTarget;
    StopAnimation();
  }
  Reposition();
  UpdateScrollBar();
  RedrawParent(FALSE);
  // Paints now, so each step is seen even when other messages keep the queue busy.
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->UpdateWindow();
}

BOOL CKTPControlGallery::IsScrollButtonEnabled(int nPart) const {
  if (!GetEnabled()) return FALSE;
  // An ordinary scroll bar keeps its arrows enabled. Only the button column greys them at either
  // end.
  if (!m_pCommandBar) return TRUE;
  if (nPart == ScrollHitFirstArrow) return m_nScrollPos > 0;
  if (nPart == ScrollHitSecondArrow) return m_nScrollPos < GetMaxScrollPos();
  return TRUE;
}

int CKTPControlGallery::GetPressedScrollPart() const {
  // A part counts as pressed only while m_pTrack is set; otherwise the hot part is merely under
  // the mouse.
  return m_pTrack ? m_layout.hotPart : 0;
}

CWnd* CKTPControlGallery::GetOwnerWindow() { return m_pParent; }
BOOL CKTPControlGallery::IsScrollEnabled() { return GetEnabled(); }

CKTPScrollBarPaintManager* CKTPControlGallery::GetScrollPainter() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetScrollBarPaintManager() : nullptr;
}

void CKTPControlGallery::GetScrollRect(CRect& rc) {
  if (!m_bShowScrollBar) {
    rc.SetRectEmpty();
    return;
  }
  rc = m_rcControl;
  // A strip at the right edge: in a control from 0 to 200 with a bar of 17 it runs from 183 to
  // 200, or from 182 to 199 inside a border. It must match the room GetBorders sets aside, with
  // the right margin lying between items and bar.
  rc.left = rc.right - GetScrollBarWidth();
  if (m_bShowBorders) {
    rc.OffsetRect(-1, 0);
    rc.DeflateRect(0, 1);
  } else if (HasFollowingControl()) {
    rc.bottom -= KTPDpiHelper()->ScaleY(2);
  }
}

void CKTPControlGallery::QueryScrollInfo(SCROLLINFO* pInfo) {
  const CRect rcBorders = GetBorders();
  pInfo->nMin = 0;
  // The range includes its last value, hence the 1. With 200 of items and a page of 100, nMax is
  // 199 and the last position is 199 - 100 + 1 = 100, as GetMaxScrollPos gives.
  pInfo->nMax = std::max(0, m_nTotalHeight - 1);
  pInfo->nPage = static_cast<UINT>(std::max<int>(0, m_rcControl.Height() - rcBorders.top - rcBorders.bottom));
  pInfo->nPos = m_nScrollPos;
}

void CKTPControlGallery::InvalidateScroll() { RedrawParent(FALSE); }

void CKTPControlGallery::ComputeLayout(const CRect& rcBar, KTPScrollBarLayout* pLayout, const SCROLLINFO& si) {
  if (!m_pCommandBar) {
    CKTPScrollBase::ComputeLayout(rcBar, pLayout, si);
    return;
  }
  if (!pLayout) return;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPControlGalleryPaintManager* pPainter = pPaintManager ? pPaintManager->GetGalleryPaintManager() : nullptr;
  const int cyUp = pPainter ? pPainter->m_cyScrollUp : 19;
  const int cyDown = pPainter ? pPainter->m_cyScrollDown : 19;
  KTPScrollBarLayout& l = *pLayout;
  l.vertical = TRUE;
  l.barRect = rcBar;
  l.barStart = rcBar.top;
  l.barEnd = rcBar.bottom;
  l.crossStart = rcBar.left;
  l.crossEnd = rcBar.right;
  // The arrows are stacked at the top with the popup button below them, not set at opposite ends.
  // With a bar top of 0 and heights of 19, the second arrow starts at 19 and popupStart is 37.
  l.firstArrowEnd = rcBar.top + cyUp;
  l.secondArrowStart = l.firstArrowEnd;
  // HitTest reports the popup zone for points past popupStart.
  l.popupStart = l.secondArrowStart + cyDown - 1;
  l.trackStart = l.firstArrowEnd;
  // There is no track and no thumb, so their lengths are zero and the position moves only through
  // the buttons or the wheel of commands sent to ExecuteScroll.
  l.freeTrack = 0;
  l.thumbLength = 0;
  l.thumbStart = l.thumbEnd = l.secondArrowStart;
  l.minPos = si.nMin;
  l.maxPos = si.nMax;
  // The page size is unsigned and is capped so that it cannot turn negative as an int.
  l.pageSize = si.nPage <= 0x7FFFFFFFu ? static_cast<int>(si.nPage) : 0x7FFFFFFF;
  l.position = si.nPos;
}

// --- Finding ---

int CKTPControlGallery::FindItem(int nStart, LPCWSTR lpszText, BOOL bExact) const {
  const int nCount = GetItemCount();
  if (nCount == 0 || !lpszText || !*lpszText) return -1;
  CKTPControlGalleryItems* pItems = GetItems();
  const int nLength = static_cast<int>(wcslen(lpszText));
  // The search starts after nStart and wraps, trying nStart itself last: with 5 items and nStart =
  // 3 the order is 4, 0, 1, 2, 3. A start of -1 begins at item 0.
  int nIndex = nStart + 1;
  if (nIndex >= nCount || nIndex < 0) nIndex = 0;
  for (int n = 0; n < nCount; ++n, nIndex = (nIndex + 1) % nCount) {
    const CString strCaption = pItems->GetItem(nIndex)->GetCaption();
    // An exact search compares the whole caption, otherwise its beginning is enough, and neither
    // minds case. The length test must come first, as the comparison reads nLength characters of
    // the caption.
    if (bExact) {
      if (strCaption.CompareNoCase(lpszText) == 0) return nIndex;
    } else if (strCaption.GetLength() >= nLength &&
               ::CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, strCaption, nLength, lpszText, nLength) ==
                   CSTR_EQUAL) {
      return nIndex;
    }
  }
  return -1;
}

// --- Tooltips ---

INT_PTR CKTPControlGallery::OnToolHitTest(CPoint point, TOOLINFOW* pTI) {
  CKTPControlGalleryItems* pItems = GetItems();
  // -1 means that the gallery offers no item tooltips in this state, while 0 below means that the
  // point is on no usable item.
  if (IsShowAsButton() || !pItems) return -1;
  CRect rcItem;
  const int nIndex = HitTestItem(point, &rcItem);
  CKTPControlGalleryItem* pItem = pItems->GetItem(nIndex);
  if (!pItem || !pTI) return 0;
  const int nImage = pItem->GetImageIndex();
  // The tool is known by its image index when it has one, else by its id.
  const INT_PTR nTool = nImage < 0 ? pItem->GetID() : nImage;
  CKTPToolTipContext::FillInToolInfo(pTI, m_pParent ? m_pParent->GetSafeHwnd() : nullptr, rcItem,
                                     static_cast<UINT_PTR>(nTool), pItem->GetToolTip(), pItem->GetToolTip(),
                                     pItem->GetDescription(), pItems->GetImageManager());
  return nTool;
}

// --- Saved state ---

void CKTPControlGallery::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPControlPopup::DoPropExchange(pPX);
  PX_Bool(pPX, L"ShowLabels", m_bShowLabels, TRUE);
  PX_Bool(pPX, L"ShowBorders", m_bShowBorders, TRUE);
  PX_Bool(pPX, L"ShowScrollBar", m_bShowScrollBar, TRUE);
  // Exchanged through a copy, so a loaded margin reaches the member only after it has been limited
  // below.
  RECT rcMargin = m_rcMargin;
  PX_DPI_Rect(pPX, L"GalleryMargin", rcMargin, RECT{0, 0, 0, 0});
  if (pPX->GetSchema() > kResizableSchema) {
    long nResizable = m_nResizable;
    PX_Long(pPX, L"Resizable", nResizable, 0);
    // Bits other than the two resize flags are dropped on loading.
    if (pPX->IsLoading()) m_nResizable = static_cast<int>(nResizable) & (ktpGalleryResizeWidth | ktpGalleryResizeHeight);
  }
  if (pPX->IsLoading()) {
    // Saved data is untrusted: margins stay within a sane range.
    const int nMax = KTPDpiHelper()->ScaleX(kMaxMargin);
    auto clamp = [nMax](LONG v) { return std::max<LONG>(0, std::min<LONG>(v, nMax)); };
    // At 96 DPI a stored 5000 becomes 4096 and a stored -3 becomes 0.
    m_rcMargin.SetRect(clamp(rcMargin.left), clamp(rcMargin.top), clamp(rcMargin.right), clamp(rcMargin.bottom));
  }
}

void CKTPControlGallery::Copy(CKTPControl* pSource, BOOL bRecursive) {
  CKTPControlPopup::Copy(pSource, bRecursive);
  auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pSource);
  // A source of another type has none of these settings, and copying from itself would change
  // nothing.
  if (!pGallery || pGallery == this) return;
  m_bShowLabels = pGallery->m_bShowLabels;
  m_bShowBorders = pGallery->m_bShowBorders;
  m_bShowScrollBar = pGallery->m_bShowScrollBar;
  m_rcMargin = pGallery->m_rcMargin;
  m_nResizable = pGallery->m_nResizable;
}

/*
 * A grid picker driven by the mouse, built on the configured count, the maximum, the grid now
 * shown and the hot part counted from the top left cell. A layout pass resets the shown grid to
 * the count, and mouse moves set the hot part. Deselection while the button is down may grow the
 * shown grid and run a layout in which that reset is held back. Releasing the button copies the
 * hot part to the selection and executes. The hot part stays within the shown grid, and the shown
 * grid within the maximum.
 */
#include "toolkit/commandbars/controls/small/KTPControlSelector.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_SERIAL(CKTPControlSelector, CKTPControl, VERSIONABLE_SCHEMA | 44)

namespace {
constexpr int kDefaultItemSize = 28;

int Clamp(int n, int nLow, int nHigh) { return std::max(nLow, std::min(n, nHigh)); }

// A side that is not positive takes the default; the rest is bounded.
int Bound(int n, int nDefault, int nMax) { return n < 1 ? std::min(nDefault, nMax) : std::min(n, nMax); }

// How many cells of width w starting at left have their left edge before x.
int CellsBefore(int x, int left, int w, int nCells) {
  // A cell's left edge itself does not count as past the edge: with left 0 and w 28, x = 28 gives
  // 27 / 28 + 1 = 1 and x = 29 gives 28 / 28 + 1 = 2. The 64-bit subtraction cannot overflow; w
  // must be at least 1.
  if (x <= left) return 0;
  const long long n = (static_cast<long long>(x) - left - 1) / w + 1;
  return static_cast<int>(std::min<long long>(n, nCells));
}
}  // namespace

CKTPControlSelector::CKTPControlSelector()
    : m_szItem(KTPDpiHelper()->ScaleX(kDefaultItemSize), KTPDpiHelper()->ScaleY(kDefaultItemSize)) {}

CKTPControlSelector::~CKTPControlSelector() = default;

void CKTPControlSelector::SetItemsMax(CSize sz) {
  // A side of 0 becomes 12 and one of 100 becomes 64.
  m_szItemsMax.cx = Bound(sz.cx, 12, kMaxCells);
  m_szItemsMax.cy = Bound(sz.cy, 12, kMaxCells);
  // The shown grid never exceeds the maximum.
  SetItemsCount(m_szItemsCount);
}

void CKTPControlSelector::SetItemsCount(CSize sz) {
  m_szItemsCount.cx = Bound(sz.cx, 5, m_szItemsMax.cx);
  m_szItemsCount.cy = Bound(sz.cy, 4, m_szItemsMax.cy);
  // The shown grid is held to the maximum, not to the count, since a drag may have grown it past
  // the count.
  m_szCurrent.cx = Clamp(m_szCurrent.cx, 1, m_szItemsMax.cx);
  m_szCurrent.cy = Clamp(m_szCurrent.cy, 1, m_szItemsMax.cy);
  m_szHot.cx = Clamp(m_szHot.cx, 0, m_szCurrent.cx);
  m_szHot.cy = Clamp(m_szHot.cy, 0, m_szCurrent.cy);
}

void CKTPControlSelector::SetItemSize(CSize sz) {
  CKTPDpi* pDpi = KTPDpiHelper();
  m_szItem.cx = Bound(sz.cx, pDpi->ScaleX(kDefaultItemSize), pDpi->ScaleX(kMaxItemSize));
  m_szItem.cy = Bound(sz.cy, pDpi->ScaleY(kDefaultItemSize), pDpi->ScaleY(kMaxItemSize));
}

void CKTPControlSelector::RedrawSelector() {
  if (m_pParent) m_pParent->Redraw(m_rcControl, TRUE);
}

void CKTPControlSelector::OnCalcDynamicSize(DWORD) {
  // While GrowTo lays out the bar the grown grid must survive; at other times a layout drops the
  // drag's growth and highlight.
  if (!m_bGrowing) {
    m_szHot = CSize(0, 0);
    m_szCurrent = m_szItemsCount;
  }
  RedrawSelector();
  NotifySite(KTP_SELECTOR_NOTIFY);
}

CSize CKTPControlSelector::GetSize(CDC*) {
  return CSize(m_szCurrent.cx * m_szItem.cx, m_szCurrent.cy * m_szItem.cy);
}

void CKTPControlSelector::Draw(CDC* pDC) {
  if (!pDC) return;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const COLORREF clrFrame = pPaintManager ? pPaintManager->GetIndexedColor(43) : KTPGetColor(COLOR_BTNSHADOW);
  const COLORREF clrText = pPaintManager ? pPaintManager->GetIndexedColor(46) : KTPGetColor(COLOR_WINDOWTEXT);
  const int d = KTPDpiHelper()->ScaleX(1);
  for (int c = 0; c < m_szCurrent.cx; ++c) {
    for (int r = 0; r < m_szCurrent.cy; ++r) {
      CRect rc(m_rcControl.left + c * m_szItem.cx, m_rcControl.top + r * m_szItem.cy,
               m_rcControl.left + (c + 1) * m_szItem.cx, m_rcControl.top + (r + 1) * m_szItem.cy);
      rc.DeflateRect(d, d);
      // Hot is a count, not an index: 3 by 2 lights columns 0 to 2 in rows 0 and 1, six cells.
      const BOOL bHot = c < m_szHot.cx && r < m_szHot.cy;
      pDC->FillSolidRect(rc, KTPGetColor(bHot ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      pDC->Draw3dRect(rc, clrFrame, clrFrame);
      DrawItem(pDC, rc, bHot ? KTPGetColor(COLOR_HIGHLIGHTTEXT) : clrText);
    }
  }
}

void CKTPControlSelector::DrawItem(CDC*, CRect, COLORREF) {}

void CKTPControlSelector::OnMouseMove(CPoint point) {
  const CSize szHot(CellsBefore(point.x, m_rcControl.left, m_szItem.cx, m_szCurrent.cx),
                    CellsBefore(point.y, m_rcControl.top, m_szItem.cy, m_szCurrent.cy));
  if (szHot == m_szHot) return;
  m_szHot = szHot;
  RedrawSelector();
  NotifySite(KTP_SELECTOR_NOTIFY);
}

void CKTPControlSelector::OnLButtonUp(CPoint) {
  if (m_szHot.cx == 0 && m_szHot.cy == 0) return;
  // Stored before OnExecute, so that a handler can read the choice through GetSelection.
  m_szSelected = m_szHot;
  OnExecute();
}

BOOL CKTPControlSelector::GetDragPoint(CPoint& point, BOOL& bButtonDown) {
  HWND hWnd = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
  if (!hWnd || !::GetCursorPos(&point)) return FALSE;
  ::ScreenToClient(hWnd, &point);
  bButtonDown = ::GetKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
  return TRUE;
}

BOOL CKTPControlSelector::GrowTo(CPoint point) {
  CSize szGrid = m_szCurrent;
  // The cell sizes are never below one pixel (the setters and the load see
  // to it), so the divisions below are safe.
  if (point.x >= m_rcControl.right) {
    // With 28-pixel cells, left at 0 and 5 columns shown, x = 200 gives 200 / 28 + 1 = 8 columns.
    // A point short of the right edge leaves the columns alone, so dragging back does not shrink
    // the grid.
    szGrid.cx = static_cast<int>(
        std::min<long long>(m_szItemsMax.cx, (static_cast<long long>(point.x) - m_rcControl.left) / m_szItem.cx + 1));
  }
  if (point.y >= m_rcControl.bottom) {
    szGrid.cy = static_cast<int>(
        std::min<long long>(m_szItemsMax.cy, (static_cast<long long>(point.y) - m_rcControl.top) / m_szItem.cy + 1));
  }
  if (szGrid == m_szCurrent) return FALSE;
  m_szCurrent = szGrid;
  RedrawSelector();
  NotifySite(KTP_SELECTOR_NOTIFY);
  if (m_pParent) {
    m_bGrowing = TRUE;
    m_pParent->OnRecalcLayout();
    m_bGrowing = FALSE;
  }
  // Comes after the layout, so that the highlight is counted against the grown grid and the
  // control's current rectangle.
  OnMouseMove(point);
  return TRUE;
}

BOOL CKTPControlSelector::OnSetSelected(int bSelected) {
  if (bSelected == 0) {
    CPoint point;
    BOOL bButtonDown = FALSE;
    if (GetDragPoint(point, bButtonDown)) {
      // GrowTo returns FALSE when the grid is already at its maximum, and the highlight is then
      // cleared just as it is without the button.
      const BOOL bGrew = bButtonDown && GrowTo(point);
      if (!bGrew && (m_szHot.cx != 0 || m_szHot.cy != 0)) {
        m_szHot = CSize(0, 0);
        RedrawSelector();
        NotifySite(KTP_SELECTOR_NOTIFY);
      }
    }
  }
  return CKTPControl::OnSetSelected(bSelected);
}

void CKTPControlSelector::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPControl::DoPropExchange(pPX);
  if (!pPX) return;
  SIZE szCount = m_szItemsCount, szMax = m_szItemsMax, szItem = m_szItem;
  const SIZE szNone = {0, 0};
  PX_Size(pPX, L"ItemsCount", szCount, szNone);
  PX_Size(pPX, L"ItemsMax", szMax, szNone);
  PX_DPI_Size(pPX, L"ItemSize", szItem, szNone);
  if (pPX->IsLoading()) {
    // Loaded values are untrusted: the setters bound them.
    SetItemsMax(szMax);
    // The maximum has to be set first: a stored count of 20 under a stored maximum of 30 would
    // otherwise be cut to the default maximum of 12.
    SetItemsCount(szCount);
    SetItemSize(szItem);
    m_szCurrent = m_szItemsCount;
    m_szHot = CSize(0, 0);
  }
}

void CKTPControlSelector::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  CKTPControl::Copy(pSource, bRecursive);
  if (CKTPControlSelector* pSelector = DYNAMIC_DOWNCAST(CKTPControlSelector, pSource)) {
    // Same order as on a load. The shown grid is not copied; it follows the new count at the next
    // layout.
    SetItemsMax(pSelector->m_szItemsMax);
    SetItemsCount(pSelector->m_szItemsCount);
    SetItemSize(pSelector->m_szItem);
  }
}

CKTPControl* CKTPControlSelector::Clone(BOOL bRecursive) { return CKTPControl::Clone(bRecursive); }

// The dock bar's layout: its rows laid out one after the other, a row's bars
// kept near the places they were dropped at, pushed along, squeezed down to
// their minimum lengths and, when even that does not fit, wrapped into a
// further row; and the dock bar's own share of the frame (WM_SIZEPARENT).
//
// One routine lays out horizontal and vertical rows: a vertical row's
// rectangles are transposed while it is laid out, so "left" and "right"
// below always run along the row.
#include <algorithm>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"

namespace {

constexpr int kMaxLength = 0x7FFF;

int Along(CSize sz, BOOL bHorz) { return bHorz ? sz.cx : sz.cy; }
int Across(CSize sz, BOOL bHorz) { return bHorz ? sz.cy : sz.cx; }

// The bar's window rectangle in its parent's client coordinates.
CRect WindowRectInParent(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  if (HWND hParent = ::GetParent(hWnd)) ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
  rc.NormalizeRect();
  return rc;
}

// Moves a bar along the row, keeping its length.
void MoveAlongRow(CKTPDockBar::DOCK_INFO& entry, int nLeft) { entry.rcBar.OffsetRect(nLeft - entry.rcBar.left, 0); }

// Pushes the bars of a row (sorted by place, along the row) apart until none
// overlaps another or lies before the row's start, and the last one ends
// inside nLength where it can.
void PushRowBarsApart(CKTPDockBar::CDockInfoArray& info, int nLength) {
  const int n = static_cast<int>(info.GetSize());
  // A bar that comes earlier in the row (or was pushed itself) pushes the
  // one after it.
  std::vector<bool> moved(n, false);
  for (int i = 1; i < n; ++i) {
    if (info[i].rcBar.left < info[i - 1].rcBar.right && (info[i - 1].nIndex < info[i].nIndex || moved[i - 1])) {
      MoveAlongRow(info[i], info[i - 1].rcBar.right);
      moved[i] = true;
    }
  }
  // From the far end back: the end of the row pushes the last bar back
  // inside, and a pushed bar (or one earlier in the row) pushes the one
  // before it.
  int nLimit = nLength;
  for (int i = n - 1; i >= 0; --i) {
    const BOOL bPushed = i == n - 1 || info[i + 1].nIndex < info[i].nIndex || moved[i + 1];
    if (info[i].rcBar.right > nLimit && bPushed) {
      MoveAlongRow(info[i], nLimit - info[i].rcBar.Width());
      moved[i] = true;
    }
    nLimit = info[i].rcBar.left;
  }
  // No bar before the row's start, and no overlap left.
  if (info[0].rcBar.left < 0) MoveAlongRow(info[0], 0);
  for (int i = 1; i < n; ++i)
    if (info[i].rcBar.left < info[i - 1].rcBar.right) MoveAlongRow(info[i], info[i - 1].rcBar.right);
}

}  // namespace

BOOL CKTPDockBar::IsHideWrapBar(CKTPToolBar* pBar) const {
  if (!(pBar->GetFlags() & KTP_BARFLAG_HIDEWRAP)) return FALSE;
  return !(m_pCommandBars && m_pCommandBars->IsDockedWrapOn());
}

DWORD CKTPDockBar::GetDockingMode(CKTPToolBar* pBar, BOOL bHorz) const {
  DWORD dwMode = bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
  if (pBar->GetFlags() & KTP_BARFLAG_STRETCH) dwMode |= LM_STRETCH;
  if (IsHideWrapBar(pBar)) dwMode |= KTP_LM_HIDEWRAP;
  return dwMode;
}

CSize CKTPDockBar::CalcLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* lpLayout) {
  const BOOL bHorz = IsHorizontal();
  CSize size(0, 0);
  if (dwMode & LM_STRETCH) size = (dwMode & LM_HORZ) ? CSize(kMaxLength, 0) : CSize(0, kMaxLength);

  // The bars move in a batch of the dock bar's own: they are its children,
  // not the frame's.
  AFX_SIZEPARENTPARAMS layout{};
  AFX_SIZEPARENTPARAMS* pLayout = nullptr;
  if (lpLayout && lpLayout->hDWP) {
    layout = *lpLayout;
    layout.hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
    if (layout.hDWP) pLayout = &layout;
  }

  int x = 0, y = 0;
  CArray<CKTPToolBar*, CKTPToolBar*> row;
  for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
    if (CKTPToolBar* pBar = m_arrBars[i]) {
      if (pBar->GetSafeHwnd() && pBar->IsVisible()) row.Add(pBar);
      continue;
    }
    if (row.IsEmpty()) continue;
    const int nThickness = LayoutRow(row, x, y, nLength, bHorz, pLayout);
    if (bHorz) {
      y += nThickness;
      size.cy = std::max(static_cast<int>(size.cy), y);
    } else {
      x += nThickness;
      size.cx = std::max(static_cast<int>(size.cx), x);
    }
    row.RemoveAll();
  }

  if (pLayout && pLayout->hDWP) ::EndDeferWindowPos(pLayout->hDWP);
  return size;
}

int CKTPDockBar::LayoutRow(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength, BOOL bHorz,
                           AFX_SIZEPARENTPARAMS* lpLayout) {
  // The bars wrapped out of a row keep their order and make the next one.
  struct Entry {
    CKTPToolBar* pBar;
    int nOrder;
  };
  std::vector<Entry> current, pending;
  for (int i = 0; i < row.GetSize(); ++i) current.push_back(Entry{row[i], i});

  int nTotal = 0;
  CArray<CKTPToolBar*, CKTPToolBar*> bars;
  for (;;) {
    bars.RemoveAll();
    for (const Entry& entry : current) bars.Add(entry.pBar);
    int nRemove = -1;
    const int nThickness = AdjustRow(bars, x, y, nLength, bHorz, lpLayout, &nRemove);
    if (nThickness < 0 && nRemove >= 0 && nRemove < static_cast<int>(current.size()) && current.size() > 1) {
      const Entry moved = current[nRemove];
      current.erase(current.begin() + nRemove);
      auto it = std::find_if(pending.begin(), pending.end(), [&](const Entry& e) { return e.nOrder > moved.nOrder; });
      pending.insert(it, moved);
      continue;
    }
    nTotal += std::max(nThickness, 0);
    if (pending.empty()) return nTotal;
    if (bHorz)
      y += std::max(nThickness, 0);
    else
      x += std::max(nThickness, 0);
    current.swap(pending);
    pending.clear();
  }
}

int CKTPDockBar::AdjustRow(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength, BOOL bHorz,
                           AFX_SIZEPARENTPARAMS* lpLayout, int* pnRemove) {
  const int n = static_cast<int>(row.GetSize());
  if (n == 0) return 0;

  // 1. Each bar at its remembered place with the size it asks for.
  CDockInfoArray info;
  std::vector<CSize> asked;  // by row index
  PlaceAtRememberedPlaces(row, x, y, nLength, bHorz, info, asked);

  // 2. Along the row, in the order of the places.
  if (!bHorz) info.InvertRects();
  std::stable_sort(info.GetData(), info.GetData() + n,
                   [](const DOCK_INFO& a, const DOCK_INFO& b) { return a.rcBar.left < b.rcBar.left; });

  // 3. Pushed apart and inside the row's ends.
  PushRowBarsApart(info, nLength);

  // 4. Still too long: the bars shrink towards their minimum lengths from
  // the far end; when even that does not fit, the last bar wraps.
  if (info[n - 1].rcBar.right > nLength && !SqueezeRow(info, nLength, bHorz, pnRemove)) return -1;

  // 5. Back to the dock bar's own coordinates.
  if (!bHorz) info.InvertRects();

  const int nThickness = RowThickness(info, asked, bHorz);
  if (!lpLayout || !lpLayout->hDWP) return nThickness;
  MoveRowBars(info, nLength, bHorz, nThickness, lpLayout);
  return nThickness;
}

void CKTPDockBar::PlaceAtRememberedPlaces(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength,
                                          BOOL bHorz, CDockInfoArray& info, std::vector<CSize>& asked) {
  const int n = static_cast<int>(row.GetSize());
  info.SetSize(n);
  asked.assign(n, CSize(0, 0));
  for (int i = 0; i < n; ++i) {
    CKTPToolBar* pBar = row[i];
    const CSize sz = pBar->CalcDockingLayout(nLength, GetDockingMode(pBar, bHorz), 0);
    asked[i] = sz;
    CKTPDockContext* pContext = pBar->GetDockContext();
    const CRect rcMRU = pContext ? pContext->m_rectMRUDockPos : CRect(0, 0, 0, 0);
    // A bar dropped partly before the row's start comes back onto it.
    const CRect rc = bHorz ? CRect(CPoint(std::max(0, static_cast<int>(rcMRU.left)), y), sz)
                           : CRect(CPoint(x, std::max(0, static_cast<int>(rcMRU.top))), sz);
    DOCK_INFO& entry = info[i];
    entry.pBar = pBar;
    entry.rcBar = rc;
    entry.rcMRUPos = rc;
    entry.nIndex = i;
  }
}

BOOL CKTPDockBar::SqueezeRow(CDockInfoArray& info, int nLength, BOOL bHorz, int* pnRemove) {
  const int n = static_cast<int>(info.GetSize());
  const auto requestedLeft = [&](const DOCK_INFO& entry) {
    return static_cast<int>(bHorz ? entry.rcMRUPos.left : entry.rcMRUPos.top);
  };
  int nTotalMin = 0;
  for (int i = 0; i < n; ++i) {
    CKTPToolBar* pBar = info[i].pBar;
    int nMin = nLength;
    if (IsHideWrapBar(pBar)) {
      const CSize szMin = pBar->CalcDockingLayout(1, GetDockingMode(pBar, bHorz) | KTP_LM_HIDEWRAP, 0);
      nMin = Along(szMin, bHorz);
    }
    info[i].nMinWidth = nMin;
    info[i].nTotalMinWidth = nTotalMin;
    nTotalMin += nMin;
  }
  int nLimit = nLength;
  for (int i = n - 1; i >= 0; --i) {
    DOCK_INFO& entry = info[i];
    int nLeft = std::min(static_cast<int>(entry.rcBar.left), requestedLeft(entry));
    nLeft = std::max(nLeft, nLimit - entry.rcBar.Width());
    nLeft = std::max(nLeft, entry.nTotalMinWidth);
    nLeft = std::min(nLeft, nLimit - entry.nMinWidth);
    if ((nLimit - nLeft < entry.nMinWidth || nLeft < entry.nTotalMinWidth) && n > 1) {
      *pnRemove = info[n - 1].nIndex;
      return FALSE;
    }
    if (nLeft < 0) nLeft = 0;
    entry.rcBar.left = nLeft;
    entry.rcBar.right = nLimit;
    nLimit = nLeft;
  }
  return TRUE;
}

int CKTPDockBar::RowThickness(const CDockInfoArray& info, const std::vector<CSize>& asked, BOOL bHorz) const {
  // A bar that got the length it asked for measures as it did then: a
  // bar's layout at the length it answered is that same layout.
  int nThickness = 0;
  for (INT_PTR i = 0; i < info.GetSize(); ++i) {
    const int nGot = Along(info[i].rcBar.Size(), bHorz);
    const CSize& szAsked = asked[info[i].nIndex];
    const CSize sz = nGot == Along(szAsked, bHorz)
                         ? szAsked
                         : info[i].pBar->CalcDockingLayout(nGot, GetDockingMode(info[i].pBar, bHorz), 0);
    nThickness = std::max(nThickness, Across(sz, bHorz));
  }
  return nThickness;
}

void CKTPDockBar::MoveRowBars(CDockInfoArray& info, int nLength, BOOL bHorz, int nThickness,
                              AFX_SIZEPARENTPARAMS* lpLayout) {
  const int n = static_cast<int>(info.GetSize());
  const auto nearEdge = [&](const CRect& rc) { return static_cast<int>(bHorz ? rc.left : rc.top); };
  const auto farEdge = [&](const CRect& rc) { return static_cast<int>(bHorz ? rc.right : rc.bottom); };
  for (int i = 0; i < n; ++i) {
    CKTPToolBar* pBar = info[i].pBar;
    DWORD dwMode = GetDockingMode(pBar, bHorz) | LM_COMMIT;
    CRect rc = info[i].rcBar;
    if (pBar->GetFlags() & KTP_BARFLAG_FILLGAPS) {
      const int nNear = i == 0 ? 0 : farEdge(info[i - 1].rcBar);
      const int nFar = i == n - 1 ? nLength : nearEdge(info[i + 1].rcBar);
      if (bHorz) {
        rc.left = nNear;
        rc.right = nFar;
      } else {
        rc.top = nNear;
        rc.bottom = nFar;
      }
      dwMode |= LM_STRETCH;
    }
    const CSize sz = pBar->CalcDockingLayout(Along(rc.Size(), bHorz), dwMode, nThickness);
    rc = CRect(rc.TopLeft(), sz);
    info[i].rcBar = rc;
    if (CKTPDockContext* pContext = pBar->GetDockContext()) pContext->m_uMRUDockPosition = GetPosition();
    HWND hBar = pBar->GetSafeHwnd();
    if (hBar && WindowRectInParent(hBar) != rc) {
      AfxRepositionWindow(lpLayout, hBar, &rc);
      pBar->Redraw(nullptr, TRUE);
    }
  }
}

LRESULT CKTPDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!lpLayout || !(GetStyle() & WS_VISIBLE)) return 0;
  const BOOL bHorz = IsHorizontal();
  DWORD dwMode;
  if ((m_dwStyle & CBRS_FLOATING) && (m_dwStyle & CBRS_SIZE_DYNAMIC))
    dwMode = LM_HORZ | LM_MRUWIDTH;
  else
    dwMode = bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
  if (lpLayout->bStretch) dwMode |= LM_STRETCH;

  const CRect rcFree = lpLayout->rect;
  CSize size = CalcLayout(bHorz ? rcFree.Width() : rcFree.Height(), dwMode, lpLayout);
  size.cx = std::min(size.cx, static_cast<LONG>(std::max(0, rcFree.Width())));
  size.cy = std::min(size.cy, static_cast<LONG>(std::max(0, rcFree.Height())));

  CRect rc;
  if (bHorz) {
    lpLayout->sizeTotal.cy += size.cy;
    lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
    if (m_dwStyle & CBRS_ALIGN_TOP) {
      rc.SetRect(rcFree.left, rcFree.top, rcFree.left + size.cx, rcFree.top + size.cy);
      lpLayout->rect.top += size.cy;
    } else {
      rc.SetRect(rcFree.left, rcFree.bottom - size.cy, rcFree.left + size.cx, rcFree.bottom);
      lpLayout->rect.bottom -= size.cy;
    }
  } else {
    lpLayout->sizeTotal.cx += size.cx;
    lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
    if (m_dwStyle & CBRS_ALIGN_LEFT) {
      rc.SetRect(rcFree.left, rcFree.top, rcFree.left + size.cx, rcFree.top + size.cy);
      lpLayout->rect.left += size.cx;
    } else {
      rc.SetRect(rcFree.right - size.cx, rcFree.top, rcFree.right, rcFree.top + size.cy);
      lpLayout->rect.right -= size.cx;
    }
  }
  if (lpLayout->hDWP) AfxRepositionWindow(lpLayout, m_hWnd, &rc);
  InvalidateRect(nullptr, FALSE);
  return 0;
}

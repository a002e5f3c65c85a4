// The dock bar's window, its rows (docking, inserting at a drop point,
// removing) and its messages other than the frame layout.
#include "toolkit/commandbars/docking/KTPDockBar.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

IMPLEMENT_DYNCREATE(CKTPDockBar, CWnd)

namespace {

constexpr wchar_t kClassName[] = L"KTPDockBar";

// Screen to client coordinates of the window, mirrored windows included:
// MapWindowPoints swaps the sides of a rectangle it maps into a mirrored
// window; the rectangle stays ordered either way.
CRect ToClient(HWND hWnd, CRect rc) {
  ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
  rc.NormalizeRect();
  return rc;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTPDockBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, &CKTPDockBar::OnSizeParent)
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPDockBar::OnPrintClient)
  ON_WM_ERASEBKGND()
  ON_WM_RBUTTONDOWN()
  ON_WM_NCHITTEST()
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CKTPDockBar::CDockInfoArray::InvertRects() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CRect& rc = ElementAt(i).rcBar;
    rc = CRect(rc.top, rc.left, rc.bottom, rc.right);
  }
}

CKTPDockBar::CKTPDockBar() {
  m_arrBars.Add(nullptr);
  CKTPDrawHelpers::RegisterWndClass(AfxGetInstanceHandle(), kClassName, 0);
}

CKTPDockBar::~CKTPDockBar() {
  if (GetSafeHwnd()) DestroyWindow();
  // The bars still docked here lose their place and this dock bar's
  // references.
  while (m_arrBars.GetSize() > 0) {
    CKTPToolBar* pBar = m_arrBars[m_arrBars.GetSize() - 1];
    m_arrBars.RemoveAt(m_arrBars.GetSize() - 1);
    if (!pBar) continue;
    if (pBar->m_pDockBar == this && FindBar(pBar) < 0) pBar->m_pDockBar = nullptr;
    pBar->InternalRelease();
  }
}

BOOL CKTPDockBar::Create(CWnd* pParent, DWORD dwStyle, UINT nID) {
  if (!pParent || !pParent->GetSafeHwnd()) return FALSE;
  m_dwStyle = dwStyle;
  return CreateEx(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

BOOL CKTPDockBar::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPSIBLINGS;
  return CWnd::PreCreateWindow(cs);
}

int CKTPDockBar::GetPosition() const {
  if (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)) return 0;
  if (m_dwStyle & (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)) return 1;
  if (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)) return 2;
  return 3;
}

BOOL CKTPDockBar::IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) ? TRUE : FALSE; }

int CKTPDockBar::FindBar(CKTPToolBar* pBar, int nExcept) const {
  for (int i = 0; i < m_arrBars.GetSize(); ++i)
    if (i != nExcept && m_arrBars[i] == pBar) return i;
  return -1;
}

// --- Docking and removing. ---

void CKTPDockBar::DockCommandBar(CKTPToolBar* pBar, LPCRECT lpRect) {
  if (!pBar || !GetSafeHwnd()) return;
  const BOOL bDockedHere = pBar->m_pDockBar == this && FindBar(pBar) > 0;
  if (bDockedHere) {
    if (!lpRect) return;
    CRect rcWindow;
    if (pBar->GetSafeHwnd()) ::GetWindowRect(pBar->GetSafeHwnd(), &rcWindow);
    if (rcWindow == *lpRect) return;
  }
  CKTPDockContext* pContext = pBar->GetDockContext();
  // Each entry holds the bar: a bar let go by everyone else while docked
  // stays until it leaves its row.
  pBar->InternalAddRef();
  int nIndex;
  if (!lpRect) {
    nIndex = static_cast<int>(m_arrBars.Add(pBar));
    m_arrBars.Add(nullptr);
    if (pContext) pContext->m_rectMRUDockPos.SetRectEmpty();
  } else {
    const CRect rc = ToClient(m_hWnd, CRect(lpRect));
    nIndex = Insert(pBar, rc, rc.CenterPoint());
    if (pContext) pContext->m_rectMRUDockPos = rc;
  }

  if (HWND hBar = pBar->GetSafeHwnd(); hBar && ::GetParent(hBar) != m_hWnd) ::SetParent(hBar, m_hWnd);

  // The old entry goes: here, sparing the one just made; elsewhere, in the
  // dock bar it was in. One layout below covers both.
  if (bDockedHere) {
    RemoveEntry(pBar, nIndex);
  } else if (CKTPDockBar* pOld = pBar->m_pDockBar; pOld && pOld != this) {
    pOld->RemoveEntry(pBar);
  }
  pBar->m_pDockBar = this;

  // A stretched bar runs the whole length: nothing shares its row.
  for (int i = 1; i < m_arrBars.GetSize(); ++i) {
    CKTPToolBar* pEntry = m_arrBars[i];
    if (!pEntry || !(pEntry->GetFlags() & KTP_BARFLAG_STRETCH)) continue;
    if (m_arrBars[i - 1]) {
      m_arrBars.InsertAt(i, static_cast<CKTPToolBar*>(nullptr));
      ++i;
    }
    if (i + 1 < m_arrBars.GetSize() && m_arrBars[i + 1]) m_arrBars.InsertAt(i + 1, static_cast<CKTPToolBar*>(nullptr));
  }

  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout(FALSE);
}

BOOL CKTPDockBar::IsFirstRowReserved(CKTPToolBar* pBar) const {
  CKTPMenuBar* pMenuBar = m_pCommandBars ? m_pCommandBars->GetMenuBar() : nullptr;
  for (int i = 1; i < m_arrBars.GetSize(); ++i) {
    CKTPToolBar* pEntry = m_arrBars[i];
    if (!pEntry) continue;
    if (pEntry == pMenuBar && pEntry->IsRibbonBar() && !pBar->IsRibbonBar()) return TRUE;
    if (pEntry->IsMenuTitleBar() && pEntry != pBar) return TRUE;
  }
  return FALSE;
}

int CKTPDockBar::Insert(CKTPToolBar* pBar, CRect /*rc*/, CPoint ptCenter) {
  const BOOL bHorz = IsHorizontal();
  const BOOL bReserved = IsFirstRowReserved(pBar);
  const int c = bHorz ? ptCenter.y : ptCenter.x;
  int nFar = 0;       // the far edge of the row being walked
  int nFarPrev = 0;   // ... and of the row before it
  int nLastNull = 0;  // where that row starts
  for (int i = 0; i < m_arrBars.GetSize(); ++i) {
    if (CKTPToolBar* pEntry = m_arrBars[i]) {
      HWND hEntry = pEntry->GetSafeHwnd();
      if (hEntry && pEntry->IsVisible()) {
        CRect rcEntry;
        ::GetWindowRect(hEntry, &rcEntry);
        rcEntry = ToClient(m_hWnd, rcEntry);
        nFar = std::max(nFar, static_cast<int>(bHorz ? rcEntry.bottom : rcEntry.right));
      }
      continue;
    }
    if (c < nFar) {
      if (!bReserved || nLastNull > 1) {
        if (i == 0 || c == nFarPrev) {
          // Before the row, or exactly on its boundary with the one before
          // it: a row of its own there.
          m_arrBars.InsertAt(nLastNull + 1, static_cast<CKTPToolBar*>(nullptr));
          m_arrBars.InsertAt(nLastNull + 1, pBar);
        } else {
          m_arrBars.InsertAt(nLastNull + 1, pBar);
        }
        return nLastNull + 1;
      }
    }
    nFarPrev = nFar;
    nFar = 0;
    nLastNull = i;
  }
  // Beyond every row: a new last row.
  const int nIndex = static_cast<int>(m_arrBars.Add(pBar));
  m_arrBars.Add(nullptr);
  return nIndex;
}

BOOL CKTPDockBar::RemoveEntry(CKTPToolBar* pBar, int nExcept) {
  const int nIndex = FindBar(pBar, nExcept);
  if (nIndex <= 0) return FALSE;
  m_arrBars.RemoveAt(nIndex);
  // A row left empty: two nulls meet where the bar was.
  if (nIndex < m_arrBars.GetSize() && !m_arrBars[nIndex - 1] && !m_arrBars[nIndex]) m_arrBars.RemoveAt(nIndex);
  // The entry's reference: a bar that no one else holds goes here.
  pBar->InternalRelease();
  return TRUE;
}

BOOL CKTPDockBar::RemoveCommandBar(CKTPToolBar* pBar, int nExcept) {
  CKTPCmdTargetHold hold(pBar);
  if (!RemoveEntry(pBar, nExcept)) return FALSE;
  if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout(FALSE);
  return TRUE;
}

// --- Messages. ---

void CKTPDockBar::OnPaint() {
  CPaintDC dc(this);
  CKTPPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : KTPPaintManager();
  if (pPaintManager) pPaintManager->FillDockBar(&dc, this);
}

LRESULT CKTPDockBar::OnPrintClient(WPARAM wParam, LPARAM) {
  CKTPPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : KTPPaintManager();
  HDC hDC = reinterpret_cast<HDC>(wParam);
  if (pPaintManager && hDC) pPaintManager->FillDockBar(CDC::FromHandle(hDC), this);
  return TRUE;
}

// The whole dock bar is painted in WM_PAINT: erasing first would flicker.
BOOL CKTPDockBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTPDockBar::OnRButtonDown(UINT, CPoint point) {
  if (!m_pCommandBars) return;
  ClientToScreen(&point);
  m_pCommandBars->ContextMenu(nullptr, point);
}

LRESULT CKTPDockBar::OnNcHitTest(CPoint point) {
  // Over a ribbon the frame's caption shows through the top dock bar.
  if (GetPosition() == 0 && m_pCommandBars) {
    CKTPMenuBar* pMenuBar = m_pCommandBars->GetMenuBar();
    if (pMenuBar && pMenuBar->IsRibbonBar() && FindBar(pMenuBar) > 0) return HTTRANSPARENT;
  }
  return CWnd::OnNcHitTest(point);
}

void CKTPDockBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A composited frame reaches over the top dock bar: its glass follows
  // the dock bar's height.
  if (GetPosition() == 0 && m_pCommandBars && m_pCommandBars->IsDwmEnabled()) m_pCommandBars->UpdateDwmFrame();
  // A look may paint one background across the whole dock bar (a gradient
  // sized by its width) that its bars show through: at a new size it and
  // every bar's picture of it are painted anew.
  Invalidate(FALSE);
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (CKTPToolBar* pBar = m_arrBars[i]) pBar->Redraw(nullptr, FALSE);
}

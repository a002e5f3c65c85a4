// The owner's dock bars and its docking services: the four dock bars along
// the site frame's edges, finding the one under a point, docking and
// floating bars, and the menu of the bars a right click on them shows.
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"

namespace {

// The edges in the order of their positions, which is also the order the
// frame lays them out in: top and bottom take the whole width first.
struct DockEdge {
  UINT nID;
  DWORD dwStyle;
};
constexpr DockEdge kEdges[4] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

// How far outside a dock bar a point still counts as over it, at 96 DPI.
constexpr int kDockSnap = 20;

constexpr UINT kZOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

}  // namespace

// --- The dock bars. ---

BOOL CKTPCommandBars::EnsureDockBars() {
  HWND hSite = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
  if (!hSite) return FALSE;
  BOOL bMade = FALSE;
  for (int i = 0; i < 4; ++i) {
    if (!m_pDockBars[i]) {
      m_pDockBars[i] = new CKTPDockBar;
      m_pDockBars[i]->SetCommandBars(this);
    }
    if (m_pDockBars[i]->GetSafeHwnd()) continue;
    if (!m_pDockBars[i]->Create(m_pSite, kEdges[i].dwStyle, kEdges[i].nID)) return FALSE;
    bMade = TRUE;
  }
  if (bMade) {
    // The frame lays its bars out in the order of its children: the dock
    // bars come first, top and bottom before left and right, so that those
    // two run the whole width and other bars of the frame stand inside
    // them; only a status bar keeps the outer edge (below).
    HWND hAfter = HWND_TOP;
    for (CKTPDockBar* pDockBar : m_pDockBars) {
      ::SetWindowPos(pDockBar->m_hWnd, hAfter, 0, 0, 0, 0, kZOrderOnly);
      hAfter = pDockBar->m_hWnd;
    }
  }
  KeepStatusBarOutside();
  return TRUE;
}

void CKTPCommandBars::KeepStatusBarOutside() {
  HWND hSite = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
  HWND hTop = m_pDockBars[0] ? m_pDockBars[0]->GetSafeHwnd() : nullptr;
  if (!hSite || !hTop) return;
  HWND hStatus = ::GetDlgItem(hSite, AFX_IDW_STATUS_BAR);
  if (!hStatus) return;
  for (HWND hChild = ::GetTopWindow(hSite); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
    if (hChild == hStatus) return;  // already laid out before the dock bars
    if (hChild == hTop) break;
  }
  // A status bar made after the dock bars: they move behind it.
  HWND hAfter = hStatus;
  for (CKTPDockBar* pDockBar : m_pDockBars) {
    if (!pDockBar || !pDockBar->GetSafeHwnd()) continue;
    ::SetWindowPos(pDockBar->m_hWnd, hAfter, 0, 0, 0, 0, kZOrderOnly);
    hAfter = pDockBar->m_hWnd;
  }
}

void CKTPCommandBars::DestroyDockBars() {
  for (CKTPDockBar*& pDockBar : m_pDockBars) {
    CKTPDockBar* pGoing = pDockBar;
    pDockBar = nullptr;
    if (!pGoing) continue;
    if (pGoing->GetSafeHwnd()) pGoing->DestroyWindow();
    delete pGoing;
  }
}

// --- Docking and floating. ---

CKTPDockBar* CKTPCommandBars::CanDock(CPoint ptScreen, CKTPDockBar* pDockBar) const {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cx = pDpi->ScaleX(kDockSnap), cy = pDpi->ScaleY(kDockSnap);
  const auto isOver = [&](CKTPDockBar* pCandidate) {
    if (!pCandidate || !pCandidate->GetSafeHwnd()) return false;
    CRect rc;
    pCandidate->GetWindowRect(&rc);
    rc.InflateRect(cx, cy);
    return ptScreen.x > rc.left && ptScreen.x < rc.right && ptScreen.y > rc.top && ptScreen.y < rc.bottom;
  };
  if (isOver(pDockBar)) return pDockBar;
  for (CKTPDockBar* pCandidate : m_pDockBars)
    if (isOver(pCandidate)) return pCandidate;
  return nullptr;
}

BOOL CKTPCommandBars::DockCommandBar(CKTPToolBar* pBar, LPCRECT lpRect, CKTPDockBar* pDockBar) {
  if (!pBar || !pDockBar || !pDockBar->GetSafeHwnd()) return FALSE;
  // Made (or turned into) a child of the dock bar at once: the bar is not
  // re-parented twice on every step of a drag.
  if (!pBar->CreateToolBarWindow(pDockBar, FALSE)) return FALSE;
  // The position first: the bar measures itself by it while the dock bar
  // lays it out.
  pBar->m_barPosition = static_cast<KTPBarPosition>(pDockBar->GetPosition());
  pDockBar->DockCommandBar(pBar, lpRect);
  return TRUE;
}

BOOL CKTPCommandBars::DockCommandBar(CKTPToolBar* pBar, int nPosition) {
  if (!pBar || nPosition < 0 || nPosition > 3 || !EnsureDockBars()) return FALSE;
  return DockCommandBar(pBar, nullptr, m_pDockBars[nPosition]);
}

BOOL CKTPCommandBars::FloatCommandBar(CKTPToolBar* pBar) {
  if (!pBar || !m_pSite || !m_pSite->GetSafeHwnd()) return FALSE;
  // Its dock bar's reference goes with its row entry.
  CKTPCmdTargetHold hold(pBar);
  if (!pBar->CreateToolBarWindow(m_pSite, TRUE)) return FALSE;
  if (CKTPDockBar* pDockBar = pBar->m_pDockBar) {
    pBar->m_pDockBar = nullptr;
    if (pDockBar->RemoveEntry(pBar)) RecalcFrameLayout(FALSE);
  }
  pBar->m_barPosition = ktpBarFloating;
  pBar->OnRecalcLayout();
  return TRUE;
}

// --- The bars' context menu. ---

void CKTPCommandBars::ContextMenu(CKTPToolBar* /*pBar*/, CPoint ptScreen) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(this);
  if (!pPopup) return;
  // The list control expands into one entry per bar the user may show or
  // hide, checked while the bar shows.
  pPopup->GetControls()->Add(new CKTPControlToolbars, 0);
  TrackPopupMenu(pPopup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, m_pSite);
  pPopup->InternalRelease();
}

// --- Windows lent to custom controls. ---

void CKTPCommandBars::SetCustomControlWindow(int nControlId, HWND hWnd) {
  if (hWnd)
    m_mapCustomControlWindows.SetAt(nControlId, hWnd);
  else
    m_mapCustomControlWindows.RemoveKey(nControlId);
}

HWND CKTPCommandBars::GetCustomControlWindow(int nControlId) const {
  HWND hWnd = nullptr;
  if (nControlId == 0 || !m_mapCustomControlWindows.Lookup(nControlId, hWnd) || !::IsWindow(hWnd)) return nullptr;
  // A hosted window is made the child of a bar: never one of the frame's
  // own parts, and never one that holds the bars (a cycle of parents).
  const auto holds = [hWnd](HWND hPart) { return hPart && (hPart == hWnd || ::IsChild(hWnd, hPart)); };
  HWND hSite = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
  if (holds(hSite)) return nullptr;
  if (hSite && (hWnd == ::GetDlgItem(hSite, AFX_IDW_PANE_FIRST) || hWnd == ::GetDlgItem(hSite, AFX_IDW_STATUS_BAR)))
    return nullptr;
  for (CKTPDockBar* pDockBar : m_pDockBars)
    if (pDockBar && holds(pDockBar->GetSafeHwnd())) return nullptr;
  for (int i = 0; i < GetToolBarCount(); ++i) {
    CKTPToolBar* pBar = GetToolBarAt(i);
    if (pBar && holds(pBar->GetSafeHwnd())) return nullptr;
  }
  return hWnd;
}

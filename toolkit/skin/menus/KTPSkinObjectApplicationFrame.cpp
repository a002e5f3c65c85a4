// The application frame: the menu bar's place in the non-client area, hit
// test, hot tracking, the keyboard and mouse entry into menu tracking and the
// caption's system menu. Layout and painting are in
// KTPSkinObjectApplicationFrameMenuBar.cpp.
#include "toolkit/skin/menus/KTPSkinObjectApplicationFrame.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"
#include "toolkit/skin/menus/KTPSkinPopupMenuState.h"

IMPLEMENT_DYNCREATE(CKTPSkinObjectApplicationFrame, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectApplicationFrame, CKTPSkinObjectFrame)
  ON_WM_NCCALCSIZE()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// The popup-menu state's owner of one tracking: deleted on every way out.
class CTrackingScope {
 public:
  explicit CTrackingScope(CKTPSkinPopupMenuState* pState) : m_pState(pState) {}
  ~CTrackingScope() { delete m_pState; }
  CTrackingScope(const CTrackingScope&) = delete;
  CTrackingScope& operator=(const CTrackingScope&) = delete;
  CKTPSkinPopupMenuState* operator->() const { return m_pState; }

 private:
  CKTPSkinPopupMenuState* m_pState;
};

}  // namespace

CKTPSkinObjectApplicationFrame::CKTPSkinObjectApplicationFrame() {
  m_rcMenuBar.SetRectEmpty();
  m_pMenuBar = new CKTPSkinPopupMenu(TRUE);
}

CKTPSkinObjectApplicationFrame::~CKTPSkinObjectApplicationFrame() {
  // The bar never has a window of its own: nothing of it may destroy the
  // frame's.
  m_pMenuBar->m_hWnd = nullptr;
  m_pMenuBar->InternalRelease();
  m_pMenuBar = nullptr;
}

void CKTPSkinObjectApplicationFrame::WindowToScreen(HWND hWnd, CRect& rc) {
  CRect rcWindow;
  if (!hWnd || !::GetWindowRect(hWnd, &rcWindow)) return;
  if (::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) {
    const int nLeft = rcWindow.right - rc.right;
    const int nRight = rcWindow.right - rc.left;
    rc.left = nLeft;
    rc.right = nRight;
  } else {
    rc.OffsetRect(rcWindow.left, 0);
  }
  rc.OffsetRect(0, rcWindow.top);
}

BOOL CKTPSkinObjectApplicationFrame::HasMenuBar() const {
  if (!m_hWnd || (GetStyle() & WS_CHILD)) return FALSE;
  const HMENU hMenu = ::GetMenu(m_hWnd);
  return hMenu && ::GetMenuItemCount(hMenu) > 0;
}

void CKTPSkinObjectApplicationFrame::ClearMenuBar() {
  m_pMenuBar->DetachMenu();
  m_rcMenuBar.SetRectEmpty();
}

// ---- the bar's place ---------------------------------------------------------------

void CKTPSkinObjectApplicationFrame::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  CKTPSkinObjectFrame::OnNcCalcSize(bCalcValidRects, lpncsp);
  // Without the skin's calculation (no skin, flat scroll bars) the system
  // laid out the frame and its menu.
  const BOOL bSkinCalculated = lpncsp && GetSchema() && GetMetrics() && !HasFlatScrollBars();
  if (!bSkinCalculated || !HasMenuBar()) {
    ClearMenuBar();
    return;
  }
  RECT& rc = lpncsp->rgrc[0];
  m_rcMenuBar.SetRect(m_rcBorders.left, m_rcBorders.top, m_rcBorders.left + (rc.right - rc.left), m_rcBorders.top);
  RecalcMenuBar();
  rc.top += m_rcMenuBar.Height();
  if (rc.bottom < rc.top) rc.bottom = rc.top;
}

void CKTPSkinObjectApplicationFrame::UpdateMenuBar() {
  // A bar that comes, goes or changes its number of rows changes the client
  // area: the non-client calculation runs again and places the bar.
  auto recalcFrame = [this]() {
    if (IsFrameSkinned())
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  };
  if (!HasMenuBar()) {
    const BOOL bHadBar = !m_rcMenuBar.IsRectEmpty();
    ClearMenuBar();
    if (bHadBar) recalcFrame();
    return;
  }
  if (m_rcMenuBar.IsRectEmpty()) {
    recalcFrame();
    return;
  }
  const int cyBefore = m_rcMenuBar.Height();
  RecalcMenuBar();
  if (m_rcMenuBar.Height() != cyBefore) recalcFrame();
}

UINT CKTPSkinObjectApplicationFrame::HitTest(CPoint point) {
  if (!m_rcMenuBar.IsRectEmpty()) {
    CPoint ptWindow = point;
    CKTPDrawHelpers::ScreenToWindow(this, &ptWindow);
    CRect rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    CRect rcInside(0, 0, rcWindow.Width(), rcWindow.Height());
    rcInside.DeflateRect(m_rcBorders.left, m_rcBorders.top, m_rcBorders.right, m_rcBorders.bottom);
    CRect rcBar;
    rcBar.IntersectRect(m_rcMenuBar, rcInside);
    rcBar.top += 1;
    if (rcBar.PtInRect(ptWindow)) return HTMENU;
  }
  return CKTPSkinObjectFrame::HitTest(point);
}

// ---- hot tracking ------------------------------------------------------------------

BOOL CKTPSkinObjectApplicationFrame::HandleMouseMove(int x, int y) {
  const BOOL bFrame = CKTPSkinObjectFrame::HandleMouseMove(x, y);
  // While the menu is tracked, its loop owns the bar's selection.
  if (m_rcMenuBar.IsRectEmpty() || m_pMenuBar->GetState()) return bFrame;

  int nHot = -1;
  // A hot caption button takes the highlight from the bar.
  if (!m_pButtonHot && (x != -1 || y != -1)) {
    CPoint ptWindow(x, y);
    CKTPDrawHelpers::ScreenToWindow(this, &ptWindow);
    if (m_rcMenuBar.PtInRect(ptWindow)) {
      const int nCount = m_pMenuBar->GetItemCount();
      for (int i = 0; i < nCount; ++i) {
        if (m_pMenuBar->GetBuiltItem(i)->m_rcItem.PtInRect(ptWindow)) {
          nHot = i;
          break;
        }
      }
      if (nHot != -1 && HitTest(CPoint(x, y)) != HTMENU) nHot = -1;
    }
  }
  if (nHot != m_pMenuBar->GetSelectedItem()) {
    m_pMenuBar->SetSelectedItem(nHot);
    {
      CWindowDC dc(this);
      DrawMenuBar(&dc);
    }
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (rcClient.Height() <= 0) RedrawFrame();
    // The frame's own hot parts keep the timer they run on.
    if (nHot != -1)
      ::SetTimer(m_hWnd, kKTPSkinFrameHotTimer, 50, &KTPSkinFrameHotTimerProc);
    else if (!bFrame)
      KillHotTimer();
  }
  return bFrame || nHot != -1;
}

// ---- entering the menu ---------------------------------------------------------------

CKTPSkinPopupMenuState* CKTPSkinObjectApplicationFrame::CreateMenuBarTracking() {
  CKTPSkinPopupMenu* pBar = m_pMenuBar;
  // The program replaced or removed its menu since the last layout.
  if (pBar->GetMenuHandle() != (HasMenuBar() ? ::GetMenu(m_hWnd) : nullptr)) UpdateMenuBar();
  auto* pState = new CKTPSkinPopupMenuState(m_hWnd);
  pBar->AttachState(pState);
  if (!pBar->GetMenuHandle()) {
    // No menu bar: the system menu behind the caption icon stands in.
    const HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE);
    if (!hSysMenu) {
      pBar->DetachState();
      delete pState;
      return nullptr;
    }
    ::SetMenuDefaultItem(hSysMenu, SC_CLOSE, FALSE);
    pBar->AttachMenu(hSysMenu, m_hWnd, TRUE);
    pBar->SetSystemMenuItemRect();
  } else if (pBar->GetBuiltItemCount() != ::GetMenuItemCount(pBar->GetMenuHandle())) {
    // The program changed the menu without telling: lay it out again.
    RecalcMenuBar();
  }
  pState->SetTopMenu(pBar);
  return pState;
}

BOOL CKTPSkinObjectApplicationFrame::HandleSysCommand(UINT nID, LPARAM lParam) {
  if (!m_pManager || !(m_pManager->GetApplyOptions() & ktpSkinApplyMenus))
    return CKTPSkinObjectFrame::HandleSysCommand(nID, lParam);
  const UINT nCommand = nID & 0xFFF0;
  const UINT nChar = static_cast<UINT>(lParam) & 0xFFFF;
  const BOOL bChild = (GetStyle() & WS_CHILD) != 0;
  switch (nCommand) {
    case SC_DEFAULT:
      return TRUE;
    case SC_MOUSEMENU: {
      CKTPSkinPopupMenuState* pState = CreateMenuBarTracking();
      if (!pState) return TRUE;
      CTrackingScope scope(pState);
      scope->RunMenuLoop(lParam);
      return TRUE;
    }
    case SC_KEYMENU:
      break;
    default:
      return FALSE;
  }
  // An MDI child keeps only its own system menu (Alt+'-', or Alt+Space as
  // the MDI child procedure passes it); every other menu key belongs to the
  // frame's menu bar, which the frame object passes it to.
  if (bChild && nChar != '-' && nChar != ' ') return CKTPSkinObjectFrame::HandleSysCommand(nID, lParam);

  // Alt or F10 while the left button is held: the drag that holds it wins,
  // and the window hears of no menu loop that never ends.
  if (::GetKeyState(VK_LBUTTON) < 0) return TRUE;
  CKTPSkinPopupMenuState* pState = CreateMenuBarTracking();
  if (!pState) {
    CKTPSkinObjectFrame::HandleSysCommand(nID, lParam);
    return TRUE;
  }
  CTrackingScope scope(pState);
  scope->BeginKeyboardTracking();
  CKTPSkinPopupMenu* pTop = scope->GetTopMenu();
  if (nChar == 0) {
    scope->SelectItem(pTop, scope->GetNextItem(pTop, -1, TRUE, FALSE));
  } else if (nChar == ' ' || (nChar == '-' && bChild)) {
    if (!scope->GetAlternate() && !pTop->IsSystemMenuPlaceholder()) {
      scope->CancelMenu();
      return TRUE;
    }
    scope->CloseSubmenu(pTop);
    if (!pTop->IsSystemMenuPlaceholder()) scope->SwitchToAlternate();
    pTop = scope->GetTopMenu();
    scope->SelectItem(pTop, 0);
    scope->OpenSubmenu(pTop);
    pTop->DisarmClickToggle();
  } else {
    scope->OnMenuChar(pTop, nChar);
  }
  // A mnemonic may already have chosen a command or closed the menu.
  if (scope->HasEnded()) return TRUE;
  if (scope->GetTopMenu()->GetSelectedItem() < 0) {
    scope->CancelMenu();
    return TRUE;
  }
  scope->RunMenuLoop(0);
  return TRUE;
}

// ---- the caption's system menu ------------------------------------------------------

void CKTPSkinObjectApplicationFrame::OnContextMenu(CWnd* pWnd, CPoint point) {
  const BOOL bMenus = m_pManager && (m_pManager->GetApplyOptions() & ktpSkinApplyMenus);
  if (!bMenus || (pWnd && pWnd->GetSafeHwnd() && pWnd->GetSafeHwnd() != m_hWnd)) {
    Default();
    return;
  }
  const LRESULT nHit = ::SendMessageW(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  switch (nHit) {
    case HTMENU:
      return;
    case HTCAPTION:
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
      break;
    default:
      Default();
      return;
  }
  const HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE);
  if (!hSysMenu) {
    Default();
    return;
  }
  UINT nDefault = SC_MAXIMIZE;
  if (nHit == HTSYSMENU)
    nDefault = SC_CLOSE;
  else if (::IsIconic(m_hWnd) || ::IsZoomed(m_hWnd))
    nDefault = SC_RESTORE;
  ::SetMenuDefaultItem(hSysMenu, nDefault, FALSE);
  CKTPSkinPopupMenu::TrackPopupMenu(hSysMenu, TPM_RIGHTBUTTON | kKTPTpmSystemMenu, point.x, point.y, m_hWnd, nullptr);
}

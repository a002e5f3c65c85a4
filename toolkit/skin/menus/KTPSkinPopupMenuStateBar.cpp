// The tracking of a menu-bar top: the window's system menu behind the
// caption icon as its alternate, hit testing bars in window coordinates, the
// replayed press and the arrow keys along the bar.
#include <utility>

#include "toolkit/skin/images/KTPSkinFrameParts.h"
#include "toolkit/skin/menus/KTPSkinObjectApplicationFrame.h"
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"
#include "toolkit/skin/menus/KTPSkinPopupMenuState.h"

void CKTPSkinPopupMenuState::CreateAlternate() {
  const HWND hWndOwner = m_pTop->GetOwnerWindow();
  const HMENU hSysMenu = ::GetSystemMenu(hWndOwner, FALSE);
  // Without a system menu m_pAlternate stays null: SwitchToAlternate then returns FALSE and
  // MoveInMenuBar wraps within the bar.
  if (!hSysMenu) return;
  ::SetMenuDefaultItem(hSysMenu, SC_CLOSE, FALSE);
  CKTPSkinPopupMenu* pAlternate = new CKTPSkinPopupMenu(TRUE);
  pAlternate->AttachMenu(hSysMenu, hWndOwner, TRUE);
  pAlternate->AttachState(this);
  pAlternate->SetSystemMenuItemRect();
  m_pAlternate = pAlternate;  // the reference of new
}

// Closes the submenu and clears the selection while m_pTop still names the menu being left, then
// swaps the two pointers. The old top becomes the alternate, so a second call switches back, and
// no reference count changes because each reference moves with its pointer.
BOOL CKTPSkinPopupMenuState::SwitchToAlternate() {
  if (!m_pAlternate || !m_pTop) return FALSE;
  CloseSubmenu(m_pTop);
  if (m_pTop->GetSelectedItem() != -1) {
    m_pTop->SetSelectedItem(-1);
    RedrawMenu(m_pTop);
  }
  std::swap(m_pTop, m_pAlternate);
  m_pTop->AttachState(this);
  m_pTop->DisarmClickToggle();
  return TRUE;
}

BOOL CKTPSkinPopupMenuState::PressAt(CPoint pt) {
  m_bKeyboardMode = FALSE;
  int nIndex = -1;
  CKTPSkinPopupMenu* pMenu = HitTest(pt, nIndex);
  if (!pMenu) {
    CancelMenu();
    return FALSE;
  }
  // After the swap m_pTop is the menu that was hit, so nIndex still applies to it.
  if (pMenu == m_pAlternate) {
    SwitchToAlternate();
    pMenu = m_pTop;
  }
  OnItemClick(pMenu, nIndex, TRUE);
  return TRUE;
}

CRect CKTPSkinPopupMenuState::ItemRectOnScreen(CKTPSkinPopupMenu* pMenu, const CRect& rcItem) const {
  CRect rc = rcItem;
  if (pMenu->IsMenuBar()) {
    CKTPSkinObjectApplicationFrame::WindowToScreen(pMenu->GetOwnerWindow(), rc);
  } else if (pMenu->m_hWnd) {
    ::MapWindowPoints(pMenu->m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    // PtInRect needs ordered edges; a rectangle with left beyond right would contain no point.
    rc.NormalizeRect();
  }
  return rc;
}

int CKTPSkinPopupMenuState::HitTestMenuBar(CKTPSkinPopupMenu* pBar, CPoint pt) {
  const HWND hWnd = pBar->GetOwnerWindow();
  if (!hWnd || !::IsWindow(hWnd)) return -1;
  if (pBar->IsSystemMenuPlaceholder()) {
    if (!KTPSkinGetWindowIcon(hWnd, TRUE)) return -1;
    CRect rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    // A minimized window counts as item 0 over its whole rectangle, so the item's own rectangle
    // isn't consulted.
    if (::IsIconic(hWnd)) return rcWindow.PtInRect(pt) ? 0 : -1;
    CKTPSkinPopupMenuItem* pItem = pBar->GetItem(0);
    return pItem && ItemRectOnScreen(pBar, pItem->m_rcItem).PtInRect(pt) ? 0 : -1;
  }
  if (::IsIconic(hWnd)) return -1;
  const int nCount = pBar->GetItemCount();
  for (int i = 0; i < nCount; ++i) {
    const CRect& rcItem = pBar->GetBuiltItem(i)->m_rcItem;
    if (!rcItem.IsRectEmpty() && ItemRectOnScreen(pBar, rcItem).PtInRect(pt)) return i;
  }
  return -1;
}

// The first search starts at the selection with wrapping off, so a negative result means the end
// was reached. With item 2 of 0 to 2 selected, moving forward finds nothing, switches to the
// alternate if there is one, and searches again from -1 with wrapping on.
void CKTPSkinPopupMenuState::MoveInMenuBar(CKTPSkinPopupMenu* pBar, BOOL bForward, BOOL bReopen) {
  int nNext = GetNextItem(pBar, pBar->GetSelectedItem(), bForward, TRUE);
  CKTPSkinPopupMenu* pTarget = pBar;
  if (nNext < 0) {
    // Past either end: the system menu behind the caption icon, and from it
    // back to the bar; a bar without one wraps.
    if (m_pAlternate && pBar == m_pTop && SwitchToAlternate()) pTarget = m_pTop;
    nNext = GetNextItem(pTarget, -1, bForward, FALSE);
  }
  if (nNext < 0) return;
  // After a switch the menu left behind has already had its submenu closed by SwitchToAlternate;
  // this covers a move within the same bar.
  CloseSubmenu(pTarget);
  SelectItem(pTarget, nNext);
  if (bReopen) {
    CKTPSkinPopupMenuItem* pItem = pTarget->GetItem(nNext);
    if (pItem && pItem->GetSubMenu()) OpenSubmenu(pTarget);
  }
}

#pragma once
// The application frame skin object: the frame object for top-level frames,
// MDI children and every window class without a skin object of its own,
// with the window's menu bar drawn by the skin in the non-client area under
// the caption.
//
// The bar is laid out at every non-client calculation (and when the program
// redraws its menu bar), painted with the frame, hit-tested as HTMENU and
// hot-tracked under the mouse. Opening it (a click, Alt or F10, Alt+letter,
// Alt+Space, Alt+'-' in an MDI child) runs the skinned menu tracking with
// the menu-bar object as the top menu and the window's system menu as its
// alternate; a right click on the caption shows the skinned system menu.
// Whether menus are skinned is the manager's ktpSkinApplyMenus; without it
// the system's own menu handling runs. One thread: the window's.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/skin/menus/KTPSkinMenuBarLayout.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinPopupMenu;
class CKTPSkinPopupMenuState;

class CKTPSkinObjectApplicationFrame : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectApplicationFrame)
 public:
  CKTPSkinObjectApplicationFrame();
  ~CKTPSkinObjectApplicationFrame() override;

  // ---- overrides of the frame ----
  void UpdateMenuBar() override;
  void DrawFrame(CDC* pDC) override;
  BOOL HandleSysCommand(UINT nID, LPARAM lParam) override;
  BOOL HandleMouseMove(int x, int y) override;
  UINT HitTest(CPoint point) override;

  // Lays the bar out in m_rcMenuBar (left, top and right set by the caller)
  // and sets its bottom; clears the bar for a child window or no menu.
  void RecalcMenuBar();
  // Paints the bar into a window DC (window coordinates) through a buffer.
  void DrawMenuBar(CDC* pDC);
  // The tracking of the bar (the system menu for a window without a menu),
  // the top set and WM_ENTERMENULOOP sent; null without either menu. The
  // caller runs it and deletes it.
  CKTPSkinPopupMenuState* CreateMenuBarTracking();
  // The kind of the bar's item at nIndex (KTPSkinMenuBarItemKind).
  int GetMenuBarItemKind(int nIndex);
  // Offsets a rectangle of hWnd's window coordinates to the screen,
  // mirrored for a right-to-left window.
  static void WindowToScreen(HWND hWnd, CRect& rc);

  CRect m_rcMenuBar;                      // window coordinates; empty without a bar
  CKTPSkinPopupMenu* m_pMenuBar = nullptr;  // owned (one reference)

 protected:
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  void OnContextMenu(CWnd* pWnd, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  BOOL HasMenuBar() const;
  void ClearMenuBar();
  // The maximized MDI child whose system menu the bar's first item opens,
  // or null.
  HWND GetMaximizedChild(int nIndex);
  int MeasureMenuBarItem(CDC* pDC, int nIndex, int nKind, int nAveCharWidth);
};

#pragma once
// The tracking of a skinned popup menu: from the moment the menu opens until
// it closes, a private loop (the class library's CModalLoop on the owner,
// which holds the capture) owns the thread's mouse and keyboard, moves the
// selection, opens and closes submenus after the menu show delay, scrolls
// long menus and sends the owner the notifications the system's own menus
// send. Created per tracking on the owner's thread and deleted at its end;
// used by that thread only.
//
// The top menu is a popup (context menus) or a window's menu bar (the
// application frame's menu-bar object, which has no window of its own: its
// window is its owner, and its item rectangles are window coordinates). A
// menu-bar top has an alternate, the window's system menu behind the
// caption icon, that the arrow keys and the mouse reach past either end of
// the bar.

#include <windows.h>

#include "platform/platform.h"

class CKTPSkinPopupMenu;
class CKTPSkinManagerSchema;

// The toolkit's own TrackPopupMenu flag: the menu is a system menu.
constexpr UINT kKTPTpmSystemMenu = 0x200;

class CKTPSkinPopupMenuState {
 public:
  explicit CKTPSkinPopupMenuState(HWND hWndOwner);
  ~CKTPSkinPopupMenuState();
  CKTPSkinPopupMenuState(const CKTPSkinPopupMenuState&) = delete;
  CKTPSkinPopupMenuState& operator=(const CKTPSkinPopupMenuState&) = delete;

  int TrackPopup(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner, LPCRECT lpExclude);
  // Makes pMenu the top (a reference is taken), samples the left button,
  // clears its auto-open flag and sends WM_ENTERMENULOOP unless no notify.
  void SetTopMenu(CKTPSkinPopupMenu* pMenu);
  // Exchanges the top and the alternate; FALSE without an alternate.
  BOOL SwitchToAlternate();
  BOOL StartTracking(BOOL bKeyboard);
  void RunMenuLoop(LPARAM lParam);
  void CancelMenu() { EndMenu(0, 0, 0); }
  void EndMenu(UINT nMessage, WPARAM wParam, LPARAM lParam);
  void OnMenuChar(CKTPSkinPopupMenu* pMenu, UINT nChar);

  // Positioning (screen coordinates).
  void CalcSubmenuPosition(CKTPSkinPopupMenu* pPopup, CKTPSkinPopupMenu* pParent, CRect rcItem, CSize size,
                           CPoint& pt);
  void AdjustPopupPosition(CKTPSkinPopupMenu* pPopup, UINT nFlags, CPoint& pt, CSize size, LPCRECT lpExclude);

  // Selection and submenus.
  CKTPSkinPopupMenu* SelectItem(CKTPSkinPopupMenu* pMenu, int nIndex);
  void SendMenuSelect(CKTPSkinPopupMenu* pMenu);
  HWND OpenSubmenu(CKTPSkinPopupMenu* pMenu);
  void CloseSubmenu(CKTPSkinPopupMenu* pMenu);
  void CollapseSubmenu(CKTPSkinPopupMenu* pMenu);
  int GetNextItem(CKTPSkinPopupMenu* pMenu, int nStart, BOOL bForward, BOOL bNoWrap);
  int FindMnemonicItem(CKTPSkinPopupMenu* pMenu, UINT nChar, int nStart);
  void SendItemCommand(CKTPSkinPopupMenu* pMenu, int nPosition);
  void OnKeyDown(CKTPSkinPopupMenu* pMenu, UINT nKey);
  BOOL FilterMessage(MSG& msg);
  void OnMouseMove(int x, int y);
  void OnItemClick(CKTPSkinPopupMenu* pMenu, int nIndex, BOOL bClicked);
  // The deepest open menu at a screen point and its item (-1 for none).
  CKTPSkinPopupMenu* HitTest(CPoint pt, int& nIndex);
  CKTPSkinPopupMenu* GetDeepestMenu() const;

  // Starts tracking from the keyboard (Alt, F10, a mnemonic) before the loop
  // runs, so that a submenu may open at once.
  void BeginKeyboardTracking();
  // The top menu (the bar, or the system menu behind the caption icon after
  // a switch) and its alternate; null when none.
  CKTPSkinPopupMenu* GetTopMenu() const { return m_pTop; }
  CKTPSkinPopupMenu* GetAlternate() const { return m_pAlternate; }
  // The tracking ended (a command chosen or the menu cancelled).
  BOOL HasEnded() const { return m_bEnded; }

  CKTPSkinManagerSchema* GetSchema() const { return m_pSchema; }
  // The schema the menus measure and paint with (the owner's skin, by
  // default).
  void SetSchema(CKTPSkinManagerSchema* pSchema) { m_pSchema = pSchema; }
  BOOL IsNoNotify() const { return m_bNoNotify; }

 private:
  // The steps of FilterMessage, one per kind of input the loop takes.
  // A press: a right one when the menu tracks the left button only closes
  // the menu outside it; else as PressAt, reposted when outside.
  void OnButtonDown(const MSG& msg);
  void OnDoubleClick();
  // A release; FALSE when the message is the caller's to dispatch (a right
  // release outside every menu).
  BOOL OnButtonUp(const MSG& msg);
  // WM_MENURBUTTONUP for the item under the cursor; FALSE outside.
  BOOL SendMenuRButtonUp(const MSG& msg);
  // The tracked button released at a screen point: chooses, opens or
  // closes.
  void ReleaseAt(CPoint pt);
  void OnKeyMessage(MSG& msg);
  // The open, close and scroll timers of one of the menus.
  void OnMenuTimer(CKTPSkinPopupMenu* pMenu, UINT_PTR nTimer);
  // A left-button press at a screen point (keyboard mode off): outside every
  // menu it cancels; on the alternate it switches; then the item is clicked.
  // FALSE when it cancelled.
  BOOL PressAt(CPoint pt);
  // A bar's item under a screen point, -1 for none; the bar of a minimized
  // window never has one, the system-menu placeholder only when the caption
  // shows an icon.
  int HitTestMenuBar(CKTPSkinPopupMenu* pBar, CPoint pt);
  // An item rectangle of pMenu in screen coordinates.
  CRect ItemRectOnScreen(CKTPSkinPopupMenu* pMenu, const CRect& rcItem) const;
  void MoveInMenuBar(CKTPSkinPopupMenu* pBar, BOOL bForward, BOOL bReopen);
  // The system-menu placeholder of a menu-bar top's window, when it has a
  // system menu (KTPSkinPopupMenuStateBar.cpp, with the other bar parts).
  void CreateAlternate();
  void RedrawMenu(CKTPSkinPopupMenu* pMenu);
  void ExecuteItem(CKTPSkinPopupMenu* pMenu, int nIndex);
  BOOL IsSelectable(CKTPSkinPopupMenu* pMenu, int nIndex);
  BOOL ItemHasMnemonic(CKTPSkinPopupMenu* pMenu, int nIndex, UINT nChar, BOOL bPrefixed);

  BOOL m_bKeyboardMode = FALSE;
  BOOL m_bButtonDown = FALSE;
  BOOL m_bLooping = FALSE;
  BOOL m_bEnded = FALSE;
  HWND m_hWndCapture = nullptr;
  HWND m_hWndPrevCapture = nullptr;
  CKTPSkinPopupMenu* m_pTop = nullptr;
  CKTPSkinPopupMenu* m_pAlternate = nullptr;  // one reference held
  BOOL m_bNotifyByPos = FALSE;
  int m_nLastMouseX = INT_MIN;
  int m_nLastMouseY = INT_MIN;
  BOOL m_bStarted = FALSE;
  int m_nResult = 0;
  BOOL m_bStartedWithButton = FALSE;
  UINT m_nShowDelay = 400;
  CKTPSkinManagerSchema* m_pSchema = nullptr;
  BOOL m_bRightButton = FALSE;
  BOOL m_bNoNotify = FALSE;
  BOOL m_bReturnCmd = FALSE;
};

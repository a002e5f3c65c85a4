#pragma once
// The skinned popup menu window ("KTPSkinManagerMenu"): one window per open
// popup (context menus, submenus), built from an HMENU. Item records hold
// only their rectangles; every other item property is read live from the
// menu. Items are measured with the skin's menu font and metrics, the
// window is sized to its columns and scrolls when a single column is taller
// than the work area, and it paints either with the skin's MENU parts
// (themed) or in flat skin colours. Selection, submenus and input belong to
// the tracking state (KTPSkinPopupMenuState.h). Reference counted: whoever
// holds a popup takes a reference; the last release deletes it. One thread:
// the owner's.

#include <windows.h>

#include "platform/platform.h"

class CKTPSkinPopupMenu;
class CKTPSkinPopupMenuState;
class CKTPSkinManagerClass;

// Timer ids on menu windows.
constexpr UINT_PTR kKTPSkinMenuOpenTimer = 2764;
constexpr UINT_PTR kKTPSkinMenuCloseTimer = 2747;
constexpr UINT_PTR kKTPSkinMenuScrollUpTimer = 5001;
constexpr UINT_PTR kKTPSkinMenuScrollDownTimer = 5002;

// The MENU class parts of the skin.
enum KTPSkinMenuPart {
  ktpMenuPopupBackground = 9,
  ktpMenuPopupBorders = 10,
  ktpMenuPopupCheck = 11,
  ktpMenuPopupCheckBackground = 12,
  ktpMenuPopupGutter = 13,
  ktpMenuPopupItem = 14,
  ktpMenuPopupSeparator = 15,
  ktpMenuPopupSubmenu = 16,
  ktpMenuSystemClose = 17,
  ktpMenuSystemMaximize = 18,
  ktpMenuSystemMinimize = 19,
  ktpMenuSystemRestore = 20,
};

class CKTPSkinPopupMenuItem {
 public:
  CRect m_rcItem;
  int m_nPosition = 0;
  HMENU m_hMenu = nullptr;
  CKTPSkinPopupMenu* m_pMenu = nullptr;
  CKTPSkinPopupMenu* m_pSubmenuWnd = nullptr;  // not owned

  // The item read by position (text excluded); FALSE when it is gone.
  BOOL GetItemInfo(MENUITEMINFOW& info) const;
  HMENU GetSubMenu() const;
  CString GetText() const;  // at most 256 characters
  HBITMAP GetBitmap() const;
  BOOL IsEnabled() const;
  UINT GetType() const;
  UINT GetState() const;
};

class CKTPPopupScrollArrow {
 public:
  explicit CKTPPopupScrollArrow(UINT_PTR nTimerId) : m_nTimerId(nTimerId) {}
  // While the point (client coordinates) is in the arrow: starts its timer
  // (200 ms) when not running and returns TRUE; else stops it, FALSE.
  BOOL OnMouseMove(CPoint point);
  void KillTimer();

  UINT_PTR m_nTimerId;
  UINT_PTR m_nRunning = 0;
  CRect m_rc;
  HWND m_hWndOwner = nullptr;
};

// The popup's fields are its own: the tracking state (and the frame that
// hosts a menu bar) change them through the operations below, each of which
// says what is being done, and read them through the accessors.
class CKTPSkinPopupMenu : public CWnd {
 public:
  // A menu bar has no window of its own: its owner's frame shows it, and its
  // item rectangles are window coordinates of the owner.
  explicit CKTPSkinPopupMenu(BOOL bMenuBar = FALSE);
  ~CKTPSkinPopupMenu() override;

  BOOL Create(HWND hWndOwner);

  void RebuildItems();
  int GetItemCount();
  CKTPSkinPopupMenuItem* GetItem(int nIndex);
  // The item records as last built, without reading the menu again (null
  // past their end).
  int GetBuiltItemCount() const { return static_cast<int>(m_arrItems.GetSize()); }
  CKTPSkinPopupMenuItem* GetBuiltItem(int nIndex) const {
    return nIndex >= 0 && nIndex < m_arrItems.GetSize() ? m_arrItems[nIndex] : nullptr;
  }
  int GetColumnCount();
  int GetColumnHeight(int nLimit);
  BOOL IsThemedPopup();
  void MeasureItems(CDC* pDC);
  CSize CalcSize();
  void ScrollDown();
  void ScrollUp();
  void OffsetItems(int nOffset);
  // A system-menu placeholder (menu-bar and system-menu flags): its one item
  // becomes the caption icon's square of the owner's frame, in window
  // coordinates.
  void SetSystemMenuItemRect();

  // Paints the whole popup into pDC (client coordinates): the window's
  // WM_PAINT through a buffer DC.
  void Draw(CDC* pDC);

  // The MENU class of the skin for the owner; null without one.
  CKTPSkinManagerClass* GetSkinClass() const;

  // Context menus: tracks hMenu for hWndOwner from a fresh tracking state.
  static int TrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner, LPCRECT lpExclude);

  // ---- the menu shown -----------------------------------------------------
  // Shows hMenu for hWndOwner (the window that gets the notifications); a
  // system menu sends its commands as WM_SYSCOMMAND.
  void AttachMenu(HMENU hMenu, HWND hWndOwner, BOOL bSystemMenu);
  // The menu is gone (the window lost it): no menu, no items.
  void DetachMenu();
  // A system-menu placeholder ends: no menu, owner or selection, so the next
  // layout starts clean.
  void ClearPlaceholder();
  HMENU GetMenuHandle() const { return m_hMenu; }
  HWND GetOwnerWindow() const { return m_hWndOwner; }
  BOOL IsMenuBar() const { return m_bMenuBar; }
  BOOL IsSystemMenu() const { return m_bSystemMenu; }
  // A menu bar standing for the system menu behind the caption icon.
  BOOL IsSystemMenuPlaceholder() const { return m_bMenuBar && m_bSystemMenu; }

  // ---- the tracking that shows it -----------------------------------------
  void AttachState(CKTPSkinPopupMenuState* pState) { m_pState = pState; }
  void DetachState() { m_pState = nullptr; }
  CKTPSkinPopupMenuState* GetState() const { return m_pState; }
  // WM_INITMENUPOPUP went out for it: WM_UNINITMENUPOPUP is due when it
  // closes.
  void MarkUninitDue() { m_bUninitDue = TRUE; }
  BOOL IsUninitDue() const { return m_bUninitDue; }

  // ---- selection and submenus ---------------------------------------------
  // Records the selected item (-1 none); painting and notification are the
  // caller's.
  void SetSelectedItem(int nIndex) { m_nSelected = nIndex; }
  int GetSelectedItem() const { return m_nSelected; }
  // The item whose submenu is open (-1 none).
  int GetExpandedItem() const { return m_nExpanded; }
  // pPopup becomes the open submenu of pItem.
  void LinkSubmenu(CKTPSkinPopupMenuItem* pItem, CKTPSkinPopupMenu* pPopup);
  // The selected item's submenu is on screen: it is the expanded one.
  void NoteSubmenuShown() { m_nExpanded = m_nSelected; }
  // Forgets the open submenu (its items no longer point at it) and returns
  // it, null when none was open.
  CKTPSkinPopupMenu* UnlinkSubmenu();
  CKTPSkinPopupMenu* GetChild() const { return m_pChild; }
  CKTPSkinPopupMenu* GetParentMenu() const { return m_pParent; }
  // A bar whose submenu is open opens the submenu of the item it moves to.
  void SetAutoOpen(BOOL bAutoOpen) { m_bAutoOpen = bAutoOpen; }
  BOOL IsAutoOpen() const { return m_bAutoOpen; }
  // A click on the selected item armed a second click to close its submenu.
  void ArmClickToggle() { m_bClickToggle = TRUE; }
  void DisarmClickToggle() { m_bClickToggle = FALSE; }
  BOOL IsClickToggleArmed() const { return m_bClickToggle; }
  // The submenu opens after nDelay (the open timer); FALSE when the timer
  // could not start.
  BOOL StartOpenTimer(UINT nDelay);
  void StopOpenTimer();
  BOOL IsOpenTimerRunning() const { return m_nOpenTimer != 0; }
  // The open submenu closes after nDelay (the close timer), unless the user
  // goes into it: then it gives this menu back the selection of its parent
  // item (the child's parent restore).
  void StartClosingSubmenu(UINT nDelay);
  void StopCloseTimer();
  BOOL IsCloseTimerRunning() const { return m_nCloseTimer != 0; }
  BOOL IsParentRestoreDue() const { return m_bParentRestore; }
  void ClearParentRestore() { m_bParentRestore = FALSE; }

  // ---- placement and scrolling ----------------------------------------------
  // The popup opens to the left of its parent (or of its point).
  void SetDropLeft() { m_bDropLeft = TRUE; }
  BOOL IsDropLeft() const { return m_bDropLeft; }
  BOOL IsScrollable() const { return m_bScrollable; }
  int GetFirstVisible() const { return m_nFirstVisible; }
  int GetLastVisible() const { return m_nLastVisible; }
  // Scrolls a long menu until the item is between its arrows.
  void ScrollIntoView(int nIndex);
  // One step of a scroll arrow's timer (kKTPSkinMenuScrollUpTimer or
  // kKTPSkinMenuScrollDownTimer), repainted.
  void OnScrollTimer(UINT_PTR nTimer);
  // Starts or stops the arrows' timers for the cursor (client
  // coordinates); TRUE while it is on an arrow of a scrollable menu.
  BOOL TrackScrollArrows(CPoint ptClient);
  // The visible item at a client point, -1 for none.
  int HitTestItem(CPoint ptClient);
  const CKTPPopupScrollArrow& GetScrollUpArrow() const { return m_arrowUp; }
  const CKTPPopupScrollArrow& GetScrollDownArrow() const { return m_arrowDown; }
  int GetCheckWidth() const { return m_nCheckWidth; }
  int GetMarginLeft() const { return m_nMarginLeft; }
  int GetMarginRight() const { return m_nMarginRight; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint();

 private:
  void DeleteItems();
  void DrawItem(CDC* pDC, CKTPSkinPopupMenuItem* pItem, int nIndex, BOOL bThemed, CKTPSkinManagerClass* pClass);
  // The steps of painting one item (DrawItem): a new column's gutter and
  // rule, then an owner-drawn item, a separator, or the highlight, texts and
  // submenu arrow followed by the check column (check mark, bitmap or
  // system glyph).
  struct CItemPaint;
  void DrawColumnBreak(CDC* pDC, const CItemPaint& item);
  void DrawOwnerDrawnItem(CDC* pDC, const CItemPaint& item);
  void DrawSeparator(CDC* pDC, const CItemPaint& item);
  void DrawItemLabel(CDC* pDC, const CItemPaint& item, CString strText);
  void DrawCheckColumn(CDC* pDC, const CItemPaint& item);
  COLORREF Color(int nIndex) const;
  static void DrawUpright(CDC* pDC, CKTPSkinManagerClass* pClass, int nPart, int nState, const CRect& rc);
  void ShowDownArrow();

  HMENU m_hMenu = nullptr;
  CArray<CKTPSkinPopupMenuItem*, CKTPSkinPopupMenuItem*> m_arrItems;
  int m_nSelected = -1;
  int m_nExpanded = -1;
  BOOL m_bMenuBar = FALSE;
  BOOL m_bSystemMenu = FALSE;
  BOOL m_bClickToggle = FALSE;
  BOOL m_bAutoOpen = FALSE;
  BOOL m_bParentRestore = FALSE;
  BOOL m_bUninitDue = FALSE;
  BOOL m_bDropLeft = FALSE;
  HWND m_hWndOwner = nullptr;
  int m_nColumnWidth = 0;
  int m_nCheckWidth = 0;
  int m_nContentHeight = 0;
  CKTPSkinPopupMenuState* m_pState = nullptr;
  UINT_PTR m_nCloseTimer = 0;
  UINT_PTR m_nOpenTimer = 0;
  CKTPSkinPopupMenu* m_pChild = nullptr;
  CKTPSkinPopupMenu* m_pParent = nullptr;
  int m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom;
  BOOL m_bScrollable = FALSE;
  int m_nFirstVisible = 0;
  int m_nLastVisible = 0;
  CKTPPopupScrollArrow m_arrowUp{kKTPSkinMenuScrollUpTimer};
  CKTPPopupScrollArrow m_arrowDown{kKTPSkinMenuScrollDownTimer};
};

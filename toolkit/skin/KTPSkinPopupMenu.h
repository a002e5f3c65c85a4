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

class CKTPSkinPopupMenu : public CWnd {
 public:
  CKTPSkinPopupMenu();
  ~CKTPSkinPopupMenu() override;

  BOOL Create(HWND hWndOwner);

  void RebuildItems();
  int GetItemCount();
  CKTPSkinPopupMenuItem* GetItem(int nIndex);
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
};

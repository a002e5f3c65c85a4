#pragma once
// CKTPPopupBar: the command bar that drops down from a popup control (menus,
// submenus, context menus, the drop-down parts of other controls). Here it
// is the data a popup control attaches and a menu is imported into; its
// window, placement, scrolling and expansion come with the popup's own
// behaviour. Reference counted like every bar; the opening control holds it.

#include <windows.h>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPToolBar;

// Placement flags of an open popup bar.
enum KTPPopupPlacement {
  ktpPopupLeft = 0x1,      // opens towards the left
  ktpPopupDropDown = 0x2,  // opens below (or above) the exclude rectangle
  ktpPopupUpward = 0x4,    // a popup at a point opens upwards from it
};

// The scroll arrows' timers and the expand button's hover timer.
constexpr UINT KTP_TIMER_POPUP_SCROLL_DOWN = 5001;
constexpr UINT KTP_TIMER_POPUP_SCROLL_UP = 5002;
constexpr UINT KTP_TIMER_POPUP_TEAROFF = 5003;
constexpr UINT KTP_TIMER_POPUP_EXPAND = 5004;
// Sent to the site when tearing a popup off made a new tool bar (wParam:
// the tool bar, lParam: the popup bar).
constexpr UINT KTP_WM_TEAROFFTOOLBAR = 0x2867;
constexpr int KTP_ID_POPUP_EXPAND_BUTTON = 9150;

class CKTPPopupBar : public CKTPCommandBar {
  DECLARE_SERIAL(CKTPPopupBar)
 public:
  CKTPPopupBar();
  ~CKTPPopupBar() override;

  // A bar of the configurable popup-bar class (CKTPPopupBar unless an
  // application set another class derived from it) with its owner set.
  // Null when the class cannot be created.
  static CKTPPopupBar* CreatePopupBar(CKTPCommandBars* pCommandBars);
  // The class CreatePopupBar makes; null or a class not derived from
  // CKTPPopupBar restores the default.
  static void SetPopupBarClass(CRuntimeClass* pClass);
  static CRuntimeClass* GetPopupBarClass();

  BOOL IsPopupBar() const override;
  CKTPCommandBar* GetParentCommandBar() const override;
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;

  // The expand button at the bottom of a collapsed menu.
  class CControlExpandButton : public CKTPControlButton {
   public:
    CControlExpandButton();
    ~CControlExpandButton() override;
    void OnExecute() override;
    void Draw(CDC* pDC) override;
  };

  // --- The window (KTPPopupBarWindow.cpp). ---
  BOOL Popup(CKTPControlPopup* pControlPopup, BOOL bSelectFirst = FALSE) override;
  BOOL IsVisible() const override;
  void DelayRedraw() override;
  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  BOOL SetSelected(int nSelected, int bKeyboard = FALSE) override;
  void OnRecalcLayout() override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  void OnControlsChanged() override;
  BOOL DestroyWindow() override;
  // Creates the hidden window of class "KTPPopupBar" when missing.
  virtual BOOL CreatePopupWindow();
  // Runs the opening animation of the animation kind, if any.
  virtual void Animate();
  // Moves the expanding bar to rcNew (from rcOld, screen coordinates) with
  // the look's expansion animation over what the screen showed there.
  void AnimateExpand(const CRect& rcNew, const CRect& rcOld);
  // Re-places the open bar for a new size (the combo box's list).
  void UpdateLocation(CSize sz);

  // --- Layout and expansion (KTPPopupBarLayout.cpp). ---
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  CRect GetBorders() override;
  BOOL IsItemWidthUnlimited() const override;
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  // Shows the rarely used controls of a collapsed bar; every popup of the
  // thread opens expanded until no bar tracks any more.
  void ExpandBar();
  BOOL IsCollapsed() const { return m_bCollapsed; }
  BOOL IsExpanded() const { return m_bExpanded; }
  // The first visible own default item: its index (or id); -1 when none.
  int GetDefaultItem(BOOL bByPosition = TRUE) const;
  // Whether the owner counts the control's command as rarely used.
  virtual BOOL IsControlRarelyUsed(CKTPControl* pControl) const;
  CRect GetTearOffRect() const { return m_rcTearOffGripper; }
  CRect GetResizeRect() const { return m_rcResizeGripper; }

  // --- Placement (KTPPopupBarPlacement.cpp). ---
  // The placement flags, exclude rectangle and origin from the opening
  // control; nothing without one or when its bar is gone.
  virtual void UpdatePlacement();
  // The screen rectangle for a popup of (cx, cy) at (x, y) inside the work
  // area of the monitor; may change the placement flags, start scrolling or
  // lay the bar out again in columns.
  virtual CRect CalcPopupPosition(int x, int y, int cx, int cy);
  virtual void AdjustExcludeRect(CRect& rc, BOOL bVertical);
  // Opens at a screen point, keeping lpExclude (when given) uncovered.
  BOOL PopupAt(int x, int y, LPCRECT lpExclude = nullptr);
  DWORD GetPlacementFlags() const { return m_dwPopupFlags; }
  void SetPlacementFlags(DWORD dwFlags) { m_dwPopupFlags = dwFlags; }
  CRect GetExcludeRect() const { return m_rcExclude; }
  CPoint GetPopupOrigin() const { return m_ptPopup; }
  void SetMaxHeight(int nMaxHeight) { m_nMaxHeight = nMaxHeight; }

  // --- Scrolling (KTPPopupBarScroll.cpp). ---
  struct CScrollArrow {
    UINT nTimer = 0;
    BOOL bRunning = FALSE;
    CRect rc;
  };
  BOOL IsScrolling() const { return m_bScrolling; }
  int GetScrollFirst() const { return m_nScrollFirst; }
  int GetScrollEnd() const { return m_nScrollEnd; }
  const CScrollArrow& GetScrollDownArrow() const { return m_scrollDown; }
  const CScrollArrow& GetScrollUpArrow() const { return m_scrollUp; }
  // Places the controls from the first shown index down (bDown) or up to
  // the end index, hiding the rest with ktpHideScroll. A zero size takes the
  // window's.
  void LayoutScroll(CSize sz, BOOL bDown = TRUE);
  // One step of an arrow's timer: 5001 shows one more control at the bottom,
  // 5002 one more at the top; the timer stops at the end. TRUE when it moved.
  BOOL OnScrollTimer(UINT nTimer);

  // --- Animation (KTPPopupBarAnimate.cpp). ---
  // The animation kind for this opening: 5 none, 2 to 4 the paint manager's.
  int GetAnimationKind() const;
  // Replaces the pseudo-random source of the random animation setting
  // (null restores rand).
  static void SetAnimationRandomSource(int (*pfnRandom)());

  // --- Tear-off and resize (KTPPopupBarTearOff.cpp, KTPPopupBarResize.cpp). ---
  // The tear-off gripper at the top of a TearOffPopup bar pulls the popup's
  // controls off as a floating tool bar; the resize gripper at the bottom of
  // a bar holding a resizable gallery (a control of Type 10) resizes the
  // gallery and the popup with it. Both drags run a modal mouse loop inside
  // the popup's button-down while the thread's mouse manager counts a
  // capture, so that the popup chain stays open.
  BOOL IsTearOffHot() const { return m_bTearOffHot; }
  BOOL IsTearOffDragging() const { return m_bTearOffDragging; }
  BOOL IsResizing() const { return m_bResizing; }
  // The tool bar shown while the tear-off drag is outside the gripper; null
  // otherwise.
  CKTPToolBar* GetTearOffPreview() const { return m_pTearOffPreview; }
  int GetResizeKind() const { return m_nResizeKind; }
  // Whether a client point starts a resize: the whole strip for kind 2, its
  // square right end for kind 1.
  BOOL HitTestResizeGripper(CPoint point) const;
  // The gallery that decides the resize gripper: the first visible control
  // of Type 10; null when none.
  CKTPControl* GetResizeGallery() const;
  // Sizes the open popup to its layout, keeping its top edge and its left
  // edge (right edge right to left), and moves its shadows along.
  void ResizePopup();

  CKTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
  void SetControlPopup(CKTPControlPopup* pControlPopup) { m_pControlPopup = pControlPopup; }

  CKTPControlPopup* m_pControlPopup = nullptr;  // the opening control, not held
  BOOL m_bTearOffPopup = FALSE;
  CString m_strTearOffCaption;
  int m_nTearOffId = 0;
  int m_nTearOffWidth = 0;
  BOOL m_bShowShadow = TRUE;
  CRect m_rcBorders{2, 4, 2, 4};  // scaled from 96 DPI by the constructor
  BOOL m_bDoubleGripper = FALSE;
  BOOL m_bContextMenu = FALSE;

  CPoint m_ptPopup;              // screen origin the bar is placed from
  CRect m_rcExclude;             // the opening control in screen coordinates
  DWORD m_dwPopupFlags = 0;      // KTPPopupPlacement bits
  BOOL m_bDynamicLayout = FALSE;  // the layout guard
  BOOL m_bCollapsed = FALSE;
  BOOL m_bExpanded = FALSE;
  BOOL m_bExpanding = FALSE;
  CRect m_rcTearOffGripper;
  CRect m_rcResizeGripper;
  int m_nResizeKind = 0;         // 0 none, 1 corner, 2 full strip
  int m_nMaxHeight = 0;          // 0: no limit
  BOOL m_bScrolling = FALSE;
  int m_nScrollFirst = 0;
  int m_nScrollEnd = 0;
  CSize m_szScroll;              // the size the scroll layout last ran for
  CScrollArrow m_scrollDown{KTP_TIMER_POPUP_SCROLL_DOWN};
  CScrollArrow m_scrollUp{KTP_TIMER_POPUP_SCROLL_UP};
  BOOL m_bTearOffHot = FALSE;
  UINT m_nTearOffTimer = 0;      // KTP_TIMER_POPUP_TEAROFF while it runs
  BOOL m_bTearOffDragging = FALSE;
  BOOL m_bResizing = FALSE;
  CSize m_szTearOffPreview;      // the preview's size when it was made
  CKTPToolBar* m_pTearOffPreview = nullptr;  // held while set

 protected:
  DECLARE_MESSAGE_MAP()
  void OnTimer(UINT_PTR nIDEvent);
  void OnMouseMove(UINT nFlags, CPoint point);
  LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  // Sets the window's rectangle topmost and its rounded region.
  void PlaceWindow(const CRect& rc);
  void ReplaceShadow();
  void UpdateScrollArrows(CPoint point);
  // The grippers' messages: presses start their loops, the cursor shows the
  // resize direction, moves and timer 5003 make the tear-off gripper hot.
  void OnLButtonDown(UINT nFlags, CPoint point);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnTearOffMouseMove(CPoint point);
  void OnTearOffTimer();
  // The drag loops, run inside the button-down.
  virtual void TrackTearOff();
  virtual void TrackResize();
  // Shows the tool bar the contents are torn off to, hiding the popup;
  // FALSE (and the popup left as it is) when no tool bar could be had.
  BOOL ShowTearOffPreview(CPoint ptScreen);
  // Places the preview 10 scaled pixels above the mouse, centred on it.
  void MoveTearOffPreview(CPoint ptScreen);
  // Hides the preview and forgets it; bShowPopup shows the popup again.
  void HideTearOffPreview(BOOL bShowPopup);

  BOOL IsPointPopup() const { return m_pControlPopup == nullptr; }
  // CalcPopupPosition's parts (KTPPopupBarPlacement.cpp). Moves a popup
  // that does not fit below into the work area: above, flipped beside its
  // control, cut down, or laid out again in columns; TRUE when it was cut
  // and must scroll.
  BOOL FitPopupVertically(int& x, int& y, int& cx, int& cy, CRect& rcExclude, const CRect& rcWork, BOOL bPoint,
                          BOOL bFlip);
  // The opening control (but a combo box on a tool bar) becomes the
  // rectangle to keep clear of a popup flipped to its side.
  void ExcludeOpeningControlBeside(CRect& rcExclude);
  // The popup's left edge on its side of the exclude rectangle, flipped to
  // the other side when it does not fit the work area; never left of the
  // work area.
  int FitPopupHorizontally(int x, int cx, CPoint pt, const CRect& rcExclude, const CRect& rcWork, BOOL bPoint);
  void FillScrollDown(const CRect& rcClient, const CRect& rcBorders);
  void FillScrollUp(const CRect& rcClient, const CRect& rcBorders);
  void UpdateRarelyUsed();
  CKTPControl* GetExpandButton() const;
  // The strip heights the layout adds below the controls.
  int GetExpandButtonHeight(CDC* pDC);
};

// CKTPPopupToolBar: a popup bar whose controls are laid out in tool-bar rows
// (the expand popup of a tool bar, drop-down palettes).
class CKTPPopupToolBar : public CKTPPopupBar {
  DECLARE_SERIAL(CKTPPopupToolBar)
 public:
  CKTPPopupToolBar();

  // A bar of the configurable popup-tool-bar class (CKTPPopupToolBar unless
  // an application set another class derived from it) with its owner set.
  static CKTPPopupToolBar* CreatePopupToolBar(CKTPCommandBars* pCommandBars);
  static void SetPopupToolBarClass(CRuntimeClass* pClass);
  static CRuntimeClass* GetPopupToolBarClass();

  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
};

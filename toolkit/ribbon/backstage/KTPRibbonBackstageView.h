#pragma once
// CKTPRibbonBackstageView: the window that covers the frame's client area
// below the ribbon's tab row when the system button opens it: a menu
// column of commands, tabs and separators on the left and, on the right,
// the page window (control pane) of the active tab.
//
// It is a command bar (its items are its controls) but a child of the
// site. Opening hides the site's visible, enabled children and remembers
// them; closing shows again only those that are still the same children of
// the site (a child destroyed meanwhile may have left its handle to another
// window). It lays the column out with its painter's metrics, scrolls it,
// drives it by keys and keyboard tips, and gives the pane dialog-style keys.
// Panes are the application's windows: the view only re-parents, shows
// and hides them. UI thread only.

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/common/drawing/KTPGdiObject.h"

class CKTPCommandBarScrollBarCtrl;
class CKTPControl;
class CKTPControlPopup;
class CKTPRibbonBackstagePaintManager;
class CKTPRibbonBackstageTab;
class CKTPRibbonBar;

// Sent to the site when the view closes (wParam 0, lParam: the view).
constexpr UINT KTP_WM_BACKSTAGECLOSED = 0x285D;
// The control notification sent to the site when a tab becomes active.
constexpr UINT KTP_BACKSTAGE_TABACTIVATED = 4352;

class CKTPRibbonBackstageView : public CKTPCommandBar {
  DECLARE_SERIAL(CKTPRibbonBackstageView)
 public:
  CKTPRibbonBackstageView();
  ~CKTPRibbonBackstageView() override;

  // --- Overrides. ---
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  // Opens the view for the ribbon's system button (a
  // CKTPRibbonControlSystemButton of a ribbon with a command-bars owner).
  BOOL Popup(CKTPControlPopup* pControlPopup, BOOL bSelectFirst = FALSE) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  // An item the program takes away while the view is shown is neither
  // focused nor hot any more; the active tab's page goes back to the site
  // and no page shows until another tab is chosen.
  void OnControlLeaving(CKTPControl* pControl) override;

  // --- New operations. ---
  virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
  virtual void Close();
  virtual void RecalcLayout();

  // Creates the window over pSite's client area (below nTop) and hides the
  // site's children; what Popup does once it knows the site. FALSE when
  // the window cannot be made.
  BOOL ShowBackstage(CWnd* pSite, int nTop = -1);

  // --- Items. ---
  CKTPControl* AddCommand(UINT nId, LPCWSTR lpszCaption);
  CKTPRibbonBackstageTab* AddTab(UINT nId, LPCWSTR lpszCaption, HWND hwndPane);
  CKTPControl* AddMenuSeparator(UINT nId = 0);

  // --- Overlay mode. ---
  // The caption-only backstage of the flat looks (theme ids 12 and 16 to
  // 21): the ribbon keeps its caption and a 64-pixel tab row above the
  // view, usable, in its caption-only mode; the quick-access toolbar and
  // the ribbon controls flagged 0x100 are hidden while the view is open,
  // and the system button stands at the top of the menu column. The theme
  // id is the command bars' look's, taken at each opening; the overlay
  // value (1 unless set) lets an application keep the covering view in
  // those looks by setting 0.
  void SetOverlayMode(int nOverlay) { m_nOverlayMode = nOverlay; }
  int GetOverlayMode() const { return m_nOverlayMode; }
  int GetTheme() const { return m_nTheme; }
  static BOOL IsOverlayTheme(int nThemeId);
  // Whether the view is open in overlay mode.
  BOOL IsOverlayShown() const { return m_bOverlayShown; }

  CWnd* GetActivePane() const;
  CKTPControl* GetActiveTab() const { return m_pActiveTab; }
  CKTPControl* GetFocusedControl() const { return m_pFocusedItem; }
  CKTPControl* GetHighlightedControl() const { return m_pHighlightedControl; }
  BOOL IsActiveTab(const CKTPControl* pControl) const { return pControl && pControl == m_pActiveTab; }
  BOOL IsFocusedControl(const CKTPControl* pControl) const { return pControl && pControl == m_pFocusedItem; }
  BOOL IsHighlightedControl(const CKTPControl* pControl) const {
    return pControl && pControl == m_pHighlightedControl;
  }
  static BOOL IsCommand(const CKTPControl* pControl);
  static BOOL IsMenuSeparator(const CKTPControl* pControl);
  void SetActiveTab(CKTPControl* pControl);
  void SetFocusedControl(CKTPControl* pControl);

  CKTPRibbonBackstagePaintManager* GetBackstagePaintManager() const { return m_pPaintManagerBackstage; }
  CFont* GetCommandFont() { return m_fontCommand; }
  CFont* GetTabFont() { return m_fontTab; }
  CFont* GetKeyboardTipFont() const;
  COLORREF GetKeyboardTipColor() const;
  int GetMenuWidth() const { return m_nMenuWidth; }
  int GetScrollPos() const { return m_nScrollPos; }
  int GetPageSize() const { return m_nPageSize; }
  int GetContentHeight() const { return m_nContentHeight; }
  int GetScrollStep() const { return m_nScrollStep; }
  BOOL IsScrollBarShown() const { return m_bScrollBarShown; }
  int GetKeyboardTipState() const { return m_nKeyboardTipState; }
  wchar_t GetTypedFirstLetter() const { return m_chFirstTyped; }
  COLORREF GetPageTextColor() const { return m_clrPageText; }
  COLORREF GetPageBackgroundColor() const { return m_clrPageBackground; }
  CWnd* GetBackstageSite() const { return m_pBackstageSite; }

  void ScrollTo(int nPos);
  void UpdateScrollBar();
  // Gives every item its keyboard tip (run at every opening).
  void AssignKeyboardTips();
  // The key against the tips: 2, 3, -1, -2 or -3 (see the keyboard notes in
  // the source); *pnIndex the matched item.
  int ProcessKeyboardTip(UINT nKey, int* pnIndex);
  // Alt and the keys while tips show; TRUE when handled.
  BOOL ProcessKeyboardTipMessage(MSG* pMsg);

 protected:
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnPaint();
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnCancel();
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnDestroy();
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }

  // The enabled, visible item under a client point, or null.
  CKTPControl* HitTestItem(CPoint point) const;
  // The ribbon the view belongs to (the command bars' menu bar), or null.
  CKTPRibbonBar* GetRibbonBar() const;
  void ExecuteCommand(CKTPControl* pControl);
  void HidePaneKeyboardTips();
  // SetActiveTab's work; bPageMayRefuse FALSE when closing, where the pane
  // goes back to the site whatever its page answers.
  void ActivateTab(CKTPControl* pControl, BOOL bPageMayRefuse);
  // Acts on ProcessKeyboardTip's answer: FALSE when the key matched nothing
  // (the tips are put away and the key goes on).
  BOOL ApplyKeyboardTipAnswer(int nAnswer, int nIndex);
  // The top of the view in the site: under the ribbon's caption and tabs.
  int CalcTop() const;
  // ShowBackstage without the keyboard hooks, which go in last.
  BOOL OpenOverSite(CWnd* pSite, int nTop);
  void InstallKeyboardHooks();
  // Shows the remembered site children that are still those children.
  void RestoreHiddenWindows();
  // Overlay mode's changes to the ribbon at opening, and their undoing.
  void EnterOverlay(CKTPRibbonBar* pRibbon);
  void LeaveOverlay(CKTPRibbonBar* pRibbon);

  // A site child hidden at opening: what it was then, so that a handle now
  // naming another window is left alone.
  struct HiddenWindow {
    HWND hWnd;
    int nId;
    ATOM atomClass;
  };

  int m_nMenuWidth = 0;
  CKTPFont m_fontCommand;
  CKTPFont m_fontTab;
  COLORREF m_clrPageText = 0;
  COLORREF m_clrPageBackground = 0;
  int m_nTheme = 5;  // the look's theme id at the last opening
  int m_nOverlayMode = 1;
  BOOL m_bOverlayShown = FALSE;
  BOOL m_bSavedShowQuickAccess = FALSE;
  CRect m_rcSavedSystemButton{0, 0, 0, 0};
  // The ribbon controls overlay mode hid: index and control, so that a
  // control removed meanwhile is not confused with one now at its index.
  std::vector<std::pair<int, const CKTPControl*>> m_arrHiddenRibbonControls;
  CKTPCommandBarScrollBarCtrl* m_pScrollBar = nullptr;
  CWnd* m_pBackstageSite = nullptr;
  CKTPRibbonBackstagePaintManager* m_pPaintManagerBackstage = nullptr;
  CKTPControlPopup* m_pSystemButton = nullptr;
  CKTPControl* m_pActiveTab = nullptr;
  CKTPControl* m_pHighlightedControl = nullptr;
  CKTPControl* m_pFocusedItem = nullptr;  // the base's focused control is another thing
  std::vector<HiddenWindow> m_arrHiddenWindows;
  int m_nScrollPos = 0;
  int m_nPageSize = 0;
  int m_nContentHeight = 0;
  int m_nScrollStep = 0;
  BOOL m_bScrollBarShown = FALSE;
  CRect m_rcPane{0, 0, 0, 0};
  // The part of the site's client area above the view, and the view's own
  // rectangle (site client coordinates), from the last layout.
  CRect m_rcUncovered{0, 0, 0, 0};
  CRect m_rcView{0, 0, 0, 0};
  BOOL m_bHoldLayout = FALSE;  // while opening: one layout follows the choice of the default tab
  int m_nTop = -1;  // the caller's top, or -1 to ask the ribbon
  int m_nKeyboardTipState = -1;  // -1 off; 0 Alt held; 1 shown; 2 first letter typed; 3 the pane's
  wchar_t m_chFirstTyped = 0;
  BOOL m_bMouseLeaveTracked = FALSE;
};

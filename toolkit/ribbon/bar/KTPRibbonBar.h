#pragma once
// CKTPRibbonBar: the ribbon. A menu bar of the command bars (created, docked,
// customised, saved and loaded like any other bar of its CKTPCommandBars)
// that holds, in one window, the caption band when it takes over the frame's
// caption, the quick-access toolbar, the system button, the row of tabs
// (CKTPRibbonControlTab), the groups of the selected tab with their
// controls, and extra controls at the right of the tab row. It adds the
// ribbon's state, persistence, mouse and keyboard behaviour; its layout, its
// quick-access toolbar, the group layout and its painter each have their
// own files.
//
// Ownership: the bar owns its controls collection (a CKTPRibbonControls),
// the quick-access collection, the tab row (which owns the tabs, which own
// their groups) and the context headers; every piece points back without
// owning. UI thread only.
//
// What is here so far: the data model, construction and destruction,
// tabs, groups and their visibility, copying, the persistence keys and the
// questions the frame hook asks. Operations declared without a body here
// are defined by the layout, quick-access, input and painting files as they
// land (each in its own .cpp beside this one).

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/ribbon/popups/KTPRibbonScrollableBar.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

class CKTPCommandBarKeyboardTip;
class CKTPCommandBarsFrameHook;
class CKTPControlPopup;
class CKTPPopupBar;
class CKTPPropExchange;
class CKTPRibbonControlTab;
class CKTPRibbonControls;
class CKTPRibbonGroup;
class CKTPRibbonGroupControlPopup;
class CKTPRibbonGroupOption;
class CKTPRibbonPaintManager;
class CKTPRibbonQuickAccessControls;
class CKTPRibbonTabPopupToolBar;
class CKTPTabPaintManager;

// Control ids of the bar's own controls, and the commands of its menus.
constexpr int ktpRibbonIdCustomizeQuickAccess = 9603;
constexpr int ktpRibbonIdTabControl = 9604;
constexpr int ktpRibbonIdQuickAccessBelow = 9608;
constexpr int ktpRibbonIdQuickAccessAbove = 9609;
constexpr int ktpRibbonIdQuickAccessCustomize = 9610;
constexpr int ktpRibbonIdMoreQuickAccess = 9611;
// Sent to the site when the minimised state changed (WPARAM: the bar).
constexpr UINT KTP_WM_RIBBONMINIMIZEDCHANGED = 0x286D;
// Control flag of controls hidden and inert in caption-only mode.
constexpr DWORD ktpFlagRibbonCaptionOnly = 0x100;
// The quick-access menus (KTPRibbonBarQuickAccess.cpp): the customise
// button's menu, the context menu of every other control, their commands
// and the caption of the customise item when only the bars customise.
constexpr UINT ktpRibbonIdMenuCustomize = 9601;
constexpr UINT ktpRibbonIdMenuContext = 9602;
constexpr int ktpRibbonIdRemoveFromQuickAccess = 9605;
constexpr int ktpRibbonIdAddToQuickAccess = 9606;
constexpr int ktpRibbonIdCustomizeCommands = 9607;
constexpr int ktpRibbonIdMinimize = 9612;
constexpr int ktpRibbonIdCommandList = 9613;
constexpr int ktpRibbonIdCommandListTitle = 9614;
constexpr UINT ktpRibbonIdStringCustomizeBars = 9161;
// Sent to the site with a context menu it may change (WPARAM: the bar,
// LPARAM: the popup).
constexpr UINT KTP_WM_RIBBONCONTEXTMENU = 0x285C;

// A system command's button the ribbon draws in its caption (minimise,
// maximise, restore, close): drawn by the frame's paint manager, executing
// posts WM_SYSCOMMAND to the site. Made by the layout only, never by name.
class CKTPRibbonBarControlCaptionButton : public CKTPControlButton {
  DECLARE_DYNAMIC(CKTPRibbonBarControlCaptionButton)
 public:
  CKTPRibbonBarControlCaptionButton();
  void Draw(CDC* pDC) override;
  void OnExecute() override;
};

class CKTPRibbonBar : public CKTPMenuBar, public CKTPRibbonScrollableBar {
  DECLARE_SERIAL(CKTPRibbonBar)
 public:
  // The quick-access overflow button (id 9611).
  class CControlQuickAccessMorePopup : public CKTPControlPopup {
   public:
    CControlQuickAccessMorePopup();
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    // Opening builds the overflow popup afresh.
    BOOL OnSetPopup(BOOL bPopup) override;
  };

  // A check item of the customise menu for one command of the quick-access
  // command list: checked while the toolbar holds a copy of it; running it
  // takes that copy off, or adds one. Holds its source and target.
  class CControlQuickAccessCommand : public CKTPControlButton {
   public:
    CControlQuickAccessCommand(CKTPRibbonQuickAccessControls* pQuickAccess, CKTPControl* pSource,
                               CKTPControl* pTarget);
    ~CControlQuickAccessCommand() override;
    void OnExecute() override;
    CKTPControl* GetSource() const { return m_pSource; }
    CKTPControl* GetTarget() const { return m_pTarget; }

   private:
    CKTPRibbonQuickAccessControls* m_pQuickAccess;
    CKTPControl* m_pSource;  // held
    CKTPControl* m_pTarget;  // held, null when the toolbar has no copy
  };

  CKTPRibbonBar();
  ~CKTPRibbonBar() override;

  // --- Added virtual operations, in table order. ---
  virtual void SetRibbonMinimized(BOOL bMinimized);
  virtual int GetTabsHeight() const;
  virtual int GetVisibleGroupsHeight() const;
  virtual int GetGroupsControlsHeight() const;
  virtual int CalcGroupsHeight(int nControlsHeight) const;
  virtual int GetGroupsHeight() const;
  virtual BOOL IsAllowQuickAccessControl(CKTPControl* pControl);
  // Non-zero from the site cancels the change.
  virtual BOOL OnTabChanging(CKTPRibbonTab* pTab);
  virtual void OnTabChanged(CKTPRibbonTab* pTab);
  virtual CKTPPopupBar* CreateTabPopupToolBar(CKTPRibbonTab* pTab);
  virtual CKTPPopupBar* CreateContextMenu(CKTPControl* pControl);
  virtual CKTPPopupBar* CreateMoreQuickAccessPopup();

  // --- Input (KTPRibbonBarInput.cpp), keyboard tips
  // (KTPRibbonBarKeyboardTips.cpp) and the quick-access menus
  // (KTPRibbonBarQuickAccess.cpp). ---
  // Alt, the quick-access digits and the tabs' mnemonics.
  BOOL ProcessSysKey(UINT nChar) override;
  // While tracking: the keyboard's context menu, the wheel, F10.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  void CreateKeyboardTips() override;
  void OnKeyboardTip(CKTPCommandBarKeyboardTip* pTip) override;
  // The next (or previous) visible and enabled tab, unless the site vetoes.
  void SelectNextTab(BOOL bNext);
  // The wheel over the bar while its site is enabled; FALSE elsewhere.
  BOOL SelectNextTabByWheel(BOOL bNext);
  // The tab row's tips first, then the controls'; an extended tip of a
  // control in a group stands under the whole groups area.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;
  // Tells the site (WM_TOOLBARRESET), watches the site again, resets as a
  // tool bar and lays the bar out again.
  void Reset(BOOL bAsk) override;
  // The keys move among the groups' controls first (Left and Right wrap
  // within a row), then as in any bar; all but Escape hide the tips.
  BOOL ProcessNavigationKey(int nCode) override;
  // A non-client hit code for a client point of the caption or of the
  // empty tab row; 0 elsewhere.
  int HitTestCaption(CPoint point) const;
  void ShowContextMenu(CPoint point, CKTPControl* pControl);
  void ShowPopupBarContextMenu(CKTPCommandBar* pBar, CPoint point);
  // A right click in one of the ribbon's popups (a group's, a tab's, a
  // gallery's) that no control took: the ribbon's context menu there.
  void OnPopupRButtonUp(CKTPCommandBar* pCommandBar, CPoint point) override;
  // The ribbon's menus send their items here: what the program put in them
  // is still the program's to update.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // What a control of the ribbon's menus tells: a click runs the ribbon's
  // own command, or the program's; any other notification goes on to the
  // program as it is.
  LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam);
  void OnQuickAccessPosition(UINT nId);
  // The window under the point asked on a composited frame (the system's
  // DwmDefWindowProc unless a test replaced it; restores it with null).
  using PFNDWMDEFWINDOWPROC = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
  static void SetDwmDefWindowProc(PFNDWMDEFWINDOWPROC pfn);

  // --- Painting and states (KTPRibbonBarDraw.cpp). ---
  // In the look's ribbon painter's order; a look without one draws the bar
  // as a menu bar. The bar keeps its last picture: a paint copies it, and
  // draws again only what was redrawn since (Redraw, DelayRedraw, a layout)
  // or everything when anything the picture shows has changed (sizes,
  // places, states of the controls, tabs and groups, the look, the DPI).
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  void Redraw(LPCRECT lpRect = nullptr, BOOL bAnimate = TRUE) override;
  void DelayRedraw() override;
  // The next paint draws the whole bar again.
  void DiscardKeptPicture() { m_bKeptPictureStale = TRUE; }
  // Tab hot tracking and the hot group end; leaving tracking closes an open
  // system-button popup.
  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  // A change of visibility lays the frame out again (with a frame hook).
  void SetVisible(BOOL bVisible) override;
  // A control of a group on another tab: that tab is selected; then the
  // groups scroll to show it when they scroll at all.
  void EnsureVisible(CKTPControl* pControl) override;
  // Customising (KTPRibbonBarCustomize.cpp): no drop onto the system button
  // or the quick-access toolbar; a group's empty space drops before its
  // option button; a drop into a group copies into the group, one just after
  // the tab row is right-aligned there.
  BOOL FindDropIndex(CKTPControl* pDataObject, CPoint point, CRect& rcMarker, int& nDropIndex,
                     BOOL& bDropAfter) override;
  void OnCustomizeDrop(CKTPControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag) override;
  // With a frame hook, a new title of the site lays the bar out again.
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) override;

  // --- Overrides. ---
  BOOL IsRibbonBar() const override { return TRUE; }
  // The owner's state, unless its options keep underlines off the ribbon.
  BOOL ShowsKeyboardCues() const override;
  // 16 and 32 pixels at the toolkit's DPI unless the bar, its owner's
  // options or its look size the icons.
  CSize GetIconSize() const override;
  CSize GetLargeIconSize(BOOL bAutoSize) const override;
  BOOL HasDefaultIconSizes() const;
  CSize GetButtonSize() const override;
  // "ShowQuickAccessBelow", "Minimized" (schemas above 18), "Customizable"
  // (above 23); when customizable the menu bar's keys, "SystemButton" and
  // the tab row's "Tabs"; always "QuickAccessControls".
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
  // The bars a saved layout numbers: a customizable ribbon's controls as a
  // menu bar's; a fixed one saves no controls, so only the bar itself.
  // Either way the quick-access controls, which the bar always saves, lead
  // on to their popups' bars, and are linked to them again after loading.
  void GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam) override;
  void RestoreCommandBarList(void* pCommandBarList) override;
  // While the backstage view is open every control is disabled but the
  // system button, the caption buttons and the controls updated by hand;
  // the quick-access buttons and the groups' popup buttons, though updated
  // by hand, are disabled too. Otherwise no say (-1).
  int IsControlEnabled(const CKTPControl* pControl) const override;
  void OnRemoved() override;

  // --- Layout (toolkit/ribbon/layout/KTPRibbonBarCalc.cpp). ---
  // The height for nLength: 0 while the ribbon does not fit (narrower than
  // the minimum width, or a lower site); LM_COMMIT places everything.
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0) override;
  // Places the caption band, the system button, the quick-access toolbar
  // (its controls past the right limit hidden, the more button shown), the
  // tab row's extras, the tab row, the selected tab's groups and the
  // context headers in a bar of that size.
  void Reposition(int nWidth, int nHeight);
  // The headers over runs of context tabs of one colour and caption, kept
  // inside the caption band.
  void RepositionContextHeaders();
  // The caption band's height (the look's, or the quick-access toolbar's
  // above it in the ribbon's own caption).
  int CalcCaptionHeight() const;
  int GetQuickAccessHeight() const { return m_nQuickAccessHeight; }
  // With a frame hook: the caption buttons the ribbon draws, right to left
  // in the caption band, and the frame title's place.
  void RepositionCaptionButtons();
  // Adds (a temporary caption button), removes or places the button of a
  // system command at the band's right edge, which moves left past it.
  void SetCaptionButton(int nId, BOOL bShow, BOOL bEnabled, CRect& rcBand);
  // Scrolls the groups by 40 pixels (scaled) and lays the bar out again.
  void OnGroupsScroll(BOOL bScrollLeft) override;

  // --- Scrollable-bar part. ---
  CRect GetGroupsRect() const override;
  CKTPRibbonGroup* HitTestGroup(CPoint point) const override;

  // --- Tabs and groups. ---
  CKTPRibbonControlTab* GetControlTab() const { return m_pControlTab; }
  int GetTabCount() const;
  CKTPRibbonTab* GetTab(int nIndex) const;
  CKTPRibbonTab* GetSelectedTab() const;
  // A new tab at nIndex (appended when out of range).
  CKTPRibbonTab* InsertTab(int nIndex, LPCWSTR lpszCaption, int nId = 0);
  CKTPRibbonTab* AddTab(LPCWSTR lpszCaption, int nId = 0) { return InsertTab(-1, lpszCaption, nId); }
  // The first group with that id, the tabs searched in order.
  CKTPRibbonGroup* FindGroup(int nId) const;
  // Shows the controls of pTab's visible groups and hides every other
  // group control (hide flag 0x80); the groups' scroll offset returns to 0.
  void RebuildControls(CKTPRibbonTab* pTab);
  // Every group's action (CKTPRibbonGroup::BindAction): what a load that
  // went through does last.
  void BindGroupActions();

  // --- Quick access and system button. ---
  CKTPRibbonQuickAccessControls* GetQuickAccessControls() const { return m_pQuickAccessControls; }
  BOOL IsQuickAccessControl(const CKTPControl* pControl) const;
  CKTPControl* GetSystemButton() const { return m_pControlSystemButton; }
  // Forgets the system button (it left the controls).
  void ForgetSystemButton() { m_pControlSystemButton = nullptr; }
  // Replaces the system button (null: none); the new one goes first in the
  // controls, which take a reference.
  void SetSystemButton(CKTPControl* pButton);
  CKTPControl* GetCustomizeQuickAccessButton() const { return m_pControlCustomizeQuickAccess; }
  CKTPControl* GetMoreQuickAccessButton() const { return m_pControlQuickAccessMore; }

  // --- State. ---
  BOOL IsRibbonMinimized() const { return m_bMinimized; }
  BOOL IsGroupsVisible() const;
  BOOL IsCaptionVisible() const;
  BOOL IsQuickAccessBelowRibbon() const { return m_bShowQuickAccessBelow; }
  BOOL IsCaptionOnly() const { return m_bCaptionOnly; }
  int GetCaptionOnlyLimit() const { return m_nCaptionOnlyLimit; }
  BOOL HasFrameHook() const;
  BOOL IsDwmEnabled() const;
  BOOL IsFrameActive() const;
  CKTPCommandBarsFrameHook* GetFrameHook() const;
  int GetFrameTopBorder() const;
  BOOL IsBackstageVisible() const;
  CKTPRibbonTabContextHeaders& GetContextHeaders() { return m_contextHeaders; }

  // --- Painting: the ribbon paint manager's answers, with plain ones until
  // it lands. ---
  CKTPRibbonPaintManager* GetRibbonPaintManager() const;
  CKTPTabPaintManager* GetTabPaintManager() const;
  int GetGroupCaptionHeight() const;
  CSize GetGroupOptionButtonSize() const;
  // FALSE when nothing drew (the caller draws the plain control).
  void DrawGroupFrame(CDC* pDC, CKTPRibbonGroup* pGroup);
  BOOL DrawGroupOptionButton(CDC* pDC, CKTPRibbonGroupOption* pButton);
  BOOL DrawGroupPopupButton(CDC* pDC, CKTPRibbonGroupControlPopup* pButton, BOOL bDraw, CSize* pSize);

  // --- What the frame hook asks (through the command bars' ribbon entry
  // points). ---
  int GetRibbonCaptionHeight() const;
  virtual int GetTopSpacing() const;
  void DrawRibbonFramePart(CDC* pDC);
  void DrawRibbonCaption(CDC* pDC);
  int GetCaptionHeight() const;

  // --- Fields, in order. ---
  CRect m_rcTabControl{0, 0, 0, 0};
  CRect m_rcGroups{0, 0, 0, 0};
  CRect m_rcCaption{0, 0, 0, 0};
  CRect m_rcCaptionText{0, 0, 0, 0};
  CRect m_rcHeader{0, 0, 0, 0};
  CRect m_rcQuickAccess{0, 0, 0, 0};
  BOOL m_bRibbonBarVisible = TRUE;
  BOOL m_bGroupsVisible = TRUE;
  BOOL m_bTabsVisible = TRUE;
  BOOL m_bShowQuickAccessBelow = FALSE;
  BOOL m_bShowQuickAccess = TRUE;
  BOOL m_bAllowQuickAccessDuplicates = FALSE;
  BOOL m_bAllowQuickAccessCustomization = TRUE;
  BOOL m_bGroupReducedChanged = FALSE;
  int m_nQuickAccessHeight = 0;
  BOOL m_bAllowMinimize = TRUE;
  CKTPRibbonQuickAccessControls* m_pQuickAccessControls = nullptr;  // owned
  CKTPRibbonControlTab* m_pControlTab = nullptr;                    // in the controls
  CKTPControl* m_pControlCustomizeQuickAccess = nullptr;            // in the controls
  CKTPControl* m_pControlQuickAccessMore = nullptr;                 // in the controls
  CKTPControl* m_pControlSystemButton = nullptr;                    // in the controls
  BOOL m_bTabPressedSelected = FALSE;
  int m_nMinVisibleWidth = 250;
  int m_nMinVisibleHeight = -1;
  CKTPRibbonTabContextHeaders m_contextHeaders;
  int m_nGroupsHeight = 0;
  int m_nGroupsControlsHeight = 0;
  BOOL m_bMinimized = FALSE;
  BOOL m_bShowCaptionAlways = TRUE;
  CString m_strCaptionText;
  int m_nQuickAccessMargin = 4;
  int m_nQuickAccessEmptyIconId = -1;
  BOOL m_bCaptionOnly = FALSE;
  int m_nCaptionOnlyLimit = 0;
  int m_nCaptionOnlyTabsHeight = 0;
  int m_nCaptionRightReserve = 0;
  int m_nSystemButtonWidth = 0;
  int m_nSystemButtonHeight = 0;

 protected:
  int CalcQuickAccessHeight(CDC* pDC);
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  LRESULT OnNcHitTest(CPoint point);
  // Over the frame's sizing edge in the caption band, the site's sizing
  // cursor.
  LRESULT OnRibbonSetCursor(WPARAM wParam, LPARAM lParam);
  // Ends tracking and gives the control under the point its right-button
  // press; the ribbon's menus come at the release (OnRButtonUp), and free
  // space opens nothing here.
  LRESULT OnRibbonRButtonDown(WPARAM wParam, LPARAM lParam);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnMouseLeave();
  void OnShowWindow(BOOL bShow, UINT nStatus);
  void OnSysColorChange();
  BOOL OnQuickAccessCommand(UINT nId);
  // Section "SystemButton": whether there is one, then the button as an
  // object of the system button's class with its own keys.
  void ExchangeSystemButton(CKTPPropExchange* pPX);
  void LoadPropExchange(CKTPPropExchange* pPX);
  // Takes pSource's state (Copy, Clone, a layout merged into the program's
  // ribbon, and the take-over of a load): the quick-access position and
  // minimised state; from a customizable source the menu bar's keys and
  // controls, the tabs with their groups and the system button; always the
  // quick-access controls.
  void CopyRibbon(CKTPRibbonBar* pSource, BOOL bRecursive);
  // Selects the tab (the site may veto); FALSE when it was not selected.
  BOOL SelectTabChecked(CKTPRibbonTab* pTab);
  // Keyboard access to a tab: selected, the bar tracking by keyboard, the
  // tab row focused; the group tips when the groups show, else its popup.
  void EnterTabByKeyboard(CKTPRibbonTab* pTab);
  // The control the last context menu was built for (held until the next
  // menu or the bar's end); the menu's items act on it only.
  CKTPControl* m_pContextMenuTarget = nullptr;

 private:
  // Reposition's steps (toolkit/ribbon/layout/KTPRibbonBarCalc.cpp), in the
  // order it takes them, over the facts of one pass.
  struct RepositionPass;
  // The caption band's rectangles, and the tab row and groups moved under it.
  void PlaceCaptionBand(RepositionPass& pass);
  // The quick-access controls (the customise and more buttons last) and the
  // tab row's other controls.
  void CollectTabRowControls(RepositionPass& pass);
  // Where the quick-access toolbar starts beside the system button.
  int QuickAccessLeft(const RepositionPass& pass) const;
  // The quick-access toolbar's rectangle: below the groups, or in the
  // caption (centred by the flat looks, moved by the margin by the others).
  void PlaceQuickAccessBand(const RepositionPass& pass, int nQuickLeft);
  // The system button in the caption or the tab row; returns where the tab
  // row's left-aligned extras start.
  int PlaceSystemButton(const RepositionPass& pass, int nQuickLeft);
  // The left-aligned extras of the tab row from x; returns the x after them.
  int PlaceLeftExtras(const RepositionPass& pass, int x);
  // The quick-access controls from x; those past the right limit hidden,
  // the more button shown for them.
  void PlaceQuickAccessControls(const RepositionPass& pass, BOOL bQuickInTabRow, int x);
  // The right-aligned extras, from the last; returns the left of the first.
  int PlaceRightExtras(const RepositionPass& pass);
  // The tab control between nTabsStart and nRight (none when too narrow),
  // its tabs placed by the look's tab painter.
  void PlaceTabRow(RepositionPass& pass, int nTabsStart, int nRight);
  // The groups' rectangle and the selected tab's groups laid out in it.
  void LayOutSelectedTabGroups(const RepositionPass& pass);
  // Shows, hides, checks and tags the context menu's items for pControl,
  // and puts the command list's check items in its placeholder's place.
  void FitContextMenuToControl(CKTPPopupBar* pPopup, CKTPControl* pControl, CKTPCommandBars* pCommandBars);

  // Draws the parts in the painter's order, straight into pDC.
  void DrawRibbonParts(CDC* pDC, CRect rcClipBox);
  // A digest of everything the picture shows that is read at paint time.
  ULONGLONG CalcPictureKey(DWORD dwLayout) const;
  // Brings the kept picture up to date for a target like pDC; FALSE when
  // it cannot be kept (the caller then draws straight).
  BOOL UpdateKeptPicture(CDC* pDC, const CRect& rcClient);
  void ReleaseKeptPicture();
  CDC m_dcKept;
  CBitmap m_bmpKept;
  HGDIOBJ m_hKeptOldBitmap = nullptr;
  CSize m_szKept{0, 0};
  ULONGLONG m_nKeptKey = 0;
  BOOL m_bKeptPictureStale = TRUE;
  CRect m_rcKeptDirty{0, 0, 0, 0};
};

#pragma once
// CKTPCommandBars: the manager of all bars of a frame window: the tool bars
// and the menu bar in one list (each held by one reference), the options
// they share, the customise state and drag control, keyboard access to the
// bars (the frame's accelerator keys, moving the focus between tool bars,
// the keyboard cues), popup bars shown as modal context menus, and the
// redraw of everything after a theme change, and the four dock bars along
// the site frame's edges that docked tool bars live in (made when the first
// bar docks). A bar without an owner works on its own.
// UI thread only: the managers it uses are the calling thread's.

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/commandbars/bars/owner/KTPShortcutManager.h"

class CKTPCommandBar;
class CKTPCommandBarKeyboardTip;
class CKTPCommandBarsFrameHook;
class CKTPControl;
class CKTPControlAction;
class CKTPControlActions;
class CKTPControls;
class CKTPCustomizeDragTracker;
class CKTPDockBar;
class CKTPImageManager;
class CKTPKeyboardManager;
class CKTPMenuBar;
class CKTPMenuTitleBar;
class CKTPMouseManager;
class CKTPPaintManager;
class CKTPPopupBar;
class CKTPToolBar;
class CKTPToolTipContext;

// The owner's options that bars read.
struct CKTPCommandBarsOptions {
  BOOL bShowStatusBarText = TRUE;            // descriptions go to the status bar
  BOOL bShowShortcutKeys = TRUE;
  BOOL bExpandPopupsAfterDelay = TRUE;
  BOOL bAltDragCustomization = TRUE;
  BOOL bDisableCommandIfNoHandler = TRUE;
  // Keyboard cues (underlined accelerators): 1 always shown; 0 shown only
  // while the keyboard drives the bars or in customise mode.
  int nKeyboardCues = 1;
  // Icon sizes bars use when they set none ((0, 0): the look's automatic size).
  CSize szToolBarIcons{0, 0};
  CSize szPopupIcons{0, 0};
  BOOL bLargeIcons = FALSE;
  CSize szLargeIcons{0, 0};
  BOOL bTextBelowIcons = FALSE;              // for bars that leave it to the owner
  BOOL bShowToolTips = TRUE;
  BOOL bShortcutsInToolTips = FALSE;
  BOOL bToolTipsInPopups = FALSE;
  BOOL bAutoShortcutTexts = TRUE;            // controls show their command's key
  BOOL bAutoShortcutTextsInPopups = TRUE;    // ... also in context-menu chains
  // Popups and tool bars.
  BOOL bAlwaysShowFullMenus = TRUE;          // no rarely used items hidden
  BOOL bShowFullAfterDelay = TRUE;           // hovering the expand button expands
  BOOL bAllowFlipToSide = TRUE;              // a drop-down without room below or above opens beside
  int nAnimationType = 0;                    // 0 the system's, 1 random, else the kind
  BOOL bPopupSaveBits = TRUE;                // popup windows keep what they cover
  BOOL bShowExpandButtonAlways = TRUE;       // tool bars reserve room for the expand button
  BOOL bSyncFloatingBars = TRUE;             // floating bars hide and show with the frame
  BOOL bDblClickFloat = TRUE;                // a double click floats a docked bar
  // Command ids collapsed menus hide until expanded (without full menus),
  // each only until the user runs it (mapUsedCommands).
  CArray<int, int> arrRarelyUsedCommands;
  // Set whenever bar visibility, command usage or customise mode changes
  // (the saved layout is then out of date).
  BOOL bDirty = FALSE;
  // Frame accelerators: 2 switches them off; otherwise bit 0x1 searches
  // every shown bar and wraps keyboard navigation from bar to bar, bit 0x4
  // turns off first-letter accelerators.
  int nAccelMode = 0;
  BOOL bNumpadAccelerators = TRUE;           // keypad digits type accelerators
  // Commands the user ran (personalised menus).
  CMap<UINT, UINT, BOOL, BOOL> mapUsedCommands;
  // Keyboard mode shows a tip with the letters of each control (and bar)
  // that the keyboard can reach.
  BOOL bShowKeyboardTips = TRUE;
  BOOL bUpperCaseTopLevelMenus = FALSE;      // menu-bar captions in upper case
  BOOL bUpperCaseRibbonTabs = FALSE;         // ribbon tab captions in upper case
  BOOL bHideRibbonKeyboardCues = FALSE;      // no accelerator underlines on the ribbon
  // The menu bar keeps each document template's (possibly customised)
  // control set instead of loading the template's menu afresh each time.
  BOOL bKeepMenuPerDocTemplate = FALSE;
};

class CKTPCommandBars : public CKTPCmdTarget {
  DECLARE_DYNCREATE(CKTPCommandBars)
 public:
  CKTPCommandBars();
  ~CKTPCommandBars() override;

  // The paint manager (own when set, else the process-wide one) and the
  // image manager (own when set, else the process-wide one).
  CKTPPaintManager* GetPaintManager() const;
  void SetPaintManager(CKTPPaintManager* pPaintManager);
  CKTPImageManager* GetImageManager() const;
  void SetImageManager(CKTPImageManager* pImageManager);

  CWnd* GetSite() const { return m_pSite; }
  void SetSite(CWnd* pSite) { m_pSite = pSite; }
  CKTPCommandBarsOptions* GetCommandBarsOptions() { return &m_options; }

  // --- Customising. ---
  BOOL IsCustomizeMode() const { return m_bCustomizeMode; }
  // Enters or leaves customise mode: the options become dirty, the drag
  // control is dropped and the keyboard cues follow the mode.
  void SetCustomizeMode(BOOL bMode);
  BOOL IsCustomizeAvail() const { return m_bCustomizeAvail; }  // the accept-all flag
  void SetCustomizeAvail(BOOL bAvail) { m_bCustomizeAvail = bAvail; }
  CKTPControl* GetDragControl() const { return m_pDragControl; }
  void SetDragControl(CKTPControl* pControl);

  // --- Actions. ---
  BOOL IsActionsEnabled() const { return m_pActions != nullptr; }
  void EnableActions();
  CKTPControlActions* GetActions() const { return m_pActions; }
  CKTPControlAction* FindAction(int nId) const;
  CKTPControlAction* CreateAction(int nId);

  // --- What bars report. ---
  int m_nHelpId = 0;  // the help id of the selected control
  virtual int GetActiveDocTemplate();
  // Ends the tracking of every tracked bar of the thread (open menus and
  // popups, bars in keyboard mode). CloseThreadPopups does the same without
  // a command-bars object.
  virtual void ClosePopups();
  static void CloseThreadPopups();
  virtual void OnTrackingModeChanged(CKTPCommandBar* pCommandBar, int bMode);
  // An executed control reports its command (personalised menus): recorded
  // through RecordCommandUsage.
  virtual void RecordControlUse(int nId);
  virtual void HideKeyboardTips();
  // The frame hook draws on a composited frame whose glass also covers the
  // top dock bar.
  virtual BOOL IsDwmEnabled() const;

  // --- Keyboard tips and keys for the bars. ---
  // Replaces the shown tips by the tips of the bar at the level (a level
  // below 1 only hides them): one per reachable control, lettered so that
  // no two tips share their letters, and for a bar without a parent one
  // per other shown bar. Nothing is shown, and the bar is not remembered,
  // with the option off, without a window or without any tip to show.
  virtual void ShowKeyboardTips(CKTPCommandBar* pCommandBar, int nLevel);
  // The level of the tips shown for the bar; 0 when none are.
  virtual int GetKeyboardTipsLevel(CKTPCommandBar* pCommandBar) const;
  // Keeps the tips with the keyboard: a bar the keyboard puts into
  // tracking (the keyboard activated the bars, or its parent shows tips)
  // shows its own; they go when their bar stops tracking, and the keyboard
  // level with the last tracking bar. Called by OnTrackingModeChanged.
  void FollowTrackingWithKeyboardTips(CKTPCommandBar* pCommandBar, int bMode);
  // The shown tips (the owner destroys their windows when it drops them) and
  // how many characters of their texts the user has typed so far.
  CArray<CKTPCommandBarKeyboardTip*, CKTPCommandBarKeyboardTip*>& GetKeyboardTips() { return m_arrKeyboardTips; }
  int m_nKeyboardTipsTyped = 0;
  // Moves the keyboard focus to the next (+1), previous (-1) or the given
  // (0) shown tool bar: the bar tracks in keyboard mode with its first
  // focusable control selected; FALSE when it did not.
  virtual BOOL SetToolBarFocus(CKTPCommandBar* pCommandBar, int nDirection);
  // A key pressed with Alt (or in keyboard mode) as an accelerator of the
  // bars: the menu bar's, a tracking bar's, or (accelerator bit 0x1) any
  // shown bar's control is selected in keyboard mode and, when the key is
  // unique, executed. FALSE when no control took it.
  virtual BOOL OnFrameAccel(UINT nChar);
  // 1 once the keyboard activated a bar (OnFrameAccel, SetToolBarFocus);
  // 0 after the tips were hidden.
  int GetKeyboardLevel() const { return m_nKeyboardTipsLevel; }
  // The level a bar's key sets without showing tips yet (as OnFrameAccel
  // sets 1): the bars the keyboard then brings in show theirs.
  void SetKeyboardLevel(int nLevel) { m_nKeyboardTipsLevel = nLevel; }
  // Customising by Alt-drag without the customise dialog.
  virtual void SetQuickCustomizeMode(BOOL bMode) { m_bQuickCustomizeMode = bMode; }
  BOOL IsQuickCustomizeMode() const { return m_bQuickCustomizeMode; }
  // Whether the user may change the bars at all.
  BOOL IsCustomizable() const { return m_bCustomizable; }
  void SetCustomizable(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }
  // Lays out the frame and its bars again after a change (bDelay: at the
  // frame's next idle time).
  virtual void RecalcFrameLayout(BOOL bDelay = FALSE);
  // Drops every shown tip; one tip: destroys its window and deletes it
  // (the list owns its tips).
  void DestroyKeyboardTips();
  // A bar's window goes: the shown tips go with it when they belong to it
  // or one of them stands for it.
  void OnBarDestroyed(CKTPCommandBar* pBar);
  static void DestroyKeyboardTip(CKTPCommandBarKeyboardTip* pTip);

  // --- The expand popup of a docked tool bar. ---
  // Fills the popup with the controls the bar had no room for (hide flags
  // exactly 2), visible and without group lines.
  virtual void FillExpandPopup(CKTPToolBar* pToolBar, CKTPCommandBar* pPopup);
  // Fills the popup of the expand popup's customise list (control 9122):
  // one entry per control the user may show or hide, checked while shown,
  // starting a group where the control does; then, for a built-in bar, the
  // entry that resets it. Every entry is temporary.
  virtual void FillCustomizeList(CKTPToolBar* pToolBar, CKTPCommandBar* pList);
  // The expand popup offers the customise list even when the options do not
  // keep the expand button always shown.
  BOOL m_bCustomizeList = FALSE;

  // Shared by the popup bars of the owner; taken at their window's creation.
  CCmdTarget* GetOwnerShared() const { return m_pOwnerShared; }

  // The tooltips of the owner's bars: every bar with this owner relays its
  // mouse and key messages to the context, which asks the bar for the tool
  // under the cursor (made with the owner, released with it).
  CKTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  // Hides a shown tip (keyboard tips appear, a menu expands).
  void CancelToolTips();

  // The keys of the owner's commands, as texts (tooltips, automatic
  // shortcut texts).
  CKTPShortcutManager* GetShortcutManager() { return &m_shortcuts; }
  const CKTPShortcutManager* GetShortcutManager() const { return &m_shortcuts; }

 protected:
  CKTPPaintManager* m_pPaintManager = nullptr;
  CKTPImageManager* m_pImageManager = nullptr;
  CWnd* m_pSite = nullptr;
  CKTPCommandBarsOptions m_options;
  BOOL m_bCustomizeMode = FALSE;
  BOOL m_bCustomizeAvail = FALSE;
  CKTPControl* m_pDragControl = nullptr;
  CKTPControlActions* m_pActions = nullptr;
  CCmdTarget* m_pOwnerShared = nullptr;
  CKTPShortcutManager m_shortcuts;
  CKTPToolTipContext* m_pToolTipContext = nullptr;
  CArray<CKTPCommandBarKeyboardTip*, CKTPCommandBarKeyboardTip*> m_arrKeyboardTips;
  CKTPCommandBar* m_pKeyboardTipsBar = nullptr;
  int m_nKeyboardTipsLevel = 0;
  BOOL m_bQuickCustomizeMode = FALSE;
  BOOL m_bCustomizable = TRUE;

 public:
  // --- Tool bars. ---
  // The dock bar whose window (widened by 20 pixels at 96 DPI on each side)
  // holds the screen point strictly inside, trying pDockBar first, then the
  // four edges in order; null when none does.
  CKTPDockBar* CanDock(CPoint ptScreen, CKTPDockBar* pDockBar = nullptr) const;
  // Docks the bar into a dock bar at lpRect (screen coordinates; null: as
  // a new last row), or into the edge 0 top, 1 bottom, 2 left, 3 right (the
  // dock bars are made then when they do not exist yet). The bar's window
  // becomes a child of the dock bar and the frame is laid out again. FALSE
  // without that dock bar or when the bar's window cannot be made.
  virtual BOOL DockCommandBar(CKTPToolBar* pBar, LPCRECT lpRect, CKTPDockBar* pDockBar);
  virtual BOOL DockCommandBar(CKTPToolBar* pBar, int nPosition);
  // Makes the bar a floating window owned by the site (leaving its dock
  // bar); FALSE without a site window or when the window cannot be made.
  virtual BOOL FloatCommandBar(CKTPToolBar* pBar);
  // Adds a tool bar to the owner (which takes a reference and becomes its
  // owner); Remove hides it, takes it out, ends it and drops that
  // reference (nothing for a bar not in the list).
  void AddToolBar(CKTPToolBar* pBar);
  virtual void Remove(CKTPToolBar* pBar);
  // Told while Remove takes the bar out, before the bar's own OnRemoved.
  virtual void OnToolBarRemoved(CKTPToolBar* pBar);
  int GetToolBarCount() const { return static_cast<int>(m_arrToolBars.GetSize()); }
  CKTPToolBar* GetToolBarAt(int nIndex) const { return m_arrToolBars[nIndex]; }
  int GetCount() const { return GetToolBarCount(); }
  // Null out of range.
  CKTPToolBar* GetAt(int nIndex) const;
  // -1 when the bar is not in the list.
  int FindIndex(CKTPToolBar* pBar) const;
  // The first bar with the id; null for id 0 or none.
  CKTPToolBar* GetToolBar(UINT nBarID) const;
  // The menu bar (the bar list's menu bar, null without one).
  virtual CKTPMenuBar* GetMenuBar() const;
  // The bar with id 1 when it is a menu title bar, else null.
  CKTPMenuTitleBar* GetMenuTitleBar() const;
  // Creates the menu bar from a menu resource, docked in a new last row of
  // the top dock bar; null when the menu cannot be loaded. pMenuBarClass:
  // the class of the bar made (a CKTPMenuBar, such as CKTPMenuTitleBar;
  // null: CKTPMenuBar).
  CKTPMenuBar* SetMenu(LPCWSTR lpszName, UINT nIDResource, CRuntimeClass* pMenuBarClass = nullptr);
  // Adds a new tool bar with a caption and an id, floating (bFloating) or
  // docked in a new last row of the top dock bar; null without a site
  // window.
  virtual CKTPToolBar* Add(LPCWSTR lpszName, UINT nBarID, BOOL bFloating = FALSE);
  // Shows or hides the bar at the index; the options become dirty always.
  void ToggleVisible(int nIndex);
  // Records the use of a command in the usage map (when it may be recorded)
  // and marks the options dirty.
  void RecordCommandUsage(UINT nID);
  // Whether a command's use is recorded: every command id of the program,
  // not the window's system commands (0xF000 and above) nor 0.
  virtual BOOL IsCommandUsageRecorded(UINT nID) const;
  // Whether a collapsed menu hides the control until it is expanded: its
  // command is one the options list as rarely used and the user has not
  // run it yet (personalised menus).
  virtual BOOL IsControlRarelyUsed(CKTPControl* pControl) const;

  // --- Keyboard access. ---
  // Whether the bars underline their accelerators: always with the option
  // nKeyboardCues set, else while the keyboard drives them.
  BOOL IsKeyboardCuesVisible() const { return m_bKeyboardCuesVisible || m_options.nKeyboardCues != 0; }
  // Shows or hides the keyboard cues (always shown in customise mode) and
  // redraws the visible bars when that changed; nothing while keyboard-cue
  // handling is off.
  void ShowKeyboardCues(BOOL bShow);
  void EnableKeyboardCues(BOOL bEnable) { m_bKeyboardCuesHandling = bEnable; }
  BOOL IsLayoutRTL() const;
  void SetLayoutRTL(BOOL bRightToLeft) { m_bRightToLeft = bRightToLeft; }
  // The control the key is an accelerator of, after the bar's selection and
  // (with accelerator bit 0x1) across bars; *pbMultiple: more than one.
  CKTPControl* FindAccelControl(CKTPCommandBar* pBar, UINT nVirtKey, BOOL* pbMultiple);
  // The next keyboard-focusable control after the index (ppControls in:
  // where to look, out: the bar's controls it came from).
  CKTPControl* GetNextControl(CKTPControls*& pControls, int nIndex);
  // The index of the next shown bar after nIndex in the direction (+1/-1);
  // -1 when none.
  int GetNextVisible(int nIndex, int nStep) const;
  // When the frame has a re-layout pending at idle time, does it now.
  void RunPendingFrameLayout();
  // After a theme change: every control told, every bar re-laid out, the
  // frame and its children redrawn. A shown site draws nothing meanwhile
  // (its WS_VISIBLE is off until the end) and is invalidated once, frame and
  // children, for one paint at the next WM_PAINT.
  void RedrawCommandBars();
  BOOL IsRedrawInProgress() const { return m_bRedrawInProgress; }
  CKTPMouseManager* GetMouseManager() const;
  CKTPKeyboardManager* GetKeyboardManager() const;
  // Shows the popup bar as a context menu and runs its loop until it closes
  // (TPM_* flags). With TPM_RETURNCMD: the chosen command id, 0 for none
  // (the command is not sent); else 1 when the popup opened, 0 when it did
  // not. The bar keeps no pointer into the call: it executes normally
  // afterwards. A WM_QUIT met while it is open ends it and stays queued.
  static int TrackPopupMenu(CKTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pOwner = nullptr,
                            LPCRECT lprcExclude = nullptr, CWnd* pNotifyWnd = nullptr);
  // The bars' layout changed since it was last saved.
  void SetLayoutChanged(BOOL bChanged = TRUE) { m_bLayoutChanged = bChanged; }
  BOOL IsLayoutChanged() const { return m_bLayoutChanged; }

 protected:

  CArray<CKTPToolBar*, CKTPToolBar*> m_arrToolBars;
  BOOL m_bLayoutChanged = FALSE;
  BOOL m_bKeyboardCuesVisible = FALSE;
  BOOL m_bKeyboardCuesHandling = TRUE;
  BOOL m_bRedrawInProgress = FALSE;
  BOOL m_bRightToLeft = FALSE;
  BOOL m_bCustomizeMode2 = FALSE;
  CKTPDockBar* m_pDockBars[4] = {};

 public:
  // The dock bar of an edge (0 top, 1 bottom, 2 left, 3 right); null out
  // of range or before the dock bars exist.
  CKTPDockBar* GetDockBar(int nPosition) const {
    return nPosition >= 0 && nPosition < 4 ? m_pDockBars[nPosition] : nullptr;
  }
  // Makes the four dock bars when they are missing: children of the site
  // with the frame's dock-bar ids, laid out by the frame's RepositionBars
  // top and bottom first, then left and right (so the top and bottom ones
  // run the whole width), and inside a status bar (which keeps the frame's
  // bottom edge). FALSE without a site window or when one cannot be made.
  BOOL EnsureDockBars();
  // Shows the menu of the bars the user may show or hide at a screen point
  // (a right click on a dock bar or on free space of a tool bar; pBar: that
  // tool bar, or null).
  virtual void ContextMenu(CKTPToolBar* pBar, CPoint ptScreen);
  // Extends a composited frame's glass over the top dock bar as it grows
  // or shrinks (the frame hook's work; nothing without one).
  virtual void UpdateDwmFrame();

  // --- The frame hook (toolkit/commandbars/frame). ---
  // Lets the bars draw the site's frame in the current theme (TRUE), or
  // gives the frame back to the system (FALSE: FALSE when there was no
  // hook). Enabling again only renews the frame shadow.
  BOOL EnableFrameTheme(BOOL bEnable = TRUE);
  CKTPCommandBarsFrameHook* GetFrameHook() const { return m_pFrameHook; }
  BOOL IsFrameHookOwned() const { return m_bFrameHookOwned; }
  // Set by the hook when it attaches to this object's site.
  void SetFrameHook(CKTPCommandBarsFrameHook* pHook) { m_pFrameHook = pHook; }
  // Docked bars with flag 0x20 hide what does not fit behind their expand
  // button; they wrap it into more rows instead while wrapping is allowed
  // and not suspended.
  BOOL m_bAllowDockedWrap = FALSE;
  BOOL m_bSuspendDockedWrap = FALSE;
  BOOL IsDockedWrapOn() const { return m_bAllowDockedWrap && !m_bSuspendDockedWrap; }

 protected:
  // Destroys the dock bars (their windows and objects); the bars are gone
  // from them by then.
  void DestroyDockBars();
  // Keeps a status bar of the site before the dock bars in the order the
  // frame lays its bars out in, so that it stays along the bottom edge.
  void KeepStatusBarOutside();

 public:
  // The customise drag tracker (owned; made with the object).
  CKTPCustomizeDragTracker* GetDragTracker() const { return m_pDragTracker.get(); }

 protected:
  std::unique_ptr<CKTPCustomizeDragTracker> m_pDragTracker;

 public:
  // --- Windows the program lends to custom controls. ---
  // A loaded custom control (CKTPControlCustom) names its window only by
  // its ControlId: it hosts the window the program registered for that id
  // here, and no other. Null forgets the id. The window stays the
  // program's (never destroyed by the bars).
  void SetCustomControlWindow(int nControlId, HWND hWnd);
  // The window registered for the id, when it can be hosted: it exists and
  // is not the site, the site's view or status bar, a dock bar or bar of
  // this owner, nor a window holding any of them. Null otherwise.
  HWND GetCustomControlWindow(int nControlId) const;

 protected:
  CMap<int, int, HWND, HWND> m_mapCustomControlWindows;
  CKTPCommandBarsFrameHook* m_pFrameHook = nullptr;
  BOOL m_bFrameHookOwned = FALSE;  // made by EnableFrameTheme, deleted with the object
};

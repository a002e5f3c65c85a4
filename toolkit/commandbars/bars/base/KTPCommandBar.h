#pragma once
// CKTPCommandBar: the window every bar derives from (tool bars, the menu
// bar, popup menus and popup tool bars, dialog bars, combo lists, the
// ribbon). It owns one controls collection, lays it out, draws itself and
// every control through a paint manager, updates control states from the
// application's command handlers while idle, imports menus, takes part in
// customising by drag and drop and reports the selected control's
// description to the status bar.
//
// What a bar asks of "its owner" it asks of the first bar up its parent
// chain that has a CKTPCommandBars owner; without one anywhere it uses its
// root bar's own objects or the process-wide defaults. Setters only mark the
// bar (re-layout, redraw); the idle update carries the marks out. A bar is a
// reference-counted command target: whatever may run after it could be
// destroyed holds a reference. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/accessibility/KTPAccessible.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

class CKTPCommandBarAnimation;
class CKTPCommandBarKeyboardTip;
class CKTPCommandBars;
class CKTPControl;
class CKTPControlPopup;
class CKTPControls;
class CKTPImageManager;
class CKTPPropExchange;

// Bar types.
enum KTPBarType { ktpBarTypeMenuBar = 0, ktpBarTypeNormal = 1, ktpBarTypePopup = 2, ktpBarTypeRibbon = 3 };
// Bar positions.
enum KTPBarPosition {
  ktpBarTop = 0,
  ktpBarBottom = 1,
  ktpBarLeft = 2,
  ktpBarRight = 3,
  ktpBarFloating = 4,
  ktpBarPopup = 5,
  ktpBarListBox = 6,
  ktpBarNone = 7,
};
// Idle flags.
constexpr DWORD KTP_IDLE_DELAYLAYOUT = 1;
constexpr DWORD KTP_IDLE_DELAYREDRAW = 2;
// Bar flags (GetFlags, SetFlags): the dock sides a bar may take (one bit
// per side, 1 << KTPBarPosition), whether it may float, hides what does not
// fit its row, runs alone across its row's whole length, fills the room
// beside it, and lays its controls out as large buttons.
constexpr DWORD KTP_BARFLAG_ANYSIDE = 0x0F;
constexpr DWORD KTP_BARFLAG_FLOAT = 0x10;
constexpr DWORD KTP_BARFLAG_HIDEWRAP = 0x20;
constexpr DWORD KTP_BARFLAG_STRETCH = 0x40;
constexpr DWORD KTP_BARFLAG_FILLGAPS = 0x100000;
constexpr DWORD KTP_BARFLAG_LARGEBUTTONS = 0x200000;
// Sent to the site when a control's selection changes (wParam: the control or 0).
constexpr UINT KTP_WM_CONTROLSELECTED = 0x2856;
// Sent to the site when a menu bar starts tracking (wParam: the bar).
constexpr UINT KTP_WM_MENUBARTRACKING = 0x2858;
// Sent to the site when the right button is released over a control
// (wParam: pointer to the client point, lParam: the control); 1 = handled.
constexpr UINT KTP_WM_CONTROLRBUTTONUP = 0x2859;
// Sent to the site before a tracking bar handles a key (wParam: pointer to
// the virtual-key code, which the site may change; lParam: the bar).
constexpr UINT KTP_WM_PREPROCESSKEY = 0x285A;

class CKTPCommandBar : public CWnd,
                       public CKTPHookManagerHookAble,
                       public CKTPAccessible,
                       public IKTPPaintManagerEvents {
  DECLARE_SERIAL(CKTPCommandBar)
 public:
  // Writes a command's state into the control it is prepared with.
  class CCommandBarCmdUI : public CCmdUI {
   public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCWSTR lpszText) override;
    CKTPControl* m_pControl = nullptr;
  };

  CKTPCommandBar();
  ~CKTPCommandBar() override;

  // --- CWnd. ---
  void OnFinalRelease() override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;
  // A bar with an owner shows its tips through the owner's tooltip context:
  // its mouse and key messages go there first (KTPCommandBarTooltips.cpp).
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Hides a shown tip: the owner's context's and the class library's.
  void CancelBarToolTips();

  // --- Virtual operations, in table order. ---
  virtual void DelayRedraw();
  virtual BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE);
  virtual BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE);
  virtual BOOL SetSelected(int nSelected, int bKeyboard = FALSE);
  virtual BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);
  virtual CSize GetIconSize() const;
  virtual CSize GetButtonSize() const;
  virtual BOOL Popup(CKTPControlPopup* pControlPopup, BOOL bSelectFirst = FALSE);
  virtual void SetVisible(BOOL bVisible);
  virtual BOOL IsVisible() const;
  virtual BOOL SetPosition(int barPosition);
  virtual DWORD OnCustomizeDragEnter(CKTPControl* pDataObject, CPoint point);
  virtual void OnCustomizeDragLeave();
  virtual DWORD OnCustomizeDragOver(CKTPControl* pDataObject, CPoint point);
  virtual void OnCustomizeDrop(CKTPControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag);
  virtual BOOL IsCustomizable() const;
  virtual void OnRecalcLayout();
  virtual void OnTrackLost();
  virtual void ClearSelection();
  virtual void OnControlSelected(int bSelected, CKTPControl* pControl);
  virtual CKTPCommandBar* GetParentCommandBar() const;
  virtual BOOL IsDialogBar() const;
  virtual BOOL IsRibbonBar() const;
  virtual BOOL IsMenuTitleBar() const;
  virtual BOOL IsPopupBar() const;
  virtual void DoPropExchange(CKTPPropExchange* pPX);
  virtual BOOL ShowsKeyboardCues() const;
  virtual void Redraw(LPCRECT lpRect = nullptr, BOOL bAnimate = TRUE);
  virtual void DrawCommandBar(CDC* pDC, CRect rcClipBox);
  virtual void EnsureVisible(CKTPControl* pControl);
  virtual CRect GetBorders();
  virtual void DrawBarFrame(CDC* pDC);
  virtual BOOL IsItemWidthUnlimited() const;
  virtual void CreateKeyboardTips();
  virtual void OnKeyboardTip(CKTPCommandBarKeyboardTip* pTip);
  virtual BOOL OnHookKeyDown(UINT nChar, LPARAM lParam);
  virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
  virtual BOOL ProcessNavigationKey(int nCode);
  virtual void OnControlsChanged();
  virtual void Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive = FALSE);
  virtual BOOL IsPointInBar(CPoint ptScreen) const;
  virtual void UpdateShortcuts();
  virtual void GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam);
  virtual void RestoreCommandBarList(void* pCommandBarList);
  virtual void OnRemoved();
  virtual int IsControlEnabled(const CKTPControl* pControl) const;
  virtual BOOL FindDropIndex(CKTPControl* pDataObject, CPoint point, CRect& rcMarker, int& nDropIndex,
                             BOOL& bDropAfter);
  virtual LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  virtual BOOL ProcessSysKey(UINT nChar);
  virtual void OnPopupRButtonUp(CKTPCommandBar* pCommandBar, CPoint point);
  virtual CKTPCommandBar* Clone(BOOL bRecursive = FALSE);
  // Opens the popup of a control (-1 closes the open one).
  virtual BOOL SetPopuped(int nPopuped, BOOL bKeyboard = FALSE);
  // Runs the thread's messages while the bar tracks (a modal context menu);
  // a quit message ends it and is posted again.
  void PumpMessages();

  // --- Tracking, keys and accelerators (KTPCommandBarTracking.cpp,
  // KTPCommandBarKeys.cpp, KTPCommandBarMouse.cpp). ---
  // The keyboard manager's entry while the bar tracks: keys and the wheel.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  // A modal mouse operation of the owner's (else the thread's) mouse
  // manager is in progress and the bar is not exempt.
  BOOL IsCaptureActive() const;
  // The control whose accelerator is the character, walking from after the
  // selected one; bDuplicate tells whether another control shares it.
  int FindAccelerator(UINT nChar, BOOL& bDuplicate);
  void ProcessKeyboardTipKey(UINT nChar);
  // Hover and popup-expand delays of every bar of the process, in ms.
  static int s_nHoverDelay;
  static int s_nExpandDelay;
  static constexpr UINT_PTR kTimerHover = 112223;
  static constexpr UINT_PTR kTimerExpand = 112224;
  static constexpr UINT_PTR kTimerKeyboardTips = 0xCCCA;
  // Whether the bar is a tool bar (its class or one it derives from), the
  // bars that take part in frame accelerators, tool-bar focus and Alt-drag.
  static BOOL IsToolBar(const CKTPCommandBar* pBar);

  // --- Accessibility (KTPCommandBarAccessible.cpp). ---
  HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
  HRESULT GetAccessibleChildCount(long* pcountChildren) override;
  HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
  HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
  HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
  CCmdTarget* GetCmdTarget() override { return this; }

  // --- IKTPPaintManagerEvents. ---
  void OnPaintManagerDestroyed(CKTPPaintManager* pPaintManager) override;

  // --- The owner chain. ---
  CKTPCommandBars* GetCommandBars() const;
  CKTPCommandBar* GetRootParent() const;
  CKTPPaintManager* GetPaintManager() const;
  CKTPImageManager* GetImageManager() const;
  CWnd* GetSite() const;
  CWnd* GetOwnerSite() const;
  CFrameWnd* GetFrameSite() const;
  BOOL IsCustomizeMode() const;
  BOOL IsDwmEnabled() const;
  BOOL IsLayoutRTL() const;
  void HideKeyboardTips();
  int GetActiveDocTemplate() const;

  // Own objects (a reference is taken; null clears).
  void SetPaintManager(CKTPPaintManager* pPaintManager);
  void SetImageManager(CKTPImageManager* pImageManager);
  void SetCommandBars(CKTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  void SetSiteWnd(CWnd* pSite) { m_pSite = pSite; }
  void SetNotifyWindow(CWnd* pWnd) { m_pNotifyWnd = pWnd; }

  // --- Controls and properties. ---
  CKTPControls* GetControls() const { return m_pControls; }
  CKTPControl* GetControl(int nIndex) const;
  int GetControlCount() const;
  int GetType() const { return m_barType; }
  void SetType(int barType) { m_barType = barType; }
  int GetPosition() const { return m_barPosition; }
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove = 0);
  DWORD GetStyle() const { return m_dwStyle; }
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  BOOL IsGripperVisible() const;
  void SetShowGripper(BOOL bShow);
  BOOL IsAnimationEnabled() const;
  void EnableAnimation(BOOL bEnable = TRUE);
  void SetAnimationOption(int nValue);
  void RedrawWithParents();
  void SetFocusedControl(CKTPControl* pControl);
  void ReleaseFocusedControl();
  void EnableDocTemplateHiding();
  int GetSelectedIndex() const { return m_nSelected; }
  int GetPoppedIndex() const { return m_nPopuped; }
  // The bar's own collection tells it of each control that comes in at
  // nIndex or leaves from there, as the change happens (another collection
  // whose controls the bar shows, as the ribbon's quick-access toolbar,
  // tells it nothing): the selected, the open and the status-text control
  // are kept by control, their numbers moving with the controls in front of
  // them (a program may change a bar from a timer or an update handler
  // while one of its popups is open, and the popup must still close through
  // its opener). The control that leaves is none of them any more.
  void OnControlInsertedAt(int nIndex);
  void OnControlRemovedAt(int nIndex);
  // Every control is numbered afresh: each of the three is found by the
  // number it had and takes its new one (none when it went).
  void OnControlsRenumbered(CKTPControls* pControls);
  // Before a control leaves the bar's own collection (Remove, RemoveAll, a
  // load): a popup it holds open closes through it and a bar that is not
  // itself a popup stops tracking, as when the user clicks elsewhere; a
  // selected control is deselected. May run the site's handlers, which may
  // change the controls; the collection looks for the control again after.
  virtual void OnControlLeaving(CKTPControl* pControl);
  // Whether the control stands in the bar's own collection, where its index says.
  BOOL IsOwnControl(const CKTPControl* pControl) const;
  void SetTitle(LPCWSTR lpszTitle);
  CString GetTitle() const { return m_strTitle; }
  void LockRedraw() { ++m_nLockRedraw; }
  void UnlockRedraw();
  DWORD GetIdleFlags() const { return m_dwIdleFlags; }
  void AddIdleFlags(DWORD dwFlags) { m_dwIdleFlags |= dwFlags; }
  void SetReturnCmd(int* pReturnCmd) { m_pReturnCmd = pReturnCmd; }
  int* GetReturnCmd() const { return m_pReturnCmd; }
  void DrawInsertionMarker(CDC* pDC);

  // --- Resources, sizes and tooltips (KTPCommandBarResources.cpp,
  // KTPCommandBarTooltips.cpp). ---
  // Replaces the controls by buttons for the ids (0: the next one starts a
  // group); the site may make each control itself (0x285E, 0x285F). TRUE.
  BOOL SetButtons(const UINT* pButtons, int nCount);
  // LoadToolBar's work from the class library's current resource module,
  // which the resource manager chose (LoadToolBar goes through it).
  BOOL LoadToolBarFromResourceModule(UINT nIDResource, BOOL bLoadIcons);
  virtual CSize GetLargeIconSize(BOOL bAutoSize) const;
  CSize GetAutoIconSize(BOOL bLarge) const;
  BOOL IsTextBelowIcons() const;
  // The bar exists, has a window, says it is visible, its window is and
  // is not empty.
  static BOOL IsCommandBarShown(const CKTPCommandBar* pBar);

  // --- Fields, in order (public: the bars, layouts, persistence and looks read them). ---
  BOOL m_bIgnoreMouseLock = FALSE;
  BOOL m_bHoverSelect = TRUE;
  BOOL m_bHideCaret = TRUE;
  int m_nMRUWidth = 0x7FFF;
  int m_nSelected = -1;
  int m_nPopuped = -1;
  HWND m_hwndCaret = nullptr;
  UINT m_nBarID = 0;
  int m_bTracking = 0;
  CWnd* m_pSite = nullptr;
  DWORD m_dwIdleFlags = 0;
  DWORD m_dwFlags = 0;
  DWORD m_dwStyle = 0x400000;  // CBRS_GRIPPER
  CString m_strTitle;
  int m_barType = ktpBarTypeNormal;
  CKTPControls* m_pControls = nullptr;
  int m_barPosition = ktpBarNone;
  CKTPCommandBars* m_pCommandBars = nullptr;
  CWnd* m_pNotifyWnd = nullptr;
  CSize m_szIcons{0, 0};
  CSize m_szButtons{0, 0};
  int m_bTextBelow = 2;
  BOOL m_bExecOnRButton = FALSE;
  BOOL m_bNoUpdate = FALSE;
  BOOL m_bCloseable = FALSE;
  int m_nLockKeyboard = 0;
  int m_nSelectionReason = 0;
  BOOL m_bCustomizable = TRUE;
  CRect m_rcMarker{0, 0, 0, 0};
  BOOL m_bVerticalMarker = FALSE;
  int* m_pReturnCmd = nullptr;
  BOOL m_bMouseStartedTracking = FALSE;
  int m_nLockRedraw = 0;
  CKTPPaintManager* m_pPaintManager = nullptr;
  CKTPImageManager* m_pImageManager = nullptr;
  BOOL m_bMultiLine = FALSE;
  int m_nDefaultButtonStyle = 0;
  CKTPControl* m_pFocusedControl = nullptr;
  CCmdTarget* m_pOwnerShared = nullptr;
  CKTPCommandBarAnimation* m_pAnimation = nullptr;
  int m_nControlSpacing = 0;
  int m_nRowSpacing = 0;
  int m_nStatusIndex = -1;
  // A window was created in the bar or moved into it (a field's edit
  // window, a custom control's, a dialog bar's child): only then does the
  // idle update walk the bar's child windows. Learnt from WM_PARENTNOTIFY
  // and from the bar's own controls moving windows in, and otherwise by
  // asking the system now and then (HostsWindowsNow). Never cleared: a bar
  // whose windows went walks an empty list.
  BOOL m_bHostsWindows = FALSE;
  // When the idle update last asked the system for a child (GetTickCount64),
  // 0 before it ever did; it asks again after this many milliseconds.
  ULONGLONG m_nChildWindowCheck = 0;
  static constexpr ULONGLONG kChildWindowCheckMs = 100;

 protected:
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnDestroy();
  void OnPaint();
  void OnTimer(UINT_PTR nIDEvent);
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  BOOL OnEraseBkgnd(CDC* pDC);
  LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
  // Whether the idle update is to walk the bar's child windows.
  BOOL HostsWindowsNow();
  LRESULT OnInitialUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  // Holds a reference on the bar for a scope that may call out, unless the
  // bar is already ending (its count reached 0: a hold and its release
  // would end it a second time).
  class CBarHold {
   public:
    explicit CBarHold(CKTPCommandBar* pBar) : m_pBar(pBar->m_dwRef > 0 ? pBar : nullptr) {
      if (m_pBar) m_pBar->InternalAddRef();
    }
    ~CBarHold() {
      if (m_pBar) m_pBar->InternalRelease();
    }
    CBarHold(const CBarHold&) = delete;
    CBarHold& operator=(const CBarHold&) = delete;

   private:
    CKTPCommandBar* m_pBar;
  };

  // Mouse messages of the bar window (KTPCommandBarMouse.cpp).
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnMouseLeave();
  void OnNcMouseMove(UINT nHitTest, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  LRESULT OnNcHitTest(CPoint point);
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  // The hover, popup-expand and keyboard-tip timers; FALSE for other ids.
  BOOL OnTrackingTimer(UINT_PTR nIDEvent);
  // The control under a client point, or null.
  CKTPControl* HitTestControl(CPoint point) const;
  // The site is a frame window whose help cursor is up.
  BOOL IsSiteInHelpMode() const;

  // ProcessNavigationKey's parts (KTPCommandBarKeys.cpp). The menu bar's
  // key for the site's window menu: popups closed, Alt+Space posted; FALSE
  // on other bars.
  BOOL OpenSiteWindowMenu(CKTPCommandBars* pCommandBars);
  // In a grid of controls, the control of the next row (nDirection +1) or
  // the previous one (-1) nearest along the row to pSelected, or -1.
  int FindControlInNextRow(CKTPControl* pSelected, int nDirection);
  // Escape: one keyboard-tip level back, or out of tracking to the parent bar.
  void StepOutByKey(CKTPCommandBars* pCommandBars);

  CCommandBarCmdUI m_cmdUI;

  // Any COM pointer the bar hands out leads back to it (as for the
  // toolkit's other command targets).
  BEGIN_INTERFACE_PART(CmdTargetProvider, IKTPCmdTargetProvider)
    CCmdTarget* STDMETHODCALLTYPE GetCmdTarget() override;
  END_INTERFACE_PART(CmdTargetProvider)
  DECLARE_INTERFACE_MAP()
};

// A tooltip followed by " (shortcut)"; a tooltip in markup (starting with
// '<') or an empty shortcut leaves it as it is.
CString KTPAppendShortcutToTooltip(const CString& strTooltip, const CString& strShortcut);

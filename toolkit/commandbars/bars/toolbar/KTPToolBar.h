#pragma once
// CKTPToolBar: the tool bar of the command bars: a row (or wrapped rows) of
// controls, in a child window when docked or a caption-less popup window
// when floating. It carries three special controls of its own, created on
// the first layout that needs them and never saved: the hide button of a
// floating bar (id 9149), the expand button (id 9148) whose popup lists the
// controls that did not fit, and the customise entries of that popup.
// Every tool bar owns a dock context, made with it: a press on free space
// drags the bar between the frame's edges and floating, a double click
// there toggles docked and floating, and the edges of a floating bar
// re-wrap it. UI thread only.

#include <windows.h>

#include <memory>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"

class CKTPDockBar;
class CKTPDockContext;
class CKTPPopupBar;

// Sent to the site after SetVisible changed the visible flag (wParam: the
// bar, lParam: the new flag).
constexpr UINT KTP_WM_TOOLBARVISIBLECHANGED = 0x2855;
// Sent to the site for an expand popup bar of its own (lParam: a record
// whose first field receives the bar).
constexpr UINT KTP_WM_EXPANDPOPUP = 0x2861;
// Sent to the site after a reset (lParam: the bar).
constexpr UINT KTP_WM_TOOLBARRESET = 0x2864;
// The special controls' ids and the toolkit strings the bar asks with.
constexpr int KTP_ID_TOOLBAR_EXPAND = 9148;
constexpr int KTP_ID_TOOLBAR_HIDE = 9149;
constexpr int KTP_ID_TOOLBAR_CUSTOMIZELIST = 9122;
constexpr UINT KTP_IDS_TOOLBAR_RESET = 9173;
// The captions of the expand popup's customise list and of its reset entry.
constexpr UINT KTP_IDS_TOOLBAR_CUSTOMIZELIST = 9174;
constexpr UINT KTP_IDS_TOOLBAR_RESETENTRY = 9175;
constexpr UINT KTP_IDS_TOOLBAR_KEEPDEFAULT = 9177;

// The record of KTP_WM_EXPANDPOPUP.
struct KTPEXPANDPOPUPREQUEST {
  CKTPCommandBar* pPopupBar;
};

class CKTPToolBar : public CKTPCommandBar {
  DECLARE_SERIAL(CKTPToolBar)
 public:
  // Hides its floating bar.
  class CControlButtonHide : public CKTPControlButton {
   public:
    CControlButtonHide();
    void SetBeginGroup(BOOL bBeginGroup) override;
    void OnExecute() override;
    void Draw(CDC* pDC) override;
    BOOL IsCustomizeMovable() const override { return FALSE; }
  };

  // The chevron at the bar's far end; its popup lists the hidden controls.
  class CControlButtonExpand : public CKTPControlPopup {
   public:
    CControlButtonExpand();
    void SetBeginGroup(BOOL bBeginGroup) override;
    void SetRect(CRect rcControl) override;
    BOOL IsCaptionVisible() const override { return FALSE; }
    void Draw(CDC* pDC) override;
    BOOL IsCustomizeMovable() const override { return FALSE; }
    BOOL OnSetPopup(BOOL bPopup) override;

    // Set by SetRect when controls of the bar are hidden for lack of room.
    BOOL m_bHiddenControls = FALSE;

   private:
    // Adds the popup control of the bar's customise list (id 9122), its
    // popup filled by the owner.
    static void AddCustomizeList(CKTPCommandBars* pCommandBars, CKTPToolBar* pToolBar, CKTPCommandBar* pPopup);
  };

  CKTPToolBar();
  ~CKTPToolBar() override;

  // --- CKTPCommandBar. ---
  BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE) override;
  void SetVisible(BOOL bVisible) override;
  BOOL IsVisible() const override { return m_bVisible; }
  BOOL SetPosition(int barPosition) override;
  void OnRecalcLayout() override;
  void DoPropExchange(CKTPPropExchange* pPX) override;
  CRect GetBorders() override;
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;

  // --- Added, in table order. ---
  virtual CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0);
  // Restores a built-in bar's controls (with bAsk after a confirmation).
  virtual void Reset(BOOL bAsk);
  // Creates the window once; switches it between child (docked) and popup
  // (floating) afterwards. FALSE when the window cannot be made.
  virtual BOOL CreateToolBarWindow(CWnd* pParent, BOOL bFloating);
  virtual BOOL IsCustomized() const;
  // Applies a bar read from saved state; nAnswer 7 applies without asking,
  // 6 keeps the program's bar without asking.
  virtual void MergeCustomizedState(CKTPToolBar* pLoaded, BOOL bSilent, int nAnswer);
  virtual void MergeCustomizedState(CKTPToolBar* pLoaded, BOOL bSilent) {
    MergeCustomizedState(pLoaded, bSilent, 0);
  }

  // Copies the controls hidden for lack of room (hide flags exactly 2) into
  // the popup, visible and without group lines.
  void CopyHiddenControls(CKTPCommandBar* pPopup);

  CKTPDockBar* GetDockBar() const { return m_pDockBar; }
  CKTPDockContext* GetDockContext() const { return m_pDockContext.get(); }
  BOOL IsBuiltIn() const { return m_bBuiltIn; }
  void SetBuiltIn(BOOL bBuiltIn) { m_bBuiltIn = bBuiltIn; }
  BOOL IsTearOff() const { return m_bTearOff; }
  void SetTearOff(BOOL bTearOff) { m_bTearOff = bTearOff; }
  void ShowExpandButton(BOOL bShow) { m_bShowExpandButton = bShow; }
  BOOL IsExpandButtonShown() const { return m_bShowExpandButton; }
  void SetCloseable(BOOL bCloseable) { m_bCloseable = bCloseable; }

  // The message boxes the bar asks with (text, MB_* type) -> ID*; tests
  // put a scripted answer here. Null: the resource manager's message box.
  using MessageBoxSeam = int (*)(LPCWSTR lpszText, UINT nType);
  static MessageBoxSeam s_pfnMessageBox;

  // --- Fields, in order. ---
  CKTPDockBar* m_pDockBar = nullptr;
  // Made by the constructor, deleted with the bar.
  std::unique_ptr<CKTPDockContext> m_pDockContext;
  BOOL m_bBuiltIn = TRUE;
  BOOL m_bTearOff = FALSE;
  BOOL m_bShowExpandButton = TRUE;
  BOOL m_bContextMenuPresent = TRUE;
  BOOL m_bCustomizeDialogPresent = TRUE;  // kept for the customise dialog
  BOOL m_bInRecalcLayout = FALSE;
  BOOL m_bVisible = TRUE;

 protected:
  DECLARE_MESSAGE_MAP()
  // The bar window's own messages (KTPToolBarMessages.cpp); the rest go to
  // the CKTPCommandBar handling.
  LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcHitTestMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcActivateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnRButtonDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDblClkMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursorMessage(WPARAM wParam, LPARAM lParam);
  // The gripper of a docked bar, in client coordinates (the four-way arrow
  // shows over it).
  CRect GetGripperRect();

  // Ends a layout: a committed one carries out a pending re-layout mark.
  void FinishLayout(DWORD dwMode);
  int AskMessageBox(UINT nIDFormat, UINT nType) const;
  HWND m_hwndFocusLost = nullptr;
};

// An entry of the expand popup's customise list: shows or hides the control
// it stands for, or resets a bar. The entry holds a reference on its
// control, so a control removed from its bar while the list is open stays
// valid. The bar is not held (it owns the popup the entry lives in: a
// reference would keep both alive for ever); the entry resets it only while
// the owner still lists it. A copy or a clone is an entry again and stands
// for the same control and bar.
class CControlButtonCustomize : public CKTPControlButton {
  DECLARE_SERIAL(CControlButtonCustomize)
 public:
  CControlButtonCustomize() = default;
  ~CControlButtonCustomize() override;
  void OnExecute() override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  void SetControl(CKTPControl* pControl);
  void SetToolBar(CKTPToolBar* pToolBar);
  CKTPControl* GetControl() const { return m_pControl; }
  CKTPToolBar* GetToolBar() const { return m_pToolBar; }

 protected:
  CKTPControl* m_pControl = nullptr;
  CKTPToolBar* m_pToolBar = nullptr;
};

// The idle update asks for the state of a customise entry without an id of
// its own through the notification window's command routing: the id of the
// control it stands for, this code, and the record below as the extra
// data. A handler answers for the entry (its check mark, its enabled state).
constexpr int KTP_CN_UPDATE_CUSTOMIZE_ENTRY = static_cast<int>(0x80000001);
struct KTPCUSTOMIZEENTRYUPDATE {
  CControlButtonCustomize* pEntry;
  CKTPControl* pControl;  // what the entry stands for
};

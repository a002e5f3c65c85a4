#pragma once
// CKTPMenuBar: the tool bar that stands in for a frame window's menu. It is
// filled from a menu resource, takes the menu off the frame while it lives
// (its window's destruction, or the frame's, puts it back) and follows the
// frame's MDI client: while the active child is maximised it shows the
// child's system-menu icon in front of its controls and the child's
// minimise, restore and close buttons behind them, and when the MDI client
// is told to show another document template's menu it swaps its whole
// control set for that template's (keeping each template's set for the next
// time when the owner asks for that, see CKTPCommandBarsOptions).
//
// It watches the frame, the MDI client and the active child through the hook
// manager. MDI notifications only post timer 12223 to the bar's window: the
// buttons and the hooked child are brought up to date once the frame has
// finished its own handling. Pressing and releasing Alt alone puts the bar
// into keyboard mode; Alt with a letter reaches the owner's frame
// accelerators through the frame's WM_SYSCOMMAND (SC_KEYMENU).
//
// The MDI controls are temporary: never saved, never customised. UI thread
// only.

#include <windows.h>

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"

class CMDIFrameWnd;
class CKTPMenuBar;

// Sent to an MDI child for the icon its system-menu control shows (answer:
// an HICON the sender copies, or 0 for the window's ordinary icons).
constexpr UINT KTP_WM_GETMDICHILDICON = 0x2860;
// The MDI controls' ids.
constexpr int KTP_ID_MENUBAR_CLOSE = 9151;
constexpr int KTP_ID_MENUBAR_RESTORE = 9152;
constexpr int KTP_ID_MENUBAR_MINIMIZE = 9153;
constexpr int KTP_ID_MENUBAR_SYSMENU = 9154;
// The four system-command glyphs (restore, minimise, maximise, close), 16 x
// 16 each, side by side.
constexpr UINT KTP_IDB_MENUBAR_SYSCOMMANDS = 9102;
// The bar's flags beside the tool bar's: single MDI buttons hidden, the
// system-menu icon shown, template menus not followed.
constexpr DWORD KTP_MENUBAR_HIDEMINIMIZE = 0x100;
constexpr DWORD KTP_MENUBAR_HIDERESTORE = 0x200;
constexpr DWORD KTP_MENUBAR_NOMDIMENUS = 0x400;
constexpr DWORD KTP_MENUBAR_HIDECLOSE = 0x1000;
constexpr DWORD KTP_MENUBAR_SYSMENUICON = 0x2000;
// The timer whose tick brings the MDI parts up to date.
constexpr UINT_PTR KTP_TIMER_MENUBAR_SYNC = 12223;

// One document template's control set. Counted: the MDI menus hold one
// reference per entry, a copied menu bar may share it.
class CKTPMenuBarMDIMenuInfo : public CKTPCmdTarget {
 public:
  // Names and icon come from the application's template of that resource
  // id (none: empty names) and the module's icon of that id.
  CKTPMenuBarMDIMenuInfo(CKTPCommandBars* pCommandBars, UINT nIDResource);
  ~CKTPMenuBarMDIMenuInfo() override;

  // Holds one reference on pControls and drops the one it had (null keeps
  // nothing).
  void SetControls(CKTPControls* pControls);

  CKTPControls* m_pControls = nullptr;
  CString m_strTitle;
  CString m_strDescription;
  HICON m_hIcon = nullptr;  // shared (LoadIconW): never destroyed
  UINT m_nIDResource = 0;
  BOOL m_bChanged = FALSE;
};

// The per-template control sets of one menu bar, by template id. Counted;
// each stored entry holds one reference, released when it leaves.
class CKTPMenuBarMDIMenus : public CKTPCmdTarget {
 public:
  explicit CKTPMenuBarMDIMenus(CKTPMenuBar* pMenuBar);
  ~CKTPMenuBarMDIMenus() override;

  CKTPMenuBarMDIMenuInfo* Lookup(UINT nIDResource) const;
  // Stores pInfo under its id with a reference of its own; an entry already
  // there is released.
  void SetAt(UINT nIDResource, CKTPMenuBarMDIMenuInfo* pInfo);
  void Remove(UINT nIDResource);
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_mapMenus.GetCount()); }
  POSITION GetStartPosition() const { return m_mapMenus.GetStartPosition(); }
  void GetNextMenu(POSITION& rPosition, UINT& nIDResource, CKTPMenuBarMDIMenuInfo*& pInfo) const {
    m_mapMenus.GetNextAssoc(rPosition, nIDResource, pInfo);
  }

  CKTPMenuBar* m_pMenuBar = nullptr;

 private:
  CMap<UINT, UINT, CKTPMenuBarMDIMenuInfo*, CKTPMenuBarMDIMenuInfo*> m_mapMenus;
};

class CKTPMenuBar : public CKTPToolBar {
  DECLARE_SERIAL(CKTPMenuBar)
 public:
  // A caption button of the maximised child (close, restore, minimise).
  class CControlMDIButton : public CKTPControlButton {
   public:
    CControlMDIButton();
    void SetBeginGroup(BOOL bBeginGroup) override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnExecute() override;
    CKTPControl* Clone(BOOL bRecursive = FALSE) override;
  };

  // The maximised child's icon; it drops down the child's system menu.
  class CControlMDISysMenuPopup : public CKTPControlPopup {
   public:
    // The popup bar of the system menu: its items are system commands that
    // carry no shortcut texts of the owner's.
    class CKTPSysMenuPopupBar : public CKTPPopupBar {
     public:
      void UpdateShortcuts() override {}
    };

    CControlMDISysMenuPopup();
    ~CControlMDISysMenuPopup() override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    CKTPControl* Clone(BOOL bRecursive = FALSE) override;
    // The icon's popup keeps the icon and a pixel around it clear, and casts
    // no joining shadow.
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
    void OnPopupShown() override {}

    // Fills the popup bar from the child's system menu and takes the
    // child's icon.
    void SetMDISysMenu(HWND hWndChild, HMENU hSysMenu);
    HMENU GetMDISysMenu() const { return m_hMenu; }
    HICON GetIcon() const { return m_hIcon; }

   private:
    HMENU m_hMenu = nullptr;  // not owned
    HICON m_hIcon = nullptr;  // owned
  };

  CKTPMenuBar();
  ~CKTPMenuBar() override;

  // --- CKTPToolBar. ---
  void Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
  void Reset(BOOL bAsk) override;
  // The tool bar's keys, "ResourceId" and the customised MDI menus; saving
  // first shows the bar's own menu again.
  void DoPropExchange(CKTPPropExchange* pPX) override;
  // Also walk the controls of every MDI menu.
  void GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam) override;
  void RestoreCommandBarList(void* pCommandBarList) override;
  BOOL IsCustomized() const override;
  // Hook messages of the frame, the MDI client and the active child; the
  // keyboard manager's keys (no window) go to the bar's tracking.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

  // --- Added, in table order. ---
  // Fills the bar from the menu resource (0: keeps its controls) and takes
  // the site's menu over. FALSE when the menu cannot be loaded; then nothing
  // is hooked.
  virtual BOOL LoadMenuBar(UINT nIDResource);
  // Shows the control set of the document template nIDResource; pMenu (may
  // be null) is that template's menu.
  virtual void SwitchMDIMenu(UINT nIDResource, CMenu* pMenu);
  // Adds or removes the MDI system-menu icon and caption buttons for the
  // active child's state.
  virtual void RefreshMDIButtons();

  // Hooks the active MDI child (unless an embedded server runs in place in
  // it) and refreshes the buttons.
  void SyncActiveChild();
  // The MDI frame's active child, null without MDI frame, client or child;
  // *pbMaximized: whether it is maximised.
  HWND GetActiveMDIChild(BOOL* pbMaximized = nullptr) const;
  // Takes the MDI frame from the site and hooks the site and its MDI client.
  void HookSite();

  UINT GetDefaultMenuId() const { return m_nIdDefault; }
  UINT GetCurrentMenuId() const { return m_nIdCurrent; }
  CKTPMenuBarMDIMenus* GetMDIMenus() const { return m_pMDIMenus; }
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  HMENU GetSavedFrameMenu() const { return m_hMenuSaved; }

  // --- Fields, in order. ---
  CMDIFrameWnd* m_pMDIFrame = nullptr;
  HWND m_hwndHookedChild = nullptr;
  HMENU m_hMenuSaved = nullptr;
  UINT m_nIdDefault = 0;
  UINT m_nIdCurrent = 0;
  CKTPMenuBarMDIMenus* m_pMDIMenus = nullptr;
  mutable BOOL m_bSwitchedForSaving = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();

  // The parts of OnHookMessage (KTPMenuBarHook.cpp).
  int OnSysKeyMenu(WPARAM wParam, LPARAM lParam);
  int OnMDISetMenu(WPARAM& wParam);
  // Gives the site its saved menu back.
  void RestoreFrameMenu();
  // The bar is shown: it says so and its window is visible.
  BOOL IsMenuBarShown() const;
};

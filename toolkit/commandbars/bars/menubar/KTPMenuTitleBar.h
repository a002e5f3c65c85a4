#pragma once
// CKTPMenuTitleBar: a menu bar that is also its window's title bar. Beside
// the menu it shows the window's icon on the left, the window's title
// centred in the room the menu leaves, and the window's caption buttons
// (minimise, maximise or restore, close) on the right, drawn by the frame
// painter of the owner's frame hook. Its free space, the icon and the title
// behave like the frame's caption: a press drags the window, a double
// click maximises or restores it and a right click opens its system menu.
//
// Its parts are temporary controls, made again by every load and layout:
// the icon (id 9248), the title (id 9249) and the caption buttons, whose
// ids are the system commands they post. Without a frame hook on the owner
// the bar has no caption buttons. The title follows the window's text at
// every layout and is shown whole or not at all. The bar is never
// customised. UI thread only.

#include <windows.h>

#include <climits>

#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"

class CKTPCommandBarsFrameHook;
class CKTPFramePaintManager;
class CKTPImageManagerIcon;

// The title bar's own controls.
constexpr int KTP_ID_MENUTITLEBAR_ICON = 9248;
constexpr int KTP_ID_MENUTITLEBAR_TITLE = 9249;
// The title bar's icon, at 96 DPI (scaled at use).
constexpr int KTP_MENUTITLEBAR_ICONSIZE = 21;

// The window's icon at the bar's left: the owner's image of the bar's icon
// id when there is one (a reference is held), else an icon resource of the
// program loaded at the control's icon size (owned).
class CKTPMenuTitleBarIcon : public CKTPControlLabel {
 public:
  explicit CKTPMenuTitleBarIcon(CKTPImageManagerIcon* pIcon = nullptr);
  ~CKTPMenuTitleBarIcon() override;
  CKTPMenuTitleBarIcon(const CKTPMenuTitleBarIcon&) = delete;
  CKTPMenuTitleBarIcon& operator=(const CKTPMenuTitleBarIcon&) = delete;

  void Draw(CDC* pDC) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  CKTPImageManagerIcon* GetTitleIcon() const { return m_pIcon; }
  // The icon loaded from the program's resources (null until drawn, or
  // when there is none).
  HICON GetOwnIcon() const { return m_hIcon; }
  // The resource id the control's own icon comes from: CustomIconId, else
  // IconId, else the action's icon id or id, else the control's id.
  int GetResourceIconId() const;

 private:
  CKTPImageManagerIcon* m_pIcon = nullptr;  // one reference
  HICON m_hIcon = nullptr;                  // owned
  int m_nLoadedIconId = INT_MIN;            // the resource id m_hIcon was looked for by
};

// The window's title. It takes no room in the row layout (the bar places it
// afterwards) and draws in the frame painter's caption font on the look's
// title background.
class CKTPMenuTitleBarCaption : public CKTPControlLabel {
 public:
  CKTPMenuTitleBarCaption();

  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // The size the whole title needs.
  int GetTextWidth() const { return m_nTextWidth; }
  int GetTextHeight() const { return m_nTextHeight; }
  void SetTextSize(CSize sz) {
    m_nTextWidth = sz.cx;
    m_nTextHeight = sz.cy;
  }

 private:
  int m_nTextWidth = 0;
  int m_nTextHeight = 0;
};

// A caption button: its id is the system command it posts to the site; the
// frame painter draws it.
class CKTPMenuTitleBarControlCaptionButton : public CKTPControlButton {
 public:
  CKTPMenuTitleBarControlCaptionButton();

  void OnExecute() override;
  void Draw(CDC* pDC) override;
  // The frame painter's size for the site window with its margins, so that
  // the bar's row is tall enough for the button.
  CSize GetSize(CDC* pDC) override;
  BOOL IsCustomizeMovable() const override { return FALSE; }
  void SetBeginGroup(BOOL /*bBeginGroup*/) override {}
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKTPMenuTitleBar : public CKTPMenuBar {
  DECLARE_SERIAL(CKTPMenuTitleBar)
 public:
  CKTPMenuTitleBar();
  ~CKTPMenuTitleBar() override;

  BOOL IsMenuTitleBar() const override { return TRUE; }
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
  // The row layout, then the caption buttons from the right and the title
  // between the menu and the buttons.
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0) override;
  // Icon, menu (when an id is given) and title, then the site is taken
  // over as the menu bar does. FALSE when the menu cannot be loaded; the
  // bar is then unchanged.
  BOOL LoadMenuBar(UINT nIDResource) override;
  // The menu bar's MDI parts without its caption buttons: the title bar's
  // own caption buttons stand for the frame.
  void RefreshMDIButtons() override;

  // The owner's frame hook and its frame painter (null without).
  CKTPCommandBarsFrameHook* GetFrameHook() const;
  CKTPFramePaintManager* GetFramePaintManager() const;

  // The owner's image of this id is the icon the next load shows.
  void SetIconId(int nIconId) { m_nIconId = nIconId; }
  int GetIconId() const { return m_nIconId; }
  CString GetTitleText() const { return m_strTitle; }

  // Where a press on the caption goes: the system's own caption handling
  // (DefWindowProcW of the site). Tests put a recorder here.
  using DefWindowProcSeam = LRESULT (*)(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  static DefWindowProcSeam s_pfnDefWindowProc;

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT OnTitleLButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnTitleLButtonDblClk(WPARAM wParam, LPARAM lParam);
  LRESULT OnTitleRButtonDown(WPARAM wParam, LPARAM lParam);

  // Adds, places, enables or removes the caption buttons for the site's
  // style in a bar of that size.
  void PlaceCaptionButtons(int nWidth, int nHeight);
  // Puts the title between the menu and the caption buttons, centred on
  // the bar where it can be, and shows it only when it fits whole.
  void PlaceTitle(int nWidth, int nHeight);
  // Puts the icon control in front of the others, with the owner's image
  // of the bar's icon id when there is one.
  CKTPMenuTitleBarIcon* AddIconControl();
  // Reads the site's text into the title and the title control, and
  // measures it as the title control is drawn.
  void RefreshTitle(CDC* pDC);
  // Whether a mouse message's point is on free space, the icon or the
  // title (or a caption button, with bCaptionButtons). When it is, popups
  // close, the bar's window is brought up to date and ptScreen is the
  // point on the screen.
  BOOL IsCaptionPoint(LPARAM lParam, BOOL bCaptionButtons, CPoint& ptScreen);
  static BOOL IsCaptionButtonId(int nId);

  // --- Fields, in order. ---
  CRect m_rcCaptionButtons{0, 0, 0, 0};  // the room left while buttons are placed
  CString m_strTitle;
  int m_nIconId = -1;
};

#pragma once
// The status bar as its painter sees it: a client rectangle holding panes
// laid out from left to right, the optional size gripper at the bottom-right
// corner, and the two flags the painter reads (upper-case texts, the text of
// disabled panes shown). There is no window here: the host sets the client
// rectangle, fills the panes, calls RecalcLayout and then Draw into its DC.
// The painter (CKTPStatusBarPaintManager) reads bars and panes only through
// the accessors below.
//
// The bar owns its panes; a pane owns its markup element. Not thread-safe:
// the UI thread only.
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/platform.h"

class CKTPCommandBars;
class CKTPImageManager;
class CKTPMarkupUIElement;
class CKTPPaintManager;
class CKTPStatusBar;

// Style bits of a pane.
constexpr DWORD KTP_SBPS_NOBORDERS = 0x00000100;  // no border, back colour not inset
constexpr DWORD KTP_SBPS_POPOUT = 0x00000200;     // drawn raised (a checked button face)
constexpr DWORD KTP_SBPS_DISABLED = 0x04000000;   // greyed; its text shown only if the bar says so

class CKTPStatusBarPane {
 public:
  CKTPStatusBarPane(CKTPStatusBar* pBar, UINT nID);
  virtual ~CKTPStatusBarPane();
  CKTPStatusBarPane(const CKTPStatusBarPane&) = delete;
  CKTPStatusBarPane& operator=(const CKTPStatusBarPane&) = delete;

  CKTPStatusBar* GetStatusBar() const { return m_pBar; }
  UINT GetID() const { return m_nID; }
  virtual BOOL IsSwitchPane() const { return FALSE; }

  // --- What the painter reads. ---
  CRect GetMargins() const { return m_rcMargins; }
  CRect GetRect() const { return m_rcPane; }
  // A copy of the text, upper-cased when the bar's upper-case flag is set.
  CString GetText() const;
  BOOL HasPopoutBorder() const { return (m_dwStyle & KTP_SBPS_POPOUT) != 0; }
  BOOL IsEnabled() const { return (m_dwStyle & KTP_SBPS_DISABLED) == 0; }
  BOOL IsVisible() const { return !m_bHidden; }
  DWORD GetStyle() const { return m_dwStyle; }
  // -1: none (the painter's colours apply).
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetTextGrayColor() const { return m_clrTextGray; }
  COLORREF GetBackgroundColor() const { return m_clrBackground; }
  // Null: the paint manager's status font.
  CFont* GetTextFont() const { return m_pFont; }
  // 0 left, 1 centre, 2 right.
  int GetTextAlignment() const { return m_nAlignment; }
  // The command id of the pane's icon in the bar's image manager; 0: none.
  UINT GetIconId() const { return m_nIconId; }
  CKTPMarkupUIElement* GetMarkupElement() const { return m_pMarkup; }
  BOOL IsButton() const { return m_bButton; }
  BOOL IsHighlighted() const { return m_bHighlighted; }
  BOOL IsPressed() const { return m_bPressed; }
  // The pane shows a dark background: a frame that paints the sides next
  // to the bar picks its dark side piece beside it, and the bitmap look
  // stands the pane on its dark strip.
  BOOL IsDarkBackground() const { return m_bDarkBackground; }

  // --- What the host fills. ---
  void SetText(LPCWSTR lpszText) { m_strText = lpszText ? lpszText : L""; }
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  void SetEnabled(BOOL bEnabled);
  void SetVisible(BOOL bVisible) { m_bHidden = !bVisible; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  void SetTextGrayColor(COLORREF clr) { m_clrTextGray = clr; }
  void SetBackgroundColor(COLORREF clr) { m_clrBackground = clr; }
  // Not owned; must outlive the pane's drawing.
  void SetTextFont(CFont* pFont) { m_pFont = pFont; }
  void SetMargins(const CRect& rc) { m_rcMargins = rc; }
  void SetTextAlignment(int nAlignment) { m_nAlignment = nAlignment; }
  void SetIconId(UINT nIconId) { m_nIconId = nIconId; }
  // Takes the element over (released with the pane); null removes it.
  void SetMarkupElement(CKTPMarkupUIElement* pElement);
  void SetButton(BOOL bButton) { m_bButton = bButton; }
  void SetHighlighted(BOOL bHighlighted) { m_bHighlighted = bHighlighted; }
  void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  void SetDarkBackground(BOOL bDark) { m_bDarkBackground = bDark; }
  // The width RecalcLayout gives the pane; 0 stretches it over what is left.
  // A switch pane is as wide as its switches.
  void SetWidth(int nWidth) { m_nWidth = nWidth; }
  int GetWidth() const { return m_nWidth; }
  void SetRect(const CRect& rc) { m_rcPane = rc; }

 protected:
  CKTPStatusBar* m_pBar;
  UINT m_nID;
  CString m_strText;
  DWORD m_dwStyle = 0;
  BOOL m_bHidden = FALSE;
  COLORREF m_clrText = static_cast<COLORREF>(-1);
  COLORREF m_clrTextGray = static_cast<COLORREF>(-1);
  COLORREF m_clrBackground = static_cast<COLORREF>(-1);
  CFont* m_pFont = nullptr;
  CRect m_rcMargins{2, 0, 2, 0};  // keeps the text off the border
  int m_nAlignment = 0;
  UINT m_nIconId = 0;
  CKTPMarkupUIElement* m_pMarkup = nullptr;
  BOOL m_bButton = FALSE;
  BOOL m_bHighlighted = FALSE;
  BOOL m_bPressed = FALSE;
  BOOL m_bDarkBackground = FALSE;
  int m_nWidth = 0;
  CRect m_rcPane{0, 0, 0, 0};
};

// A pane of small toggle buttons side by side (view switches), each an
// icon of the bar's image manager.
class CKTPStatusBarSwitchPane : public CKTPStatusBarPane {
 public:
  struct SWITCH {
    UINT nID = 0;
    int nWidth = 0;  // set when the painter measures the pane
    BOOL bEnabled = TRUE;
    BOOL bChecked = FALSE;
    BOOL bHighlighted = FALSE;
    BOOL bPressed = FALSE;
  };

  CKTPStatusBarSwitchPane(CKTPStatusBar* pBar, UINT nID);
  BOOL IsSwitchPane() const override { return TRUE; }

  SWITCH* AddSwitch(UINT nID);
  int GetSwitchCount() const { return static_cast<int>(m_switches.size()); }
  // Throws the invalid-argument exception for an index outside the list.
  SWITCH* GetSwitch(int nIndex);
  // Checks the switch of that id and clears the others.
  void SetChecked(UINT nID);

 private:
  std::vector<std::unique_ptr<SWITCH>> m_switches;
};

class CKTPStatusBar {
 public:
  CKTPStatusBar();
  virtual ~CKTPStatusBar();
  CKTPStatusBar(const CKTPStatusBar&) = delete;
  CKTPStatusBar& operator=(const CKTPStatusBar&) = delete;

  // --- What the painter reads. ---
  // The owner's image manager, or the process-wide one without an owner.
  CKTPImageManager* GetImageManager() const;
  // Null for an index that is negative or not below the pane count.
  CKTPStatusBarPane* GetPane(int nIndex) const;
  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
  CRect GetClientRect() const { return m_rcClient; }
  BOOL IsAllCaps() const { return m_bAllCaps; }
  BOOL IsDrawDisabledText() const { return m_bDrawDisabledText; }
  BOOL HasGripper() const { return m_bGripper; }
  // The size the flat looks draw switch icons at, at 96 DPI (16 x 16
  // unless the host sets another).
  CSize GetIconSize() const { return m_szIcon; }

  // --- What the host fills. ---
  CKTPStatusBarPane* AddPane(UINT nID);
  CKTPStatusBarSwitchPane* AddSwitchPane(UINT nID);
  void SetClientRect(const CRect& rc) { m_rcClient = rc; }
  void SetAllCaps(BOOL bAllCaps) { m_bAllCaps = bAllCaps; }
  void SetDrawDisabledText(BOOL bDraw) { m_bDrawDisabledText = bDraw; }
  void SetGripper(BOOL bGripper) { m_bGripper = bGripper; }
  void SetIconSize(CSize sz) { m_szIcon = sz; }
  // Not owned; the owner's image manager serves the icons.
  void SetCommandBars(CKTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  // The paint manager Draw goes through; null (the default): the current one.
  // Not owned.
  void SetPaintManager(CKTPPaintManager* pPaintManager) { m_pPaintManager = pPaintManager; }
  CKTPPaintManager* GetPaintManager() const;
  // The window a host shows the bar in (its frame's status window), so
  // that the frame finds the bar from the window; NULL forgets it. The bar
  // forgets it when destroyed.
  void SetWindow(HWND hWnd);
  HWND GetWindow() const { return m_hWnd; }
  // The bar shown in that window, or NULL.
  static CKTPStatusBar* FromHandle(HWND hWnd);

  // Lays the visible panes out from left to right: each its width (a switch
  // pane the width its painter measures), a gap of kPaneGap between two, the
  // panes of width 0 sharing what is left; the gripper keeps its corner free.
  void RecalcLayout();
  // Paints the whole bar into pDC through the paint manager's status-bar
  // painter: background, then for each visible pane the separator left of
  // it, its border and its content, then the gripper.
  void Draw(CDC* pDC);

  static constexpr int kPaneGap = 4;       // at 96 DPI; the separator sits in it
  static constexpr int kGripperWidth = 18;  // at 96 DPI

 private:
  std::vector<std::unique_ptr<CKTPStatusBarPane>> m_panes;
  CRect m_rcClient{0, 0, 0, 0};
  BOOL m_bAllCaps = FALSE;
  BOOL m_bDrawDisabledText = FALSE;
  BOOL m_bGripper = TRUE;
  CSize m_szIcon{16, 16};
  CKTPCommandBars* m_pCommandBars = nullptr;
  CKTPPaintManager* m_pPaintManager = nullptr;
  HWND m_hWnd = nullptr;
};

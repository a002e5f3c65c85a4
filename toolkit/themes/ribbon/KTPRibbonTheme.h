#pragma once
// CKTPRibbonTheme (theme 6): the bitmap look of the command bars of an
// application with a ribbon. The bitmap look (CKTPResourceTheme) with its
// image store and INI colours, whose buttons, split buttons, combo boxes,
// edits and spin buttons, check and radio marks, menu rows and glyphs,
// keyboard tips, popup grippers, glass separators and status bar are drawn
// from the style's ribbon images ("TOOLBARBUTTONS22", "TOOLBARBUTTONS50",
// "TOOLBARBUTTONSSPLIT22" ... "STATUSBARSWITCHES") and its "Ribbon" keys.
//
// Every drawing from images first asks the store for a loaded style; without
// one (or without the image a piece needs) the piece is drawn as the
// gradient look draws it, or not at all where that look has no such piece.
// UI thread only.
#include "toolkit/themes/resource/KTPResourceTheme.h"

class CKTPStatusBar;
class CKTPStatusBarSwitchPane;

class CKTPSystemVersion;

class CKTPRibbonTheme : public CKTPResourceTheme {
  DECLARE_DYNAMIC(CKTPRibbonTheme)
 public:
  CKTPRibbonTheme();
  ~CKTPRibbonTheme() override;

  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override;
  CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) override;
  COLORREF GetEditBackgroundColor(CKTPControl* pControl) override;
  CSize DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) override;
  void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) override;
  COLORREF GetControlTextColor(CKTPControl* pControl) override;
  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void RefreshMetrics() override;
  CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                          void* pParam) override;
  void DrawResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  // Popup bars get their corners cut (SetRoundRegion).
  void OnBeforePopupBarShown(CKTPPopupBar* pPopupBar) override;
  CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                         BOOL bEnabled) override;
  CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                            BOOL bEnabled) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
  int GetThemeStyleValue() override { return 6; }
  void DrawCheckGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawRadioGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter, BOOL bSelected, BOOL bPopuped,
                      BOOL bEnabled, BOOL bVertical) override;
  void DrawKeyboardTip(CDC* pDC, CKTPCommandBarKeyboardTip* pTip, BOOL bPrepare) override;
  void DrawSplitButtonDropDown(CDC* pDC, CKTPControl* pControl) override;
  void DrawPopupArrow(CDC* pDC, CKTPControl* pControl) override;
  void FillLabelBack(CDC* pDC, CRect rc) override;

  // --- The status bar, drawn for the look's status-bar painter. ---
  virtual void DrawStatusBarBackground(CDC* pDC, CKTPStatusBar* pBar);
  virtual void DrawStatusBarGripper(CDC* pDC, CRect rc);
  virtual void DrawStatusBarPaneSeparatorLeft(CDC* pDC, CRect rcPane);
  virtual void DrawStatusBarPaneSeparatorRight(CDC* pDC, CRect rcPane);
  // Measures (no DC: 19 for the first and last switch, 18 between, the sum)
  // or draws the switches of a pane.
  virtual int DrawStatusBarSwitches(CDC* pDC, CKTPStatusBarSwitchPane* pPane, CRect rc);

  // Gives a bar's window a region without its four corner pixels.
  static void SetRoundRegion(CKTPCommandBar* pBar);
  // Whether the control lies on a composited frame (a top-docked bar on a
  // composited frame, or the glass caption of a ribbon).
  static BOOL IsControlOnGlass(CKTPControl* pControl, const CRect& rc);

  // --- The state tables (the state of a stacked image, -1: not drawn). ---
  // A split button's command part, of "TOOLBARBUTTONSSPLIT22/50" (6 states;
  // the grouped images take it plus 1).
  static int GetSplitCommandState(int nEnabled, int nSelected, int nPressed, BOOL bPopuped, int nChecked,
                                  BOOL bFlatGroups);
  // Its drop-down part, of "TOOLBARBUTTONSSPLITDROPDOWN22/50" (5 states).
  static int GetSplitDropDownState(int nEnabled, int nSelected, int nPressed, BOOL bPopuped, int nChecked,
                                   BOOL bFlatGroups);
  // A tool-bar button face of "TOOLBARBUTTONS22/50" (4 states).
  static int GetButtonState(BOOL bEnabled, int nSelected, int nPressed, BOOL bChecked, BOOL bPopuped);
  // "TOOLBARBUTTONCHECKBOX" (12 states; nChecked 2 = indeterminate).
  static int GetCheckBoxState(BOOL bEnabled, BOOL bSelected, BOOL bPressed, int nChecked);
  // The selected menu row's image for a row cy pixels high.
  static LPCWSTR GetMenuItemImage(int cy, BOOL bEnabled);

  // Where the look asks which version of the system runs (the toolkit's
  // object unless one is set here; not owned).
  void SetSystemVersion(CKTPSystemVersion* pVersion) { m_pSystemVersion = pVersion; }

  // The "Ribbon" values the drawing reads (colour -1: unset).
  BOOL m_bFlatGroups = FALSE;
  COLORREF m_clrEditNormal = static_cast<COLORREF>(-1);
  COLORREF m_clrEditSelected = RGB(255, 255, 255);
  COLORREF m_clrMenuSeparator = RGB(197, 197, 197);
  COLORREF m_clrRibbonText = static_cast<COLORREF>(-1);
  COLORREF m_clrRibbonGrayText = RGB(141, 141, 141);
  COLORREF m_clrGripperShadow = RGB(197, 197, 197);
  COLORREF m_clrEditDisabledBorder = static_cast<COLORREF>(-1);
  CKTPPaintManagerColorGradient m_grcMenuGripper;
  CKTPPaintManagerColorGradient m_grcMenuExpandedGripper;

 private:
  // The style's image when a style is loaded and it has one; else null.
  CKTPResourceImage* StyleImage(LPCWSTR lpszName);
  // Draws state nState of nCount of the image over rc (FALSE without it).
  BOOL DrawStyleImage(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount, int nMargin,
                      BOOL bTransparent = TRUE, BOOL bGlass = FALSE);
  // The image at its natural size centred in rc.
  BOOL DrawStyleImageCentred(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount);
  void DrawFieldFrame(CDC* pDC, CKTPControl* pControl, CRect rcField, BOOL bFill);

  CKTPSystemVersion* m_pSystemVersion = nullptr;
};

// Puts theme 6 into the theme factory's table.
void KTPInstallRibbonTheme();

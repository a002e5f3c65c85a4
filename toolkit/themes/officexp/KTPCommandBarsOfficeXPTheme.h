#pragma once
// CKTPCommandBarsOfficeXPTheme (theme 1): the flat look. Light tool-bar
// faces, menus with an icon column, one-pixel highlight rectangles, hot
// icons raised over a drop shadow, dotted grippers, and a tool-bar button
// joined without a line to the menu it opened. The base of the gradient
// (Office 2003) look and, through it, of the Visual Studio looks.
//
// The drawing is split by concern: bars, states and decorations in
// KTPCommandBarsOfficeXPTheme.cpp, menu rows, list rows and images in
// KTPCommandBarsOfficeXPThemePopup.cpp, edit and combo fields and the check
// and radio marks in KTPCommandBarsOfficeXPThemeFields.cpp.
#include "toolkit/commandbars/paint/KTPPaintManager.h"

class CKTPCommandBarsOfficeXPTheme : public CKTPPaintManager {
  DECLARE_DYNAMIC(CKTPCommandBarsOfficeXPTheme)
 public:
  CKTPCommandBarsOfficeXPTheme();
  ~CKTPCommandBarsOfficeXPTheme() override;

  CSize DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) override;
  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override;
  CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) override;
  CSize DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) override;
  CSize DrawControlAsListItem(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                              CKTPCommandBars* pCommandBars) override;
  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) override;
  CSize DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  void DrawResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  void DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage, BOOL bSelected,
                        BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                         BOOL bEnabled) override;
  CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                            BOOL bEnabled) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
  int GetThemeStyleValue() override { return 1; }

  // --- The look's own operations, after the base's. ---
  // DrawStateBackground without the last argument (callers on popup bars
  // pass the control's command id).
  virtual void DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                               BOOL bPopuped, int nBarType, int nBarPosition, int nId);
  // The check mark or radio dot of a checked menu item without an icon.
  virtual void DrawCheckMarkInRect(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled);
  // The drop-down part of a split-button popup on a menu.
  virtual void DrawSplitButtonDropDown(CDC* pDC, CKTPControl* pControl);
  // The submenu arrow of a menu item.
  virtual void DrawPopupArrow(CDC* pDC, CKTPControl* pControl);
  // The background of label controls on menus (colour 56).
  virtual void FillLabelBack(CDC* pDC, CRect rc);

 protected:
  // The part of the opening control a popup bar's window overlaps, in the
  // popup's client coordinates; empty when the popup was not opened from a
  // control on another kind of bar, or either bar has no window.
  static CRect GetPopupJoinRect(CKTPCommandBar* pPopupBar);
  // Fills that part less a pixel at each end of its long sides with clr,
  // so that the popup and its control read as one shape; nothing where
  // they do not meet.
  static void FillPopupJoin(CDC* pDC, CKTPCommandBar* pPopupBar, COLORREF clr);
  // The check box's tick in clr: three strokes a pixel apart about rc's
  // centre, mirrored on a right-to-left DC.
  static void DrawCheckBoxTick(CDC* pDC, CRect rc, COLORREF clr);

 private:
  // The part of a menu row this look draws before the base draws the
  // caption and the shortcut.
  void DrawPopupRowFace(CDC* pDC, CKTPControl* pControl);
};

// Puts theme 1 into the theme factory's table.
void KTPInstallOfficeXPTheme();

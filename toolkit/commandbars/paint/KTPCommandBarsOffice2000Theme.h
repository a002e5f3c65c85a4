#pragma once
// CKTPCommandBarsOffice2000Theme: the default look, and the one the theme
// factory falls back on for every id without a look of its own. The classic
// three-dimensional look built only from system colours: tool-bar buttons
// are flat until hovered, then get a one-pixel raised frame; pressed and
// checked buttons are sunken, checked ones without hover on a dithered face;
// selected menu rows are filled with the highlight colour; grippers and
// separators are etched lines.
//
// The drawing is split by concern: bars, states and decorations here
// (KTPCommandBarsOffice2000Theme.cpp), menu rows, list rows and images in
// KTPCommandBarsOffice2000ThemePopup.cpp, edit and combo fields in
// KTPCommandBarsOffice2000ThemeFields.cpp.

#include "toolkit/commandbars/paint/KTPPaintManager.h"

class CKTPControlEdit;

class CKTPCommandBarsOffice2000Theme : public CKTPPaintManager {
  DECLARE_DYNAMIC(CKTPCommandBarsOffice2000Theme)
 public:
  CKTPCommandBarsOffice2000Theme();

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
  void RefreshMetrics() override;
  CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                          void* pParam) override;
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override;
  CSize DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  void DrawResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  void DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage, BOOL bSelected,
                        BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  int GetThemeStyleValue() override { return 0; }
  CSize GetPopupIconCellSize(CKTPCommandBar* pBar) override;

  // --- The look's own operations, after the base's. ---
  virtual void DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected);
  virtual void DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped);
  virtual void DrawSpinButtons(CDC* pDC, CKTPControlEdit* pControl);

  // The colour index of normal text (popup items and tool-bar captions).
  int m_nTextColorIndex = 18;

  // A menu row's image at pt: as DrawControlImage, except that a vector
  // image on a right-to-left DC, with m_bMirrorVectorImages set, is drawn
  // unmirrored at the mirrored place (the DC switched to left to right for
  // it), so that pictures with writing or a direction keep reading right.
  void DrawPopupImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage, BOOL bSelected, BOOL bEnabled,
                      BOOL bChecked);

 protected:
  // The checkerboard of colours 15 and 20 a checked, not hovered button
  // shows.
  void DrawDither(CDC* pDC, const CRect& rc);
  // A raised (highlight above and left, shadow below and right) and a
  // sunken one-pixel frame.
  void DrawRaised(CDC* pDC, const CRect& rc) { Draw3dRectIndexed(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW); }
  void DrawSunken(CDC* pDC, const CRect& rc) { Draw3dRectIndexed(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT); }
  // The part of a menu row this look draws before the base draws the
  // caption and the shortcut.
  void DrawPopupRowFace(CDC* pDC, CKTPControl* pControl);
};

#pragma once
// A look for the command bars' tests: every size is a fixed number that does
// not follow the system font, the DPI or the machine, so that layouts and
// hit tests can be checked against exact figures. It draws plain fills and
// counts what it was asked to draw.
//
//   tool-bar control   kButtonWidth x kButtonHeight, plus kCharWidth per
//                      caption character when the caption shows (styles
//                      1 and 3, and automatic on a menu bar); a control's
//                      own width or height (SetWidth, SetHeight) wins;
//                      on bars docked left or right (positions 2 and 3)
//                      width and height change places
//   large button       kLargeWidth x kLargeHeight (style 4)
//   split button       kSplitDropDownWidth wider (not in style 4)
//   popup-bar control  kPopupItemWidth + kCharWidth per caption character x
//                      kPopupItemHeight
//   combo box, edit    kFieldWidth x kButtonHeight (a set width wins)
//   separator          kSeparator x kSeparator (kPopupSeparator on popups)
//   borders            kBorder on every side; gripper kGripper wide on
//                      horizontal bars, high on vertical ones
//   expand button      kExpandButton wide (horizontal) or high (vertical)
//   split drop-down    kSplitDropDownHeight; base control kButtonHeight

#include "toolkit/commandbars/paint/KTPPaintManager.h"

class CCommandBarsTestTheme : public CKTPPaintManager {
 public:
  static constexpr int kButtonWidth = 23;
  static constexpr int kButtonHeight = 22;
  static constexpr int kCharWidth = 7;
  static constexpr int kLargeWidth = 44;
  static constexpr int kLargeHeight = 66;
  static constexpr int kSplitDropDownWidth = 11;
  static constexpr int kSplitDropDownHeight = 28;
  static constexpr int kPopupItemWidth = 60;
  static constexpr int kPopupItemHeight = 20;
  static constexpr int kFieldWidth = 100;
  static constexpr int kSeparator = 6;
  static constexpr int kPopupSeparator = 8;
  static constexpr int kBorder = 2;
  static constexpr int kGripper = 8;
  static constexpr int kExpandButton = 11;
  static constexpr int kIconStrip = 24;
  // The theme id under which Install enters the look in the factory.
  static constexpr int kThemeId = 1000;

  CCommandBarsTestTheme();

  // Makes a test theme the process's current paint manager, moving every
  // reference held on the one before onto it (as SetTheme does for a theme
  // id); answers it. The factory keeps its table: other ids still make
  // their own looks.
  static CCommandBarsTestTheme* Install();

  // --- What the look was asked to draw since the last Reset. ---
  int m_nControlsDrawn = 0;    // DrawControl with bDraw TRUE, any control
  int m_nBarFramesDrawn = 0;   // DrawBarFrame
  int m_nBackgroundsDrawn = 0;  // DrawStateBackground
  void ResetCounters() { m_nControlsDrawn = m_nBarFramesDrawn = m_nBackgroundsDrawn = 0; }

  // --- The fixed sizes. ---
  CSize DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) override;
  CSize DrawToolBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) override;
  CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) override;
  CSize DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override;
  CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                          void* pParam) override;
  int GetPopupIconStripWidth(CKTPCommandBar* pBar) override;
  int GetSplitDropDownHeight() override { return kSplitDropDownHeight; }
  int GetBaseControlHeight() override { return kButtonHeight; }
  int GetPopupItemHeight() override { return kPopupItemHeight; }
  void RefreshMetrics() override;

  // --- The operations every look must have. ---
  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override;
  CSize DrawControlAsListItem(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                              CKTPCommandBars* pCommandBars) override;
  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  void AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) override;
  CSize DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  void DrawResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  void DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage, BOOL bSelected,
                        BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  int GetThemeStyleValue() override { return 0; }
};

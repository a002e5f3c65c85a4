#pragma once
// CKTPCommandBarsOffice2000Theme: the default look, and the one the theme
// factory falls back on for every id without a look of its own. For now it
// is thin: every operation the base leaves open draws the plainest thing
// that shows the element (a filled face, a one-pixel frame, a line) from
// the system colours, so that bars are usable and legible under any id; the
// classic three-dimensional drawing replaces these bodies later without
// changing the table of operations.

#include "toolkit/commandbars/paint/KTPPaintManager.h"

class CKTPControlEdit;

class CKTPCommandBarsOffice2000Theme : public CKTPPaintManager {
  DECLARE_DYNAMIC(CKTPCommandBarsOffice2000Theme)
 public:
  CKTPCommandBarsOffice2000Theme();

  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override;
  CSize DrawControlAsListItem(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                              CKTPCommandBars* pCommandBars) override;
  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) override;
  void RefreshMetrics() override;
  CSize DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  void DrawResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  void DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage, BOOL bSelected,
                        BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  int GetThemeStyleValue() override { return 0; }

  // --- The look's own operations, after the base's. ---
  virtual void DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected);
  virtual void DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped);
  virtual void DrawSpinButtons(CDC* pDC, CKTPControlEdit* pControl);

  // The colour index of normal text (popup items and tool-bar captions).
  int m_nTextColorIndex = 18;
};

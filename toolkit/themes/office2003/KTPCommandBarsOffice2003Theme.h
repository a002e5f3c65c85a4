#pragma once
// CKTPCommandBarsOffice2003Theme (theme 2): the gradient look. Tool bars
// with a vertical colour gradient, a dock-bar gradient that runs across the
// window, etched separators, grippers of raised dots, a gradient expand
// button, warm gradient highlights. Under the system's three stock colour
// schemes it takes fixed colour sets (blue, olive, silver); otherwise every
// colour is derived from the system colours. The base of the Visual Studio
// 2005, 2008 and 2010 looks, which set its members.
#include "platform/controls/ImageList.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

class CKTPCommandBarsOffice2003Theme : public CKTPCommandBarsOfficeXPTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsOffice2003Theme)
 public:
  CKTPCommandBarsOffice2003Theme();
  ~CKTPCommandBarsOffice2003Theme() override;

  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) override;
  void RefreshMetrics() override;
  CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                          void* pParam) override;
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override;
  CSize DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
  int GetThemeStyleValue() override { return 2; }
  void DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, int nBarType, int nBarPosition, int nId) override;

  // --- The look's own operation, after Office XP's. ---
  // TRUE for a bar that is not flat and may dock on at least one side.
  virtual BOOL IsGradientFloatingBar(CKTPCommandBar* pBar);

  // Makes the shaded disc image anew from the disc gradient (derived looks
  // call it after changing that gradient).
  void RebuildDiscImage();

  // --- Members the derived looks set (see RefreshMetrics). ---
  CKTPPaintManagerColorGradient m_grcDock;            // dock bars, flat tool bars (horizontal)
  CKTPPaintManagerColorGradient m_grcToolBar;         // docked tool-bar faces
  CKTPPaintManagerColorGradient m_grcExpandButton;    // the expand button at rest
  CKTPPaintManagerColorGradient m_grcDisc;            // the shaded disc image
  CKTPPaintManagerColorGradient m_grcExpandedColumn;  // icon column beside rarely used items
  CKTPPaintManagerColorGradient m_grcIconColumn;      // the menu icon column
  CKTPPaintManagerColorGradient m_grcPopuped;         // a tool-bar control whose popup is open
  CKTPPaintManagerColor m_clrToolBarShadow;           // the line under a docked tool bar
  CKTPPaintManagerColor m_clrTearOff;                 // the tear-off strip at rest
  BOOL m_bFixedScheme = FALSE;                        // one of the stock colour schemes is in use
  BOOL m_bPlainSeparator = FALSE;                     // separators without their light line
  BOOL m_bPlainGripper = FALSE;                       // gripper dots without their light dot
  int m_nSeparatorInset = 4;                          // scaled at construction
  CImageList m_ilDisc;                                // one 16 x 16 image
  CKTPPaintManagerColorGradient m_grcChecked;
  CKTPPaintManagerColorGradient m_grcPressed;
  CKTPPaintManagerColorGradient m_grcHot;
};

// Puts theme 2 into the theme factory's table.
void KTPInstallOffice2003Theme();

#pragma once
// The status-bar painter of the ribbon's bitmap look: the bar's face with
// its divider, the pane separators, the gripper and the switch panes, drawn
// by the look (CKTPRibbonTheme); without a loaded style the bitmap look's
// status bar.
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

class CKTPRibbonTheme;

class CKTPStatusBarThemeRibbon : public CKTPStatusBarThemeResource {
  DECLARE_DYNAMIC(CKTPStatusBarThemeRibbon)
 public:
  explicit CKTPStatusBarThemeRibbon(CKTPRibbonTheme* pTheme);

  void FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) override;
  int DrawSwitchPane(CDC* pDC, CRect rc, CKTPStatusBarSwitchPane* pPane) override;
  void DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawGripper(CDC* pDC, CRect rc) override;

 private:
  CKTPRibbonTheme* m_pTheme;  // the owner
};

// The ribbon look's status bar: the look draws each piece from its images.
#include "toolkit/themes/ribbon/KTPRibbonStatusBarTheme.h"

#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/ribbon/KTPRibbonTheme.h"

// Paints the status bar's background, separators, gripper and switch panes by forwarding to the
// owning CKTPRibbonTheme, which does the image drawing. Background, separators and gripper first
// ask whether the shared resource images are valid and otherwise use the base class. Switch panes
// go straight to the look, which copes with a missing image itself.
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeRibbon, CKTPStatusBarThemeResource)

CKTPStatusBarThemeRibbon::CKTPStatusBarThemeRibbon(CKTPRibbonTheme* pTheme)
    : CKTPStatusBarThemeResource(pTheme), m_pTheme(pTheme) {}

void CKTPStatusBarThemeRibbon::FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) {
  if (!KTPResourceImages()->IsValid()) {
    CKTPStatusBarThemeResource::FillStatusBar(pDC, pBar);
    return;
  }
  m_pTheme->DrawStatusBarBackground(pDC, pBar);
}

// The result is passed on because a null pDC makes this a measuring call: the look then returns
// the total width of the switches, and 0 after drawing.
int CKTPStatusBarThemeRibbon::DrawSwitchPane(CDC* pDC, CRect rc, CKTPStatusBarSwitchPane* pPane) {
  return m_pTheme->DrawStatusBarSwitches(pDC, pPane, rc);
}

void CKTPStatusBarThemeRibbon::DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) {
  if (bGripperPane || !pDC || !pPane) return;
  if (!KTPResourceImages()->IsValid()) {
    CKTPStatusBarThemeResource::DrawPaneBorder(pDC, rc, pPane, bGripperPane);
    return;
  }
  // Panes on the dark strip are parted at their left edge, the others at
  // their right.
  if (pPane->IsDarkBackground())
    m_pTheme->DrawStatusBarPaneSeparatorRight(pDC, rc);
  else
    m_pTheme->DrawStatusBarPaneSeparatorLeft(pDC, rc);
}

void CKTPStatusBarThemeRibbon::DrawGripper(CDC* pDC, CRect rc) {
  if (!KTPResourceImages()->IsValid()) {
    CKTPStatusBarThemeResource::DrawGripper(pDC, rc);
    return;
  }
  m_pTheme->DrawStatusBarGripper(pDC, rc);
}

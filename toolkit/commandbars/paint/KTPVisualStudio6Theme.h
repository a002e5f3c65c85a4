#pragma once
// CKTPVisualStudio6Theme: the default look with a double gripper, two
// raised lines instead of one, on docked bars. Everything else is the
// default look's.

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"

class CKTPVisualStudio6Theme : public CKTPCommandBarsOffice2000Theme {
  DECLARE_DYNAMIC(CKTPVisualStudio6Theme)
 public:
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
};

// Enters the look into the theme factory's table under its id (8). Run by
// the command bars' start-up; running it again changes nothing.
void KTPInstallVisualStudio6Theme();

#pragma once
// CKTPCommandBarsNativeXPTheme (theme 3): command bars drawn with the visual
// styles of the running session (rebar, tool bar, combo box, window, spin
// and menu classes). Whenever the program is not themed every operation
// falls back to the default look it derives from.
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"

class CKTPCommandBarsNativeXPTheme : public CKTPCommandBarsOffice2000Theme {
  DECLARE_DYNAMIC(CKTPCommandBarsNativeXPTheme)
 public:
  CKTPCommandBarsNativeXPTheme();
  ~CKTPCommandBarsNativeXPTheme() override;

  int GetThemeStyleValue() override { return 3; }
};

// Puts theme 3 into the theme factory's table.
void KTPInstallNativeXPTheme();

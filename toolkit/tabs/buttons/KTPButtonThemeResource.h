#pragma once
// CKTPButtonThemeResource: faces and marks from the images of the loaded
// resource theme ("PUSHBUTTON", "TOOLBARBUTTONCHECKBOX",
// "TOOLBARBUTTONRADIOBUTTON"); a missing image gives the classic face or
// the base theme's mark.
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"

class CKTPButtonThemeResource : public CKTPButtonThemeUltraFlat {
  DECLARE_DYNAMIC(CKTPButtonThemeResource)
 public:
  CKTPButtonThemeResource();

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
  void RefreshMetrics(CKTPButton* pButton) override;
  void DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) override;
  void DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) override;

  // The image state of a push button, check box and radio button.
  static int FaceState(CKTPButton* pButton);
  static int CheckBoxState(CKTPButton* pButton);
  static int RadioButtonState(CKTPButton* pButton);
};

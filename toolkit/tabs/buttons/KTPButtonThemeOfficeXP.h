#pragma once
// CKTPButtonThemeOfficeXP: solid highlight faces in one-pixel frames and a
// caption that stays put when pushed, in the colour manager's palette.
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"

class CKTPButtonThemeOfficeXP : public CKTPButtonThemeUltraFlat {
  DECLARE_DYNAMIC(CKTPButtonThemeOfficeXP)
 public:
  CKTPButtonThemeOfficeXP();

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
  void RefreshMetrics(CKTPButton* pButton) override;
};

#pragma once
// CKTPButtonThemeOffice2000: a solid face in a one-pixel raised frame that
// sinks when pushed or checked; hot draws as normal.
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"

class CKTPButtonThemeOffice2000 : public CKTPButtonThemeUltraFlat {
  DECLARE_DYNAMIC(CKTPButtonThemeOffice2000)
 public:
  CKTPButtonThemeOffice2000();

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
};

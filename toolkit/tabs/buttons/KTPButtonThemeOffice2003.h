#pragma once
// CKTPButtonThemeOffice2003: the Office XP look, with its highlight faces as
// vertical gradients and the palette of the detected system colour theme;
// without a recognised theme it is the Office XP look exactly.
#include "toolkit/tabs/buttons/KTPButtonThemeOfficeXP.h"

class CKTPButtonThemeOffice2003 : public CKTPButtonThemeOfficeXP {
  DECLARE_DYNAMIC(CKTPButtonThemeOffice2003)
 public:
  CKTPButtonThemeOffice2003();

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
  void RefreshMetrics(CKTPButton* pButton) override;

  BOOL IsGradient() const { return m_bGradient; }

 private:
  BOOL m_bGradient = FALSE;
};

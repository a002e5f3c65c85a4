#pragma once
// CKTPButtonThemeVisualStudio2012: the development look in light or dark,
// its colours built in (it reads no theme INI). Faces keep one border for
// the normal and disabled states and ignore the checked state; check and
// radio marks are the ultra-flat ones in the look's mark colour.
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2013.h"

class CKTPButtonThemeVisualStudio2012 : public CKTPButtonThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPButtonThemeVisualStudio2012)
 public:
  explicit CKTPButtonThemeVisualStudio2012(BOOL bLight);

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
  void RefreshMetrics(CKTPButton* pButton) override;
  COLORREF GetTextColor(CKTPButton* pButton) override;
  void DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) override;
  void DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) override;

  BOOL IsLight() const { return m_bLight; }

 private:
  BOOL m_bLight;
};

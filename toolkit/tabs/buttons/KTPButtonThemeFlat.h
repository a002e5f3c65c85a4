#pragma once
// CKTPButtonThemeFlat: a flat face framed twice in the window-frame colour
// with a window-coloured inner line; flat check and radio marks.
#include "toolkit/tabs/buttons/KTPButtonTheme.h"

class CKTPButtonThemeFlat : public CKTPButtonTheme {
  DECLARE_DYNAMIC(CKTPButtonThemeFlat)
 public:
  CKTPButtonThemeFlat();

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
};

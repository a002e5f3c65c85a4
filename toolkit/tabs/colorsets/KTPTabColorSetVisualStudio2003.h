#pragma once
// CColorSetVisualStudio2003 (colour id 2): the default colours on the
// toolkit's light header colour, with raised and sunken navigate buttons.

#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"

class CColorSetVisualStudio2003 : public CKTPTabColorSetDefault {
 public:
  void RefreshColors() override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;
};

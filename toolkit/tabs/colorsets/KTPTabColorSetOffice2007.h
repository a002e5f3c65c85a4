#pragma once
// CKTPTabColorSetOffice2007 (colour id 32): the Office 2003 layout with the
// colours of the loaded resource theme's INI ("TabManager", "Ribbon" and
// "Window" keys) and its "TOOLBARBUTTONS22" image under hot and pressed
// navigate buttons; built-in blue defaults without a resource theme.

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2003.h"

class CKTPTabColorSetOffice2007 : public CKTPTabColorSetOffice2003 {
 public:
  void RefreshColors() override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;

 public:
  // Glyph colour of the header's navigate buttons.
  CKTPPaintManagerColor clrNavigateButtonText;
};

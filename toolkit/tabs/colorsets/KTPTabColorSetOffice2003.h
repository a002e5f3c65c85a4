#pragma once
// CKTPTabColorSetOffice2003 (colour id 4): gradient tab faces and, unless
// the paint manager turns them off, the palette of the system's blue,
// olive or silver visual style (read from the colour manager, whose own
// theme setting decides). The base of the Office 2007 and Visual Studio
// 2005 to 2010 sets and of the ribbon's tab colours.

#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"

class CKTPTabColorSetOffice2003 : public CKTPTabColorSetDefault {
 public:
  void RefreshColors() override;
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;

  BOOL IsLunaColors() const { return m_bLunaColors; }

 public:
  // Frame of a hot or pressed navigate button.
  CKTPPaintManagerColor clrNavigateButtonBorder;

 protected:
  // The paint manager's Luna switch (FALSE without a paint manager).
  BOOL IsLunaColorsDisabled() const;

  BOOL m_bLunaColors = FALSE;
};

#pragma once
// CKTPTabColorSetVisualStudio2008 (colour id 64): button-face tabs; with
// the paint manager's Luna colours on it takes the Office 2003 palette,
// with them off a palette per system visual style and gradient tab faces.

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2003.h"

class CKTPTabColorSetVisualStudio2008 : public CKTPTabColorSetOffice2003 {
 public:
  void RefreshColors() override;
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;

  BOOL IsGradientItems() const { return m_bGradientItems; }

 protected:
  BOOL m_bGradientItems = FALSE;
};

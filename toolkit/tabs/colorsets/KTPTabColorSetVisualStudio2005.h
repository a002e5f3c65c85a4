#pragma once
// CColorSetVisualStudio2005 (colour id 16): white selected tabs; with the
// paint manager's Luna colours on it takes the Office 2003 palette, with
// them off its own light palette and gradient tab faces.

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2003.h"

class CColorSetVisualStudio2005 : public CKTPTabColorSetOffice2003 {
 public:
  void RefreshColors() override;
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;

  BOOL IsGradientItems() const { return m_bGradientItems; }

 protected:
  BOOL m_bGradientItems = FALSE;
};

#pragma once
// CAppearanceSetVisualStudio2005: document tabs slanted on both sides, each
// overlapping its neighbours; the tabs are drawn from both ends of the row
// toward the selected one, which is painted last and so lies on top.
// Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPage2003.h"

class CAppearanceSetVisualStudio2005 : public CAppearanceSetPropertyPage2003 {
 public:
  CAppearanceSetVisualStudio2005();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect GetItemBounds(CKTPTabManagerItem* pItem) override;
  CRect GetHeaderMargin() override;
};

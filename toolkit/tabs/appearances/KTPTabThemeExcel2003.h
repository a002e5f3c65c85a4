#pragma once
// CKTPTabThemeExcel2003: sheet tabs drawn as trapezoids that overlap their
// neighbours by half a row, each edge an outer and an inner line from the
// colour set's six-colour groups (selected and normal). The header and
// client frame are the flat appearance's. Owned by the paint manager;
// UI thread only.

#include "toolkit/tabs/appearances/KTPTabThemeFlat.h"

class CKTPTabThemeExcel2003 : public CKTPTabThemeFlat {
 public:
  CKTPTabThemeExcel2003();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect GetItemBounds(CKTPTabManagerItem* pItem) override;
  CRect GetHeaderMargin() override;
  int GetDefaultColorSet() override { return 2; }
};

#pragma once
// CAppearanceSetStateButtons: the tabs as a row of push buttons; the colour
// set draws the selected one pressed in and etched separators between the
// others. No client frame; rows sit next to each other without overlap.
// Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

class CAppearanceSetStateButtons : public CKTPTabPaintManagerTheme {
 public:
  CAppearanceSetStateButtons();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  int GetDefaultColorSet() override { return 2; }
};

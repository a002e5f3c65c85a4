#pragma once
// CKTPTabThemeFlat: flat rectangular tabs, each framed in the colour set's
// frame border; the selected tab reaches one pixel into the client area so
// that it reads as joined to it. Its DrawBackground (header fill plus the
// client frame in the paint manager's style) is shared by the flat and the
// later modern appearances. Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

class CKTPTabThemeFlat : public CKTPTabPaintManagerTheme {
 public:
  CKTPTabThemeFlat();

  CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  int GetDefaultColorSet() override { return 2; }
};

#pragma once
// CKTPTabThemeOffice2000: raised 3-D tabs with a light top-left and a two-tone
// shadow on the far side; the selected tab grows outward and merges with the
// client area through a line in its own face colour. The paint manager's
// default appearance and the fallback for ids without a class of their own.
// CAppearanceSetPropertyPageSelected draws the same shape for the selected
// and the hot tab only. Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

class CKTPTabThemeOffice2000 : public CKTPTabPaintManagerTheme {
 public:
  CKTPTabThemeOffice2000();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  // Leaves room for the themed client edge of a visual-styles colour set.
  CRect GetClientMargin() override;
  CRect GetHeaderClipBox(CDC* pDC, CKTPTabManager* pTabManager) override;
};

class CAppearanceSetPropertyPageSelected : public CKTPTabThemeOffice2000 {
 public:
  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
};

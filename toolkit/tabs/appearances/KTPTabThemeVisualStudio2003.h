#pragma once
// CKTPTabThemeVisualStudio2003: only the selected tab is raised (a 3-D frame
// that reaches one pixel into the client area); the others stand on the
// header separated by short lines. The client frame is raised the same way.
// Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

class CKTPTabThemeVisualStudio2003 : public CKTPTabPaintManagerTheme {
 public:
  CKTPTabThemeVisualStudio2003();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  int GetDefaultColorSet() override { return 2; }
};

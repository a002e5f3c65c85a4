#pragma once
// CKTPTabThemeVisualStudio2010: flat document tabs with softened top
// corners; only the selected and the hot tab get a face, the others show
// their caption on the header. A hot tab is outlined in the colour set's
// hot border when it has one. Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPageFlat.h"

class CKTPTabThemeVisualStudio2010 : public CAppearanceSetPropertyPageFlat {
 public:
  CKTPTabThemeVisualStudio2010();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  int GetDefaultColorSet() override { return 256; }
};

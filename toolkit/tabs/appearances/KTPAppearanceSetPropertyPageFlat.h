#pragma once
// CAppearanceSetPropertyPageFlat: flat tabs with softened outer corners, in
// the manner of a property page. Three flags shape it: blended corners,
// a rounded selected tab with short separators between the others, and
// whether every tab or only the selected and hot ones get a face. Owned by
// the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabThemeFlat.h"

class CAppearanceSetPropertyPageFlat : public CKTPTabThemeFlat {
 public:
  CAppearanceSetPropertyPageFlat();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;

 public:
  BOOL m_bBlendCorners = TRUE;
  BOOL m_bRoundedSelection = FALSE;
  BOOL m_bFillAllTabs = TRUE;
};

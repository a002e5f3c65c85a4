#pragma once
// CKTPTabColorSetVisualStudio2015 (colour id 4096) and the sets that paint
// exactly like it (2017: 0x4000, 2019: 0x8000, 2022: 0x10000): bordered tabs
// whose back, border, border widths, caption and close-button colours come
// per state (normal, hot, selected) from the loaded theme, separately for an
// active and an inactive tab manager. Colours go in as overrides, as in the
// other modern sets.

#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"

// Back, border and glyph of a navigate button in one state.
struct KTPNavigateButtonStateColors {
  CKTPPaintManagerColor clrBack;
  CKTPPaintManagerColor clrBorder;
  CKTPPaintManagerColor clrText;
};

// The normal, highlighted and pressed states, in that order.
struct KTPNavigateButtonColors {
  KTPNavigateButtonStateColors state[3];
};

struct KTPTabButtonStyle {
  CKTPPaintManagerColor clrBack;
  CKTPPaintManagerColor clrBorder;
  CKTPPaintManagerColor clrText;
  // Border widths left, top, right, bottom for a top row, in device pixels.
  CRect rcBorderMargin;
  // The close buttons on such a tab.
  KTPNavigateButtonColors navButtons;
};

// The normal, highlighted and selected tab, in that order.
struct KTPTabButtonStyles {
  KTPTabButtonStyle style[3];
};

class CKTPTabColorSetVisualStudio2015 : public CKTPTabPaintManagerColorSet {
 public:
  void RefreshColors() override;
  COLORREF SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) override;
  COLORREF GetClientColor(CKTPTabManager* pTabManager) override;
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;
  COLORREF GetItemColor(CKTPTabManagerItem* pItem) override;
  virtual COLORREF GetItemBorderColor(CKTPTabManagerItem* pItem);
  virtual CRect GetItemBorderMargin(CKTPTabManagerItem* pItem);

  // The style an item is drawn with.
  const KTPTabButtonStyle& GetItemStyle(const CKTPTabManagerItem* pItem) const;

 public:
  CKTPPaintManagerColor clrClientBackActive;
  CKTPPaintManagerColor clrClientBackInactive;
  KTPNavigateButtonColors navHeaderButtons;
  KTPTabButtonStyles stylesActive;
  KTPTabButtonStyles stylesInactive;
};

class CKTPTabColorSetVisualStudio2017 : public CKTPTabColorSetVisualStudio2015 {};
class CKTPTabColorSetVisualStudio2019 : public CKTPTabColorSetVisualStudio2017 {};
class CKTPTabColorSetVisualStudio2022 : public CKTPTabColorSetVisualStudio2019 {};

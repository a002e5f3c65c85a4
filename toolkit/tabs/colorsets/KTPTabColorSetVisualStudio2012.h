#pragma once
// The flat modern colour sets: solid faces per tab state, a separate palette
// for the tabs of a tab manager that is not active, and navigate buttons
// coloured for every state. Every colour they assign goes in as an override,
// so each refresh replaces what a caller wrote in between; the header and
// auto-hide faces are the exception and stay standard values.
//   CKTPTabColorSetVisualStudio2012 (512), ...Dark (1024): fixed palettes.
//   CKTPTabColorSetNativeWindows10 (8192), ...11 (0x20000): the loaded
//     theme's "TabManager" values, with the light palette as defaults.
//   CKTPTabColorSetOffice2013 (2048): the theme's values; only the selected
//     tab gets a face, with an accent bar on its outer side, and the others
//     are parted by thin separators.

#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"

class CKTPTabColorSetVisualStudio2012 : public CKTPTabPaintManagerColorSet {
 public:
  void RefreshColors() override;
  COLORREF GetClientColor(CKTPTabManager* pTabManager) override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;
  COLORREF GetItemColor(CKTPTabManagerItem* pItem) override;

 public:
  // Faces and captions of the tabs of a tab manager that is not active.
  CKTPPaintManagerColor clrNonActiveButton;
  CKTPPaintManagerColor clrNonActiveButtonPressed;
  CKTPPaintManagerColor clrNonActiveButtonHighlighted;
  CKTPPaintManagerColor clrNonActiveButtonSelected;
  CKTPPaintManagerColor clrNonActiveButtonSelectedPressed;
  CKTPPaintManagerColor clrNonActiveButtonSelectedHighlighted;
  CKTPPaintManagerColor clrNonActiveText;
  CKTPPaintManagerColor clrNonActiveTextPressed;
  CKTPPaintManagerColor clrNonActiveTextHighlighted;
  CKTPPaintManagerColor clrNonActiveTextSelected;
  CKTPPaintManagerColor clrNonActiveTextSelectedPressed;
  CKTPPaintManagerColor clrNonActiveTextSelectedHighlighted;

 protected:
  // Which column of the shared palette table a set takes.
  enum Palette { kLight, kDark, kNative, kOffice };
  void RefreshPalette(Palette palette);
};

class CKTPTabColorSetVisualStudio2012Dark : public CKTPTabColorSetVisualStudio2012 {
 public:
  void RefreshColors() override;
};

class CKTPTabColorSetNativeWindows10 : public CKTPTabColorSetVisualStudio2012 {
 public:
  void RefreshColors() override;
};

class CKTPTabColorSetNativeWindows11 : public CKTPTabColorSetNativeWindows10 {};

class CKTPTabColorSetOffice2013 : public CKTPTabColorSetVisualStudio2012 {
 public:
  void RefreshColors() override;
  COLORREF SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) override;
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;
  COLORREF GetItemColor(CKTPTabManagerItem* pItem) override;

 public:
  CKTPPaintManagerColor clrButtonSeparator;
  // Loaded for themes that name it; the separators of an inactive tab
  // manager use clrButtonSeparator as well.
  CKTPPaintManagerColor clrNonActiveButtonSeparator;
};

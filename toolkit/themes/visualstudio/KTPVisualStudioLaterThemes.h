#pragma once
// The later flat development looks: CKTPCommandBarsVisualStudio2015Theme,
// ...2017Theme, ...2019Theme and ...2022Theme (themes 16, 18, 19, 20). Each
// is the Office 2013 look (colours from the style's INI) with the native
// looks' block of drawing (toolkit/themes/windows10), and part painters of
// its own year: frame, progress, slider, message bar, status bar, gallery,
// scroll bar and ribbon. The four differ only in those painters' classes.
// Their style value is the Office 2013 look's (12); their run-time classes
// name the Office 2013 look as their base.
//
// The frame and the status bar follow the application's frame colour
// (ambient property 1) until an accent colour of their own is set
// (SetCustomAccentColor; -1 follows again). Owned by reference count like
// every look. UI thread only.
#include "toolkit/themes/windows10/KTPWindows10Block.h"

class CKTPCommandBarsVisualStudio2015Theme : public CKTPWindows10Block<CKTPCommandBarsOffice2013Theme> {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2015Theme)
 public:
  CKTPCommandBarsVisualStudio2015Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

class CKTPCommandBarsVisualStudio2017Theme : public CKTPWindows10Block<CKTPCommandBarsOffice2013Theme> {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2017Theme)
 public:
  CKTPCommandBarsVisualStudio2017Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

class CKTPCommandBarsVisualStudio2019Theme : public CKTPWindows10Block<CKTPCommandBarsOffice2013Theme> {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2019Theme)
 public:
  CKTPCommandBarsVisualStudio2019Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

class CKTPCommandBarsVisualStudio2022Theme : public CKTPWindows10Block<CKTPCommandBarsOffice2013Theme> {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2022Theme)
 public:
  CKTPCommandBarsVisualStudio2022Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

// Enters themes 16, 18, 19 and 20 into the theme factory's table (start-up).
void KTPInstallVisualStudioLaterThemes();

#pragma once
// The later flat development looks: CKTPCommandBarsVisualStudio2015Theme,
// ...2017Theme, ...2019Theme and ...2022Theme (themes 16, 18, 19, 20). Each
// is the Office 2013 look (colours from the style's INI) drawing as the
// native Windows 10 look does, with part painters of its own year: frame,
// progress, slider, message bar, status bar, gallery and scroll bar. The
// four differ only in those painters' classes. Their style value is the
// Office 2013 look's (12).
//
// The frame and the status bar follow the application's frame colour
// (ambient property 1) until an accent colour of their own is set
// (SetCustomAccentColor; -1 follows again). Owned by reference count like
// every look. UI thread only.
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"

// What the four years share; not a look of its own (its run-time class is
// the Office 2013 look's).
class CKTPCommandBarsVisualStudioLaterTheme : public CKTPCommandBarsOffice2013Theme {
 public:
  // --- The look's own operations, after the Office 2013 look's. ---
  // Gives the frame and the status bar a colour of their own (the frame's
  // active border, the status bar's strip); -1 lets both follow the
  // application's frame colour again.
  virtual void SetCustomAccentColor(COLORREF clr);
  // The frame's own colour when the status bar has the same, else -1.
  virtual COLORREF GetCustomAccentColor();

 protected:
  CKTPCommandBarsVisualStudioLaterTheme() = default;
  // Replaces each part painter with the year's (the previous one deleted
  // first), then sets the preferred face again and remakes the fonts.
  template <class TFrame, class TProgress, class TSlider, class TMessageBar, class TStatusBar, class TGallery,
            class TScrollBar>
  void InstallYearPainters();
};

class CKTPCommandBarsVisualStudio2015Theme : public CKTPCommandBarsVisualStudioLaterTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2015Theme)
 public:
  CKTPCommandBarsVisualStudio2015Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

class CKTPCommandBarsVisualStudio2017Theme : public CKTPCommandBarsVisualStudioLaterTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2017Theme)
 public:
  CKTPCommandBarsVisualStudio2017Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

class CKTPCommandBarsVisualStudio2019Theme : public CKTPCommandBarsVisualStudioLaterTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2019Theme)
 public:
  CKTPCommandBarsVisualStudio2019Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

class CKTPCommandBarsVisualStudio2022Theme : public CKTPCommandBarsVisualStudioLaterTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2022Theme)
 public:
  CKTPCommandBarsVisualStudio2022Theme();

 protected:
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

// Enters themes 16, 18, 19 and 20 into the theme factory's table (start-up).
void KTPInstallVisualStudioLaterThemes();

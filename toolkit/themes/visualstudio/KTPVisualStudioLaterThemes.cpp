// The later flat development looks (2015, 2017, 2019, 2022): the year's
// part painters on the Office 2013 look with the native looks' block.
#include "toolkit/themes/visualstudio/KTPVisualStudioLaterThemes.h"

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/themes/modern/KTPFrameThemeVisualStudio2015.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

// Theme numbers lead to looks here: start-up hands the factory a table pairing each number with a
// creator function, and the creator builds the look for its year. The look's constructor then
// installs seven part painters, while the ribbon painter is made apart, through the
// CreateRibbonPaintManager override. The run-time classes name the Office 2013 look as base and
// skip the block template between, so IsKindOf on that look's class holds for these four.
IMPLEMENT_DYNAMIC(CKTPCommandBarsVisualStudio2015Theme, CKTPCommandBarsOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPCommandBarsVisualStudio2017Theme, CKTPCommandBarsOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPCommandBarsVisualStudio2019Theme, CKTPCommandBarsOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPCommandBarsVisualStudio2022Theme, CKTPCommandBarsOffice2013Theme)

namespace {

// One instantiation per look gives the table plain functions of the same signature. The template
// argument has already fixed the class, so the theme number is ignored.
template <class TLook>
CKTPPaintManager* CreateVisualStudioLaterLook(int /*nTheme*/) {
  // No pointer is kept here; the new look passes to the caller.
  return new TLook();
}

}  // namespace

void KTPInstallVisualStudioLaterThemes() {
  // Static storage keeps the rows valid after this function returns. Number 17 has no row here: 16
  // makes the 2015 look and 18 the 2017 one.
  static const KTPPaintManagerThemeEntry entries[] = {
      {16, &CreateVisualStudioLaterLook<CKTPCommandBarsVisualStudio2015Theme>, FALSE},
      {18, &CreateVisualStudioLaterLook<CKTPCommandBarsVisualStudio2017Theme>, FALSE},
      {19, &CreateVisualStudioLaterLook<CKTPCommandBarsVisualStudio2019Theme>, FALSE},
      {20, &CreateVisualStudioLaterLook<CKTPCommandBarsVisualStudio2022Theme>, FALSE},
  };
  // The count is written by hand and must change with the rows; a fifth row with 4 left here would
  // not be counted.
  KTPInstallPaintManagerThemes(entries, 4);
}

CKTPCommandBarsVisualStudio2015Theme::CKTPCommandBarsVisualStudio2015Theme()
    : CKTPWindows10Block(PaintersOfItsOwn()) {
  // The block and the Office 2013 look are fully constructed before this runs. The other three
  // constructors list their painters in the same order of parts.
  InstallPartPainters<CKTPFrameThemeVisualStudio2015, CKTPProgressThemeVisualStudio2015,
                      CKTPSliderThemeVisualStudio2015, CKTPMessageBarThemeVisualStudio2015,
                      CKTPStatusBarThemeVisualStudio2015, CKTPControlGalleryVisualStudio2015Theme,
                      CKTPScrollBarThemeVisualStudio2015>();
}

CKTPCommandBarsVisualStudio2017Theme::CKTPCommandBarsVisualStudio2017Theme()
    : CKTPWindows10Block(PaintersOfItsOwn()) {
  InstallPartPainters<CKTPFrameThemeVisualStudio2017, CKTPProgressThemeVisualStudio2017,
                      CKTPSliderThemeVisualStudio2017, CKTPMessageBarThemeVisualStudio2017,
                      CKTPStatusBarThemeVisualStudio2017, CKTPControlGalleryVisualStudio2017Theme,
                      CKTPScrollBarThemeVisualStudio2017>();
}

CKTPCommandBarsVisualStudio2019Theme::CKTPCommandBarsVisualStudio2019Theme()
    : CKTPWindows10Block(PaintersOfItsOwn()) {
  InstallPartPainters<CKTPFrameThemeVisualStudio2019, CKTPProgressThemeVisualStudio2019,
                      CKTPSliderThemeVisualStudio2019, CKTPMessageBarThemeVisualStudio2019,
                      CKTPStatusBarThemeVisualStudio2019, CKTPControlGalleryVisualStudio2019Theme,
                      CKTPScrollBarThemeVisualStudio2019>();
}

CKTPCommandBarsVisualStudio2022Theme::CKTPCommandBarsVisualStudio2022Theme()
    : CKTPWindows10Block(PaintersOfItsOwn()) {
  InstallPartPainters<CKTPFrameThemeVisualStudio2022, CKTPProgressThemeVisualStudio2022,
                      CKTPSliderThemeVisualStudio2022, CKTPMessageBarThemeVisualStudio2022,
                      CKTPStatusBarThemeVisualStudio2022, CKTPControlGalleryVisualStudio2022Theme,
                      CKTPScrollBarThemeVisualStudio2022>();
}

// Being virtual, this override is not reached by a call made while a base constructor is still
// running.
CKTPRibbonPaintManager* CKTPCommandBarsVisualStudio2015Theme::CreateRibbonPaintManager() {
  return new CKTPRibbonThemeVisualStudio2015(this);
}

CKTPRibbonPaintManager* CKTPCommandBarsVisualStudio2017Theme::CreateRibbonPaintManager() {
  return new CKTPRibbonThemeVisualStudio2017(this);
}

CKTPRibbonPaintManager* CKTPCommandBarsVisualStudio2019Theme::CreateRibbonPaintManager() {
  return new CKTPRibbonThemeVisualStudio2019(this);
}

// A look made for theme 20 gets its ribbon painter here, built with a pointer to that look.
CKTPRibbonPaintManager* CKTPCommandBarsVisualStudio2022Theme::CreateRibbonPaintManager() {
  return new CKTPRibbonThemeVisualStudio2022(this);
}

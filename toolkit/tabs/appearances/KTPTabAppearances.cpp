// The appearance factory: one class per appearance id.

#include <new>

#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPage2003.h"
#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPage2007.h"
#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPageFlat.h"
#include "toolkit/tabs/appearances/KTPAppearanceSetStateButtons.h"
#include "toolkit/tabs/appearances/KTPAppearanceSetVisio.h"
#include "toolkit/tabs/appearances/KTPAppearanceSetVisualStudio2005.h"
#include "toolkit/tabs/appearances/KTPTabThemeExcel2003.h"
#include "toolkit/tabs/appearances/KTPTabThemeFlat.h"
#include "toolkit/tabs/appearances/KTPTabThemeOffice2000.h"
#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2003.h"
#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2010.h"
#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2012.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// What an id without an appearance of its own gets.
CKTPTabPaintManagerTheme* CreateFallbackAppearance() { return new (std::nothrow) CKTPTabThemeOffice2000; }

}  // namespace

// Creates a new appearance for the id and hands it to the caller, who owns it; nothing is kept
// here. The result is null when memory runs out, so it must be checked. No paint manager is
// attached yet, and until one is, the base GetColorSet returns null and geometry calls such as
// GetHeaderRect must not be made.
CKTPTabPaintManagerTheme* KTPCreateTabAppearance(int nAppearance) {
  switch (nAppearance) {
    case 0:
      return new (std::nothrow) CKTPTabThemeOffice2000;
    case 1:
      // This class has no header named after it above; its declaration comes in through one of the
      // others.
      return new (std::nothrow) CAppearanceSetPropertyPageSelected;
    case 3:
      return new (std::nothrow) CAppearanceSetPropertyPage2003;
    case 4:
      return new (std::nothrow) CAppearanceSetStateButtons;
    case 5:
      return new (std::nothrow) CKTPTabThemeVisualStudio2003;
    case 7:
      return new (std::nothrow) CKTPTabThemeExcel2003;
    case 8:
      return new (std::nothrow) CAppearanceSetVisio;
    case 9:
      return new (std::nothrow) CAppearanceSetVisualStudio2005;
    case 10:
      return new (std::nothrow) CAppearanceSetPropertyPage2007;
    case 11:
      return new (std::nothrow) CAppearanceSetPropertyPageAccess2007;
    case 12:
      return new (std::nothrow) CKTPTabThemeVisualStudio2010;
    // Ids 2 and 6 stand out of numeric order, which changes nothing because every case returns.
    case 2:
      return new (std::nothrow) CAppearanceSetPropertyPageFlat;
    case 6:
      return new (std::nothrow) CKTPTabThemeFlat;
    case 13:
      return new (std::nothrow) CKTPTabThemeVisualStudio2012;
    // The classes from here to id 20 also come from headers with other names, so the include list
    // cannot be matched to the ids one for one.
    case 14:
      return new (std::nothrow) CKTPTabThemeOffice2013;
    case 15:
      return new (std::nothrow) CKTPTabThemeVisualStudio2015;
    case 16:
      return new (std::nothrow) CKTPTabThemeNativeWindows10;
    case 17:
      return new (std::nothrow) CKTPTabThemeVisualStudio2017;
    case 18:
      return new (std::nothrow) CKTPTabThemeVisualStudio2019;
    case 19:
      return new (std::nothrow) CKTPTabThemeVisualStudio2022;
    case 20:
      return new (std::nothrow) CKTPTabThemeNativeWindows11;
    default:
      // Ids 0 to 20 all have a case, so only negative ids and those from 21 up land here. They get
      // the same class as id 0.
      return CreateFallbackAppearance();
  }
}

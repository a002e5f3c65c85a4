/*
 * Makes the looks usable before a program's own code runs: a static object at the end calls the
 * start-up function, which hands every listed run-time class to the class registry and then calls
 * the install function of each family of looks. Nothing else in the program needs to call it, but
 * the start-up only happens if the linker keeps this object, which is what the reference to
 * KTPThemesLinked is for. The header has to be included here because its extern declaration gives
 * that constant external linkage; a namespace-scope const is otherwise private to its own source.
 * A new look needs its classes in the list and its install call in the start-up.
 */
#include "toolkit/themes/startup/KTPThemesClasses.h"

#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/office2007/KTPCommandBarsOffice2007SystemTheme.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"
#include "toolkit/themes/windows10/KTPCommandBarsNativeWindowsThemes.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/resource/KTPResourceTheme.h"
#include "toolkit/themes/ribbon/KTPRibbonStatusBarTheme.h"
#include "toolkit/themes/ribbon/KTPRibbonTheme.h"
#include "toolkit/themes/visualstudio/KTPVisualStudio2012Theme.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioLaterThemes.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"

// Referenced by the link option every program with the looks gets, so that
// this object, and the start-up it runs, is kept.
const int KTPThemesLinked = 1;

// RUNTIME_CLASS yields the address of a class's static CRuntimeClass record, so building the table
// creates no look and no painter. That address is also what makes the linker pull in the object
// defining the class. Themes and their part painters share the one list.
// CKTPCommandBarsOffice2000Theme is not in it, and the tests that use that look make it with new.
void KTPThemesRegisterClasses() {
  // Naming each class here keeps its object in a program linked against the
  // static library.
  CRuntimeClass* const classes[] = {
      RUNTIME_CLASS(CKTPCommandBarsOfficeXPTheme),
      RUNTIME_CLASS(CKTPCommandBarsOffice2003Theme),
      RUNTIME_CLASS(CKTPCommandBarsNativeXPTheme),
      RUNTIME_CLASS(CKTPVisualStudio2005Theme),
      RUNTIME_CLASS(CKTPResourceTheme),
      RUNTIME_CLASS(CKTPRibbonTheme),
      RUNTIME_CLASS(CKTPCommandBarsModernUITheme),
      RUNTIME_CLASS(CKTPCommandBarsOffice2007SystemTheme),
      RUNTIME_CLASS(CKTPCommandBarsVisualStudio2012Theme),
      RUNTIME_CLASS(CKTPCommandBarsVisualStudio2015Theme),
      RUNTIME_CLASS(CKTPCommandBarsVisualStudio2017Theme),
      RUNTIME_CLASS(CKTPCommandBarsVisualStudio2019Theme),
      RUNTIME_CLASS(CKTPCommandBarsVisualStudio2022Theme),
      RUNTIME_CLASS(CKTPCommandBarsOffice2013Theme),
      RUNTIME_CLASS(CKTPCommandBarsNativeWindows10Theme),
      RUNTIME_CLASS(CKTPCommandBarsNativeWindows11Theme),
      RUNTIME_CLASS(CKTPStatusBarThemeOfficeXP),
      RUNTIME_CLASS(CKTPStatusBarThemeOffice2003),
      RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2010),
      RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2012),
      RUNTIME_CLASS(CKTPStatusBarThemeOffice2013),
      RUNTIME_CLASS(CKTPStatusBarThemeNativeWindows10),
      RUNTIME_CLASS(CKTPStatusBarThemeNativeWindows11),
      RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2015),
      RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2017),
      RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2019),
      RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2022),
      RUNTIME_CLASS(CKTPStatusBarThemeResource),
      RUNTIME_CLASS(CKTPStatusBarThemeRibbon),
      RUNTIME_CLASS(CKTPMessageBarThemeOffice2003),
      RUNTIME_CLASS(CKTPMessageBarThemeOffice2013),
      RUNTIME_CLASS(CKTPMessageBarThemeNativeWindows10),
      RUNTIME_CLASS(CKTPMessageBarThemeNativeWindows11),
      RUNTIME_CLASS(CKTPMessageBarThemeResource),
      RUNTIME_CLASS(CKTPScrollBarThemeOffice2013),
      RUNTIME_CLASS(CKTPScrollBarThemeNativeWindows10),
      RUNTIME_CLASS(CKTPScrollBarThemeNativeWindows11),
      RUNTIME_CLASS(CKTPScrollBarThemeResource),
      RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2012),
      RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2015),
      RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2017),
      RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2019),
      RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2022),
      RUNTIME_CLASS(CKTPProgressThemeOffice2013),
      RUNTIME_CLASS(CKTPProgressThemeNativeWindows10),
      RUNTIME_CLASS(CKTPProgressThemeNativeWindows11),
      RUNTIME_CLASS(CKTPProgressResourceTheme),
      RUNTIME_CLASS(CKTPSliderThemeOffice2013),
      RUNTIME_CLASS(CKTPSliderThemeNativeWindows10),
      RUNTIME_CLASS(CKTPSliderThemeNativeWindows11),
      RUNTIME_CLASS(CKTPSliderResourceTheme),
      RUNTIME_CLASS(CKTPControlGalleryOffice2013Theme),
      RUNTIME_CLASS(CKTPControlGalleryNativeWindows10Theme),
      RUNTIME_CLASS(CKTPControlGalleryNativeWindows11Theme),
      RUNTIME_CLASS(CKTPControlGalleryResourceTheme),
      RUNTIME_CLASS(CKTPProgressThemeVisualStudio2015),
      RUNTIME_CLASS(CKTPProgressThemeVisualStudio2017),
      RUNTIME_CLASS(CKTPProgressThemeVisualStudio2019),
      RUNTIME_CLASS(CKTPProgressThemeVisualStudio2022),
      RUNTIME_CLASS(CKTPSliderThemeVisualStudio2015),
      RUNTIME_CLASS(CKTPSliderThemeVisualStudio2017),
      RUNTIME_CLASS(CKTPSliderThemeVisualStudio2019),
      RUNTIME_CLASS(CKTPSliderThemeVisualStudio2022),
      RUNTIME_CLASS(CKTPControlGalleryVisualStudio2015Theme),
      RUNTIME_CLASS(CKTPControlGalleryVisualStudio2017Theme),
      RUNTIME_CLASS(CKTPControlGalleryVisualStudio2019Theme),
      RUNTIME_CLASS(CKTPControlGalleryVisualStudio2022Theme),
      RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2015),
      RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2017),
      RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2019),
      RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2022),
  };
  // The array takes its size from its initialiser, so a class added above is registered without a
  // count to change. The loop can meet the same records more than once in a process, since the
  // tests call this function after the start-up has run, so registering a record again must stay
  // harmless.
  for (CRuntimeClass* pClass : classes) AfxRegisterRuntimeClass(pClass);
}

// Runs during static initialisation in a normal program. The order in which different sources
// initialise their globals is not defined by the language, so nothing called from here may rely on
// another source's dynamically initialised global being ready.
void KTPThemesStartup() {
  // Comes first so that the classes are registered before any look is installed.
  KTPThemesRegisterClasses();
  // Each install function is named directly, so the linker must also bring in the source that
  // defines it. Dropping one of these calls leaves that family's classes registered by the list
  // above but its install step undone.
  KTPInstallOfficeXPTheme();
  KTPInstallOffice2003Theme();
  KTPInstallNativeXPTheme();
  KTPInstallVisualStudioThemes();
  KTPInstallResourceTheme();
  KTPInstallRibbonTheme();
  KTPInstallOffice2007SystemTheme();
  KTPInstallVisualStudio2012Theme();
  KTPInstallVisualStudioLaterThemes();
  KTPInstallOffice2013Theme();
  KTPInstallNativeWindowsThemes();
}

namespace {
// Runs while the program's static objects are made, before the application
// object starts.
const struct ThemesStartup {
  // The constructor is the whole purpose of the object: it has no data, and nothing refers to
  // g_startup by name. An exception leaving it would end the program before main, as no handler
  // can surround static initialisation.
  ThemesStartup() { KTPThemesStartup(); }
} g_startup;
}  // namespace

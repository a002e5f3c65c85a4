// The appearance factory: one class per appearance id.

#include <new>

#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPageFlat.h"
#include "toolkit/tabs/appearances/KTPTabThemeFlat.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// What an id without an appearance of its own gets.
CKTPTabPaintManagerTheme* CreateFallbackAppearance() { return new (std::nothrow) CKTPTabThemeFlat; }

}  // namespace

CKTPTabPaintManagerTheme* KTPCreateTabAppearance(int nAppearance) {
  switch (nAppearance) {
    case 2:
      return new (std::nothrow) CAppearanceSetPropertyPageFlat;
    case 6:
      return new (std::nothrow) CKTPTabThemeFlat;
    default:
      return CreateFallbackAppearance();
  }
}

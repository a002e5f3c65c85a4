// The colour-set factory: one class per colour id.

#include <new>

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2003.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2007.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2007Access.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2003.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2005.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2008.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2010.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2012.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2015.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetWinNative.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// Matches nColor as one whole value, not as a set of bits: the ids are powers of two, yet 24 (8 +
// 16) matches no case and gives the default set. The caller receives the new object and can delete
// it through the base pointer, whose destructor is virtual. With std::nothrow a failed allocation
// gives null instead of throwing, so test the result before use.
CKTPTabPaintManagerColorSet* KTPCreateTabColorSet(int nColor) {
  switch (nColor) {
    case 2:
      return new (std::nothrow) CColorSetVisualStudio2003;
    case 4:
      return new (std::nothrow) CKTPTabColorSetOffice2003;
    case 8:
      return new (std::nothrow) CColorSetWinNative;
    case 16:
      return new (std::nothrow) CColorSetVisualStudio2005;
    case 32:
      return new (std::nothrow) CKTPTabColorSetOffice2007;
    case 64:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2008;
    case 128:
      return new (std::nothrow) CKTPTabColorSetOffice2007Access;
    case 256:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2010(FALSE);
    case 512:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2012;
    case 1024:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2012Dark;
    case 2048:
      return new (std::nothrow) CKTPTabColorSetOffice2013;
    case 4096:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2015;
    case 8192:
      return new (std::nothrow) CKTPTabColorSetNativeWindows10;
    // The ids keep doubling across the change to hex: 0x4000 is 16384, twice the 8192 above.
    case 0x4000:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2017;
    case 0x8000:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2019;
    case 0x10000:
      return new (std::nothrow) CKTPTabColorSetVisualStudio2022;
    case 0x20000:
      return new (std::nothrow) CKTPTabColorSetNativeWindows11;
    // Takes 1, 0 and any unlisted value, so a null result means failed allocation, not an unknown
    // id. RefreshColors has not run on this set yet.
    default:
      return new (std::nothrow) CKTPTabColorSetDefault;
  }
}

#pragma once
// What the skin images take from the active skin: whether alpha images are
// premultiplied when loaded, and the skin manager's colour filters. One place,
// so that the images do not depend on how the manager keeps them.
#include <windows.h>

namespace KTPSkinImageServices {

// TRUE unless the active skin's schema turned premultiplying off (also
// without a skin).
BOOL PreMultiplyImages();
// TRUE when the skin manager has colour filters to apply.
BOOL ColorFilterExists();
// Passes a colour (red in the low byte) through the manager's filters.
void ApplyColorFilter(COLORREF& clr);

}  // namespace KTPSkinImageServices

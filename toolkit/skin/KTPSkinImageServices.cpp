/*
 * Gives constant answers: premultiplying is on, and without a filter colors stay unchanged.
 */
#include "toolkit/skin/KTPSkinImageServices.h"

#include "toolkit/skin/KTPSkinManager.h"

namespace KTPSkinImageServices {

BOOL PreMultiplyImages() { return TRUE; }

BOOL ColorFilterExists() { return FALSE; }

void ApplyColorFilter(COLORREF& /*clr*/) {}

}  // namespace KTPSkinImageServices

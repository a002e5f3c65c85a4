// Popup-bar controls: menu rows with their icon strip, check marks,
// shortcut texts, description lines and submenu arrows.
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

CSize CKTPPaintManager::GetPopupControlIconSize(CKTPControl*) { return CSize(16, 16); }

#include "toolkit/commandbars/controls/KTPControls.h"

#include "toolkit/commandbars/controls/KTPControlButton.h"

CKTPControl* CKTPControls::AddMenuItem(CMenu*, int) { return nullptr; }
BOOL CKTPControls::LoadMenu(CMenu*) { return FALSE; }

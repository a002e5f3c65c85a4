/*
 * Reports failure for any menu and leaves the bar unchanged.
 */
#include "toolkit/commandbars/bars/KTPCommandBar.h"

BOOL CKTPCommandBar::LoadMenu(CMenu*, BOOL) { return FALSE; }

// Tool bars the owner makes by caption and id.
#include "toolkit/commandbars/bars/KTPCommandBars.h"

#include "toolkit/commandbars/bars/KTPToolBar.h"

CKTPToolBar* CKTPCommandBars::Add(LPCWSTR, UINT, BOOL) { return nullptr; }

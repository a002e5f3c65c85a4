// The owner's menu bar.
#include "toolkit/commandbars/bars/KTPCommandBars.h"

CKTPMenuBar* CKTPCommandBars::GetMenuBar() const { return nullptr; }
CKTPMenuBar* CKTPCommandBars::SetMenu(LPCWSTR, UINT) { return nullptr; }

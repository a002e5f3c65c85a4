// A tab's own buttons, icon and caption.
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

int CKTPTabPaintManager::DrawSingleButtonIconAndText(CDC*, CKTPTabManagerItem*, CRect, BOOL) { return 0; }
void CKTPTabPaintManager::DrawTextMiddleEllipsis(CDC*, CKTPTabManager*, const CString&, CRect, UINT) {}
void CKTPTabPaintManager::DrawFocusRect(CDC*, CKTPTabManagerItem*, CRect) {}

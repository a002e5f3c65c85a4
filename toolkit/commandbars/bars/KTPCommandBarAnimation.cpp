#include "toolkit/commandbars/bars/KTPCommandBarAnimation.h"

#include "toolkit/commandbars/bars/KTPCommandBar.h"

void CKTPCommandBarAnimation::OnPaint(CPaintDC&) {}
void CKTPCommandBarAnimation::RedrawRect(LPCRECT, BOOL) {}

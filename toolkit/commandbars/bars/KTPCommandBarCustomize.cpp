/*
 * Answers customization drags with 0 and leaves the drop's DWORD as the caller set it.
 */
#include "toolkit/commandbars/bars/KTPCommandBar.h"

void CKTPCommandBar::OnCustomizeDragEnter(CKTPControl*, CPoint) {}
void CKTPCommandBar::OnCustomizeDragLeave() {}
DWORD CKTPCommandBar::OnCustomizeDragOver(CKTPControl*, CPoint) { return 0; }
void CKTPCommandBar::OnCustomizeDrop(CKTPControl*, DWORD&, CPoint, CPoint) {}

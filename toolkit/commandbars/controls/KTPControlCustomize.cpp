// CKTPControl: customise drag.
#include "toolkit/commandbars/controls/KTPControl.h"

BOOL CKTPControl::CustomizeStartDrag(CPoint) { return FALSE; }
void CKTPControl::OnCustomizeDragOver(CKTPControl*, CPoint, DWORD&) {}

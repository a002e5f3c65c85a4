// CKTPControl: the press loop of buttons and the customise resize loop.
#include "toolkit/commandbars/controls/KTPControl.h"

void CKTPControl::TrackButtonPress(CRect) {}
BOOL CKTPControl::CustomizeStartResize(CPoint) { return FALSE; }
BOOL CKTPControl::DrawResizeFrame(CDC*, CRect) { return FALSE; }
void CKTPControl::UpdateResizeCursor(CPoint) {}

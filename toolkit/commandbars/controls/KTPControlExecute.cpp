// CKTPControl: executing the command and notifying the site.
#include "toolkit/commandbars/controls/KTPControl.h"

void CKTPControl::OnExecute() {}
void CKTPControl::Execute(CWnd*) {}
LRESULT CKTPControl::NotifySite(UINT) { return 0; }
LRESULT CKTPControl::NotifySiteEx(UINT, NMKTPCONTROL*) { return 0; }
LRESULT CKTPControl::NotifySiteWindow(CWnd*, UINT, NMKTPCONTROL*) { return 0; }
void CKTPControl::CloseMenus(CKTPCommandBar*, CKTPCommandBars*) {}

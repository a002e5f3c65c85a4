// The bar's menu import: the collection reads the items; the bar empties
// itself first when asked and tells its frame that its menus changed.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include "toolkit/commandbars/controls/KTPControls.h"

BOOL CKTPCommandBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls) {
  if (!pMenu || !::IsMenu(pMenu->m_hMenu) || !m_pControls) return FALSE;
  if (bRemoveControls) m_pControls->RemoveAll();
  m_pControls->LoadMenu(pMenu);
  if (GetSafeHwnd()) {
    if (CFrameWnd* pFrame = GetParentFrame())
      pFrame->m_nIdleFlags |= CFrameWnd::idleNotify | CFrameWnd::idleLayout;
  }
  return TRUE;
}

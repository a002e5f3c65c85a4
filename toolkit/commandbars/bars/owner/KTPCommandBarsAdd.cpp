// Tool bars the owner makes by caption and id: a floating one (a popup torn
// off, a bar the application adds at run time), or one docked in a new last
// row of the top dock bar.
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"

CKTPToolBar* CKTPCommandBars::Add(LPCWSTR lpszName, UINT nBarID, BOOL bFloating) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return nullptr;
  auto* pBar = new CKTPToolBar;
  pBar->SetTitle(lpszName ? lpszName : L"");
  pBar->m_nBarID = nBarID;
  // The list holds the bar from here on; the creator's reference goes.
  AddToolBar(pBar);
  pBar->InternalRelease();
  if (bFloating) {
    if (!FloatCommandBar(pBar)) {
      Remove(pBar);
      return nullptr;
    }
    return pBar;
  }
  if (!DockCommandBar(pBar, ktpBarTop)) {
    Remove(pBar);
    return nullptr;
  }
  return pBar;
}

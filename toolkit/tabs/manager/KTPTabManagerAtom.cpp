#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

CKTPTabManagerAtom::~CKTPTabManagerAtom() {
  // A paint manager must not call a tab manager that is gone.
  if (m_pRegisteredPaintManager) m_pRegisteredPaintManager->RemoveTabManager(this);
}

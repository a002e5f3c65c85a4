/*
 * Answers the skin images' two questions from the active skin manager; without one, images are
 * premultiplied and colours pass through unchanged.
 */
#include "toolkit/skin/images/KTPSkinImageServices.h"

#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

namespace KTPSkinImageServices {

BOOL PreMultiplyImages() {
  CKTPSkinManager* pManager = KTPSkinManager();
  CKTPSkinManagerSchema* pSchema = pManager ? pManager->GetSchema() : nullptr;
  return pSchema ? pSchema->m_bPreMultiplyImages : TRUE;
}

CColorFilters::CColorFilters() {
  CKTPSkinManager* pManager = KTPSkinManager();
  // Stays NULL for a manager without filters, so Exist() is FALSE and Apply() does nothing.
  if (pManager && pManager->IsColorFilterExists()) m_pManager = pManager;
}

void CColorFilters::Apply(COLORREF& clr) const {
  if (m_pManager) m_pManager->ApplyColorFilter(clr);
}

}  // namespace KTPSkinImageServices

#include "toolkit/skin/images/KTPSkinImageServices.h"

#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

namespace KTPSkinImageServices {

BOOL PreMultiplyImages() {
  CKTPSkinManager* pManager = KTPSkinManager();
  CKTPSkinManagerSchema* pSchema = pManager ? pManager->GetSchema() : nullptr;
  return pSchema ? pSchema->m_bPreMultiplyImages : TRUE;
}

BOOL ColorFilterExists() {
  CKTPSkinManager* pManager = KTPSkinManager();
  return pManager && pManager->IsColorFilterExists();
}

void ApplyColorFilter(COLORREF& clr) {
  if (CKTPSkinManager* pManager = KTPSkinManager()) pManager->ApplyColorFilter(clr);
}

}  // namespace KTPSkinImageServices

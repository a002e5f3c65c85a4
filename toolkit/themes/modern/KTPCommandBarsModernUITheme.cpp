#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"

#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPResourceImages.h"

IMPLEMENT_DYNAMIC(CKTPCommandBarsModernUITheme, CKTPCommandBarsOfficeXPTheme)

CKTPCommandBarsModernUITheme::CKTPCommandBarsModernUITheme()
    : m_pMarkupContext(KTPMarkupCreateContext(nullptr, TRUE)), m_pResourceImages(KTPResourceImages()) {}

CKTPCommandBarsModernUITheme::~CKTPCommandBarsModernUITheme() {
  // The parts the frame painters loaded hold the context too: clearing it
  // lets their scripts, images, fonts and the look's colour extensions go
  // now, whenever the parts themselves go.
  KTPMarkupReleaseContext(m_pMarkupContext, TRUE);
}

CKTPMarkupContext* CKTPCommandBarsModernUITheme::GetMarkupContext() { return m_pMarkupContext; }

void CKTPCommandBarsModernUITheme::RefreshMetrics() {
  CKTPCommandBarsOfficeXPTheme::RefreshMetrics();
  // Flat popups cast no shadow.
  if (m_pShadowManager) m_pShadowManager->m_nShadowOptions = 0;
  // Of the flat look's image switches only the disabled images drawn from
  // their own pictures stay.
  m_bImageStyleFlags[0] = FALSE;
  m_bImageStyleFlags[1] = TRUE;
  m_bImageStyleFlags[2] = FALSE;
  m_bImageStyleFlags[3] = FALSE;
  m_rcMessageBarMargin.SetRectEmpty();
}

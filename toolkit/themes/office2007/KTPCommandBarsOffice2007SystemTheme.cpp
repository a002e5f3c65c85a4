// The Office 2007 system look: the flat look with the system-coloured
// markup frame.
#include "toolkit/themes/office2007/KTPCommandBarsOffice2007SystemTheme.h"

#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"

IMPLEMENT_DYNAMIC(CKTPCommandBarsOffice2007SystemTheme, CKTPCommandBarsOfficeXPTheme)

namespace {

CKTPPaintManager* CreateOffice2007SystemLook(int /*nTheme*/) { return new CKTPCommandBarsOffice2007SystemTheme(); }

}  // namespace

void KTPInstallOffice2007SystemTheme() {
  static const KTPPaintManagerThemeEntry entry = {11, &CreateOffice2007SystemLook, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CKTPCommandBarsOffice2007SystemTheme::CKTPCommandBarsOffice2007SystemTheme()
    : m_pMarkupContext(KTPMarkupCreateContext(nullptr, TRUE)) {
  // The look's own frame replaces whatever frame painter there was.
  CKTPFramePaintManager* pFrame = new CKTPFrameThemeOffice2007System(this);
  delete m_pFramePaintManager;
  m_pFramePaintManager = pFrame;
  // So does its own ribbon painter, which it holds by one reference.
  CKTPRibbonPaintManager* pRibbon = new CKTPRibbonThemeOffice2007System(this);
  if (m_pRibbonPaintManager) m_pRibbonPaintManager->InternalRelease();
  m_pRibbonPaintManager = pRibbon;
}

CKTPCommandBarsOffice2007SystemTheme::~CKTPCommandBarsOffice2007SystemTheme() {
  // The look made its painter itself, so it gives its reference back itself
  // (the base goes through the ribbon's entries, which a program need not
  // have installed).
  if (CKTPRibbonPaintManager* pRibbon = m_pRibbonPaintManager) {
    m_pRibbonPaintManager = nullptr;
    pRibbon->InternalRelease();
  }
  KTPMarkupReleaseContext(m_pMarkupContext, TRUE);
}

CKTPFramePaintManager* CKTPCommandBarsOffice2007SystemTheme::GetFramePaintManager() { return m_pFramePaintManager; }
CKTPRibbonPaintManager* CKTPCommandBarsOffice2007SystemTheme::GetRibbonPaintManager() { return m_pRibbonPaintManager; }

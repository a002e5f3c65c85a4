#include "toolkit/themes/parts/KTPStatusBarThemes.h"

IMPLEMENT_DYNAMIC(CKTPStatusBarThemeOfficeXP, CKTPStatusBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeOffice2003, CKTPStatusBarThemeOfficeXP)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeVisualStudio2010, CKTPStatusBarPaintManager)

CKTPStatusBarThemeOfficeXP::CKTPStatusBarThemeOfficeXP(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarPaintManager(pPaintManager) {}

CKTPStatusBarThemeOffice2003::CKTPStatusBarThemeOffice2003(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeOfficeXP(pPaintManager) {}

CKTPStatusBarThemeVisualStudio2010::CKTPStatusBarThemeVisualStudio2010(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarPaintManager(pPaintManager) {}

#include "toolkit/themes/parts/KTPMessageBarThemes.h"

IMPLEMENT_DYNAMIC(CKTPMessageBarThemeOffice2003, CKTPMessageBarPaintManager)

CKTPMessageBarThemeOffice2003::CKTPMessageBarThemeOffice2003(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarPaintManager(pPaintManager) {}

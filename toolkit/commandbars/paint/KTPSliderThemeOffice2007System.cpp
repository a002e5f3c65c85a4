#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"

IMPLEMENT_DYNAMIC(CKTPSliderThemeOffice2007System, CKTPSliderPaintManager)

CKTPSliderThemeOffice2007System::CKTPSliderThemeOffice2007System(CKTPPaintManager* pPaintManager)
    : CKTPSliderPaintManager(pPaintManager) {}

CKTPSliderThemeOffice2007System::~CKTPSliderThemeOffice2007System() = default;

void CKTPSliderThemeOffice2007System::DrawScrollBar(CDC*, CKTPScrollBase*) {}
void CKTPSliderThemeOffice2007System::RefreshMetrics() { CKTPSliderPaintManager::RefreshMetrics(); }

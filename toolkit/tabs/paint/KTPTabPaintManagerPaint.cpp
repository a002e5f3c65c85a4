// Painting a tab control: frame, background, rows, navigate buttons.
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

void CKTPTabPaintManager::PaintTabControl(CKTPTabManager*, CDC*, CRect) {}

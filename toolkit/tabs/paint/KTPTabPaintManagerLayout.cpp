// Laying rows of tabs out: single row, size to fit, multi-row, rotated.
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

CRect CKTPTabPaintManager::RepositionTabControl(CKTPTabManager*, CDC*, CRect rcControl) { return rcControl; }
void CKTPTabPaintManager::LayoutTabControl(CKTPTabManager*, CDC*, CRect) {}
CRect CKTPTabPaintManager::RepositionNavigateButtons(CKTPTabManager*, CRect rc) { return rc; }
void CKTPTabPaintManager::EnsureVisible(CKTPTabManager*, CKTPTabManagerItem*) {}

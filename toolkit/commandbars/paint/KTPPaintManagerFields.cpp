// Edit, combo and check controls: fields, labels, drop-down buttons and the
// check and radio marks.
#include "toolkit/commandbars/paint/KTPPaintManager.h"

void CKTPPaintManager::DrawCheckSymbol(CDC* pDC, CRect rc, COLORREF clr, BOOL bRightToLeft) {
  DrawSymbol(pDC, bRightToLeft ? 72 : 71, rc, clr);
}

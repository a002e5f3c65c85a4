// Popup animation (slide, unroll, fade) and the alpha blending it and the
// bars' cross-fades use.
#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

int CKTPPaintManager::Animate(CDC* pDest, CDC* pSrc, CRect rc, int /*nAnimation*/) {
  // Until the animations are built every animation shows its last frame.
  if (pDest && pSrc) pDest->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), pSrc, rc.left, rc.top, SRCCOPY);
  return 0;
}

void CKTPPaintManager::AnimateMenuExpand(CKTPCommandBar* pBar, CDC* pDest, CDC* pSrc, BOOL /*bExpandDown*/) {
  if (!pBar || !pDest || !pSrc) return;
  CRect rc;
  pBar->GetClientRect(&rc);
  pDest->BitBlt(0, 0, rc.Width(), rc.Height(), pSrc, 0, 0, SRCCOPY);
}

void CKTPPaintManager::AlphaBlendU(BYTE*, BYTE*, int, int, BYTE*, BYTE) {}

void CKTPPaintManager::FillCompositeAlpha(CDC*, CRect) {}

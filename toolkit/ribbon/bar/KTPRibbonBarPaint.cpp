// What the ribbon bar and its groups ask of the look's ribbon painter, with
// the plain answers of a look that has none (nothing drawn, the standard
// caption strip and option button).

#include "toolkit/ribbon/bar/KTPRibbonBar.h"

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"

// Null when there is no paint manager or it has no ribbon painter, so callers must test the
// result.
CKTPRibbonPaintManager* CKTPRibbonBar::GetRibbonPaintManager() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetRibbonPaintManager() : nullptr;
}

CKTPTabPaintManager* CKTPRibbonBar::GetTabPaintManager() const {
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  return pPainter ? pPainter->GetTabPaintManager() : nullptr;
}

// The painter's height is returned as it stands; only the fallback of 17 is scaled here.
// OnRButtonUp uses this height to find a group's caption strip, so it must match what is drawn.
int CKTPRibbonBar::GetGroupCaptionHeight() const {
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  return pPainter ? pPainter->m_nGroupCaptionHeight : KTPDpiHelper()->ScaleY(17);
}

CSize CKTPRibbonBar::GetGroupOptionButtonSize() const {
  if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) return pPainter->GetGroupOptionButtonSize();
  return CSize(KTPDpiHelper()->ScaleX(15), KTPDpiHelper()->ScaleY(14));
}

void CKTPRibbonBar::DrawGroupFrame(CDC* pDC, CKTPRibbonGroup* pGroup) {
  if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) pPainter->DrawGroup(pDC, pGroup);
}

// FALSE tells the caller that nothing was drawn.
BOOL CKTPRibbonBar::DrawGroupOptionButton(CDC* pDC, CKTPRibbonGroupOption* pButton) {
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  if (!pPainter) return FALSE;
  pPainter->DrawGroupOptionButton(pDC, pButton, TRUE);
  return TRUE;
}

// The painter is called whether or not bDraw is set, because its result is also the button's size.
// pSize may be null, and it is left untouched when the answer is FALSE, so a caller must check the
// result before using the size.
BOOL CKTPRibbonBar::DrawGroupPopupButton(CDC* pDC, CKTPRibbonGroupControlPopup* pButton, BOOL bDraw, CSize* pSize) {
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  if (!pPainter) return FALSE;
  const CSize sz = pPainter->DrawGroupPopupButton(pDC, pButton, bDraw);
  if (pSize) *pSize = sz;
  return TRUE;
}

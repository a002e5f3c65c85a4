// The command bars' ribbon-painter entry points (KTPRibbonPainterEntries.h
// in toolkit/commandbars/paint), filled when the ribbon starts.

#include "toolkit/ribbon/paint/KTPRibbonPainterInstall.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"

namespace {

// The default looks' painter: drawn from the system style's markup parts.
CKTPRibbonPaintManager* RibbonPainterCreateDefault(CKTPPaintManager* pOwner) {
  return pOwner ? new CKTPRibbonThemeOffice2007System(pOwner) : nullptr;
}

void RibbonPainterRefreshMetrics(CKTPRibbonPaintManager* pPainter) {
  if (pPainter) pPainter->RefreshMetrics();
}

void RibbonPainterRelease(CKTPRibbonPaintManager* pPainter) {
  if (pPainter) pPainter->InternalRelease();
}

// Only a control standing in a ribbon group has a joined piece; for any
// other no painter is asked for (nor made).
BOOL RibbonPainterDrawControlGroupEntry(CKTPPaintManager* pOwner, CDC* pDC, CKTPControl* pControl) {
  if (!pOwner || !pDC || !pControl || !pControl->GetRibbonGroup()) return FALSE;
  CKTPRibbonPaintManager* pPainter = pOwner->GetRibbonPaintManager();
  return pPainter && pPainter->DrawControlGroupEntry(pDC, pControl);
}

BOOL RibbonPainterIsCompositedRect(CKTPCommandBar* pBar, const RECT& rc) {
  if (!pBar || !pBar->IsKindOf(RUNTIME_CLASS(CKTPRibbonBar))) return FALSE;
  CKTPPaintManager* pOwner = pBar->GetPaintManager();
  CKTPRibbonPaintManager* pPainter = pOwner ? pOwner->GetRibbonPaintManager() : nullptr;
  return pPainter && pPainter->IsCompositedRect(pBar, CRect(rc));
}

}  // namespace

void KTPRibbonInstallPainterEntries() {
  KTPRibbonPainterEntries& entries = KTPRibbonPainter();
  entries.pfnCreateDefault = RibbonPainterCreateDefault;
  entries.pfnRefreshMetrics = RibbonPainterRefreshMetrics;
  entries.pfnRelease = RibbonPainterRelease;
  entries.pfnDrawControlGroupEntry = RibbonPainterDrawControlGroupEntry;
  entries.pfnIsCompositedRect = RibbonPainterIsCompositedRect;
}

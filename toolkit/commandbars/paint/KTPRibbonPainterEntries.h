#pragma once
// What the paint managers and the controls ask of the ribbon's painter. The
// painter's class lives in toolkit/ribbon, above this library: the ribbon
// fills this table when the toolkit starts (and a look that makes a painter
// of its own fills nothing here: it overrides GetRibbonPaintManager).
//
// An empty entry answers as if no ribbon were linked: no painter is made,
// nothing is refreshed or drawn, no rectangle is composited. The entries run
// on the user-interface thread, like the painters.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPControl;
class CKTPPaintManager;
class CKTPRibbonPaintManager;

struct KTPRibbonPainterEntries {
  // The painter a look without one of its own makes on its first request
  // (one reference, for the look); null when there is none to make.
  CKTPRibbonPaintManager* (*pfnCreateDefault)(CKTPPaintManager* pOwner) = nullptr;
  // The painter's RefreshMetrics.
  void (*pfnRefreshMetrics)(CKTPRibbonPaintManager* pPainter) = nullptr;
  // Gives back the look's reference.
  void (*pfnRelease)(CKTPRibbonPaintManager* pPainter) = nullptr;
  // For a control standing in a ribbon group: the joined background piece
  // of a grouped control, drawn by the look's painter; TRUE when drawn.
  // FALSE at once for a control outside groups (no painter is made then).
  BOOL (*pfnDrawControlGroupEntry)(CKTPPaintManager* pOwner, CDC* pDC, CKTPControl* pControl) = nullptr;
  // Whether rc on pBar lies on the glass caption of a composited ribbon
  // bar (FALSE for any other bar).
  BOOL (*pfnIsCompositedRect)(CKTPCommandBar* pBar, const RECT& rc) = nullptr;
};
KTPRibbonPainterEntries& KTPRibbonPainter();

#pragma once
// Fills the command bars' ribbon-painter entry points
// (toolkit/commandbars/paint/KTPRibbonPainterEntries.h): the look's painter
// is refreshed and released, draws the joined pieces of grouped controls and
// answers whether a rectangle lies on a ribbon's glass. Called once by the
// ribbon's start-up; calling it again changes nothing.

void KTPRibbonInstallPainterEntries();

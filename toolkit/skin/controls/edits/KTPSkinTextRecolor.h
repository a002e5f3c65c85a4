#pragma once
// Text that a system control painted in the system's colours, given the
// skin's colour after the fact.
//
// Some common controls paint their text in colours they read from the
// system themselves, which the skin cannot reach; on a skin whose window
// colour is close to the system's text colour that text vanishes. The
// control paints over the skin's background first; then every pixel that
// lies between that background and the system's text colour (the text and
// its smoothed edges) is moved to the same place between the background
// and the skin's text colour. Pixels of any other colour (selections,
// glyphs) stay as the control drew them.

#include <windows.h>

// The system's own colour of an index, also while the skin answers
// GetSysColor in this process.
COLORREF KTPSkinSystemColor(int nIndex);

// Recolours the text inside pRect of hDC as above. Nothing happens when the
// two text colours are equal or the system's text colour is too close to
// the background to tell text from background.
void KTPSkinRecolorText(HDC hDC, const RECT* pRect, COLORREF clrBack, COLORREF clrSystemText, COLORREF clrSkinText);

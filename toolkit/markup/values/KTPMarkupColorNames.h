#pragma once
// Colour text: "#RRGGBB", "#AARRGGBB" and the named colours.
//
// A markup colour is 32 bits: alpha in bits 24-31 above a COLORREF (red in
// bits 0-7, green 8-15, blue 16-23).

#include <windows.h>

// The colour a markup text names: "#" with six hexadecimal digits (opaque) or
// eight (alpha first); any other text beginning with "#" fails; everything
// else goes to the named colours. FALSE (and *pColor untouched) when the text
// names no colour.
BOOL KTPMarkupParseColor(LPCWSTR lpszText, COLORREF* pColor);

// The named colours: the 140 CSS and SVG colour keywords in their gray
// spellings (Grey, DarkGrey and the like are unknown), opaque, and
// Transparent (white with alpha 0). The whole text must be a name, in any
// case, without blanks around it. FALSE (and *pColor untouched) otherwise.
BOOL KTPMarkupParseKnownColor(LPCWSTR lpszText, COLORREF* pColor);

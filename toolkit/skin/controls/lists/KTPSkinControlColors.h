#pragma once
// The common-control library's own copy of the system colours. The library
// reads the system colours once, for all its controls, and again only when
// one of its controls gets WM_SYSCOLORCHANGE; it draws selections (focused
// and not) from that copy. Taken before a skin came, the copy gives a dark
// skin's light text the system's light face; kept after the skin went, it
// gives unskinned controls the skin's selection.
//
// Both functions take a control of the library, on the control's own thread.

#include <windows.h>

// While a skin is loaded and the control has been created: has the library
// read the colours again at once (the answers now come from the skin).
void KTPSkinReadControlColors(HWND hWnd);

// Without a skin, for a control being made: when the library's copy was last
// read under a skin, has it read the system's colours again, by a message
// posted so that the control is made when it arrives, before it paints.
void KTPSkinRestoreControlColors(HWND hWnd);

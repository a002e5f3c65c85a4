/*
 * Drawing calls leave the device context untouched, and the borders take no room on any side.
 */
#include "toolkit/commandbars/bars/KTPCommandBar.h"

void CKTPCommandBar::Redraw(LPCRECT, BOOL) {}
void CKTPCommandBar::DrawCommandBar(CDC*, CRect) {}
CRect CKTPCommandBar::GetBorders() { return CRect(0, 0, 0, 0); }
void CKTPCommandBar::DrawBarFrame(CDC*) {}
void CKTPCommandBar::DrawInsertionMarker(CDC*) {}

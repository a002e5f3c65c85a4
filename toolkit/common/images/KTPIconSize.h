#pragma once
// An icon handle's size, and a copy of an icon at another width: what a
// window's own icon needs before a bar can show it at the bar's icon size.
// The image manager does the work; these are the free entry points.

#include <windows.h>

// Width and height from the icon's bitmaps: the colour bitmap's size, or
// for a monochrome icon the mask's with its height halved (the mask holds
// the AND and XOR images one above the other). (0, 0) for a null handle or
// one whose bitmaps cannot be read.
SIZE KTPGetIconSize(HICON hIcon);

// A new icon nWidth wide, its height in proportion to cx x cy (the source's
// size), drawn through a 32-bit masked image list so that alpha survives; a
// plain copy when cx already is nWidth. Null when nWidth, cx or cy is not
// positive (a zero size has no proportion to keep) or the system refuses.
// The caller owns the result (DestroyIcon).
HICON KTPCreateScaledIcon(HICON hIcon, int cx, int cy, int nWidth);

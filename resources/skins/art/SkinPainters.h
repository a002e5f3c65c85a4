// Drawing helpers of the part painters: boxes, arrows, check marks, window
// glyphs and transformed frames, all in pixel units of a Canvas.
#pragma once

#include <vector>

#include "Canvas.h"
#include "SkinParts.h"

namespace skinart {

enum class Dir { Up, Down, Left, Right };
enum class Glyph { Close, Maximize, Restore, Minimize, Help, System };

// A rounded box with a one-pixel border; transparent colours are skipped.
// gradient > 0 lightens the top and darkens the bottom of the fill.
void Box(Canvas& c, float x0, float y0, float x1, float y1, float r, const Colour& fill, const Colour& border,
         float gradient = 0);
// An open chevron (two strokes) pointing in a direction, "span" wide, centred.
void Chevron(Canvas& c, float cx, float cy, float span, Dir dir, const Colour& colour, float width = 1.3f);
// A filled triangle pointing in a direction, its base "span" wide.
void Triangle(Canvas& c, float cx, float cy, float span, Dir dir, const Colour& colour);
// A check mark in a size x size box at (x, y).
void CheckMark(Canvas& c, float x, float y, float size, const Colour& colour, float width);
// Window-button glyphs in a box of "size" pixels at (x, y); strokes sit on
// whole pixels so they stay sharp at 1:1.
void WindowGlyph(Canvas& c, Glyph g, int x, int y, int size, const Colour& colour);
// Six dots in a triangle, the resize grip, in the corner at (x1, y1).
void GripDots(Canvas& c, float x1, float y1, float step, const Colour& colour);
// A painter that draws another painter's frame transposed ('T'), mirrored
// ('X', 'Y') or turned a quarter clockwise ('R') or anticlockwise ('L').
FramePainter Transformed(FramePainter source, int sourceWidth, int sourceHeight, char how);

}  // namespace skinart

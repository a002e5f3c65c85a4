#pragma once
// The parts of the "toolkit services" page (Pages.h), one source file each.
// UI thread, toolkit started.

namespace galleryhost {

class Album;
class Board;

// Every tooltip look shown for real on a window, and each printed.
void shootTooltipLooks(Album& album);
// The command icons in their states at three sizes, and two icons in one strip.
void shootIcons(Album& album);
// The resource-image theme drawn by nine-grid, and rich text.
void shootResourceImages(Album& album);
void shootRichText(Album& album);

// Opaque pixels (top row first) onto a board, at x, y.
void putPixels(Board& board, int x, int y, int width, int height, const unsigned* pixels);

}  // namespace galleryhost

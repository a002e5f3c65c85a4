#pragma once
// The docked frame's own command icons (the Format, Drawing, Review and
// Table bars), drawn by coverage like the host's command icons, the letters
// of Bold, Italic and Underline drawn by GDI text, each with a light halo
// under its dark ink so that it reads on dark bars and ribbons. They go into
// an image manager beside the host's set at 16 and 24 pixels. UI thread.

#include "platform/platform.h"

class CKTPImageManager;

namespace galleryhost {

class CoveragePainter;

// Adds every icon of the frame's extra bars to the image manager.
void addFrameBarIcons(CKTPImageManager* pIcons);

// A table with a shaded header row, also the Format bar's Insert Table.
void drawTableIcon(CoveragePainter& p);

}  // namespace galleryhost

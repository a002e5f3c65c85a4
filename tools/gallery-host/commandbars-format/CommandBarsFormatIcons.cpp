// The "command-bars format" page's own icons, drawn by coverage like the
// host's command icons: the font colour (a letter over a red bar), the
// highlighter, the spacing box's reset button, the table, the quick
// styles' card and the shapes. They go into the image manager at 16 and 24
// pixels; the quick styles' card also at the sizes a ribbon asks for.
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

#include <vector>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/artwork/CoveragePainter.h"
#include "tools/gallery-host/artwork/IconPalette.h"

namespace galleryhost {

namespace {

using namespace shapes;
using namespace palette;

// A letter A: two legs and a bar, standing on y = bottom.
Shape letterA(double bottom) {
  return unite({segment(3.5, bottom, 8, bottom - 10, 1.7), segment(8, bottom - 10, 12.5, bottom, 1.7),
                segment(5.6, bottom - 3.6, 10.4, bottom - 3.6, 1.4)});
}

void drawFontColour(CoveragePainter& p) {
  p.fill(letterA(11), kSlate);
  p.fill(box(1, 13, 15, 16), kRed);
}

void drawHighlight(CoveragePainter& p) {
  // A marker held slanting, its tip over a yellow bar.
  p.fill(rotate(box(6, 1, 10.5, 9, 1), 8, 6, 40), kBlue);
  p.fill(rotate(polygon({{6.6, 9}, {9.9, 9}, {9, 11.5}, {7.5, 11.5}}), 8, 6, 40), kSlate);
  p.fill(box(1, 13, 15, 16), kAmber);
}

void drawReset(CoveragePainter& p) {
  // Three quarters of a ring and the arrow head that closes it.
  const Shape ring = subtract(outline(circle(8, 8.5, 6), 1.8), polygon({{8, 8.5}, {8, 1}, {16, 1}, {16, 8.5}}));
  p.fill(ring, kBlue);
  p.fill(polygon({{8, 0.5}, {12, 3.4}, {8, 6.3}}), kBlue);
}

void drawQuickStyles(CoveragePainter& p) {
  p.fill(box(0.5, 0.5, 15.5, 15.5, 1.5), kWhite);
  p.fill(outline(box(0.5, 0.5, 15.5, 15.5, 1.5), 1), kGrey);
  p.fill(letterA(9.5), kBlue);
  p.fill(box(3, 11.5, 13, 12.5), kGrey);
  p.fill(box(3, 13.5, 10, 14.3), kGrey);
}

void drawShapes(CoveragePainter& p) {
  // A square behind a circle that overlaps it.
  p.fill(box(1, 1, 10, 10), kBlueLight);
  p.fill(outline(box(1, 1, 10, 10), 1.2), kBlue);
  p.fill(circle(10, 10, 5.3), kAmber);
  p.fill(outline(circle(10, 10, 5.3), 1.2), kAmberDark);
}

struct Design {
  UINT id;
  void (*draw)(CoveragePainter&);
};

const Design kDesigns[] = {
    {ID_CBFMT_FONT_COLOUR, drawFontColour}, {ID_CBFMT_HIGHLIGHT, drawHighlight},
    {ID_CBFMT_SPACING_RESET, drawReset},    {ID_CBFMT_TABLE, drawTableIcon},
    {ID_CBFMT_QUICK_STYLES, drawQuickStyles}, {ID_CBFMT_SHAPES, drawShapes},
};

void addDesign(CKTPImageManager* pIcons, const Design& design, int size) {
  CoveragePainter painter(size, size, size / 16.0);
  design.draw(painter);
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(iconPixelsBitmap(painter.pixels(), size), FALSE);
  pIcons->SetIcon(handle, design.id, size, size);
}

}  // namespace

void addFormatIcons(CKTPImageManager* pIcons) {
  if (pIcons == nullptr) return;
  for (int size : {16, 24})
    for (const Design& design : kDesigns) addDesign(pIcons, design, size);
}

void addQuickStylesIcon(CKTPImageManager* pIcons, std::initializer_list<int> sizes) {
  if (pIcons == nullptr) return;
  for (int size : sizes) addDesign(pIcons, {ID_CBFMT_QUICK_STYLES, drawQuickStyles}, size);
}

}  // namespace galleryhost

/*
 * Draws the small command icons of the docked frame's bars and registers them with an image
 * manager. Each draw function fills shapes on a grid 16 units square, later fills covering earlier
 * ones, so backgrounds come first and outlines or badges last. A table pairs command ids with
 * these functions, and addFrameBarIcons walks it once per size, scaling the same coordinates,
 * adding the halo and storing the result under the command's id. Bold, Italic and Underline bypass
 * the table, as they are made from letters and not from shapes.
 */
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/artwork/CoveragePainter.h"
#include "tools/gallery-host/artwork/IconPalette.h"

namespace galleryhost {

void drawTableIcon(CoveragePainter& p) {
  using namespace shapes;
  using namespace palette;
  // White sheet first, then the header band, then the frame and rules in one blue. The rule from
  // 4.5 to 5.5 covers the band's lower edge at 5.
  p.fill(box(0.5, 1.5, 15.5, 14.5), kWhite);
  p.fill(box(0.5, 1.5, 15.5, 5), kBlueLight);
  p.fill(outline(box(0.5, 1.5, 15.5, 14.5), 1), kBlue);
  p.fill(unite({box(0.5, 4.5, 15.5, 5.5), box(0.5, 9, 15.5, 10), box(5.2, 1.5, 6.2, 14.5), box(9.8, 1.5, 10.8, 14.5)}),
         kBlue);
}

namespace {

using namespace shapes;

using namespace palette;

// Lines of text: four bars of the given left and right ends.
void textLines(CoveragePainter& p, const double (&ends)[4][2], uint32_t colour) {
  // Each bar is 1.5 units high with 2 units of space below it: the tops fall at 2, 5.5, 9 and
  // 12.5, and the last bar ends at 14.
  for (int i = 0; i < 4; ++i) p.fill(box(ends[i][0], 2 + i * 3.5, ends[i][1], 3.5 + i * 3.5), colour);
}

void drawAlignLeft(CoveragePainter& p) {
  const double ends[4][2] = {{1, 15}, {1, 10}, {1, 15}, {1, 8}};
  textLines(p, ends, kSlate);
}
void drawAlignCentre(CoveragePainter& p) {
  // The two ends of every pair add up to 16, which centres each bar on x = 8.
  const double ends[4][2] = {{1, 15}, {4, 12}, {1, 15}, {5, 11}};
  textLines(p, ends, kSlate);
}
void drawAlignRight(CoveragePainter& p) {
  const double ends[4][2] = {{1, 15}, {6, 15}, {1, 15}, {8, 15}};
  textLines(p, ends, kSlate);
}

void drawBullets(CoveragePainter& p) {
  // Three rows 5 units apart, the dots centred at y = 3, 8 and 13; the text bars start at x = 6,
  // clear of the dots' right edge at 4.
  for (int i = 0; i < 3; ++i) {
    p.fill(circle(2.5, 3 + i * 5, 1.5), kBlue);
    p.fill(box(6, 2.5 + i * 5, 15, 4 + i * 5), kSlate);
  }
}

void drawNumbering(CoveragePainter& p) {
  // 1, 2 and 3 as strokes: a bar, a bent line and a hook.
  p.fill(segment(2.5, 1, 2.5, 5, 1.2), kBlue);
  p.fill(unite({segment(1, 6.5, 4, 6.5, 1.1), segment(4, 6.5, 1, 10, 1.1), segment(1, 10, 4, 10, 1.1)}), kBlue);
  p.fill(unite({segment(1, 11.5, 4, 11.5, 1.1), segment(4, 11.5, 2.5, 13, 1.1), segment(2.5, 13, 4, 14.5, 1.1),
                segment(4, 14.5, 1, 15, 1.1)}),
         kBlue);
  // The same bars as in drawBullets, so the two icons line up side by side on a bar.
  for (int i = 0; i < 3; ++i) p.fill(box(6, 2.5 + i * 5, 15, 4 + i * 5), kSlate);
}

void drawIndent(CoveragePainter& p, bool in) {
  // The first and last lines run the full width; the middle two start at 7, leaving the space at
  // the left between y = 5 and 11 for the triangle.
  for (int i = 0; i < 4; ++i) p.fill(box(i == 0 || i == 3 ? 1 : 7, 1.5 + i * 4, 15, 3 + i * 4), kSlate);
  if (in) {
    p.fill(polygon({{1, 5}, {5, 8}, {1, 11}}), kBlue);
  } else {
    p.fill(polygon({{5, 5}, {1, 8}, {5, 11}}), kBlue);
  }
}
// The design table holds functions that take only the painter, so the direction is fixed in these
// two wrappers.
void drawIndentIn(CoveragePainter& p) { drawIndent(p, true); }
void drawIndentOut(CoveragePainter& p) { drawIndent(p, false); }

void drawSelect(CoveragePainter& p) {
  const Shape arrow = polygon({{3, 1}, {3, 13.5}, {6, 10.5}, {8.5, 15.5}, {10.5, 14.5}, {8, 9.5}, {12, 9.5}});
  p.fill(arrow, kWhite);
  p.fill(outline(arrow, 1), kSlate);
}

void drawLine(CoveragePainter& p) { p.fill(segment(2, 14, 14, 2, 1.6), kSlate); }

void drawArrow(CoveragePainter& p) {
  // The shaft stops at (11.5, 4.5), just inside the head, whose base crosses its path at (10.75,
  // 5.25); the overlap leaves no gap between them.
  p.fill(segment(2, 14, 11.5, 4.5, 1.6), kSlate);
  p.fill(polygon({{15, 1}, {13.5, 8}, {8, 2.5}}), kSlate);
}

void drawRect(CoveragePainter& p) {
  p.fill(box(1.5, 3.5, 14.5, 12.5), kBlueLight);
  p.fill(outline(box(1.5, 3.5, 14.5, 12.5), 1.25), kBlue);
}

void drawEllipse(CoveragePainter& p) {
  const Shape disc = [](double x, double y) {
    // An ellipse 13 wide and 10 high, its distance approximated by scaling.
    const double dx = (x - 8) / 6.5, dy = (y - 8) / 5;
    // Negative inside, zero on the rim: the centre gives -5 and (14.5, 8) gives 0. Scaling by 5 is
    // exact straight up and down but too small sideways, where one unit beyond the right end gives
    // about 0.77.
    return (std::sqrt(dx * dx + dy * dy) - 1) * 5;
  };
  p.fill(disc, 0xFFD9F0E0);
  p.fill(outline(disc, 1.25), kGreen);
}

void drawTextBox(CoveragePainter& p) {
  p.fill(box(0.5, 1.5, 15.5, 14.5), kWhite);
  p.fill(outline(box(0.5, 1.5, 15.5, 14.5), 1), kGrey);
  // An "A": two legs and a bar.
  p.fill(unite({segment(4, 12.5, 8, 3.5, 1.6), segment(8, 3.5, 12, 12.5, 1.6), segment(5.8, 9.5, 10.2, 9.5, 1.3)}),
         kSlate);
}

void drawPicture(CoveragePainter& p) {
  p.fill(box(0.5, 2.5, 15.5, 13.5), 0xFFE6F0FB);
  p.fill(polygon({{1, 13}, {6, 7}, {9, 10.5}, {11, 8.5}, {15, 13}}), kGreen);
  p.fill(circle(11.5, 5.5, 1.75), kAmber);
  // The frame goes last so that it covers the edges of the sky and the hills' feet.
  p.fill(outline(box(0.5, 2.5, 15.5, 13.5), 1), kGrey);
}

void drawComment(CoveragePainter& p) {
  // Body and tail are joined before outlining; outlined one by one, they would show a line across
  // the place where they overlap.
  const Shape bubble = unite({box(1, 1.5, 15, 11, 2), polygon({{4, 10}, {4, 15}, {9, 10}})});
  p.fill(bubble, 0xFFFFF4C8);
  p.fill(outline(bubble, 1.1), kAmber);
  p.fill(box(4, 4.5, 12, 5.5), kGrey);
  p.fill(box(4, 7, 10, 8), kGrey);
}

void drawPrevious(CoveragePainter& p) {
  p.fill(polygon({{2, 8}, {9, 2}, {9, 5.5}, {14, 5.5}, {14, 10.5}, {9, 10.5}, {9, 14}}), kBlue);
}
void drawNext(CoveragePainter& p) {
  // drawPrevious mirrored about x = 8: each x becomes 16 - x. A change to one arrow needs the same
  // change in the other.
  p.fill(polygon({{14, 8}, {7, 2}, {7, 5.5}, {2, 5.5}, {2, 10.5}, {7, 10.5}, {7, 14}}), kBlue);
}

void drawAccept(CoveragePainter& p) {
  p.fill(unite({segment(2.5, 8.5, 6.5, 12.5, 2.4), segment(6.5, 12.5, 13.5, 3.5, 2.4)}), kGreen);
}
void drawReject(CoveragePainter& p) {
  p.fill(unite({segment(3.5, 3.5, 12.5, 12.5, 2.4), segment(12.5, 3.5, 3.5, 12.5, 2.4)}), kRed);
}

void drawTrackChanges(CoveragePainter& p) {
  p.fill(box(1.5, 0.5, 12.5, 15.5), kWhite);
  p.fill(outline(box(1.5, 0.5, 12.5, 15.5), 1), kGrey);
  p.fill(box(3.5, 3, 10.5, 4), kGrey);
  p.fill(box(3.5, 6, 8.5, 7), kRed);
  p.fill(segment(8, 14.5, 15, 7.5, 2), kAmber);
  p.fill(polygon({{6.5, 15.5}, {7.2, 12.8}, {9.2, 14.8}}), kSlate);
}

void drawRowInsert(CoveragePainter& p) {
  p.fill(outline(box(0.5, 7.5, 15.5, 15.5), 1), kGrey);
  p.fill(box(0.5, 11, 15.5, 12), kGrey);
  p.fill(box(1.5, 1.5, 10.5, 5.5), kBlueLight);
  p.fill(outline(box(1.5, 1.5, 10.5, 5.5), 1), kBlue);
  p.fill(circle(13, 3.5, 2.75), kGreen);
  // The plus is centred on the badge at (13, 3.5), its arms reaching 1.9 units each way inside the
  // radius of 2.75.
  p.fill(unite({box(12.4, 1.6, 13.6, 5.4), box(11.1, 2.9, 14.9, 4.1)}), kWhite);
}

void drawColumnInsert(CoveragePainter& p) {
  p.fill(outline(box(7.5, 0.5, 15.5, 15.5), 1), kGrey);
  p.fill(box(11, 0.5, 12, 15.5), kGrey);
  p.fill(box(1.5, 5.5, 5.5, 14.5), kBlueLight);
  p.fill(outline(box(1.5, 5.5, 5.5, 14.5), 1), kBlue);
  // The same badge as in drawRowInsert, here centred above the new column.
  p.fill(circle(3.5, 3, 2.75), kGreen);
  p.fill(unite({box(2.9, 1.1, 4.1, 4.9), box(1.6, 2.4, 5.4, 3.6)}), kWhite);
}

void drawRowDelete(CoveragePainter& p) {
  p.fill(outline(box(0.5, 1.5, 15.5, 10.5), 1), kGrey);
  p.fill(box(0.5, 5.5, 15.5, 6.5), kGrey);
  // Drawn last, so the cross lies over the table's lower right corner.
  p.fill(unite({segment(9, 9, 14, 14, 1.8), segment(14, 9, 9, 14, 1.8)}), kRed);
}

void drawSort(CoveragePainter& p) {
  p.fill(segment(4, 2, 4, 13, 1.5), kSlate);
  p.fill(polygon({{1, 11}, {7, 11}, {4, 15}}), kSlate);
  // The bars grow downwards: their right ends are 11.8, 13.6 and 15.4.
  for (int i = 0; i < 3; ++i) p.fill(box(9, 2 + i * 4.5, 10 + (i + 1) * 1.8, 3.5 + i * 4.5), kBlue);
}

void drawBack(CoveragePainter& p) {
  p.fill(circle(8, 8, 7), kBlue);
  p.fill(polygon({{4, 8}, {8.5, 3.5}, {8.5, 6.5}, {12, 6.5}, {12, 9.5}, {8.5, 9.5}, {8.5, 12.5}}), kWhite);
}
void drawForward(CoveragePainter& p) {
  p.fill(circle(8, 8, 7), kBlue);
  // The arrow of drawBack mirrored about x = 8.
  p.fill(polygon({{12, 8}, {7.5, 3.5}, {7.5, 6.5}, {4, 6.5}, {4, 9.5}, {7.5, 9.5}, {7.5, 12.5}}), kWhite);
}

void drawLink(CoveragePainter& p) {
  const Shape left = outline(box(0.5, 5, 9, 11, 3), 1.6);
  // The two rings share the strip from x = 7 to 9, where the slate one is painted over the blue.
  const Shape right = outline(box(7, 5, 15.5, 11, 3), 1.6);
  p.fill(left, kBlue);
  p.fill(right, kSlate);
}

struct Design {
  UINT id;
  void (*draw)(CoveragePainter&);
};

// A new row here is enough to give a command its icon at both sizes.
const Design kDesigns[] = {
    {ID_CBF_ALIGN_LEFT, drawAlignLeft},
    {ID_CBF_ALIGN_CENTRE, drawAlignCentre},
    {ID_CBF_ALIGN_RIGHT, drawAlignRight},
    {ID_CBF_BULLETS, drawBullets},
    {ID_CBF_NUMBERING, drawNumbering},
    {ID_CBF_INDENT, drawIndentIn},
    {ID_CBF_OUTDENT, drawIndentOut},
    {ID_CBF_DRAW_SELECT, drawSelect},
    {ID_CBF_DRAW_LINE, drawLine},
    {ID_CBF_DRAW_ARROW, drawArrow},
    {ID_CBF_DRAW_RECT, drawRect},
    {ID_CBF_DRAW_ELLIPSE, drawEllipse},
    {ID_CBF_DRAW_TEXTBOX, drawTextBox},
    {ID_CBF_PICTURE, drawPicture},
    {ID_CBF_COMMENT, drawComment},
    {ID_CBF_REVIEW_PREV, drawPrevious},
    {ID_CBF_REVIEW_NEXT, drawNext},
    {ID_CBF_REVIEW_ACCEPT, drawAccept},
    {ID_CBF_REVIEW_REJECT, drawReject},
    {ID_CBF_TRACK_CHANGES, drawTrackChanges},
    {ID_CBF_TABLE, drawTableIcon},
    {ID_CBF_ROW_INSERT, drawRowInsert},
    {ID_CBF_COLUMN_INSERT, drawColumnInsert},
    {ID_CBF_ROW_DELETE, drawRowDelete},
    {ID_CBF_SORT, drawSort},
    {ID_CBF_WEB_BACK, drawBack},
    {ID_CBF_WEB_FORWARD, drawForward},
    {ID_CBF_LINK, drawLink},
};

// Called once per size for the same id; the width and height passed along tell the image manager
// which size this picture is.
void setIcon(CKTPImageManager* pIcons, UINT id, int size, const std::vector<uint32_t>& pixels) {
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(iconPixelsBitmap(pixels, size), FALSE);
  pIcons->SetIcon(handle, id, size, size);
}

}  // namespace

void addFrameBarIcons(CKTPImageManager* pIcons) {
  if (pIcons == nullptr) return;
  for (int size : {16, 24}) {
    for (const Design& design : kDesigns) {
      // The scale is 1.0 at 16 pixels and 1.5 at 24. The divisor must stay a floating-point
      // number: whole-number division would give 1 for 24 as well and leave the drawing in the top
      // left corner.
      CoveragePainter painter(size, size, size / 16.0);
      design.draw(painter);
      // Slate lines and blue marks read on a dark bar or ribbon too.
      std::vector<uint32_t> pixels = painter.pixels();
      // The halo goes onto a copy of the finished drawing, because it needs the final ink; it must
      // be added before the pixels are handed to setIcon.
      addLightHalo(pixels, size);
      setIcon(pIcons, design.id, size, pixels);
    }
    // The three flags pick bold, italic and underline in turn, one for each letter, and the letter
    // is drawn directly at the pixel size instead of being scaled from the grid.
    setIcon(pIcons, ID_CBF_BOLD, size, drawLetterIcon(L'B', size, true, false, false, 0xFF20262E));
    setIcon(pIcons, ID_CBF_ITALIC, size, drawLetterIcon(L'I', size, false, true, false, 0xFF20262E));
    setIcon(pIcons, ID_CBF_UNDERLINE, size, drawLetterIcon(L'U', size, false, false, true, 0xFF20262E));
  }
}

}  // namespace galleryhost

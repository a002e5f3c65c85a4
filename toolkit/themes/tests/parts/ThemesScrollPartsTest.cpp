// The scroll-bar painters of the flat, bitmap and development looks, read
// back by pixel: per look a table of the bar's state against the colour
// (or the image and state of the state-coded style) at each part, and the
// bars with nothing to draw: empty, without a thumb, a size box, a style
// without its glyph strip, no style at all.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/parts/ThemesPartsStyle.h"

using parts_test::PartsStateColour;
using parts_test::PartsStyle;

namespace {

// No colour the tests expect a painter to draw may equal this one, because a pixel that still
// holds it is read as a pixel nobody painted. The flat test keys keep clear of it through their
// fixed blue of 201.
constexpr COLORREF kScrollPaper = RGB(1, 254, 3);

// A scroll bar of range 0..nMax.
class ScrollHost : public parts_test::PartsScrollHost {
 public:
  // The defaults put the thumb well inside the track: with a range of 0 to 99 and a page of 30 the
  // position can run from 0 to 70, and 45 leaves a piece of track on both sides. The tests that
  // sample trackBefore and trackAfter need both pieces to have room.
  ScrollHost(CKTPScrollBarPaintManager* pPainter, BOOL bVertical, CRect rc, int nMax = 99, UINT nPage = 30,
             int nPos = 45)
      : PartsScrollHost(pPainter, bVertical, rc, 0, nMax, nPage, nPos) {}
};

class ScrollCanvas : public commandbars_test::Canvas {
 public:
  ScrollCanvas(int w, int h) : commandbars_test::Canvas(w, h, kScrollPaper) {}
  // Right and bottom are exclusive, as in any RECT, so a rectangle taken from Rects() can be
  // passed as it is and an empty one counts 0. Each comparison adds 0 or 1.
  int Count(const RECT& rc, COLORREF clr) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) == clr;
    return n;
  }
  // Sees no further than the canvas, so a test that looks for stray drawing beside a bar must make
  // the canvas larger than the bar.
  bool AllPaper() { return Count(RECT{0, 0, Width(), Height()}, kScrollPaper) == Width() * Height(); }
};

// Metrics of a 17-pixel bar, whatever the system's are.
template <class Painter>
void RefreshBar(Painter& painter) {
  // Must run before the assignments: the fixed 17 has to be the last value written, whatever the
  // refresh works out from the system or the DPI. The bars in these tests are 17 across and depend
  // on it.
  painter.RefreshMetrics();
  painter.m_cxHScroll = painter.m_cyVScroll = 17;
  painter.m_cyHScroll = painter.m_cxVScroll = 17;
}

// The state a table row sets the bar to.
enum class ScrollAct { None, Hover, Press, Disable };
// Call this before DrawScrollBar and before reading Rects(), since a disabled bar has no thumb
// rectangle. The part is read for Hover and Press alone, so idle and disabled rows pass 0.
void ApplyScrollAct(ScrollHost& bar, ScrollAct act, int nPart) {
  if (act == ScrollAct::Hover) bar.Hover(nPart);
  if (act == ScrollAct::Press) bar.Press(nPart);
  if (act == ScrollAct::Disable) bar.Disable();
}

// Halves are cut off: a side from 0 to 17 gives 8, the exact centre column of 17 pixels.
POINT MidOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// ---- the flat look ------------------------------------------------------------------

const char* const kScrollGroups[] = {"Normal", "Selected", "Pressed", "Disabled"};
// The order here and in kScrollGroups must match the two enums below, because the enum values
// serve as indexes into both the key names and FlatKeyColour.
const char* const kScrollSuffixes[] = {"Back", "ScrollBack", "ScrollArrow", "ScrollBorder", "ThumbBack", "ThumbBorder"};
// Each key of "Common.ScrollBar" a colour of its own.
COLORREF FlatKeyColour(int nGroup, int nSuffix) { return RGB(100 + 20 * nGroup, 40 + 20 * nSuffix, 201); }

// Builds 24 keys by joining group and suffix: "Pressed" and "ThumbBack" make PressedThumbBack with
// FlatKeyColour(2, 4), which is RGB(140, 120, 201). As no two keys share a colour, a pixel tells
// which key it was drawn from.
std::string FlatScrollIni() {
  std::string ini = "[Common.ScrollBar]\r\n";
  // The bounds 4 and 6 are the lengths of the two name arrays; a name added to either array is not
  // written until its bound grows too.
  for (int g = 0; g < 4; ++g)
    for (int s = 0; s < 6; ++s)
      ini += std::string(kScrollGroups[g]) + kScrollSuffixes[s] + " = " + parts_test::IniColor(FlatKeyColour(g, s)) +
             "\r\n";
  return ini;
}

// Groups, in the order of kScrollGroups.
enum { kNormal, kSelected, kPressed, kDisabled };
// Suffixes, in the order of kScrollSuffixes. kBack is the track's background, while kScrollBack is
// the face of an arrow button.
enum { kBack, kScrollBack, kScrollArrow, kScrollBorder, kThumbBack, kThumbBorder };

}  // namespace

// The state of the bar against the group each element's colour comes from:
// background and thumb follow the thumb, each arrow itself.
TEST(ThemesScrollParts, Office2013ColoursFollowEachPartsState) {
  // The style is set up before the painter is refreshed, an order the other tests with a style
  // keep as well.
  PartsStyle style({}, FlatScrollIni());
  ASSERT_TRUE(style.Loaded());
  CKTPScrollBarThemeOffice2013 painter;
  RefreshBar(painter);
  struct Row {
    const char* name;
    ScrollAct act;
    int nPart;
    // Each value is the first argument of FlatKeyColour for one element, so a row says which group
    // of keys that element must draw from.
    int nBack, nFirst, nSecond, nThumb;  // groups
  };
  // An active part changes its own element and, for the thumb, the background too. A pressed page
  // changes none of the four: that row expects the same groups as the idle one.
  const Row rows[] = {
      {"idle", ScrollAct::None, 0, kNormal, kNormal, kNormal, kNormal},
      {"first arrow hot", ScrollAct::Hover, ScrollHitFirstArrow, kNormal, kSelected, kNormal, kNormal},
      {"first arrow pressed", ScrollAct::Press, ScrollHitFirstArrow, kNormal, kPressed, kNormal, kNormal},
      {"second arrow pressed", ScrollAct::Press, ScrollHitSecondArrow, kNormal, kNormal, kPressed, kNormal},
      {"thumb hot", ScrollAct::Hover, ScrollHitThumb, kSelected, kNormal, kNormal, kSelected},
      {"thumb pressed", ScrollAct::Press, ScrollHitThumb, kPressed, kNormal, kNormal, kPressed},
      {"page pressed", ScrollAct::Press, ScrollHitPageAfter, kNormal, kNormal, kNormal, kNormal},
      {"disabled", ScrollAct::Disable, 0, kDisabled, kDisabled, kDisabled, kDisabled},
  };
  // One table serves both directions. The bar is 17 by 120 or 120 by 17, its arrows take 17 at
  // each end, and 86 pixels of track remain between them.
  for (BOOL bVertical : {TRUE, FALSE}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (bVertical ? ", vertical" : ", horizontal"));
      ScrollHost bar(&painter, bVertical, bVertical ? CRect(0, 0, 17, 120) : CRect(0, 0, 120, 17));
      ApplyScrollAct(bar, row.act, row.nPart);
      ScrollCanvas canvas(bVertical ? 17 : 120, bVertical ? 120 : 17);
      painter.DrawScrollBar(canvas.DC(), &bar);
      // The sample points come from the bar's own geometry, so the checks below need no separate
      // numbers for vertical and horizontal.
      const KTPScrollBarDrawRects r = bar.Rects();
      // The arrows: the border on their edge, the face just inside, the glyph in it.
      EXPECT_EQ(canvas.At(r.firstArrow.left, r.firstArrow.top), FlatKeyColour(row.nFirst, kScrollBorder));
      // One pixel in from the corner is past the one-pixel border and still clear of the glyph.
      EXPECT_EQ(canvas.At(r.firstArrow.left + 1, r.firstArrow.top + 1), FlatKeyColour(row.nFirst, kScrollBack));
      // The glyph's exact shape is left open. Some pixels of the expected group's colour are
      // enough, since a glyph drawn from another group would give a count of 0.
      EXPECT_GT(canvas.Count(r.firstArrow, FlatKeyColour(row.nFirst, kScrollArrow)), 0);
      // Right and bottom are exclusive, so the last pixel of the button lies at minus one in both
      // directions.
      EXPECT_EQ(canvas.At(r.secondArrow.right - 1, r.secondArrow.bottom - 1),
                FlatKeyColour(row.nSecond, kScrollBorder));
      EXPECT_EQ(canvas.At(r.secondArrow.left + 1, r.secondArrow.top + 1), FlatKeyColour(row.nSecond, kScrollBack));
      EXPECT_GT(canvas.Count(r.secondArrow, FlatKeyColour(row.nSecond, kScrollArrow)), 0);
      // The track before the thumb, and the thumb.
      const POINT ptPage = MidOf(r.enabled ? r.trackBefore : r.track);
      // A disabled bar has no thumb to divide the track, so the point was taken from the middle of
      // the whole track in that case and from the piece before the thumb otherwise.
      EXPECT_EQ(canvas.At(ptPage.x, ptPage.y), FlatKeyColour(row.nBack, kBack));
      if (row.act == ScrollAct::Disable) {
        // With no thumb rectangle there is nothing more to sample, so the row's nThumb goes unread
        // for a disabled bar.
        EXPECT_TRUE(::IsRectEmpty(&r.thumb));
        continue;
      }
      const POINT ptThumb = MidOf(r.thumb);
      EXPECT_EQ(canvas.At(ptThumb.x, ptThumb.y), FlatKeyColour(row.nThumb, kThumbBack));
      EXPECT_EQ(canvas.At(r.thumb.left, r.thumb.top), FlatKeyColour(row.nThumb, kThumbBorder));
    }
  }
}

// The native looks draw as the flat one, pixel for pixel; a size box is the
// normal background, a bar without room or without a thumb draws no thumb.
TEST(ThemesScrollParts, Office2013FamilyAndBarsWithoutParts) {
  PartsStyle style({}, FlatScrollIni());
  CKTPScrollBarThemeOffice2013 flat;
  CKTPScrollBarThemeNativeWindows10 windows10;
  CKTPScrollBarThemeNativeWindows11 windows11;
  RefreshBar(flat);
  RefreshBar(windows10);
  RefreshBar(windows11);
  // Draws the same hovered bar with the given painter and returns a copy of its pixels. The copy
  // is needed because the canvas is gone once the lambda returns. At four bytes a pixel the rows
  // follow each other without padding, so 17 * 120 values cover the whole image.
  auto draw = [](CKTPScrollBarPaintManager* p) {
    ScrollHost bar(p, TRUE, CRect(0, 0, 17, 120));
    bar.Hover(ScrollHitSecondArrow);
    ScrollCanvas canvas(17, 120);
    p->DrawScrollBar(canvas.DC(), &bar);
    const uint32_t* pBits = canvas.Bits();
    return std::vector<uint32_t>(pBits, pBits + 17 * 120);
  };
  // The vectors compare all 2040 pixels, so a single differing one fails the test.
  EXPECT_EQ(draw(&windows10), draw(&flat));
  EXPECT_EQ(draw(&windows11), draw(&flat));

  {
    ScrollHost box(&flat, FALSE, CRect(0, 0, 17, 17));
    // The flag is set on the finished layout and turns the whole rectangle into a plain corner:
    // all 289 pixels must be background, which rules out arrows, borders and a thumb.
    box.m_layout.sizeBox = TRUE;
    ScrollCanvas canvas(17, 17);
    flat.DrawScrollBar(canvas.DC(), &box);
    EXPECT_EQ(canvas.Count(RECT{0, 0, 17, 17}, FlatKeyColour(kNormal, kBack)), 17 * 17);
  }
  {
    // The whole range in one page: no thumb, the track all background.
    ScrollHost bar(&flat, TRUE, CRect(0, 0, 17, 120), 99, 100, 0);
    ScrollCanvas canvas(17, 120);
    flat.DrawScrollBar(canvas.DC(), &bar);
    // A range of 0 to 99 holds 100 steps, and a page of 100 covers them all, so the bar cannot
    // scroll and takes the disabled group though nobody disabled it. The count of 17 * 86 = 1462
    // is the full track, leaving no pixel for a thumb.
    EXPECT_EQ(canvas.Count(bar.Rects().track, FlatKeyColour(kDisabled, kBack)), 17 * (120 - 34));
  }
  {
    // A bar of no length draws nothing.
    ScrollHost bar(&flat, TRUE, CRect(0, 5, 17, 5));
    // The bar sits at y 5 on a canvas 20 high, so an arrow drawn above or below its empty
    // rectangle would show.
    ScrollCanvas canvas(17, 20);
    flat.DrawScrollBar(canvas.DC(), &bar);
    EXPECT_TRUE(canvas.AllPaper());
  }
}

// ---- the bitmap look ----------------------------------------------------------------

// Per state: the state of each arrow button, the glyph cell (1-based) of
// each, whether each page shows pressed, and the thumb's state.
TEST(ThemesScrollParts, ResourceImagesAndStatesFollowTheBar) {
  PartsStyle style;
  ASSERT_TRUE(style.Loaded());
  CKTPScrollBarThemeResource painter;
  RefreshBar(painter);
  struct Row {
    const char* name;
    ScrollAct act;
    int nPart;
    // As the rows use them, the states are 0 for an idle or disabled bar, 1 while some other part
    // is active, 2 for hot and 3 for pressed.
    int nFirst, nSecond;          // arrow button states
    // The second arrow's cells lie four after the first's: 1 and 5 idle, 2 and 6 while any part of
    // the bar is active, 4 and 8 disabled.
    int nFirstCell, nSecondCell;  // glyph cells, vertical (horizontal: + 8)
    bool bBeforePressed, bAfterPressed;
    // 0 normal, 1 hot, 2 pressed, and -1 when the bar has no thumb to look at.
    int nThumb;
  };
  // Activity anywhere on the bar reaches both arrows. In "first hot" the second arrow goes from
  // state 0 to 1 and its glyph from cell 5 to 6, although the mouse is not on it. Hot and pressed
  // arrows differ in their button image but share one glyph cell.
  const Row rows[] = {
      {"idle", ScrollAct::None, 0, 0, 0, 1, 5, false, false, 0},
      {"first hot", ScrollAct::Hover, ScrollHitFirstArrow, 2, 1, 2, 6, false, false, 0},
      {"first pressed", ScrollAct::Press, ScrollHitFirstArrow, 3, 1, 2, 6, false, false, 0},
      {"page after pressed", ScrollAct::Press, ScrollHitPageAfter, 1, 1, 2, 6, false, true, 0},
      {"page before pressed", ScrollAct::Press, ScrollHitPageBefore, 1, 1, 2, 6, true, false, 0},
      {"thumb hot", ScrollAct::Hover, ScrollHitThumb, 1, 1, 2, 6, false, false, 1},
      {"thumb pressed", ScrollAct::Press, ScrollHitThumb, 1, 1, 2, 6, false, false, 2},
      {"disabled", ScrollAct::Disable, 0, 0, 0, 4, 8, false, false, -1},
  };
  for (BOOL bVertical : {TRUE, FALSE}) {
    const std::wstring track =
        bVertical ? L"CONTROLGALLERYSCROLLVERTICALLIGHT" : L"CONTROLGALLERYSCROLLHORIZONTALLIGHT";
    const std::wstring arrows =
        bVertical ? L"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT" : L"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT";
    const std::wstring thumb =
        bVertical ? L"CONTROLGALLERYSCROLLTHUMBVERTICAL" : L"CONTROLGALLERYSCROLLTHUMBHORIZONTAL";
    const std::wstring gripper =
        bVertical ? L"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL" : L"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL";
    // In the glyph strip the horizontal cells follow the eight vertical ones. The second arrow of
    // a disabled horizontal bar is cell 8 + 8 = 16, and less one, as states count from 0, that is
    // state 15.
    const int nCellShift = bVertical ? 0 : 8;
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (bVertical ? ", vertical" : ", horizontal"));
      ScrollHost bar(&painter, bVertical, bVertical ? CRect(0, 0, 17, 120) : CRect(0, 0, 120, 17));
      ApplyScrollAct(bar, row.act, row.nPart);
      ScrollCanvas canvas(bVertical ? 17 : 120, bVertical ? 120 : 17);
      painter.DrawScrollBar(canvas.DC(), &bar);
      const KTPScrollBarDrawRects r = bar.Rects();
      const POINT c1 = MidOf(r.firstArrow), c2 = MidOf(r.secondArrow);
      // The arrow face beside its glyph, and the glyph at its middle.
      const POINT f1 = bVertical ? POINT{c1.x, r.firstArrow.top + 2} : POINT{r.firstArrow.left + 2, c1.y};
      // The 9-pixel glyph centred in a 17-pixel button covers offsets 4 to 12, so offset 2 from
      // the outer end shows the bare face. Bottom and right are exclusive, hence minus 3 here for
      // the mirror of plus 2 on the first arrow.
      const POINT f2 = bVertical ? POINT{c2.x, r.secondArrow.bottom - 3} : POINT{r.secondArrow.right - 3, c2.y};
      EXPECT_EQ(canvas.At(f1.x, f1.y), PartsStateColour(arrows.c_str(), row.nFirst));
      EXPECT_EQ(canvas.At(f2.x, f2.y), PartsStateColour(arrows.c_str(), row.nSecond));
      EXPECT_EQ(canvas.At(c1.x, c1.y),
                PartsStateColour(L"CONTROLGALLERYSCROLLARROWGLYPHS", row.nFirstCell + nCellShift - 1));
      EXPECT_EQ(canvas.At(c2.x, c2.y),
                PartsStateColour(L"CONTROLGALLERYSCROLLARROWGLYPHS", row.nSecondCell + nCellShift - 1));
      // The disabled bar keeps the normal track image in state 0; only its arrow glyphs show that
      // it is disabled.
      if (row.nThumb < 0) {
        const POINT t = MidOf(r.track);
        EXPECT_EQ(canvas.At(t.x, t.y), PartsStateColour(track.c_str(), 0));
        continue;
      }
      const POINT b = MidOf(r.trackBefore), a = MidOf(r.trackAfter);
      // The two halves of the track are drawn by separate states, so a held page must leave the
      // half on the other side of the thumb at 0.
      EXPECT_EQ(canvas.At(b.x, b.y), PartsStateColour(track.c_str(), row.bBeforePressed ? 1 : 0));
      EXPECT_EQ(canvas.At(a.x, a.y), PartsStateColour(track.c_str(), row.bAfterPressed ? 1 : 0));
      // The thumb at its end, its gripper (longer than 10) at its middle.
      const POINT e = bVertical ? POINT{MidOf(r.thumb).x, r.thumb.top + 1} : POINT{r.thumb.left + 1, MidOf(r.thumb).y};
      EXPECT_EQ(canvas.At(e.x, e.y), PartsStateColour(thumb.c_str(), row.nThumb));
      // The gripper follows the thumb's state but comes from an image of its own. It covers the
      // thumb's middle, which is why the thumb itself is sampled one pixel from its end.
      EXPECT_EQ(canvas.At(MidOf(r.thumb).x, MidOf(r.thumb).y), PartsStateColour(gripper.c_str(), row.nThumb));
    }
  }
}

// A held page takes the track widened by one pixel across the bar, which
// is the bar's own width: nothing lands beside the bar, at 96 or 144 DPI.
TEST(ThemesScrollParts, ResourceHeldPageStaysInsideTheBar) {
  PartsStyle style;
  // This check can leave the test early, so it stands before the DPI is first changed. The EXPECT
  // checks in the loop carry on after a failure and the reset at the end is still reached.
  ASSERT_TRUE(style.Loaded());
  CKTPScrollBarThemeResource painter;
  for (int nDpi : {96, 144}) {
    // The DPI is set before the refresh, so that the painter's metrics are worked out under it.
    // RefreshBar then puts the bar back to 17 across, and the same rectangles hold at 96 and 144.
    KTPDpiHelper()->Init(nDpi, nDpi, TRUE);
    RefreshBar(painter);
    for (BOOL bVertical : {TRUE, FALSE}) {
      for (int nPart : {ScrollHitPageBefore, ScrollHitPageAfter}) {
        SCOPED_TRACE(std::to_string(nDpi) + (bVertical ? " vertical " : " horizontal ") + std::to_string(nPart));
        // The bar 17 across with 4 pixels of paper on each side of it.
        const CRect rcBar = bVertical ? CRect(4, 0, 21, 120) : CRect(0, 4, 120, 21);
        // 4 + 17 = 21, so the bar ends where the second strip of paper begins, and the canvas of
        // 25 leaves 4 pixels there too.
        ScrollHost bar(&painter, bVertical, rcBar);
        bar.Press(nPart);
        ScrollCanvas canvas(bVertical ? 25 : 120, bVertical ? 120 : 25);
        painter.DrawScrollBar(canvas.DC(), &bar);
        const RECT rcPage = nPart == ScrollHitPageBefore ? bar.Rects().trackBefore : bar.Rects().trackAfter;
        const POINT pt = MidOf(rcPage);
        EXPECT_EQ(canvas.At(pt.x, pt.y),
                  PartsStateColour(
                      bVertical ? L"CONTROLGALLERYSCROLLVERTICALLIGHT" : L"CONTROLGALLERYSCROLLHORIZONTALLIGHT", 1));
        const RECT rcSides[2] = {bVertical ? RECT{0, 0, 4, 120} : RECT{0, 0, 120, 4},
                                 bVertical ? RECT{21, 0, 25, 120} : RECT{0, 21, 120, 25}};
        // Each strip is 4 by 120, so all 480 pixels must still be paper; a page drawn one pixel
        // too wide on either side would take 1 or more of them.
        for (const RECT& rc : rcSides)
          EXPECT_EQ(canvas.Count(rc, kScrollPaper), (rc.right - rc.left) * (rc.bottom - rc.top));
      }
    }
  }
  // The helper is shared by the whole process, and without this call the 144 of the last pass
  // would carry over into later tests.
  KTPDpiHelper()->Init(0, 0, TRUE);
}

// The dark appearance (6) takes the dark images where the style has them;
// where it lacks one, the light image stands in.
TEST(ThemesScrollParts, ResourceDarkAppearanceTakesDarkImages) {
  // The set names the images the style is to leave out, here the dark vertical thumb alone.
  PartsStyle style({L"CONTROLGALLERYSCROLLTHUMBVERTICALDARK"});
  CKTPScrollBarThemeResource painter;
  RefreshBar(painter);
  ScrollHost bar(&painter, TRUE, CRect(0, 0, 17, 120));
  bar.m_nAppearance = 6;
  ScrollCanvas canvas(17, 120);
  painter.DrawScrollBar(canvas.DC(), &bar);
  const KTPScrollBarDrawRects r = bar.Rects();
  EXPECT_EQ(canvas.At(8, r.firstArrow.top + 2), PartsStateColour(L"CONTROLGALLERYSCROLLARROWSVERTICALDARK", 0));
  // State 0 is cell 1 of the dark strip, the idle first arrow of a vertical bar.
  EXPECT_EQ(canvas.At(8, MidOf(r.firstArrow).y), PartsStateColour(L"CONTROLGALLERYSCROLLARROWGLYPHSDARK", 0));
  EXPECT_EQ(canvas.At(8, MidOf(r.trackBefore).y), PartsStateColour(L"CONTROLGALLERYSCROLLVERTICALDARK", 0));
  // The light image replaces just the one that is missing: arrows, glyphs and track on the same
  // bar stay dark. The light thumb's name carries no LIGHT ending, unlike the track's and the
  // arrows'.
  EXPECT_EQ(canvas.At(8, r.thumb.top + 1), PartsStateColour(L"CONTROLGALLERYSCROLLTHUMBVERTICAL", 0));
}

// Nothing at all without a style or without the glyph strip, or for an
// empty bar; a size box is the size-box image with the gripper at its own
// size in the corner.
TEST(ThemesScrollParts, ResourceBarsWithNothingToDrawAndTheSizeBox) {
  // One painter goes through all the cases, so it is refreshed again after each change of style
  // and must not keep anything from the case before.
  CKTPScrollBarThemeResource painter;
  {
    RefreshBar(painter);
    ScrollHost bar(&painter, TRUE, CRect(0, 0, 17, 120));
    ScrollCanvas canvas(17, 120);
    painter.DrawScrollBar(canvas.DC(), &bar);
    EXPECT_TRUE(canvas.AllPaper()) << "no style";
  }
  {
    // The track, arrow and thumb images are all there, yet the bar must stay blank: the painter
    // draws the whole bar or nothing. The braces end this style before the complete one below is
    // made.
    PartsStyle style({L"CONTROLGALLERYSCROLLARROWGLYPHS"});
    RefreshBar(painter);
    ScrollHost bar(&painter, FALSE, CRect(0, 0, 120, 17));
    ScrollCanvas canvas(120, 17);
    painter.DrawScrollBar(canvas.DC(), &bar);
    EXPECT_TRUE(canvas.AllPaper()) << "no glyph strip";
  }
  PartsStyle style;
  RefreshBar(painter);
  {
    ScrollHost bar(&painter, FALSE, CRect(5, 0, 5, 17));
    // The bar is empty at x 5 on a canvas 20 wide, so drawing to either side of it would be seen.
    ScrollCanvas canvas(20, 17);
    painter.DrawScrollBar(canvas.DC(), &bar);
    EXPECT_TRUE(canvas.AllPaper()) << "empty bar";
  }
  {
    ScrollHost box(&painter, FALSE, CRect(0, 0, 20, 20));
    box.m_layout.sizeBox = TRUE;
    ScrollCanvas canvas(20, 20);
    painter.DrawScrollBar(canvas.DC(), &box);
    EXPECT_EQ(canvas.At(2, 2), PartsStateColour(L"CONTROLGALLERYSCROLLSIZEBOXLIGHT", 0));
    // The gripper (7 x 7) fills the box's last seven columns and rows.
    const COLORREF clrGripper = PartsStateColour(L"STATUSBARGRIPPER", 0);
    // 7 * 7 = 49 pixels over the whole box show that the gripper is neither stretched to the box
    // nor repeated.
    EXPECT_EQ(canvas.Count(RECT{0, 0, 20, 20}, clrGripper), 49);
    // 20 - 7 = 13 is the gripper's first column and row. The next check takes column 12 on the
    // last row, just left of it, where the box image must show.
    EXPECT_EQ(canvas.At(13, 13), clrGripper);
    EXPECT_EQ(canvas.At(12, 19), PartsStateColour(L"CONTROLGALLERYSCROLLSIZEBOXLIGHT", 0));
  }
}

// ---- the development look -----------------------------------------------------------

TEST(ThemesScrollParts, VisualStudio2012PaletteAndStates) {
  using Theme = CKTPScrollBarThemeVisualStudio2012;
  // No style is set up here, because the expected colours come from the class's own light and dark
  // palettes.
  Theme painter;
  RefreshBar(painter);
  struct Row {
    const char* name;
    int nAppearance;
    ScrollAct act;
    int nPart;
    // Pointers to members let a row name a palette field without choosing the palette; the
    // appearance picks kDark or kLight later, and palette.*row.first joins the two.
    COLORREF Theme::Palette::*first;
    COLORREF Theme::Palette::*second;
    COLORREF Theme::Palette::*thumb;  // null: no thumb
  };
  using P = Theme::Palette;
  // Of the appearances tried, 9 is dark and 0 and 6 are light. This differs from the bitmap look,
  // where 6 is the dark one.
  const Row rows[] = {
      {"light idle", 0, ScrollAct::None, 0, &P::clrArrow, &P::clrArrow, &P::clrThumb},
      {"dark idle", 9, ScrollAct::None, 0, &P::clrArrow, &P::clrArrow, &P::clrThumb},
      {"appearance 6 is light", 6, ScrollAct::None, 0, &P::clrArrow, &P::clrArrow, &P::clrThumb},
      {"first hot", 9, ScrollAct::Hover, ScrollHitFirstArrow, &P::clrArrowHot, &P::clrArrow, &P::clrThumb},
      {"second pressed", 0, ScrollAct::Press, ScrollHitSecondArrow, &P::clrArrow, &P::clrArrowPressed, &P::clrThumb},
      {"thumb hot", 0, ScrollAct::Hover, ScrollHitThumb, &P::clrArrow, &P::clrArrow, &P::clrThumbHot},
      {"thumb pressed", 9, ScrollAct::Press, ScrollHitThumb, &P::clrArrow, &P::clrArrow, &P::clrThumbPressed},
      {"disabled", 9, ScrollAct::Disable, 0, &P::clrArrowDisabled, &P::clrArrowDisabled, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const P& palette = row.nAppearance == 9 ? Theme::kDark : Theme::kLight;
    ScrollHost bar(&painter, TRUE, CRect(0, 0, 17, 120));
    bar.m_nAppearance = row.nAppearance;
    ApplyScrollAct(bar, row.act, row.nPart);
    ScrollCanvas canvas(17, 120);
    painter.DrawScrollBar(canvas.DC(), &bar);
    const KTPScrollBarDrawRects r = bar.Rects();
    // The corner belongs to the first arrow's rectangle, so the arrow has neither a border nor a
    // face: its glyph lies straight on the background.
    EXPECT_EQ(canvas.At(0, 0), palette.clrBack);
    EXPECT_GT(canvas.Count(r.firstArrow, palette.*row.first), 0);
    EXPECT_GT(canvas.Count(r.secondArrow, palette.*row.second), 0);
    if (!row.thumb) {
      // A missing thumb leaves no rectangle to sample, so the whole bar is searched for the normal
      // thumb colour instead.
      EXPECT_EQ(canvas.Count(RECT{0, 0, 17, 120}, palette.clrThumb), 0);
      continue;
    }
    // The thin thumb: five pixels off each side.
    EXPECT_EQ(canvas.At(8, MidOf(r.thumb).y), palette.*row.thumb);
    // Of 17 columns the thumb takes 5 to 11, seven wide. Column 4 is therefore the last of
    // background and column 5 the first of thumb.
    EXPECT_EQ(canvas.At(4, MidOf(r.thumb).y), palette.clrBack);
    EXPECT_EQ(canvas.At(5, MidOf(r.thumb).y), palette.*row.thumb);
  }
}

// The later development bars take their colours from the style whatever
// the appearance, with the 2012 states: each key of a style that gives
// every key a colour of its own lands on its part, and without a style the
// built-in colours do.
TEST(ThemesScrollParts, VisualStudioLaterColoursFromTheStyle) {
  // The built-in colour of each key the bars read.
  auto builtIn = [](int nGroup, int nSuffix) -> COLORREF {
    // The background is the same for all groups, so the group is not looked at.
    if (nSuffix == kBack) return RGB(243, 243, 243);
    // Without a style, hot and pressed arrows look like normal ones, and hot and pressed thumbs
    // like each other. The built-in pass cannot tell these states apart; the styled pass, with a
    // colour for each key, does.
    if (nSuffix == kScrollArrow) return nGroup == kDisabled ? RGB(171, 171, 171) : RGB(119, 119, 119);
    return nGroup == kNormal ? RGB(255, 255, 255) : RGB(240, 240, 240);  // kThumbBack
  };
  const struct {
    const char* name;
    int nAppearance;
    ScrollAct act;
    int nPart;
    int nFirstArrow, nSecondArrow;  // the group of each arrow's colour
    int nThumb;                     // the group of the thumb's colour; -1: no thumb
  } rows[] = {
      {"idle", 0, ScrollAct::None, 0, kNormal, kNormal, kNormal},
      {"dark appearance idle", 9, ScrollAct::None, 0, kNormal, kNormal, kNormal},
      {"first arrow hot", 9, ScrollAct::Hover, ScrollHitFirstArrow, kSelected, kNormal, kNormal},
      {"second arrow pressed", 0, ScrollAct::Press, ScrollHitSecondArrow, kNormal, kPressed, kNormal},
      {"thumb hot", 9, ScrollAct::Hover, ScrollHitThumb, kNormal, kNormal, kSelected},
      {"thumb pressed", 0, ScrollAct::Press, ScrollHitThumb, kNormal, kNormal, kPressed},
      {"disabled", 0, ScrollAct::Disable, 0, kDisabled, kDisabled, -1},
  };
  // Both passes run the same rows, and only the source of the expected colours changes.
  for (bool bStyled : {true, false}) {
    // Held outside the if, so that the style lasts for the whole pass. It is destroyed at the end
    // of that pass, after the painter declared below it, and the second pass then runs without
    // one.
    std::unique_ptr<PartsStyle> pStyle;
    if (bStyled) {
      pStyle = std::make_unique<PartsStyle>(std::set<std::wstring>{}, FlatScrollIni());
      ASSERT_TRUE(pStyle->Loaded());
    }
    auto colour = [&](int nGroup, int nSuffix) {
      return bStyled ? FlatKeyColour(nGroup, nSuffix) : builtIn(nGroup, nSuffix);
    };
    CKTPScrollBarThemeVisualStudio2019 painter;
    RefreshBar(painter);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (bStyled ? ", styled" : ", built-in"));
      ScrollHost bar(&painter, TRUE, CRect(0, 0, 17, 120));
      bar.m_nAppearance = row.nAppearance;
      ApplyScrollAct(bar, row.act, row.nPart);
      ScrollCanvas canvas(17, 120);
      painter.DrawScrollBar(canvas.DC(), &bar);
      const KTPScrollBarDrawRects r = bar.Rects();
      // The background keeps the normal group in all rows, disabled included, whereas the flat
      // look moves its background to the disabled group.
      EXPECT_EQ(canvas.At(0, 0), colour(kNormal, kBack));
      EXPECT_GT(canvas.Count(r.firstArrow, colour(row.nFirstArrow, kScrollArrow)), 0);
      EXPECT_GT(canvas.Count(r.secondArrow, colour(row.nSecondArrow, kScrollArrow)), 0);
      // The 2012 dark background must not turn up even at appearance 9, which would select that
      // palette in the 2012 painter.
      EXPECT_EQ(canvas.Count(RECT{0, 0, 17, 120}, CKTPScrollBarThemeVisualStudio2012::kDark.clrBack), 0);
      if (row.nThumb < 0) {
        // With no thumb to sample, the whole bar is searched for the normal, hot and pressed thumb
        // colours, and none may appear.
        for (int g : {kNormal, kSelected, kPressed})
          EXPECT_EQ(canvas.Count(RECT{0, 0, 17, 120}, colour(g, kThumbBack)), 0);
        continue;
      }
      EXPECT_EQ(canvas.At(8, MidOf(r.thumb).y), colour(row.nThumb, kThumbBack));
    }
  }
}

// Every scroll-bar, progress, slider and gallery painter (and the later
// development looks' message bars) is found by its
// name once the library's classes are registered, with the base its family
// derives from.
TEST(ThemesScrollParts, PaintersAreRegisteredWithTheirBases) {
  // Has to come before the lookups by name at the end of the loop, which search the registered
  // classes.
  KTPThemesRegisterClasses();
  struct Row {
    const char* name;
    // Returns a new object that the caller must delete.
    std::function<CObject*()> make;
    // The direct base, not merely an ancestor: the 2022 scroll bar names the 2012 one here, not
    // CKTPScrollBarPaintManager.
    CRuntimeClass* pBase;
  };
  const Row rows[] = {
      {"CKTPScrollBarThemeOffice2013", [] { return new CKTPScrollBarThemeOffice2013(); },
       RUNTIME_CLASS(CKTPScrollBarPaintManager)},
      {"CKTPScrollBarThemeNativeWindows10", [] { return new CKTPScrollBarThemeNativeWindows10(); },
       RUNTIME_CLASS(CKTPScrollBarThemeOffice2013)},
      {"CKTPScrollBarThemeNativeWindows11", [] { return new CKTPScrollBarThemeNativeWindows11(); },
       RUNTIME_CLASS(CKTPScrollBarThemeOffice2013)},
      {"CKTPScrollBarThemeResource", [] { return new CKTPScrollBarThemeResource(); },
       RUNTIME_CLASS(CKTPScrollBarPaintManager)},
      {"CKTPScrollBarThemeVisualStudio2012", [] { return new CKTPScrollBarThemeVisualStudio2012(); },
       RUNTIME_CLASS(CKTPScrollBarPaintManager)},
      {"CKTPScrollBarThemeVisualStudio2015", [] { return new CKTPScrollBarThemeVisualStudio2015(); },
       RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2012)},
      {"CKTPScrollBarThemeVisualStudio2022", [] { return new CKTPScrollBarThemeVisualStudio2022(); },
       RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2012)},
      {"CKTPProgressThemeOffice2013", [] { return new CKTPProgressThemeOffice2013(nullptr); },
       RUNTIME_CLASS(CKTPProgressPaintManager)},
      {"CKTPProgressThemeNativeWindows10", [] { return new CKTPProgressThemeNativeWindows10(nullptr); },
       RUNTIME_CLASS(CKTPProgressThemeOffice2013)},
      {"CKTPProgressThemeNativeWindows11", [] { return new CKTPProgressThemeNativeWindows11(nullptr); },
       RUNTIME_CLASS(CKTPProgressThemeOffice2013)},
      {"CKTPProgressResourceTheme", [] { return new CKTPProgressResourceTheme(nullptr); },
       RUNTIME_CLASS(CKTPProgressPaintManager)},
      {"CKTPSliderThemeOffice2013", [] { return new CKTPSliderThemeOffice2013(nullptr); },
       RUNTIME_CLASS(CKTPSliderPaintManager)},
      {"CKTPSliderThemeNativeWindows10", [] { return new CKTPSliderThemeNativeWindows10(nullptr); },
       RUNTIME_CLASS(CKTPSliderThemeOffice2013)},
      {"CKTPSliderThemeNativeWindows11", [] { return new CKTPSliderThemeNativeWindows11(nullptr); },
       RUNTIME_CLASS(CKTPSliderThemeOffice2013)},
      {"CKTPSliderResourceTheme", [] { return new CKTPSliderResourceTheme(nullptr); },
       RUNTIME_CLASS(CKTPSliderPaintManager)},
      {"CKTPControlGalleryOffice2013Theme", [] { return new CKTPControlGalleryOffice2013Theme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryPaintManager)},
      {"CKTPControlGalleryNativeWindows10Theme", [] { return new CKTPControlGalleryNativeWindows10Theme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryOffice2013Theme)},
      {"CKTPControlGalleryNativeWindows11Theme", [] { return new CKTPControlGalleryNativeWindows11Theme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryOffice2013Theme)},
      {"CKTPControlGalleryResourceTheme", [] { return new CKTPControlGalleryResourceTheme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryPaintManager)},
      {"CKTPProgressThemeVisualStudio2015", [] { return new CKTPProgressThemeVisualStudio2015(nullptr); },
       RUNTIME_CLASS(CKTPProgressThemeOffice2013)},
      {"CKTPProgressThemeVisualStudio2017", [] { return new CKTPProgressThemeVisualStudio2017(nullptr); },
       RUNTIME_CLASS(CKTPProgressThemeOffice2013)},
      {"CKTPProgressThemeVisualStudio2019", [] { return new CKTPProgressThemeVisualStudio2019(nullptr); },
       RUNTIME_CLASS(CKTPProgressThemeOffice2013)},
      {"CKTPProgressThemeVisualStudio2022", [] { return new CKTPProgressThemeVisualStudio2022(nullptr); },
       RUNTIME_CLASS(CKTPProgressThemeOffice2013)},
      {"CKTPSliderThemeVisualStudio2015", [] { return new CKTPSliderThemeVisualStudio2015(nullptr); },
       RUNTIME_CLASS(CKTPSliderThemeOffice2013)},
      {"CKTPSliderThemeVisualStudio2017", [] { return new CKTPSliderThemeVisualStudio2017(nullptr); },
       RUNTIME_CLASS(CKTPSliderThemeOffice2013)},
      {"CKTPSliderThemeVisualStudio2019", [] { return new CKTPSliderThemeVisualStudio2019(nullptr); },
       RUNTIME_CLASS(CKTPSliderThemeOffice2013)},
      {"CKTPSliderThemeVisualStudio2022", [] { return new CKTPSliderThemeVisualStudio2022(nullptr); },
       RUNTIME_CLASS(CKTPSliderThemeOffice2013)},
      {"CKTPControlGalleryVisualStudio2015Theme", [] { return new CKTPControlGalleryVisualStudio2015Theme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryOffice2013Theme)},
      {"CKTPControlGalleryVisualStudio2017Theme", [] { return new CKTPControlGalleryVisualStudio2017Theme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryOffice2013Theme)},
      {"CKTPControlGalleryVisualStudio2019Theme", [] { return new CKTPControlGalleryVisualStudio2019Theme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryOffice2013Theme)},
      {"CKTPControlGalleryVisualStudio2022Theme", [] { return new CKTPControlGalleryVisualStudio2022Theme(nullptr); },
       RUNTIME_CLASS(CKTPControlGalleryOffice2013Theme)},
      {"CKTPMessageBarThemeVisualStudio2015", [] { return new CKTPMessageBarThemeVisualStudio2015(nullptr); },
       RUNTIME_CLASS(CKTPMessageBarThemeOffice2013)},
      {"CKTPMessageBarThemeVisualStudio2017", [] { return new CKTPMessageBarThemeVisualStudio2017(nullptr); },
       RUNTIME_CLASS(CKTPMessageBarThemeOffice2013)},
      {"CKTPMessageBarThemeVisualStudio2019", [] { return new CKTPMessageBarThemeVisualStudio2019(nullptr); },
       RUNTIME_CLASS(CKTPMessageBarThemeOffice2013)},
      {"CKTPMessageBarThemeVisualStudio2022", [] { return new CKTPMessageBarThemeVisualStudio2022(nullptr); },
       RUNTIME_CLASS(CKTPMessageBarThemeOffice2013)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Deletes the painter through CObject, whose destructor is virtual, so one loop can own all
    // the types.
    std::unique_ptr<CObject> p(row.make());
    CRuntimeClass* pClass = p->GetRuntimeClass();
    // A class without runtime-class macros of its own would report its base's name and fail here.
    EXPECT_STREQ(pClass->m_lpszClassName, row.name);
    EXPECT_EQ(pClass->GetBaseClass(), row.pBase);
    // Compares addresses, so the name must lead to the very class object the painter reports. An
    // unregistered name gives null and fails as well.
    EXPECT_EQ(CRuntimeClass::FromName(row.name), pClass);
  }
}

// At 144 DPI the bitmap parts take their scaled sizes: the arrow glyph
// 9 x 9 becomes its scaled square, the slider's buttons SLIDERUP's scaled
// cell, and the progress bar's inside is inset by the scaled 2 pixels.
TEST(ThemesScrollParts, ResourcePartsAt144Dpi) {
  // Declared first, so the DPI is in force before the style and the painters are made and outlasts
  // them all.
  themes_parts_test::DpiScope dpi(144);
  PartsStyle style;
  // The expected sizes go through the same helper as the scaling. 9 at 144 DPI is 13.5, and the
  // test leaves the rounding of such halves to the helper.
  CKTPDpi* pDpi = KTPDpiHelper();
  {
    CKTPScrollBarThemeResource painter;
    RefreshBar(painter);
    ScrollHost bar(&painter, TRUE, CRect(0, 0, 17, 120));
    ScrollCanvas canvas(17, 120);
    painter.DrawScrollBar(canvas.DC(), &bar);
    const RECT rcArrow = bar.Rects().firstArrow;
    // The count is exact because the idle glyph cell is one solid colour: scaled width times
    // scaled height, with no pixel lost at the arrow's edges.
    EXPECT_EQ(canvas.Count(rcArrow, PartsStateColour(L"CONTROLGALLERYSCROLLARROWGLYPHS", 0)),
              pDpi->ScaleX(9) * pDpi->ScaleY(9));
  }
  {
    CKTPSliderResourceTheme painter(nullptr);
    painter.RefreshMetrics();
    EXPECT_EQ(painter.m_cxHScroll, pDpi->ScaleX(14));
    EXPECT_EQ(painter.m_cyHScroll, pDpi->ScaleY(14));
    // The thumb's length scales across, 11 at 96 DPI, with the same halves to round as the glyph.
    // The buttons' 14 comes to an even 21.
    EXPECT_EQ(painter.m_nFixedThumbLength, pDpi->ScaleX(11));
  }
  {
    CKTPProgressResourceTheme painter(nullptr);
    // Read without a refresh, so the height must already be scaled when the constructor returns:
    // 12 becomes 18, the height of the bar drawn below.
    EXPECT_EQ(painter.m_cyProgress, pDpi->ScaleY(12));
    parts_test::PartsProgressHost progress(CRect(0, 0, 106, 18), 0, 100, 100);
    ScrollCanvas canvas(106, 18);
    painter.DrawProgress(canvas.DC(), &progress);
    // 2 scales to 3, so the inside of the 106-pixel track runs from column 3 to 102 and is 100
    // wide. At the maximum the chunk's body fills it: column 2 is still track, 3 is the first of
    // the body and 106 - 3 - 1 = 102 the last.
    const int inset = pDpi->ScaleX(2);
    EXPECT_EQ(canvas.At(inset, 9), PartsStateColour(L"PROGRESSCHUNK", 0));
    EXPECT_EQ(canvas.At(inset - 1, 9), PartsStateColour(L"PROGRESSTRACK", 0));
    EXPECT_EQ(canvas.At(106 - inset - 1, 9), PartsStateColour(L"PROGRESSCHUNK", 0));
  }
}

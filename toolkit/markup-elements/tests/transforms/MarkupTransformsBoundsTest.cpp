// Render transforms against the bounds of what the back ends hand the
// system: a scale whose clip edges fall between world units still paints
// every pixel a shape covers, an element drawn after a child at the far end
// of what a float holds exactly lands on its pixel (also when the child has
// a transform of its own), and scales as large and small as a transform
// takes hand GDI+ (recorded by testkit's MarkupSystemRecorder.h) nothing
// past the device's range. GDI has no world transforms: there each
// document draws as it does unscaled.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"

using shapes_test::Narrow;

namespace transforms_bounds_test {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A canvas scaled by the factor (in markup's own spelling) around its
// content.
std::wstring Scaled(const std::wstring& scale, const std::wstring& content) {
  return L"<Canvas><Canvas.RenderTransform><RenderTransform><ScaleTransform ScaleX='" + scale + L"' ScaleY='" +
         scale + L"'/></RenderTransform></Canvas.RenderTransform>" + content + L"</Canvas>";
}

// Lays the document out at 800x600 and draws it on hDC, on the back end
// asked for.
void Draw(const std::wstring& markup, HDC hDC, BOOL bGdiPlus) {
  shapes_test::DrawLaidOut(markup, hDC, bGdiPlus, kWidth, kHeight);
}

// The pixels of the canvas that are not the colour, as "x,y" of the first
// few and their count.
std::string PixelsNot(const CTestCanvas& canvas, COLORREF clr) {
  std::string found;
  int nFound = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (canvas.Pixel(x, y) == clr) continue;
      if (++nFound <= 4) found += std::to_string(x) + "," + std::to_string(y) + " ";
    }
  return nFound ? found + "(" + std::to_string(nFound) + " pixels)" : std::string();
}

// A red square larger than the window, scaled up: its cut to the clip,
// made in world units, must still reach past the window's far edges. The
// right edge falls between two units at every scale here but 100 (800 / 7
// is 114.29), the bottom edge at 7, 9 and 13; at 100 both fall on a unit
// (8 and 6), and the cut's margin of two pixels is a fiftieth of one.
TEST(MarkupTransformsBounds, AScaledRectangleLargerThanTheWindowPaintsEveryPixel) {
  for (const wchar_t* scale : {L"3", L"6", L"7", L"9", L"13", L"100"}) {
    const std::wstring markup =
        Scaled(scale, L"<Rectangle Width='1000' Height='1000' Fill='Red'/>");
    for (BOOL bGdiPlus : {FALSE, TRUE}) {
      SCOPED_TRACE(Narrow(scale) + (bGdiPlus ? " on GDI+" : " on GDI"));
      CTestCanvas canvas(kWidth, kHeight);
      Draw(markup, canvas.GetDC(), bGdiPlus);
      EXPECT_EQ("", PixelsNot(canvas, kRed)) << "left unpainted";
    }
  }
}

// A child of an element at 3 moves the origin on to where floats no longer
// hold every whole pixel (past 2^24 device pixels, with the 3 added) and
// draws a blue square back in view, at 20 below the element; a red square
// 10 units wide drawn after the child: each starts on pixel 3 times the
// scale, as it does without the offsets.
TEST(MarkupTransformsBounds, OffsetsPastWhatAFloatHoldsAndBackLandOnTheirPixels) {
  const struct {
    const wchar_t* scale;
    int nScale;
    const wchar_t* offset;  // the child's, and back
  } rows[] = {
      {L"1", 1, L"16777216"},
      {L"7", 7, L"2396744"},  // 7 * (3 + 2396744) is odd and past 2^24
  };
  for (const auto& row : rows) {
    const std::wstring markup = Scaled(
        row.scale, std::wstring(L"<Canvas Canvas.Left='3' Canvas.Top='3'><Canvas Canvas.Left='") + row.offset +
                       L"'><Rectangle Canvas.Left='-" + row.offset +
                       L"' Canvas.Top='20' Width='10' Height='10' Fill='Blue'/></Canvas>"
                       L"<Rectangle Width='10' Height='10' Fill='Red'/></Canvas>");
    for (BOOL bGdiPlus : {FALSE, TRUE}) {
      SCOPED_TRACE(Narrow(row.scale) + (bGdiPlus ? " on GDI+" : " on GDI"));
      CTestCanvas canvas(kWidth, kHeight);
      Draw(markup, canvas.GetDC(), bGdiPlus);
      const int s = bGdiPlus ? row.nScale : 1;
      for (const auto& square : {std::make_pair(8 * s, kRed), std::make_pair(28 * s, kBlue)}) {
        const int y = square.first;
        EXPECT_EQ(kWhite, canvas.Pixel(3 * s - 1, y)) << y;
        EXPECT_EQ(square.second, canvas.Pixel(3 * s, y)) << y;
        EXPECT_EQ(square.second, canvas.Pixel(13 * s - 1, y)) << y;
        EXPECT_EQ(kWhite, canvas.Pixel(13 * s, y)) << y;
      }
    }
  }
}

// A child of an element at 3 placed where floats no longer hold every
// whole pixel (an odd number of device pixels past 2^25, or past 2^24 at
// scale 7) drawn under a transform of its own (a render transform, a
// Viewbox), with something of it back in view so that it is drawn (at
// -OFFSET): the red square drawn after it starts on pixel 3 times the
// scale, as it does without the far child.
TEST(MarkupTransformsBounds, AnElementDrawnAfterAFarOneWithItsOwnTransformLandsOnItsPixel) {
  const struct {
    const wchar_t* scale;
    int nScale;
    const wchar_t* offset;
  } scales[] = {
      {L"1", 1, L"33554434"},  // 3 + 33554434 is odd, past 2^25
      {L"7", 7, L"2396744"},   // 7 * (3 + 2396744) is odd and past 2^24
  };
  const struct {
    const char* name;
    const wchar_t* markup;
  } children[] = {
      {"a render transform",
       L"<Canvas><Canvas.RenderTransform><RenderTransform><ScaleTransform ScaleX='2' ScaleY='2'/></RenderTransform>"
       L"</Canvas.RenderTransform><Rectangle Canvas.Left='-OFFSET' Width='10' Height='10' Fill='Blue'/></Canvas>"},
      {"a Viewbox",
       L"<Viewbox Width='10' Height='10'><Canvas Width='20' Height='20'><Rectangle Canvas.Left='-OFFSET' Width='10' "
       L"Height='10' Fill='Blue'/></Canvas></Viewbox>"},
  };
  for (const auto& scale : scales)
    for (const auto& child : children) {
      std::wstring farChild = child.markup;
      farChild.replace(farChild.find(L"OFFSET"), 6, scale.offset);
      const std::wstring markup = Scaled(
          scale.scale, std::wstring(L"<Canvas Canvas.Left='3' Canvas.Top='3'><Canvas Canvas.Left='") + scale.offset +
                           L"'>" + farChild + L"</Canvas><Rectangle Width='10' Height='10' Fill='Red'/></Canvas>");
      for (BOOL bGdiPlus : {FALSE, TRUE}) {
        SCOPED_TRACE(Narrow(scale.scale) + ", " + child.name + (bGdiPlus ? " on GDI+" : " on GDI"));
        CTestCanvas canvas(kWidth, kHeight);
        Draw(markup, canvas.GetDC(), bGdiPlus);
        const int s = bGdiPlus ? scale.nScale : 1;
        const int y = 8 * s;
        EXPECT_EQ(kWhite, canvas.Pixel(3 * s - 1, y));
        EXPECT_EQ(kRed, canvas.Pixel(3 * s, y));
        EXPECT_EQ(kRed, canvas.Pixel(13 * s - 1, y));
        EXPECT_EQ(kWhite, canvas.Pixel(13 * s, y));
      }
    }
}

// Shapes scaled as far as a transform takes, with strokes, dashes, offsets
// and clips: the reach past the clip, the margin of a cut and the pen's
// spread are device pixels only when counted at the scale in force.
TEST(MarkupTransformsBounds, ExtremeScalesHandGdiPlusNothingPastTheDevicesRange) {
  const std::wstring shapes =
      L"<Rectangle Width='1000' Height='1000' Fill='Red' Stroke='Black' StrokeThickness='1'/>"
      L"<Line X1='0' Y1='0' X2='100' Y2='100' Stroke='Blue' StrokeThickness='2'/>"
      L"<Ellipse Width='50' Height='50' Stroke='Green' StrokeThickness='3' StrokeDashArray='2 1'/>"
      L"<Canvas Canvas.Left='3' Canvas.Top='3'><Border Width='20' Height='20' BorderBrush='Black' "
      L"BorderThickness='1' Background='Blue'/></Canvas>";
  // 10^30, 10^10 and 10^-30, as markup spells a double.
  const std::wstring zeros(29, L'0');
  const std::wstring scales[] = {L"1" + zeros + L"0", L"10000000000", L"0." + zeros + L"1"};
  // Wine has no clip bounds at these scales (MarkupSystemRecorder.h).
  markup_render_test::CSurfaceClipBounds clipBounds(kWidth, kHeight);
  if (!clipBounds.Ready()) GTEST_SKIP() << "GDI+ does not run";
  for (const std::wstring& scale : scales) {
    SCOPED_TRACE(Narrow(scale));
    const markup_render_test::SystemRecord record = markup_render_test::RecordGdiPlus(
        kWidth, kHeight, [&](HDC hDC) { Draw(Scaled(scale, shapes), hDC, TRUE); });
    if (record.nCalls < 0) GTEST_SKIP() << "GDI+ does not run";
    // The scale's own world transform is no drawing.
    EXPECT_GT(record.nDrawings, 0) << "nothing was drawn";
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
}

// A dash far longer than its line on a pen the bounds make far narrower
// than the stroke: the pattern GDI+ is handed is lengths it can hold.
TEST(MarkupTransformsBounds, ALongDashOnANarrowedPenStaysALength) {
  const std::wstring markup =
      L"<Canvas><Line X1='0' Y1='0' X2='100' Y2='100' Stroke='Blue' StrokeThickness='2147483647' "
      L"StrokeDashArray='1" + std::wstring(38, L'0') + L" 1'/></Canvas>";
  const markup_render_test::SystemRecord record =
      markup_render_test::RecordGdiPlus(kWidth, kHeight, [&](HDC hDC) { Draw(markup, hDC, TRUE); });
  if (record.nCalls < 0) GTEST_SKIP() << "GDI+ does not run";
  EXPECT_GT(record.nCalls, 0) << "nothing was recorded";
  for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
}

}  // namespace transforms_bounds_test

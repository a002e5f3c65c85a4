// The drawing context and its back ends by their pixels: gradients, float
// polygons, paths closed on a Bezier, clip regions, rounded frames, opaque
// fills, right-to-left DCs, text and the drawing context's own edge cases.
//
// Each drawing test runs per back end. Where the two differ by design (GDI+
// honours alpha and float positions, anti-aliases, computes gradients in
// its own rounding and draws in device pixels whatever the DC's mapping),
// the GDI+ row says what it expects instead.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/render/gdi/KTPMarkupCornerRadii.h"
#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/paths/KTPMarkupPathDataBuilder.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/tests/testkit/MarkupRefs.h"

using namespace markup_render_test;

namespace {

// Pixel and sample values put red in the high byte, so blue prints as 0000FF. %06lX pads to at
// least six digits and prints more if the top byte is set; eight digits and the terminator fit
// well inside the 16 characters.
std::string Hex(DWORD dw) {
  char sz[16];
  std::snprintf(sz, sizeof(sz), "%06lX", static_cast<unsigned long>(dw));
  return sz;
}

// Holds one markup context per test, made for the back end given as the test parameter. The tests
// build their surfaces, brushes and drawing contexts as locals of the test body, so these are
// destroyed before TearDown releases the context they were made with. Anything kept in a member
// instead would outlive that release.
class MarkupRender : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { m_pContext = MakeContext(GetParam()); }
  void TearDown() override { m_pContext->Release(); }

  // The unique_ptr decides when the drawing context ends. In a one-line call such as
  // DrawingOn(surface)->DrawFrame(...) it is a temporary, gone before the next statement reads a
  // pixel. Tests that need its state or several calls keep it in a local. A null hAttribDC means
  // no separate DC is given for measuring.
  std::unique_ptr<CKTPMarkupDrawingContext> DrawingOn(const Surface& surface, HDC hAttribDC = nullptr) {
    return std::make_unique<CKTPMarkupDrawingContext>(m_pContext, surface.Get(), hAttribDC);
  }
  // The back end's name goes in front so that the two runs of one test save their pictures under
  // different names.
  std::string Picture(const char* lpszWhat) const { return std::string(BackendName(GetParam())) + "_" + lpszWhat; }

  CKTPMarkupContext* m_pContext = nullptr;
};

TEST_P(MarkupRender, BackEndFollowsTheContext) {
  Surface surface(10, 10);
  auto dc = DrawingOn(surface);
  // Compares the runtime class for identity, not with IsKindOf: a class derived from
  // CKTPMarkupDeviceContext must count as different here, or a derived back end would pass for
  // plain GDI.
  const BOOL bExactlyGdi = dc->GetDeviceContext()->GetRuntimeClass() == RUNTIME_CLASS(CKTPMarkupDeviceContext);
  EXPECT_EQ(GetParam() == Backend::Gdi, bExactlyGdi != FALSE);
  EXPECT_FALSE(dc->IsRemeasureRequired());
}

// ---- gradients ---------------------------------------------------------------------

struct Sample {
  // Pixel position on the surface, not relative to the row's rectangle: the placed rectangle
  // starting at x = 20 is sampled at x = 45 for its middle.
  int x, y;
  // 0xRRGGBB as Surface::Pixel returns it, the reverse byte order of a COLORREF: RGB(0, 0, 255) is
  // sampled as 0x0000FF.
  DWORD dwRgb;
};

// One gradient fill on a fresh 100 x 100 surface and the pixels it must leave. The rows are
// aggregates, so the order of the fields matters; only the last may be left out, since it has a
// default.
struct GradientRow {
  const char* name;
  std::vector<Stop> stops;
  // An x, y pair in the brush's own units, where 0 to 1 spans the rectangle. An empty vector
  // reaches MakeGradient as a null pointer, which leaves the brush's default in place.
  std::vector<double> start;  // empty: unset
  std::vector<double> end;
  BOOL bAbsolute;
  // Right and bottom are exclusive: a fill of {10, 10, 90, 90} paints pixel 89 and leaves 90
  // white.
  RECT rc;
  std::vector<Sample> samples;
  // What GDI+ draws where it differs by design; empty: the samples above,
  // within GDI+'s rounding.
  std::vector<Sample> gdiPlusSamples = {};
};

// GDI+ interpolates colours in its own rounding: a channel or two off.
const int kGdiPlusColorSlack = 3;

// Compares the three colour channels one by one and ignores the top byte. With a slack of 3,
// 0x7F7F7F and 0x82807F are close (3, 1 and 0 apart), while 0x837F7F is not, because a single
// channel 4 apart is enough to fail.
bool CloseTo(DWORD dwExpected, DWORD dwActual, int nSlack) {
  for (int nShift : {0, 8, 16}) {
    const int a = static_cast<int>((dwExpected >> nShift) & 0xFF), b = static_cast<int>((dwActual >> nShift) & 0xFF);
    if (std::abs(a - b) > nSlack) return false;
  }
  return true;
}

// The stops carry a full alpha byte because GDI+ honours it; without it a stop paints nothing
// there, as the "alpha ignored" row shows. These are COLORREFs for brushes; samples are compared
// with plain pixel values such as kWhite.
const COLORREF kBlack = RGB(0, 0, 0) | 0xFF000000;
const COLORREF kWhiteStop = RGB(255, 255, 255) | 0xFF000000;
const COLORREF kRed = RGB(255, 0, 0) | 0xFF000000;
const COLORREF kGreen = RGB(0, 255, 0) | 0xFF000000;
const COLORREF kBlue = RGB(0, 0, 255) | 0xFF000000;

// Pixel (x, r) of a rectangle takes the gradient at (x, r + 1); between two
// stops each channel is previous * w + next * (1 - w), truncated.
const std::vector<GradientRow>& GradientRows() {
  // Worked samples: horizontally, x = 50 gives 255 * 0.5 = 127.5, cut to 0x7F, and x = 99 gives
  // 252.45, so 0xFC. Vertically, row 0 is taken at 1, so 2.55 becomes 0x02, and row 99 at 100
  // reaches 0xFF. Unset points run corner to corner: pixel (0, 0) lies at (0 + 1) / 200, giving
  // 1.275 and 0x01. The widest row spans 4,000,000,000 pixels, more than an int holds, so right -
  // left must not be computed in int. The vector is static, so its rows keep their addresses
  // between calls.
  static const std::vector<GradientRow> rows = {
      {"horizontal",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {0, 0, 100, 100},
       {{0, 5, 0x000000}, {50, 5, 0x7F7F7F}, {50, 99, 0x7F7F7F}, {99, 99, 0xFCFCFC}}},
      {"vertical",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0, 0},
       {0, 1},
       FALSE,
       {0, 0, 100, 100},
       {{5, 0, 0x020202}, {5, 49, 0x7F7F7F}, {90, 49, 0x7F7F7F}, {5, 98, 0xFCFCFC}, {5, 99, 0xFFFFFF}}},
      {"diagonal, points unset",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {},
       {},
       FALSE,
       {0, 0, 100, 100},
       {{0, 0, 0x010101}, {49, 50, 0x7F7F7F}, {99, 99, 0xFDFDFD}}},
      {"red to blue",
       {{kRed, 0}, {kBlue, 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {0, 0, 100, 100},
       {{0, 0, 0xFF0000}, {50, 0, 0x7F007F}}},
      {"one stop",
       {{kGreen, 0.3}},
       {0, 0},
       {1, 0},
       FALSE,
       {10, 10, 90, 90},
       {{10, 10, 0x00FF00}, {89, 89, 0x00FF00}, {9, 9, kWhite}, {90, 90, kWhite}}},
      {"two stops at one offset: the later wins beyond it",
       {{kRed, 0.5}, {kBlue, 0.5}},
       {0, 0},
       {1, 0},
       FALSE,
       {0, 0, 100, 100},
       {{0, 0, 0xFF0000}, {50, 0, 0xFF0000}, {51, 0, 0x0000FF}, {99, 0, 0x0000FF}}},
      {"Absolute maps like RelativeToBoundingBox (GDI+: pixels, (0, 0) to (100, 0))",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0, 0},
       {1, 0},
       TRUE,
       {0, 0, 100, 100},
       {{0, 5, 0x000000}, {50, 5, 0x7F7F7F}, {99, 99, 0xFCFCFC}},
       // A run of one pixel, mirrored from pixel to pixel (Wine's GDI+
       // takes each pixel's colour at its corner).
       {{0, 5, 0x000000}, {1, 5, kWhite}, {50, 5, 0x000000}, {99, 99, kWhite}}},
      {"start equals end: nothing",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0.5, 0.5},
       {0.5, 0.5},
       FALSE,
       {0, 0, 100, 100},
       {{0, 0, kWhite}, {50, 50, kWhite}}},
      {"placed rectangle",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {20, 10, 70, 60},
       {{20, 30, 0x000000}, {45, 30, 0x7F7F7F}, {19, 30, kWhite}, {70, 30, kWhite}, {45, 9, kWhite}}},
      {"stops out of order",
       {{kWhiteStop, 1}, {kBlack, 0}},
       {0, 0},
       {1, 0},
       FALSE,
       {0, 0, 100, 100},
       {{0, 5, 0x000000}, {50, 5, 0x7F7F7F}}},
      {"three stops",
       {{kRed, 0}, {kGreen, 0.5}, {kBlue, 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {0, 0, 100, 100},
       {{25, 0, 0x7F7F00}, {50, 0, 0x00FF00}, {75, 0, 0x007F7F}}},
      {"alpha ignored (GDI+: stops of alpha 0 paint nothing)",
       {{RGB(255, 0, 0), 0}, {RGB(0, 0, 255), 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {0, 0, 100, 100},
       {{0, 0, 0xFF0000}, {50, 0, 0x7F007F}},
       {{0, 0, kWhite}, {50, 0, kWhite}}},
      {"empty rectangle: nothing",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {50, 50, 50, 90},
       {{50, 50, kWhite}}},
      {"30,100 wide, the middle visible",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {-15000, 0, 15100, 100},
       {{0, 0, 0x7F7F7F}, {50, 50, 0x7F7F7F}}},
      {"30,100 square, the middle visible",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {},
       {},
       FALSE,
       {-15000, -15000, 15100, 15100},
       {{50, 50, 0x7F7F7F}}},
      {"wider than the int range",
       {{kBlack, 0}, {kWhiteStop, 1}},
       {0, 0},
       {1, 0},
       FALSE,
       {-2000000000, 0, 2000000000, 100},
       {{50, 0, 0x7F7F7F}}},
  };
  return rows;
}

// Draws every row on its own surface and reads back the samples. GDI has to match to the bit,
// since its gradient is computed by the documented rule; GDI+ only has to come within its rounding
// slack.
TEST_P(MarkupRender, GradientFillsAsDocumented) {
  for (const GradientRow& row : GradientRows()) {
    SCOPED_TRACE(row.name);
    Surface surface(100, 100);
    // The pointers handed over point into the row's vectors, which live in the static table and so
    // outlast the brush.
    CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pBrush(
        MakeGradient(m_pContext, row.stops, row.start.empty() ? nullptr : row.start.data(),
                     row.end.empty() ? nullptr : row.end.data(), row.bAbsolute));
    {
      // The inner block ends the drawing context before the pixels are read, so anything it still
      // holds back is on the surface by then.
      auto dc = DrawingOn(surface);
      dc->FillRectangle(row.rc, pBrush);
    }
    if (GetParam() == Backend::Gdi) {
      // Compared as hex strings so that a failure prints colours as they are written in the table
      // instead of decimal numbers.
      for (const Sample& sample : row.samples)
        EXPECT_EQ(Hex(sample.dwRgb), Hex(surface.Pixel(sample.x, sample.y))) << sample.x << "," << sample.y;
    } else {
      // A row without GDI+ samples falls back to the common ones. The Absolute row and the row
      // with stops of alpha 0 bring their own, because there the back ends differ by far more than
      // the slack.
      for (const Sample& sample : row.gdiPlusSamples.empty() ? row.samples : row.gdiPlusSamples)
        EXPECT_TRUE(CloseTo(sample.dwRgb, surface.Pixel(sample.x, sample.y), kGdiPlusColorSlack))
            << sample.x << "," << sample.y << ": " << Hex(sample.dwRgb) << " drawn " << Hex(surface.Pixel(sample.x, sample.y));
    }
    // The row's index, found by pointer arithmetic, names the picture. This works only because the
    // loop takes rows by reference; a copy would have an address outside the vector.
    surface.SaveForViewing(Picture(("gradient_" + std::to_string(&row - GradientRows().data())).c_str()).c_str());
  }
}

TEST_P(MarkupRender, GradientStaysInsideTheClip) {
  Surface surface(100, 100);
  const double start[] = {0, 0}, end[] = {1, 0};
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pBrush(
      MakeGradient(m_pContext, {{kBlack, 0}, {kWhiteStop, 1}}, start, end));
  auto dc = DrawingOn(surface);
  // The clip takes in pixels 30 to 59 both ways. The checks below read the first pixel outside it
  // on the left, right and top.
  dc->IntersectClipRect(RECT{30, 30, 60, 60});
  // A frame as the border draws it: the bands' gradients run over the band.
  CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(100));
  dc->DrawFrame(RECT{0, 0, 100, 100}, pBrush, pThickness);
  // The clip must not shift or squeeze the gradient: x = 50 still shows the middle of the full 0
  // to 100 run. Were it stretched over the clip instead, 50 would lie two thirds along, near 0xAA.
  // On GDI the slack is 0, so the match is exact.
  EXPECT_TRUE(CloseTo(0x7F7F7F, surface.Pixel(50, 50), GetParam() == Backend::Gdi ? 0 : kGdiPlusColorSlack))
      << Hex(surface.Pixel(50, 50));
  EXPECT_EQ(Hex(kWhite), Hex(surface.Pixel(29, 50)));
  EXPECT_EQ(Hex(kWhite), Hex(surface.Pixel(60, 50)));
  EXPECT_EQ(Hex(kWhite), Hex(surface.Pixel(50, 29)));
}

// ---- shapes --------------------------------------------------------------------------

TEST_P(MarkupRender, FloatPolygonDrawsThroughTheIntegerPositions) {
  // The comparison relies on the drawing context passing whole positions to the device context,
  // which holds for GDI alone.
  if (GetParam() != Backend::Gdi) GTEST_SKIP() << "GDI+ draws the float positions themselves";
  const Gdiplus::PointF floats[] = {{10.5f, 20.25f}, {30.0f, 40.0f}, {50.0f, 20.75f}};
  const POINT truncated[] = {{10, 20}, {30, 40}, {50, 20}};
  const POINT rounded[] = {{11, 20}, {30, 40}, {51, 21}};
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pFill(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pPen(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 1;
  stroke.pBrush = pPen;

  Surface fromFloats(64, 64), fromTruncated(64, 64), fromRounded(64, 64);
  // This call goes through the drawing context's float overload, while the next two hand integer
  // points directly to the device context. Equal pictures therefore show which conversion the
  // float overload makes: 10.5 becomes 10 and 20.75 becomes 20.
  DrawingOn(fromFloats)->Polygon(floats, 3, &stroke, pFill);
  DrawingOn(fromTruncated)->GetDeviceContext()->Polygon(truncated, 3, &stroke, pFill);
  DrawingOn(fromRounded)->GetDeviceContext()->Polygon(rounded, 3, &stroke, pFill);
  fromFloats.SaveForViewing(Picture("polygon").c_str());
  // Two blank surfaces would also count as the same, so the polygon must first be seen to have
  // painted something.
  EXPECT_GT(fromFloats.CountPainted(), 100);
  EXPECT_TRUE(fromFloats.SameAs(fromTruncated));
  // A slightly different triangle must give a different picture, or the equality above would prove
  // nothing.
  EXPECT_FALSE(fromFloats.SameAs(fromRounded));
}

TEST_P(MarkupRender, FigureClosedOnABezierEndIsClosed) {
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pPen(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 1;
  stroke.pBrush = pPen;
  for (BOOL bClose : {TRUE, FALSE}) {
    SCOPED_TRACE(bClose ? "closed" : "open");
    CKTPMarkupPathDataBuilder builder;
    builder.StartFigure(10, 10);
    // The curve starts and ends at x = 10 and bulges right, to x = 47.5 halfway along. Nothing but
    // a closing line can therefore paint (10, 35), midway between the end points, and that one
    // pixel tells closed from open.
    builder.BezierTo(60, 10, 60, 60, 10, 60);
    if (bClose) builder.CloseFigure();
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(builder.CreatePathData());
    Surface surface(70, 70);
    DrawingOn(surface)->DrawPath(pPath, &stroke, nullptr);
    surface.SaveForViewing(Picture(bClose ? "bezier_closed" : "bezier_open").c_str());
    // The closing line runs down x = 10 from the curve's end to its start.
    EXPECT_EQ(bClose ? 0x000000u : kWhite, surface.Pixel(10, 35));
    // The start is painted either way; this rules out a white (10, 35) that comes from nothing
    // having been drawn.
    EXPECT_EQ(0x000000u, surface.Pixel(10, 10));
  }
}

TEST_P(MarkupRender, PathsFillWithTheirBrushAndSkipWhatIsMissing) {
  CKTPMarkupPathDataBuilder builder;
  builder.StartFigure(10, 10);
  builder.LineTo(50, 10);
  builder.LineTo(50, 50);
  builder.LineTo(10, 50);
  builder.CloseFigure();
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(builder.CreatePathData());
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pRed(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  // A default stroke has neither a brush nor a thickness, so passing it must have the same effect
  // as passing no stroke: the fill alone shows.
  const CKTPMarkupStrokeStyle noStroke;
  {
    Surface surface(64, 64);
    DrawingOn(surface)->DrawPath(pPath, &noStroke, pRed);
    EXPECT_EQ(0xFF0000u, surface.Pixel(30, 30));
  }
  {
    Surface surface(64, 64);
    auto dc = DrawingOn(surface);
    // Three ways to have nothing to draw share one surface: a path with neither stroke nor fill,
    // path data without points, and no path at all. None may paint or fail.
    dc->DrawPath(pPath, nullptr, nullptr);
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pEmpty(new CKTPMarkupPathData());
    dc->DrawPath(pEmpty, nullptr, pRed);
    dc->DrawPath(nullptr, nullptr, pRed);
    EXPECT_EQ(0, surface.CountPainted());
  }
  // Path data from arrays that end inside a Bezier draws what is complete.
  {
    const MARKUP_POINTF points[] = {{10, 10}, {50, 10}, {50, 50}, {20, 20}, {30, 30}};
    // A start, two line points, then only two of the three points a Bezier needs. What is complete
    // is the triangle (10, 10), (50, 10), (50, 50), and (45, 20) lies well inside it. Reading a
    // third Bezier point would run past both arrays.
    const BYTE types[] = {0, 1, 1, 3, 3};
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pShort(new CKTPMarkupPathData(points, types, 5));
    Surface surface(64, 64);
    DrawingOn(surface)->DrawPath(pShort, nullptr, pRed);
    EXPECT_EQ(0xFF0000u, surface.Pixel(45, 20));
  }
}

// ---- shapes reaching far past the clip box -------------------------------------------

// How many pixels of either surface have no pixel of their colour in the
// other within nReach pixels.
int CountFartherThan(const Surface& a, const Surface& b, int nReach) {
  // Counts one direction only: pixels of the first surface whose exact colour is not found in the
  // square around the same place in the second. With nReach 1 that square is 3 x 3, cut off at the
  // surface's edges. The search stops at the first match through bFound in both loop conditions.
  auto misses = [nReach](const Surface& from, const Surface& in) {
    int n = 0;
    for (int y = 0; y < from.Height(); ++y)
      for (int x = 0; x < from.Width(); ++x) {
        bool bFound = false;
        for (int v = std::max(0, y - nReach); v <= std::min(in.Height() - 1, y + nReach) && !bFound; ++v)
          for (int u = std::max(0, x - nReach); u <= std::min(in.Width() - 1, x + nReach) && !bFound; ++u)
            bFound = in.Pixel(u, v) == from.Pixel(x, y);
        n += !bFound;
      }
    return n;
  };
  // Both directions are needed. A stray one-pixel line in a has no match in b, but b's white
  // pixels still find white beside that line in a, so looking from b alone would report nothing.
  return misses(a, b) + misses(b, a);
}

// Shapes reaching 80,000 to 200,000 pixels past the surface are cut down to
// the visible area before GDI sees them; what shows is what GDI draws from
// the whole shape, give or take a pixel where a cut point rounds to the grid
// (and two where GDI flattens a huge Bezier more coarsely than the cut).
TEST_P(MarkupRender, FarReachingShapesShowWhatGdiDrawsOfThemWhole) {
  if (GetParam() != Backend::Gdi) GTEST_SKIP() << "compared with GDI's own drawing";
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pRed(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlack(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 3;
  stroke.pBrush = pBlack;
  // One corner lies 150,000 pixels to the right, so two long edges cross the surface and their
  // slopes are what a careless cut would change.
  const POINT triangle[] = {{10, 10}, {150000, 60}, {20, 90}};
  // Both ends are far outside and y = x + 50 throughout, so the line enters the surface at (0, 50)
  // and leaves it at the bottom near x = 50.
  const POINT crossing[] = {{-150000, -149950}, {150000, 150050}};
  const MARKUP_POINTF bezier[] = {{10, 10}, {80000, 0}, {-80000, 100}, {90, 90}};
  // The same figure the reference builds with MoveToEx, PolyBezierTo and CloseFigure; the 0x80 bit
  // on the last point closes it.
  const BYTE bezierTypes[] = {0, 3, 3, 0x83};
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pBezier(new CKTPMarkupPathData(bezier, bezierTypes, 4));
  // A circle of radius 100,000 around (-99950, 50). Its right edge crosses the surface near x =
  // 50, almost as a straight vertical line, with the fill on the left and white on the right.
  const RECT ellipse = {-199950, -99950, 50, 100050};

  // Pairs the toolkit's drawing of a shape with raw GDI calls for the same shape. The lambdas
  // capture the test's locals by reference, so the rows must not outlive this test body.
  struct Row {
    const char* name;
    std::function<void(CKTPMarkupDrawingContext&)> guarded;
    std::function<void(HDC)> whole;
    // How far, in pixels, a colour may be displaced between the two pictures; passed to
    // CountFartherThan.
    int nReach;
  } rows[] = {
      {"triangle", [&](CKTPMarkupDrawingContext& dc) { dc.GetDeviceContext()->Polygon(triangle, 3, &stroke, pRed); },
       [&](HDC h) { ::Polygon(h, triangle, 3); }, 1},
      {"line", [&](CKTPMarkupDrawingContext& dc) { dc.GetDeviceContext()->Polyline(crossing, 2, &stroke); },
       [&](HDC h) { ::Polyline(h, crossing, 2); }, 1},
      {"bezier", [&](CKTPMarkupDrawingContext& dc) { dc.DrawPath(pBezier, &stroke, pRed); },
       [&](HDC h) {
         // PolyBezierTo starts from the current position, so the first point goes to MoveToEx and
         // only the three after it are passed on. The path bracket is what lets the curve be
         // filled as well as stroked.
         const POINT points[] = {{10, 10}, {80000, 0}, {-80000, 100}, {90, 90}};
         ::BeginPath(h);
         ::MoveToEx(h, 10, 10, nullptr);
         ::PolyBezierTo(h, points + 1, 3);
         ::CloseFigure(h);
         ::EndPath(h);
         ::StrokeAndFillPath(h);
       },
       2},
      {"ellipse", [&](CKTPMarkupDrawingContext& dc) { dc.DrawEllipse(ellipse, &stroke, pRed); },
       [&](HDC h) { ::Ellipse(h, ellipse.left, ellipse.top, ellipse.right, ellipse.bottom); }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Surface guarded(100, 100), whole(100, 100);
    {
      auto dc = DrawingOn(guarded);
      row.guarded(*dc);
    }
    // Pen and brush repeat the stroke and fill used on the guarded side: 3 wide, black, over red.
    // They are selected out again before being deleted, because a GDI object must not be deleted
    // while a DC holds it.
    HPEN hPen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ hOldPen = ::SelectObject(whole.Get(), hPen);
    HGDIOBJ hOldBrush = ::SelectObject(whole.Get(), hBrush);
    row.whole(whole.Get());
    ::SelectObject(whole.Get(), hOldPen);
    ::SelectObject(whole.Get(), hOldBrush);
    ::DeleteObject(hPen);
    ::DeleteObject(hBrush);
    guarded.SaveForViewing(Picture((std::string("far_") + row.name).c_str()).c_str());
    whole.SaveForViewing(Picture((std::string("far_whole_") + row.name).c_str()).c_str());
    // Checks the reference itself: if GDI had drawn nothing, a blank guarded surface would agree
    // with it.
    EXPECT_GT(whole.CountPainted(), 100);
    EXPECT_EQ(0, CountFartherThan(guarded, whole, row.nReach));
  }
}

// Past 2^27 GDI draws nothing at all; cut down, the visible part shows.
TEST_P(MarkupRender, ShapesBeyondGdisCoordinateRangeStillShowTheirVisiblePart) {
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlack(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 3;
  stroke.pBrush = pBlack;
  Surface surface(100, 100);
  // These values are far outside int as well, where converting a float is undefined. The cut to
  // the visible area therefore has to happen in floating point, before positions become integers.
  const Gdiplus::PointF line[] = {{-3.0e30f, 50.0f}, {3.0e30f, 50.0f}};
  const Gdiplus::PointF band[] = {{-1.0e20f, 10.0f}, {1.0e20f, 10.0f}, {1.0e20f, 20.0f}, {-1.0e20f, 20.0f}};
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pRed(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  {
    auto dc = DrawingOn(surface);
    dc->Polyline(line, 2, &stroke);
    dc->Polygon(band, 4, nullptr, pRed);
  }
  // The first and last columns are read along with the middle, so a shape cut a little short of
  // either edge fails. The stroke is centred on y = 50, and y = 15 is the middle of the band.
  for (int x : {0, 50, 99}) {
    EXPECT_EQ(0x000000u, surface.Pixel(x, 50)) << x;
    EXPECT_EQ(0xFF0000u, surface.Pixel(x, 15)) << x;
  }
  // Between the band, which ends at 20, and the line at 50 nothing may be painted: the cut must
  // not add area of its own.
  EXPECT_EQ(kWhite, surface.Pixel(50, 30));
}

// ---- clip -----------------------------------------------------------------------------

TEST_P(MarkupRender, ClipRegionRoundTrips) {
  Surface surface(100, 100);
  auto dc = DrawingOn(surface);
  EXPECT_EQ((RECT{0, 0, 100, 100}).right, dc->GetClipBox().right);

  // No clip at first: the saved value says so (on GDI+ it is the Graphics'
  // endless clip region), and restoring it removes any clip set in between.
  const KTPMarkupClipRegion none = dc->GetClipRegion();
  if (GetParam() == Backend::Gdi) {
    EXPECT_EQ(KTPMarkupNoClipRegion(), none);
  } else {
    // So a caller cannot test the saved value against the no-clip marker to learn whether a GDI+
    // clip was set; it can only hand the value back to SelectClipRegion.
    EXPECT_NE(nullptr, none);
    EXPECT_NE(KTPMarkupNoClipRegion(), none);
  }
  dc->IntersectClipRect(RECT{0, 0, 10, 10});
  EXPECT_EQ(10, dc->GetClipBox().right);
  dc->SelectClipRegion(none);
  EXPECT_EQ(100, dc->GetClipBox().right);
  // The clip box is a stored value, so the box alone does not show that the target's clip is gone.
  // Painting (50, 50), outside the 10 x 10 clip set before, does.
  dc->FillSolidRect(RECT{0, 0, 100, 100}, RGB(0, 0, 255));
  EXPECT_EQ(0x0000FFu, surface.Pixel(50, 50));

  // A clip is saved as a region and comes back.
  dc->IntersectClipRect(RECT{10, 10, 60, 60});
  const KTPMarkupClipRegion saved = dc->GetClipRegion();
  // These are assertions that stop the test: selecting null leaves the clip alone and the marker
  // removes it, so with either value the restore below would say nothing about regions.
  ASSERT_NE(nullptr, saved);
  ASSERT_NE(KTPMarkupNoClipRegion(), saved);
  // Clips only ever narrow through IntersectClipRect. Getting back from 20..30 to 10..60 is
  // possible only by selecting the saved region.
  dc->IntersectClipRect(RECT{20, 20, 30, 30});
  EXPECT_EQ(30, dc->GetClipBox().right);
  // NULL leaves the clip and the stored box as they are.
  dc->SelectClipRegion(nullptr);
  EXPECT_EQ(30, dc->GetClipBox().right);
  dc->SelectClipRegion(saved);
  const RECT box = dc->GetClipBox();
  EXPECT_EQ(10, box.left);
  EXPECT_EQ(10, box.top);
  EXPECT_EQ(60, box.right);
  EXPECT_EQ(60, box.bottom);
}

TEST_P(MarkupRender, ViewportOffsetMovesDrawingAndTheClipBox) {
  Surface surface(100, 100);
  auto dc = DrawingOn(surface);
  dc->OffsetViewport(POINT{20, 30});
  // The clip box is in logical coordinates. Once the origin has moved to device pixel (20, 30),
  // the surface's top left corner is at (-20, -30) although the clip itself has not moved.
  EXPECT_EQ(-20, dc->GetClipBox().left);
  EXPECT_EQ(-30, dc->GetClipBox().top);
  // The rectangle lands on device pixels 20 to 29 across and 30 to 39 down; the checks take its
  // first and last pixel and one just outside at each end.
  dc->FillSolidRect(RECT{0, 0, 10, 10}, RGB(255, 0, 0));
  EXPECT_EQ(0xFF0000u, surface.Pixel(20, 30));
  EXPECT_EQ(0xFF0000u, surface.Pixel(29, 39));
  EXPECT_EQ(kWhite, surface.Pixel(19, 30));
  EXPECT_EQ(kWhite, surface.Pixel(30, 40));
}

// The offset is in logical units: with the window twice the viewport, a
// move of (20, 30) moves the origin by (10, 15) device pixels. GDI+ draws in
// pixels whatever the DC's mapping (its extents count as 1), and moves the
// DC's origin for plain GDI drawing by the pixels it moved its own.
TEST_P(MarkupRender, ViewportOffsetFollowsTheDcsMapping) {
  Surface surface(100, 100);
  ::SetMapMode(surface.Get(), MM_ANISOTROPIC);
  ::SetWindowExtEx(surface.Get(), 2, -2, nullptr);
  ::SetViewportExtEx(surface.Get(), 1, -1, nullptr);
  const bool bGdi = GetParam() == Backend::Gdi;
  {
    auto dc = DrawingOn(surface);
    // The vertical extents were set as -2 and -1 but are expected as 2 and 1: only their size is
    // reported, not their sign.
    EXPECT_EQ(bGdi ? 2 : 1, dc->GetDeviceContext()->GetWindowExtent().cy);
    EXPECT_EQ(1, dc->GetDeviceContext()->GetViewportExtent().cy);
    dc->OffsetViewport(POINT{20, 30});
    POINT ptOrigin = {};
    ::GetViewportOrgEx(surface.Get(), &ptOrigin);
    // Read while the drawing context is still alive. On GDI the offset is scaled by viewport over
    // window extent, 20 * 1 / 2 = 10 and 30 * 1 / 2 = 15; on GDI+ the offset is already in pixels
    // and is taken as it is.
    EXPECT_EQ(bGdi ? 10 : 20, ptOrigin.x);
    EXPECT_EQ(bGdi ? 15 : 30, ptOrigin.y);
  }
  ::SetMapMode(surface.Get(), MM_TEXT);
}

// ---- frames and fills -------------------------------------------------------------------

TEST_P(MarkupRender, RoundedFrameIsAsWideAsItsLeftThicknessAllRound) {
  Surface surface(100, 100);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlue(new CKTPMarkupSolidColorBrush(RGB(0, 0, 255)));
  // Left is 4 and the other sides are 1. With rounded corners the left value counts for the whole
  // ring, so the top band covers rows 10 to 13 instead of row 10 alone.
  CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(4, 1, 1, 1));
  const CKTPMarkupCornerRadii radii(10.0);
  DrawingOn(surface)->DrawFrame(RECT{10, 10, 90, 90}, pBlue, pThickness, &radii);
  surface.SaveForViewing(Picture("round_frame").c_str());
  // Four pixels per side: the last one outside, the first and last of the band, and the first one
  // inside. Pixel (10, 10) is about 14 pixels from the centre of its corner arc at (20, 20),
  // beyond the radius of 10, so it stays white.
  const struct {
    int x, y;
    DWORD dwRgb;
  } samples[] = {
      {50, 9, kWhite},  {50, 10, 0x0000FF}, {50, 13, 0x0000FF}, {50, 14, kWhite},  // top
      {9, 50, kWhite},  {10, 50, 0x0000FF}, {13, 50, 0x0000FF}, {14, 50, kWhite},  // left
      {90, 50, kWhite}, {89, 50, 0x0000FF}, {86, 50, 0x0000FF}, {85, 50, kWhite},  // right
      {50, 90, kWhite}, {50, 89, 0x0000FF}, {50, 86, 0x0000FF}, {50, 85, kWhite},  // bottom
      {10, 10, kWhite}, {89, 89, kWhite},   {50, 50, kWhite},                      // corners cut, inside empty
  };
  for (const auto& sample : samples)
    EXPECT_EQ(Hex(sample.dwRgb), Hex(surface.Pixel(sample.x, sample.y))) << sample.x << "," << sample.y;
}

TEST_P(MarkupRender, SquareFrameGivesEachSideItsThickness) {
  Surface surface(100, 100);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlue(new CKTPMarkupSolidColorBrush(RGB(0, 0, 255)));
  // Left, top, right, bottom. A side of 0 and a negative side both draw nothing, and a negative
  // one must not paint outward or inward either.
  CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(4, 1, 0, -3));
  DrawingOn(surface)->DrawFrame(RECT{10, 10, 90, 90}, pBlue, pThickness);
  EXPECT_EQ(0x0000FFu, surface.Pixel(13, 50));
  EXPECT_EQ(kWhite, surface.Pixel(14, 50));
  EXPECT_EQ(0x0000FFu, surface.Pixel(50, 10));
  EXPECT_EQ(kWhite, surface.Pixel(50, 11));
  EXPECT_EQ(kWhite, surface.Pixel(89, 50));
  EXPECT_EQ(kWhite, surface.Pixel(50, 89));
}

TEST_P(MarkupRender, MissingThicknessBrushOrStrokeDrawsNothing) {
  Surface surface(64, 64);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlue(new CKTPMarkupSolidColorBrush(RGB(0, 0, 255)));
  CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(4));
  const CKTPMarkupCornerRadii radii(5.0);
  // Has a brush, but its thickness stays at the default 0 until the end of the test, where that
  // alone is changed.
  CKTPMarkupStrokeStyle thin;
  thin.pBrush = pBlue;
  auto dc = DrawingOn(surface);
  dc->DrawFrame(RECT{0, 0, 64, 64}, nullptr, pThickness);
  dc->DrawFrame(RECT{0, 0, 64, 64}, pBlue, nullptr);
  dc->DrawFrame(RECT{0, 0, 64, 64}, nullptr, pThickness, &radii);
  dc->DrawFrame(RECT{0, 0, 64, 64}, pBlue, nullptr, &radii);
  dc->FillRectangle(RECT{0, 0, 64, 64}, nullptr);
  dc->FillRectangle(RECT{0, 0, 64, 64}, nullptr, &radii);
  dc->DrawRectangle(RECT{0, 0, 64, 64}, nullptr);
  dc->DrawLine(0, 0, 63, 63, &thin);  // thickness 0
  dc->DrawLine(0, 0, 63, 63, nullptr);
  dc->DrawEllipse(RECT{0, 0, 64, 64}, nullptr, nullptr);
  // A gradient without stops has no colour to give; it must count as a missing brush rather than
  // be read at its first stop.
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pNoStops(MakeGradient(m_pContext, {}, nullptr, nullptr));
  dc->FillRectangle(RECT{0, 0, 64, 64}, pNoStops);
  // One count covers all the calls above. If it fails, take the calls out one at a time to find
  // the one that painted.
  EXPECT_EQ(0, surface.CountPainted());
  // The same stroke on the same drawing context now draws, which shows that it was the thickness
  // that kept the line away.
  thin.nThickness = 1;
  dc->DrawLine(0, 0, 63, 63, &thin);
  EXPECT_EQ(0x0000FFu, surface.Pixel(30, 30));
}

// FillSolidRect is opaque on both back ends; a brush's alpha only GDI
// ignores (GDI+ blends half-transparent red over the green).
TEST_P(MarkupRender, FillsAreOpaqueWhateverTheAlpha) {
  Surface surface(64, 64);
  surface.Clear(0x00FF00);
  auto dc = DrawingOn(surface);
  // FillSolidRect takes a COLORREF, with blue in the third byte, so this value shows up as pixel
  // 0x0000FF, with nothing of the green left in it.
  dc->FillSolidRect(RECT{0, 0, 32, 64}, 0x80FF0000);  // alpha 0x80, blue
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pHalfRed(new CKTPMarkupSolidColorBrush(0x80, RGB(255, 0, 0)));
  dc->FillRectangle(RECT{32, 0, 64, 64}, pHalfRed);
  EXPECT_EQ(Hex(0x0000FF), Hex(surface.Pixel(10, 10)));
  // On GDI+ half-transparent red over green gives 255 * 128 / 255 = 128 red and the remaining 127
  // green, hence 0x807F00 with one step allowed for rounding.
  if (GetParam() == Backend::Gdi)
    EXPECT_EQ(Hex(0xFF0000), Hex(surface.Pixel(50, 10)));
  else
    EXPECT_TRUE(CloseTo(0x807F00, surface.Pixel(50, 10), 1)) << Hex(surface.Pixel(50, 10));
}

TEST_P(MarkupRender, RectangleFrameIsOnePixelAt96DpiScaled) {
  for (int nDpi : {96, 144}) {
    SCOPED_TRACE(nDpi);
    m_pContext->EnableDpiScaling(TRUE, nullptr);
    // Set before the drawing context is made. The context is shared by both passes, so the second
    // call has to replace the 96 dpi of the first.
    m_pContext->GetDpi()->Init(nDpi, nDpi, TRUE);
    Surface surface(64, 64);
    CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlue(new CKTPMarkupSolidColorBrush(RGB(0, 0, 255)));
    DrawingOn(surface)->DrawRectangle(RECT{10, 10, 50, 50}, pBlue);
    // At 144 dpi one unit is 1.5 pixels, drawn as 2. The top edge then covers rows 10 and 11 and
    // the right edge columns 48 and 49; at 96 dpi only row 10 and column 49.
    const int nWidth = nDpi == 96 ? 1 : 2;
    EXPECT_EQ(0x0000FFu, surface.Pixel(30, 10 + nWidth - 1));
    EXPECT_EQ(kWhite, surface.Pixel(30, 10 + nWidth));
    EXPECT_EQ(0x0000FFu, surface.Pixel(50 - nWidth, 30));
    EXPECT_EQ(kWhite, surface.Pixel(50 - nWidth - 1, 30));
  }
}

// ---- text and fonts -------------------------------------------------------------------

CKTPMarkupFont* GuiFont(CKTPMarkupContext* pContext, int nHeight = -16) {
  // Starts from the system's GUI font and changes height and quality. A negative height asks for
  // the character height rather than the cell height. Without anti-aliasing there are no half-tone
  // fringes, which keeps the painted columns WordStarts looks for well defined.
  LOGFONTW lf = {};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfHeight = nHeight;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  return pContext->GetFont(lf);
}

TEST_P(MarkupRender, FontIsHeldWhileSelectedAndTheDcGetsItsOwnBack) {
  Surface surface(10, 10);
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(GuiFont(m_pContext));
  ASSERT_NE(nullptr, pFont->GetSafeHandle());
  const HGDIOBJ hOriginal = ::GetCurrentObject(surface.Get(), OBJ_FONT);
  // The count is taken after the auto pointer has its reference, so the test compares against it
  // instead of assuming a fixed number.
  const DWORD nRefs = RefsOf(pFont);
  {
    auto dc = DrawingOn(surface);
    dc->SetFont(pFont);
    EXPECT_EQ(nRefs + 1, RefsOf(pFont));
    // Selecting the font already in use must not take a second reference, since the drawing
    // context gives back only one at the end.
    dc->SetFont(pFont);
    EXPECT_EQ(nRefs + 1, RefsOf(pFont));
    EXPECT_EQ(pFont.Get(), dc->GetFont());
    if (GetParam() == Backend::Gdi) {
      EXPECT_EQ(pFont->GetSafeHandle(), ::GetCurrentObject(surface.Get(), OBJ_FONT));
    }
  }
  EXPECT_EQ(nRefs, RefsOf(pFont));
  // The DC outlives the drawing context and must not be left holding a font that may be deleted
  // after it, so the font it came with has to be selected again.
  EXPECT_EQ(hOriginal, ::GetCurrentObject(surface.Get(), OBJ_FONT));
}

TEST_P(MarkupRender, MeasuresTextAndReadsFontMetrics) {
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(GuiFont(m_pContext));
  // The measuring drawing context has a DC of its own.
  CKTPMarkupDrawingContext dc(m_pContext);
  dc.SetFont(pFont);
  const SIZE sz = dc.GetTextExtent(L"Markup", 6);
  EXPECT_GT(sz.cx, 10);
  EXPECT_GE(sz.cy, 14);
  Gdiplus::SizeF szf;
  dc.MeasureString(L"Markup", 6, &szf);
  // Both measuring calls must agree on the width, on GDI+ too; otherwise layout and drawing could
  // disagree about where a text ends.
  EXPECT_EQ(static_cast<float>(sz.cx), szf.Width);
  int metrics[2] = {};
  EXPECT_TRUE(dc.GetFontMetrics(pFont, metrics));
  EXPECT_GT(metrics[0], 0);
  EXPECT_GE(metrics[1], 0);
  // A missing font or missing output array is reported by the return value, so callers need no
  // check of their own.
  EXPECT_FALSE(dc.GetFontMetrics(nullptr, metrics));
  EXPECT_FALSE(dc.GetFontMetrics(pFont, nullptr));
}

// The columns where a word begins: painted after at least six blank
// columns (the first painted column included).
std::vector<int> WordStarts(const Surface& surface) {
  std::vector<int> starts;
  // Starts at the threshold so that a word in column 0 counts. With columns 5 to 8, 11 and 21
  // painted, the result is 5 and 21: only two blank columns precede 11, which makes it a gap
  // between letters, while nine precede 21.
  int nBlank = 6;
  for (int x = 0; x < surface.Width(); ++x) {
    bool bPainted = false;
    for (int y = 0; y < surface.Height() && !bPainted; ++y) bPainted = surface.Pixel(x, y) != kWhite;
    if (bPainted && nBlank >= 6) starts.push_back(x);
    nBlank = bPainted ? 0 : nBlank + 1;
  }
  return starts;
}

// Measured on a separate attribute DC, a line of text puts each word where
// the attribute DC's extents put it: the break characters (spaces, leading
// and doubled ones included) end every word where the attribute DC's extent
// of the text so far ends it. (Wine's ExtTextOut without advances places
// the words of such a line a few pixels short of its own extents, so the
// line drawn in place is no reference; the extents are.)
TEST_P(MarkupRender, TextMeasuredApartPlacesWordsByTheAttributeExtents) {
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(GuiFont(m_pContext));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlack(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  // Three spaces between words keep their gaps above the six blank columns WordStarts asks for.
  // The words begin at characters 2, 9, 18 and 27; the loop below lists these numbers, so a change
  // to the text must change them too.
  const std::wstring text = L"  Wide   words,   narrow   ij!";
  const RECT rc = {5, 5, 235, 30};
  Surface apart(240, 40);
  // A memory DC used only for measuring. The font is selected into it by hand further down, after
  // the drawing context that used it is gone.
  HDC hAttrib = ::CreateCompatibleDC(nullptr);
  {
    auto dc = DrawingOn(apart, hAttrib);
    dc->SetFont(pFont);
    dc->SetTextColor(pBlack);
    dc->DrawTextLine(text.c_str(), static_cast<int>(text.size()), &rc);
  }
  apart.SaveForViewing(Picture("text_apart").c_str());

  // Where each word should begin: the extent of the text before it, plus
  // the word's own first painted column when drawn alone at 0.
  ::SelectObject(hAttrib, pFont->GetSafeHandle());
  std::vector<int> expected;
  for (size_t nWord : {2u, 9u, 18u, 27u}) {
    SIZE szPrefix = {};
    ::GetTextExtentPoint32W(hAttrib, text.c_str(), static_cast<int>(nWord), &szPrefix);
    // The last word has no space after it, so find returns npos and substr takes the rest of the
    // text.
    const size_t nEnd = text.find(L' ', nWord);
    const std::wstring word = text.substr(nWord, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - nWord);
    Surface alone(80, 40);
    {
      auto dc = DrawingOn(alone);
      dc->SetFont(pFont);
      dc->SetTextColor(pBlack);
      const RECT rcAlone = {0, 5, 80, 30};
      dc->DrawTextLine(word.c_str(), static_cast<int>(word.size()), &rcAlone);
    }
    // If the text before a word measured 48 pixels and the word drawn alone first painted column
    // 1, it is expected at 5 + 48 + 1 = 54. The last term allows for the blank columns a glyph may
    // have on its left. at(0) throws if the word painted nothing, instead of reading past an empty
    // vector.
    expected.push_back(rc.left + szPrefix.cx + WordStarts(alone).at(0));
  }
  ::DeleteDC(hAttrib);
  // Comparing whole vectors also checks the number of words: a split or merged word fails even if
  // the others are in place.
  EXPECT_EQ(expected, WordStarts(apart));
}

// ---- GDI specifics --------------------------------------------------------------------

TEST_P(MarkupRender, GdiIgnoresOpacityAndSmoothingAndOffersItsOwnDcAsDedicated) {
  if (GetParam() != Backend::Gdi) GTEST_SKIP() << "what GDI cannot do";
  Surface surface(64, 64);
  auto dc = DrawingOn(surface);
  EXPECT_EQ(1.0, dc->GetOpacity());
  // The value is kept and can be read back, yet the fill below still comes out as full red: on GDI
  // opacity is stored but has no effect.
  dc->SetOpacity(0.25);
  EXPECT_EQ(0.25, dc->GetOpacity());
  // Both calls return 0, so the 4 passed first does not come back from the second.
  EXPECT_EQ(0, dc->SetSmoothingMode(4));
  EXPECT_EQ(0, dc->SetSmoothingMode(0));
  // Callers have to expect null here: on GDI there is no matrix to work with.
  EXPECT_EQ(nullptr, dc->GetTransformationMatrix());
  dc->FillSolidRect(RECT{0, 0, 64, 64}, RGB(255, 0, 0));
  EXPECT_EQ(0xFF0000u, surface.Pixel(5, 5));

  // The caller owns the returned object. On GDI it hands out the target's DC with offsets of 0 and
  // no surface of its own, so drawing through it shows on the target directly. Code written for
  // both kinds still applies the offsets and calls Apply, as done here.
  std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(dc->GetDeviceContext()->CreateDedicatedDC(RECT{10, 20, 30, 40}));
  EXPECT_EQ(surface.Get(), pDedicated->GetDC());
  EXPECT_EQ(0, pDedicated->GetOffsetX());
  EXPECT_EQ(0, pDedicated->GetOffsetY());
  EXPECT_FALSE(pDedicated->HasOwnSurface());
  // Drawn where the rectangle is, in the target's own coordinates.
  RECT rc = {10, 20, 30, 40};
  ::OffsetRect(&rc, pDedicated->GetOffsetX(), pDedicated->GetOffsetY());
  HBRUSH hBlue = ::CreateSolidBrush(RGB(0, 0, 255));
  ::FillRect(pDedicated->GetDC(), &rc, hBlue);
  ::DeleteObject(hBlue);
  pDedicated->Apply();
  EXPECT_EQ(0x0000FFu, surface.Pixel(15, 25));
  EXPECT_EQ(0xFF0000u, surface.Pixel(5, 5));
}

TEST_P(MarkupRender, GdiFillsShapesWithTheGradientsFirstStop) {
  if (GetParam() != Backend::Gdi) GTEST_SKIP() << "GDI's approximation of gradients on shapes";
  Surface surface(64, 64);
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pGradient(
      MakeGradient(m_pContext, {{kGreen, 0}, {kBlue, 1}}, nullptr, nullptr));
  // The triangle covers x + y below 60, so (10, 10) is inside it and (47, 47), the centre of the
  // ellipse, is not. Each sample therefore belongs to one shape, and both must show plain green
  // with no blue mixed in.
  const Gdiplus::PointF triangle[] = {{0, 0}, {60, 0}, {0, 60}};
  auto dc = DrawingOn(surface);
  dc->Polygon(triangle, 3, nullptr, pGradient);
  dc->DrawEllipse(RECT{30, 30, 64, 64}, nullptr, pGradient);
  EXPECT_EQ(0x00FF00u, surface.Pixel(10, 10));
  EXPECT_EQ(0x00FF00u, surface.Pixel(47, 47));
}

// Each back end has its own instantiation, so its name stands at the front of the test names and a
// gtest filter can run one back end alone. googletest requires the names returned here to be
// unique within a suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gdi, MarkupRender, ::testing::Values(Backend::Gdi),
                         [](const ::testing::TestParamInfo<Backend>& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(GdiPlus, MarkupRender, ::testing::Values(Backend::GdiPlus),
                         [](const ::testing::TestParamInfo<Backend>& info) { return BackendName(info.param); });

// ---- the choice of back end -------------------------------------------------------------

// A mirrored DC is drawn through GDI whatever the context allows, and GDI
// mirrors the drawing with it.
TEST(MarkupRenderBackend, RightToLeftDcAlwaysDrawsThroughGdi) {
  // The context allows GDI+, so it is the DC's layout alone that leads to GDI in this test. The
  // layout is set before the drawing context is made, since the back end is chosen then.
  CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(MakeContext(Backend::GdiPlus));
  Surface surface(100, 20);
  ::SetLayout(surface.Get(), LAYOUT_RTL);
  EXPECT_FALSE(KTPMarkupShouldTryGdiPlus(pContext, surface.Get()));
  EXPECT_FALSE(KTPMarkupShouldTryGdiPlus(nullptr, surface.Get()));
  {
    CKTPMarkupDrawingContext dc(pContext, surface.Get());
    EXPECT_EQ(RUNTIME_CLASS(CKTPMarkupDeviceContext), dc.GetDeviceContext()->GetRuntimeClass());
    // Logical x runs from the right edge of a mirrored DC, so columns 0 to 9 land on the surface's
    // columns 90 to 99. Pixel 95 is red and pixel 5 stays white; without mirroring it would be the
    // other way round.
    dc.FillSolidRect(RECT{0, 0, 10, 20}, RGB(255, 0, 0));
  }
  surface.SaveForViewing("rtl_fill");
  EXPECT_EQ(0xFF0000u, surface.Pixel(95, 10));
  EXPECT_EQ(kWhite, surface.Pixel(5, 10));
}

TEST(MarkupRenderBackend, GdiPlusIsTriedOnlyWhereTheContextAllowsIt) {
  Surface surface(10, 10);
  CKTPMarkupAutoPtr<CKTPMarkupContext> pAllowing(MakeContext(Backend::GdiPlus));
  CKTPMarkupAutoPtr<CKTPMarkupContext> pForbidding(MakeContext(Backend::Gdi));
  EXPECT_TRUE(KTPMarkupShouldTryGdiPlus(pAllowing, surface.Get()));
  // No context counts as permission: with an ordinary left-to-right DC, GDI+ is tried.
  EXPECT_TRUE(KTPMarkupShouldTryGdiPlus(nullptr, surface.Get()));
  EXPECT_FALSE(KTPMarkupShouldTryGdiPlus(pForbidding, surface.Get()));
  // The function's answer is checked against what a drawing context really picks, so the two
  // cannot drift apart unnoticed for a context that forbids GDI+.
  CKTPMarkupDrawingContext dc(pForbidding, surface.Get());
  EXPECT_EQ(RUNTIME_CLASS(CKTPMarkupDeviceContext), dc.GetDeviceContext()->GetRuntimeClass());
}

}  // namespace

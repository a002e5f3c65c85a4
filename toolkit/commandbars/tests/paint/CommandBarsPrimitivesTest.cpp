// The drawing primitives in colour-table colours every look builds with,
// read back by pixel: filled and framed rectangles, lines, nested frames,
// the anti-aliased circle and the opaque fill for composited areas.
#include <gtest/gtest.h>

#include "CommandBarsFieldsKit.h"

using namespace fields_test;

TEST(CommandBarsPrimitives, RectangleFillsAndFramesOnlyWhereAsked) {
  LookHolder look;
  const COLORREF c13 = look->GetIndexedColor(13);
  const COLORREF c15 = look->GetIndexedColor(15);
  const COLORREF c16 = look->GetIndexedColor(16);
  ASSERT_NE(c15, c16);
  const CRect rc(2, 2, 12, 10);
  // (frame, fill) → the colour of the edge and of the inside.
  const struct {
    int nFrame, nFill;
    COLORREF clrEdge, clrInside;
  } rows[] = {
      {13, 13, c13, c13},       // the same colour: one fill, no frame of its own
      {-1, 15, c15, c15},       // fill only
      {16, 15, c16, c15},       // frame over the fill
      {16, -1, c16, kPaper},    // frame only
      {-1, -1, kPaper, kPaper}  // nothing
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "frame " << row.nFrame << ", fill " << row.nFill);
    Canvas canvas(14, 12);
    look->DrawRectangleIndexed(canvas.DC(), rc, row.nFrame, row.nFill);
    EXPECT_EQ(canvas.At(2, 2), row.clrEdge);
    EXPECT_EQ(canvas.At(11, 9), row.clrEdge);
    EXPECT_EQ(canvas.At(6, 2), row.clrEdge);
    EXPECT_EQ(canvas.At(6, 5), row.clrInside);
    EXPECT_EQ(canvas.Ink(CRect(0, 0, 14, 2)) + canvas.Ink(CRect(12, 0, 14, 12)) + canvas.Ink(CRect(0, 10, 14, 12)),
              0);
  }
}

TEST(CommandBarsPrimitives, StraightLinesLeaveOutTheirEndPoint) {
  LookHolder look;
  const struct {
    const char* name;
    int x0, y0, x1, y1, nIndex;
    CRect rcInk;
    COLORREF clr;
  } rows[] = {
      {"column", 4, 2, 4, 9, 16, CRect(4, 2, 5, 9), look->GetIndexedColor(16)},
      {"row", 1, 6, 11, 6, 20, CRect(1, 6, 11, 7), look->GetIndexedColor(20)},
      {"negative index is black", 3, 1, 3, 4, -5, CRect(3, 1, 4, 4), RGB(0, 0, 0)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(14, 12);
    look->DrawLineIndexed(canvas.DC(), row.x0, row.y0, row.x1, row.y1, row.nIndex);
    EXPECT_EQ(canvas.InkBox(), row.rcInk);
    EXPECT_EQ(canvas.Ink(), row.rcInk.Width() * row.rcInk.Height());
    EXPECT_EQ(canvas.At(row.rcInk.left, row.rcInk.top), row.clr);
  }

  // A slanted line goes through a pen and still leaves out the end point.
  Canvas canvas(14, 12);
  look->DrawLineIndexed(canvas.DC(), 1, 1, 8, 8, 16);
  EXPECT_EQ(canvas.At(1, 1), look->GetIndexedColor(16));
  EXPECT_EQ(canvas.At(7, 7), look->GetIndexedColor(16));
  EXPECT_EQ(canvas.At(8, 8), kPaper);
}

TEST(CommandBarsPrimitives, FrameRectNestsInnerFramesInsideTheOuter) {
  const COLORREF clrOuter = RGB(200, 0, 0);
  const COLORREF clrInner = RGB(0, 0, 200);
  Canvas canvas(20, 20);
  CKTPPaintManager::DrawFrameRect(canvas.DC(), CRect(2, 2, 18, 18), 3, clrOuter, clrInner);
  EXPECT_EQ(canvas.At(2, 2), clrOuter) << "the outer frame lies on the rectangle, over the first inner one";
  EXPECT_EQ(canvas.At(3, 10), clrInner);
  EXPECT_EQ(canvas.At(4, 10), clrInner);
  EXPECT_EQ(canvas.At(5, 10), kPaper);
  EXPECT_EQ(canvas.At(15, 15), clrInner);

  Canvas same(20, 20);
  CKTPPaintManager::DrawFrameRect(same.DC(), CRect(2, 2, 18, 18), 1, clrInner, clrInner);
  EXPECT_EQ(same.Ink(), 4 * 15);
}

TEST(CommandBarsPrimitives, AntialiasedCircleOnlyInASquare) {
  const COLORREF clrRim = RGB(0, 0, 0);
  const COLORREF clrFill = RGB(255, 255, 255);
  Canvas oblong(20, 20);
  CKTPPaintManager::DrawAntialiasedCircle(oblong.DC(), 2, 2, 12, 13, clrRim, clrFill);
  EXPECT_EQ(oblong.Ink(), 0);

  Canvas square(20, 20);
  CKTPPaintManager::DrawAntialiasedCircle(square.DC(), 2, 2, 13, 13, clrRim, clrFill);
  EXPECT_EQ(square.At(7, 7), clrFill) << "centre";
  EXPECT_EQ(square.At(2, 2), kPaper) << "corner, beyond the rim";
  // On the rim (d = R exactly at (7, 2.25) lies between rows): the pixel at
  // the top of the circle mixes rim and paper.
  const COLORREF top = square.At(7, 2);
  EXPECT_NE(top, kPaper);
  EXPECT_NE(top, clrFill);
  EXPECT_EQ(square.InkBox(), CRect(2, 2, 13, 13));
}

TEST(CommandBarsPrimitives, OpaqueFillSetsTheAlphaBytes) {
  Canvas canvas(10, 10);
  ASSERT_EQ(canvas.AlphaAt(5, 5), 0);
  const CRect rc(2, 3, 7, 8);
  CKTPPaintManager::FillSolidRectOpaque(canvas.DC(), &rc, RGB(10, 20, 30));
  EXPECT_EQ(canvas.At(2, 3), RGB(10, 20, 30));
  EXPECT_EQ(canvas.AlphaAt(2, 3), 0xFF);
  EXPECT_EQ(canvas.AlphaAt(6, 7), 0xFF);
  EXPECT_EQ(canvas.AlphaAt(7, 7), 0);
  EXPECT_EQ(canvas.At(7, 7), kPaper);
  EXPECT_EQ(canvas.Ink(), rc.Width() * rc.Height());
  CKTPPaintManager::FillSolidRectOpaque(canvas.DC(), nullptr, RGB(0, 0, 0));  // nothing, no fault
}

// The GDI+ back end under world transforms of any finite scale: what it
// hands GDI+ (recorded by testkit's MarkupSystemRecorder.h) stays within the
// device's range, the reach past the clip, the margin of a cut and a pen's
// spread counted in device pixels at the scale in force; an outline too
// wide for GDI+ lies where its circle does, row by row.
#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"

using namespace markup_render_test;

namespace gdiplus_bounds_test {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// The drawing's transform scaled by the factor, as a render transform
// sets it.
void Scale(CKTPMarkupDrawingContext& dc, Gdiplus::REAL fScale) {
  std::unique_ptr<CKTPMarkupTransformationMatrix> pMatrix(dc.GetTransformationMatrix());
  auto* pGdiPlus = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusTransformationMatrix, pMatrix.get());
  ASSERT_NE(pGdiPlus, nullptr);
  pGdiPlus->GetFunctions()->GdipScaleMatrix(pGdiPlus->GetMatrix(), fScale, fScale, Gdiplus::MatrixOrderPrepend);
  dc.SetTransformationMatrix(pMatrix.get());
}

TEST(MarkupGdiPlusBounds, AnyFiniteScaleHandsGdiPlusNothingPastTheDevicesRange) {
  CKTPMarkupSolidColorBrush* pRed = new CKTPMarkupSolidColorBrush(RGB(255, 0, 0));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 2;
  stroke.pBrush = pRed;
  const Gdiplus::PointF zigzag[] = {{0, 0}, {10, 10}, {20, 0}};
  // Wine has no clip bounds at these scales (MarkupSystemRecorder.h).
  CSurfaceClipBounds clipBounds(kWidth, kHeight);
  if (!clipBounds.Ready()) GTEST_SKIP() << "GDI+ does not run";
  for (const Gdiplus::REAL fScale : {1e30f, 1e10f, 1e-30f}) {
    SCOPED_TRACE(std::to_string(fScale));
    const SystemRecord record = RecordGdiPlus(kWidth, kHeight, [&](HDC hDC) {
      CKTPMarkupContext* pContext = MakeContext(Backend::GdiPlus);
      {
        CKTPMarkupDrawingContext dc(pContext, hDC);
        Scale(dc, fScale);
        dc.FillRectangle(RECT{0, 0, 1000, 1000}, pRed);
        dc.DrawLine(0, 0, 100, 100, &stroke);
        dc.Polyline(zigzag, 3, &stroke);
        dc.DrawEllipse(RECT{0, 0, 40, 30}, &stroke, pRed);
        dc.IntersectClipRect(RECT{0, 0, 50, 50});
        dc.FillRectangle(RECT{-1000, -1000, 1000, 1000}, pRed);
      }
      pContext->Release();
    });
    if (record.nCalls < 0) GTEST_SKIP() << "GDI+ does not run";
    // The scale's own world transform is no drawing.
    EXPECT_GT(record.nDrawings, 0) << "nothing was drawn";
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
  pRed->Release();
}

// An ellipse far wider than the window whose outline crosses it, unscaled
// and scaled up: its arc shows where it lies and nothing else does (the
// ellipse is not filled). Wine's GDI+ ends the process outlining some
// ellipses this wide itself (render/drawing/MarkupRenderHostileTest.cpp
// draws one in a child process): it gets them cut down and flattened. (The
// clip's bounds come from testkit's stand-in: Wine has none at the larger
// scale.)
TEST(MarkupGdiPlusBounds, AnEllipseWiderThanGdiPlusOutlinesShowsItsArc) {
  CKTPMarkupSolidColorBrush* pRed = new CKTPMarkupSolidColorBrush(RGB(255, 0, 0));
  const struct {
    const char* name;
    Gdiplus::REAL fScale;
    RECT rc;
    int nThickness;
    std::vector<std::pair<POINT, DWORD>> samples;
  } rows[] = {
      // Centred at x = 100, its outline's top 4 pixels thick from y = 40.
      {"47,000 pixels across", 1.0f, RECT{-23400, 40, 23600, 47040}, 4,
       {{{100, 41}, 0xFF0000}, {{100, 20}, kWhite}, {{100, 80}, kWhite}}},
      // Centred at x = 0, its outline's top a band 1,000 pixels thick from
      // y = 0: over all the surface.
      {"46 units scaled by 1,000", 1000.0f, RECT{-23, 0, 23, 46}, 1,
       {{{1, 1}, 0xFF0000}, {{100, 50}, 0xFF0000}, {{198, 98}, 0xFF0000}}},
  };
  // Wine has no clip bounds at these scales (MarkupSystemRecorder.h).
  CSurfaceClipBounds clipBounds(kWidth, kHeight);
  if (!clipBounds.Ready()) GTEST_SKIP() << "GDI+ does not run";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPMarkupStrokeStyle stroke;
    stroke.nThickness = row.nThickness;
    stroke.pBrush = pRed;
    Surface surface(kWidth, kHeight);
    CKTPMarkupContext* pContext = MakeContext(Backend::GdiPlus);
    {
      CKTPMarkupDrawingContext dc(pContext, surface.Get());
      if (row.fScale != 1.0f) Scale(dc, row.fScale);
      dc.DrawEllipse(row.rc, &stroke, nullptr);
    }
    pContext->Release();
    for (const auto& sample : row.samples)
      EXPECT_EQ(sample.second, surface.Pixel(sample.first.x, sample.first.y)) << sample.first.x << "," << sample.first.y;
  }
  pRed->Release();
}

// The drawing's transform scaled by the factor and then moved by (dx, dy)
// device pixels.
void Place(CKTPMarkupDrawingContext& dc, Gdiplus::REAL fScale, Gdiplus::REAL dx, Gdiplus::REAL dy) {
  std::unique_ptr<CKTPMarkupTransformationMatrix> pMatrix(dc.GetTransformationMatrix());
  auto* pGdiPlus = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusTransformationMatrix, pMatrix.get());
  ASSERT_NE(pGdiPlus, nullptr);
  pGdiPlus->GetFunctions()->GdipTranslateMatrix(pGdiPlus->GetMatrix(), dx, dy, Gdiplus::MatrixOrderPrepend);
  pGdiPlus->GetFunctions()->GdipScaleMatrix(pGdiPlus->GetMatrix(), fScale, fScale, Gdiplus::MatrixOrderPrepend);
  dc.SetTransformationMatrix(pMatrix.get());
}

// A circle of radius r around (cx, cy) as four cubic quarters, as the
// ellipse's own outline is made.
CKTPMarkupPathData* CirclePath(float cx, float cy, float r) {
  const float k = 0.5522847498f * r;
  const MARKUP_POINTF points[] = {{cx + r, cy},     {cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r},
                                  {cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy},     {cx - r, cy - k},
                                  {cx - k, cy - r}, {cx, cy - r},     {cx + k, cy - r}, {cx + r, cy - k},
                                  {cx + r, cy}};
  BYTE types[13] = {ktpMarkupPathPointStart};
  for (int i = 1; i < 13; ++i) types[i] = ktpMarkupPathPointBezier;
  types[12] |= ktpMarkupPathPointCloseSubpath;
  return new CKTPMarkupPathData(points, types, 13);
}

// A circle 200 units across with an outline one unit thick (an ellipse, and
// the same outline as a path), scaled so that its left arc crosses the
// surface: each row's band of red starts and ends where the outline's two
// edges cross the row, within two pixels (anti-aliasing; Wine's GDI+
// flattens an ellipse it outlines itself to about a pixel and a half; the
// cubic quarters depart from the circle by under half a pixel this near the
// arc's middle). Scaled by 50 the ellipse is one GDI+ outlines whole; from
// 100 on (20,000 pixels across), and the path at 1,000 (far past the clip),
// the back end cuts the outline down and flattens it, and it must still
// lie where the circle does, in one smooth arc. (The clip's bounds come
// from testkit's stand-in: Wine has none at 1,000.)
TEST(MarkupGdiPlusBounds, AWideCirclesOutlineLiesWhereTheCircleDoesInEveryRow) {
  constexpr int kCx = 400;
  constexpr int kCy = 300;
  constexpr double kLeft = 100.0;  // where the arc's middle lies, in device pixels
  constexpr double kMiddle = 150.0;
  CKTPMarkupSolidColorBrush* pRed = new CKTPMarkupSolidColorBrush(RGB(255, 0, 0));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 1;
  stroke.pBrush = pRed;
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pCircle(CirclePath(100.0f, 100.0f, 99.5f));
  const struct {
    const char* name;
    double dScale;
    bool bPath;
  } rows[] = {
      {"an ellipse scaled by 50", 50.0, false},
      {"an ellipse scaled by 100", 100.0, false},
      {"an ellipse scaled by 1,000", 1000.0, false},
      {"a path scaled by 100", 100.0, true},
      {"a path scaled by 1,000", 1000.0, true},
  };
  CSurfaceClipBounds clipBounds(kCx, kCy);
  if (!clipBounds.Ready()) GTEST_SKIP() << "GDI+ does not run";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Surface surface(kCx, kCy);
    CKTPMarkupContext* pContext = MakeContext(Backend::GdiPlus);
    {
      CKTPMarkupDrawingContext dc(pContext, surface.Get());
      // The circle's box (0, 0, 200, 200) with its left edge at kLeft and
      // its middle row at kMiddle.
      Place(dc, static_cast<Gdiplus::REAL>(row.dScale), static_cast<Gdiplus::REAL>(kLeft),
            static_cast<Gdiplus::REAL>(kMiddle - 100.0 * row.dScale));
      if (row.bPath)
        dc.DrawPath(pCircle.Get(), &stroke, nullptr);
      else
        dc.DrawEllipse(RECT{0, 0, 200, 200}, &stroke, nullptr);
    }
    pContext->Release();
    const double cx = kLeft + 100.0 * row.dScale, rOuter = 100.0 * row.dScale, rInner = 99.0 * row.dScale;
    int nWrong = 0;
    std::string wrong;
    for (int y = 0; y < kCy; ++y) {
      const double dy = y + 0.5 - kMiddle;
      const double xOuter = cx - std::sqrt(rOuter * rOuter - dy * dy);
      const double xInner = std::min(static_cast<double>(kCx), cx - std::sqrt(rInner * rInner - dy * dy));
      // Red where more than half the pixel is covered.
      auto covered = [&](int x) { return ((surface.Pixel(x, y) >> 8) & 0xFF) < 0x80; };
      int xStart = 0;
      while (xStart < kCx && !covered(xStart)) ++xStart;
      int xEnd = xStart;
      while (xEnd < kCx && covered(xEnd)) ++xEnd;
      if (std::fabs(xStart - xOuter) <= 2.0 && std::fabs(xEnd - xInner) <= 2.0) continue;
      if (++nWrong <= 4) {
        char szLine[120];
        std::snprintf(szLine, sizeof(szLine), "row %d: red %d to %d, the outline %.1f to %.1f; ", y, xStart, xEnd,
                      xOuter, xInner);
        wrong += szLine;
      }
    }
    EXPECT_EQ(0, nWrong) << wrong;
    surface.SaveForViewing(row.name);
  }
  pRed->Release();
}

}  // namespace gdiplus_bounds_test

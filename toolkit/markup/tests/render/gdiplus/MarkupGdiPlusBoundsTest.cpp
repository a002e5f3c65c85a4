// The GDI+ back end under world transforms of any finite scale: what it
// hands GDI+ (recorded by testkit's MarkupSystemRecorder.h) stays within the
// device's range, the reach past the clip, the margin of a cut and a pen's
// spread counted in device pixels at the scale in force.
#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"

using namespace markup_render_test;

namespace gdiplus_bounds_test {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Wine's GDI+ answers the visible clip's bounds in world units with an
// empty or meaningless box once the world transform scales by about 10^6 or
// 10^-6, and nothing is drawn: the test stands in with the surface's box
// mapped back through the world transform in doubles.
const KTPMarkupGdiPlusFunctions* g_pWine = nullptr;

Gdiplus::GpStatus WINGDIPAPI SurfaceClipBounds(Gdiplus::GpGraphics* pGraphics, Gdiplus::GpRectF* pBounds) {
  Gdiplus::GpMatrix* pMatrix = nullptr;
  if (g_pWine->GdipCreateMatrix(&pMatrix) != Gdiplus::Ok) return Gdiplus::GenericError;
  Gdiplus::REAL m[6] = {};
  g_pWine->GdipGetWorldTransform(pGraphics, pMatrix);
  g_pWine->GdipGetMatrixElements(pMatrix, m);
  g_pWine->GdipDeleteMatrix(pMatrix);
  // Scale and translation only, as this test sets them.
  const double l = (0.0 - m[4]) / m[0], t = (0.0 - m[5]) / m[3];
  const double r = (kWidth - m[4]) / static_cast<double>(m[0]), b = (kHeight - m[5]) / static_cast<double>(m[3]);
  *pBounds = Gdiplus::RectF(static_cast<Gdiplus::REAL>(l), static_cast<Gdiplus::REAL>(t),
                            static_cast<Gdiplus::REAL>(r - l), static_cast<Gdiplus::REAL>(b - t));
  return Gdiplus::Ok;
}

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
  g_pWine = KTPMarkupGetGdiPlus();
  if (!g_pWine) GTEST_SKIP() << "GDI+ does not run";
  KTPMarkupGdiPlusFunctions standIn = *g_pWine;
  standIn.GdipGetVisibleClipBounds = SurfaceClipBounds;
  CKTPMarkupGdiPlusOverride seam(&standIn);
  int nCalls = 0;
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
    nCalls += record.nCalls;
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
  EXPECT_GT(nCalls, 0) << "nothing was recorded";
  pRed->Release();
}

// An ellipse far wider than the window whose outline crosses it, unscaled
// and scaled up: its arc shows where it lies and nothing else does (the
// ellipse is not filled). Wine's GDI+ ends the process outlining some
// ellipses this wide itself (render/drawing/MarkupRenderHostileTest.cpp
// draws one in a child process): it gets them cut down and flattened. (The
// clip's bounds come from the stand-in above, which Wine cannot read at the
// larger scale.)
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
  g_pWine = KTPMarkupGetGdiPlus();
  if (!g_pWine) GTEST_SKIP() << "GDI+ does not run";
  KTPMarkupGdiPlusFunctions standIn = *g_pWine;
  standIn.GdipGetVisibleClipBounds = SurfaceClipBounds;
  CKTPMarkupGdiPlusOverride seam(&standIn);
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

}  // namespace gdiplus_bounds_test

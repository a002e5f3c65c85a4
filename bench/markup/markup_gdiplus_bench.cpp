// The GDI+ drawing back end against the same GDI+ calls made directly (on
// Wine GDI+ is far slower than GDI, so it is only ever compared with
// itself): 1,000 shapes (near 1: the back end adds little per call), a path
// of 10,000 segments filled and stroked (near 1: its outline of a pixel's
// width goes to GDI+ in pieces, which Wine strokes in time that grows with
// the square of the points of one call once the pen is wider), and a
// stroke of 10,000 dashes against the same stroke solid (the most dashes a
// stroke is given; Wine widens and fills every dash on its own, some 4
// microseconds each, where the solid stroke costs a few milliseconds
// whatever its length), with its floor beside it: the same two strokes
// drawn by GDI+ directly, and the dashed stroke through the back end
// against GDI+ directly.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <gdiplus.h>

#include <cmath>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"

using namespace Gdiplus;

namespace {

// A 32-bit memory surface.
class CSurface {
 public:
  CSurface(int cx, int cy) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  ~CSurface() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  HDC Get() const { return m_hDC; }

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

// A Graphics set up as the back end sets up its own (preset 0).
GpGraphics* DirectGraphics(const KTPMarkupGdiPlusFunctions& f, HDC hDC) {
  GpGraphics* pGraphics = nullptr;
  f.GdipCreateFromHDC(hDC, &pGraphics);
  f.GdipSetPageUnit(pGraphics, UnitPixel);
  f.GdipSetSmoothingMode(pGraphics, SmoothingModeAntiAlias);
  f.GdipSetPixelOffsetMode(pGraphics, PixelOffsetModeHighQuality);
  f.GdipSetInterpolationMode(pGraphics, InterpolationModeHighQualityBicubic);
  f.GdipSetTextRenderingHint(pGraphics, TextRenderingHintClearTypeGridFit);
  return pGraphics;
}

const ARGB kFillArgb = 0xC0FF8000;
const ARGB kPenArgb = 0xFF000080;

struct Shape {
  RECT rc;
  int nKind;  // 0 rectangle, 1 ellipse, 2 line, 3 triangle
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  for (int i = 0; i < 1000; ++i) {
    const int x = (i * 37) % 180, y = (i * 53) % 180;
    shapes.push_back(Shape{RECT{x, y, x + 20 + i % 7, y + 15 + i % 5}, i % 4});
  }
  return shapes;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_gdiplus_shapes) {
  bench::StartToolkit();
  const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
  if (!pFunctions) return bench::Result{0, 0, 0, "GDI+ does not run"};
  const KTPMarkupGdiPlusFunctions& f = *pFunctions;
  CSurface surface(200, 200);
  const std::vector<Shape> shapes = Shapes();
  auto* pContext = new CKTPMarkupContext();
  auto* pFill = new CKTPMarkupSolidColorBrush(0xC0, RGB(255, 128, 0));
  auto* pPenBrush = new CKTPMarkupSolidColorBrush(RGB(128, 0, 0));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 2;
  stroke.pBrush = pPenBrush;

  bench::Result result = bench::compare(
      static_cast<double>(shapes.size()),
      [&] {
        CKTPMarkupDrawingContext dc(pContext, surface.Get());
        for (const Shape& shape : shapes) {
          const RECT& rc = shape.rc;
          switch (shape.nKind) {
            case 0:
              dc.FillRectangle(rc, pFill);
              break;
            case 1:
              dc.DrawEllipse(rc, &stroke, pFill);
              break;
            case 2:
              dc.DrawLine(rc.left, rc.top, rc.right, rc.bottom, &stroke);
              break;
            default: {
              const PointF triangle[] = {{static_cast<REAL>(rc.left), static_cast<REAL>(rc.bottom)},
                                         {static_cast<REAL>(rc.right), static_cast<REAL>(rc.bottom)},
                                         {static_cast<REAL>(rc.left), static_cast<REAL>(rc.top)}};
              dc.Polygon(triangle, 3, &stroke, pFill);
            }
          }
        }
      },
      [&] {
        GpGraphics* pGraphics = DirectGraphics(f, surface.Get());
        for (const Shape& shape : shapes) {
          const RECT& rc = shape.rc;
          GpSolidFill* pBrush = nullptr;
          GpPen* pPen = nullptr;
          switch (shape.nKind) {
            case 0:
              f.GdipCreateSolidFill(kFillArgb, &pBrush);
              f.GdipFillRectangleI(pGraphics, pBrush, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
              break;
            case 1:
              f.GdipCreateSolidFill(kFillArgb, &pBrush);
              f.GdipFillEllipse(pGraphics, pBrush, rc.left + 1.0f, rc.top + 1.0f, rc.right - rc.left - 2.0f,
                                rc.bottom - rc.top - 2.0f);
              f.GdipCreatePen1(kPenArgb, 2.0f, UnitWorld, &pPen);
              f.GdipDrawEllipse(pGraphics, pPen, rc.left + 1.0f, rc.top + 1.0f, rc.right - rc.left - 2.0f,
                                rc.bottom - rc.top - 2.0f);
              break;
            case 2:
              f.GdipCreatePen1(kPenArgb, 2.0f, UnitWorld, &pPen);
              f.GdipDrawLineI(pGraphics, pPen, rc.left, rc.top, rc.right, rc.bottom);
              break;
            default: {
              const PointF triangle[] = {{static_cast<REAL>(rc.left), static_cast<REAL>(rc.bottom)},
                                         {static_cast<REAL>(rc.right), static_cast<REAL>(rc.bottom)},
                                         {static_cast<REAL>(rc.left), static_cast<REAL>(rc.top)}};
              f.GdipCreateSolidFill(kFillArgb, &pBrush);
              f.GdipFillPolygon(pGraphics, pBrush, triangle, 3, FillModeAlternate);
              f.GdipCreatePen1(kPenArgb, 2.0f, UnitWorld, &pPen);
              f.GdipDrawPolygon(pGraphics, pPen, triangle, 3);
            }
          }
          if (pBrush) f.GdipDeleteBrush(pBrush);
          if (pPen) f.GdipDeletePen(pPen);
        }
        f.GdipFlush(pGraphics, FlushIntentionFlush);
        f.GdipDeleteGraphics(pGraphics);
      },
      5);
  pFill->Release();
  pPenBrush->Release();
  pContext->Release();
  result.note = "1,000 rectangles, ellipses, lines and triangles through the GDI+ back end vs the same GDI+ calls";
  return result;
}

KESTRO_BENCH_FIGURE(markup_gdiplus_path) {
  bench::StartToolkit();
  const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
  if (!pFunctions) return bench::Result{0, 0, 0, "GDI+ does not run"};
  const KTPMarkupGdiPlusFunctions& f = *pFunctions;
  CSurface surface(200, 200);
  // A closed zigzag of 10,000 segments across the surface.
  constexpr int kSegments = 10000;
  std::vector<MARKUP_POINTF> points;
  std::vector<BYTE> types;
  for (int i = 0; i <= kSegments; ++i) {
    points.push_back(MARKUP_POINTF{5.0f + (i % 2) * 190.0f, 5.0f + 190.0f * i / kSegments});
    types.push_back(i == 0 ? ktpMarkupPathPointStart : ktpMarkupPathPointLine);
  }
  types.back() |= ktpMarkupPathPointCloseSubpath;
  auto* pPath = new CKTPMarkupPathData(points.data(), types.data(), static_cast<int>(points.size()));
  auto* pContext = new CKTPMarkupContext();
  auto* pFill = new CKTPMarkupSolidColorBrush(0xC0, RGB(255, 128, 0));
  auto* pPenBrush = new CKTPMarkupSolidColorBrush(RGB(128, 0, 0));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 1;
  stroke.pBrush = pPenBrush;

  bench::Result result = bench::compare(
      kSegments,
      [&] {
        CKTPMarkupDrawingContext dc(pContext, surface.Get());
        dc.DrawPath(pPath, &stroke, pFill);
      },
      [&] {
        GpGraphics* pGraphics = DirectGraphics(f, surface.Get());
        GpPath* pGpPath = nullptr;
        f.GdipCreatePath2(reinterpret_cast<const PointF*>(points.data()), types.data(), static_cast<INT>(points.size()),
                          FillModeAlternate, &pGpPath);
        GpSolidFill* pBrush = nullptr;
        f.GdipCreateSolidFill(kFillArgb, &pBrush);
        f.GdipFillPath(pGraphics, pBrush, pGpPath);
        GpPen* pPen = nullptr;
        f.GdipCreatePen1(kPenArgb, 1.0f, UnitWorld, &pPen);
        f.GdipDrawPath(pGraphics, pPen, pGpPath);
        f.GdipDeletePen(pPen);
        f.GdipDeleteBrush(pBrush);
        f.GdipDeletePath(pGpPath);
        f.GdipFlush(pGraphics, FlushIntentionFlush);
        f.GdipDeleteGraphics(pGraphics);
      },
      3);
  pPath->Release();
  pFill->Release();
  pPenBrush->Release();
  pContext->Release();
  result.note = "a path of 10,000 segments filled and stroked through the back end vs the same GDI+ calls";
  return result;
}

namespace {

// The dashed stroke of the dash figures: 100 segments of about 200 pixels, a
// pen 2 wide, its dashes and gaps long enough for just under 10,000 dashes
// along the whole line; drawn through the back end or by GDI+ directly, as
// the back end hands it (the pattern (d, d) of a single value d, preset 0).
class CDashedStroke {
 public:
  static constexpr int kThickness = 2;
  // Runs of each side: the dashed stroke takes ten times the solid one, so
  // a busy machine interrupts it more often; the best of seven runs is the
  // stroke's own time.
  static constexpr int kRuns = 7;

  CDashedStroke() : m_surface(200, 200) {
    for (int i = 0; i <= 100; ++i) m_zigzag.push_back(PointF(i % 2 ? 200.0f : 0.0f, 2.0f * i));
    double dLength = 0.0;
    for (size_t i = 1; i < m_zigzag.size(); ++i)
      dLength += std::hypot(m_zigzag[i].X - m_zigzag[i - 1].X, m_zigzag[i].Y - m_zigzag[i - 1].Y);
    m_fDash = static_cast<float>(dLength / (2.0 * kThickness * 9999.0));
    m_pContext = new CKTPMarkupContext();
    m_pPenBrush = new CKTPMarkupSolidColorBrush(RGB(0, 0, 0));
    m_pDashes = new CKTPMarkupDoubleCollection();
    m_pDashes->Add(m_fDash);
  }
  ~CDashedStroke() {
    m_pDashes->Release();
    m_pPenBrush->Release();
    m_pContext->Release();
  }
  CDashedStroke(const CDashedStroke&) = delete;
  CDashedStroke& operator=(const CDashedStroke&) = delete;

  // Through a drawing context of the back end, as an element draws it.
  void ThroughBackEnd(BOOL bDashed) {
    CKTPMarkupStrokeStyle style;
    style.nThickness = kThickness;
    style.pBrush = m_pPenBrush;
    style.pDashArray = bDashed ? m_pDashes : nullptr;
    CKTPMarkupDrawingContext dc(m_pContext, m_surface.Get());
    dc.Polyline(m_zigzag.data(), static_cast<int>(m_zigzag.size()), &style);
  }

  // The same calls made to GDI+ directly.
  void Direct(const KTPMarkupGdiPlusFunctions& f, BOOL bDashed) {
    GpGraphics* pGraphics = DirectGraphics(f, m_surface.Get());
    GpPen* pPen = nullptr;
    f.GdipCreatePen1(0xFF000000, static_cast<REAL>(kThickness), UnitWorld, &pPen);
    const REAL pattern[] = {m_fDash, m_fDash};
    if (bDashed) f.GdipSetPenDashArray(pPen, pattern, 2);
    f.GdipDrawLines(pGraphics, pPen, m_zigzag.data(), static_cast<INT>(m_zigzag.size()));
    f.GdipDeletePen(pPen);
    f.GdipFlush(pGraphics, FlushIntentionFlush);
    f.GdipDeleteGraphics(pGraphics);
  }

 private:
  CSurface m_surface;
  std::vector<PointF> m_zigzag;
  float m_fDash = 0.0f;
  CKTPMarkupContext* m_pContext = nullptr;
  CKTPMarkupSolidColorBrush* m_pPenBrush = nullptr;
  CKTPMarkupDoubleCollection* m_pDashes = nullptr;
};

}  // namespace

KESTRO_BENCH_FIGURE(markup_gdiplus_dashes) {
  bench::StartToolkit();
  CDashedStroke stroke;
  bench::Result result = bench::compare(
      10000.0, [&] { stroke.ThroughBackEnd(TRUE); }, [&] { stroke.ThroughBackEnd(FALSE); }, CDashedStroke::kRuns);
  result.note = "a stroke of 10,000 dashes vs the same stroke solid (the most dashes a stroke is given)";
  return result;
}

// The floor of the figure above: the same two strokes drawn by GDI+
// directly. Wine widens and fills every dash on its own (filling the 10,000
// dashes as one path of ready-made outlines costs as much), so the ratio
// above cannot come below this one.
KESTRO_BENCH_FIGURE(markup_gdiplus_dashes_floor) {
  bench::StartToolkit();
  const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
  if (!pFunctions) return bench::Result{0, 0, 0, "GDI+ does not run"};
  CDashedStroke stroke;
  bench::Result result = bench::compare(
      10000.0, [&] { stroke.Direct(*pFunctions, TRUE); }, [&] { stroke.Direct(*pFunctions, FALSE); }, CDashedStroke::kRuns);
  result.note = "GDI+ directly: the same stroke of 10,000 dashes vs solid (the system's own cost of dashes)";
  return result;
}

// What the back end adds to a dashed stroke: the stroke of 10,000 dashes
// through the back end vs the same GDI+ calls made directly (near 1).
KESTRO_BENCH_FIGURE(markup_gdiplus_dashes_direct) {
  bench::StartToolkit();
  const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
  if (!pFunctions) return bench::Result{0, 0, 0, "GDI+ does not run"};
  CDashedStroke stroke;
  bench::Result result = bench::compare(
      10000.0, [&] { stroke.ThroughBackEnd(TRUE); }, [&] { stroke.Direct(*pFunctions, TRUE); }, CDashedStroke::kRuns);
  result.note = "a stroke of 10,000 dashes through the back end vs the same GDI+ calls";
  return result;
}

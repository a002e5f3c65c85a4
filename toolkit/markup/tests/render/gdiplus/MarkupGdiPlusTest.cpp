// The GDI+ back end on its own: which back end a drawing context picks, the
// rendering presets, colours under opacity, dash patterns (the ones that
// must stroke solid among them), pixel offsets of outlines, gradients in
// absolute and float-bounds mapping, text, the dedicated DC (straight on the
// target where plain GDI lands where GDI+ draws, else cut to the clip),
// world transforms, and icons converted with their alpha and mask.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/render/gdi/KTPMarkupCornerRadii.h"
#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusPaint.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/tests/testkit/MarkupVectorIcon.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace markup_render_test;
using namespace Gdiplus;

namespace {

const KTPMarkupGdiPlusFunctions& Bound() {
  const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
  // The toolkit started GDI+ for this program (ToolkitEnvironment).
  EXPECT_NE(nullptr, pFunctions);
  static KTPMarkupGdiPlusFunctions s_none;
  return pFunctions ? *pFunctions : s_none;
}

CKTPMarkupGdiPlusDeviceContext* GdiPlusOf(CKTPMarkupDrawingContext& dc) {
  return DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusDeviceContext, dc.GetDeviceContext());
}

CKTPMarkupDoubleCollection* Dashes(std::initializer_list<float> values) {
  auto* pDashes = new CKTPMarkupDoubleCollection();
  for (float f : values) pDashes->Add(f);
  return pDashes;
}

// ---- the choice of back end ----------------------------------------------------------

GpStatus WINGDIPAPI RefuseGraphics(HDC, GpGraphics** ppGraphics) {
  *ppGraphics = nullptr;
  return GenericError;
}

TEST(MarkupGdiPlusBackend, ChoiceFollowsTheDcTheContextAndTheLibrary) {
  KTPMarkupGdiPlusFunctions missing = Bound();
  missing.GdipDrawString = nullptr;
  KTPMarkupGdiPlusFunctions refusing = Bound();
  refusing.GdipCreateFromHDC = RefuseGraphics;
  enum class Context { None, Allowing, Forbidding };
  const struct Row {
    const char* name;
    BOOL bRightToLeft;
    Context context;
    const KTPMarkupGdiPlusFunctions* pFunctions;  // NULL: as bound
    BOOL bOwnDC;
    BOOL bGdiPlus;
  } rows[] = {
      {"no context", FALSE, Context::None, nullptr, FALSE, TRUE},
      {"a context allowing GDI+", FALSE, Context::Allowing, nullptr, FALSE, TRUE},
      {"measuring on a DC of its own", FALSE, Context::Allowing, nullptr, TRUE, TRUE},
      {"a context forbidding GDI+", FALSE, Context::Forbidding, nullptr, FALSE, FALSE},
      {"a right-to-left DC", TRUE, Context::Allowing, nullptr, FALSE, FALSE},
      {"a right-to-left DC and no context", TRUE, Context::None, nullptr, FALSE, FALSE},
      {"a GDI+ function missing", FALSE, Context::Allowing, &missing, FALSE, FALSE},
      {"a GDI+ function missing, measuring", FALSE, Context::None, &missing, TRUE, FALSE},
      {"GDI+ makes no Graphics for the DC", FALSE, Context::None, &refusing, FALSE, FALSE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(
        row.context == Context::None ? nullptr : MakeContext(row.context == Context::Allowing ? Backend::GdiPlus : Backend::Gdi));
    std::unique_ptr<CKTPMarkupGdiPlusOverride> pOverride(row.pFunctions ? new CKTPMarkupGdiPlusOverride(row.pFunctions)
                                                                        : nullptr);
    Surface surface(20, 20);
    if (row.bRightToLeft) ::SetLayout(surface.Get(), LAYOUT_RTL);
    std::unique_ptr<CKTPMarkupDrawingContext> pDC(row.bOwnDC ? new CKTPMarkupDrawingContext(pContext.Get())
                                                             : new CKTPMarkupDrawingContext(pContext.Get(), surface.Get()));
    const CRuntimeClass* pExpected =
        row.bGdiPlus ? RUNTIME_CLASS(CKTPMarkupGdiPlusDeviceContext) : RUNTIME_CLASS(CKTPMarkupDeviceContext);
    EXPECT_EQ(pExpected, pDC->GetDeviceContext()->GetRuntimeClass());
  }
  // The table comes back with the override gone.
  EXPECT_NE(nullptr, KTPMarkupGetGdiPlus());
}

// ---- presets and colours ----------------------------------------------------------------

struct Quality {
  int nSmoothing, nPixelOffset, nInterpolation, nTextHint;
};

Quality QualityOf(CKTPMarkupDrawingContext& dc) {
  const KTPMarkupGdiPlusFunctions& f = Bound();
  GpGraphics* pGraphics = GdiPlusOf(dc)->GetGraphics();
  SmoothingMode smoothing = SmoothingModeInvalid;
  PixelOffsetMode offset = PixelOffsetModeInvalid;
  InterpolationMode interpolation = InterpolationModeInvalid;
  TextRenderingHint hint = TextRenderingHintSystemDefault;
  f.GdipGetSmoothingMode(pGraphics, &smoothing);
  f.GdipGetPixelOffsetMode(pGraphics, &offset);
  f.GdipGetInterpolationMode(pGraphics, &interpolation);
  f.GdipGetTextRenderingHint(pGraphics, &hint);
  return Quality{smoothing, offset, interpolation, hint};
}

// Each step from the state the previous one left: the mode, the text flag,
// the previous mode answered, the Graphics' four values afterwards. GDI+
// answers the interpolation it resolved: LowQuality is bilinear,
// HighQuality high-quality bicubic.
TEST(MarkupGdiPlusPresets, EachModeSetsItsFourValuesOnlyWhenItChanges) {
  CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(MakeContext(Backend::GdiPlus));
  Surface surface(10, 10);
  const struct Step {
    int nMode;
    BOOL bTextAntiAlias;
    int nPrevious;
    Quality quality;
  } steps[] = {
      {0, FALSE, 0, {SmoothingModeAntiAlias, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintClearTypeGridFit}},
      // Mode 4 without the flag after 0: text hinting falls to the system's.
      {4, FALSE, 0, {SmoothingModeAntiAlias, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintSystemDefault}},
      // The same mode again changes nothing, the flag neither.
      {4, TRUE, 4, {SmoothingModeAntiAlias, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintSystemDefault}},
      {1, TRUE, 4, {SmoothingModeNone, PixelOffsetModeNone, InterpolationModeBilinear, TextRenderingHintSystemDefault}},
      {2, TRUE, 1, {SmoothingModeHighSpeed, PixelOffsetModeHighSpeed, InterpolationModeBilinear, TextRenderingHintSystemDefault}},
      {3, TRUE, 2, {SmoothingModeHighQuality, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintAntiAlias}},
      {3, FALSE, 3, {SmoothingModeHighQuality, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintAntiAlias}},
      {4, TRUE, 3, {SmoothingModeAntiAlias, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintAntiAlias}},
      // Any other mode changes nothing.
      {5, FALSE, 4, {SmoothingModeAntiAlias, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintAntiAlias}},
      {-1, FALSE, 4, {SmoothingModeAntiAlias, PixelOffsetModeHighQuality, InterpolationModeHighQualityBicubic, TextRenderingHintAntiAlias}},
  };
  CKTPMarkupDrawingContext dc(pContext, surface.Get());
  ASSERT_NE(nullptr, GdiPlusOf(dc));
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "mode " << step.nMode << " flag " << step.bTextAntiAlias);
    EXPECT_EQ(step.nPrevious, dc.GetDeviceContext()->SetSmoothingMode(step.nMode, step.bTextAntiAlias));
    const Quality quality = QualityOf(dc);
    EXPECT_EQ(step.quality.nSmoothing, quality.nSmoothing);
    EXPECT_EQ(step.quality.nPixelOffset, quality.nPixelOffset);
    EXPECT_EQ(step.quality.nInterpolation, quality.nInterpolation);
    EXPECT_EQ(step.quality.nTextHint, quality.nTextHint);
  }
}

TEST(MarkupGdiPlusPresets, ColourTakesTheOpacityIntoItsAlpha) {
  const struct Row {
    COLORREF clr;  // alpha << 24 | COLORREF
    double dOpacity;
    ARGB argb;
  } rows[] = {
      {0xFF0000FF, 1.0, 0xFFFF0000},  // opaque red: red moves to bits 16..23
      {0xFF0000FF, 0.5, 0x7FFF0000},  // 127.5 truncated
      {0x80123456, 0.5, 0x40563412},
      {0x00FFFFFF, 1.0, 0x00FFFFFF},
      {0xFF00FF00, 0.0, 0x0000FF00},
      {0xFF00FF00, 2.0, 0xFF00FF00},  // an opacity past 1 is 1, not a wrapped byte
      {0xFF00FF00, -1.0, 0x0000FF00},
      {0xFF00FF00, std::nan(""), 0x0000FF00},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.argb, KTPMarkupGdiPlusColor(row.clr, row.dOpacity)) << std::hex << row.clr << " " << row.dOpacity;
}

TEST(MarkupGdiPlusPresets, OpacityHalvesWhatIsFilled) {
  Surface surface(20, 20);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlack(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  CKTPMarkupDrawingContext dc(nullptr, surface.Get());
  dc.SetOpacity(0.5);
  dc.FillRectangle(RECT{0, 0, 20, 20}, pBlack);
  dc.GetDeviceContext()->Flush();
  // Alpha 127 of black over white.
  const DWORD dw = surface.Pixel(10, 10);
  EXPECT_NEAR(0x80, dw & 0xFF, 1);
}

// ---- dashes -----------------------------------------------------------------------------

TEST(MarkupGdiPlusDashes, OnlyPositiveFinitePatternsOfBoundedCountDash) {
  const float kNaN = std::nanf("");
  std::vector<float> many(100000, 1.0f);
  std::vector<float> manyTiny(100000, 1e-6f);
  const struct Row {
    const char* name;
    std::vector<float> values;
    double dThickness;
    double dLength;
    std::vector<float> pattern;  // empty: solid
  } rows[] = {
      {"no values", {}, 1, 100, {}},
      {"one value: dash and gap alike", {2}, 1, 100, {2, 2}},
      {"as given", {3, 1, 0.5f}, 2, 100, {3, 1, 0.5f}},
      {"zero", {0}, 1, 100, {}},
      {"zero among others", {2, 0, 1}, 1, 100, {}},
      {"negative", {-1}, 1, 100, {}},
      {"not a number", {kNaN}, 1, 100, {}},
      {"infinite", {INFINITY, 1}, 1, 100, {}},
      {"tiny: a million dashes along 100 pixels", {1e-6f}, 1, 100, {}},
      {"10,000 dashes exactly", {0.5f}, 1, 10000, {0.5f, 0.5f}},
      {"just past 10,000 dashes", {0.5f}, 1, 10001, {}},
      {"a thicker pen lays fewer dashes", {0.5f}, 2, 20000, {0.5f, 0.5f}},
      {"an endless figure", {2, 2}, 1, INFINITY, {}},
      {"a figure of NaN length", {2, 2}, 1, std::nan(""), {}},
      {"100,000 values along a short line", many, 1, 100, many},
      {"100,000 tiny values", manyTiny, 1, 100, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> pDashes(new CKTPMarkupDoubleCollection());
    for (float f : row.values) pDashes->Add(f);
    std::vector<float> pattern = {42};
    const BOOL bDashed = KTPMarkupGetGdiPlusDashPattern(pDashes, row.dThickness, row.dLength, &pattern);
    EXPECT_EQ(!row.pattern.empty(), bDashed != FALSE);
    EXPECT_EQ(row.pattern, pattern);
  }
  std::vector<float> pattern;
  EXPECT_FALSE(KTPMarkupGetGdiPlusDashPattern(nullptr, 1, 100, &pattern));
}

// Which columns of row y are painted, as a string of '#' and '.'.
std::string Columns(const Surface& surface, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) s += surface.Pixel(x, y) == kWhite ? '.' : '#';
  return s;
}

TEST(MarkupGdiPlusDashes, OneValueGivesDashesAndGapsOfThatManyPenWidths) {
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlack(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  const struct Row {
    const char* name;
    std::initializer_list<float> dashes;
    const char* columns;  // x 10 to 34 of the line's middle row
  } rows[] = {
      {"2: four pixels on, four off", {2}, "####....####....####...."},
      {"3 and 1", {3, 1}, "######..######..######.."},
      {"0: solid", {0}, "########################"},
      {"-1: solid", {-1}, "########################"},
      {"1e-6: solid", {1e-6f}, "########################"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Surface surface(64, 40);
    CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> pDashes(Dashes(row.dashes));
    CKTPMarkupStrokeStyle stroke;
    stroke.nThickness = 2;
    stroke.pBrush = pBlack;
    stroke.pDashArray = pDashes;
    {
      CKTPMarkupDrawingContext dc(nullptr, surface.Get());
      // Whole pixels, no smoothing: each dash ends on a pixel edge.
      dc.SetSmoothingMode(1);
      dc.DrawLine(10, 20, 60, 20, &stroke);
    }
    EXPECT_EQ(row.columns, Columns(surface, 20, 10, 34));
  }
}

// ---- pixel offsets of outlines ------------------------------------------------------------

std::vector<int> g_offsetsAtDraw;
const KTPMarkupGdiPlusFunctions* g_pReal = nullptr;

int OffsetOf(GpGraphics* pGraphics) {
  PixelOffsetMode mode = PixelOffsetModeInvalid;
  g_pReal->GdipGetPixelOffsetMode(pGraphics, &mode);
  return mode;
}
GpStatus WINGDIPAPI RecordDrawPolygon(GpGraphics* pGraphics, GpPen* pPen, GDIPCONST GpPointF* pPoints, INT n) {
  g_offsetsAtDraw.push_back(OffsetOf(pGraphics));
  return g_pReal->GdipDrawPolygon(pGraphics, pPen, pPoints, n);
}
GpStatus WINGDIPAPI RecordFillPolygon(GpGraphics* pGraphics, GpBrush* pBrush, GDIPCONST GpPointF* pPoints, INT n,
                                      GpFillMode mode) {
  g_offsetsAtDraw.push_back(OffsetOf(pGraphics));
  return g_pReal->GdipFillPolygon(pGraphics, pBrush, pPoints, n, mode);
}
GpStatus WINGDIPAPI RecordDrawPath(GpGraphics* pGraphics, GpPen* pPen, GpPath* pPath) {
  g_offsetsAtDraw.push_back(OffsetOf(pGraphics));
  return g_pReal->GdipDrawPath(pGraphics, pPen, pPath);
}
GpStatus WINGDIPAPI RecordDrawLine(GpGraphics* pGraphics, GpPen* pPen, INT x1, INT y1, INT x2, INT y2) {
  g_offsetsAtDraw.push_back(OffsetOf(pGraphics));
  return g_pReal->GdipDrawLineI(pGraphics, pPen, x1, y1, x2, y2);
}

// The fill on the preset's offset (HighQuality in mode 0), an odd outline
// on the default one, an even outline on the preset's; a rounded frame's
// path on its own offset (Half). Afterwards the preset's offset is back:
// a line drawn next comes out as it would have before.
TEST(MarkupGdiPlusOffsets, OutlinesTakeTheirOffsetAndGiveThePresetsBack) {
  KTPMarkupGdiPlusFunctions recording = Bound();
  g_pReal = &Bound();
  recording.GdipDrawPolygon = RecordDrawPolygon;
  recording.GdipFillPolygon = RecordFillPolygon;
  recording.GdipDrawPath = RecordDrawPath;
  recording.GdipDrawLineI = RecordDrawLine;
  CKTPMarkupGdiPlusOverride seam(&recording);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlue(new CKTPMarkupSolidColorBrush(RGB(0, 0, 255)));
  const PointF triangle[] = {{2, 2}, {30, 2}, {2, 30}};
  const struct Row {
    const char* name;
    std::function<void(CKTPMarkupDrawingContext&, CKTPMarkupStrokeStyle&)> draw;
    int nThickness;
    std::vector<int> offsets;
  } rows[] = {
      {"thickness 1", [&](CKTPMarkupDrawingContext& dc, CKTPMarkupStrokeStyle& s) { dc.Polygon(triangle, 3, &s, pBlue); },
       1, {PixelOffsetModeHighQuality, PixelOffsetModeDefault, PixelOffsetModeHighQuality}},
      {"thickness 2", [&](CKTPMarkupDrawingContext& dc, CKTPMarkupStrokeStyle& s) { dc.Polygon(triangle, 3, &s, pBlue); },
       2, {PixelOffsetModeHighQuality, PixelOffsetModeHighQuality, PixelOffsetModeHighQuality}},
      {"rounded frame",
       [&](CKTPMarkupDrawingContext& dc, CKTPMarkupStrokeStyle& s) {
         CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(s.nThickness));
         const CKTPMarkupCornerRadii radii(4.0);
         dc.DrawFrame(RECT{2, 2, 30, 30}, pBlue, pThickness, &radii);
       },
       3, {PixelOffsetModeHalf, PixelOffsetModeHighQuality}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_offsetsAtDraw.clear();
    Surface surface(40, 40);
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    CKTPMarkupStrokeStyle stroke;
    stroke.nThickness = row.nThickness;
    stroke.pBrush = pBlue;
    row.draw(dc, stroke);
    dc.DrawLine(0, 35, 39, 35, &stroke);
    EXPECT_EQ(row.offsets, g_offsetsAtDraw);
  }
}

// ---- gradients ----------------------------------------------------------------------------

// Absolute points are pixels: every rectangle shows the same gradient at
// the same x. On a float polygon the points are relative to its bounds.
TEST(MarkupGdiPlusGradients, AbsolutePointsAnchorToPixelsExceptOnFloatPolygons) {
  CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(MakeContext(Backend::GdiPlus));
  const double start[] = {0, 0}, end[] = {100, 0};
  const COLORREF kBlack = 0xFF000000, kWhiteStop = 0xFFFFFFFF;
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pBrush(
      MakeGradient(pContext, {{kBlack, 0}, {kWhiteStop, 1}}, start, end, TRUE));
  Surface surface(100, 60);
  {
    CKTPMarkupDrawingContext dc(pContext, surface.Get());
    dc.FillRectangle(RECT{0, 0, 100, 10}, pBrush);
    dc.FillRectangle(RECT{50, 20, 100, 30}, pBrush);
    const PointF polygon[] = {{50, 40}, {100, 40}, {100, 60}, {50, 60}};
    dc.Polygon(polygon, 4, nullptr, pBrush);
  }
  for (int x : {55, 75, 95}) EXPECT_EQ(surface.Pixel(x, 5), surface.Pixel(x, 25)) << x;
  EXPECT_NEAR(0xBF, surface.Pixel(75, 25) & 0xFF, 4);
  // The polygon's own bounds: its gradient runs from x = 50 over 100 of
  // its widths, so it is all but black where the rectangles are light.
  EXPECT_GT(surface.Pixel(95, 5) & 0xFF, 0xE0u);
  EXPECT_LT(surface.Pixel(95, 50) & 0xFF, 0x08u);
}

// ---- text -----------------------------------------------------------------------------------

CKTPMarkupFont* TextFont(CKTPMarkupContext* pContext) {
  LOGFONTW lf = {};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfHeight = -16;
  return pContext->GetFont(lf);
}

// Restores the toolkit's right-to-left switch.
class CRightToLeft {
 public:
  explicit CRightToLeft(BOOL bOn) : m_bWas(KTPIsRightToLeft()) { KTPAuxData()->SetRightToLeft(bOn); }
  ~CRightToLeft() { KTPAuxData()->SetRightToLeft(m_bWas); }

 private:
  BOOL m_bWas;
};

// A trailing blank is dropped (right-to-left it would push the text off
// the far edge); no text brush draws no text.
TEST(MarkupGdiPlusText, TrailingBlankIsDroppedAndNoBrushDrawsNothing) {
  CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(MakeContext(Backend::GdiPlus));
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(TextFont(pContext));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBlack(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  const RECT rc = {5, 5, 150, 30};
  for (BOOL bRightToLeft : {FALSE, TRUE}) {
    SCOPED_TRACE(bRightToLeft ? "right to left" : "left to right");
    CRightToLeft direction(bRightToLeft);
    auto draw = [&](const wchar_t* lpszText, CKTPMarkupBrush* pBrush, Surface& surface) {
      CKTPMarkupDrawingContext dc(pContext, surface.Get());
      ASSERT_NE(nullptr, GdiPlusOf(dc));
      dc.SetFont(pFont);
      dc.SetTextColor(pBrush);
      dc.DrawTextLine(lpszText, static_cast<int>(wcslen(lpszText)), &rc);
    };
    Surface plain(160, 40), blank(160, 40), none(160, 40);
    draw(L"Markup", pBlack, plain);
    draw(L"Markup ", pBlack, blank);
    draw(L"Markup", nullptr, none);
    EXPECT_GT(plain.CountPainted(), 20);
    EXPECT_TRUE(plain.SameAs(blank));
    EXPECT_EQ(0, none.CountPainted());
  }
}

TEST(MarkupGdiPlusText, MeasuresAndReadsMetricsInPixels) {
  CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(MakeContext(Backend::GdiPlus));
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(TextFont(pContext));
  CKTPMarkupDrawingContext dc(pContext);
  ASSERT_NE(nullptr, GdiPlusOf(dc));
  dc.SetFont(pFont);
  SizeF size;
  dc.MeasureString(L"Markup", 6, &size);
  const SIZE extent = dc.GetTextExtent(L"Markup", 6);
  EXPECT_GT(size.Width, 20.0f);
  EXPECT_EQ(static_cast<LONG>(std::lround(size.Width)), extent.cx);
  int metrics[2] = {};
  ASSERT_TRUE(dc.GetFontMetrics(pFont, metrics));
  // A 16-pixel em: ascent and descent together about a line.
  EXPECT_GE(metrics[0] + metrics[1], 14);
  EXPECT_LE(metrics[0] + metrics[1], 24);
}

int g_nMeasures = 0;
int g_nFontsMade = 0;
GpStatus WINGDIPAPI CountMeasureString(GpGraphics* pGraphics, GDIPCONST WCHAR* lpszText, INT nLength,
                                       GDIPCONST GpFont* pFont, GDIPCONST RectF* pLayout,
                                       GDIPCONST GpStringFormat* pFormat, RectF* pBox, INT* pnChars, INT* pnLines) {
  ++g_nMeasures;
  return g_pReal->GdipMeasureString(pGraphics, lpszText, nLength, pFont, pLayout, pFormat, pBox, pnChars, pnLines);
}
GpStatus WINGDIPAPI CountCreateFont(HDC hDC, GDIPCONST LOGFONTW* pLogFont, GpFont** ppFont) {
  ++g_nFontsMade;
  return g_pReal->GdipCreateFontFromLogfontW(hDC, pLogFont, ppFont);
}

// A text of many runs measures the same words in the same font again and
// again, and asks for the same font's metrics for every run: each is asked
// of GDI+ once per font, rendering quality and transform (100,000 runs took
// minutes), and answered as GDI+ answered.
TEST(MarkupGdiPlusText, AWordAndAFontsMetricsAreAskedOncePerFont) {
  KTPMarkupGdiPlusFunctions counting = Bound();
  g_pReal = &Bound();
  counting.GdipMeasureString = CountMeasureString;
  counting.GdipCreateFontFromLogfontW = CountCreateFont;
  CKTPMarkupGdiPlusOverride seam(&counting);
  CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(MakeContext(Backend::GdiPlus));
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(TextFont(pContext));
  LOGFONTW lfLarge = pFont->GetRequestedLogFont();
  lfLarge.lfHeight = -32;
  CKTPMarkupAutoPtr<CKTPMarkupFont> pLarge(pContext->GetFont(lfLarge));
  CKTPMarkupDrawingContext dc(pContext);
  ASSERT_NE(nullptr, GdiPlusOf(dc));
  dc.SetFont(pFont);
  SizeF first;
  dc.MeasureString(L"ab", 2, &first);
  g_nMeasures = 0;
  g_nFontsMade = 0;
  int metrics[2] = {};
  ASSERT_TRUE(dc.GetFontMetrics(pFont, metrics));
  for (int i = 0; i < 100; ++i) {
    SizeF size;
    dc.MeasureString(L"ab", 2, &size);
    EXPECT_EQ(first.Width, size.Width);
    int again[2] = {};
    ASSERT_TRUE(dc.GetFontMetrics(pFont, again));
    EXPECT_EQ(metrics[0], again[0]);
    EXPECT_EQ(metrics[1], again[1]);
  }
  EXPECT_EQ(0, g_nMeasures);
  EXPECT_LE(g_nFontsMade, 1);
  // Another font measures again, and so does another quality.
  dc.SetFont(pLarge);
  SizeF large;
  dc.MeasureString(L"ab", 2, &large);
  EXPECT_GT(large.Width, first.Width);
  EXPECT_EQ(1, g_nMeasures);
  dc.SetSmoothingMode(1);
  dc.MeasureString(L"ab", 2, &large);
  EXPECT_EQ(2, g_nMeasures);
  // A long text is not kept.
  const std::wstring longText(200, L'x');
  dc.MeasureString(longText.c_str(), 200, &large);
  dc.MeasureString(longText.c_str(), 200, &large);
  EXPECT_EQ(4, g_nMeasures);
}

// ---- clip, transforms, the dedicated DC -------------------------------------------------------

TEST(MarkupGdiPlusClip, ClipBoxIsWhatShowsAndComesBackWithItsRegion) {
  Surface surface(100, 80);
  CKTPMarkupDrawingContext dc(nullptr, surface.Get());
  ASSERT_NE(nullptr, GdiPlusOf(dc));
  EXPECT_TRUE(::EqualRect(&dc.GetClipBox(), std::make_unique<RECT>(RECT{0, 0, 100, 80}).get()));
  const KTPMarkupClipRegion saved = dc.GetClipRegion();
  dc.IntersectClipRect(RECT{10, 20, 30, 40});
  EXPECT_EQ(10, dc.GetClipBox().left);
  EXPECT_EQ(40, dc.GetClipBox().bottom);
  dc.OffsetViewport(POINT{5, 5});
  EXPECT_EQ(5, dc.GetClipBox().left);
  dc.OffsetViewport(POINT{-5, -5});
  dc.SelectClipRegion(saved);
  EXPECT_EQ(100, dc.GetClipBox().right);
}

TEST(MarkupGdiPlusTransforms, WorldTransformRoundTripsAndMovesTheDrawing) {
  Surface surface(100, 100);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pRed(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  {
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    std::unique_ptr<CKTPMarkupTransformationMatrix> pIdentity(dc.GetTransformationMatrix());
    ASSERT_NE(nullptr, pIdentity);
    dc.OffsetViewport(POINT{40, 50});
    std::unique_ptr<CKTPMarkupTransformationMatrix> pMoved(dc.GetTransformationMatrix());
    dc.SetTransformationMatrix(pIdentity.get());
    dc.FillRectangle(RECT{0, 0, 10, 10}, pRed);
    dc.SetTransformationMatrix(pMoved.get());
    dc.FillRectangle(RECT{0, 0, 10, 10}, pRed);
    // Plain GDI on the back end's DC follows the same origin.
    HDC hDC = dc.GetDC();
    ASSERT_NE(nullptr, hDC);
    POINT ptOrigin = {};
    ::GetViewportOrgEx(hDC, &ptOrigin);
    dc.ReleaseDC(hDC);
    EXPECT_EQ(40, ptOrigin.x);
    EXPECT_EQ(50, ptOrigin.y);
  }
  EXPECT_EQ(0xFF0000u, surface.Pixel(5, 5));
  EXPECT_EQ(0xFF0000u, surface.Pixel(45, 55));
  EXPECT_EQ(kWhite, surface.Pixel(25, 25));
}

// Sets the world transform (m11, m12, m21, m22, dx, dy) as a render
// transform does.
void SetWorld(CKTPMarkupDrawingContext& dc, const std::array<REAL, 6>& m) {
  GpMatrix* pMatrix = nullptr;
  ASSERT_EQ(Ok, Bound().GdipCreateMatrix2(m[0], m[1], m[2], m[3], m[4], m[5], &pMatrix));
  CKTPMarkupGdiPlusTransformationMatrix matrix(pMatrix, &Bound());
  dc.SetTransformationMatrix(&matrix);
}

// Where plain GDI on the target's HDC lands where GDI+ draws (no transform
// but the offsets, a clip of one rectangle), a dedicated DC is that HDC: no
// surface of its own, nothing copied or blended. It keeps to the drawing's
// clip while it is out, in the elements' coordinates, and comes back as it
// was, so that the drawing goes on within the same clip.
TEST(MarkupGdiPlusDedicatedDC, UnturnedDrawingDrawsStraightOnTheTargetWithinItsClip) {
  Surface surface(100, 100);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pRed(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  {
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    dc.IntersectClipRect(RECT{10, 10, 60, 60});
    dc.OffsetViewport(POINT{5, 5});
    std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(
        dc.GetDeviceContext()->CreateDedicatedDC(RECT{-100000, -100000, 100000, 100000}));
    EXPECT_FALSE(pDedicated->HasOwnSurface());
    EXPECT_EQ(0, pDedicated->GetOffsetX());
    EXPECT_EQ(0, pDedicated->GetOffsetY());
    HDC hDC = pDedicated->GetDC();
    ASSERT_NE(nullptr, hDC);
    RECT rcBound = {-100000, -100000, 100000, 100000};
    EXPECT_TRUE(pDedicated->Bound(&rcBound));
    // Everything asked for: only the clip shows it.
    HBRUSH hBlue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::FillRect(hDC, &rcBound, hBlue);
    RECT rcOwn = {20, 20, 30, 30};
    ::FillRect(hDC, &rcOwn, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::DeleteObject(hBlue);
    pDedicated->Apply();
    pDedicated.reset();
    // The drawing's clip is as it was.
    dc.FillRectangle(RECT{50, 50, 90, 90}, pRed);
  }
  EXPECT_EQ(kWhite, surface.Pixel(5, 5));
  EXPECT_EQ(0x0000FFu, surface.Pixel(12, 12));
  EXPECT_EQ(0x000000u, surface.Pixel(30, 30)) << "drawn in the elements' coordinates, moved by their offset";
  EXPECT_EQ(0xFF0000u, surface.Pixel(58, 58));
  EXPECT_EQ(kWhite, surface.Pixel(65, 65));
  EXPECT_EQ(kWhite, surface.Pixel(80, 80));
}

// Under a transform that turns, scales or moves by part of a pixel the
// dedicated DC is a surface of its own, and it covers only what the clip
// lets show: a rectangle as large as a skin may make one still gets a
// surface (of the clip's size), and what is drawn on it in the rectangle's
// own coordinates lands in place.
TEST(MarkupGdiPlusDedicatedDC, CoversOnlyThePartInsideTheClip) {
  Surface surface(100, 100);
  {
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    SetWorld(dc, {2, 0, 0, 2, 0, 0});
    dc.IntersectClipRect(RECT{5, 5, 30, 30});
    std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(
        dc.GetDeviceContext()->CreateDedicatedDC(RECT{-100000, -100000, 100000, 100000}));
    auto* pSurface = dynamic_cast<CKTPMarkupGdiPlusDeviceContext::DedicatedDC*>(pDedicated.get());
    ASSERT_NE(nullptr, pSurface);
    EXPECT_TRUE(::EqualRect(&pSurface->GetSurfaceRect(), std::make_unique<RECT>(RECT{5, 5, 30, 30}).get()));
    EXPECT_TRUE(pDedicated->HasOwnSurface());
    EXPECT_EQ(100000, pDedicated->GetOffsetX());
    HDC hDC = pDedicated->GetDC();
    ASSERT_NE(nullptr, hDC);
    RECT rc = {10, 10, 15, 15};
    ::OffsetRect(&rc, pDedicated->GetOffsetX(), pDedicated->GetOffsetY());
    HBRUSH hBlue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::FillRect(hDC, &rc, hBlue);
    ::DeleteObject(hBlue);
    pDedicated->Apply();
    EXPECT_EQ(nullptr, pDedicated->GetDC());
    // Outside the clip: nothing to cover.
    std::unique_ptr<CKTPMarkupDedicatedDC> pHidden(dc.GetDeviceContext()->CreateDedicatedDC(RECT{35, 35, 45, 45}));
    EXPECT_EQ(nullptr, pHidden->GetDC());
    pHidden->Apply();
  }
  EXPECT_EQ(0x0000FFu, surface.Pixel(25, 25));
  EXPECT_EQ(kWhite, surface.Pixel(35, 35));
}

// The dedicated DCs of one drawing share a budget of pixels, whether they
// are surfaces of their own or the target itself: nested themed controls
// each take what shows of them, and past the budget a control gets no DC
// (and draws no background) instead of costing seconds each.
TEST(MarkupGdiPlusDedicatedDC, DedicatedDcsOfOneDrawingShareABudget) {
  Surface surface(2048, 2048);
  ASSERT_TRUE(surface.IsValid());
  const LONGLONG nEach = 2048LL * 2048;
  const LONGLONG nFitting = CKTPMarkupGdiPlusDeviceContext::kMaxDedicatedPixels / nEach;
  // One screen's worth a drawing: each further nested surface would copy
  // and blend again all its ancestors drew, and the system draws every
  // background over all of what shows of it.
  EXPECT_EQ(1, nFitting);
  const struct {
    const char* name;
    std::array<REAL, 6> world;
    BOOL bOwnSurface;
  } rows[] = {
      {"straight on the target", {1, 0, 0, 1, 0, 0}, FALSE},
      // Half a pixel along: plain GDI could not draw where GDI+ does.
      {"on surfaces of their own", {1, 0, 0, 1, 0.5f, 0.5f}, TRUE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    SetWorld(dc, row.world);
    for (LONGLONG i = 0; i < nFitting; ++i) {
      std::unique_ptr<CKTPMarkupDedicatedDC> pDedicated(
          dc.GetDeviceContext()->CreateDedicatedDC(RECT{0, 0, 2048, 2048}));
      EXPECT_EQ(row.bOwnSurface, pDedicated->HasOwnSurface());
      EXPECT_NE(nullptr, pDedicated->GetDC()) << i;
      pDedicated->Apply();
    }
    std::unique_ptr<CKTPMarkupDedicatedDC> pPast(dc.GetDeviceContext()->CreateDedicatedDC(RECT{0, 0, 2048, 2048}));
    EXPECT_EQ(nullptr, pPast->GetDC());
    pPast->Apply();
    // A new drawing starts with the whole budget.
    CKTPMarkupDrawingContext next(nullptr, surface.Get());
    SetWorld(next, row.world);
    std::unique_ptr<CKTPMarkupDedicatedDC> pNext(next.GetDeviceContext()->CreateDedicatedDC(RECT{0, 0, 2048, 2048}));
    EXPECT_NE(nullptr, pNext->GetDC());
    pNext->Apply();
  }
}

TEST(MarkupGdiPlusFrames, BandsPaintEveryPixelOnce) {
  Surface surface(60, 60);
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pHalfBlack(new CKTPMarkupSolidColorBrush(0x80, RGB(0, 0, 0)));
  CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(5));
  {
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    dc.DrawFrame(RECT{10, 10, 50, 50}, pHalfBlack, pThickness);
  }
  // A corner, where the bands meet, is as dark as the middle of a side.
  EXPECT_EQ(surface.Pixel(12, 30), surface.Pixel(12, 12));
  EXPECT_EQ(surface.Pixel(12, 30), surface.Pixel(47, 47));
  EXPECT_NEAR(0x7F, surface.Pixel(12, 30) & 0xFF, 1);
  EXPECT_EQ(kWhite, surface.Pixel(30, 30));
}

// ---- icons ----------------------------------------------------------------------------------

// An icon from a 32-bit colour bitmap (BGRA, rows top-down) and a mask (1
// bits: transparent).
HICON MakeIcon(int cx, int cy, const std::function<DWORD(int, int)>& pixel, const std::function<bool(int, int)>& masked) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pBits = nullptr;
  HBITMAP hColor = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) static_cast<DWORD*>(pBits)[y * cx + x] = pixel(x, y);
  const int nStride = ((cx + 15) / 16) * 2;
  std::vector<BYTE> maskBits(static_cast<size_t>(nStride) * cy, 0);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      if (masked(x, y)) maskBits[y * nStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, maskBits.data());
  ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
  HICON hIcon = ::CreateIconIndirect(&ii);
  ::DeleteObject(hColor);
  ::DeleteObject(hMask);
  return hIcon;
}

ARGB PixelOf(GpBitmap* pBitmap, int x, int y) {
  ARGB argb = 0;
  Bound().GdipBitmapGetPixel(pBitmap, x, y, &argb);
  return argb;
}

TEST(MarkupGdiPlusIcons, ConversionKeepsAlphaAndMakesMaskedPixelsTransparent) {
  Surface surface(10, 10);
  CKTPMarkupDrawingContext dc(nullptr, surface.Get());
  CKTPMarkupGdiPlusDeviceContext* pBackEnd = GdiPlusOf(dc);
  ASSERT_NE(nullptr, pBackEnd);
  auto convert = [&](HICON hIcon) {
    GpBitmap* pBitmap = nullptr;
    EXPECT_EQ(Ok, pBackEnd->GdipCreateBitmapFromHICON_Fixed(hIcon, &pBitmap));
    ::DestroyIcon(hIcon);
    return pBitmap;
  };
  {
    SCOPED_TRACE("alpha");
    // Left half opaque red, right half half-transparent blue; the mask is
    // ignored when the colours carry alpha.
    GpBitmap* pBitmap = convert(MakeIcon(
        16, 16, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0x800000FFu; }, [](int, int) { return true; }));
    ASSERT_NE(nullptr, pBitmap);
    EXPECT_EQ(0xFFFF0000u, PixelOf(pBitmap, 2, 2));
    const ARGB blue = PixelOf(pBitmap, 12, 12);
    EXPECT_EQ(0x80u, blue >> 24);
    EXPECT_NEAR(0xFF, blue & 0xFF, 2);
    Bound().GdipDisposeImage(pBitmap);
  }
  {
    SCOPED_TRACE("mask");
    // No alpha: opaque where the mask is clear, transparent where it is set.
    GpBitmap* pBitmap = convert(MakeIcon(
        16, 16, [](int, int) { return 0x0000FF00u; }, [](int x, int y) { return x >= 8 && y >= 8; }));
    ASSERT_NE(nullptr, pBitmap);
    EXPECT_EQ(0xFF00FF00u, PixelOf(pBitmap, 2, 2));
    EXPECT_EQ(0u, PixelOf(pBitmap, 12, 12) >> 24);
    Bound().GdipDisposeImage(pBitmap);
  }
}

// A large icon is converted row by row on the platform's workers: every
// row in its place, every pixel premultiplied.
TEST(MarkupGdiPlusIcons, LargeIconsConvertEveryRowInPlace) {
  Surface surface(10, 10);
  CKTPMarkupDrawingContext dc(nullptr, surface.Get());
  CKTPMarkupGdiPlusDeviceContext* pBackEnd = GdiPlusOf(dc);
  ASSERT_NE(nullptr, pBackEnd);
  // Alpha grows down the rows, blue across the columns.
  HICON hIcon = MakeIcon(
      256, 256, [](int x, int y) { return (static_cast<DWORD>(y) << 24) | static_cast<DWORD>(x); },
      [](int, int) { return false; });
  GpBitmap* pBitmap = nullptr;
  ASSERT_EQ(Ok, pBackEnd->GdipCreateBitmapFromHICON_Fixed(hIcon, &pBitmap));
  ::DestroyIcon(hIcon);
  for (int y : {1, 17, 100, 128, 200, 255})
    for (int x : {0, 255}) {
      const ARGB argb = PixelOf(pBitmap, x, y);
      EXPECT_EQ(static_cast<ARGB>(y), argb >> 24) << x << "," << y;
      // Premultiplied and back: within rounding of the straight value.
      if (y >= 100) EXPECT_NEAR(x, static_cast<int>(argb & 0xFF), 3) << x << "," << y;
    }
  Bound().GdipDisposeImage(pBitmap);
}

// An image-manager icon drawn through the back end: from its HICON (the
// mask cutting it) and from a 32-bit bitmap of the manager's (upright).
TEST(MarkupGdiPlusIcons, ImageManagerIconsDrawUprightWithTheirTransparency) {
  {
    SCOPED_TRACE("icon");
    Surface surface(40, 40);
    auto* pIcon = new CKTPImageManagerIcon(1, 16, 16, static_cast<CKTPImageManagerIconSet*>(nullptr));
    CKTPImageManagerIconHandle handle;
    handle.SetIcon(MakeIcon(16, 16, [](int, int) { return 0x00FF0000u; }, [](int x, int) { return x >= 8; }), FALSE);
    pIcon->SetIcon(handle);
    {
      CKTPMarkupDrawingContext dc(nullptr, surface.Get());
      ASSERT_NE(nullptr, GdiPlusOf(dc));
      dc.SetSmoothingMode(1);
      dc.GetDeviceContext()->DrawIcon(pIcon, RECT{10, 10, 26, 26});
    }
    pIcon->InternalRelease();
    EXPECT_EQ(0xFF0000u, surface.Pixel(12, 18));
    EXPECT_EQ(kWhite, surface.Pixel(22, 18));
  }
  {
    SCOPED_TRACE("bitmap");
    Surface surface(40, 40);
    // A bottom-up 32-bit bitmap as the manager keeps them: red on its top
    // rows, blue below.
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    for (int row = 0; row < 16; ++row)  // row 0 is the bottom one
      for (int x = 0; x < 16; ++x) static_cast<DWORD*>(pBits)[row * 16 + x] = row >= 8 ? 0xFFFF0000u : 0xFF0000FFu;
    auto* pIcon = new CKTPImageManagerIcon(2, 16, 16, static_cast<CKTPImageManagerIconSet*>(nullptr));
    CKTPImageManagerIconHandle handle;
    handle.SetBitmap(hBitmap, FALSE);
    pIcon->SetIcon(handle);
    {
      CKTPMarkupDrawingContext dc(nullptr, surface.Get());
      dc.SetSmoothingMode(1);
      dc.GetDeviceContext()->DrawIcon(pIcon, RECT{10, 10, 26, 26});
    }
    pIcon->InternalRelease();
    EXPECT_EQ(0xFF0000u, surface.Pixel(18, 12));
    EXPECT_EQ(0x0000FFu, surface.Pixel(18, 23));
  }
}

// A vector icon is rendered into a bitmap of the rectangle's size and drawn
// there (an SVG straight into the bitmap's pixels).
TEST(MarkupGdiPlusIcons, VectorIconsRenderIntoTheirRectangle) {
  Surface surface(60, 60);
  CKTPImageManagerIcon icon(5, nullptr, 16, 16);
  ASSERT_NO_FATAL_FAILURE(LoadLeftHalfBlueVectorIcon(icon));
  ASSERT_TRUE(icon.IsSvgVectorIcon());
  {
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    ASSERT_NE(nullptr, GdiPlusOf(dc));
    dc.SetSmoothingMode(1);
    dc.OffsetViewport(POINT{5, 5});
    dc.GetDeviceContext()->DrawIcon(&icon, RECT{5, 5, 37, 37});
    // The world transform it found is in force afterwards.
    std::unique_ptr<CKTPMarkupTransformationMatrix> pMatrix(dc.GetTransformationMatrix());
    RECT rc = {};
    pMatrix->TransformRect(&rc, RECT{0, 0, 1, 1}, POINT{0, 0});
    EXPECT_EQ(5, rc.left);
  }
  // Left half of 10..42 blue, right half clear.
  EXPECT_EQ(0x0000FFu, surface.Pixel(15, 25));
  EXPECT_EQ(kWhite, surface.Pixel(35, 25));
  EXPECT_EQ(kWhite, surface.Pixel(8, 25));
}

// A vector icon drawn where floats no longer hold every whole pixel (3 and
// an odd number past 2^25): the icon puts back the world transform it
// found, and the square drawn after it, back in view, starts on pixel 3.
TEST(MarkupGdiPlusIcons, WhatIsDrawnAfterAFarVectorIconLandsOnItsPixel) {
  constexpr LONG kFar = 33554434;
  Surface surface(30, 30);
  CKTPImageManagerIcon icon(5, nullptr, 16, 16);
  ASSERT_NO_FATAL_FAILURE(LoadLeftHalfBlueVectorIcon(icon));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pRed(new CKTPMarkupSolidColorBrush(RGB(255, 0, 0)));
  {
    CKTPMarkupDrawingContext dc(nullptr, surface.Get());
    ASSERT_NE(nullptr, GdiPlusOf(dc));
    dc.OffsetViewport(POINT{3, 3});
    dc.OffsetViewport(POINT{kFar, 0});
    dc.GetDeviceContext()->DrawIcon(&icon, RECT{0, 0, 16, 16});
    dc.OffsetViewport(POINT{-kFar, 0});
    dc.FillRectangle(RECT{0, 0, 10, 10}, pRed);
  }
  EXPECT_EQ(kWhite, surface.Pixel(2, 5));
  EXPECT_EQ(0xFF0000u, surface.Pixel(3, 5));
  EXPECT_EQ(0xFF0000u, surface.Pixel(12, 5));
  EXPECT_EQ(kWhite, surface.Pixel(13, 5));
}

TEST(MarkupGdiPlusIcons, ConversionRefusesWhatItCannotReadOrHold) {
  Surface surface(10, 10);
  CKTPMarkupDrawingContext dc(nullptr, surface.Get());
  CKTPMarkupGdiPlusDeviceContext* pBackEnd = GdiPlusOf(dc);
  ASSERT_NE(nullptr, pBackEnd);
  GpBitmap* pBitmap = reinterpret_cast<GpBitmap*>(1);
  EXPECT_EQ(InvalidParameter, pBackEnd->GdipCreateBitmapFromHICON_Fixed(nullptr, &pBitmap));
  EXPECT_EQ(nullptr, pBitmap);
  HICON hSmall = MakeIcon(4, 4, [](int, int) { return 0xFF000000u; }, [](int, int) { return false; });
  EXPECT_EQ(InvalidParameter, pBackEnd->GdipCreateBitmapFromHICON_Fixed(hSmall, nullptr));
  ::DestroyIcon(hSmall);
  // A monochrome icon whose header claims a side past any icon's (its mask
  // costs a bit a pixel): refused before a buffer of its size is made.
  const int cx = CKTPMarkupGdiPlusDeviceContext::kMaxIconSide * 4;
  std::vector<BYTE> bits(static_cast<size_t>((cx + 15) / 16 * 2) * 4, 0);
  HBITMAP hMask = ::CreateBitmap(cx, 4, 1, 1, bits.data());
  ICONINFO ii = {TRUE, 0, 0, hMask, nullptr};
  HICON hWide = ::CreateIconIndirect(&ii);
  ::DeleteObject(hMask);
  ASSERT_NE(nullptr, hWide);
  EXPECT_EQ(OutOfMemory, pBackEnd->GdipCreateBitmapFromHICON_Fixed(hWide, &pBitmap));
  ::DestroyIcon(hWide);
}

// An image without alpha drawn with a markup context is keyed on the
// context's mask colour; the opacity scales what is drawn.
TEST(MarkupGdiPlusIcons, ImagesAreKeyedOnTheMaskColourAndTakeTheOpacity) {
  CKTPMarkupAutoPtr<CKTPMarkupContext> pContext(MakeContext(Backend::GdiPlus));
  Surface surface(40, 20);
  CKTPMarkupDrawingContext dc(pContext, surface.Get());
  CKTPMarkupGdiPlusDeviceContext* pBackEnd = GdiPlusOf(dc);
  ASSERT_NE(nullptr, pBackEnd);
  const KTPMarkupGdiPlusFunctions& f = Bound();
  // Left half the mask colour, right half black; drawn at its own size.
  GpBitmap* pBitmap = nullptr;
  ASSERT_EQ(Ok, f.GdipCreateBitmapFromScan0(20, 10, 0, PixelFormat24bppRGB, nullptr, &pBitmap));
  const COLORREF clrMask = pContext->GetMaskColor();
  const DWORD dwMask = 0xFF000000 | (GetRValue(clrMask) << 16) | (GetGValue(clrMask) << 8) | GetBValue(clrMask);
  BitmapData locked = {};
  const Rect whole(0, 0, 20, 10);
  ASSERT_EQ(Ok, f.GdipBitmapLockBits(pBitmap, &whole, ImageLockModeWrite, PixelFormat32bppARGB, &locked));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.Scan0) + y * locked.Stride)[x] = x < 10 ? dwMask : 0xFF000000;
  f.GdipBitmapUnlockBits(pBitmap, &locked);
  dc.SetSmoothingMode(1);
  pBackEnd->DrawImageWithAttributes(pBitmap, RECT{0, 0, 20, 10}, 20, 10, pContext);
  dc.SetOpacity(0.5);
  pBackEnd->DrawImageWithAttributes(pBitmap, RECT{0, 10, 20, 20}, 20, 10, pContext);
  dc.GetDeviceContext()->Flush();
  f.GdipDisposeImage(pBitmap);
  EXPECT_EQ(kWhite, surface.Pixel(2, 5));        // the mask colour: not drawn
  EXPECT_EQ(0x000000u, surface.Pixel(17, 5));    // black
  EXPECT_EQ(kWhite, surface.Pixel(2, 15));
  EXPECT_NEAR(0x80, surface.Pixel(17, 15) & 0xFF, 2);  // black at half opacity
}

}  // namespace

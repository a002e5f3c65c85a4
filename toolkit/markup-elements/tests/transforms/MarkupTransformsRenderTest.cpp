// Elements drawn, hit and repainted through their render transforms, one
// table, each row on both back ends. A 40 x 20 blue box sits at (30, 40)
// in a 100 x 100 border. GDI has no world transforms: there every row must
// draw and hit exactly as the box without a transform does. GDI+ rows skip
// themselves while the drawing context has no GDI+ back end to give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup-elements/tests/transforms/TransformsTestFixture.h"
#include "toolkit/markup-elements/transforms/KTPMarkupGdiPlusTransform.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"

using shapes_test::Load;
using shapes_test::Narrow;
using namespace transforms_test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kCanvas = 110;

// The box's repaints, as the element reported them (its own coordinates).
class CUpdateRecordingContext : public CKTPMarkupContext {
 public:
  void InvalidateElement(CKTPMarkupObject* pElement) override {
    if (auto* pVisual = static_cast<CKTPMarkupVisual*>(KTPMarkupDynamicCast(CKTPMarkupVisual::GetClassType(), pElement)))
      m_updates.push_back(pVisual->GetUpdateRect());
  }
  std::vector<RECT> m_updates;

 protected:
  ~CUpdateRecordingContext() override = default;
};

std::wstring Scene(const std::wstring& transform, const std::wstring& boxAttributes) {
  std::wstring box = L"<Border Name='box' Width='40' Height='20' Background='#0000FF' " + boxAttributes;
  if (transform.empty()) {
    box += L"/>";
  } else {
    box += L"><Border.RenderTransform><RenderTransform>" + transform +
           L"</RenderTransform></Border.RenderTransform></Border>";
  }
  return L"<Border Width='100' Height='100'>" + box + L"</Border>";
}

struct Hit {
  int x, y;
  bool bBox;  // the box is hit, else nothing
};

struct TransformRow {
  const char* name;
  const wchar_t* transform;
  const wchar_t* boxAttributes;
  // With GDI+: pixels on the canvas, hit tests on the canvas, and the box's
  // repaint area in its own coordinates (each side within a pixel).
  std::vector<std::pair<POINT, COLORREF>> samples;
  std::vector<Hit> hits;
  RECT rcUpdate;
};

const TransformRow kRows[] = {
    {"ARotationTurnsAboutTheOriginsPoint",
     L"<RotateTransform Angle='90'/>",
     L"RenderTransformOrigin='0.5,0.5'",
     {{{50, 33}, kBlue}, {{50, 50}, kBlue}, {{50, 67}, kBlue}, {{33, 50}, kWhite}, {{67, 50}, kWhite}},
     {{50, 33, true}, {33, 50, false}},
     {10, -10, 30, 30}},
    {"ARotationWithoutOriginTurnsAboutTheTopLeftCorner",
     L"<RotateTransform Angle='90'/>",
     L"",
     {{{20, 60}, kBlue}, {{50, 50}, kWhite}},
     {{20, 60, true}, {50, 50, false}},
     {-20, 0, 0, 40}},
    {"AScaleKeepsItsCentreWhereItIs",
     L"<ScaleTransform ScaleX='2' ScaleY='2' CenterX='10' CenterY='10'/>",
     L"",
     {{{95, 65}, kBlue}, {{25, 35}, kBlue}, {{15, 50}, kWhite}},
     {{95, 65, true}, {15, 50, false}},
     {-10, -10, 70, 30}},
    {"AScaleWithOnlyScaleXCollapsesTheHeight",
     L"<ScaleTransform ScaleX='2'/>",
     L"",
     {{{40, 45}, kWhite}, {{50, 50}, kWhite}},
     {{50, 40, true}, {50, 45, false}},
     {0, 0, 80, 0}},
    {"ASkewOf45ShearsByTheFullHeight",
     L"<SkewTransform AngleX='45'/>",
     L"",
     {{{75, 55}, kBlue}, {{32, 55}, kWhite}},
     {{75, 55, true}, {32, 55, false}},
     {0, 0, 60, 20}},
    {"ASkewOf22AndAHalfShearsByHalf",
     L"<SkewTransform AngleX='22.5'/>",
     L"",
     {{{75, 56}, kBlue}, {{35, 56}, kWhite}},
     {{75, 56, true}, {35, 56, false}},
     {0, 0, 50, 20}},
    {"ATranslationIgnoresTheOriginAndCentre",
     L"<TranslateTransform X='10' Y='20'/>",
     L"RenderTransformOrigin='0.5,0.5'",
     {{{75, 75}, kBlue}, {{35, 45}, kWhite}},
     {{75, 75, true}, {35, 45, false}},
     {10, 20, 50, 40}},
    {"AMatrixOfSixValuesMoves",
     L"<MatrixTransform Matrix='1 0 0 1 10 20'/>",
     L"",
     {{{75, 75}, kBlue}, {{35, 45}, kWhite}},
     {{75, 75, true}, {35, 45, false}},
     {10, 20, 50, 40}},
    {"AMatrixOfFiveValuesLeavesTheBoxAsItIs",
     L"<MatrixTransform Matrix='1 0 0 1 10'/>",
     L"",
     {{{35, 45}, kBlue}, {{75, 75}, kWhite}},
     {{35, 45, true}, {75, 75, false}},
     {0, 0, 40, 20}},
};

struct TransformCase {
  const TransformRow* pRow;
  bool bGdiPlus;
};

std::vector<TransformCase> AllCases() {
  std::vector<TransformCase> cases;
  for (const TransformRow& row : kRows) {
    cases.push_back({&row, false});
    cases.push_back({&row, true});
  }
  return cases;
}

void PrintTo(const TransformCase& c, std::ostream* os) {
  *os << c.pRow->name << (c.bGdiPlus ? " (GDI+)" : " (GDI)");
}

bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// A scene loaded, laid out and drawn on a canvas of its own.
struct Drawn {
  Drawn(CKTPMarkupContext* pContext, const std::wstring& markup) : load(pContext, markup), canvas(kCanvas, kCanvas) {
    if (load.Root() == nullptr) return;
    markup_layout_test::Layout(load.Root(), pContext, 100, 100);
    CKTPMarkupDrawingContext dc(pContext, canvas.GetDC());
    bGdiPlus = dc.GetDeviceContext()->GetRuntimeClass() != RUNTIME_CLASS(CKTPMarkupDeviceContext);
    load.Root()->Render(&dc);
  }
  CKTPMarkupUIElement* Box() const {
    return static_cast<CKTPMarkupUIElement*>(load.Root() ? load.Root()->FindName(L"box") : nullptr);
  }
  Load load;
  CTestCanvas canvas;
  bool bGdiPlus = false;
};

class MarkupTransformsRender : public ::testing::TestWithParam<TransformCase> {};

TEST_P(MarkupTransformsRender, DrawsHitsAndRepaintsThroughTheTransform) {
  const TransformCase& c = GetParam();
  const TransformRow& row = *c.pRow;
  auto* pContext = new CUpdateRecordingContext();
  pContext->EnableGdiPlus(c.bGdiPlus);
  {
    Drawn drawn(pContext, Scene(row.transform, row.boxAttributes));
    ASSERT_NE(drawn.Box(), nullptr) << Narrow(drawn.load.Error());
    if (c.bGdiPlus && !drawn.bGdiPlus) {
      pContext->Release();
      FAIL() << "GDI+ was asked for, but the drawing context drew with GDI";
    }
    drawn.canvas.SaveForViewing((std::string("Transform_") + row.name + (c.bGdiPlus ? "_GdiPlus" : "_Gdi")).c_str());
    CKTPMarkupUIElement* pRoot = drawn.load.Root();
    if (!c.bGdiPlus) {
      // GDI: exactly the box without its transform, drawn and hit.
      Drawn plain(pContext, Scene(L"", row.boxAttributes));
      ASSERT_NE(plain.Box(), nullptr);
      int nDiffering = 0;
      for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x) nDiffering += drawn.canvas.Pixel(x, y) != plain.canvas.Pixel(x, y);
      EXPECT_EQ(nDiffering, 0);
      for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 100; x += 5)
          EXPECT_EQ(pRoot->InputHitTest(x, y) == drawn.Box(), plain.load.Root()->InputHitTest(x, y) == plain.Box())
              << x << "," << y;
      const RECT rc = drawn.Box()->GetUpdateRect();
      EXPECT_TRUE(rc.left == 0 && rc.top == 0 && rc.right == 40 && rc.bottom == 20);
    } else {
      for (const auto& sample : row.samples) {
        const COLORREF clr = drawn.canvas.Pixel(sample.first.x, sample.first.y);
        EXPECT_TRUE(Near(clr, sample.second))
            << "(" << sample.first.x << ", " << sample.first.y << "): 0x" << std::hex << clr;
      }
      for (const Hit& hit : row.hits)
        EXPECT_EQ(pRoot->InputHitTest(hit.x, hit.y) == drawn.Box(), hit.bBox) << hit.x << "," << hit.y;
      const RECT rc = drawn.Box()->GetUpdateRect();
      EXPECT_NEAR(rc.left, row.rcUpdate.left, 1);
      EXPECT_NEAR(rc.top, row.rcUpdate.top, 1);
      EXPECT_NEAR(rc.right, row.rcUpdate.right, 1);
      EXPECT_NEAR(rc.bottom, row.rcUpdate.bottom, 1);
    }
  }
  pContext->Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, MarkupTransformsRender, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TransformCase>& info) {
                           return std::string(info.param.pRow->name) + (info.param.bGdiPlus ? "_GdiPlus" : "_Gdi");
                         });

// A change of the transform repaints where the element was and where it
// goes, and hit tests follow it before the next render.
TEST(MarkupTransformsRepaint, AChangeRepaintsTheOldAndTheNewPlaceAndHitsTheNew) {
  auto* pContext = new CUpdateRecordingContext();
  pContext->EnableGdiPlus(TRUE);
  {
    Drawn drawn(pContext, Scene(L"<RotateTransform Angle='90'/>", L"RenderTransformOrigin='0.5,0.5'"));
    ASSERT_NE(drawn.Box(), nullptr) << Narrow(drawn.load.Error());
    if (!drawn.bGdiPlus) {
      pContext->Release();
      FAIL() << "GDI+ was asked for, but the drawing context drew with GDI";
    }
    CKTPMarkupUIElement* pBox = drawn.Box();
    EXPECT_EQ(drawn.load.Root()->InputHitTest(50, 33), pBox);
    pContext->m_updates.clear();
    auto* pRotation = static_cast<CKTPMarkupRotateTransform*>(ContainerOf(pBox)->GetTransform());
    pRotation->SetAngle(0);
    ASSERT_EQ(pContext->m_updates.size(), 2u);
    const RECT& rcOld = pContext->m_updates[0];
    EXPECT_NEAR(rcOld.left, 10, 1);
    EXPECT_NEAR(rcOld.top, -10, 1);
    EXPECT_NEAR(rcOld.right, 30, 1);
    EXPECT_NEAR(rcOld.bottom, 30, 1);
    const RECT& rcBoth = pContext->m_updates[1];
    EXPECT_NEAR(rcBoth.left, 0, 1);
    EXPECT_NEAR(rcBoth.top, -10, 1);
    EXPECT_NEAR(rcBoth.right, 40, 1);
    EXPECT_NEAR(rcBoth.bottom, 30, 1);
    EXPECT_EQ(drawn.load.Root()->InputHitTest(35, 50), pBox);
    EXPECT_EQ(drawn.load.Root()->InputHitTest(50, 33), nullptr);
  }
  pContext->Release();
}

// Text shrunk to a quarter and turned a quarter round by a render
// transform (local x runs down the canvas, local y to the left): a line of
// 5,000 characters runs down a band at the right, a text block of 400
// short lines stacks them leftwards along the top.
// The clip box that culls lines and cuts long ones must be the one in the
// transformed coordinates: every strip of either band that the text crosses
// shows some of it. GDI draws no transforms: there the scene is drawn
// exactly as without one.
TEST(MarkupTransformsRender, TextShrunkAndTurnedShowsEveryCharacterInView) {
  constexpr int kSide = 200;
  const std::wstring transform = L"<MatrixTransform Matrix='0 0.25 -0.25 0 0 0'/>";
  // The text block's content, then its transform.
  const auto scene = [](const std::wstring& text, const std::wstring& transformMarkup) {
    std::wstring markup = L"<Canvas Width='200' Height='200'><TextBlock Canvas.Left='190' FontSize='20'>" + text;
    if (!transformMarkup.empty())
      markup += L"<TextBlock.RenderTransform><RenderTransform>" + transformMarkup +
                L"</RenderTransform></TextBlock.RenderTransform>";
    return markup + L"</TextBlock></Canvas>";
  };
  std::wstring lines;
  for (int i = 0; i < 400; ++i) lines += L"WWWW<LineBreak/>";
  const struct {
    const char* name;
    std::wstring text;
    RECT rcBand;     // where the text runs on the canvas, with GDI+
    bool bVertical;  // it runs down the band, else across it
  } rows[] = {
      {"a long line", std::wstring(5000, L'W'), RECT{180, 0, 191, kSide}, true},
      {"a tall text block", lines, RECT{0, 0, 191, 18}, false},
  };
  for (const auto& row : rows) {
    for (const bool bGdiPlus : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (bGdiPlus ? " (GDI+)" : " (GDI)"));
      auto* pContext = new CKTPMarkupContext();
      pContext->EnableGdiPlus(bGdiPlus);
      {
        Load load(pContext, scene(row.text, transform));
        ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
        markup_layout_test::Layout(load.Root(), pContext, kSide, kSide);
        CTestCanvas canvas(kSide, kSide);
        {
          CKTPMarkupDrawingContext dc(pContext, canvas.GetDC());
          ASSERT_EQ(bGdiPlus, dc.GetDeviceContext()->GetRuntimeClass() != RUNTIME_CLASS(CKTPMarkupDeviceContext));
          load.Root()->Render(&dc);
        }
        canvas.SaveForViewing((std::string("Transform_shrunk_turned_") + (row.bVertical ? "line" : "block") +
                               (bGdiPlus ? "_GdiPlus" : "_Gdi")).c_str());
        if (bGdiPlus) {
          // Strips 10 pixels long along the band, each crossed by text.
          const int nLength = row.bVertical ? row.rcBand.bottom - row.rcBand.top : row.rcBand.right - row.rcBand.left;
          for (int nStrip = 0; nStrip + 10 <= nLength; nStrip += 10) {
            int nPainted = 0;
            for (int i = nStrip; i < nStrip + 10; ++i)
              for (int j = 0; j < (row.bVertical ? row.rcBand.right - row.rcBand.left : row.rcBand.bottom - row.rcBand.top); ++j) {
                const int x = row.bVertical ? row.rcBand.left + j : row.rcBand.left + i;
                const int y = row.bVertical ? row.rcBand.top + i : row.rcBand.top + j;
                nPainted += canvas.Pixel(x, y) != kWhite;
              }
            EXPECT_GT(nPainted, 0) << "nothing of the text in the strip from " << nStrip;
          }
        } else {
          Load plainLoad(pContext, scene(row.text, L""));
          ASSERT_NE(plainLoad.Root(), nullptr);
          markup_layout_test::Layout(plainLoad.Root(), pContext, kSide, kSide);
          CTestCanvas plain(kSide, kSide);
          {
            CKTPMarkupDrawingContext dc(pContext, plain.GetDC());
            plainLoad.Root()->Render(&dc);
          }
          int nDiffering = 0;
          for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) nDiffering += canvas.Pixel(x, y) != plain.Pixel(x, y);
          EXPECT_EQ(nDiffering, 0);
        }
      }
      pContext->Release();
    }
  }
}

// Short lines shrunk across by a render transform: a text block one
// character wide (a 20-pixel font makes lines 24 high) holds a W on each
// line. Hinted small glyphs come out wider than their share of a box
// measured at the layout's size, and a line whose first character did not
// fit its box in device pixels was left out whole on GDI+. Every line the
// canvas shows must show its character.
TEST(MarkupTransformsRender, ShortLinesShrunkAcrossShowEachLine) {
  constexpr int kSide = 200;
  constexpr double kLineHeight = 24.0;
  const struct {
    const wchar_t* scaleX;
    const wchar_t* scaleY;
    double dScaleY;
  } rows[] = {{L"0.2", L"3", 3.0}, {L"0.2", L"0.2", 0.2}, {L"0.5", L"1", 1.0}, {L"1", L"1", 1.0}};
  for (const auto& row : rows) {
    for (const bool bGdiPlus : {false, true}) {
      SCOPED_TRACE(Narrow(std::wstring(row.scaleX) + L" by " + row.scaleY) + (bGdiPlus ? " (GDI+)" : " (GDI)"));
      auto* pContext = new CKTPMarkupContext();
      pContext->EnableGdiPlus(bGdiPlus);
      {
        Load load(pContext, std::wstring(L"<Canvas Width='200' Height='200'><TextBlock FontSize='20' Width='30' "
                                         L"TextWrapping='Wrap'>") +
                                std::wstring(40, L'W') +
                                L"<TextBlock.RenderTransform><RenderTransform><ScaleTransform ScaleX='" + row.scaleX +
                                L"' ScaleY='" + row.scaleY +
                                L"'/></RenderTransform></TextBlock.RenderTransform></TextBlock></Canvas>");
        ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
        markup_layout_test::Layout(load.Root(), pContext, kSide, kSide);
        CTestCanvas canvas(kSide, kSide);
        {
          CKTPMarkupDrawingContext dc(pContext, canvas.GetDC());
          load.Root()->Render(&dc);
        }
        // GDI draws no transforms: its lines stand 24 high.
        const double dLine = kLineHeight * (bGdiPlus ? row.dScaleY : 1.0);
        for (int nLine = 0; nLine < 40 && (nLine + 1) * dLine <= kSide; ++nLine) {
          int nPainted = 0;
          for (int y = static_cast<int>(nLine * dLine); y < static_cast<int>((nLine + 1) * dLine); ++y)
            for (int x = 0; x < 40; ++x) nPainted += canvas.Pixel(x, y) != kWhite;
          EXPECT_GT(nPainted, 0) << "line " << nLine << " shows nothing";
        }
      }
      pContext->Release();
    }
  }
}

}  // namespace

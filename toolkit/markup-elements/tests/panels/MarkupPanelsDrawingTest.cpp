// Panels and borders drawn through the drawing context into a memory DC,
// one table: backgrounds, per-side borders, rounded corners. Each row runs
// on the GDI back end and on the GDI+ one; the GDI+ rows skip themselves
// while the drawing context has no GDI+ back end to give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace elements_test;

namespace {

// White is what the samples ask for where nothing should have been painted. No element in this
// file uses it as a brush, so a white pixel means the canvas was left alone.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A point in canvas pixels and the colour wanted there. The rows lay their element out at the
// origin, so the same numbers are also the element's own coordinates.
struct Sample {
  int x, y;
  COLORREF clr;
};

// One scene and what it must look like. The make function runs once for each back end, so it has
// to build a new element on every call; the test releases the reference it returns. The name
// becomes part of a gtest parameter name and may hold only letters, digits and underscores.
struct DrawingRow {
  const char* name;
  // The element to draw (one reference), laid out in 40 x 30 at (0, 0).
  std::function<CKTPMarkupUIElement*(CKTPMarkupContext*)> make;
  // With a 40 x 30 element the last pixel inside is (39, 29); x 40 and y 30 are the first ones
  // outside.
  std::vector<Sample> samples;
};

// Also used for corner radii, where the four numbers are radii and not side widths. The new value
// is handed over to SetValue and is not released here.
void SetThickness(CKTPMarkupObject* p, CKTPMarkupDependencyProperty* pProperty, int l, int t, int r, int b) {
  p->SetValue(pProperty, new CKTPMarkupThickness(l, t, r, b));
}

// Green inside and blue around it, so that a sample tells frame from background. The caller owns
// the one reference returned.
CKTPMarkupBorder* FramedBorder(CKTPMarkupContext* pContext, int l, int t, int r, int b, int nRadius) {
  CKTPMarkupBorder* pBorder = NewBorder(pContext);
  pBorder->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(kGreen));
  pBorder->SetValue(CKTPMarkupBorder::m_pBorderBrushProperty, NewBrush(kBlue));
  // With widths 1, 2, 3, 4 in 40 x 30 the frame covers x 0, y 0 to 1, x 37 to 39 and y 26 to 29.
  // The row for the single sides samples both edges of these bands and the first green pixel next
  // to each.
  SetThickness(pBorder, CKTPMarkupBorder::m_pBorderThicknessProperty, l, t, r, b);
  // A radius of 0 leaves the property unset, so the square rows run with its default.
  if (nRadius) SetThickness(pBorder, CKTPMarkupBorder::m_pCornerRadiusProperty, nRadius, nRadius, nRadius, nRadius);
  return pBorder;
}

// The test cases point into this table, which lasts as long as the program.
const DrawingRow kRows[] = {
    {"APanelsBackgroundFillsItsRenderArea",
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* {
       CKTPMarkupPanel* pPanel = NewPanel(pContext);
       pPanel->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(kRed));
       return pPanel;
     },
     {{0, 0, kRed}, {20, 15, kRed}, {39, 29, kRed}, {40, 15, kWhite}, {20, 30, kWhite}}},
    {"APanelWithoutWidthDrawsNoBackground",
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* {
       CKTPMarkupPanel* pPanel = NewPanel(pContext);
       pPanel->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(kRed));
       // The slot is still 40 wide; only the panel's own width is 0, so even the pixel at its
       // origin has to stay white.
       pPanel->SetValue(CKTPMarkupFrameworkElement::m_pWidthProperty, new CKTPMarkupInt(0));
       return pPanel;
     },
     {{20, 15, kWhite}, {0, 0, kWhite}}},
    {"APanelsChildrenDrawOverItsBackground",
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* {
       CTestStackPanel* pPanel = NewStackPanel(pContext);
       pPanel->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(kRed));
       // The box fills y 0 to 9 across the whole width. Green at y 5 shows that the child is
       // painted after the red background, and red at y 20 that the background goes on below it.
       CKTPMarkupBorder* pBox = NewBox(pContext, 40, 10);
       pBox->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(kGreen));
       EXPECT_TRUE(pPanel->GetChildren()->Add(pBox));
       return pPanel;
     },
     {{20, 5, kGreen}, {20, 20, kRed}}},
    {"EachSideOfABorderIsAsWideAsItsThicknessAroundTheBackground",
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* { return FramedBorder(pContext, 1, 2, 3, 4, 0); },
     {{0, 15, kBlue},
      {1, 15, kGreen},
      {20, 0, kBlue},
      {20, 1, kBlue},
      {20, 2, kGreen},
      {37, 15, kBlue},
      {39, 15, kBlue},
      {36, 15, kGreen},
      {20, 26, kBlue},
      {20, 29, kBlue},
      {20, 25, kGreen},
      {40, 15, kWhite}}},
    {"ABorderBrushWithoutThicknessDrawsOnlyTheBackground",
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* { return FramedBorder(pContext, 0, 0, 0, 0, 0); },
     {{0, 0, kGreen}, {39, 29, kGreen}, {20, 15, kGreen}}},
    {"RoundedCornersLeaveTheCornersUnpainted",
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* {
       CKTPMarkupBorder* pBorder = NewBorder(pContext);
       pBorder->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(kGreen));
       // The straight part of the top edge runs from x 10 to 29, so (20, 0) is painted, while (0,
       // 0) lies about 14 from the arc's centre at (10, 10) and is left out.
       SetThickness(pBorder, CKTPMarkupBorder::m_pCornerRadiusProperty, 10, 10, 10, 10);
       return pBorder;
     },
     {{0, 0, kWhite},
      {39, 0, kWhite},
      {0, 29, kWhite},
      {39, 29, kWhite},
      {20, 15, kGreen},
      {20, 0, kGreen},
      {0, 15, kGreen}}},
    {"ARoundedFrameFollowsTheCorners",
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* { return FramedBorder(pContext, 2, 2, 2, 2, 10); },
     {{0, 0, kWhite}, {20, 0, kBlue}, {0, 15, kBlue}, {20, 15, kGreen}, {39, 29, kWhite}}},
    {"AThickLeftBorderSquaresTheBackgroundsCorners",
     // Each background radius is 2 less half the left width (3): none.
     [](CKTPMarkupContext* pContext) -> CKTPMarkupUIElement* { return FramedBorder(pContext, 6, 0, 0, 0, 2); },
     {{6, 0, kGreen}, {39, 0, kGreen}, {39, 29, kGreen}, {20, 15, kGreen}}},
};

// One run of a row. The flag says which back end is asked for; the test checks whether it was
// given.
struct DrawingCase {
  const DrawingRow* pRow;
  bool bGdiPlus;
};

std::vector<DrawingCase> AllCases() {
  std::vector<DrawingCase> cases;
  // The loop variable must stay a reference: its address is stored, and the address of a copy
  // would dangle. The eight rows give sixteen cases.
  for (const DrawingRow& row : kRows) {
    cases.push_back({&row, false});
    cases.push_back({&row, true});
  }
  return cases;
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawingCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.pRow->name << (c.bGdiPlus ? " (GDI+)" : " (GDI)"); }

// Each channel may be off by up to 8, which leaves room for small differences between the back
// ends: for a green of 128, 120 passes and 119 does not. The channels are promoted to int before
// the subtraction, so a negative difference is not lost.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

class MarkupPanelsDrawing : public ::testing::TestWithParam<DrawingCase> {
 protected:
  // Runs once before the first case, since the elements are built from the registered classes.
  static void SetUpTestSuite() { RegisterTestClasses(); }
};

TEST_P(MarkupPanelsDrawing, Draws) {
  const DrawingCase& c = GetParam();
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  // Chosen before the element is made and before the drawing context is opened, where the back end
  // is then looked up.
  pContext->EnableGdiPlus(c.bGdiPlus ? TRUE : FALSE);
  // Larger than the 40 x 30 layout, so that the pixels just outside the element exist and can be
  // checked.
  CTestCanvas canvas(60, 50);
  CKTPMarkupUIElement* pElement = c.pRow->make(pContext);
  Layout(pElement, pContext, 40, 30);
  {
    // The drawing context has its own scope, so it is gone before the bitmap is saved and read.
    CKTPMarkupDrawingContext dc(pContext, canvas.GetDC());
    // This compares the exact runtime class: anything other than the plain device context counts
    // as the GDI+ back end.
    const bool bGdiPlusBackEnd = dc.GetDeviceContext()->GetRuntimeClass() != RUNTIME_CLASS(CKTPMarkupDeviceContext);
    if (c.bGdiPlus && !bGdiPlusBackEnd) {
      // FAIL returns from the test body, so the references have to be dropped before it.
      pElement->Release();
      pContext->Release();
      FAIL() << "GDI+ was asked for, but the drawing context drew with GDI";
    }
    pElement->Render(&dc);
  }
  // Saved before the checks, so the picture is there to look at when a sample fails.
  canvas.SaveForViewing((std::string(c.pRow->name) + (c.bGdiPlus ? "_GdiPlus" : "_Gdi")).c_str());
  for (const Sample& s : c.pRow->samples) {
    const COLORREF clr = canvas.Pixel(s.x, s.y);
    // A COLORREF prints as 0xBBGGRR: a wanted kRed reads 0xff and kBlue 0xff0000. The coordinates
    // come before std::hex and stay decimal.
    EXPECT_TRUE(Near(clr, s.clr)) << "(" << s.x << ", " << s.y << "): 0x" << std::hex << clr << ", wanted 0x" << s.clr;
  }
  pElement->Release();
  pContext->Release();
}

// A scene of the kinds together, nested: a stack panel holding a rounded
// border with a thick frame around a border with per-side widths around a
// panel, and a plain bordered box below. Saved to be looked at; the checks
// follow each level's inset.
TEST(MarkupPanelsScene, NestedPanelsAndBordersDrawEachLevelInsideTheLast) {
  // This test has no fixture, so it registers the classes itself and may do so again after the
  // suite above.
  RegisterTestClasses();
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  pContext->EnableGdiPlus(FALSE);
  CTestStackPanel* pRoot = NewStackPanel(pContext);
  pRoot->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(RGB(230, 230, 230)));
  // In the 220 x 130 canvas this leaves the root x 10 to 209 and y 10 to 119; (5, 5) is in the
  // margin and stays white.
  pRoot->SetValue(CKTPMarkupFrameworkElement::m_pMarginProperty, new CKTPMarkupThickness(10));

  CKTPMarkupBorder* pOuter = FramedBorder(pContext, 6, 6, 6, 6, 16);
  SetThickness(pOuter, CKTPMarkupBorder::m_pPaddingProperty, 8, 8, 8, 8);
  CKTPMarkupBorder* pMiddle = NewBorder(pContext);
  pMiddle->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(RGB(255, 255, 160)));
  pMiddle->SetValue(CKTPMarkupBorder::m_pBorderBrushProperty, NewBrush(kRed));
  SetThickness(pMiddle, CKTPMarkupBorder::m_pBorderThicknessProperty, 1, 3, 5, 7);
  SetThickness(pMiddle, CKTPMarkupBorder::m_pPaddingProperty, 4, 4, 4, 4);
  CKTPMarkupPanel* pInner = NewPanel(pContext);
  pInner->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(kBlue));
  // This height fixes the outer border's 66 rows: 20, plus 4 + 4 padding and 3 + 7 border in the
  // middle one, plus 8 + 8 padding and 6 + 6 frame in the outer one.
  pInner->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(20));
  // A child that is accepted takes over the test's reference, so only the root is released at the
  // end.
  ASSERT_TRUE(pMiddle->SetChild(pInner));
  ASSERT_TRUE(pOuter->SetChild(pMiddle));
  ASSERT_TRUE(pRoot->GetChildren()->Add(pOuter));
  CKTPMarkupBorder* pBox = FramedBorder(pContext, 2, 2, 2, 2, 0);
  pBox->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(24));
  // The box starts at 10 + 66 + 6 = 82 and is 24 high, so y 82 is its blue frame and y 95 its
  // green inside.
  pBox->SetValue(CKTPMarkupFrameworkElement::m_pMarginProperty, new CKTPMarkupThickness(0, 6, 0, 0));
  ASSERT_TRUE(pRoot->GetChildren()->Add(pBox));

  CTestCanvas canvas(220, 130);
  Layout(pRoot, pContext, 220, 130);
  {
    CKTPMarkupDrawingContext dc(pContext, canvas.GetDC());
    pRoot->Render(&dc);
  }
  canvas.SaveForViewing("NestedPanelsAndBorders_Gdi");
  // The outer frame from x 10, its rounded corner left unpainted; the
  // middle border's left width 1 at 10 + 6 + 8, its content 1 + 4 further;
  // the box 6 below the outer border's 66 rows, its frame 2 wide.
  const struct {
    int x, y;
    COLORREF clr;
  } samples[] = {
      {5, 5, RGB(255, 255, 255)},
      {11, 11, RGB(230, 230, 230)},
      {110, 12, kBlue},
      {24, 60, kRed},
      {26, 40, RGB(255, 255, 160)},
      {29, 40, kBlue},
      {110, 10 + 6 + 8 + 3 + 4, kBlue},
      {110, 82, kBlue},
      {110, 95, kGreen},
  };
  for (const auto& s : samples)
    EXPECT_TRUE(Near(canvas.Pixel(s.x, s.y), s.clr))
        << "(" << s.x << ", " << s.y << "): 0x" << std::hex << canvas.Pixel(s.x, s.y);
  pRoot->Release();
  pContext->Release();
}

// gtest accepts only letters, digits and underscores here, so the suffixes differ from the
// bracketed ones that PrintTo writes. They also keep the two runs of a row apart, as names must be
// unique.
INSTANTIATE_TEST_SUITE_P(Elements, MarkupPanelsDrawing, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DrawingCase>& info) {
                           return std::string(info.param.pRow->name) + (info.param.bGdiPlus ? "_GdiPlus" : "_Gdi");
                         });

}  // namespace

// What the shapes hand the system when markup gives them the largest
// numbers, recorded where it reaches the system: the GDI back end draws on
// an enhanced-metafile DC, which records every GDI call with its
// coordinates, and the GDI+ back end through a table of GDI+ functions that
// records each call before it makes it. Every coordinate must land (with the
// DC's origins, or the world transform, added) within the 2^27 device pixels
// GDI takes, and no pen may be made a million pixels wide: past that the
// system's own sums overflow, as they did on a window's DC.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup-elements/controls/KTPMarkupButtonBase.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollBar.h"
#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"
#include "toolkit/markup/values/KTPMarkupBool.h"

using shapes_test::Load;
using shapes_test::Narrow;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

const wchar_t kMax[] = L"2147483647";

std::wstring Repeat(const std::wstring& piece, int nTimes) {
  std::wstring text;
  for (int i = 0; i < nTimes; ++i) text += piece;
  return text;
}

struct Document {
  const char* name;
  std::wstring markup;
};

// Canvases nested at the far end of the int range, each moving the origin on
// by as much again, then as many back: the shape at the end is in view.
std::wstring OffsetsThereAndBack(int nLevels) {
  const std::wstring there = L"<Canvas Canvas.Left='2147483647' Canvas.Top='2147483647'>";
  const std::wstring back = L"<Canvas Canvas.Left='-2147483647' Canvas.Top='-2147483647'>";
  return L"<Canvas>" + Repeat(there, nLevels) + Repeat(back, nLevels - 1) +
         L"<Rectangle Canvas.Left='-2147483647' Canvas.Top='-2147483647' Width='30' Height='20' Fill='Blue' "
         L"Stroke='Black' StrokeThickness='3'/>" +
         Repeat(L"</Canvas>", 2 * nLevels - 1) + L"</Canvas>";
}

const std::vector<Document>& Documents() {
  static const std::vector<Document> documents = {
      {"the document",
       L"<Canvas><Rectangle Width='50' Height='50' RadiusX='2147483647' RadiusY='2147483647' Stroke='Black' "
       L"StrokeThickness='2147483647' Fill='Red'/><Line X1='2147483647' Y1='0' X2='0' Y2='2147483647' Stroke='Blue' "
       L"StrokeThickness='2'/><Line X1='-2147483647' Y1='-2147483647' X2='2147483647' Y2='2147483647' Stroke='Blue' "
       L"StrokeThickness='2147483647' StrokeStartLineCap='Round' StrokeEndLineCap='Triangle'/><Ellipse "
       L"Width='2147483647' Height='2147483647' Stroke='Green' StrokeThickness='2147483647'/><Polyline Points='0,0 "
       L"10,10' Stroke='Red' StrokeThickness='2147483647' StrokeLineJoin='Miter'/></Canvas>"},
      {"offsets adding up", L"<Canvas>" + Repeat(L"<Canvas Canvas.Left='2147483647' Canvas.Top='2147483647'>", 4) +
                                L"<Rectangle Width='50' Height='50' Fill='Red' Stroke='Black' StrokeThickness='3'/>" +
                                Repeat(L"</Canvas>", 4) + L"</Canvas>"},
      {"offsets there and back", OffsetsThereAndBack(3)},
      {"margins adding up",
       Repeat(L"<Border Margin='2147483647,2147483647,0,0' BorderBrush='Black' BorderThickness='3'>", 4) +
           L"<Ellipse Width='40' Height='40' Fill='Green' Stroke='Black' StrokeThickness='2147483647'/>" +
           Repeat(L"</Border>", 4)},
      {"a frame and a rounded border as wide as the int range",
       L"<Canvas><Border Width='2147483647' Height='2147483647' CornerRadius='2147483647' BorderBrush='Black' "
       L"BorderThickness='2147483647' Background='Red'/><Border Canvas.Left='-2147483000' Width='2147483647' "
       L"Height='300' BorderBrush='Black' BorderThickness='2147483647'/></Canvas>"},
      {"text at the far ends",
       L"<Canvas><TextBlock Canvas.Left='2147483000' Canvas.Top='2147483000' Text='far away'/><TextBlock "
       L"Canvas.Left='-2147483000' Canvas.Top='10' Text='far left'/></Canvas>"},
      {"a gradient from far away",
       std::wstring(L"<Canvas><Rectangle Canvas.Left='-2147483000' Canvas.Top='-2147483000' Width='") + kMax +
           L"' Height='" + kMax +
           L"' Stroke='Black' StrokeThickness='5'><Rectangle.Fill><LinearGradientBrush><GradientStop Offset='0' "
           L"Color='Red'/><GradientStop Offset='1' Color='Blue'/></LinearGradientBrush></Rectangle.Fill>"
           L"</Rectangle></Canvas>"},
  };
  return documents;
}

// Lays the document out at 800x600 and draws it on hDC, on the back end
// asked for.
void Draw(const Document& document, HDC hDC, BOOL bGdiPlus) {
  shapes_test::DrawLaidOut(document.markup, hDC, bGdiPlus, kWidth, kHeight);
}

TEST(MarkupShapesBounds, TheGdiBackEndHandsGdiNothingPastItsRange) {
  for (const Document& document : Documents()) {
    SCOPED_TRACE(document.name);
    const markup_render_test::SystemRecord record =
        markup_render_test::RecordGdi(kWidth, kHeight, [&](HDC hDC) { Draw(document, hDC, FALSE); });
    EXPECT_GT(record.nCalls, 2) << "nothing was recorded";
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
}

TEST(MarkupShapesBounds, TheGdiPlusBackEndHandsGdiPlusNothingPastTheDevicesRange) {
  int nCalls = 0;
  for (const Document& document : Documents()) {
    SCOPED_TRACE(document.name);
    const markup_render_test::SystemRecord record =
        markup_render_test::RecordGdiPlus(kWidth, kHeight, [&](HDC hDC) { Draw(document, hDC, TRUE); });
    if (record.nCalls < 0) GTEST_SKIP() << "GDI+ does not run";
    nCalls += record.nCalls;
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
  EXPECT_GT(nCalls, 0) << "nothing was recorded";
}

// While it lives, buttons and scroll bars draw as without a visual style
// (the prefix runs one): through the seams they take the theme from.
class CClassicControls {
 public:
  CClassicControls() : m_saved(KTPMarkupGetScrollBarSystem()) {
    KTPMARKUPSCROLLBARSYSTEM classic = m_saved;
    classic.pfnIsAppThemeReady = [](CKTPWinThemeWrapper*) -> BOOL { return FALSE; };
    KTPMarkupSetScrollBarSystem(&classic);
    CKTPMarkupButtonBase::SetThemeSetup([](CKTPWinThemeWrapper* pTheme) {
      pTheme->CreatePrivateTable();
      pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed,
                            reinterpret_cast<FARPROC>(static_cast<BOOL(WINAPI*)()>([]() -> BOOL { return FALSE; })));
    });
  }
  ~CClassicControls() {
    CKTPMarkupButtonBase::SetThemeSetup(nullptr);
    KTPMarkupSetScrollBarSystem(&m_saved);
  }
  CClassicControls(const CClassicControls&) = delete;
  CClassicControls& operator=(const CClassicControls&) = delete;

 private:
  const KTPMARKUPSCROLLBARSYSTEM m_saved;
};

// Controls that draw with plain GDI and the theme (a push button's style
// part and the copy of what lies beneath it, focus rectangles, the check
// box's and the radio button's boxes, the scroll bars' arrows, tracks and
// thumbs) as large as the int range, each placed so that a part of it
// shows (the scroll bars run along the viewer's right and bottom edges,
// which lie in view), focused where it draws a focus rectangle, with the
// visual style and without it (frame controls, edges and fills): what they
// hand GDI stays in its range as what the back end draws does.
TEST(MarkupShapesBounds, ControlsAsLargeAsTheIntRangeHandGdiNothingPastItsRange) {
  const std::wstring placed =
      L"Canvas.Left='-2147482000' Canvas.Top='-1073741000' Width='2147483000' Height='2147483000'";
  const Document controls[] = {
      {"a push button", L"<Canvas><Button Name='focused' " + placed + L">x</Button></Canvas>"},
      {"a check box", L"<Canvas><CheckBox Name='focused' " + placed + L" IsChecked='True'>x</CheckBox></Canvas>"},
      {"a radio button", L"<Canvas><RadioButton Name='focused' " + placed + L">x</RadioButton></Canvas>"},
      {"scroll bars",
       L"<Canvas><ScrollViewer Canvas.Left='-2147482500' Canvas.Top='-2147482500' Width='2147483000' "
       L"Height='2147483000'"
           L" VerticalScrollBarVisibility='Visible' HorizontalScrollBarVisibility='Visible'><Border Width='2147483000' "
           L"Height='2147483000'/></ScrollViewer></Canvas>"},
  };
  for (const bool bClassic : {false, true})
  for (const Document& document : controls) {
    SCOPED_TRACE(std::string(document.name) + (bClassic ? ", classic" : ", with the visual style"));
    std::unique_ptr<CClassicControls> pClassic(bClassic ? new CClassicControls() : nullptr);
    const markup_render_test::SystemRecord record = markup_render_test::RecordGdi(kWidth, kHeight, [&](HDC hDC) {
      CKTPMarkupContext* pContext = shapes_test::NewContext(96, FALSE);
      {
        Load load(pContext, document.markup);
        ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
        if (CKTPMarkupObject* pFocused = load.Root()->FindName(L"focused"))
          pFocused->SetValue(CKTPMarkupInputElement::m_pIsKeyboardFocusedProperty, KTPMarkupCreateTrueValue());
        markup_layout_test::Layout(load.Root(), pContext, kWidth, kHeight);
        CKTPMarkupDrawingContext dc(pContext, hDC);
        load.Root()->Render(&dc);
      }
      pContext->Release();
    });
    EXPECT_GT(record.nDrawings, 0) << "nothing was recorded";
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
}

// The document as a user sees it, on a white surface of the window's size:
// the wide blue line covers it all, the ellipse's stroke lies far off, and
// the red polyline paints over the line what its pen reaches: with GDI's
// round ends all of it, with GDI+'s flat ones the band across its segment
// (x + y up to 20).
TEST(MarkupShapesBounds, TheDocumentDrawsWhatItsShapesStandFor) {
  for (BOOL bGdiPlus : {FALSE, TRUE}) {
    SCOPED_TRACE(bGdiPlus ? "GDI+" : "GDI");
    CTestCanvas canvas(kWidth, kHeight);
    Draw(Documents().front(), canvas.GetDC(), bGdiPlus);
    canvas.SaveForViewing(bGdiPlus ? "Shapes_TheDocument_GdiPlus" : "Shapes_TheDocument_Gdi");
    const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    const struct {
      int x, y;
      COLORREF clr;
    } samples[] = {{5, 5, kRed}, {400, 300, bGdiPlus ? kBlue : kRed}, {799, 599, bGdiPlus ? kBlue : kRed},
                   {30, 2, bGdiPlus ? kBlue : kRed}};
    for (const auto& sample : samples)
      EXPECT_EQ(sample.clr, canvas.Pixel(sample.x, sample.y)) << sample.x << "," << sample.y;
  }
}

}  // namespace

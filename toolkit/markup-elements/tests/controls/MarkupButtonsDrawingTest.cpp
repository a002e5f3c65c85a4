// Buttons laid out and drawn: desired sizes around content and padding,
// where the content goes (and that a classic button's moves when pressed),
// the classic frame in system colours and in shades of a Background, the
// visual style's part and state for every state, the check box's three
// glyphs, and the box staying at the left edge whatever the padding.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup-elements/controls/KTPMarkupButton.h"
#include "toolkit/markup-elements/controls/KTPMarkupCheckBox.h"
#include "toolkit/markup-elements/controls/KTPMarkupRadioButton.h"
#include "toolkit/markup-elements/tests/controls/ButtonsTestFixture.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

namespace {

using namespace buttons_test;
using elements_test::Layout;
using elements_test::NewBorder;
using elements_test::NewBox;
using elements_test::NewBrush;

enum class Kind { kButton, kCheckBox, kRadioButton };

// Red marks the content and grey a button's own background, so a sampled pixel tells which of the
// two was drawn there.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(120, 120, 120);

class MarkupButtonsDrawing : public ::testing::Test {
 protected:
  // Registered once for the suite, ahead of the first test.
  static void SetUpTestSuite() { elements_test::RegisterTestClasses(); }
  void SetUp() override {
    // Each test gets its own context with GDI+ off; a test that wants the other back end switches
    // it on itself.
    m_pContext = new CKTPMarkupContext();
    m_pContext->EnableGdiPlus(FALSE);
  }
  void TearDown() override { m_pContext->Release(); }

  // The caller owns the returned button and releases it. Content or children handed to an element
  // are not released separately by the tests.
  CKTPMarkupButtonBase* New(Kind kind) {
    CKTPMarkupType* pType = kind == Kind::kButton     ? CKTPMarkupButton::GetClassType()
                            : kind == Kind::kCheckBox ? CKTPMarkupCheckBox::GetClassType()
                                                      : CKTPMarkupRadioButton::GetClassType();
    return static_cast<CKTPMarkupButtonBase*>(m_pContext->CreateMarkupObject(pType));
  }
  // Laid out in cx x cy and drawn on a white canvas of that size.
  void Draw(CKTPMarkupUIElement* pElement, CTestCanvas* pCanvas, int cx, int cy, const char* lpszName) {
    Layout(pElement, m_pContext, cx, cy);
    {
      // The inner scope ends the drawing context before the canvas is saved or its pixels are
      // read.
      CKTPMarkupDrawingContext dc(m_pContext, pCanvas->GetDC());
      pElement->Render(&dc);
    }
    pCanvas->SaveForViewing(lpszName);
  }
  // Collects the pixels row by row, with right and bottom exclusive. For a rectangle starting at
  // 0, 0 and w wide, pixel (x, y) is at index y * w + x, which the focus test relies on.
  static std::vector<COLORREF> Pixels(const CTestCanvas& canvas, RECT rc) {
    std::vector<COLORREF> pixels;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

// ---- layout ---------------------------------------------------------------------------------

TEST_F(MarkupButtonsDrawing, TheDesiredSizeIsTheContentPlusPaddingAndTheButtonsOwnMargin) {
  // A button adds 4 on each side: 30 + 1 + 3 + 8 = 42 wide and 20 + 2 + 4 + 8 = 34 high. The box
  // kinds add 16 to the width only: 16 + 1 + 3 + 30 = 50. Their height is at least 13 once there
  // is content, and for a radio button even without it, whereas an empty check box is just as high
  // as its padding.
  const struct {
    const char* name;
    Kind kind;
    RECT padding;     // left, top, right, bottom
    SIZE szContent;   // {0, 0}: no content
    SIZE szDesired;
  } rows[] = {
      {"a button without content", Kind::kButton, {0, 0, 0, 0}, {0, 0}, {8, 8}},
      {"a button around content and padding", Kind::kButton, {1, 2, 3, 4}, {30, 20}, {42, 34}},
      {"a check box without content or padding: the box's width", Kind::kCheckBox, {0, 0, 0, 0}, {0, 0}, {16, 0}},
      {"a check box without content: its padding beside the box", Kind::kCheckBox, {1, 2, 3, 4}, {0, 0}, {20, 6}},
      {"a check box with low content: 13 high", Kind::kCheckBox, {0, 0, 0, 0}, {30, 5}, {46, 13}},
      {"a check box with padding and tall content", Kind::kCheckBox, {1, 2, 3, 4}, {30, 20}, {50, 26}},
      {"a radio button without content: the box", Kind::kRadioButton, {0, 0, 0, 0}, {0, 0}, {16, 13}},
      {"a radio button without content, padded", Kind::kRadioButton, {1, 5, 3, 10}, {0, 0}, {20, 15}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPMarkupButtonBase* pButton = New(row.kind);
    pButton->SetValue(CKTPMarkupControl::m_pPaddingProperty,
                      new CKTPMarkupThickness(row.padding.left, row.padding.top, row.padding.right,
                                              row.padding.bottom));
    // The width alone decides whether there is content, so a row with content needs a width other
    // than zero.
    if (row.szContent.cx) {
      ASSERT_TRUE(pButton->SetContent(NewBox(m_pContext, row.szContent.cx, row.szContent.cy)));
    }
    // Measuring needs no canvas, so this drawing context is made without a DC. The 200 x 200 on
    // offer exceeds every expected size, so the results come from the content and not from the
    // limit.
    CKTPMarkupDrawingContext dc(m_pContext);
    pButton->Measure(&dc, 200, 200);
    EXPECT_EQ(pButton->GetDesiredSize().cx, row.szDesired.cx);
    EXPECT_EQ(pButton->GetDesiredSize().cy, row.szDesired.cy);
    pButton->Release();
  }
}

TEST_F(MarkupButtonsDrawing, TheContentSitsInsideThePaddingAndMovesWithAPressedClassicButtonOnly) {
  // The rows share a 60 x 40 button with padding 2, 3, 4, 2. A button leaves 4 more on each side:
  // left 4 + 2 = 6, top 4 + 3 = 7, right 60 - 4 - 4 = 52, bottom 40 - 4 - 2 = 34. The pressed
  // classic button shifts all four edges by 1, so the content moves without changing size. The box
  // kinds start at 16 + 2 = 18 and have no frame to subtract.
  const struct {
    const char* name;
    Kind kind;
    ThemeMode theme;
    bool bBackground;
    bool bPressed;
    RECT rcContent;
  } rows[] = {
      {"a themed button", Kind::kButton, ThemeMode::kReal, false, false, {6, 7, 52, 34}},
      {"a themed button pressed: no move", Kind::kButton, ThemeMode::kReal, false, true, {6, 7, 52, 34}},
      {"a classic button pressed", Kind::kButton, ThemeMode::kNone, false, true, {7, 8, 53, 35}},
      {"a button with a background pressed", Kind::kButton, ThemeMode::kReal, true, true, {7, 8, 53, 35}},
      {"a check box: right of the box and the left padding", Kind::kCheckBox, ThemeMode::kReal, false, false,
       {18, 3, 56, 38}},
      {"a radio button pressed: no move", Kind::kRadioButton, ThemeMode::kNone, false, true, {18, 3, 56, 38}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CThemeStandIn theme(row.theme);
    CKTPMarkupButtonBase* pButton = New(row.kind);
    pButton->SetValue(CKTPMarkupControl::m_pPaddingProperty, new CKTPMarkupThickness(2, 3, 4, 2));
    // A background of its own makes a button take the classic look even where the visual style is
    // active, which is why that row expects the shifted rectangle.
    if (row.bBackground) pButton->SetValue(CKTPMarkupControl::m_pBackgroundProperty, NewBrush(kGrey));
    CKTPMarkupBorder* pContent = NewBorder(m_pContext);
    ASSERT_TRUE(pButton->SetContent(pContent));
    // Pressed before the layout, because the shift is part of the rectangle the content is
    // arranged in, not something added while drawing.
    if (row.bPressed) {
      Step(pButton, Mouse::kEnter);
      Step(pButton, Mouse::kDown);
    }
    Layout(pButton, m_pContext, 60, 40);
    // A reference into the content element, so it is read before the button is released.
    const RECT& rc = pContent->GetFinalRect();
    EXPECT_EQ(rc.left, row.rcContent.left);
    EXPECT_EQ(rc.top, row.rcContent.top);
    EXPECT_EQ(rc.right, row.rcContent.right);
    EXPECT_EQ(rc.bottom, row.rcContent.bottom);
    // The press above is never followed by a release step, so capture is given up here, before the
    // button goes; the context lives on into the next row.
    m_pContext->ReleaseCapture();
    pButton->Release();
  }
}

// ---- the classic frame ----------------------------------------------------------------------

TEST_F(MarkupButtonsDrawing, AClassicButtonDrawsARaisedFrameAndASunkenOneWhenPressed) {
  // The shades of grey 120 through the HSL helpers (luminance 112 of 240):
  // light at 176, shadow at 75, dark the shadow halved.
  constexpr COLORREF kLight = RGB(187, 187, 187), kShadow = RGB(79, 79, 79), kDark = RGB(39, 39, 39);
  // Read at run time, since system colours depend on the user's settings and fixed values would
  // fail on another scheme.
  const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrFace = ::GetSysColor(COLOR_BTNFACE),
                 clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW), clrDkShadow = ::GetSysColor(COLOR_3DDKSHADOW),
                 clrFrame = ::GetSysColor(COLOR_WINDOWFRAME);
  struct Sample {
    int x, y;
    COLORREF clr;
  };
  // The samples sit on both sides of each edge. Unpressed, the content covers 4, 4 to 36, 26
  // exclusive, so (35, 25) is the last red pixel and (36, 26) already shows the face. Pressed, it
  // is one further on: (4, 4) is face and (36, 26) is red. The raised frame has its dark line at
  // column 39 and row 29 with the shadow just inside; the sunken one has the same colour at
  // opposite corners.
  const struct {
    const char* name;
    ThemeMode theme;
    bool bBackground;
    bool bPressed;
    std::vector<Sample> samples;  // in a 40 x 30 button whose content is red
  } rows[] = {
      {"no visual style",
       ThemeMode::kNone,
       false,
       false,
       {{0, 0, clrWindow},
        {0, 20, clrWindow},
        {20, 28, clrBtnShadow},
        {38, 15, clrBtnShadow},
        {20, 29, clrDkShadow},
        {39, 15, clrDkShadow},
        {2, 2, clrFace},
        {4, 4, kRed},
        {35, 25, kRed},
        {36, 26, clrFace}}},
      {"no visual style, pressed",
       ThemeMode::kNone,
       false,
       true,
       {{0, 0, clrFrame}, {39, 29, clrFrame}, {1, 1, clrBtnShadow}, {38, 28, clrBtnShadow}, {4, 4, clrFace},
        {5, 5, kRed}, {36, 26, kRed}}},
      {"a background in a themed application",
       ThemeMode::kReal,
       true,
       false,
       {{0, 0, kLight},
        {0, 20, kLight},
        {20, 28, kShadow},
        {38, 15, kShadow},
        {20, 29, kDark},
        {39, 15, kDark},
        {2, 2, kGrey},
        {4, 4, kRed},
        {36, 26, kGrey}}},
      {"a background, pressed",
       ThemeMode::kReal,
       true,
       true,
       {{0, 0, clrFrame}, {1, 1, kShadow}, {38, 28, kShadow}, {4, 4, kGrey}, {5, 5, kRed}, {36, 26, kRed}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CThemeStandIn theme(row.theme);
    CKTPMarkupButtonBase* pButton = New(Kind::kButton);
    if (row.bBackground) pButton->SetValue(CKTPMarkupControl::m_pBackgroundProperty, NewBrush(kGrey));
    CKTPMarkupBorder* pContent = NewBorder(m_pContext);
    // Red content makes the border between frame, face and content visible in single pixels.
    pContent->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(kRed));
    ASSERT_TRUE(pButton->SetContent(pContent));
    // Pressed before drawing, since the state decides both the frame and the content's place.
    if (row.bPressed) {
      Step(pButton, Mouse::kEnter);
      Step(pButton, Mouse::kDown);
    }
    CTestCanvas canvas(40, 30);
    Draw(pButton, &canvas, 40, 30, (std::string("Button_") + row.name).c_str());
    for (const Sample& s : row.samples)
      EXPECT_EQ(canvas.Pixel(s.x, s.y), s.clr) << "(" << s.x << ", " << s.y << ")";
    // Shows that the classic path really was taken: with a background nothing goes through the
    // theme's drawing, even though the style itself is available in that mode.
    EXPECT_TRUE(CThemeStandIn::Record().empty());
    m_pContext->ReleaseCapture();
    pButton->Release();
  }
}

// ---- the visual style -----------------------------------------------------------------------

TEST_F(MarkupButtonsDrawing, EachStateDrawsItsVisualStylePartAndState) {
  // The expected states follow one pattern: 1 normal, 2 hot, 3 pressed, 4 disabled, plus 4 for
  // each step of the check value. A checked, pressed check box is 4 + 3 = 7 and a mixed, disabled
  // one 8 + 4 = 12. A radio button treats 2 like 1, so indeterminate gives 4 + 1 = 5 and not 9.
  // The disabled button is also entered by the mouse, so that row shows that disabled wins over
  // hot.
  const struct {
    const char* name;
    Kind kind;
    bool bEnabled, bHot, bPressed;
    int nChecked;
    int nPart, nState;
  } rows[] = {
      {"button normal", Kind::kButton, true, false, false, 0, 1, 1},
      {"button hot", Kind::kButton, true, true, false, 0, 1, 2},
      {"button pressed", Kind::kButton, true, true, true, 0, 1, 3},
      {"button disabled", Kind::kButton, false, true, false, 0, 1, 4},
      {"check box unchecked", Kind::kCheckBox, true, false, false, 0, 3, 1},
      {"check box unchecked hot", Kind::kCheckBox, true, true, false, 0, 3, 2},
      {"check box checked", Kind::kCheckBox, true, false, false, 1, 3, 5},
      {"check box checked pressed", Kind::kCheckBox, true, true, true, 1, 3, 7},
      {"check box mixed", Kind::kCheckBox, true, false, false, 2, 3, 9},
      {"check box mixed disabled", Kind::kCheckBox, false, false, false, 2, 3, 12},
      {"radio button unchecked pressed", Kind::kRadioButton, true, true, true, 0, 2, 3},
      {"radio button checked hot", Kind::kRadioButton, true, true, false, 1, 2, 6},
      {"radio button indeterminate looks checked", Kind::kRadioButton, true, false, false, 2, 2, 5},
      {"radio button checked disabled", Kind::kRadioButton, false, false, false, 1, 2, 8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CThemeStandIn theme(ThemeMode::kReal);
    CKTPMarkupButtonBase* pButton = New(row.kind);
    // Disabled before the mouse steps, so that a hot row sends its enter step to a button that is
    // already disabled.
    if (!row.bEnabled) pButton->SetValue(CKTPMarkupUIElement::m_pIsEnabledProperty, KTPMarkupCreateFalseValue());
    // The cast holds for check boxes and radio buttons alone; a push button has no check value and
    // its row's 0 is unused.
    if (row.kind != Kind::kButton) static_cast<CKTPMarkupToggleButton*>(pButton)->SetIsChecked(row.nChecked);
    if (row.bHot) Step(pButton, Mouse::kEnter);
    // Every pressed row is also hot, so the enter step has always come first.
    if (row.bPressed) Step(pButton, Mouse::kDown);
    CTestCanvas canvas(40, 30);
    Draw(pButton, &canvas, 40, 30, row.name);
    // One drawing must give exactly one themed background. This has to be fatal, because the next
    // lines index the first entry.
    ASSERT_EQ(CThemeStandIn::Record().size(), 1u);
    EXPECT_EQ(CThemeStandIn::Record()[0].nPart, row.nPart);
    EXPECT_EQ(CThemeStandIn::Record()[0].nState, row.nState);
    m_pContext->ReleaseCapture();
    pButton->Release();
  }
}

// What the visual style draws for each state of each part: the pictures
// that differ from each other, printed for the record. Every state a part
// draws alike with another is named.
TEST_F(MarkupButtonsDrawing, TheVisualStyleDrawsTheStatesApart) {
  // The state counts match the pattern of four states per check value: one value for the push
  // button, two for the radio button, three for the check box.
  const struct {
    const char* name;
    int nPart;
    int nStates;
  } parts[] = {{"push button", 1, 4}, {"radio button", 2, 8}, {"check box", 3, 12}};
  CThemeStandIn theme(ThemeMode::kReal);
  // This button is never drawn; it only supplies a theme wrapper, through which the parts of all
  // three kinds are drawn directly.
  CKTPMarkupButtonBase* pButton = New(Kind::kButton);
  CKTPMarkupDrawingContext measure(m_pContext);
  pButton->Measure(&measure, 20, 20);
  CKTPWinThemeWrapper* pTheme = pButton->GetTheme();
  // Skipping returns from the test at once, so the button is released first.
  if (!pTheme->IsAppThemeReady()) {
    pButton->Release();
    GTEST_SKIP() << "no visual style";
  }
  for (const auto& part : parts) {
    std::vector<std::vector<COLORREF>> pictures;
    // States count from 1 while the pictures are indexed from 0, so state n is pictures[n - 1].
    // Each state gets a fresh canvas, which keeps one picture from showing through the next where
    // the style leaves pixels undrawn.
    for (int nState = 1; nState <= part.nStates; ++nState) {
      CTestCanvas canvas(13, 13);
      RECT rc = {0, 0, 13, 13};
      pTheme->DrawThemeBackground(canvas.GetDC(), part.nPart, nState, &rc, nullptr);
      pictures.push_back(Pixels(canvas, rc));
    }
    std::string same;
    // Taking only b above a lists each equal pair once and never a state with itself. If states 1
    // and 4 look alike, the text gets " 1=4"; three states alike give three pairs.
    for (int a = 0; a < part.nStates; ++a)
      for (int b = a + 1; b < part.nStates; ++b)
        if (pictures[a] == pictures[b]) same += " " + std::to_string(a + 1) + "=" + std::to_string(b + 1);
    // The set drops equal pictures, so 12 states with a single equal pair leave 11. How many
    // states a style draws alike is up to the style, so the count is printed and only a low bound
    // is checked.
    const std::set<std::vector<COLORREF>> distinct(pictures.begin(), pictures.end());
    std::printf("%s: %zu distinct pictures of %d states;%s\n", part.name, distinct.size(), part.nStates,
                same.empty() ? " all apart" : same.c_str());
    // Unchecked, checked and mixed at least look different.
    EXPECT_GE(distinct.size(), part.nPart == 3 ? 3u : 1u) << part.name;
  }
  pButton->Release();
}

// ---- the box ---------------------------------------------------------------------------------

TEST_F(MarkupButtonsDrawing, TheCheckBoxShowsThreeGlyphsAndARadioButtonTwo) {
  for (ThemeMode mode : {ThemeMode::kNone, ThemeMode::kReal}) {
    SCOPED_TRACE(mode == ThemeMode::kNone ? "classic" : "themed");
    CThemeStandIn theme(mode);
    // Both lists are filled in the order of the check value, so index 0 is unchecked, 1 checked
    // and 2 indeterminate.
    std::vector<std::vector<COLORREF>> boxes, radios;
    for (int nChecked = 0; nChecked <= 2; ++nChecked) {
      for (Kind kind : {Kind::kCheckBox, Kind::kRadioButton}) {
        auto* pBox = static_cast<CKTPMarkupToggleButton*>(New(kind));
        pBox->SetIsChecked(nChecked);
        // As high as the box, so the box fills the height and the 13 x 13 pixels compared below
        // hold the whole glyph without any centring.
        CTestCanvas canvas(20, 13);
        Draw(pBox, &canvas, 20, 13,
             (std::string(kind == Kind::kCheckBox ? "CheckBox" : "Radio") + std::to_string(nChecked) +
              (mode == ThemeMode::kNone ? "_classic" : "_themed"))
                 .c_str());
        (kind == Kind::kCheckBox ? boxes : radios).push_back(Pixels(canvas, RECT{0, 0, 13, 13}));
        pBox->Release();
      }
    }
    // All three pairs are compared, since two unequal neighbours would still allow the first and
    // last glyph to be the same.
    EXPECT_NE(boxes[0], boxes[1]) << "unchecked, checked";
    EXPECT_NE(boxes[1], boxes[2]) << "checked, mixed";
    EXPECT_NE(boxes[0], boxes[2]) << "unchecked, mixed";
    EXPECT_NE(radios[0], radios[1]) << "unchecked, checked";
    EXPECT_EQ(radios[1], radios[2]) << "an indeterminate radio button looks checked";
  }
}

TEST_F(MarkupButtonsDrawing, TheBoxStaysAtTheLeftEdgeWhateverThePadding) {
  CThemeStandIn theme(ThemeMode::kNone);
  // The whole canvas is kept for each padding, not just the box, so a stray pixel elsewhere would
  // also make the two pictures differ.
  std::vector<std::vector<COLORREF>> boxes;
  for (int nPadding : {0, 20}) {
    auto* pBox = static_cast<CKTPMarkupToggleButton*>(New(Kind::kCheckBox));
    // Checked, so that the mark inside the box is compared as well as its outline.
    pBox->SetIsChecked(ktpMarkupChecked);
    // Padding on the left and top only: were the box placed inside it, the second picture would
    // show it 20 pixels further right or lower.
    pBox->SetValue(CKTPMarkupControl::m_pPaddingProperty, new CKTPMarkupThickness(nPadding, nPadding, 0, 0));
    CTestCanvas canvas(60, 40);
    Draw(pBox, &canvas, 60, 40, ("CheckBoxPadding" + std::to_string(nPadding)).c_str());
    // 40 high: the box is rows 14 to 26, centred.
    boxes.push_back(Pixels(canvas, RECT{0, 0, 60, 40}));
    // Column 0 must be drawn in the middle row and still white just above and below the box. Rows
    // 14 to 26 are 13 rows, so 13 and 27 are the first ones outside.
    EXPECT_NE(canvas.Pixel(0, 20), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(0, 13), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(0, 27), RGB(255, 255, 255));
    pBox->Release();
  }
  EXPECT_EQ(boxes[0], boxes[1]);
}

TEST_F(MarkupButtonsDrawing, AFocusedButtonDrawsAFocusRectangleInsideItsEdge) {
  CThemeStandIn theme(ThemeMode::kNone);
  std::vector<std::vector<COLORREF>> pictures;
  for (BOOL bFocused : {FALSE, TRUE}) {
    CKTPMarkupButtonBase* pButton = New(Kind::kButton);
    // Focus is set through the property alone, so no window or real keyboard focus is needed. The
    // two buttons are otherwise alike, and whatever differs comes from this value.
    if (bFocused) pButton->SetValue(CKTPMarkupInputElement::m_pIsKeyboardFocusedProperty, KTPMarkupCreateTrueValue());
    CTestCanvas canvas(40, 30);
    Draw(pButton, &canvas, 40, 30, bFocused ? "ButtonFocused" : "ButtonUnfocused");
    pictures.push_back(Pixels(canvas, RECT{0, 0, 40, 30}));
    pButton->Release();
  }
  // Only the dotted rectangle 3 pixels in differs.
  int nDifferent = 0, nOutside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // The index follows the row-by-row order of the pixel lists, 40 to a row.
      if (pictures[0][y * 40 + x] == pictures[1][y * 40 + x]) continue;
      ++nDifferent;
      // 3 pixels in from the edges of a 40 x 30 button are columns 3 and 36 and rows 3 and 26. A
      // differing pixel on none of these lines counts as outside.
      if (x != 3 && x != 36 && y != 3 && y != 26) ++nOutside;
    }
  // The rectangle's outline has 2 * (34 + 24) - 4 = 112 pixels, of which a dotted line changes
  // only a part. The bound of 20 shows that it was drawn without depending on the exact number of
  // dots.
  EXPECT_GT(nDifferent, 20);
  EXPECT_EQ(nOutside, 0);
}

}  // namespace

namespace {

// The style's push button and radio box leave their corners undrawn: on
// either back end they show what was drawn beneath (on GDI+ the element
// draws into a surface of its own, which gets a copy of it first).
TEST_F(MarkupButtonsDrawing, TheStylesUndrawnCornersShowWhatLiesBeneath) {
  for (BOOL bGdiPlus : {FALSE, TRUE}) {
    for (Kind kind : {Kind::kButton, Kind::kRadioButton}) {
      SCOPED_TRACE(std::string(bGdiPlus ? "GDI+ " : "GDI ") + (kind == Kind::kButton ? "button" : "radio button"));
      CThemeStandIn theme(ThemeMode::kReal);
      // Replaces the setting made in SetUp, and has to come before the drawing context is created
      // in Draw.
      m_pContext->EnableGdiPlus(bGdiPlus);
      CTestStackPanel* pPanel = elements_test::NewStackPanel(m_pContext);
      // The panel paints the red that the corners should show. It is not part of the visual style
      // and so adds nothing to the record.
      pPanel->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(kRed));
      CKTPMarkupButtonBase* pButton = New(kind);
      // Makes the button as high as the canvas, so pixel (0, 0) is its corner, and (6, 6) is the
      // middle of the radio button's 13 x 13 box.
      pButton->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(13));
      ASSERT_TRUE(pPanel->GetChildren()->Add(pButton));
      CTestCanvas canvas(40, 13);
      Draw(pPanel, &canvas, 40, 13, bGdiPlus ? "CornersGdiPlus" : "CornersGdi");
      ASSERT_EQ(CThemeStandIn::Record().size(), 1u);
      // The corner blends the style's edge into the red beneath (white
      // would show had nothing been copied).
      const COLORREF clrCorner = canvas.Pixel(0, 0);
      // Pure red is 255, 0, 0, and the bounds leave room for a blended edge. White also has full
      // red and would pass this check; the low green value on the next line is what tells the two
      // apart.
      EXPECT_GE(GetRValue(clrCorner), 200) << std::hex << clrCorner;
      EXPECT_LE(GetGValue(clrCorner), 64) << std::hex << clrCorner;
      // The middle must not be red, or the corner could be red simply because the button drew
      // nothing at all.
      EXPECT_NE(canvas.Pixel(6, 6), kRed);
      // Only the panel is released here, as the button was handed to its children.
      pPanel->Release();
    }
  }
}

}  // namespace

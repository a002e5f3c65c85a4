// The message-bar painters of the looks, read back by pixel: the flat
// looks' colours from a generated INI, their border lines and button
// states; the Office 2003 gradient strip; the bitmap look's style values,
// button states and close glyph image.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"

using namespace themes_parts_test;

namespace {

// Ties an INI key to the colour the tests write for it (clr) and the colour expected while no
// style is loaded (clrDefault).
struct MessageKey {
  const char* pszKey;
  COLORREF clr;
  COLORREF clrDefault;
};

// The row order must match the member order in FlatMessageColors, since the two lists are compared
// position by position. The written colours all differ, so a painter that reads a neighbour's key
// is caught; the defaults repeat (171 and 198 grey each stand twice) and cannot show that alone.
const MessageKey kFlatMessageKeys[] = {
    {"Text", RGB(250, 1, 1), RGB(119, 119, 119)},
    {"TextHilite", RGB(250, 2, 2), RGB(68, 68, 68)},
    {"Back", RGB(250, 3, 3), RGB(252, 247, 182)},
    {"Border", RGB(4, 250, 4), RGB(215, 216, 137)},
    {"ButtonBack", RGB(5, 250, 5), RGB(253, 253, 253)},
    {"ButtonBackHilite", RGB(6, 250, 6), RGB(240, 240, 240)},
    {"ButtonBackPushed", RGB(7, 250, 7), RGB(198, 198, 198)},
    {"ButtonBorder", RGB(8, 8, 250), RGB(171, 171, 171)},
    {"ButtonBorderHilite", RGB(9, 9, 250), RGB(198, 198, 198)},
    {"ButtonBorderPushed", RGB(10, 10, 250), RGB(171, 171, 171)},
};

// Looks a key up by its text, so expectations can be written with key names. An unknown key is
// recorded as a failure under its name and gives 0 (black), and the test runs on.
COLORREF FlatMessageColor(const std::string& key) {
  for (const MessageKey& k : kFlatMessageKeys)
    if (key == k.pszKey) return k.clr;
  ADD_FAILURE() << key;
  return 0;
}

// Builds one section with a line per table row, each ended by CR LF. The tests that load it expect
// these same rows back through FlatMessageColor or the clr column.
std::string FlatMessageIni() {
  std::string ini = "[CommandBars.MessageBar]\r\n";
  for (const MessageKey& k : kFlatMessageKeys) ini += std::string(k.pszKey) + " = " + IniColor(k.clr) + "\r\n";
  return ini;
}

// Reads the painter's colours in the order of kFlatMessageKeys; a new key needs its row and its
// member at the same position. Taking the Office 2013 type lets the two Windows painters derived
// from it pass through as well.
std::vector<COLORREF> FlatMessageColors(const CKTPMessageBarThemeOffice2013& p) {
  return {p.m_clrText,          p.m_clrTextHighlight,    p.m_clrBack,
          p.m_clrBorder,        p.m_clrButtonBack,       p.m_clrButtonBackHighlight,
          p.m_clrButtonBackPushed, p.m_clrButtonBorder, p.m_clrButtonBorderHighlight,
          p.m_clrButtonBorderPushed};
}

// Pixels of one colour inside rc.
int CountColor(Canvas& canvas, const CRect& rc, COLORREF clr) {
  int n = 0;
  // The comparison binds before the addition, so each matching pixel adds 1 and each other pixel
  // 0.
  for (COLORREF c : canvas.Pixels(rc)) n += c == clr;
  return n;
}

}  // namespace

TEST(ThemesMessageBar, FlatLooksReadTheirKeysOverTheirDefaults) {
  Look<> look;
  std::vector<COLORREF> defaults, coded;
  for (const MessageKey& k : kFlatMessageKeys) {
    defaults.push_back(k.clrDefault);
    coded.push_back(k.clr);
  }
  CKTPMessageBarThemeOffice2013 office2013(look.Get());
  CKTPMessageBarThemeNativeWindows10 win10(look.Get());
  CKTPMessageBarThemeNativeWindows11 win11(look.Get());
  // The list type is spelled out because the three pointers have different types, from which the
  // loop could not deduce one element type.
  for (CKTPMessageBarThemeOffice2013* p :
       std::initializer_list<CKTPMessageBarThemeOffice2013*>{&office2013, &win10, &win11}) {
    SCOPED_TRACE(p->GetRuntimeClass()->m_lpszClassName);
    p->RefreshMetrics();
    EXPECT_EQ(FlatMessageColors(*p), defaults);
    // Lives to the end of this pass, so the next painter again starts without a style and its
    // defaults can be checked.
    StyleScope style(FlatMessageIni(), {});
    ASSERT_TRUE(style.IsLoaded());
    // The painter keeps its colours in members, so it must refresh again once the style is loaded;
    // the comparison above used the values of the earlier refresh.
    p->RefreshMetrics();
    EXPECT_EQ(FlatMessageColors(*p), coded);
  }
}

// Only the bottom line by default; each flag adds its side.
TEST(ThemesMessageBar, Office2013DrawsTheSidesItsFlagsName) {
  Look<> look;
  StyleScope style(FlatMessageIni(), {});
  ASSERT_TRUE(style.IsLoaded());
  CKTPMessageBarThemeOffice2013 painter(look.Get());
  painter.RefreshMetrics();
  CKTPMessageBar bar;
  bar.SetPaintManager(look.Get());
  // The same size as the canvas. Right and bottom are exclusive, so the border lines are looked
  // for in column 99 and row 29.
  bar.SetClientRect(CRect(0, 0, 100, 30));
  const COLORREF kBack = FlatMessageColor("Back"), kBorder = FlatMessageColor("Border");
  {
    Canvas canvas(100, 30);
    painter.FillMessageBar(canvas.DC(), &bar);
    EXPECT_EQ(canvas.At(50, 29), kBorder);
    EXPECT_EQ(canvas.At(0, 29), kBorder);
    EXPECT_EQ(canvas.At(50, 0), kBack);
    EXPECT_EQ(canvas.At(0, 15), kBack);
    EXPECT_EQ(canvas.At(99, 15), kBack);
    // One row of a 100 pixel wide bar is exactly 100 pixels, so this count rules out a second
    // line, a thicker one and stray border pixels elsewhere.
    EXPECT_EQ(CountColor(canvas, CRect(0, 0, 100, 30), kBorder), 100);
  }
  // Turns the defaults round: the three sides that were off go on and the bottom goes off. The
  // flags are plain members, set after the refresh and used by the next fill.
  painter.m_bBorderLeft = painter.m_bBorderTop = painter.m_bBorderRight = TRUE;
  painter.m_bBorderBottom = FALSE;
  // A fresh canvas, so that the bottom line of the first fill cannot be taken for one drawn now.
  Canvas canvas(100, 30);
  painter.FillMessageBar(canvas.DC(), &bar);
  EXPECT_EQ(canvas.At(50, 29), kBack);
  EXPECT_EQ(canvas.At(50, 0), kBorder);
  EXPECT_EQ(canvas.At(0, 15), kBorder);
  EXPECT_EQ(canvas.At(99, 15), kBorder);
}

TEST(ThemesMessageBar, Office2013ButtonsAndCloseGlyphByState) {
  Look<> look;
  StyleScope style(FlatMessageIni(), {});
  ASSERT_TRUE(style.IsLoaded());
  CKTPMessageBarThemeOffice2013 painter(look.Get());
  painter.RefreshMetrics();
  // The colours are named by key and looked up in the table. The last row fixes the precedence: a
  // button both hot and pressed takes the pushed colours. The glyph has no pushed colour of its
  // own and uses TextHilite for both states.
  struct Case {
    const char* pszName;
    BOOL bHot, bPressed;
    const char *pszFill, *pszFrame, *pszGlyph;
  } const kCases[] = {
      {"normal", FALSE, FALSE, "ButtonBack", "ButtonBorder", "Text"},
      {"hot", TRUE, FALSE, "ButtonBackHilite", "ButtonBorderHilite", "TextHilite"},
      {"pressed", FALSE, TRUE, "ButtonBackPushed", "ButtonBorderPushed", "TextHilite"},
      {"hot and pressed", TRUE, TRUE, "ButtonBackPushed", "ButtonBorderPushed", "TextHilite"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    CKTPMessageBarButton button;
    button.rcButton = CRect(10, 5, 60, 25);
    button.bHot = c.bHot;
    button.bPressed = c.bPressed;
    button.nID = 1;
    Canvas canvas(100, 30);
    painter.DrawMessageBarButton(canvas.DC(), &button);
    // (35, 15) is the centre of the 50 x 20 button. It shows the bare fill because the button is
    // given no caption. The two corner reads below take the first and last pixels inside the
    // rectangle, (10, 5) and (59, 24).
    EXPECT_EQ(canvas.At(35, 15), FlatMessageColor(c.pszFill));
    EXPECT_EQ(canvas.At(10, 5), FlatMessageColor(c.pszFrame));
    EXPECT_EQ(canvas.At(59, 24), FlatMessageColor(c.pszFrame));

    // The close button is its glyph only, in the text or hot text colour.
    CKTPMessageBarButton close = button;
    // The copy keeps the hot and pressed flags, so the glyph is tested in the same state as the
    // button; the ID is what turns it into a close button.
    close.nID = SC_CLOSE;
    close.rcButton = CRect(70, 11, 78, 19);
    Canvas glyph(100, 30);
    painter.DrawMessageBarButton(glyph.DC(), &close);
    // The 8 x 8 button grown by 4 on each side: 70 - 4 = 66 to 78 + 4 = 82 across, 11 - 4 = 7 to
    // 19 + 4 = 23 down. The glyph may overhang its button by that much.
    const CRect rcGlyph(66, 7, 82, 23);
    EXPECT_GT(CountColor(glyph, rcGlyph, FlatMessageColor(c.pszGlyph)), 8);
    // Equal ink for the canvas and the box means nothing was painted outside the box, so no face
    // or frame either.
    EXPECT_EQ(glyph.Ink(), glyph.Ink(rcGlyph));
  }
}

TEST(ThemesMessageBar, Office2013CloseButtonIsASmallSquareInFromTheRight) {
  Look<> look;
  CKTPMessageBarThemeOffice2013 painter(look.Get());
  // An 8 pixel square centred in the height, (30 - 8) / 2 = 11, and ending 11 pixels from the
  // right edge. At 144 DPI the side becomes 8 * 1.5 = 12, the top (30 - 12) / 2 = 9 and the gap
  // 17. No refresh comes between the calls, so the rectangle has to follow the DPI at the time of
  // the call.
  EXPECT_EQ(painter.GetCloseButtonRect(300, 30), CRect(281, 11, 289, 19));
  DpiScope dpi(144);
  EXPECT_EQ(painter.GetCloseButtonRect(300, 30), CRect(271, 9, 283, 21));
}

// Over an Office 2003 look: the dock gradient from its light end, the
// message area framed in the tool bars' shadow and filled as a tooltip.
// Over another look it paints as the base.
TEST(ThemesMessageBar, Office2003StandsOnTheDockGradient) {
  Look<CKTPCommandBarsOffice2003Theme> look;
  CKTPMessageBarThemeOffice2003 painter(look.Get());
  painter.RefreshMetrics();
  CKTPMessageBar bar;
  bar.SetPaintManager(look.Get());
  bar.SetClientRect(CRect(0, 0, 300, 30));
  Canvas canvas(300, 30);
  painter.FillMessageBar(canvas.DC(), &bar);
  const CRect rcMessage = bar.GetMessageRect();
  // With an empty rectangle the corner and centre reads below would say nothing about the message
  // area, so the test stops here.
  ASSERT_FALSE(rcMessage.IsRectEmpty());
  EXPECT_EQ(canvas.At(0, 0), look.Get()->m_grcDock.clrLight.GetColor());
  EXPECT_EQ(canvas.At(rcMessage.left, rcMessage.top), look.Get()->m_clrToolBarShadow.GetColor());
  EXPECT_EQ(canvas.At(rcMessage.right - 1, rcMessage.bottom - 1), look.Get()->m_clrToolBarShadow.GetColor());
  EXPECT_EQ(canvas.At(rcMessage.CenterPoint().x, rcMessage.CenterPoint().y), KTPGetColor(COLOR_INFOBK));

  Look<> other;
  CKTPMessageBarThemeOffice2003 ours(other.Get());
  CKTPMessageBarPaintManager base(other.Get());
  ours.RefreshMetrics();
  base.RefreshMetrics();
  // The bar moves to the other look before both fills, so the two painters get the same bar and
  // any difference comes from the painters themselves.
  bar.SetPaintManager(other.Get());
  Canvas a(300, 30), b(300, 30);
  ours.FillMessageBar(a.DC(), &bar);
  base.FillMessageBar(b.DC(), &bar);
  EXPECT_EQ(a.AllPixels(), b.AllPixels());
}

// ---------------------------------------------------------------------------
// The bitmap look.

namespace {

const COLORREF kMessageStyleBar = RGB(210, 220, 230);
const COLORREF kMessageStyleFrame = RGB(40, 50, 60);
const COLORREF kMessageStyleLight = RGB(250, 250, 240);
const COLORREF kMessageStyleDark = RGB(150, 160, 100);
const COLORREF kMessageStyleText = RGB(12, 13, 14);
// One colour per state cell of the close image. The tests expect the first in every button state,
// so a painter that picked a hot or pressed cell would show another colour.
const COLORREF kCloseStates[5] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0), RGB(0, 200, 200)};

// The sizes text goes last, so its keys fall into the same section. It must bring its own line
// ends; an empty text leaves the size keys out.
std::string ResourceMessageIni(const std::string& sizes) {
  return "[MessageBar]\r\nMessageBar = " + IniColor(kMessageStyleBar) + "\r\nMessageBarFrame = " + IniColor(kMessageStyleFrame) +
         "\r\nMessageBarLight = " + IniColor(kMessageStyleLight) + "\r\nMessageBarDark = " + IniColor(kMessageStyleDark) +
         "\r\nMessageBarText = " + IniColor(kMessageStyleText) + "\r\n" + sizes;
}

// Marks the 3 x 3 top left pixels of a cell, which StatesPng makes the transparent ones.
bool CloseCorner(int x, int y) { return x < 3 && y < 3; }

std::vector<StyleImage> CloseImage() {
  return {{"FRAMECAPTIONCLOSE17",
           StatesPng(17, 17, std::vector<COLORREF>(std::begin(kCloseStates), std::end(kCloseStates)), CloseCorner)}};
}

}  // namespace

TEST(ThemesMessageBar, BitmapLookTakesItsSizesFromTheStyle) {
  Look<> look;
  CKTPMessageBarThemeResource painter(look.Get());
  CKTPMessageBarPaintManager base(look.Get());
  struct Case {
    const char* pszName;
    std::string sizes;
    int nDpi;
    CSize szButton;  // (0, 0): the base's
    int nHeight;     // 0: the base's
  } const kCases[] = {
      {"given", "MessageBarHeight = 30\r\nMessageBarDefaultButtonSize = 70 20\r\n", 96, CSize(70, 20), 30},
      {"given, scaled", "MessageBarHeight = 30\r\nMessageBarDefaultButtonSize = 70 20\r\n", 144, CSize(105, 30),
       45},
      {"zero", "MessageBarHeight = 0\r\nMessageBarDefaultButtonSize = 70 0\r\n", 96, CSize(0, 0), 0},
      {"missing", "", 96, CSize(0, 0), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    // Set before the refresh and kept through the comparisons, so the painter and the base are
    // asked for their sizes at the same DPI. At 144 the given 70 x 20 becomes 105 x 30 and the
    // height 30 becomes 45.
    DpiScope dpi(c.nDpi);
    StyleScope style(ResourceMessageIni(c.sizes), {});
    ASSERT_TRUE(style.IsLoaded());
    painter.RefreshMetrics();
    // A zero cx in the row stands for the base's size. In the "zero" row the style gives 70 x 0,
    // and one zero side is enough to drop the whole size: the width 70 is not kept.
    EXPECT_EQ(painter.GetButtonSize(), c.szButton.cx ? c.szButton : base.GetButtonSize());
    EXPECT_EQ(painter.GetBarHeight(), c.nHeight ? c.nHeight : base.GetBarHeight());
    // The text colour comes from the style in every row, so falling back on sizes must not drop
    // the rest of the style.
    EXPECT_EQ(painter.m_clrText.GetColor(), kMessageStyleText);
  }
  // Without a style: the base's sizes.
  painter.RefreshMetrics();
  EXPECT_EQ(painter.GetButtonSize(), base.GetButtonSize());
  EXPECT_EQ(painter.GetBarHeight(), base.GetBarHeight());
}

TEST(ThemesMessageBar, BitmapLookFillsFramesAndShadesTheMessageArea) {
  Look<> look;
  CKTPMessageBarThemeResource painter(look.Get());
  CKTPMessageBar bar;
  bar.SetPaintManager(look.Get());
  bar.SetClientRect(CRect(0, 0, 300, 40));
  {
    // Without a style it paints as the look it falls back to.
    painter.RefreshMetrics();
    CKTPMessageBarPaintManager base(look.Get());
    base.RefreshMetrics();
    Canvas a(300, 40), b(300, 40);
    painter.FillMessageBar(a.DC(), &bar);
    base.FillMessageBar(b.DC(), &bar);
    EXPECT_EQ(a.AllPixels(), b.AllPixels());
  }
  // Loaded after the block above, which needs the painter without a style; the refresh below then
  // picks the style up.
  StyleScope style(ResourceMessageIni(""), {});
  ASSERT_TRUE(style.IsLoaded());
  painter.RefreshMetrics();
  Canvas canvas(300, 40);
  painter.FillMessageBar(canvas.DC(), &bar);
  const CRect rc = bar.GetMessageRect();
  // Leaves room for the frame's two rows and for separate first and last gradient rows between
  // them.
  ASSERT_GT(rc.Height(), 4);
  EXPECT_EQ(canvas.At(299, 39), kMessageStyleBar);
  EXPECT_EQ(canvas.At(rc.left, rc.top), kMessageStyleFrame);
  EXPECT_EQ(canvas.At(rc.right - 1, rc.bottom - 1), kMessageStyleFrame);
  EXPECT_EQ(canvas.At(rc.left + 1, rc.top + 1), kMessageStyleLight);
  // The gradient runs down: the last row is near the dark colour.
  const COLORREF clrLast = canvas.At(rc.left + 1, rc.bottom - 2);
  // The last row may stop a step short of the end colour. Blue falls by 240 - 100 = 140, so over
  // 20 rows it could be 140 / 20 = 7 off, within the 12 allowed.
  EXPECT_NEAR(GetRValue(clrLast), GetRValue(kMessageStyleDark), 12);
  EXPECT_NEAR(GetBValue(clrLast), GetBValue(kMessageStyleDark), 12);
}

// With the style: pressed buttons take colours 33 and 50, hot ones 31 and
// 32 of the look; others are white and framed. The close button shows the
// style's glyph (state 0) over its face, magenta transparent. Without the
// style every button is white, and the close button keeps a drawn glyph.
TEST(ThemesMessageBar, BitmapLookButtonsByStateAndTheCloseGlyph) {
  Look<> look;
  const int kIndexes[] = {31, 32, 33, 50};
  const COLORREF kIndexColors[] = {RGB(31, 131, 31), RGB(32, 132, 32), RGB(33, 133, 33), RGB(50, 150, 50)};
  // Gives the four table entries colours found nowhere else in the test, before any refresh. In
  // the rows below, elements 0 and 1 are the hot face and frame, 2 and 3 the pressed face and
  // frame.
  for (int i = 0; i < 4; ++i) look.Get()->GetColorTableEntry(kIndexes[i]).SetCustomValue(kIndexColors[i]);
  const COLORREF kWhite = RGB(255, 255, 255);
  CKTPMessageBarThemeResource painter(look.Get());
  struct Case {
    const char* pszName;
    bool bStyle;
    UINT nID;
    BOOL bHot, bPressed;
    COLORREF clrCorner;  // the face's frame
    COLORREF clrFace;    // inside, away from a glyph
    COLORREF clrCentre;
  } const kCases[] = {
      {"normal", true, 1, FALSE, FALSE, kMessageStyleFrame, kWhite, kWhite},
      {"hot", true, 1, TRUE, FALSE, kIndexColors[1], kIndexColors[0], kIndexColors[0]},
      {"pressed", true, 1, FALSE, TRUE, kIndexColors[3], kIndexColors[2], kIndexColors[2]},
      {"hot and pressed", true, 1, TRUE, TRUE, kIndexColors[3], kIndexColors[2], kIndexColors[2]},
      {"close", true, SC_CLOSE, FALSE, FALSE, kPaper, kPaper, kCloseStates[0]},
      {"close hot", true, SC_CLOSE, TRUE, FALSE, kIndexColors[1], kIndexColors[0], kCloseStates[0]},
      {"close pressed", true, SC_CLOSE, FALSE, TRUE, kIndexColors[3], kIndexColors[2], kCloseStates[0]},
      {"no style", false, 1, FALSE, FALSE, kWhite, kWhite, kWhite},
      {"no style, hot", false, 1, TRUE, FALSE, kWhite, kWhite, kWhite},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    // Held by pointer because some rows run without a style; it is released at the end of each
    // pass, so no style carries over.
    std::unique_ptr<StyleScope> style;
    if (c.bStyle) {
      style = std::make_unique<StyleScope>(ResourceMessageIni(""), CloseImage());
      ASSERT_TRUE(style->IsLoaded());
    }
    painter.RefreshMetrics();
    CKTPMessageBarButton button;
    button.rcButton = CRect(10, 5, 50, 45);
    button.nID = c.nID;
    button.bHot = c.bHot;
    button.bPressed = c.bPressed;
    Canvas canvas(60, 50);
    painter.DrawMessageBarButton(canvas.DC(), &button);
    if (c.bStyle) {
      EXPECT_EQ(canvas.At(10, 5), c.clrCorner);
    }
    // Two pixels in from the corner: past the frame, and well clear of the glyph box, which starts
    // at x = 22. For the idle close button this is still the paper, as no face is drawn.
    EXPECT_EQ(canvas.At(12, 7), c.clrFace);
    EXPECT_EQ(canvas.At(30, 25), c.clrCentre);
    if (c.nID == SC_CLOSE) {
      // The glyph's 17 x 17 box, centred at (30, 25); its magenta corner
      // lets the face show.
      EXPECT_EQ(canvas.At(38, 33), kCloseStates[0]);
      EXPECT_EQ(canvas.At(22, 17), c.clrFace);
      EXPECT_EQ(canvas.At(21, 25), c.clrFace);
    }
  }
  // Without the style the close button still shows a glyph.
  painter.RefreshMetrics();
  CKTPMessageBarButton close;
  close.rcButton = CRect(10, 5, 50, 45);
  close.nID = SC_CLOSE;
  Canvas canvas(60, 50);
  // Sets a known text colour on the DC, so that the glyph can be counted as black pixels without
  // fixing its exact shape.
  canvas.DC()->SetTextColor(RGB(0, 0, 0));
  painter.DrawMessageBarButton(canvas.DC(), &close);
  EXPECT_GT(CountColor(canvas, CRect(10, 5, 50, 45), RGB(0, 0, 0)), 8);
}

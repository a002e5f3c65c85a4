// The push button's icon-and-caption layout: the arithmetic on its own, as
// one table over relations and alignments, then through a real button for
// what the button feeds it (drop-down reservations, the DrawText format).
#include <gtest/gtest.h>

#include <ostream>

#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonLayout.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"

// Rectangles read as rectangles in a failure.
void PrintTo(const CRect& rc, std::ostream* os) {
  *os << "(" << rc.left << ", " << rc.top << ")-(" << rc.right << ", " << rc.bottom << ")";
}

namespace {

// BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together.
// Code that reads these values has to look at both bits of an axis: a test for BS_RIGHT alone
// would match a centred caption too.
constexpr UINT kCenter = BS_CENTER | BS_VCENTER;
constexpr UINT kTopLeft = BS_LEFT | BS_TOP;
constexpr UINT kBottomRight = BS_RIGHT | BS_BOTTOM;

struct LayoutCase {
  const char* name;
  // Where the icon goes relative to the caption: 0 places both independently in the same area, 1
  // puts the icon above, 2 below, 3 before and 4 after.
  int nRelation;
  UINT nTextAlign;
  UINT nImageAlign;
  BOOL bHasText;
  // {0, 0} means a button without an icon.
  SIZE szImage;
  // Expected result. Without text it is an empty rectangle at the aligned point: (100, 30) is the
  // centre of the content, (4 + 196) / 2 and (4 + 56) / 2.
  RECT rcCaption;
  RECT rcImage;
  // Carries the horizontal alignment only. DT_LEFT is 0, so the left-aligned rows expect 0.
  UINT nFormat;
  // The whole content width, 192, unless icon and caption stand side by side: then 192 - 16 - 3 =
  // 173. An icon above or below costs height, not width.
  int cxCaptionAvail;
};

// Content (4, 4)-(196, 56), caption 50 x 13 (0 x 0 without text), icon 16 x 16, gap 3.
const LayoutCase kLayoutCases[] = {
    {"overlay centred", 0, kCenter, kCenter, TRUE, {16, 16}, {75, 23, 125, 36}, {92, 22, 108, 38}, DT_CENTER, 192},
    {"overlay apart", 0, kTopLeft, kBottomRight, TRUE, {16, 16}, {4, 4, 54, 17}, {180, 40, 196, 56}, 0, 192},
    {"above centred", 1, kCenter, kCenter, TRUE, {16, 16}, {75, 33, 125, 46}, {92, 14, 108, 30}, DT_CENTER, 192},
    {"above top", 1, kTopLeft, kTopLeft, TRUE, {16, 16}, {4, 23, 54, 36}, {4, 4, 20, 20}, 0, 192},
    {"above bottom", 1, kBottomRight, kBottomRight, TRUE, {16, 16}, {146, 43, 196, 56}, {180, 24, 196, 40}, DT_RIGHT,
     192},
    {"below centred", 2, kCenter, kCenter, TRUE, {16, 16}, {75, 14, 125, 27}, {92, 30, 108, 46}, DT_CENTER, 192},
    {"below top", 2, kTopLeft, kTopLeft, TRUE, {16, 16}, {4, 4, 54, 17}, {4, 20, 20, 36}, 0, 192},
    {"below bottom", 2, kBottomRight, kBottomRight, TRUE, {16, 16}, {146, 24, 196, 37}, {180, 40, 196, 56}, DT_RIGHT,
     192},
    {"before centred", 3, kCenter, kCenter, TRUE, {16, 16}, {84, 23, 134, 36}, {65, 22, 81, 38}, DT_CENTER, 173},
    {"before left", 3, kTopLeft, kTopLeft, TRUE, {16, 16}, {23, 4, 73, 17}, {4, 4, 20, 20}, 0, 173},
    {"before right", 3, kBottomRight, kBottomRight, TRUE, {16, 16}, {146, 43, 196, 56}, {127, 40, 143, 56}, DT_RIGHT,
     173},
    {"after centred", 4, kCenter, kCenter, TRUE, {16, 16}, {65, 23, 115, 36}, {118, 22, 134, 38}, DT_CENTER, 173},
    {"after left", 4, kTopLeft, kTopLeft, TRUE, {16, 16}, {4, 4, 54, 17}, {57, 4, 73, 20}, 0, 173},
    {"after right", 4, kBottomRight, kBottomRight, TRUE, {16, 16}, {127, 43, 177, 56}, {180, 40, 196, 56}, DT_RIGHT,
     173},
    // Alone, each goes by its own alignment whatever the relation says.
    {"icon without text", 3, kCenter, kCenter, FALSE, {16, 16}, {100, 30, 100, 30}, {92, 22, 108, 38}, DT_CENTER, 192},
    {"text without icon", 4, kCenter, kBottomRight, TRUE, {0, 0}, {75, 23, 125, 36}, {196, 56, 196, 56}, DT_CENTER,
     192},
};

// When both parts share an alignment they move as one block. "above centred" is 16 + 3 + 13 = 32
// high, which leaves 52 - 32 = 20, so the icon starts at 4 + 10 = 14 and the caption at 14 + 16 +
// 3 = 33.
TEST(TabButtonLayout, PlacesCaptionAndIconByRelationAndAlignment) {
  for (const LayoutCase& c : kLayoutCases) {
    KTPButtonLayoutFacts facts;
    facts.rcContent = CRect(4, 4, 196, 56);
    facts.bHasText = c.bHasText;
    facts.szImage = c.szImage;
    facts.nRelation = c.nRelation;
    facts.nTextAlignment = c.nTextAlign;
    facts.nImageAlignment = c.nImageAlign;
    facts.nImageTextGap = 3;
    CRect rcCaption, rcImage;
    // No row expects this value, so a format that is left alone or only has bits added to it fails
    // the comparison.
    UINT nFormat = 0xFFFF;
    // The caption size is handed in ready measured, which keeps the expected rectangles
    // independent of fonts and device contexts.
    KTPButtonLayoutPlace(facts, c.bHasText ? CSize(50, 13) : CSize(0, 0), &rcCaption, &rcImage, &nFormat);
    EXPECT_EQ(rcCaption, CRect(c.rcCaption)) << c.name;
    EXPECT_EQ(rcImage, CRect(c.rcImage)) << c.name;
    EXPECT_EQ(nFormat, c.nFormat) << c.name;
    EXPECT_EQ(KTPButtonLayoutCaptionWidth(facts), c.cxCaptionAvail) << c.name;
  }
}

// A 200 x 60 button, border gap 4: a right-aligned caption ends where the content ends.
struct ButtonLayoutCase {
  const char* name;
  DWORD dwStyle;
  DWORD dwExStyle;
  int nDropDown;
  // Counted back from 200 - 4 = 196: an arrow part takes 12 + 4 and gives 180, the split button
  // takes 12 + 4 + 4 and gives 176.
  int nCaptionRight;
  UINT nFormat;
};

const ButtonLayoutCase kButtonCases[] = {
    {"plain", BS_RIGHT, 0, ktpButtonDropDownNone, 196, DT_SINGLELINE | DT_RIGHT},
    {"drop-down reserves 12 + gap", BS_RIGHT, 0, ktpButtonDropDownDown, 180, DT_SINGLELINE | DT_RIGHT},
    {"right arrow the same", BS_RIGHT, 0, ktpButtonDropDownRight, 180, DT_SINGLELINE | DT_RIGHT},
    {"split reserves 12 + twice the gap", BS_RIGHT, 0, ktpButtonSplit, 176, DT_SINGLELINE | DT_RIGHT},
    {"no arrow reserves nothing", BS_RIGHT, 0, ktpButtonDropDownNoArrow, 196, DT_SINGLELINE | DT_RIGHT},
    {"multiline", BS_RIGHT | BS_MULTILINE, 0, ktpButtonDropDownNone, 196, DT_WORDBREAK | DT_EDITCONTROL | DT_RIGHT},
    {"right-to-left reading", BS_RIGHT, WS_EX_RTLREADING, ktpButtonDropDownNone, 196,
     DT_SINGLELINE | DT_RIGHT | DT_RTLREADING},
};

TEST(TabButtonLayout, ButtonReservesDropDownPartAndSetsFormat) {
  for (const ButtonLayoutCase& c : kButtonCases) {
    CKTPButton button;
    // A popup needs no parent window, and without WS_VISIBLE it stays hidden; the layout is asked
    // for directly, not through painting.
    ASSERT_TRUE(button.CreateEx(c.dwExStyle, L"BUTTON", L"Open", WS_POPUP | BS_PUSHBUTTON | c.dwStyle, 0, 0, 200, 60,
                                nullptr, nullptr))
        << c.name;
    button.SetPushButtonStyle(c.nDropDown);
    CClientDC dc(&button);
    CRect rcCaption, rcImage;
    UINT nFormat = 0;
    button.GetTheme()->CalcLayout(&dc, &button, &rcCaption, &nFormat, &rcImage);
    EXPECT_EQ(rcCaption.right, c.nCaptionRight) << c.name;
    // The caption's width depends on the font in use, so only its right edge is compared exactly.
    EXPECT_GT(rcCaption.Width(), 0) << c.name;
    EXPECT_EQ(nFormat, c.nFormat) << c.name;
    // The button was given no icon, so the theme must report an empty rectangle for it.
    EXPECT_TRUE(rcImage.IsRectEmpty()) << c.name;
    button.DestroyWindow();
  }
}

}  // namespace

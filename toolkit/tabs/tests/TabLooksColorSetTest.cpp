// The classic colour sets: the colours each one settles on for a visual
// style, the paint manager's Luna switch and the appearance, and how their
// gradients lie in each position.

#include <gtest/gtest.h>

#include <functional>

#include "TabLooksFixture.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2003.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2007.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2005.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2008.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2010.h"

using namespace tab_looks_test;

namespace {

using Get = std::function<COLORREF(CKTPTabPaintManagerColorSet*)>;
using Want = std::function<COLORREF()>;

// Wraps a read of p->m in a Get, so a table row can name a nested or indexed member such as
// clrHeaderFace.clrLight or clrExcelNormal[2]. The lambda's return type converts whatever type the
// member has to COLORREF.
#define MEMBER(m) Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF { return p->m; })
// The same for members declared from the Office 2003 set down. The static_cast isn't checked at
// run time, so a row may use this only with a colour set that derives from
// CKTPTabColorSetOffice2003. It also takes calls, as kLuna does with IsLunaColors().
#define OFFICE(m) \
  Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF { return static_cast<CKTPTabColorSetOffice2003*>(p)->m; })
// Narrower still: the row's set must be a CKTPTabColorSetOffice2007 or derive from it, as the cast
// is unchecked here too.
#define OFFICE2007(m) \
  Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF { return static_cast<CKTPTabColorSetOffice2007*>(p)->m; })

// Looks the colour up when the Want is called, not when the table is built. kRows is initialised
// before the tests run, so an immediate lookup would freeze the value from before the row's theme
// was set.
Want Sys(int n) {
  return [n] { return KTPGetColor(n); };
}
// A fixed colour in the same callable form, for palette entries that don't depend on the system's
// colours.
Want Rgb(int r, int g, int b) {
  return [=] { return RGB(r, g, b); };
}
// Passes a value through unchanged, for expectations that aren't plain colours: kNone, or the TRUE
// and FALSE that kLuna and the gradient getters return as COLORREF.
Want Raw(COLORREF clr) {
  return [clr] { return clr; };
}

// The flag travels as a COLORREF so that it fits the Get signature and can share a table with the
// colours. It has to be defined above kRows, which copies it: objects in one source file are
// initialised in the order they are defined.
const Get kLuna = OFFICE(IsLunaColors());
// Needs a set of class CColorSetVisualStudio2005, id 16 in the factory. The cast is unchecked, so
// rows with another id need another getter.
const Get kGradient05 = Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF {
  return static_cast<CColorSetVisualStudio2005*>(p)->IsGradientItems();
});
// The counterpart of kGradient05 for id 64. Each getter casts to its own class to reach that
// class's IsGradientItems.
const Get kGradient08 = Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF {
  return static_cast<CKTPTabColorSetVisualStudio2008*>(p)->IsGradientItems();
});

// One expectation: the first four fields are the inputs, get reads the value from the finished set
// and want yields the expected one. Both are callables, so neither runs before the inputs are
// applied. pszMember only labels a failure.
struct ColorRow {
  int nColor;
  int nAppearance;
  BOOL bLunaOff;
  int nSystemTheme;
  const char* pszMember;
  Get get;
  Want want;
};

// Sets the colour manager's theme for the test and puts it back.
class ColorSetTest : public ::testing::Test {
 protected:
  // The theme belongs to the shared colour manager and outlives each paint manager, so it is put
  // back first and the colours are refreshed after it. This also runs when an ASSERT has left the
  // test body early, so the theme of a failed row doesn't reach the next test.
  void TearDown() override {
    KTPColorManager()->SetTheme(ktpSystemThemeDefault);
    KTPRefreshColors(FALSE);
  }
};

// Short names that keep each row of the table to a line or two.
const int kBlue = ktpSystemThemeBlue, kOlive = ktpSystemThemeOlive, kSilver = ktpSystemThemeSilver,
          kRoyale = ktpSystemThemeRoyale, kAero = ktpSystemThemeAero, kNoTheme = ktpSystemThemeUnknown;

// Fields run in the order set id, appearance id, Luna off, visual style, label, getter, expected
// value. For example, {4, 6, FALSE, kBlue, "selected"} wants RGB(255, 194, 115), while the same
// set with TRUE in the third field wants COLOR_BTNFACE: the style is still blue, but its palette
// is no longer used.
const ColorRow kRows[] = {
    // Visual Studio 2003: the toolkit's light header colour, kept off the
    // Excel and state-button appearances.
    {2, 6, FALSE, kBlue, "header", MEMBER(clrHeaderFace.clrLight), Sys(48)},
    {2, 6, FALSE, kBlue, "auto-hide", MEMBER(clrAutoHideFace.clrLight), Sys(48)},
    {2, 6, FALSE, kBlue, "inactive selected", MEMBER(clrButtonSelectedHighlighted), Sys(48)},
    {2, 6, FALSE, kBlue, "text", MEMBER(clrText), Sys(COLOR_BTNTEXT)},
    {2, 5, FALSE, kBlue, "text (appearance 5)", MEMBER(clrText), Sys(49)},
    {2, 5, FALSE, kBlue, "inactive text (appearance 5)", MEMBER(clrTextSelectedHighlighted), Sys(49)},
    {2, 4, FALSE, kBlue, "header (state buttons)", MEMBER(clrHeaderFace.clrLight), Sys(COLOR_BTNFACE)},
    // Office 2003: the three Luna palettes.
    {4, 6, FALSE, kBlue, "frame", MEMBER(clrFrameBorder), Rgb(59, 97, 156)},
    {4, 6, FALSE, kBlue, "selected outline", MEMBER(clrTabBorderSelected), Rgb(59, 97, 156)},
    {4, 6, FALSE, kBlue, "header light", MEMBER(clrHeaderFace.clrLight), Rgb(196, 218, 250)},
    {4, 6, FALSE, kBlue, "header dark", MEMBER(clrHeaderFace.clrDark), Rgb(252, 253, 254)},
    {4, 6, FALSE, kBlue, "pressed", MEMBER(clrButtonPressed), Rgb(254, 142, 75)},
    {4, 6, FALSE, kBlue, "selected", MEMBER(clrButtonSelected), Rgb(255, 194, 115)},
    {4, 6, FALSE, kBlue, "navigate border", OFFICE(clrNavigateButtonBorder), Rgb(0, 0, 128)},
    {4, 6, FALSE, kBlue, "excel outer", MEMBER(clrExcelSelected[0]), Rgb(59, 97, 156)},
    {4, 6, FALSE, kBlue, "excel normal", MEMBER(clrExcelNormal[2]), Rgb(59, 97, 156)},
    {4, 6, FALSE, kBlue, "excel inner", MEMBER(clrExcelNormal[4]), Raw(kNone)},
    {4, 6, FALSE, kBlue, "luna", kLuna, Raw(TRUE)},
    {4, 6, FALSE, kRoyale, "normal (royale)", MEMBER(clrButtonNormal), Rgb(162, 192, 246)},
    {4, 6, FALSE, kAero, "normal (aero)", MEMBER(clrButtonNormal), Rgb(162, 192, 246)},
    {4, 6, FALSE, kOlive, "normal", MEMBER(clrButtonNormal), Rgb(208, 222, 170)},
    {4, 6, FALSE, kOlive, "hot", MEMBER(clrButtonHighlighted), Rgb(255, 240, 199)},
    {4, 6, FALSE, kOlive, "navigate border", OFFICE(clrNavigateButtonBorder), Rgb(63, 93, 56)},
    {4, 6, FALSE, kSilver, "header light", MEMBER(clrHeaderFace.clrLight), Rgb(243, 243, 247)},
    {4, 6, FALSE, kSilver, "header dark", MEMBER(clrHeaderFace.clrDark), Rgb(252, 254, 254)},
    {4, 6, FALSE, kSilver, "auto-hide light", MEMBER(clrAutoHideFace.clrLight), Rgb(215, 215, 229)},
    {4, 6, FALSE, kSilver, "tab outline", MEMBER(clrTabBorder), Rgb(118, 116, 146)},
    {4, 6, FALSE, kNoTheme, "selected (no style)", MEMBER(clrButtonSelected), Sys(36)},
    {4, 6, FALSE, kNoTheme, "pressed (no style)", MEMBER(clrButtonPressed), Sys(33)},
    {4, 6, FALSE, kNoTheme, "luna (no style)", kLuna, Raw(FALSE)},
    {4, 6, FALSE, kNoTheme, "header dark (no style)", MEMBER(clrHeaderFace.clrDark),
     [] { return CKTPColorManager::MixColors(KTPGetColor(COLOR_BTNFACE), KTPGetColor(COLOR_WINDOW), 205); }},
    {4, 6, TRUE, kBlue, "selected (Luna off)", MEMBER(clrButtonSelected), Sys(COLOR_BTNFACE)},
    {4, 6, TRUE, kBlue, "frame (Luna off)", MEMBER(clrFrameBorder), Sys(COLOR_BTNSHADOW)},
    {4, 6, TRUE, kBlue, "luna (Luna off)", kLuna, Raw(FALSE)},
    {4, 4, FALSE, kBlue, "header (state buttons)", MEMBER(clrHeaderFace.clrDark), Sys(COLOR_BTNFACE)},
    // Visual Studio 2005: the Office palette with Luna on, its own with it off.
    {16, 6, FALSE, kBlue, "frame (Luna on)", MEMBER(clrFrameBorder), Rgb(59, 97, 156)},
    {16, 6, FALSE, kBlue, "inactive selected (Luna on)", MEMBER(clrButtonSelectedHighlighted),
     Rgb(162, 192, 246)},
    {16, 6, TRUE, kBlue, "header", MEMBER(clrHeaderFace.clrLight), Rgb(228, 226, 213)},
    {16, 6, TRUE, kOlive, "header (olive)", MEMBER(clrHeaderFace.clrDark), Rgb(228, 226, 213)},
    {16, 6, TRUE, kBlue, "frame", MEMBER(clrFrameBorder), Sys(57)},
    {16, 6, TRUE, kBlue, "selected", MEMBER(clrButtonSelected), Sys(COLOR_WINDOW)},
    {16, 6, TRUE, kBlue, "selected text", MEMBER(clrTextSelected), Sys(COLOR_WINDOWTEXT)},
    {16, 6, TRUE, kBlue, "gradient items", kGradient05, Raw(TRUE)},
    {16, 6, TRUE, kSilver, "normal", MEMBER(clrButtonNormal), Rgb(245, 245, 248)},
    {16, 6, TRUE, kSilver, "header", MEMBER(clrHeaderFace.clrLight), Rgb(238, 238, 238)},
    {16, 6, TRUE, kSilver, "inactive selected", MEMBER(clrButtonSelectedHighlighted), Rgb(245, 245, 248)},
    {16, 6, TRUE, kNoTheme, "gradient items (no style)", kGradient05, Raw(FALSE)},
    {16, 6, TRUE, kNoTheme, "header (no style)", MEMBER(clrHeaderFace.clrLight), Sys(COLOR_BTNFACE)},
    // Visual Studio 2008: a palette per style with Luna off.
    {64, 6, TRUE, kBlue, "selected", MEMBER(clrButtonSelected), Rgb(193, 210, 238)},
    {64, 6, TRUE, kBlue, "hot", MEMBER(clrButtonHighlighted), Rgb(167, 191, 227)},
    {64, 6, TRUE, kBlue, "normal", MEMBER(clrButtonNormal), Sys(COLOR_BTNFACE)},
    {64, 6, TRUE, kBlue, "frame", MEMBER(clrFrameBorder), Rgb(152, 181, 226)},
    {64, 6, TRUE, kBlue, "selected outline", MEMBER(clrTabBorderSelected), Rgb(152, 181, 226)},
    {64, 6, TRUE, kRoyale, "frame (royale)", MEMBER(clrFrameBorder), Rgb(152, 181, 226)},
    {64, 6, TRUE, kOlive, "selected", MEMBER(clrButtonSelected), Rgb(182, 198, 141)},
    {64, 6, TRUE, kSilver, "hot", MEMBER(clrButtonHighlighted), Rgb(255, 201, 128)},
    {64, 6, TRUE, kAero, "normal", MEMBER(clrButtonNormal), Rgb(152, 180, 210)},
    {64, 6, TRUE, kAero, "frame", MEMBER(clrFrameBorder), Rgb(105, 161, 191)},
    {64, 6, TRUE, kAero, "inactive selected", MEMBER(clrButtonSelectedHighlighted), Rgb(152, 180, 210)},
    {64, 6, TRUE, kAero, "gradient items", kGradient08, Raw(TRUE)},
    {64, 6, TRUE, kNoTheme, "selected (no style)", MEMBER(clrButtonSelected), Sys(COLOR_BTNFACE)},
    {64, 6, TRUE, kNoTheme, "hot (no style)", MEMBER(clrButtonHighlighted), Sys(COLOR_WINDOW)},
    {64, 6, TRUE, kNoTheme, "frame (no style)", MEMBER(clrFrameBorder), Sys(57)},
    {64, 6, TRUE, kNoTheme, "gradient items (no style)", kGradient08, Raw(FALSE)},
    {64, 6, FALSE, kSilver, "frame (Luna on)", MEMBER(clrFrameBorder), Rgb(124, 124, 148)},
    // Office 2007 and Access without a resource theme: the built-in blue.
    {32, 6, FALSE, kSilver, "frame", MEMBER(clrFrameBorder), Rgb(59, 97, 156)},
    {32, 6, FALSE, kSilver, "text", MEMBER(clrText), Rgb(21, 66, 139)},
    {32, 6, FALSE, kSilver, "selected text", MEMBER(clrTextSelected), Rgb(21, 66, 139)},
    {32, 6, FALSE, kSilver, "header dark", MEMBER(clrHeaderFace.clrDark), Rgb(252, 253, 254)},
    {32, 6, FALSE, kSilver, "auto-hide light", MEMBER(clrAutoHideFace.clrLight), Rgb(158, 190, 245)},
    {32, 6, FALSE, kSilver, "pressed", MEMBER(clrButtonPressed), Sys(33)},
    {32, 6, FALSE, kSilver, "state button", MEMBER(clrStateButtonFace.clrLight), Rgb(255, 192, 111)},
    {32, 6, FALSE, kSilver, "navigate border", OFFICE(clrNavigateButtonBorder), Raw(kNone)},
    {32, 6, FALSE, kSilver, "navigate text", OFFICE2007(clrNavigateButtonText), Rgb(21, 66, 139)},
    {32, 6, TRUE, kNoTheme, "luna", kLuna, Raw(TRUE)},
    {128, 6, FALSE, kBlue, "text", MEMBER(clrText), Rgb(21, 66, 139)},
    {128, 6, FALSE, kBlue, "frame", MEMBER(clrFrameBorder), Rgb(59, 97, 156)},
};

// Rows are independent and mismatches are EXPECT failures, so one run reports every wrong colour.
// The trace names the row, which the failing line alone wouldn't.
TEST_F(ColorSetTest, EachSetSettlesOnItsColours) {
  for (const ColorRow& row : kRows) {
    SCOPED_TRACE(::testing::Message() << "set " << row.nColor << ", appearance " << row.nAppearance << ", Luna off "
                                      << row.bLunaOff << ", style " << row.nSystemTheme << ": " << row.pszMember);
    // The theme comes first, so that everything created and chosen below already meets the row's
    // visual style.
    KTPColorManager()->SetTheme(row.nSystemTheme);
    PaintManagerPtr pm = MakePaintManager();
    // The Luna switch and the appearance go in before SetColor because the expected colours depend
    // on both: set 4 has a palette header with appearance 6, but COLOR_BTNFACE with appearance 4.
    pm->m_bDisableLunaColors = row.bLunaOff;
    pm->SetAppearance(row.nAppearance);
    pm->SetColor(row.nColor);
    // Fatal, unlike the comparison below, because the getters dereference the set without a check.
    ASSERT_NE(pm->GetColorSet(), nullptr);
    // want() is evaluated here, with the row's theme still in force, so system colours on both
    // sides come from the same state.
    EXPECT_EQ(row.get(pm->GetColorSet()), row.want());
  }
}

// The colour manager's classic-only switch turns the Luna palettes off for
// every paint manager, as the paint manager's own setting does for one.
TEST_F(ColorSetTest, ClassicOnlyColourManagerTurnsLunaOff) {
  // Blue is a style for which set 4 has a Luna palette, so a FALSE from IsLunaColors can only come
  // from the switch under test.
  KTPColorManager()->SetTheme(kBlue);
  for (const BOOL bClassicOnly : {FALSE, TRUE}) {
    SCOPED_TRACE(bClassicOnly ? "classic only" : "themed colours");
    // Set before the paint manager exists and without touching m_bDisableLunaColors, so the result
    // shows the manager-wide switch acting alone.
    KTPColorManager()->SetClassicOnly(bClassicOnly);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetAppearance(6);
    pm->SetColor(4);
    EXPECT_EQ(pm->IsLunaColorsDisabled(), bClassicOnly);
    // The two flags must be exact opposites. The cast turns the bool from ! into 0 or 1, so
    // IsLunaColors has to return exactly TRUE or FALSE, not just a nonzero value.
    EXPECT_EQ(kLuna(pm->GetColorSet()), static_cast<COLORREF>(!bClassicOnly));
  }
  // TearDown puts back the theme but not this switch, which would otherwise stay on for later
  // tests in the same process.
  KTPColorManager()->SetClassicOnly(FALSE);
}

// The factory: each id its own class, any other id the default set.
TEST_F(ColorSetTest, FactoryGivesTheClassOfEachId) {
  // The valid ids are single bits, but they don't combine: 3, which is 1 | 2, gets the default set
  // just as 0 and -1 do.
  struct {
    int nColor;
    const char* pszClass;
  } const kIds[] = {{1, "CKTPTabColorSetDefault"},
                    {2, "CColorSetVisualStudio2003"},
                    {4, "CKTPTabColorSetOffice2003"},
                    {8, "CColorSetWinNative"},
                    {16, "CColorSetVisualStudio2005"},
                    {32, "CKTPTabColorSetOffice2007"},
                    {64, "CKTPTabColorSetVisualStudio2008"},
                    {128, "CKTPTabColorSetOffice2007Access"},
                    {256, "CKTPTabColorSetVisualStudio2010"},
                    {3, "CKTPTabColorSetDefault"},
                    {0, "CKTPTabColorSetDefault"},
                    {-1, "CKTPTabColorSetDefault"}};
  for (const auto& id : kIds) {
    // The factory returns a raw pointer that the caller owns; unique_ptr deletes it at the end of
    // each pass.
    std::unique_ptr<CKTPTabPaintManagerColorSet> pSet(KTPCreateTabColorSet(id.nColor));
    ASSERT_NE(pSet, nullptr);
    const CKTPTabPaintManagerColorSet& set = *pSet;
    // typeid applied to a reference to a polymorphic class yields the dynamic type, so this sees
    // the class actually created. The text of name() varies between compilers and may carry a
    // prefix or decoration, hence the search for the class name within it.
    EXPECT_NE(std::string(typeid(set).name()).find(id.pszClass), std::string::npos) << id.nColor;
  }
}

// Visual Studio 2010 with the system's version stood in for.
class VisualStudio2010Probe : public CKTPTabColorSetVisualStudio2010 {
 public:
  // The base constructor runs before m_bVista is set, and virtual calls made during it don't reach
  // this class's override. The chosen version therefore counts only for calls made after
  // construction.
  VisualStudio2010Probe(BOOL bVista, BOOL bPlain) : CKTPTabColorSetVisualStudio2010(bPlain), m_bVista(bVista) {}

 protected:
  BOOL IsVistaOrLater() const override { return m_bVista; }

 private:
  BOOL m_bVista;
};

// The expected values are plain COLORREFs, not Wants, because every colour here is a fixed RGB
// that no theme lookup can change. The plain variant's selected colour is white with either
// version.
TEST_F(ColorSetTest, VisualStudio2010BeforeAndAfterVista) {
  struct {
    BOOL bVista, bPlain;
    const char* pszMember;
    Get get;
    COLORREF clr;
  } const kCases[] = {
      {TRUE, FALSE, "selected", MEMBER(clrButtonSelected), RGB(255, 232, 166)},
      {TRUE, FALSE, "normal", MEMBER(clrButtonNormal), RGB(74, 93, 128)},
      {TRUE, FALSE, "hot", MEMBER(clrButtonHighlighted), RGB(95, 107, 117)},
      {TRUE, FALSE, "inactive selected", MEMBER(clrButtonSelectedHighlighted), RGB(74, 93, 128)},
      {TRUE, FALSE, "navigate border", OFFICE(clrNavigateButtonBorder), RGB(229, 195, 101)},
      {TRUE, FALSE, "hot border", MEMBER(clrItemBorderHighlighted), RGB(155, 167, 183)},
      {TRUE, FALSE, "text", MEMBER(clrText), RGB(255, 255, 255)},
      {TRUE, FALSE, "disabled text", MEMBER(clrTextDisabled), RGB(206, 212, 221)},
      {FALSE, FALSE, "selected (XP)", MEMBER(clrButtonSelected), RGB(255, 243, 206)},
      {FALSE, FALSE, "normal (XP)", MEMBER(clrButtonNormal), RGB(57, 81, 115)},
      {FALSE, FALSE, "hot (XP)", MEMBER(clrButtonHighlighted), RGB(74, 93, 115)},
      {TRUE, TRUE, "selected (plain)", MEMBER(clrButtonSelected), RGB(255, 255, 255)},
      {FALSE, TRUE, "selected (plain, XP)", MEMBER(clrButtonSelected), RGB(255, 255, 255)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.pszMember << " vista " << c.bVista);
    PaintManagerPtr pm = MakePaintManager();
    auto* pSet = new VisualStudio2010Probe(c.bVista, c.bPlain);
    // The test doesn't delete the set after handing it over. It keeps pSet, with the probe's own
    // type, to read the colours and call IsVistaGradient while pm is alive.
    pm->SetColorSet(pSet);
    EXPECT_EQ(c.get(pSet), c.clr);
    // Holds for the plain variant too: {TRUE, TRUE} expects a white selected colour and still a
    // TRUE here, so the gradient flag follows the version alone.
    EXPECT_EQ(pSet->IsVistaGradient(), c.bVista);
  }
}

// Selected tab of Visual Studio 2010: the light sheen only on the outer
// half, and only from Vista on.
TEST_F(ColorSetTest, VisualStudio2010SheenOnTheOuterHalfFromVistaOn) {
  for (BOOL bVista : {TRUE, FALSE}) {
    PaintManagerPtr pm = MakePaintManager();
    auto* pSet = new VisualStudio2010Probe(bVista, FALSE);
    pm->SetColorSet(pSet);
    TabHost host(pm.get());
    CKTPTabManagerItem* pItem = host.AddItem(0);
    // Selection has to precede the fill, since FillTabFace takes the tab's state from the item and
    // the sheen belongs to the selected face.
    host.SetSelectedItem(pItem);
    Canvas canvas(40, 20);
    pSet->FillTabFace(canvas.DC(), CRect(0, 0, 40, 20), pItem);
    // The face is 20 pixels high, so y = 0 lies on its outer edge and y = 18 well inside the inner
    // half, clear of the place where the sheen ends.
    const COLORREF clrOuter = canvas.At(20, 0), clrInner = canvas.At(20, 18);
    EXPECT_EQ(clrInner, bVista ? RGB(255, 232, 166) : RGB(255, 243, 206)) << bVista;
    if (bVista)
      EXPECT_TRUE(Near(clrOuter, RGB(255, 252, 242), 3)) << std::hex << clrOuter;
    else
      EXPECT_EQ(clrOuter, RGB(255, 243, 206));
  }
}

// Gradients: the first colour lies on the row's outer side in every
// position, inverted gradients swap the ends, -2 is a checkerboard.
TEST_F(ColorSetTest, GradientsLieWithTheFirstColourOutside) {
  // Pure red and pure blue share no channel, so swapped ends can't pass for each other within the
  // tolerance used below.
  const COLORREF kFirst = RGB(255, 0, 0), kSecond = RGB(0, 0, 255);
  struct {
    int nPosition;
    BOOL bInvert;
    POINT ptFirst;   // where the first colour shows
    POINT ptSecond;  // where the second does
  } const kCases[] = {
      {0, FALSE, {20, 0}, {20, 39}},  {1, FALSE, {0, 20}, {39, 20}}, {2, FALSE, {20, 39}, {20, 0}},
      {3, FALSE, {39, 20}, {0, 20}},  {0, TRUE, {20, 39}, {20, 0}},  {2, TRUE, {20, 0}, {20, 39}},
      {1, TRUE, {39, 20}, {0, 20}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.nPosition << " invert " << c.bInvert);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetColor(4);
    // Set after SetColor but before the fill, so the gradient has to take the flag into account
    // when it is drawn.
    pm->m_bInvertGradient = c.bInvert;
    Canvas canvas(40, 40);
    pm->GetColorSet()->FillGradient(canvas.DC(), CRect(0, 0, 40, 40), kFirst, kSecond, c.nPosition);
    // Over 40 pixels a full channel changes by about 255 / 40, or 6.4, a pixel. The tolerance of 8
    // thus allows an end pixel to be about one step short of the pure colour.
    EXPECT_TRUE(Near(canvas.At(c.ptFirst.x, c.ptFirst.y), kFirst, 8)) << std::hex << canvas.At(c.ptFirst.x, c.ptFirst.y);
    EXPECT_TRUE(Near(canvas.At(c.ptSecond.x, c.ptSecond.y), kSecond, 8))
        << std::hex << canvas.At(c.ptSecond.x, c.ptSecond.y);
  }
}

// With the silver palette the header runs from light (243, 243, 247) to dark (252, 254, 254). In a
// bottom row the outer side is the lower one, so light belongs at y = 39 and dark at y = 0. The
// ends differ by 7 to 11 in each channel, so a tolerance of 3 still tells them apart.
TEST_F(ColorSetTest, BottomRowHeaderIsDarkAtTheTop) {
  KTPColorManager()->SetTheme(ktpSystemThemeSilver);
  PaintManagerPtr pm = MakePaintManager();
  pm->SetColor(4);
  pm->SetPosition(ktpTabPositionBottom);
  TabHost host(pm.get());
  Canvas canvas(40, 40);
  pm->GetColorSet()->FillHeader(canvas.DC(), CRect(0, 0, 40, 40), &host);
  EXPECT_TRUE(Near(canvas.At(20, 0), RGB(252, 254, 254), 3)) << std::hex << canvas.At(20, 0);
  EXPECT_TRUE(Near(canvas.At(20, 39), RGB(243, 243, 247), 3)) << std::hex << canvas.At(20, 39);
}

TEST_F(ColorSetTest, MinusTwoFillsACheckerboard) {
  PaintManagerPtr pm = MakePaintManager();
  pm->SetColor(1);
  // The canvas starts in a colour unlike the two expected ones, so a pixel the fill misses fails
  // the check below.
  Canvas canvas(16, 16, RGB(1, 2, 3));
  // The -2 stands in the first colour's place as a marker. The second colour, black, isn't
  // expected to show anywhere.
  pm->GetColorSet()->FillGradient(canvas.DC(), CRect(0, 0, 16, 16), static_cast<COLORREF>(-2), RGB(0, 0, 0), 0);
  const COLORREF clrFace = KTPGetColor(COLOR_BTNFACE), clrLight = KTPGetColor(COLOR_BTNHIGHLIGHT);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const COLORREF clr = canvas.At(x, y);
      ASSERT_TRUE(clr == clrFace || clr == clrLight) << x << "," << y << " " << std::hex << clr;
      if (x > 0) {
        // Neighbours in a row must differ, which rules out a solid fill in either colour. Column 0
        // has no left neighbour and is skipped.
        ASSERT_NE(clr, canvas.At(x - 1, y)) << x << "," << y;
      }
    }
  }
}

// Office 2003 tab faces: a pressed tab in the Luna palette runs from the
// 30 % mix with white on the outside to the pressed colour.
TEST_F(ColorSetTest, Office2003PressedFaceRunsFromTheMix) {
  // The theme is set before SetColor, so the set takes the silver Luna palette with its pressed
  // colour of (254, 142, 75).
  KTPColorManager()->SetTheme(ktpSystemThemeSilver);
  PaintManagerPtr pm = MakePaintManager();
  pm->SetColor(4);
  TabHost host(pm.get());
  CKTPTabManagerItem* pItem = host.AddItem(0);
  host.SetPressed(pItem);
  Canvas canvas(20, 40);
  // The return value is checked as well as the pixels: FillTabFace reports the pressed colour
  // itself, not the mix at the other end of the gradient.
  EXPECT_EQ(pm->GetColorSet()->FillTabFace(canvas.DC(), CRect(0, 0, 20, 40), pItem), RGB(254, 142, 75));
  // The third argument is in thousandths, so 300 is the 30 %. The expected end is computed with
  // the same helper, which avoids a rounding difference from a hand-worked value.
  const COLORREF clrMix = CKTPColorManager::MixColors(RGB(254, 142, 75), RGB(255, 255, 255), 300);
  EXPECT_TRUE(Near(canvas.At(10, 0), clrMix, 4)) << std::hex << canvas.At(10, 0);
  EXPECT_TRUE(Near(canvas.At(10, 39), RGB(254, 142, 75), 4)) << std::hex << canvas.At(10, 39);
}

}  // namespace

#undef MEMBER
#undef OFFICE
#undef OFFICE2007

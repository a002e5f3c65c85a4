// The Office 2007 and Access colour sets with a resource theme loaded: the
// state-coded twin gives every INI colour and every image state a colour
// of its own, so one pixel tells what was read and drawn.

#include <gtest/gtest.h>

#include <functional>

#include "TabLooksFixture.h"
#include "ThemeStateCodedTable.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2007.h"

using namespace tab_looks_test;

namespace {

// The canvas colour before a button is drawn; reading it back means nothing was painted at that
// pixel.
constexpr COLORREF kBack = RGB(1, 2, 3);

// Loads a theme INI of this module for the test and unloads it after.
class ThemeLoaded {
 public:
  explicit ThemeLoaded(LPCWSTR pszIni) { m_bLoaded = KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), pszIni); }
  // The theme is set on the shared resource images, not on one paint manager, so a theme left
  // loaded could change what later tests read and draw.
  ~ThemeLoaded() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  BOOL IsLoaded() const { return m_bLoaded; }

 private:
  BOOL m_bLoaded;
};

COLORREF Coded(LPCWSTR pszSection, LPCWSTR pszKey) { return ThemeStateCodedValueColour(pszSection, pszKey); }

TEST(TabLooksTheme, Office2007AndAccessReadTheThemeColours) {
  ThemeLoaded theme(kThemeStateCodedIni);
  ASSERT_TRUE(theme.IsLoaded());
  using Get = std::function<COLORREF(CKTPTabColorSetOffice2007*)>;
// The argument is pasted after p->, so a nested member such as clrHeaderFace.clrLight works too.
// The explicit return type turns each member, whatever its own type, into a plain COLORREF that
// can be compared.
#define M(m) Get([](CKTPTabColorSetOffice2007* p) -> COLORREF { return p->m; })
  const COLORREF kBlack = RGB(0, 0, 0);
  // Both sets are read through one class, and rows with the same label show where they part: the
  // frame comes from FrameBorder in set 32 but from AccessBorder in set 128, while clrButtonNormal
  // is ButtonFace in both. In set 128 the tab texts are plain black, yet the navigate text still
  // follows the theme.
  struct {
    int nColor;
    const char* pszMember;
    Get get;
    COLORREF clr;
  } const kCases[] = {
      {32, "frame", M(clrFrameBorder), Coded(L"TabManager", L"FrameBorder")},
      {32, "selected outline", M(clrTabBorderSelected), Coded(L"TabManager", L"FrameBorder")},
      {32, "dark shadow", M(clrDarkShadow), Coded(L"TabManager", L"DarkShadow")},
      {32, "tab outline", M(clrTabBorder), Coded(L"TabManager", L"DarkShadow")},
      {32, "light shadow", M(clrTabHighlight), Coded(L"TabManager", L"LightShadow")},
      {32, "header light", M(clrHeaderFace.clrLight), Coded(L"Ribbon", L"RibbonFace")},
      {32, "header dark", M(clrHeaderFace.clrDark), Coded(L"Ribbon", L"RibbonFace")},
      {32, "auto-hide", M(clrAutoHideFace.clrDark), Coded(L"Ribbon", L"RibbonFace")},
      {32, "normal", M(clrButtonNormal), Coded(L"Window", L"ButtonFace")},
      {32, "selected", M(clrButtonSelected), Coded(L"Window", L"HighlightChecked")},
      {32, "hot", M(clrButtonHighlighted), Coded(L"Window", L"HighlightSelected")},
      {32, "navigate border", M(clrNavigateButtonBorder), Coded(L"Window", L"WindowFrame")},
      {32, "text", M(clrText), Coded(L"Ribbon", L"TabNormalText")},
      {32, "hot text", M(clrTextHighlighted), Coded(L"Ribbon", L"TabNormalText")},
      {32, "selected text", M(clrTextSelected), Coded(L"Ribbon", L"TabSelectedText")},
      {32, "navigate text", M(clrNavigateButtonText), Coded(L"Ribbon", L"TabNormalText")},
      {128, "frame", M(clrFrameBorder), Coded(L"TabManager", L"AccessBorder")},
      {128, "selected outline", M(clrTabBorderSelected), Coded(L"TabManager", L"AccessBorder")},
      {128, "header", M(clrHeaderFace.clrLight), Coded(L"TabManager", L"AccessHeader")},
      {128, "auto-hide", M(clrAutoHideFace.clrLight), Coded(L"TabManager", L"AccessHeader")},
      {128, "text", M(clrText), kBlack},
      {128, "selected text", M(clrTextSelected), kBlack},
      {128, "navigate text", M(clrNavigateButtonText), Coded(L"Ribbon", L"TabNormalText")},
      {128, "normal", M(clrButtonNormal), Coded(L"Window", L"ButtonFace")},
  };
#undef M
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "set " << c.nColor << ": " << c.pszMember);
    // 0xFFFFFFFF is the value of kNone, so a row expecting it could pass by matching a member that
    // holds no colour; the test stops instead.
    ASSERT_NE(c.clr, 0xFFFFFFFFu);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetColor(c.nColor);
    // The cast is unchecked: a row may only use a colour number whose set derives from
    // CKTPTabColorSetOffice2007.
    EXPECT_EQ(c.get(static_cast<CKTPTabColorSetOffice2007*>(pm->GetColorSet())), c.clr);
  }
}

// A header navigate button whose glyph only says it was asked for.
class ProbeButton : public CKTPTabManagerNavigateButton {
 public:
  explicit ProbeButton(CKTPTabManager* pManager) : CKTPTabManagerNavigateButton(pManager, ktpTabNavigateButtonLeft, 0) {}
  // Nothing is painted here, so the pixel read at the button's centre shows the background and
  // never a glyph's ink.
  void DrawEntry(CDC*, CRect, COLORREF, BOOL) override { m_bGlyphDrawn = TRUE; }
  // Writes the state directly, so that a pressed button can be drawn without running a press loop.
  void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  BOOL m_bGlyphDrawn = FALSE;
};

// Makes a button hot without any mouse input. The host keeps a bare pointer, which must be cleared
// before the button is destroyed.
class HotHost : public TabHost {
 public:
  using TabHost::TabHost;
  void SetHotButton(CKTPTabManagerNavigateButton* pButton) { m_pHotButton = pButton; }
};

// Hot and pressed navigate buttons stand on the theme's "TOOLBARBUTTONS22":
// state 0 when hot, 1 when pressed. A theme without that image shows no
// such button at all, glyph included.
TEST(TabLooksTheme, Office2007NavigateButtonsStandOnTheThemeImage) {
  const COLORREF kHot = ThemeStateCodedImageColour(L"TOOLBARBUTTONS22", 0);
  const COLORREF kPressed = ThemeStateCodedImageColour(L"TOOLBARBUTTONS22", 1);
  // The rows fix the precedence: pressed wins over hot (state 1, not 0), and a disabled button
  // ignores hot. The last two show that a missing image costs the glyph only where the image was
  // needed: a normal button still draws its own.
  struct {
    const char* pszCase;
    LPCWSTR pszIni;
    BOOL bEnabled, bHot, bPressed;
    COLORREF clr;
    BOOL bGlyph;
  } const kCases[] = {
      {"hot", kThemeStateCodedIni, TRUE, TRUE, FALSE, kHot, TRUE},
      {"pressed", kThemeStateCodedIni, TRUE, FALSE, TRUE, kPressed, TRUE},
      {"hot and pressed", kThemeStateCodedIni, TRUE, TRUE, TRUE, kPressed, TRUE},
      {"normal", kThemeStateCodedIni, TRUE, FALSE, FALSE, kBack, TRUE},
      {"disabled and hot", kThemeStateCodedIni, FALSE, TRUE, FALSE, kBack, TRUE},
      {"hot, no image", L"LooksNoImage.ini", TRUE, TRUE, FALSE, kBack, FALSE},
      {"normal, no image", L"LooksNoImage.ini", TRUE, FALSE, FALSE, kBack, TRUE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    // Declared first in the loop body, so it is destroyed last: the theme stays loaded until the
    // canvas, button, host and paint manager of this case are gone.
    ThemeLoaded theme(c.pszIni);
    ASSERT_TRUE(theme.IsLoaded());
    PaintManagerPtr pm = MakePaintManager();
    pm->SetColor(32);
    HotHost host(pm.get());
    ProbeButton button(&host);
    button.SetEnabled(c.bEnabled);
    button.SetPressed(c.bPressed);
    if (c.bHot) host.SetHotButton(&button);
    Canvas canvas(40, 30, kBack);
    pm->GetColorSet()->DrawNavigateButton(canvas.DC(), &button, CRect(0, 0, 40, 30));
    // The centre and a point near the corner must agree, so the image has to fill the button and
    // not just sit in its middle. In hex a COLORREF reads blue, green, red: kBack prints as 30201.
    EXPECT_EQ(canvas.At(20, 15), c.clr) << std::hex << canvas.At(20, 15);
    EXPECT_EQ(canvas.At(2, 2), c.clr) << std::hex << canvas.At(2, 2);
    EXPECT_EQ(button.m_bGlyphDrawn, c.bGlyph);
    // The button is destroyed before the host, being declared after it, so the host must let go of
    // it here.
    host.SetHotButton(nullptr);
  }
}

}  // namespace

// The Office 2013 generation of button looks (ids 12 to 21): the colour set
// of "Controls.Button" with and without a theme INI, the faces and marks a
// state draws, and the lines the development look would leave unset.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "tests/testkit/ImageFiles.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/tests/TabButtonStates.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2013.h"
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2012.h"
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2015.h"

namespace {

// Each button is this size and so is the bitmap it prints into, so a bitmap pixel is a client
// pixel of the button: (60, 15) is near the centre, (119, 29) the last one.
constexpr int kCx = 120, kCy = 30;
// No expected colour in the tables equals this, so a pixel the button left unpainted cannot pass
// for a painted one.
constexpr COLORREF kParentBack = RGB(1, 2, 3);
// What a colour of -1 leaves when it reaches GDI anyway.
constexpr COLORREF kGarbage = RGB(255, 255, 255);

// Expected blends go through the library's own mixing, so its rounding need not be repeated here.
// The cases pass the pushed colour first and the hot one second.
COLORREF Mix(COLORREF a, COLORREF b) { return CKTPColorManager::MixColors(a, b, 50); }

using namespace buttonstates;

// A button of one theme id in one state, drawn in the look's own colours
// (the system's visual style off).
struct Button {
  // Hot, pushed and checked are set as fields of the test button, with no mouse input; disabled
  // goes through the window itself. If the window cannot be created the rest is skipped, so a
  // caller has to look at created before it uses the button.
  Button(int nTheme, DWORD dwStyle, const State& s, int nPushStyle = ktpButtonDropDownNone, HWND hParent = nullptr) {
    // WS_CHILD needs a parent, so a button without one becomes a popup. WS_VISIBLE is not passed,
    // since the pixels come from WM_PRINTCLIENT and not from the screen.
    created = button.CreateEx(0, L"BUTTON", L"", (hParent ? WS_CHILD : WS_POPUP) | dwStyle, 0, 0, kCx, kCy, hParent,
                              nullptr) != FALSE;
    if (!created) return;
    button.SetTheme(nTheme);
    button.SetUseVisualStyle(FALSE);
    button.SetPushButtonStyle(nPushStyle);
    button.m_bTestHot = s.bHot;
    button.m_nTestPushed = s.nPushed;
    button.m_nTestChecked = s.nChecked;
    if (s.bDisabled) button.EnableWindow(FALSE);
  }
  // The window has to go while the C++ object is still whole; the member itself is destroyed after
  // this body.
  ~Button() {
    if (created) button.DestroyWindow();
  }
  // DYNAMIC_DOWNCAST gives null for an object of another class and Color dereferences the result,
  // so both fit only ids whose theme derives from CKTPButtonThemeOffice2013.
  CKTPButtonThemeOffice2013* Theme() { return DYNAMIC_DOWNCAST(CKTPButtonThemeOffice2013, button.GetTheme()); }
  COLORREF Color(int nIndex) { return Theme()->GetThemeColor(nIndex)->GetColor(); }
  // Asks the theme where it puts a part, in client coordinates, so the tests probe pixels relative
  // to the real layout and not at fixed positions.
  CRect Part(int nPart) {
    CRect rc;
    CClientDC dc(&button);
    button.GetTheme()->CalcRect(&dc, &button, &rc, nPart);
    return rc;
  }
  CStateButton button;
  bool created = false;
};

// The button printed over a distinct background into a 32-bit DIB.
class Print {
 public:
  // Prints at once, so the button's theme, state and styles must be final before a Print is made;
  // later changes do not reach the bitmap.
  explicit Print(CKTPButton& button, COLORREF clrBack = kParentBack) {
    BITMAPINFO bmi{};
    // The negative height makes the bitmap top-down, with row 0 at the top. At 32 bits a row has
    // no padding, so pixel (x, y) is at index y * kCx + x.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), kCx, -kCy, 1, 32, BI_RGB};
    m_hDC = ::CreateCompatibleDC(nullptr);
    // The bits belong to the bitmap: m_pBits is valid until the destructor deletes m_hBitmap.
    m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    CDC dc;
    dc.Attach(m_hDC);
    dc.FillSolidRect(0, 0, kCx, kCy, clrBack);
    // Without this the temporary CDC would delete the device context in its destructor, before the
    // button has drawn into it.
    dc.Detach();
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_hDC), PRF_CLIENT);
    ::GdiFlush();
  }
  ~Print() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  // A copy would release the same context and bitmap a second time.
  Print(const Print&) = delete;
  Print& operator=(const Print&) = delete;
  // A DIB pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue change places:
  // 0x00010203 comes back as RGB(1, 2, 3), which is 0x00030201. The coordinates are not checked
  // and must lie inside the bitmap.
  COLORREF At(int x, int y) const {
    const DWORD dw = m_pBits[y * kCx + x];
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
  }
  // How many pixels of the rectangle have the colour.
  int Count(const CRect& rc, COLORREF clr) const {
    int n = 0;
    // Right and bottom are exclusive, as usual for a CRect, and the rectangle must lie inside the
    // bitmap.
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) == clr;
    return n;
  }
  // Raw rows for copying. The top byte of a pixel carries no usable alpha, so a reader has to set
  // its own.
  const DWORD* Bits() const { return m_pBits; }

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  DWORD* m_pBits = nullptr;
};

// A theme INI of the process's own resources loaded for one scope; without
// a name, no INI at all (the built-in defaults).
class ThemeScope {
 public:
  // The store is shared by the whole process. The tests open a scope before they make a button, so
  // the button takes its theme under that INI and is destroyed before the scope ends.
  explicit ThemeScope(LPCWSTR lpszIni) {
    // The store keeps the module it was last given: name it every time.
    m_bLoaded = KTPResourceImages()->SetHandle(lpszIni ? ::GetModuleHandleW(nullptr) : nullptr, lpszIni);
  }
  // Goes back to no INI, not to the one set before. Scopes therefore do not nest: the end of an
  // inner one would also take the INI from the outer one.
  ~ThemeScope() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  BOOL Loaded() const { return m_bLoaded; }

 private:
  BOOL m_bLoaded = FALSE;
};

// Every key of "Controls.Button", the colour it sets and its two built-in
// defaults.
struct KeyDefault {
  LPCWSTR lpszKey;
  // The index to pass to GetThemeColor, either a named constant of the theme or a plain number.
  int nColor;
  // The first default is expected for id 12, the second for ids 16 to 21.
  COLORREF clrOffice2013, clrVisualStudio;
};
const KeyDefault kKeyDefaults[] = {
    {L"Back", 6, RGB(253, 253, 253), RGB(238, 238, 242)},
    {L"BackHilite", 9, RGB(213, 225, 242), RGB(201, 222, 245)},
    {L"BackPushed", 10, RGB(163, 189, 227), RGB(0, 122, 204)},
    {L"BackDisabled", CKTPButtonThemeOffice2013::colorBackDisabled, RGB(253, 253, 253), RGB(238, 238, 242)},
    {L"Border", CKTPButtonThemeOffice2013::colorBorder, RGB(171, 171, 171), RGB(204, 206, 219)},
    {L"BorderHilite", 2, RGB(163, 189, 227), RGB(0, 122, 204)},
    {L"BorderPushed", 12, RGB(43, 87, 154), RGB(0, 122, 204)},
    {L"BorderDisabled", CKTPButtonThemeOffice2013::colorBorderDisabled, RGB(225, 225, 225), RGB(204, 206, 219)},
    {L"Text", 7, RGB(68, 68, 68), RGB(30, 30, 30)},
    {L"TextCheck", 8, RGB(68, 68, 68), RGB(30, 30, 30)},
    {L"TextHilite", 14, RGB(68, 68, 68), RGB(30, 30, 30)},
    {L"TextPushed", 13, RGB(68, 68, 68), RGB(255, 255, 255)},
    {L"TextDisabled", 1, RGB(152, 152, 152), RGB(162, 164, 165)},
    {L"Mark", CKTPButtonThemeOffice2013::colorMark, RGB(139, 139, 139), RGB(113, 113, 113)},
    {L"MarkHilite", CKTPButtonThemeOffice2013::colorMarkHot, RGB(67, 75, 80), RGB(30, 30, 30)},
    {L"MarkPushed", CKTPButtonThemeOffice2013::colorMarkPushed, RGB(15, 20, 24), RGB(255, 255, 255)},
    {L"MarkDisabled", CKTPButtonThemeOffice2013::colorMarkDisabled, RGB(198, 198, 198), RGB(204, 206, 219)},
};

// Ids 13 to 15 are left out: they are the development look, whose fixed colours the other tests
// compare with literal values.
TEST(TabButtonModern, WithoutAnIniEveryKeyTakesItsDefault) {
  ThemeScope none(nullptr);
  // Ties the table to the theme's own number of keys, so a key added there without a row here
  // fails instead of going untested.
  ASSERT_EQ(std::size(kKeyDefaults), static_cast<size_t>(CKTPButtonThemeOffice2013::kColorKeyCount));
  for (int nTheme : {12, 16, 17, 18, 19, 20, 21}) {
    CKTPButton button;
    button.SetTheme(nTheme);
    auto* pTheme = DYNAMIC_DOWNCAST(CKTPButtonThemeOffice2013, button.GetTheme());
    ASSERT_NE(pTheme, nullptr) << nTheme;
    for (const KeyDefault& k : kKeyDefaults) {
      // For "Back" this expects RGB(253, 253, 253) with id 12 and RGB(238, 238, 242) with id 16.
      const COLORREF clrDefault = nTheme == 12 ? k.clrOffice2013 : k.clrVisualStudio;
      EXPECT_EQ(pTheme->GetThemeColor(k.nColor)->GetColor(), clrDefault) << "theme " << nTheme << " key " << k.lpszKey;
    }
  }
}

// Each INI is loaded in turn and the theme's colours are compared with what the INI itself returns
// for the same keys, so editing a colour in an INI does not call for a new literal here.
TEST(TabButtonModern, TheFlatInisReachTheColours) {
  const struct {
    LPCWSTR lpszIni;
    int nTheme;
  } cases[] = {
      {L"VisualStudio2015.ini", 16}, {L"FlatDark.ini", 12},         {L"FlatWhite.ini", 12},
      {L"Windows11.ini", 21},        {L"VisualStudio2022.ini", 20},
  };
  for (const auto& c : cases) {
    ThemeScope theme(c.lpszIni);
    ASSERT_TRUE(theme.Loaded()) << c.lpszIni;
    CKTPButton button;
    button.SetTheme(c.nTheme);
    auto* pTheme = DYNAMIC_DOWNCAST(CKTPButtonThemeOffice2013, button.GetTheme());
    ASSERT_NE(pTheme, nullptr);
    // Counts the keys whose INI colour happens to equal the built-in default. Up to three of the
    // 17 may coincide; with more, a theme that ignored the INI would be hard to tell from one that
    // read it.
    int nFromDefaults = 0;
    for (const KeyDefault& k : kKeyDefaults) {
      // CLR_NONE as the fallback makes a key missing from the INI visible; a real colour here
      // could hide the gap.
      const COLORREF clrIni = KTPIniColor(L"Controls.Button", k.lpszKey, CLR_NONE);
      ASSERT_NE(clrIni, CLR_NONE) << c.lpszIni << " lacks " << k.lpszKey;
      EXPECT_EQ(pTheme->GetThemeColor(k.nColor)->GetColor(), clrIni) << c.lpszIni << " key " << k.lpszKey;
      nFromDefaults += clrIni == (c.nTheme == 12 ? k.clrOffice2013 : k.clrVisualStudio);
    }
    // The theme's own colours, not the defaults by chance.
    EXPECT_LT(nFromDefaults, 4) << c.lpszIni;
  }
  // The development look keeps its built-in colours whatever the INI says.
  ThemeScope theme(L"VisualStudio2012Dark.ini");
  // If the INI did not load, the built-in colours below would match without proving anything.
  ASSERT_TRUE(theme.Loaded());
  // Indexes 3 and 15 are not among the INI keys. Their values are the ones the later tests expect
  // for this look's frames and its check and radio glyphs.
  const struct {
    int nTheme, nColor;
    COLORREF clr;
  } builtIn[] = {
      {15, 6, RGB(45, 45, 48)},    {15, 3, RGB(67, 67, 70)},     {15, 15, RGB(153, 153, 153)},
      {14, 6, RGB(238, 238, 242)}, {14, 3, RGB(204, 206, 219)},  {14, 15, RGB(113, 113, 113)},
      {15, 1, RGB(101, 101, 101)}, {14, 13, RGB(255, 255, 255)}, {15, 10, RGB(0, 122, 204)},
  };
  for (const auto& b : builtIn) {
    CKTPButton button;
    button.SetTheme(b.nTheme);
    auto* pTheme = DYNAMIC_DOWNCAST(CKTPButtonThemeOffice2013, button.GetTheme());
    ASSERT_NE(pTheme, nullptr);
    EXPECT_EQ(pTheme->GetThemeColor(b.nColor)->GetColor(), b.clr) << "theme " << b.nTheme << " colour " << b.nColor;
  }
}

// Each case prints one button and samples its face and its frame. A default push already has the
// hot border at rest, and when hot it is drawn halfway between hot and pushed.
TEST(TabButtonModern, FacesTakeTheStatesColours) {
  ThemeScope none(nullptr);
  // Office 2013 defaults.
  const COLORREF back = RGB(253, 253, 253), backHot = RGB(213, 225, 242), backPushed = RGB(163, 189, 227);
  const COLORREF border = RGB(171, 171, 171), borderHot = RGB(163, 189, 227), borderPushed = RGB(43, 87, 154);
  // Visual Studio 2012 dark built-in colours.
  const COLORREF vsBack = RGB(45, 45, 48), vsBackHot = RGB(31, 31, 32), vsBorder = RGB(67, 67, 70);
  // Pushed face, hot border and pushed border of the Visual Studio defaults are all this colour.
  // The half-pushed frame of id 16 is thus a blend of the accent with itself, while its face is
  // still a real mix.
  const COLORREF accent = RGB(0, 122, 204);
  const struct {
    const char* name;
    int nTheme;
    DWORD dwStyle;
    State state;
    COLORREF clrFill, clrFrame;
  } cases[] = {
      {"push", 12, BS_PUSHBUTTON, kNormal, back, border},
      {"default push has the hot border", 12, BS_DEFPUSHBUTTON, kNormal, back, borderHot},
      {"hot push", 12, BS_PUSHBUTTON, kHot, backHot, borderHot},
      {"hot default push is half pushed", 12, BS_DEFPUSHBUTTON, kHot, Mix(backPushed, backHot),
       Mix(borderPushed, borderHot)},
      {"pushed default push not hot counts as hot", 12, BS_DEFPUSHBUTTON, kPushed, Mix(backPushed, backHot),
       Mix(borderPushed, borderHot)},
      {"hot pushed default push", 12, BS_DEFPUSHBUTTON, kHotPushed, backPushed, borderPushed},
      {"checked push", 12, BS_PUSHBUTTON, kChecked, backHot, borderHot},
      {"disabled push", 12, BS_PUSHBUTTON, kDisabled, RGB(253, 253, 253), RGB(225, 225, 225)},
      {"hot default push, family default", 16, BS_DEFPUSHBUTTON, kHot, Mix(accent, RGB(201, 222, 245)), accent},
      {"dark disabled push keeps its face", 15, BS_PUSHBUTTON, kDisabled, vsBack, vsBorder},
      {"dark checked push ignores the check", 15, BS_PUSHBUTTON, kChecked, vsBack, vsBorder},
      {"dark default push", 15, BS_DEFPUSHBUTTON, kNormal, vsBackHot, accent},
      {"dark hot default push", 15, BS_DEFPUSHBUTTON, kHot, Mix(accent, vsBackHot), accent},
      {"dark hot pushed push", 15, BS_PUSHBUTTON, kHotPushed, accent, accent},
  };
  for (const auto& c : cases) {
    Button b(c.nTheme, c.dwStyle, c.state);
    ASSERT_TRUE(b.created);
    Print print(b.button);
    // The button was created with an empty caption, so no text covers the centre.
    EXPECT_EQ(print.At(kCx / 2, kCy / 2), c.clrFill) << c.name;
    EXPECT_EQ(print.At(0, kCy / 2), c.clrFrame) << c.name;
    // The last pixel, (119, 29), shows that the frame reaches the far edges and that the corner is
    // square.
    EXPECT_EQ(print.At(kCx - 1, kCy - 1), c.clrFrame) << c.name;
  }
}

// Asks the theme for the caption colour directly, without painting, so neither font nor
// antialiasing matters.
TEST(TabButtonModern, CaptionColourFollowsTheState) {
  ThemeScope none(nullptr);
  // Distinct values for the five caption colours, so each case names one.
  const int kCaptionColors[] = {1, 7, 8, 13, 14};
  const struct {
    const char* name;
    int nTheme;
    DWORD dwStyle;
    State state;
    int nColor;
  } cases[] = {
      {"push", 12, BS_PUSHBUTTON, kNormal, 7},
      {"hot push", 12, BS_PUSHBUTTON, kHot, 14},
      {"pushed push", 12, BS_PUSHBUTTON, kHotPushed, 13},
      {"disabled push", 12, BS_PUSHBUTTON, kDisabled, 1},
      {"hot check box", 12, BS_AUTOCHECKBOX, kHotPushed, 8},
      {"hot radio, family", 18, BS_AUTORADIOBUTTON, kHot, 8},
      {"group box", 12, BS_GROUPBOX, kNormal, 7},
      {"development look: hot push has no colour of its own", 14, BS_PUSHBUTTON, kHot, 7},
      {"development look: pushed push", 15, BS_PUSHBUTTON, kHotPushed, 13},
      {"development look: disabled check box", 15, BS_AUTOCHECKBOX, kDisabled, 1},
  };
  for (const auto& c : cases) {
    Button b(c.nTheme, c.dwStyle, c.state);
    ASSERT_TRUE(b.created);
    // The index goes into the red channel, so a hot push must give RGB(14, 0, 0). The Office 2013
    // defaults could not tell these apart: 7, 8, 13 and 14 are all RGB(68, 68, 68). Colour 14 gets
    // a value for the development look too, so its hot case shows that the look does not use it.
    for (int n : kCaptionColors) b.Theme()->GetThemeColor(n)->SetCustomValue(RGB(n, 0, 0));
    EXPECT_EQ(b.Theme()->GetTextColor(&b.button), RGB(c.nColor, 0, 0)) << c.name;
  }
  // The button's own colour wins over every state but disabled.
  Button b(12, BS_PUSHBUTTON, kHot);
  ASSERT_TRUE(b.created);
  // Without this the hot push would take colour 14, as in the table above.
  b.button.m_clrTestText = RGB(9, 9, 9);
  EXPECT_EQ(b.Theme()->GetTextColor(&b.button), RGB(9, 9, 9));
}

// Samples the mark's frame and fill, then counts glyph pixels to tell a filled square from a check
// mark. Only a mixed BS_AUTO3STATE box outside the development look is expected to show the
// square.
TEST(TabButtonModern, CheckMarksOfEachLook) {
  ThemeScope none(nullptr);
  const COLORREF office2013Mark = RGB(139, 139, 139), office2013Back = RGB(253, 253, 253);
  const struct {
    const char* name;
    int nTheme;
    DWORD dwStyle;
    State state;
    COLORREF clrFrame, clrFill, clrGlyph;
    bool bSquare;  // the glyph fills the mark inset by 3 px
  } cases[] = {
      {"mixed three-state box is a square", 12, BS_AUTO3STATE, kMixed, RGB(171, 171, 171), office2013Back,
       office2013Mark, true},
      {"checked box is a check mark", 12, BS_AUTOCHECKBOX, kChecked, RGB(171, 171, 171), office2013Back, office2013Mark,
       false},
      {"mixed ordinary box shows checked", 12, BS_AUTOCHECKBOX, kMixed, RGB(171, 171, 171), office2013Back,
       office2013Mark, false},
      {"hot pushed mixed box, family",
       16,
       BS_AUTO3STATE,
       {TRUE, 1, BST_INDETERMINATE, FALSE},
       RGB(0, 122, 204),
       RGB(0, 122, 204),
       RGB(255, 255, 255),
       true},
      // The development look uses the ultra-flat mark in its own mark colour.
      {"dark development box", 15, BS_AUTOCHECKBOX, kChecked, RGB(67, 67, 70), RGB(45, 45, 48), RGB(153, 153, 153),
       false},
      {"light development box", 14, BS_AUTOCHECKBOX, kChecked, RGB(204, 206, 219), RGB(238, 238, 242),
       RGB(113, 113, 113), false},
      {"dark development mixed box", 15, BS_AUTO3STATE, kMixed, RGB(67, 67, 70), RGB(45, 45, 48), RGB(153, 153, 153),
       false},
  };
  for (const auto& c : cases) {
    Button b(c.nTheme, c.dwStyle, c.state);
    ASSERT_TRUE(b.created);
    const CRect rc = b.Part(CKTPButtonTheme::partCheckMark);
    // The inset below takes 3 px from each side, so a width of 9 still leaves 3 columns for the
    // square.
    ASSERT_GE(rc.Width(), 9) << c.name;
    Print print(b.button);
    EXPECT_EQ(print.At(rc.left, rc.CenterPoint().y), c.clrFrame) << c.name;
    // Just inside the frame's corner, a place the glyph does not reach, so this is the plain fill.
    EXPECT_EQ(print.At(rc.left + 1, rc.top + 1), c.clrFill) << c.name;
    CRect rcInset = rc;
    // A mark of 13 by 13 leaves 7 by 7, so a square glyph would have exactly 49 pixels.
    rcInset.DeflateRect(3, 3);
    // Counted over the whole mark and not just the inset, so glyph pixels outside the square are
    // noticed as well.
    const int nGlyph = print.Count(rc, c.clrGlyph);
    // A mark with no glyph at all would otherwise pass the "less than" check for check marks.
    EXPECT_GT(nGlyph, 0) << c.name;
    if (c.bSquare) {
      // This count shows that the square is completely filled; the next one, being equal, shows
      // that nothing of it lies outside.
      EXPECT_EQ(print.Count(rcInset, c.clrGlyph), rcInset.Width() * rcInset.Height()) << c.name;
      EXPECT_EQ(nGlyph, rcInset.Width() * rcInset.Height()) << c.name << ": glyph outside the square";
    } else {
      EXPECT_LT(nGlyph, rcInset.Width() * rcInset.Height()) << c.name << ": a square, not a check mark";
    }
  }
}

TEST(TabButtonModern, RadioMarksFillAndDot) {
  ThemeScope none(nullptr);
  const struct {
    const char* name;
    int nTheme;
    // Written out in the order hot, pushed, checked, disabled where no named state combines them.
    State state;
    COLORREF clrFill, clrDot;
  } cases[] = {
      {"checked", 12, kChecked, RGB(253, 253, 253), RGB(139, 139, 139)},
      {"hot checked", 12, {TRUE, 0, BST_CHECKED, FALSE}, RGB(213, 225, 242), RGB(67, 75, 80)},
      {"disabled checked, family", 17, {FALSE, 0, BST_CHECKED, TRUE}, RGB(238, 238, 242), RGB(204, 206, 219)},
      {"dark development", 15, kChecked, RGB(45, 45, 48), RGB(153, 153, 153)},
  };
  for (const auto& c : cases) {
    Button b(c.nTheme, BS_AUTORADIOBUTTON, c.state);
    ASSERT_TRUE(b.created);
    const CRect rc = b.Part(CKTPButtonTheme::partRadioMark);
    Print print(b.button);
    // The dot spans (4, 4) to (9, 9) of the 13-pixel mark; the fill shows between it and the ring.
    const CPoint ptDot(rc.left + rc.Width() * 6 / 13, rc.top + rc.Height() * 6 / 13);
    EXPECT_EQ(print.At(ptDot.x, ptDot.y), c.clrDot) << c.name;
    // Scaled like the dot's position: at 13 px this is 2 px in from the left, past the ring and
    // before the dot starts at 4. At 26 px it would be 4.
    EXPECT_EQ(print.At(rc.left + rc.Width() * 2 / 13, rc.CenterPoint().y), c.clrFill) << c.name;
  }
}

// The development look leaves its border and disabled border unset; the
// group box and the split line it shares with Office 2013 draw in its
// normal border instead of vanishing or drawing white.
TEST(TabButtonModern, DevelopmentLookDrawsGroupBoxAndSplitLine) {
  ThemeScope none(nullptr);
  const COLORREF dark = RGB(67, 67, 70), light = RGB(204, 206, 219), accent = RGB(0, 122, 204);
  // The split line is probed at this x. The gap is read from a freshly constructed button, so it
  // holds for the cases because they leave their own gap at the default.
  const int nGap = CKTPButton().GetBorderGap();
  const struct {
    const char* name;
    int nTheme;
    DWORD dwStyle;
    int nPushStyle;
    // 1 is used by the group line case only, which expects a line at the top of the group frame.
    int nGroupStyle;
    State state;
    // A y of -1 stands for the top of the group frame, which is known only once the button exists.
    POINT pt;
    COLORREF clr;
  } cases[] = {
      {"dark group frame", 15, BS_GROUPBOX, 0, 0, kNormal, {0, kCy / 2}, dark},
      {"dark disabled group frame", 15, BS_GROUPBOX, 0, 0, kDisabled, {kCx - 1, kCy / 2}, dark},
      {"light group frame", 14, BS_GROUPBOX, 0, 0, kNormal, {kCx / 2, kCy - 1}, light},
      {"light disabled group frame", 13, BS_GROUPBOX, 0, 0, kDisabled, {0, kCy / 2}, light},
      {"dark group line", 15, BS_GROUPBOX, 0, 1, kNormal, {kCx / 2, -1}, dark},
      {"dark split line", 15, BS_PUSHBUTTON, ktpButtonSplit, 0, kNormal, {nGap, kCy / 2}, dark},
      {"dark disabled split line", 15, BS_PUSHBUTTON, ktpButtonSplit, 0, kDisabled, {nGap, kCy / 2}, dark},
      {"light split line", 14, BS_PUSHBUTTON, ktpButtonSplit, 0, kNormal, {nGap, kCy / 2}, light},
      {"hot split line", 15, BS_PUSHBUTTON, ktpButtonSplit, 0, kHot, {nGap, kCy / 2}, accent},
      // Office 2013 itself, for comparison: its own border colours.
      {"Office 2013 group frame", 12, BS_GROUPBOX, 0, 0, kNormal, {0, kCy / 2}, RGB(171, 171, 171)},
      {"Office 2013 disabled split line",
       12,
       BS_PUSHBUTTON,
       ktpButtonSplit,
       0,
       kDisabled,
       {nGap, kCy / 2},
       RGB(225, 225, 225)},
  };
  for (const auto& c : cases) {
    Button b(c.nTheme, c.dwStyle, c.state, c.nPushStyle);
    ASSERT_TRUE(b.created);
    // Has to come before both the frame's rectangle is asked for and the button is printed, so
    // that the two agree on the style.
    b.button.SetGroupBoxStyle(c.nGroupStyle);
    POINT pt = c.pt;
    if (pt.y < 0) pt.y = b.Part(CKTPButtonTheme::partGroupFrame).top;
    Print print(b.button);
    const COLORREF clr = print.At(pt.x, pt.y);
    // No case expects white, so the next check would fail too; this one tells an unset colour
    // apart from a merely wrong one.
    EXPECT_NE(clr, kGarbage) << c.name;
    EXPECT_EQ(clr, c.clr) << c.name << " at " << pt.x << ", " << pt.y;
  }
}

// A dialog's backdrop in the look's back colour, given to its buttons
// through WM_CTLCOLORBTN as a dialog of that look would.
class Backdrop {
 public:
  // The window stays hidden, as it only has to be a parent that answers messages. If it cannot be
  // created, Get returns null, which the caller must check.
  Backdrop() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Backdrop::WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KTPButtonModernBackdrop";
    ::RegisterClassW(&wc);
    m_hWnd =
        ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, kCx, kCy, nullptr, nullptr, wc.hInstance, nullptr);
  }
  // The window goes first because its procedure hands out the brush. Clearing the static handle
  // keeps a later Backdrop from handing out a deleted one.
  ~Backdrop() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    if (s_hBrush) ::DeleteObject(s_hBrush);
    s_hBrush = nullptr;
  }
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
  // Replaces and deletes the previous brush, so call it between prints and not while a button is
  // painting with it.
  void SetColor(COLORREF clr) {
    if (s_hBrush) ::DeleteObject(s_hBrush);
    s_hBrush = ::CreateSolidBrush(clr);
  }
  HWND Get() const { return m_hWnd; }

 private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The brush stays owned by this class; the button only borrows it. Until SetColor has been
    // called the message gets the system's default answer.
    if (nMsg == WM_CTLCOLORBTN && s_hBrush) return reinterpret_cast<LRESULT>(s_hBrush);
    return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
  }
  // Static because the window procedure has no instance to look it up in. All Backdrops share it,
  // so only one should exist at a time.
  static inline HBRUSH s_hBrush = nullptr;
  HWND m_hWnd = nullptr;
};

// Not a check: ids 12 to 21 across, every kind of button in every state
// down (normal, hot, hot and pushed, disabled), each on a backdrop of its
// look's back colour, for a person to look at. Run with
// --gtest_also_run_disabled_tests; writes bin\screenshots\button-modern.png.
TEST(TabButtonModern, DISABLED_WritesASheetOfEveryLook) {
  ThemeScope none(nullptr);
  Backdrop backdrop;
  ASSERT_NE(backdrop.Get(), nullptr);
  const struct {
    LPCWSTR lpszText;
    DWORD dwStyle;
    int nPushStyle;
    int nChecked;
  } kinds[] = {
      {L"Push", BS_PUSHBUTTON, 0, 0},
      {L"Default", BS_DEFPUSHBUTTON, 0, 0},
      {L"Split", BS_PUSHBUTTON, ktpButtonSplit, 0},
      {L"Check", BS_AUTOCHECKBOX, 0, BST_CHECKED},
      {L"Mixed", BS_AUTO3STATE, 0, BST_INDETERMINATE},
      {L"Radio", BS_AUTORADIOBUTTON, 0, BST_CHECKED},
      {L"Group", BS_GROUPBOX, 0, 0},
  };
  const State states[] = {kNormal, kHot, kHotPushed, kDisabled};
  // Cells of 126 by 34 leave a margin of 3 px at the left and right of a button and 2 px above and
  // below.
  const int nCellW = kCx + 6, nCellH = kCy + 4;
  // Seven kinds in four states make 28 rows, so the sheet is 1260 by 952 pixels.
  const int nRows = static_cast<int>(std::size(kinds) * std::size(states));
  testkit::Image sheet;
  sheet.width = 10 * nCellW;
  sheet.height = nRows * nCellH;
  // Opaque grey, which stays visible as the gaps between the cells.
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFFC0C0C0u);
  for (int nTheme = 12; nTheme <= 21; ++nTheme) {
    // Starts again for each theme, since every theme fills its own column from the top.
    int nRow = 0;
    for (const auto& kind : kinds) {
      for (const State& s : states) {
        State state = s;
        // The kind's check applies only where the state brings none of its own, so the check box
        // and radio rows show their marks in each state.
        if (!state.nChecked) state.nChecked = kind.nChecked;
        Button b(nTheme, kind.dwStyle, state, kind.nPushStyle, backdrop.Get());
        if (!b.created) continue;
        // The back colour can be read only after the button has its theme, yet the backdrop needs
        // it before the button prints, hence the order of these steps.
        const COLORREF clrBack = b.Color(6);
        backdrop.SetColor(clrBack);
        b.button.SetWindowText(kind.lpszText);
        // The bitmap starts in the same colour, so any part the button leaves unpainted blends
        // into the backdrop.
        Print print(b.button, clrBack);
        // Copies the print into its cell. Theme 15 in row 1 starts at x = 3 * 126 + 3 = 381 and y
        // = 34 + 2 = 36. The OR makes the pixels opaque, since GDI drawing does not provide a
        // usable alpha.
        for (int y = 0; y < kCy; ++y)
          for (int x = 0; x < kCx; ++x)
            sheet.pixels[static_cast<size_t>(nRow * nCellH + 2 + y) * sheet.width + (nTheme - 12) * nCellW + 3 + x] =
                print.Bits()[y * kCx + x] | 0xFF000000u;
        ++nRow;
      }
    }
  }
  EXPECT_TRUE(testkit::writePng(sheet, testkit::screenshotDir() + L"\\button-modern.png"));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/tests/ThemeTableFixture.h"

namespace {

// The system colours a test stands for; the rest are the machine's.
COLORREF g_sysColors[31];
// The index is used unchecked, so it must lie in 0..30.
COLORREF FakeSysColor(int nIndex) { return g_sysColors[nIndex]; }

// The machine's colours are copied first and the five given ones written over them; in the other
// order the loop would undo them. Colours not named here differ between machines, so expectations
// may rest only on these five or on g_sysColors itself.
void SetSystem(COLORREF face, COLORREF shadow, COLORREF window, COLORREF highlight, COLORREF buttonText) {
  for (int i = 0; i < 31; ++i) g_sysColors[i] = GetSysColor(i);
  g_sysColors[COLOR_BTNFACE] = face;
  g_sysColors[COLOR_BTNSHADOW] = shadow;
  g_sysColors[COLOR_WINDOW] = window;
  g_sysColors[COLOR_HIGHLIGHT] = highlight;
  g_sysColors[COLOR_BTNTEXT] = buttonText;
}

// The visual style a test stands for.
BOOL g_bThemeActive = FALSE;
const wchar_t* g_pszThemeFile = L"";
const wchar_t* g_pszThemeColor = L"";
BOOL WINAPI FakeIsThemeActive() { return g_bThemeActive; }
BOOL WINAPI FakeIsAppThemed() { return g_bThemeActive; }
// The size name, the third string, is left untouched. wcsncpy writes no terminator when the text
// fills the buffer, so the names in a test must stay shorter than the counts the manager passes.
HRESULT WINAPI FakeThemeName(LPWSTR file, int cchFile, LPWSTR color, int cchColor, LPWSTR, int) {
  std::wcsncpy(file, g_pszThemeFile, cchFile);
  std::wcsncpy(color, g_pszThemeColor, cchColor);
  return S_OK;
}
// The handle is just a non-null marker: FakeClose and FakeThemeColor accept it without looking at
// it.
HTHEME WINAPI FakeOpen(HWND, LPCWSTR) { return g_bThemeActive ? reinterpret_cast<HTHEME>(0x77) : nullptr; }
HRESULT WINAPI FakeClose(HTHEME) { return S_OK; }
HRESULT WINAPI FakeThemeColor(HTHEME, int, int nPart, int nProp, COLORREF* pColor) {
  (void)nPart;
  // One property is answered and the others fail. RGB(1, 2, 3) in a table therefore shows that the
  // colour was read from the theme.
  if (nProp != 3801) return E_FAIL;
  *pColor = RGB(1, 2, 3);
  return S_OK;
}

// A colour manager that reads the stand-in system colours and visual style.
struct SeamedManager {
  CKTPColorManager manager;
  SeamedManager() {
    CKTPWinThemeWrapper& theme = manager.GetThemeWrapper();
    theme.CreatePrivateTable();
    theme.SetTableEntry(CKTPWinThemeWrapper::kIsThemeActive, themefixture::Proc(&FakeIsThemeActive));
    theme.SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, themefixture::Proc(&FakeIsAppThemed));
    theme.SetTableEntry(CKTPWinThemeWrapper::kGetCurrentThemeName, themefixture::Proc(&FakeThemeName));
    theme.SetTableEntry(CKTPWinThemeWrapper::kOpenThemeData, themefixture::Proc(&FakeOpen));
    theme.SetTableEntry(CKTPWinThemeWrapper::kCloseThemeData, themefixture::Proc(&FakeClose));
    theme.SetTableEntry(CKTPWinThemeWrapper::kGetThemeColor, themefixture::Proc(&FakeThemeColor));
    manager.SetSystemColorSource(&FakeSysColor);
  }
};

const COLORREF kFace = RGB(212, 208, 200), kShadow = RGB(128, 128, 128), kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0), kHighlight = RGB(10, 36, 106);

}  // namespace

TEST(KTPColorManager, MixesByWeight) {
  struct Case {
    COLORREF a, b;
    int weight;
    COLORREF mixed;
  };
  // The weight is the share of the first colour, read as a percentage below 100 and in thousandths
  // from 100 up. So 30 gives 255 * 0.30 = 76.5, rounded to 77, while 165 gives 255 * 0.165, about
  // 42, and 100 gives 25.5, rounded to 26, not the whole first colour.
  const Case cases[] = {{kWhite, kBlack, 30, RGB(77, 77, 77)},
                        {kWhite, kBlack, 165, RGB(42, 42, 42)},
                        {kWhite, kBlack, 100, RGB(26, 26, 26)},
                        {RGB(200, 0, 0), RGB(0, 0, 200), 50, RGB(100, 0, 100)}};
  for (const Case& c : cases) EXPECT_EQ(CKTPColorManager::MixColors(c.a, c.b, c.weight), c.mixed) << c.weight;
}

TEST(KTPColorManager, ColorIndexesOutsideTheTableAreColours) {
  EXPECT_EQ(KTPGetColor(70), 70u);
  // All bits set is index -1 as an int; it comes back as a colour with the top bit cleared.
  EXPECT_EQ(KTPGetColor(static_cast<int>(0xFFFFFFFFu)), 0x7FFFFFFFu);
  EXPECT_EQ(KTPGetColor(COLOR_WINDOW), KTPColorManager()->GetColor(COLOR_WINDOW));
}

TEST(KTPColorManager, SeparateNeverTurnsIntoGarbage) {
  // The line through pure blue passes far from white: no point on it lies at
  // the asked distance, and the nearest one (blue itself) is the answer.
  EXPECT_EQ(CKTPColorManager::Separate(kWhite, RGB(0, 0, 255), 100), RGB(0, 0, 255));
  // A reachable separation ends at the threshold distance.
  const COLORREF clr = CKTPColorManager::Separate(kFace, RGB(210, 206, 198), 50);
  const float t = CKTPColorManager::Threshold(kFace, 50);
  // Channels are whole numbers, so the result can only come near the threshold; the tolerance of 3
  // allows for that.
  EXPECT_NEAR(std::sqrt(CKTPColorManager::ColorDistanceSquared(kFace, clr)), t, 3.0f);
}

TEST(KTPColorManager, ClassicHighContrastAndThemedTables) {
  struct Case {
    const char* name;
    COLORREF face, buttonText, highlight;
    BOOL bThemed;
    const wchar_t* file;
    const wchar_t* color;
    int nTheme;
  };
  // The style is recognised by the file name, without regard to its case or folder, together with
  // the colour name: LUNA.MSSTYLES with HomeStead is 2, and Luna with Metallic is 3. An active
  // style the manager does not know gets number 0, as no style does.
  const Case cases[] = {
      {"classic", kFace, kBlack, kHighlight, FALSE, L"", L"", 0},
      {"high contrast", kBlack, kWhite, RGB(26, 235, 255), FALSE, L"", L"", 0},
      {"silver", kFace, kBlack, kHighlight, TRUE, L"C:\\Windows\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic",
       3},
      {"olive", kFace, kBlack, kHighlight, TRUE, L"C:\\x\\LUNA.MSSTYLES", L"HomeStead", 2},
      {"aero", kFace, kBlack, kHighlight, TRUE, L"C:\\x\\Aero.msstyles", L"NormalColor", 5},
      {"unknown style", kFace, kBlack, kHighlight, TRUE, L"C:\\x\\light.msstyles", L"", 0},
  };
  for (const Case& c : cases) {
    SetSystem(c.face, kShadow, kWhite, c.highlight, c.buttonText);
    g_bThemeActive = c.bThemed;
    g_pszThemeFile = c.file;
    g_pszThemeColor = c.color;
    SeamedManager seamed;
    CKTPColorManager& m = seamed.manager;
    m.RefreshColors(TRUE);
    EXPECT_EQ(m.GetSystemTheme(), c.nTheme) << c.name;
    EXPECT_EQ(m.GetColor(COLOR_BTNFACE), c.face) << c.name;
    // The black face marks the high contrast row. There 31, 36 and 50 take the highlight colour.
    if (c.face == kBlack) {
      for (int i : {31, 36, 50}) EXPECT_EQ(m.GetColor(i), c.highlight) << c.name << " " << i;
      EXPECT_EQ(m.GetColor(49), RGB(127, 127, 127)) << c.name;
      EXPECT_EQ(m.GetColor(48), RGB(35, 35, 35)) << c.name;
    } else {
      // Colour 48 raises the brightest channel of the face by 35 and scales the others with it.
      // For 212, 208, 200 the top is 247, green is 208 * 247 / 212 = 242 and blue is 200 * 247 /
      // 212 = 233. A black face has no proportions to keep and gives 35 in all channels, as above.
      EXPECT_EQ(m.GetColor(48), RGB(247, 242, 233)) << c.name;
      EXPECT_EQ(m.GetColor(49), RGB(85, 85, 85)) << c.name;
      // The weight 165 is in thousandths, so red is 255 * 0.165 + 212 * 0.835, about 219.
      EXPECT_EQ(m.GetColor(30), CKTPColorManager::MixColors(kWhite, kFace, 165)) << c.name;
      // Hot text is the menu's text colour, not the grey of a window frame.
      ASSERT_NE(g_sysColors[COLOR_MENUTEXT], g_sysColors[COLOR_WINDOWFRAME]);
      EXPECT_EQ(m.GetColor(45), g_sysColors[COLOR_MENUTEXT]) << c.name;
    }
    EXPECT_EQ(m.GetColor(COLOR_3DLIGHT),
              RGB(std::min(GetRValue(c.face) + 15, 255), std::min(GetGValue(c.face) + 15, 255),
                  std::min(GetBValue(c.face) + 15, 255)))
        << c.name;
    const CKTPPaintManagerColorGradient& g0 = m.GetGradient(0);
    // Number 0 stands for three kinds of row here, classic, high contrast and unknown style, and
    // all of them build gradient 0 from the system's shadow colour. The numbered styles bring
    // fixed colours instead.
    switch (c.nTheme) {
      case 0:
        EXPECT_EQ(g0.clrLight.GetColor(), kShadow) << c.name;
        EXPECT_EQ(m.GetGradient(1).clrDark.GetColor(), CKTPColorManager::MixColors(kWhite, c.face, 785)) << c.name;
        break;
      case 2:
        EXPECT_EQ(g0.clrLight.GetColor(), 0x82C0AFu);
        EXPECT_EQ(m.GetColor(54), 0x588060u);
        EXPECT_FLOAT_EQ(m.GetGradient(3).fGradientFactor, 0.3f);
        break;
      case 3:
        EXPECT_EQ(g0.clrDark.GetColor(), 0x916F70u);
        EXPECT_EQ(m.GetColor(54), 0x947C7Cu);
        break;
      case 5:
        EXPECT_EQ(g0.clrLight.GetColor(), 0xD68759u);
        EXPECT_EQ(m.GetColor(54), 0x962D00u);
        break;
    }
    EXPECT_EQ(m.GetColor(57) == RGB(1, 2, 3), c.bThemed != FALSE) << c.name << ": the tree view's line colour";
    EXPECT_EQ(m.GetGradient(7).clrLight.GetColor(), 0x8CD5FFu) << "fixed at construction";
  }
}

// The first refresh gives a baseline, the second runs with the override in place, and the third,
// with TRUE, discards it. The argument of RefreshColors decides whether overrides survive.
TEST(KTPColorManager, OverrideOfTheFaceReachesDerivedColoursAtTheNextRefresh) {
  SetSystem(kFace, kShadow, kWhite, kHighlight, kBlack);
  g_bThemeActive = FALSE;
  SeamedManager seamed;
  CKTPColorManager& m = seamed.manager;
  m.RefreshColors(TRUE);
  const COLORREF before48 = m.GetColor(48);
  m.SetColor(COLOR_BTNFACE, RGB(100, 150, 200));
  m.RefreshColors(FALSE);
  EXPECT_EQ(m.GetColor(COLOR_BTNFACE), RGB(100, 150, 200));
  EXPECT_NE(m.GetColor(48), before48);
  // The derived colour must follow the override, not the system face: 200 rises to 235, and 100
  // and 150 scale to 117 and 176.
  EXPECT_EQ(m.GetColor(48), RGB(100 * 235 / 200, 150 * 235 / 200, 235));
  m.RefreshColors(TRUE);
  EXPECT_EQ(m.GetColor(COLOR_BTNFACE), kFace) << "a reset drops the override";
}

TEST(KTPColorManager, AccentVariants) {
  const COLORREF base = RGB(10, 100, 200);
  struct Case {
    int nVariant;
    COLORREF clr;
  };
  // Variants 1 and 2 darken each channel by 16 and 32, and variant 3 lightens by 16. Red starts at
  // 10, so it stops at 0 in both darker variants instead of wrapping round.
  const Case cases[] = {{0, base},   {1, RGB(0, 84, 184)}, {2, RGB(0, 68, 168)}, {3, RGB(26, 116, 216)},
                        {4, kWhite}, {6, kWhite}};
  for (const Case& c : cases) EXPECT_EQ(KTPAccentVariant(base, c.nVariant), c.clr) << c.nVariant;
  EXPECT_EQ(KTPAccentVariant(RGB(250, 250, 250), 5), kBlack);
  // The upper end is held too: 250 + 16 stops at 255, while 10 becomes 26.
  EXPECT_EQ(KTPAccentVariant(RGB(250, 10, 250), 3), RGB(255, 26, 255));
}

// A memory DC is low resolution by the bitmap drawn into: an 8-bit picture
// is, a 32-bit one is not, whatever the display; with only its stock
// monochrome bitmap it answers as the display does.
TEST(KTPColorManager, LowResolutionOfAMemoryDcFollowsItsBitmap) {
  HDC hScreen = ::GetDC(nullptr);
  // The display's own answer is taken first, because it is what the row without a bitmap has to
  // match.
  const BOOL bScreenLow = CKTPColorManager::IsLowResolution(hScreen);
  ::ReleaseDC(nullptr, hScreen);
  struct Row {
    const char* name;
    WORD nBits;  // 0: no bitmap selected
    BOOL bLow;
  };
  const Row rows[] = {{"8-bit picture", 8, TRUE}, {"4-bit picture", 4, TRUE}, {"16-bit picture", 16, FALSE},
                      {"32-bit picture", 32, FALSE}, {"stock bitmap", 0, bScreenLow}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(hDC, nullptr);
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOld = nullptr;
    if (row.nBits) {
      // For 8 bits and fewer, CreateDIBSection reads a colour table straight after the header.
      // With biClrUsed at zero that is the full table, 256 entries at 8 bits, so the room must be
      // there even though the entries are all black.
      struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
      } bmi{};
      bmi.header.biSize = sizeof(bmi.header);
      bmi.header.biWidth = 4;
      bmi.header.biHeight = 4;
      bmi.header.biPlanes = 1;
      bmi.header.biBitCount = row.nBits;
      void* pBits = nullptr;
      hBitmap = ::CreateDIBSection(hDC, reinterpret_cast<BITMAPINFO*>(&bmi), DIB_RGB_COLORS, &pBits, nullptr, 0);
      ASSERT_NE(hBitmap, nullptr);
      hOld = ::SelectObject(hDC, hBitmap);
    }
    EXPECT_EQ(CKTPColorManager::IsLowResolution(hDC), row.bLow);
    // A bitmap cannot be deleted while it is selected, so the old one goes back first. The stock
    // row selected nothing and has nothing to undo.
    if (hBitmap) {
      ::SelectObject(hDC, hOld);
      ::DeleteObject(hBitmap);
    }
    ::DeleteDC(hDC);
  }
}

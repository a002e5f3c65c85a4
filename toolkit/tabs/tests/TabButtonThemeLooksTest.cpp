// The flat, Office and resource looks: the pixels each look is about, the
// state of the resource theme's images a button shows (with a theme module
// the test writes itself), and the smooth circle of the radio mark.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/ImageFiles.h"
#include "tests/testkit/ResourceModule.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/tests/TabButtonStates.h"
#include "toolkit/tabs/buttons/KTPButtonThemeFlat.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2000.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2003.h"
#include "toolkit/tabs/buttons/KTPButtonThemeOfficeXP.h"
#include "toolkit/tabs/buttons/KTPButtonThemeResource.h"
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"

namespace {

// Passed to DrawSmoothCircle in place of a colour to leave that part out, either the fill or the
// ring.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);
// Button and Print both use this size, so a button fills its canvas exactly and (kCx - 1, kCy - 1)
// = (119, 29) is its bottom-right pixel.
constexpr int kCx = 120, kCy = 30;

using namespace buttonstates;

// A classic-look button of one theme id in one state.
struct Button {
  // The caption is empty so that no text covers a sampled pixel. If the window can't be created
  // the constructor stops with created still false, which is why the tests assert created before
  // they use the button.
  Button(int nTheme, DWORD dwStyle, const State& s, HWND hWndAttached = nullptr) {
    created = button.CreateEx(0, L"BUTTON", L"", WS_POPUP | dwStyle, 0, 0, kCx, kCy, nullptr, nullptr) != FALSE;
    if (!created) return;
    button.SetTheme(nTheme);
    // With the visual style on, the system's theme could draw the button in place of the look
    // under test.
    button.SetUseVisualStyle(FALSE);
    button.SetAttachedWindow(hWndAttached);
    button.m_bTestHot = s.bHot;
    button.m_nTestPushed = s.nPushed;
    button.m_nTestChecked = s.nChecked;
    // The disabled state is set on the window itself, since CStateButton overrides the pushed, hot
    // and check queries but not this one.
    if (s.bDisabled) button.EnableWindow(FALSE);
    // Comes last so that the metrics are worked out with the theme, the attached window and the
    // state already in place.
    button.RefreshMetrics();
  }
  ~Button() {
    if (created) button.DestroyWindow();
  }
  // Asks the theme itself where a part lies, so the tests sample marks and frames at the place the
  // look gives them instead of at fixed coordinates. The result is in client coordinates, which
  // are also those of a Print.
  CRect Part(int nPart) {
    CRect rc;
    CClientDC dc(&button);
    button.GetTheme()->CalcRect(&dc, &button, &rc, nPart);
    return rc;
  }
  CStateButton button;
  bool created = false;
};

// A 32-bit canvas first filled with one colour.
class Canvas {
 public:
  Canvas(int cx, int cy, COLORREF clrBack) : m_cx(cx) {
    BITMAPINFO bmi{};
    // The negative height makes the bitmap top-down, so row 0 is at the start of m_pBits. At 32
    // bits a pixel the rows have no padding, and pixel (x, y) is simply element y * cx + x.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
    m_dc.Attach(::CreateCompatibleDC(nullptr));
    m_hBitmap = ::CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_hOld = m_dc.SelectObject(m_hBitmap);
    m_dc.FillSolidRect(0, 0, cx, cy, clrBack);
  }
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC. The DC itself goes afterwards, with the m_dc member.
  ~Canvas() {
    ::SelectObject(m_dc, m_hOld);
    ::DeleteObject(m_hBitmap);
  }
  // A copy would hold the same bitmap handle and delete it a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  CDC* DC() { return &m_dc; }
  // GDI may batch its drawing, so it is flushed before the bits are read directly. Coordinates are
  // not checked and must lie inside the canvas.
  COLORREF At(int x, int y) {
    ::GdiFlush();
    // A DIB pixel holds blue in its lowest byte, a COLORREF red. RGB(1, 2, 3) is stored as
    // 0x00010203 and has to come back as 0x00030201, hence the reordering.
    const DWORD dw = m_pBits[y * m_cx + x];
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
  }
  // Copies the first cy rows, top row first, as raw pixels. Two canvases of the same width can
  // then be compared as a whole with ==.
  std::vector<DWORD> Pixels(int cy) {
    ::GdiFlush();
    return std::vector<DWORD>(m_pBits, m_pBits + m_cx * cy);
  }

 private:
  int m_cx;
  CDC m_dc;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  DWORD* m_pBits = nullptr;
};

// Shows through wherever a button draws nothing; the group frame test relies on this to prove that
// no frame was drawn.
constexpr COLORREF kParentBack = RGB(1, 2, 3);

// The button printed over a distinct background.
struct Print {
  // The constructor does the drawing: SendMessageW returns once the button has handled the
  // message, so the pixels are ready for At. The button's state must be complete by then, as later
  // changes don't reach the canvas.
  explicit Print(CKTPButton& button) : canvas(kCx, kCy, kParentBack) {
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT);
  }
  COLORREF At(int x, int y) { return canvas.At(x, y); }
  Canvas canvas;
};

// Expected colours come from the toolkit's own KTPGetColor, so they are looked up by the same kind
// of index as the bare numbers in the case tables.
COLORREF Sys(int n) { return KTPGetColor(n); }

// Each case reads one pixel, and the points step inwards line by line. The plain flat button has
// its frame at (0, 0), the inner line at (1, 1) and the face at (2, 2); as default button it gets
// a second frame at (1, 1), which moves the inner line to (2, 2).
TEST(TabButtonThemeLooks, FacesDrawTheirFramesAndFills) {
  KTPRefreshColors(FALSE);
  const COLORREF clrFace = Sys(COLOR_BTNFACE), clrShadow = Sys(COLOR_BTNSHADOW);
  const COLORREF clrHotFace = CKTPColorManager::MixColors(clrFace, Sys(COLOR_WINDOW), 30);
  const COLORREF clrPushedFace = CKTPColorManager::MixColors(clrShadow, clrFace, 50);
  // A real window to attach to, as some looks draw differently then: the ultra-flat default button
  // loses its extra frame, and the Office 2000 button shows plain face at its left edge. It has to
  // exist until the loop is done.
  HWND hLive = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const struct {
    const char* name;
    int nTheme;
    DWORD dwStyle;
    State state;
    HWND hWndAttached;
    POINT pt;
    COLORREF clr;
  } cases[] = {
      {"flat frame", 1, BS_PUSHBUTTON, kNormal, nullptr, {0, 0}, Sys(COLOR_WINDOWFRAME)},
      {"flat inner line", 1, BS_PUSHBUTTON, kNormal, nullptr, {1, 1}, Sys(COLOR_WINDOW)},
      {"flat face", 1, BS_PUSHBUTTON, kNormal, nullptr, {2, 2}, clrFace},
      {"flat default: a second frame", 1, BS_DEFPUSHBUTTON, kNormal, nullptr, {1, 1}, Sys(COLOR_WINDOWFRAME)},
      {"flat default: inner line", 1, BS_DEFPUSHBUTTON, kNormal, nullptr, {2, 2}, Sys(COLOR_WINDOW)},
      {"flat checked: a second frame", 1, BS_PUSHBUTTON, kChecked, nullptr, {kCx - 2, kCy - 2},
       Sys(COLOR_WINDOWFRAME)},
      {"ultra-flat frame", 2, BS_PUSHBUTTON, kNormal, nullptr, {0, 0}, clrShadow},
      {"ultra-flat face", 2, BS_PUSHBUTTON, kNormal, nullptr, {1, 1}, clrFace},
      {"ultra-flat hot face", 2, BS_PUSHBUTTON, kHot, nullptr, {1, 1}, clrHotFace},
      {"ultra-flat pushed face", 2, BS_PUSHBUTTON, kHotPushed, nullptr, {1, 1}, clrPushedFace},
      {"ultra-flat default: outer frame", 2, BS_DEFPUSHBUTTON, kNormal, nullptr, {1, 1}, clrShadow},
      {"ultra-flat default in a live window: none", 2, BS_DEFPUSHBUTTON, kNormal, hLive, {1, 1}, clrFace},
      {"Office 2000 raised", 3, BS_PUSHBUTTON, kNormal, nullptr, {0, 0}, Sys(COLOR_BTNHIGHLIGHT)},
      {"Office 2000 raised bottom", 3, BS_PUSHBUTTON, kNormal, nullptr, {kCx - 1, kCy - 1}, clrShadow},
      {"Office 2000 sunken", 3, BS_PUSHBUTTON, kPushed, nullptr, {0, 0}, clrShadow},
      {"Office 2000 hot as normal", 3, BS_PUSHBUTTON, kHot, nullptr, {0, 0}, Sys(COLOR_BTNHIGHLIGHT)},
      {"Office 2000 in a live window", 3, BS_PUSHBUTTON, kNormal, hLive, {0, 5}, clrFace},
      {"Office XP hot", 4, BS_PUSHBUTTON, kHot, nullptr, {1, 1}, Sys(31)},
      {"Office XP hot frame", 4, BS_PUSHBUTTON, kHot, nullptr, {0, 0}, Sys(32)},
      {"Office XP checked", 4, BS_PUSHBUTTON, kChecked, nullptr, {1, 1}, Sys(36)},
      {"Office XP hot checked", 4, BS_PUSHBUTTON, {TRUE, 0, BST_CHECKED, FALSE}, nullptr, {1, 1}, Sys(33)},
      {"Office XP normal", 4, BS_PUSHBUTTON, kNormal, nullptr, {1, 1}, Sys(30)},
      {"Office XP normal frame", 4, BS_PUSHBUTTON, kNormal, nullptr, {0, 0}, clrShadow},
  };
  for (const auto& c : cases) {
    Button b(c.nTheme, c.dwStyle, c.state, c.hWndAttached);
    ASSERT_TRUE(b.created);
    Print print(b.button);
    EXPECT_EQ(print.At(c.pt.x, c.pt.y), c.clr) << c.name;
  }
  ::DestroyWindow(hLive);
}

// One look-0 button in flat style gives the reference picture. Another look must match it pixel
// for pixel while normal and must differ from it once hot.
TEST(TabButtonThemeLooks, FlatButtonsDrawNoFaceUntilTouched) {
  // The background a button stands on, with no face on it.
  Button base(0, BS_PUSHBUTTON, kNormal);
  ASSERT_TRUE(base.created);
  base.button.SetUseVisualStyle(FALSE);
  base.button.SetFlatStyle(TRUE);
  Print plain(base.button);
  // Look 7 is drawn here without a ThemeScope, unlike in the resource tests below.
  for (int nTheme : {1, 2, 3, 4, 5, 7}) {
    for (const State& s : {kNormal, kHot}) {
      Button b(nTheme, BS_PUSHBUTTON, s);
      ASSERT_TRUE(b.created);
      b.button.SetFlatStyle(TRUE);
      Print print(b.button);
      // One comparison serves both states: kNormal expects equal pictures (!FALSE), kHot expects
      // different ones (!TRUE).
      EXPECT_EQ(print.canvas.Pixels(kCy) == plain.canvas.Pixels(kCy), !s.bHot) << nTheme;
    }
  }
}

// The colour manager told which system colour theme to assume.
class SystemThemeScope {
 public:
  // The colour manager is shared, so the theme set here affects whatever is drawn until the scope
  // ends. Declare the scope before the button, whose constructor already refreshes its metrics.
  // The destructor sets the default theme, not the one that was active before.
  explicit SystemThemeScope(int nTheme) { KTPColorManager()->SetTheme(nTheme); }
  ~SystemThemeScope() { KTPColorManager()->SetTheme(ktpSystemThemeDefault); }
};

TEST(TabButtonThemeLooks, Office2003FillsHighlightsWithGradients) {
  const struct {
    int nSystemTheme;
    State state;
    // Index for GetGradient. Cases with a gradient leave clrFace at 0 and never compare it; the
    // solid ones compare it exactly.
    int nGradient;  // -1: a solid face
    COLORREF clrFrame, clrFace;
  } cases[] = {
      {ktpSystemThemeBlue, kHot, 9, RGB(0, 0, 128), 0},
      {ktpSystemThemeOlive, kPushed, 8, RGB(63, 93, 56), 0},
      {ktpSystemThemeSilver, kChecked, 7, RGB(75, 75, 11), 0},
      {ktpSystemThemeSilver, kNormal, -1, RGB(165, 172, 178), RGB(192, 192, 211)},
      {ktpSystemThemeAero, kNormal, -1, RGB(127, 157, 185), RGB(169, 199, 240)},
  };
  for (const auto& c : cases) {
    SystemThemeScope scope(c.nSystemTheme);
    Button b(5, BS_PUSHBUTTON, c.state);
    ASSERT_TRUE(b.created);
    Print print(b.button);
    EXPECT_EQ(print.At(0, 0), c.clrFrame) << c.nSystemTheme;
    if (c.nGradient < 0) {
      // Sampled just inside the top and the bottom frame: a solid face has the same colour at both
      // ends, which a gradient would not.
      EXPECT_EQ(print.At(kCx / 2, 1), c.clrFace);
      EXPECT_EQ(print.At(kCx / 2, kCy - 2), c.clrFace);
      continue;
    }
    // Top to bottom from the light colour to the dark one.
    const CKTPPaintManagerColorGradient& g = KTPColorManager()->GetGradient(c.nGradient);
    // The rows sampled lie one pixel in from the edge and may already be a step away from the end
    // colour, so the channel differences may add up to 24. A difference of 8 in each channel
    // passes (24), one of 9 does not (27). GetRValue and its siblings give bytes that are promoted
    // to int, so a negative difference is no problem for abs.
    const auto isNear = [](COLORREF a, COLORREF b) {
      return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                 std::abs(GetBValue(a) - GetBValue(b)) <=
             24;
    };
    EXPECT_TRUE(isNear(print.At(kCx / 2, 1), g.clrLight)) << c.nSystemTheme;
    EXPECT_TRUE(isNear(print.At(kCx / 2, kCy - 2), g.clrDark)) << c.nSystemTheme;
  }
}

// With no known system colour theme, look 5 has to give the same pixels as look 4 in each of the
// six states.
TEST(TabButtonThemeLooks, Office2003WithoutAColourThemeIsOfficeXP) {
  SystemThemeScope scope(ktpSystemThemeUnknown);
  for (const State& s : {kNormal, kHot, kPushed, kChecked, kHotPushed, kDisabled}) {
    Button xp(4, BS_PUSHBUTTON, s), office2003(5, BS_PUSHBUTTON, s);
    ASSERT_TRUE(xp.created && office2003.created);
    Print a(xp.button), b(office2003.button);
    // On failure the four state fields are printed in a row: kHotPushed reads 1100.
    EXPECT_EQ(a.canvas.Pixels(kCy), b.canvas.Pixels(kCy)) << s.bHot << s.nPushed << s.nChecked << s.bDisabled;
  }
}

// Pushed alone is not enough for the pushed colour of an ultra-flat box: kPushed gives the hot
// face, and kHotPushed is needed for the pushed one. Office 2000 keeps the plain face when pushed.
TEST(TabButtonThemeLooks, UltraFlatMarksTakeTheStatesColours) {
  KTPRefreshColors(FALSE);
  const COLORREF clrFace = Sys(COLOR_BTNFACE), clrShadow = Sys(COLOR_BTNSHADOW);
  const COLORREF clrHotFace = CKTPColorManager::MixColors(clrFace, Sys(COLOR_WINDOW), 30);
  const COLORREF clrPushedFace = CKTPColorManager::MixColors(clrShadow, clrFace, 50);
  const struct {
    const char* name;
    int nTheme;
    DWORD dwStyle;
    State state;
    COLORREF clrFrame, clrFill;  // at the mark's left edge and inside it
  } cases[] = {
      {"box", 2, BS_AUTOCHECKBOX, kNormal, clrShadow, clrFace},
      {"hot box", 2, BS_AUTOCHECKBOX, kHot, clrShadow, clrHotFace},
      {"pushed box takes hot colours", 2, BS_AUTOCHECKBOX, kPushed, clrShadow, clrHotFace},
      {"hot pushed box", 2, BS_AUTOCHECKBOX, kHotPushed, clrShadow, clrPushedFace},
      {"Office 2000 pushed box stays plain", 3, BS_AUTOCHECKBOX, kPushed, clrShadow, clrFace},
      {"disabled box", 2, BS_AUTOCHECKBOX, kDisabled, Sys(35), Sys(51)},
      {"Office XP hot box", 4, BS_AUTOCHECKBOX, kHot, Sys(32), Sys(31)},
  };
  for (const auto& c : cases) {
    Button b(c.nTheme, c.dwStyle, c.state);
    ASSERT_TRUE(b.created);
    // The mark's left edge at half height lies on its frame, and two pixels in from the top-left
    // corner is its fill. No case is checked, so no glyph can cover that point.
    const CRect rc = b.Part(CKTPButtonTheme::partCheckMark);
    Print print(b.button);
    EXPECT_EQ(print.At(rc.left, rc.CenterPoint().y), c.clrFrame) << c.name;
    EXPECT_EQ(print.At(rc.left + 2, rc.top + 2), c.clrFill) << c.name;
  }
}

TEST(TabButtonThemeLooks, CheckedMarksShowAGlyphWithoutAMarkColour) {
  // The look's mark colour is unset; a checked radio button still shows its dot.
  const struct {
    const char* name;
    DWORD dwStyle;
    int nPart;
    State state;
    COLORREF clrGlyph;
  } cases[] = {
      {"radio", BS_AUTORADIOBUTTON, CKTPButtonTheme::partRadioMark, kChecked, Sys(COLOR_BTNTEXT)},
      {"disabled radio", BS_AUTORADIOBUTTON, CKTPButtonTheme::partRadioMark, {FALSE, 0, BST_CHECKED, TRUE},
       Sys(35)},
  };
  for (const auto& c : cases) {
    Button b(2, c.dwStyle, c.state);
    ASSERT_TRUE(b.created);
    // The point sampled below scales with the mark: 13 pixels give 13 * 6 / 13 = 6, and 20 pixels
    // give 120 / 13 = 9 in whole numbers.
    const CRect rc = b.Part(c.nPart);
    Print print(b.button);
    // The dot spans (4, 4) to (9, 9) of the mark at 96 DPI and beyond.
    const CPoint pt(rc.left + rc.Width() * 6 / 13, rc.top + rc.Height() * 6 / 13);
    EXPECT_EQ(print.At(pt.x, pt.y), c.clrGlyph) << c.name;
  }
}

// The circle's pixels straight from their definition, through the DC.
void ReferenceCircle(CDC* pDC, int l, int t, int r, int b, COLORREF clrBorder, COLORREF clrFill) {
  // r and b are exclusive, hence the - 1. For {3, 2, 16, 15} the radius is 12 / 2 - 0.25 = 5.75
  // and the centre is (9, 8).
  const double radius = (r - l - 1) / 2.0 - 0.25, cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      // The distance from the centre decides: below radius - 1 is pure fill, up to radius + 1 is
      // ring, beyond that the pixel stays as it was. With radius 5.75 the ring runs from 4.75 to
      // 6.75.
      const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      if (d < radius - 1) {
        pDC->SetPixel(x, y, clrFill);
      } else if (d <= radius + 1) {
        // The border is strongest on the radius and fades with the distance from it, towards the
        // fill on the inside and the existing background on the outside. At d = 6 and radius 5.75,
        // k is 0.25, so the pixel is three quarters border and one quarter background.
        double k = d - radius;
        COLORREF base = pDC->GetPixel(x, y);
        if (k < 0) {
          base = clrFill;
          k = -k;
        }
        // The cast cuts off the fraction, and the test demands equal pixels, so rounding here
        // would change the expected picture. From 200 to 10 with k = 0.75 the result is 57.5,
        // stored as 57.
        const auto ch = [&](int nB, int nBase) { return static_cast<BYTE>(nB + (nBase - nB) * k); };
        pDC->SetPixel(x, y,
                      RGB(ch(GetRValue(clrBorder), GetRValue(base)), ch(GetGValue(clrBorder), GetGValue(base)),
                          ch(GetBValue(clrBorder), GetBValue(base))));
      }
    }
}

// Draws the same circle with DrawSmoothCircle and with ReferenceCircle on identical canvases and
// compares the whole pictures, so stray pixels outside the rectangle fail too.
TEST(TabButtonThemeLooks, SmoothCircleMatchesItsDefinitionAndLeavesTheCorners) {
  // The last case is the smallest: one pixel gives radius -0.25 and distance 0, so it counts as
  // ring with k = 0.25 and its fill colour is not used at all.
  const struct {
    RECT rc;
    COLORREF clrBorder, clrFill;
  } cases[] = {
      {{3, 2, 16, 15}, RGB(200, 10, 10), RGB(10, 200, 10)},
      {{5, 4, 25, 24}, RGB(0, 0, 0), RGB(255, 255, 255)},  // 144 DPI
      {{1, 1, 6, 6}, RGB(30, 60, 90), RGB(30, 60, 90)},     // the dot
      {{0, 0, 1, 1}, RGB(30, 60, 90), RGB(1, 2, 3)},
  };
  for (const auto& c : cases) {
    // A background that varies per pixel shows where the ring blends into it.
    Canvas fast(32, 32, 0), slow(32, 32, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // The largest value is 31 * 8 = 248, which still fits into a colour byte.
        fast.DC()->SetPixel(x, y, RGB(x * 8, y * 8, 128));
        slow.DC()->SetPixel(x, y, RGB(x * 8, y * 8, 128));
      }
    const CRect rc(c.rc);
    CKTPButtonThemeUltraFlat::DrawSmoothCircle(fast.DC(), rc.left, rc.top, rc.right, rc.bottom, c.clrBorder,
                                               c.clrFill);
    ReferenceCircle(slow.DC(), rc.left, rc.top, rc.right, rc.bottom, c.clrBorder, c.clrFill);
    EXPECT_EQ(fast.Pixels(32), slow.Pixels(32)) << rc.left << "," << rc.top;
    // The one-pixel circle is left out, as its corner is the circle itself. In the 5-pixel case
    // the corner is about 2.83 from the centre and the ring ends at 2.75, so the corner must keep
    // its background.
    if (rc.Width() > 4) {
      EXPECT_EQ(fast.At(rc.left, rc.top), RGB(rc.left * 8, rc.top * 8, 128));
    }
  }
}

TEST(TabButtonThemeLooks, SmoothCircleSkipsAnUnsetColour) {
  Canvas canvas(20, 20, RGB(9, 9, 9));
  CKTPButtonThemeUltraFlat::DrawSmoothCircle(canvas.DC(), 0, 0, 20, 20, RGB(200, 0, 0), kNone);
  EXPECT_EQ(canvas.At(10, 10), RGB(9, 9, 9));  // no fill
  // By the reference formula the radius is 9.25 and this pixel is about 9.51 from the centre, so
  // roughly a quarter of the background is mixed in: red comes to about 149, well above the 100
  // asked for.
  const COLORREF clrRing = canvas.At(0, 10);   // just outside the ring's middle line
  EXPECT_GT(GetRValue(clrRing), 100);
  // The second circle goes over the first with only a fill: the centre must change, the ring pixel
  // must not.
  CKTPButtonThemeUltraFlat::DrawSmoothCircle(canvas.DC(), 0, 0, 20, 20, kNone, RGB(0, 0, 200));
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 0, 200));
  EXPECT_EQ(canvas.At(0, 10), clrRing);  // no ring blended over it
}

// ---- the resource look ------------------------------------------------------

// One colour per image state.
COLORREF StateColor(int nState) { return RGB(20 + nState * 15, 200 - nState * 10, 40 + nState * 5); }
// Has to agree with the GroupBoxFrame entry in the ini text that SetUpTestSuite writes.
constexpr COLORREF kGroupFrame = RGB(12, 140, 34);

// A theme module: a copy of this program with the theme's resources written
// into it, loaded as data and deleted with the object.
class ThemeModule {
 public:
  ThemeModule(bool bImages, const char* pszIni) {
    // The ini text is always written. Without bImages it is the sole resource, which gives a theme
    // that loads but has no pictures.
    std::vector<testkit::ResourceEntry> resources{{L"TEXTFILE", L"BUTTONS_INI", pszIni}};
    if (bImages) {
      // 16 x 16 cells, one state each.
      const auto cells = [](int nStates) {
        // The cells lie below one another, so y / 16 is the state: row 33 belongs to state 2 and
        // gets RGB(50, 180, 50).
        return testkit::pngFileOf(16, 16 * nStates, [](int, int y) { return StateColor(y / 16); });
      };
      // The cell counts reach the highest states the tests expect: 4 for push buttons, 11 for
      // check boxes and 7 for radio buttons.
      resources.push_back({L"PNG", L"PUSHBUTTON", cells(5)});
      resources.push_back({L"PNG", L"TOOLBARBUTTONCHECKBOX", cells(12)});
      resources.push_back({L"PNG", L"TOOLBARBUTTONRADIOBUTTON", cells(8)});
    }
    m_module = std::make_unique<testkit::ResourceModule>(resources, L"btn");
  }
  HMODULE Get() const { return m_module->get(); }

 private:
  std::unique_ptr<testkit::ResourceModule> m_module;
};

// A module loaded into the process-wide store for one test.
class ThemeScope {
 public:
  // Without a module handle nothing is loaded and Loaded() stays false, so tests assert it before
  // they draw.
  explicit ThemeScope(const ThemeModule& module) {
    if (module.Get()) m_bLoaded = KTPResourceImages()->SetHandle(module.Get(), L"buttons.ini");
  }
  // Empties the store again for the next test. The module must outlive this call; the fixture's
  // modules do, as they are deleted after the suite's last test.
  ~ThemeScope() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  bool Loaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded = false;
};

class TabButtonThemeResource : public ::testing::Test {
 protected:
  // Building a module means writing a copy of the program, so the two are made once for the suite
  // and shared by its tests.
  static void SetUpTestSuite() {
    s_pImages = new ThemeModule(true, "[Global]\r\nPremultiplyImages=0\r\n[Controls]\r\nGroupBoxFrame=12 140 34\r\n");
    s_pIniOnly = new ThemeModule(false, "[Global]\r\nPremultiplyImages=0\r\n");
  }
  static void TearDownTestSuite() {
    delete s_pImages;
    delete s_pIniOnly;
  }
  static ThemeModule* s_pImages;
  static ThemeModule* s_pIniOnly;
};
ThemeModule* TabButtonThemeResource::s_pImages = nullptr;
ThemeModule* TabButtonThemeResource::s_pIniOnly = nullptr;

// For push buttons the order is disabled (3), pushed (2), hot (1), then checked (2) or default
// (4). Boxes have four images per check value, starting at 0, 4 and 8, to which hot adds 1, pushed
// 2 and disabled 3: hot and mixed is 8 + 1 = 9. A box that is pushed but not hot stays at 0.
TEST_F(TabButtonThemeResource, ButtonsShowTheFirstStateThatMatches) {
  ThemeScope theme(*s_pImages);
  ASSERT_TRUE(theme.Loaded());
  const struct {
    const char* name;
    DWORD dwStyle;
    State state;
    int nState;
  } cases[] = {
      {"push", BS_PUSHBUTTON, kNormal, 0},
      {"hot", BS_PUSHBUTTON, kHot, 1},
      {"pushed before hot", BS_PUSHBUTTON, kHotPushed, 2},
      {"checked", BS_PUSHBUTTON, kChecked, 2},
      {"hot before checked", BS_PUSHBUTTON, {TRUE, 0, BST_CHECKED, FALSE}, 1},
      {"default", BS_DEFPUSHBUTTON, kNormal, 4},
      {"hot before default", BS_DEFPUSHBUTTON, kHot, 1},
      {"disabled before all", BS_DEFPUSHBUTTON, {TRUE, 1, BST_CHECKED, TRUE}, 3},
      {"box", BS_AUTOCHECKBOX, kNormal, 0},
      {"hot box", BS_AUTOCHECKBOX, kHot, 1},
      {"pushed box, not hot", BS_AUTOCHECKBOX, kPushed, 0},
      {"hot pushed checked box", BS_AUTOCHECKBOX, {TRUE, 1, BST_CHECKED, FALSE}, 6},
      {"hot indeterminate three-state box", BS_AUTO3STATE, {TRUE, 0, BST_INDETERMINATE, FALSE}, 9},
      {"indeterminate two-state box shows checked", BS_AUTOCHECKBOX, {FALSE, 0, BST_INDETERMINATE, FALSE}, 4},
      {"disabled mixed box", BS_3STATE, {FALSE, 0, BST_INDETERMINATE, TRUE}, 11},
      {"radio", BS_AUTORADIOBUTTON, kNormal, 0},
      {"hot checked radio", BS_AUTORADIOBUTTON, {TRUE, 0, BST_CHECKED, FALSE}, 5},
      {"disabled checked radio", BS_RADIOBUTTON, {FALSE, 0, BST_CHECKED, TRUE}, 7},
  };
  for (const auto& c : cases) {
    Button b(7, c.dwStyle, c.state);
    ASSERT_TRUE(b.created);
    CPoint pt(kCx / 2, kCy / 2);
    // The button type sits in the low four bits of the style. Push buttons are sampled at their
    // middle, the others at the centre of their mark; a cell has a single colour, so the point
    // tells the state however the image is stretched.
    const DWORD dwType = c.dwStyle & 0x0F;
    if (dwType != BS_PUSHBUTTON && dwType != BS_DEFPUSHBUTTON)
      pt = b.Part(dwType == BS_AUTORADIOBUTTON || dwType == BS_RADIOBUTTON ? CKTPButtonTheme::partRadioMark
                                                                          : CKTPButtonTheme::partCheckMark)
               .CenterPoint();
    Print print(b.button);
    EXPECT_EQ(print.At(pt.x, pt.y), StateColor(c.nState)) << c.name;
  }
}

TEST_F(TabButtonThemeResource, MissingImagesGiveTheBaseLook) {
  ThemeScope theme(*s_pIniOnly);
  ASSERT_TRUE(theme.Loaded());
  // The classic raised face, not the ultra-flat one.
  Button push(7, BS_PUSHBUTTON, kNormal);
  ASSERT_TRUE(push.created);
  Print face(push.button);
  EXPECT_EQ(face.At(0, 0), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(face.At(kCx - 1, kCy - 1), Sys(COLOR_3DDKSHADOW));
  // The base theme's (flat) marks, though this theme gives no colour for the ultra-flat marks' frame.
  const struct {
    DWORD dwStyle;
    int nPart;
    // Serves twice: these are the flags for drawing the expected mark, and DFCS_CHECKED also
    // decides the button's check state.
    UINT nFlags;
  } marks[] = {
      {BS_AUTOCHECKBOX, CKTPButtonTheme::partCheckMark, DFCS_BUTTONCHECK | DFCS_FLAT},
      {BS_AUTORADIOBUTTON, CKTPButtonTheme::partRadioMark, DFCS_BUTTONRADIO | DFCS_FLAT},
      {BS_AUTORADIOBUTTON, CKTPButtonTheme::partRadioMark, DFCS_BUTTONRADIO | DFCS_FLAT | DFCS_CHECKED},
  };
  for (const auto& m : marks) {
    Button mark(7, m.dwStyle, (m.nFlags & DFCS_CHECKED) ? kChecked : kNormal);
    ASSERT_TRUE(mark.created);
    CRect rc = mark.Part(m.nPart);
    Print print(mark.button);
    // The top-right corner lies outside the mark, so its colour is the background the expected
    // mark has to be drawn on.
    Canvas expected(kCx, kCy, print.At(kCx - 1, 0));  // on the background the button stands on
    // The system draws the expected mark into the same rectangle the theme reports, and the two
    // are then compared pixel by pixel.
    expected.DC()->DrawFrameControl(&rc, DFC_BUTTON, m.nFlags);
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) ASSERT_EQ(print.At(x, y), expected.At(x, y)) << m.nFlags << " " << x << "," << y;
  }
}

TEST_F(TabButtonThemeResource, GroupFrameComesFromTheThemeAndNoneDrawsNothing) {
  const struct {
    ThemeModule** ppModule;
    COLORREF clrFrame;
  } cases[] = {
      {&s_pImages, kGroupFrame},
      {&s_pIniOnly, kParentBack},  // the theme names no frame colour: no frame at all
  };
  for (const auto& c : cases) {
    ThemeScope theme(**c.ppModule);
    ASSERT_TRUE(theme.Loaded());
    for (int nGroupStyle : {0, 1}) {
      Button b(7, BS_GROUPBOX, kNormal);
      ASSERT_TRUE(b.created);
      // Set before Part is called, so the frame rectangle is asked for with this style in place.
      b.button.SetGroupBoxStyle(nGroupStyle);
      const CRect rc = b.Part(CKTPButtonTheme::partGroupFrame);
      Print print(b.button);
      EXPECT_EQ(print.At(kCx / 2, rc.top), c.clrFrame) << nGroupStyle;
      // The right edge is checked in style 0 only, at y = 15 + 4 = 19; for style 1 the top line
      // has to do.
      if (nGroupStyle == 0) {
        EXPECT_EQ(print.At(kCx - 1, kCy / 2 + 4), c.clrFrame);
      }
    }
  }
}

}  // namespace

// The status-bar painters of the looks, read back by pixel: the flat
// looks' colours from a generated INI (and their defaults without one or
// for a broken value), their faces and text per pane state, the grippers'
// geometry, and the bitmap look's strips from a style whose every image is
// one flat colour.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"

using namespace themes_parts_test;

namespace {

struct StatusKey {
  const char* pszKey;
  COLORREF clr;  // as the generated INI gives it
  COLORREF clrDefault;
};

// The flat looks' keys, each with a colour of its own.
const StatusKey kFlatStatusKeys[] = {
    {"TextColor", RGB(250, 1, 1), RGB(255, 255, 255)},
    {"TextGrayColor", RGB(250, 2, 2), RGB(170, 188, 215)},  // the text faded 40% towards the strip
    {"BackgroundColor", RGB(250, 3, 3), RGB(43, 87, 154)},
    {"ButtonBack", RGB(4, 250, 4), RGB(43, 87, 154)},
    {"ButtonBackChecked", RGB(5, 250, 5), RGB(25, 71, 138)},
    {"ButtonBackPushed", RGB(6, 250, 6), RGB(25, 71, 138)},
    {"ButtonBackHighlight", RGB(7, 250, 7), RGB(62, 109, 181)},
    {"ButtonTextChecked", RGB(8, 8, 250), RGB(255, 255, 255)},
    {"ButtonTextPushed", RGB(9, 9, 250), RGB(255, 255, 255)},
    {"ButtonTextHighlight", RGB(10, 10, 250), RGB(255, 255, 255)},
};

COLORREF FlatColor(const std::string& key) {
  for (const StatusKey& k : kFlatStatusKeys)
    if (key == k.pszKey) return k.clr;
  ADD_FAILURE() << key;
  return 0;
}

std::string FlatStatusIni() {
  std::string ini = "[CommandBars.StatusBar]\r\n";
  for (const StatusKey& k : kFlatStatusKeys) ini += std::string(k.pszKey) + " = " + IniColor(k.clr) + "\r\n";
  return ini;
}

// The ten colours of an Office 2013 painter, in the order of the keys.
std::vector<COLORREF> FlatStatusColors(const CKTPStatusBarThemeOffice2013& p) {
  return {p.m_clrText,           p.m_clrTextGray,          p.m_clrBackground,          p.m_clrButtonBack,
          p.m_clrButtonBackChecked, p.m_clrButtonBackPushed, p.m_clrButtonBackHighlight, p.m_clrButtonTextChecked,
          p.m_clrButtonTextPushed,  p.m_clrButtonTextHighlight};
}

using MakeFlat = std::function<CKTPStatusBarThemeOffice2013*(CKTPPaintManager*)>;
struct FlatVariant {
  const char* pszName;
  MakeFlat make;
};
const FlatVariant kFlatVariants[] = {
    {"Office 2013", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeOffice2013(p); }},
    {"Windows 10", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeNativeWindows10(p); }},
    {"Windows 11", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeNativeWindows11(p); }},
};

}  // namespace

TEST(ThemesStatusBar, FlatLooksReadTheirKeysAndKeepDefaultsForMissingOrBrokenValues) {
  Look<> look;
  std::vector<COLORREF> defaults, coded;
  for (const StatusKey& k : kFlatStatusKeys) {
    defaults.push_back(k.clrDefault);
    coded.push_back(k.clr);
  }
  for (const FlatVariant& v : kFlatVariants) {
    SCOPED_TRACE(v.pszName);
    std::unique_ptr<CKTPStatusBarThemeOffice2013> p(v.make(look.Get()));
    p->RefreshMetrics();
    EXPECT_EQ(FlatStatusColors(*p), defaults);
    {
      StyleScope style(FlatStatusIni(), {});
      ASSERT_TRUE(style.IsLoaded());
      p->RefreshMetrics();
      EXPECT_EQ(FlatStatusColors(*p), coded);
    }
    // A value that is not three components of 0 to 255 leaves its default.
    const std::string broken = "[CommandBars.StatusBar]\r\nTextColor = -5 0 0\r\nTextGrayColor = 300 0 0\r\n"
                               "BackgroundColor = 99999999999 0 0\r\nButtonBack = 1,2,3\r\nButtonBackChecked = " +
                               std::string(65536, '7') + "\r\nButtonBackPushed = 1 2\r\n";
    StyleScope style(broken, {});
    ASSERT_TRUE(style.IsLoaded());
    p->RefreshMetrics();
    EXPECT_EQ(FlatStatusColors(*p), defaults);
  }
}

// Face: pressed, hot, checked (pop-out), else the button colour. Text:
// pressed, checked, hot: a hot pop-out pane has the hot face but the
// checked text.
TEST(ThemesStatusBar, FlatPaneFaceAndTextFollowTheirOwnOrderOfStates) {
  Look<> look;
  StyleScope style(FlatStatusIni(), {});
  ASSERT_TRUE(style.IsLoaded());
  struct Case {
    const char* pszName;
    BOOL bHot, bPressed, bPopout;
    const char* pszFace;
    const char* pszText;
  } const kCases[] = {
      {"normal", FALSE, FALSE, FALSE, "ButtonBack", "TextColor"},
      {"hot", TRUE, FALSE, FALSE, "ButtonBackHighlight", "ButtonTextHighlight"},
      {"pressed", FALSE, TRUE, FALSE, "ButtonBackPushed", "ButtonTextPushed"},
      {"pop-out", FALSE, FALSE, TRUE, "ButtonBackChecked", "ButtonTextChecked"},
      {"pressed pop-out", FALSE, TRUE, TRUE, "ButtonBackPushed", "ButtonTextPushed"},
      {"hot pop-out", TRUE, FALSE, TRUE, "ButtonBackHighlight", "ButtonTextChecked"},
      {"hot and pressed", TRUE, TRUE, FALSE, "ButtonBackPushed", "ButtonTextPushed"},
  };
  for (const FlatVariant& v : kFlatVariants) {
    std::unique_ptr<CKTPStatusBarThemeOffice2013> p(v.make(look.Get()));
    p->RefreshMetrics();
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(v.pszName) + ", " + c.pszName);
      CKTPStatusBar bar;
      CKTPStatusBarPane* pPane = bar.AddPane(1);
      pPane->SetButton(TRUE);
      pPane->SetHighlighted(c.bHot);
      pPane->SetPressed(c.bPressed);
      pPane->SetStyle(c.bPopout ? KTP_SBPS_POPOUT : 0);
      Canvas canvas(20, 10);
      p->DrawPaneButtonBack(canvas.DC(), CRect(2, 2, 18, 8), pPane);
      EXPECT_EQ(canvas.At(10, 5), FlatColor(c.pszFace));
      EXPECT_EQ(canvas.At(1, 1), kPaper);
      EXPECT_EQ(p->GetPaneTextColor(pPane), FlatColor(c.pszText));
    }
  }
}

// The strip is one colour; frames, separators and (for Office 2013) the
// gripper draw nothing.
TEST(ThemesStatusBar, Office2013IsAPlainStripWithoutFrames) {
  Look<> look;
  StyleScope style(FlatStatusIni(), {});
  ASSERT_TRUE(style.IsLoaded());
  CKTPStatusBarThemeOffice2013 painter(look.Get());
  painter.RefreshMetrics();
  CKTPStatusBar bar;
  bar.SetClientRect(CRect(0, 0, 120, 22));
  CKTPStatusBarPane* pPane = bar.AddPane(1);
  Canvas canvas(120, 22);
  painter.FillStatusBar(canvas.DC(), nullptr);
  painter.FillStatusBar(nullptr, &bar);
  EXPECT_EQ(canvas.Ink(), 0);
  painter.DrawPaneBorder(canvas.DC(), CRect(10, 0, 50, 22), pPane, FALSE);
  painter.DrawPaneSeparator(canvas.DC(), 60, 0, 22);
  painter.DrawGripper(canvas.DC(), bar.GetClientRect());
  EXPECT_EQ(canvas.Ink(), 0);
  painter.FillStatusBar(canvas.DC(), &bar);
  EXPECT_EQ(canvas.At(0, 0), FlatColor("BackgroundColor"));
  EXPECT_EQ(canvas.At(119, 21), FlatColor("BackgroundColor"));
}

TEST(ThemesStatusBar, FlatSwitchesMeasure38AndTakeTheirStateFaces) {
  Look<> look;
  StyleScope style(FlatStatusIni(), {});
  ASSERT_TRUE(style.IsLoaded());
  CKTPStatusBarThemeOffice2013 painter(look.Get());
  painter.RefreshMetrics();
  CKTPStatusBar bar;
  CKTPStatusBarSwitchPane* pPane = bar.AddSwitchPane(7);
  struct Case {
    BOOL bHot, bPressed, bChecked;
    const char* pszFace;
  } const kCases[] = {
      {FALSE, FALSE, FALSE, "ButtonBack"},
      {TRUE, FALSE, FALSE, "ButtonBackHighlight"},
      {FALSE, TRUE, FALSE, "ButtonBackPushed"},
      {FALSE, FALSE, TRUE, "ButtonBackChecked"},
      {TRUE, FALSE, TRUE, "ButtonBackHighlight"},
      {TRUE, TRUE, TRUE, "ButtonBackPushed"},
  };
  for (const Case& c : kCases) {
    CKTPStatusBarSwitchPane::SWITCH* pSwitch = pPane->AddSwitch(100);
    pSwitch->bHighlighted = c.bHot;
    pSwitch->bPressed = c.bPressed;
    pSwitch->bChecked = c.bChecked;
  }
  const int n = static_cast<int>(std::size(kCases));
  {
    DpiScope dpi(144);
    EXPECT_EQ(painter.DrawSwitchPane(nullptr, CRect(), pPane), 57 * n);
  }
  EXPECT_EQ(painter.DrawSwitchPane(nullptr, CRect(), pPane), 38 * n);
  Canvas canvas(38 * n + 10, 22);
  EXPECT_EQ(painter.DrawSwitchPane(canvas.DC(), CRect(5, 0, 5 + 38 * n, 22), pPane), 0);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(canvas.At(5 + 38 * i, 0), FlatColor(kCases[i].pszFace));
    EXPECT_EQ(canvas.At(5 + 38 * i + 37, 21), FlatColor(kCases[i].pszFace));
  }
  EXPECT_EQ(canvas.At(4, 10), kPaper);
}

// Ten dots of the dark colour at (x0 - 2i, y0 - 2k), k <= 3 - i, with
// x0 = right - 6 and y0 = bottom - 6, and the same in the light colour a
// pixel right and down; Visual Studio 2012 draws the same.
TEST(ThemesStatusBar, WindowsAndVisualStudio2012GrippersAreTrianglesOfDots) {
  Look<> look;
  CKTPStatusBarThemeNativeWindows10 win10(look.Get());
  CKTPStatusBarThemeVisualStudio2012 vs2012(look.Get());
  for (CKTPStatusBarPaintManager* p : std::initializer_list<CKTPStatusBarPaintManager*>{&win10, &vs2012}) {
    SCOPED_TRACE(p->GetRuntimeClass()->m_lpszClassName);
    p->RefreshMetrics();
    p->m_clrGripperDark.SetCustomValue(RGB(20, 20, 20));
    p->m_clrGripperLite.SetCustomValue(RGB(230, 230, 230));
    Canvas canvas(40, 30);
    p->DrawGripper(canvas.DC(), CRect(0, 0, 40, 30));
    int nDark = 0, nLight = 0;
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k <= 3 - i; ++k) {
        nDark += canvas.At(34 - 2 * i, 24 - 2 * k) == RGB(20, 20, 20);
        nLight += canvas.At(35 - 2 * i, 25 - 2 * k) == RGB(230, 230, 230);
      }
    }
    EXPECT_EQ(nDark, 10);
    EXPECT_EQ(nLight, 10);
    EXPECT_EQ(canvas.Ink(), 20);
  }
}

TEST(ThemesStatusBar, WindowsAccentColoursTheStripAndShadesTheRest) {
  Look<> look;
  StyleScope style(FlatStatusIni(), {});
  ASSERT_TRUE(style.IsLoaded());
  const COLORREF clrBack = FlatColor("BackgroundColor");
  for (int nVariant : {1, 2}) {
    std::unique_ptr<CKTPStatusBarThemeNativeWindows10> p(
        static_cast<CKTPStatusBarThemeNativeWindows10*>(kFlatVariants[nVariant].make(look.Get())));
    SCOPED_TRACE(kFlatVariants[nVariant].pszName);
    p->RefreshMetrics();
    EXPECT_EQ(p->m_clrGripperLite.GetColor(), CKTPColorManager::MixColors(clrBack, KTPGetColor(COLOR_WINDOW), 50));
    EXPECT_EQ(p->m_clrGripperDark.GetColor(),
              CKTPColorManager::MixColors(clrBack, KTPGetColor(COLOR_WINDOWTEXT), 75));
    const std::vector<COLORREF> fromIni = FlatStatusColors(*p);
    const COLORREF clrLiteIni = p->m_clrGripperLite;
    const COLORREF clrDarkIni = p->m_clrGripperDark;

    const COLORREF clrAccent = RGB(0, 120, 215);
    const COLORREF clrLight = CKTPColorManager::MixColors(clrAccent, KTPGetColor(COLOR_WINDOW), 50);
    const COLORREF clrDark = CKTPColorManager::MixColors(clrAccent, KTPGetColor(COLOR_WINDOWTEXT), 75);
    p->SetAccentColor(clrAccent);
    EXPECT_EQ(p->m_clrBackground.GetColor(), clrAccent);
    // The style's grey text was for the strip the accent replaced, and the
    // accent itself would hide the text: the text faded towards the accent.
    EXPECT_EQ(p->m_clrTextGray.GetColor(), CKTPColorManager::MixColors(FlatColor("TextColor"), clrAccent, 60));
    EXPECT_EQ(p->m_clrButtonBack.GetColor(), clrAccent);
    EXPECT_EQ(p->m_clrGripperLite.GetColor(), clrLight);
    EXPECT_EQ(p->m_clrButtonBackHighlight.GetColor(), clrLight);
    EXPECT_EQ(p->m_clrGripperDark.GetColor(), clrDark);
    EXPECT_EQ(p->m_clrButtonBackPushed.GetColor(), clrDark);
    EXPECT_EQ(p->m_clrButtonBackChecked.GetColor(), clrDark);
    EXPECT_EQ(p->m_clrText.GetColor(), FlatColor("TextColor"));
    // The accent given is the accent answered, its shades included.
    EXPECT_EQ(p->GetAccentColor(), clrAccent);
    // Text of another colour fades towards the accent at the next refresh;
    // the grey text is no accent colour, whoever names it.
    p->m_clrText.SetCustomValue(RGB(20, 20, 20));
    p->RefreshMetrics();
    EXPECT_EQ(p->m_clrTextGray.GetColor(), CKTPColorManager::MixColors(RGB(20, 20, 20), clrAccent, 60));
    p->m_clrText.SetCustomValue(static_cast<COLORREF>(-1));
    p->m_clrTextGray.SetCustomValue(RGB(200, 200, 200));
    EXPECT_EQ(p->GetAccentColor(), clrAccent);
    // One of the seven changed since: no accent of the bar's.
    p->m_clrButtonBackPushed.SetCustomValue(clrLight);
    EXPECT_EQ(p->GetAccentColor(), static_cast<COLORREF>(-1));
    p->SetAccentColor(clrAccent);
    p->m_clrButtonBack.SetCustomValue(RGB(9, 9, 9));
    EXPECT_EQ(p->GetAccentColor(), static_cast<COLORREF>(-1));

    p->SetAccentColor(static_cast<COLORREF>(-1));
    p->RefreshMetrics();
    EXPECT_EQ(FlatStatusColors(*p), fromIni);
    EXPECT_EQ(p->m_clrGripperLite.GetColor(), clrLiteIni);
    EXPECT_EQ(p->m_clrGripperDark.GetColor(), clrDarkIni);
  }
}

// Three groups of 45-degree lines towards the corner, read along the row
// where they start (H - 2), from x = W - 3 leftwards: N dark lines, then
// light ones, then one free line: groups G apart.
TEST(ThemesStatusBar, Office2003GripperGroupsGrowWithTheDpi) {
  Look<> look;
  CKTPStatusBarThemeOffice2003 painter(look.Get());
  painter.RefreshMetrics();
  const COLORREF kDark = RGB(30, 30, 30), kLight = RGB(220, 220, 220);
  painter.m_clrGripperDark.SetCustomValue(kDark);
  painter.m_clrGripperLite.SetCustomValue(kLight);
  struct Case {
    int nDpi;
    const char* pszRow;  // D dark, L light, '.' nothing, over three groups
  } const kCases[] = {
      {96, "DDDL.DDDL.DDDL"},
      {120, "DDDLL.DDDLL.DDDLL"},
      {144, "DDDDLL.DDDDLL.DDDDLL"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nDpi);
    DpiScope dpi(c.nDpi);
    const int w = 40, h = 30;
    Canvas canvas(w + 10, h + 5);
    painter.DrawGripper(canvas.DC(), CRect(10, 5, 10 + w, 5 + h));
    std::string row;
    for (size_t i = 0; i < std::string(c.pszRow).size() + 1; ++i) {
      const COLORREF clr = canvas.At(10 + w - 3 - static_cast<int>(i), 5 + h - 2);
      row += clr == kDark ? 'D' : clr == kLight ? 'L' : '.';
    }
    EXPECT_EQ(row, std::string(c.pszRow) + ".");
    // Each line runs at 45 degrees up to x = W - 2 (exclusive).
    EXPECT_EQ(canvas.At(10 + w - 4, 5 + h - 3), kDark);
    EXPECT_EQ(canvas.At(10 + w - 2, 5 + h - 2), kPaper);
  }
}

TEST(ThemesStatusBar, Office2003BackgroundFollowsTheColourSchemeAndFramesPanesInIt) {
  Look<> look;
  CKTPStatusBarThemeOffice2003 painter(look.Get());
  struct Case {
    int nScheme;
    COLORREF clr;
  } const kCases[] = {
      {ktpSystemThemeUnknown, CKTPColorManager::MixColors(KTPGetColor(COLOR_3DFACE), KTPGetColor(COLOR_WINDOW), 70)},
      {ktpSystemThemeBlue, RGB(211, 211, 211)},   {ktpSystemThemeOlive, RGB(211, 211, 211)},
      {ktpSystemThemeSilver, RGB(236, 234, 218)}, {ktpSystemThemeRoyale, RGB(211, 211, 211)},
      {ktpSystemThemeAero, RGB(211, 211, 211)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nScheme);
    look.Get()->SetSystemThemeSetting(c.nScheme);
    painter.RefreshMetrics();
    EXPECT_EQ(painter.m_clrBackground.GetColor(), c.clr);
    Canvas canvas(40, 20);
    painter.DrawPaneBorder(canvas.DC(), CRect(5, 2, 35, 18), nullptr, FALSE);
    EXPECT_EQ(canvas.At(5, 10), c.clr);
    EXPECT_EQ(canvas.At(34, 17), c.clr);
    EXPECT_EQ(canvas.At(20, 10), kPaper);
  }
}

TEST(ThemesStatusBar, OfficeXPFramesPanesInTheShadowAndSeparatesWithOneLine) {
  Look<> look;
  CKTPStatusBarThemeOfficeXP painter(look.Get());
  painter.RefreshMetrics();
  Canvas canvas(40, 20);
  painter.DrawPaneBorder(canvas.DC(), CRect(5, 2, 35, 18), nullptr, FALSE);
  const COLORREF clrShadow = look.Get()->GetIndexedColor(COLOR_BTNSHADOW);
  EXPECT_EQ(canvas.At(5, 2), clrShadow);
  EXPECT_EQ(canvas.At(34, 17), clrShadow);
  EXPECT_EQ(canvas.Ink(), 2 * 30 + 2 * 14);
  Canvas separator(20, 20);
  painter.DrawPaneSeparator(separator.DC(), 10, 2, 18);
  EXPECT_EQ(separator.At(8, 2), KTPGetColor(39));
  EXPECT_EQ(separator.At(8, 17), KTPGetColor(39));
  EXPECT_EQ(separator.Ink(), 16);
}

TEST(ThemesStatusBar, VisualStudioStripsAndTheirColours) {
  Look<> look;
  CKTPStatusBarThemeVisualStudio2010 vs2010(look.Get());
  vs2010.RefreshMetrics();
  EXPECT_EQ(vs2010.m_clrBackground.GetColor(), RGB(41, 57, 85));
  EXPECT_EQ(vs2010.m_clrText.GetColor(), RGB(255, 255, 255));
  CKTPStatusBar bar;
  bar.SetClientRect(CRect(0, 0, 60, 22));
  Canvas canvas(60, 22);
  vs2010.FillStatusBar(canvas.DC(), &bar);
  EXPECT_EQ(canvas.At(30, 11), RGB(41, 57, 85));
  // Without the system's style (the owner does not ask for it here) the
  // gripper is the base's diagonal lines.
  CKTPStatusBarPaintManager base(look.Get());
  base.RefreshMetrics();
  Canvas ours(30, 30), theirs(30, 30);
  vs2010.DrawGripper(ours.DC(), CRect(0, 0, 30, 30));
  base.DrawGripper(theirs.DC(), CRect(0, 0, 30, 30));
  EXPECT_EQ(ours.AllPixels(), theirs.AllPixels());

  CKTPStatusBarThemeVisualStudio2012 vs2012(look.Get());
  vs2012.RefreshMetrics();
  EXPECT_EQ(vs2012.m_clrBackground.GetColor(), RGB(1, 120, 208));
  // The grey text is the strip's text faded towards the strip.
  EXPECT_EQ(vs2012.m_clrTextGray.GetColor(),
            CKTPColorManager::MixColors(vs2012.m_clrText.GetColor(), RGB(1, 120, 208), 60));
  EXPECT_EQ(vs2012.m_clrGripperLite.GetColor(), RGB(84, 191, 255));
  EXPECT_EQ(vs2012.m_clrGripperDark.GetColor(), RGB(0, 91, 158));
  {
    // The grey text follows the background read from the style.
    StyleScope style("[StatusBar]\r\nBackgroundColor = 10 20 30\r\nGripperDark = 1 2 3\r\n", {});
    ASSERT_TRUE(style.IsLoaded());
    vs2012.RefreshMetrics();
    EXPECT_EQ(vs2012.m_clrBackground.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(vs2012.m_clrTextGray.GetColor(),
              CKTPColorManager::MixColors(vs2012.m_clrText.GetColor(), RGB(10, 20, 30), 60));
    EXPECT_EQ(vs2012.m_clrGripperDark.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(vs2012.m_clrGripperLite.GetColor(), RGB(84, 191, 255));
  }
  vs2012.RefreshMetrics();
  Canvas strip(60, 22);
  vs2012.DrawPaneBorder(strip.DC(), CRect(5, 0, 50, 22), nullptr, FALSE);
  EXPECT_EQ(strip.Ink(), 0);
  vs2012.FillStatusBar(strip.DC(), &bar);
  EXPECT_EQ(strip.At(59, 21), RGB(1, 120, 208));
}

// ---------------------------------------------------------------------------
// The bitmap look.

namespace {

const COLORREF kLightStrip = RGB(200, 210, 220);
const COLORREF kDarkStrip = RGB(30, 60, 120);
const COLORREF kGripperImage = RGB(90, 40, 10);
const COLORREF kStyleGripperLite = RGB(240, 230, 220);
const COLORREF kStyleGripperDark = RGB(70, 60, 50);
const COLORREF kStyleText = RGB(11, 22, 33);
const COLORREF kStyleTextGray = RGB(44, 55, 66);

const std::string kResourceStatusIni = "[StatusBar]\r\nGripperLite = " + IniColor(kStyleGripperLite) +
                                       "\r\nGripperDark = " + IniColor(kStyleGripperDark) +
                                       "\r\nStatusBarText = " + IniColor(kStyleText) +
                                       "\r\nStatusBarTextGray = " + IniColor(kStyleTextGray) + "\r\n";

// The gripper image's top-left triangle is magenta: transparent.
bool GripperCorner(int x, int y) { return x + y < 6; }

std::vector<StyleImage> StatusImages(bool bDark) {
  std::vector<StyleImage> images = {{"STATUSBARLIGHT", StatesPng(4, 22, {kLightStrip})},
                                    {"STATUSBARGRIPPER", StatesPng(12, 12, {kGripperImage}, GripperCorner)}};
  if (bDark) images.push_back({"STATUSBARDARK", StatesPng(4, 22, {kDarkStrip})});
  return images;
}

// Four panes of a bar 200 wide; each case says which are dark and which
// hidden, and the colour expected in each pane, in the gaps after panes 1
// and 2, and at the bar's far right (past the last pane).
struct DarkCase {
  const char* pszName;
  const char* pszDark;    // per pane: 'd' dark, '.' not
  const char* pszHidden;  // per pane: 'h' hidden
  const char* pszExpect;  // panes 0..3, gap after 1, gap after 2, far right: 'L' or 'D'
};

}  // namespace

TEST(ThemesStatusBar, BitmapLookStandsDarkPanesOnTheDarkStrip) {
  Look<> look;
  StyleScope style(kResourceStatusIni, StatusImages(true));
  ASSERT_TRUE(style.IsLoaded());
  CKTPStatusBarThemeResource painter(look.Get());
  painter.RefreshMetrics();
  const CRect panes[4] = {CRect(2, 0, 40, 22), CRect(44, 0, 90, 22), CRect(94, 0, 140, 22), CRect(144, 0, 190, 22)};
  const DarkCase kCases[] = {
      {"none dark", "....", "....", "LLLLLLL"},
      {"a middle pane", ".d..", "....", "LDLLLLL"},
      {"the last pane runs to the edge", "...d", "....", "LLLDLLD"},
      {"the last visible pane runs to the edge", "..d.", "...h", "LLDDLDD"},
      {"a hidden dark pane", "...d", "...h", "LLLLLLL"},
      {"two dark panes keep the gap", ".dd.", "....", "LDDLLLL"},
      {"the first pane runs from the edge", "d...", "....", "DLLLLLL"},
      {"the first visible pane runs from the edge", ".d..", "h...", "DDLLLLL"},
  };
  for (const DarkCase& c : kCases) {
    SCOPED_TRACE(c.pszName);
    CKTPStatusBar bar;
    bar.SetClientRect(CRect(0, 0, 200, 22));
    for (int i = 0; i < 4; ++i) {
      CKTPStatusBarPane* pPane = bar.AddPane(i + 1);
      pPane->SetRect(panes[i]);
      pPane->SetDarkBackground(c.pszDark[i] == 'd');
      pPane->SetVisible(c.pszHidden[i] != 'h');
    }
    Canvas canvas(200, 22);
    painter.FillStatusBar(canvas.DC(), &bar);
    const int xs[7] = {20, 67, 117, 167, 92, 142, 195};
    std::string got;
    for (int x : xs) {
      const COLORREF clr = canvas.At(x, 11);
      got += clr == kLightStrip ? 'L' : clr == kDarkStrip ? 'D' : '?';
    }
    EXPECT_EQ(got, c.pszExpect);
    EXPECT_EQ(canvas.At(0, 0), got[0] == 'D' ? kDarkStrip : kLightStrip);
    EXPECT_EQ(canvas.At(199, 21), got[6] == 'D' ? kDarkStrip : kLightStrip);
  }
}

TEST(ThemesStatusBar, BitmapLookWithoutItsStyleOrDarkImage) {
  Look<> look;
  CKTPStatusBarThemeResource painter(look.Get());
  CKTPStatusBar bar;
  bar.SetClientRect(CRect(0, 0, 100, 22));
  CKTPStatusBarPane* pPane = bar.AddPane(1);
  pPane->SetRect(CRect(10, 0, 60, 22));
  pPane->SetDarkBackground(TRUE);
  {
    // No style loaded: nothing is drawn, and the colours are the defaults.
    painter.RefreshMetrics();
    EXPECT_EQ(painter.m_clrText.GetColor(), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(painter.m_clrTextGray.GetColor(), ::GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(painter.m_clrGripperLite.GetColor(), RGB(255, 255, 255));
    EXPECT_EQ(painter.m_clrGripperDark.GetColor(), KTPGetColor(39));
    Canvas canvas(100, 22);
    painter.FillStatusBar(canvas.DC(), &bar);
    painter.DrawGripper(canvas.DC(), bar.GetClientRect());
    EXPECT_EQ(canvas.Ink(), 0);
  }
  // A style without the dark strip: the dark pane stays on the light one.
  StyleScope style(kResourceStatusIni, StatusImages(false));
  ASSERT_TRUE(style.IsLoaded());
  painter.RefreshMetrics();
  Canvas canvas(100, 22);
  painter.FillStatusBar(canvas.DC(), &bar);
  EXPECT_EQ(canvas.At(30, 11), kLightStrip);
  EXPECT_EQ(canvas.At(99, 11), kLightStrip);
}

TEST(ThemesStatusBar, BitmapLookPaneLinesAndGripperImage) {
  Look<> look;
  StyleScope style(kResourceStatusIni, StatusImages(true));
  ASSERT_TRUE(style.IsLoaded());
  CKTPStatusBarThemeResource painter(look.Get());
  painter.RefreshMetrics();
  EXPECT_EQ(painter.m_clrText.GetColor(), kStyleText);
  EXPECT_EQ(painter.m_clrTextGray.GetColor(), kStyleTextGray);

  // Two columns at the pane's right edge, 2 pixels short of its bottom; none
  // for the gripper's pane.
  Canvas border(60, 22);
  painter.DrawPaneBorder(border.DC(), CRect(10, 0, 50, 22), nullptr, TRUE);
  EXPECT_EQ(border.Ink(), 0);
  painter.DrawPaneBorder(border.DC(), CRect(10, 0, 50, 22), nullptr, FALSE);
  EXPECT_EQ(border.At(49, 0), kStyleGripperDark);
  EXPECT_EQ(border.At(49, 19), kStyleGripperDark);
  EXPECT_EQ(border.At(50, 19), kStyleGripperLite);
  EXPECT_EQ(border.At(49, 20), kPaper);
  EXPECT_EQ(border.Ink(), 40);

  // The image's right edge one pixel in from the bar's, its bottom four
  // pixels up; magenta shows what is behind.
  struct Case {
    int nDpi;
    CRect rcImage;
  } const kCases[] = {{96, CRect(47, 14, 59, 26)}, {144, CRect(40, 6, 58, 24)}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nDpi);
    DpiScope dpi(c.nDpi);
    Canvas canvas(60, 30);
    painter.DrawGripper(canvas.DC(), CRect(0, 0, 60, 30));
    EXPECT_EQ(canvas.InkBox(), c.rcImage);
    EXPECT_EQ(canvas.At(c.rcImage.right - 1, c.rcImage.bottom - 1), kGripperImage);
    EXPECT_EQ(canvas.At(c.rcImage.left, c.rcImage.top), kPaper);
  }
}

namespace {
// The application's frame colour (ambient property 1); -2 empties it.
void SetStatusFrameColour(LONG lValue) {
  VARIANT v;
  ::VariantInit(&v);
  if (lValue != -2) {
    v.vt = VT_I4;
    v.lVal = lValue;
  }
  KTPApplication().SetAmbientProperty(1, v);
}
}  // namespace

// The later development bars follow the application's frame colour with the
// Windows 10 accent rule until SetAccentColor sets a real colour, and again
// after -1 (at the next change or refresh); nothing to follow keeps the INI's.
TEST(ThemesStatusBar, VisualStudioLaterFollowTheApplicationFrameColour) {
  Look<> look;
  StyleScope style(FlatStatusIni(), {});
  ASSERT_TRUE(style.IsLoaded());
  const COLORREF clrBack = FlatColor("BackgroundColor");
  using Make = std::function<CKTPStatusBarThemeVisualStudioLater*(CKTPPaintManager*)>;
  const Make makers[] = {
      [](CKTPPaintManager* p) { return new CKTPStatusBarThemeVisualStudio2015(p); },
      [](CKTPPaintManager* p) { return new CKTPStatusBarThemeVisualStudio2017(p); },
      [](CKTPPaintManager* p) { return new CKTPStatusBarThemeVisualStudio2019(p); },
      [](CKTPPaintManager* p) { return new CKTPStatusBarThemeVisualStudio2022(p); },
  };
  for (const Make& make : makers) {
    SetStatusFrameColour(-2);
    std::unique_ptr<CKTPStatusBarThemeVisualStudioLater> p(make(look.Get()));
    p->RefreshMetrics();
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrBackground), clrBack);
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrGripperLite),
              CKTPColorManager::MixColors(clrBack, KTPGetColor(COLOR_WINDOW), 50));
    SetStatusFrameColour(RGB(10, 20, 30));
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrBackground), RGB(10, 20, 30));
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrButtonBackPushed),
              CKTPColorManager::MixColors(RGB(10, 20, 30), KTPGetColor(COLOR_WINDOWTEXT), 75));
    EXPECT_TRUE(p->IsFollowingApplication());

    p->SetAccentColor(RGB(200, 0, 0));
    SetStatusFrameColour(RGB(1, 2, 3));
    p->RefreshMetrics();
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrBackground), RGB(200, 0, 0)) << "its own colour stays";

    p->SetAccentColor(static_cast<COLORREF>(-1));
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrBackground), clrBack);
    p->RefreshMetrics();
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrBackground), RGB(1, 2, 3)) << "follows again at the refresh";
    SetStatusFrameColour(RGB(4, 5, 6));
    EXPECT_EQ(static_cast<COLORREF>(p->m_clrBackground), RGB(4, 5, 6));
  }
  SetStatusFrameColour(-2);
}

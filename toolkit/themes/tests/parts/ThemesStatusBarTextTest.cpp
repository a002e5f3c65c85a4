// The status bars' text as a user reads it on the face under it: every pane
// state's live text in every look, and a disabled pane's text, dimmer than
// live text yet legible, in every look without a style, under an accent
// colour set the ways an application sets one, and with each generated
// flat style linked into this program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/testkit/Contrast.h"
#include "toolkit/commandbars/frame/markup/KTPRibbonMarkupFrameTheme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"
#include "toolkit/themes/tests/ThemesStoreScope.h"
#include "toolkit/themes/windows10/KTPWindows10Block.h"

using namespace themes_parts_test;

namespace {

constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);
constexpr int kLastTheme = 23;

using testkit::ContrastRatio;

// A look of the factory with its metrics read (with whatever style the
// store holds), released with the scope.
class FactoryLook {
 public:
  explicit FactoryLook(int nTheme) : m_nTheme(nTheme), m_p(CKTPPaintManager::CreateTheme(nTheme)) {
    if (m_p) m_p->RefreshMetrics();
  }
  ~FactoryLook() {
    if (m_p) m_p->InternalRelease();
  }
  FactoryLook(const FactoryLook&) = delete;
  FactoryLook& operator=(const FactoryLook&) = delete;
  CKTPPaintManager* Get() const { return m_p; }
  // The status-bar painter's class.
  std::string Name() const {
    return m_p ? m_p->GetStatusBarPaintManager()->GetRuntimeClass()->m_lpszClassName : "no look";
  }
  // "theme 17 (CKTPStatusBarThemeNativeWindows10)".
  std::string Label() const { return "theme " + std::to_string(m_nTheme) + " (" + Name() + ")"; }

 private:
  int m_nTheme;
  CKTPPaintManager* m_p;
};

// The application's frame colour (ambient property 1), none while the scope
// lives unless one is given, and none again after.
class FrameColourScope {
 public:
  explicit FrameColourScope(COLORREF clr = kNoColour) { Set(clr); }
  ~FrameColourScope() { Set(kNoColour); }
  FrameColourScope(const FrameColourScope&) = delete;
  FrameColourScope& operator=(const FrameColourScope&) = delete;

 private:
  static void Set(COLORREF clr) {
    VARIANT v;
    ::VariantInit(&v);
    if (clr != kNoColour) {
      v.vt = VT_I4;
      v.lVal = static_cast<LONG>(clr);
    }
    KTPApplication().SetAmbientProperty(1, v);
  }
};

// A disabled pane's text read from the pixels of the text drawn over a bar,
// in a heavy face large enough for its strokes to hold the text's own
// colour where smoothing leaves their middles alone.
class PaneTextProbe {
 public:
  PaneTextProbe() {
    m_bFont = m_font.CreateFont(-30, 0, 0, 0, FW_HEAVY, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
  }
  BOOL HasFont() const { return m_bFont; }

  // The strongest contrast a pixel of the pane has with the face at the
  // pane's left edge, where no text lies; the face read there.
  double TextContrast(CKTPPaintManager* pLook, BOOL bEnabled, COLORREF* pclrFace) {
    const CRect rcBar(0, 0, 240, 40);
    CKTPStatusBar bar;
    bar.SetPaintManager(pLook);
    bar.SetDrawDisabledText(TRUE);
    bar.SetClientRect(rcBar);
    CKTPStatusBarPane* pPane = bar.AddPane(1);
    pPane->SetText(L"HIM");
    pPane->SetTextFont(&m_font);
    pPane->SetStyle(bEnabled ? 0 : KTP_SBPS_DISABLED);
    bar.RecalcLayout();
    Canvas canvas(rcBar.Width(), rcBar.Height());
    canvas.DC()->FillSolidRect(rcBar, ::GetSysColor(COLOR_BTNFACE));
    bar.Draw(canvas.DC());
    const CRect rcPane = pPane->GetRect();
    *pclrFace = canvas.At(rcPane.left + 1, rcPane.CenterPoint().y);
    double dBest = 1.0;
    for (int y = rcPane.top + 1; y < rcPane.bottom - 1; ++y)
      for (int x = rcPane.left + 1; x < rcPane.right - 1; ++x)
        dBest = std::max(dBest, ContrastRatio(canvas.At(x, y), *pclrFace));
    return dBest;
  }

  // What counts as legible for disabled text: no harder to read than the
  // system's own grey text on the system's face (the default look's
  // disabled pane, measured the same way), read without a style.
  double SystemGreyTextFloor() {
    FactoryLook system(0);
    EXPECT_STREQ(system.Name().c_str(), "CKTPStatusBarPaintManager");
    COLORREF clrFace = 0;
    const double dFloor = TextContrast(system.Get(), FALSE, &clrFace);
    EXPECT_GT(dFloor, 1.5) << "the system's grey text on " << IniColor(clrFace);
    return dFloor;
  }

  // The look's disabled pane text: at least the floor on its face, and
  // dimmer than its live text. Answers the face it was read on.
  COLORREF ExpectDimmerYetLegible(CKTPPaintManager* pLook, double dFloor, const std::string& what) {
    COLORREF clrFace = 0, clrLiveFace = 0;
    const double dDisabled = TextContrast(pLook, FALSE, &clrFace);
    const double dLive = TextContrast(pLook, TRUE, &clrLiveFace);
    EXPECT_GE(dDisabled, dFloor) << what << " on " << IniColor(clrFace);
    EXPECT_LT(dDisabled, dLive) << what << " on " << IniColor(clrFace);
    return clrFace;
  }

 private:
  CFont m_font;
  BOOL m_bFont = FALSE;
};

// The names of the INI texts linked into this program ("FLATWHITE_INI" ...).
std::vector<std::wstring> LinkedStyles() {
  std::vector<std::wstring> names;
  ::EnumResourceNamesW(
      ::GetModuleHandleW(nullptr), L"TEXTFILE",
      [](HMODULE, LPCWSTR, LPWSTR lpszName, LONG_PTR lParam) -> BOOL {
        if (!IS_INTRESOURCE(lpszName)) {
          const std::wstring name = lpszName;
          if (name.size() > 4 && name.compare(name.size() - 4, 4, L"_INI") == 0)
            reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(name);
        }
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&names));
  return names;
}

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// A disabled pane's text measured against the floor of legibility, read
// with no style and no frame colour.
class ThemesStatusBarDisabledText : public ::testing::Test {
 protected:
  void SetUp() override {
    KTPThemesRegisterClasses();
    KTPResourceImages()->SetHandle(nullptr, nullptr);
    ASSERT_TRUE(m_probe.HasFont());
    m_dFloor = m_probe.SystemGreyTextFloor();
  }
  // The look's disabled pane text against the floor; the face it lies on.
  COLORREF ExpectDimmerYetLegible(CKTPPaintManager* pLook, const std::string& what) {
    return m_probe.ExpectDimmerYetLegible(pLook, m_dFloor, what);
  }

 private:
  FrameColourScope m_noFrameColour;
  PaneTextProbe m_probe;
  double m_dFloor = 0;
};

}  // namespace

// Every look's status bar, without a style, draws each pane state's text in
// a colour that reads on the face under it: the bar drawn whole through the
// look (on the system's face colour, as a bare status window shows where a
// look paints nothing), the face read at the pane's middle, the text colour
// the one the pane's text is drawn in. Small text wants a contrast of 4.5.
TEST(ThemesStatusBar, EveryLooksPaneTextReadsOnItsFace) {
  KTPThemesRegisterClasses();
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  constexpr double kFloor = 4.5;
  struct State {
    const char* pszName;
    BOOL bButton, bHot, bPressed, bPopout;
  } const kStates[] = {
      {"text", FALSE, FALSE, FALSE, FALSE},         {"button", TRUE, FALSE, FALSE, FALSE},
      {"hot", TRUE, TRUE, FALSE, FALSE},            {"pressed", TRUE, FALSE, TRUE, FALSE},
      {"checked", TRUE, FALSE, FALSE, TRUE},        {"hot checked", TRUE, TRUE, FALSE, TRUE},
      {"pressed checked", TRUE, FALSE, TRUE, TRUE}, {"checked text", FALSE, FALSE, FALSE, TRUE},
  };
  const CRect rcBar(0, 0, 160, 22);
  for (int nTheme = 0; nTheme <= kLastTheme; ++nTheme) {
    CKTPPaintManager* pLook = CKTPPaintManager::CreateTheme(nTheme);
    ASSERT_NE(pLook, nullptr);
    pLook->RefreshMetrics();
    CKTPStatusBarPaintManager* pPainter = pLook->GetStatusBarPaintManager();
    ASSERT_NE(pPainter, nullptr);
    for (const State& st : kStates) {
      CKTPStatusBar bar;
      bar.SetPaintManager(pLook);
      bar.SetClientRect(rcBar);
      CKTPStatusBarPane* pPane = bar.AddPane(1);
      pPane->SetButton(st.bButton);
      pPane->SetHighlighted(st.bHot);
      pPane->SetPressed(st.bPressed);
      pPane->SetStyle(st.bPopout ? KTP_SBPS_POPOUT : 0);
      bar.RecalcLayout();
      Canvas canvas(rcBar.Width(), rcBar.Height());
      canvas.DC()->FillSolidRect(rcBar, ::GetSysColor(COLOR_BTNFACE));
      bar.Draw(canvas.DC());
      const CPoint pt = pPane->GetRect().CenterPoint();
      const COLORREF clrFace = canvas.At(pt.x, pt.y);
      const COLORREF clrText = pPainter->GetPaneTextColor(pPane);
      EXPECT_GE(ContrastRatio(clrText, clrFace), kFloor)
          << "theme " << nTheme << " (" << pPainter->GetRuntimeClass()->m_lpszClassName << "), " << st.pszName
          << ": text " << IniColor(clrText) << " on " << IniColor(clrFace);
    }
    pLook->InternalRelease();
  }
}

// A disabled pane whose bar draws disabled text shows it in every look
// without a style: dimmer than a live pane's text, and no harder to read on
// its face than the system's own grey text on the system's face.
TEST_F(ThemesStatusBarDisabledText, EveryLookIsDimmerYetLegible) {
  for (int nTheme = 0; nTheme <= kLastTheme; ++nTheme) {
    FactoryLook look(nTheme);
    ASSERT_NE(look.Get(), nullptr);
    ExpectDimmerYetLegible(look.Get(), look.Label());
  }
}

// An accent colour set the ways an application sets one: on the look (the
// native Windows looks and the later development looks take it into their
// status strips), or as the application's frame colour (which the later
// development looks follow). The strip turns to the accent, and a disabled
// pane's text on it stays dimmer than live text and legible, in every look.
TEST_F(ThemesStatusBarDisabledText, EveryLookIsDimmerYetLegibleUnderAnAccent) {
  // Accents on which the strip's white text reads: blue, green, purple.
  const COLORREF kAccents[] = {RGB(0, 120, 215), RGB(16, 124, 16), RGB(136, 23, 152)};
  struct How {
    const char* pszName;
    bool bOnTheLook;
    int nStripsInTheAccent;  // the looks whose strip takes it
  } const kHows[] = {{"set on the look", true, 6}, {"the application's frame colour", false, 4}};
  for (const How& how : kHows) {
    for (COLORREF clrAccent : kAccents) {
      const std::string what = std::string(how.pszName) + " " + IniColor(clrAccent);
      FrameColourScope frameColour(how.bOnTheLook ? kNoColour : clrAccent);
      int nInTheAccent = 0;
      for (int nTheme = 0; nTheme <= kLastTheme; ++nTheme) {
        FactoryLook look(nTheme);
        ASSERT_NE(look.Get(), nullptr);
        using Block = CKTPWindows10Block<CKTPCommandBarsOffice2013Theme>;
        if (auto* pBlock = dynamic_cast<Block*>(look.Get()); pBlock && how.bOnTheLook)
          pBlock->SetCustomAccentColor(clrAccent);
        const COLORREF clrFace = ExpectDimmerYetLegible(look.Get(), what + ", " + look.Label());
        nInTheAccent += clrFace == clrAccent;
      }
      EXPECT_EQ(nInTheAccent, how.nStripsInTheAccent) << what;
    }
  }
}

// Each generated style linked into this program, with every look made for
// it (the looks whose frames ask for the style's "Theme" "Compatibility",
// not those that take any style): a disabled pane's text dimmer than live
// text and legible on the style's strip.
TEST_F(ThemesStatusBarDisabledText, EachGeneratedStyleIsDimmerYetLegible) {
  const std::vector<std::wstring> styles = LinkedStyles();
  ASSERT_FALSE(styles.empty());
  for (const std::wstring& style : styles) {
    themes_test::StoreScope loaded(::GetModuleHandleW(nullptr), style.c_str());
    ASSERT_TRUE(loaded.IsLoaded()) << Narrow(style);
    const CString strCompatibility = KTPIniString(L"Theme", L"Compatibility", L"");
    int nLooks = 0;
    for (int nTheme = 0; nTheme <= kLastTheme; ++nTheme) {
      if (!CKTPRibbonMarkupFrameTheme::IsCompatible(nTheme, strCompatibility) ||
          CKTPRibbonMarkupFrameTheme::IsCompatible(nTheme, L""))
        continue;
      ++nLooks;
      FactoryLook look(nTheme);
      ASSERT_NE(look.Get(), nullptr);
      ExpectDimmerYetLegible(look.Get(), Narrow(style) + ", " + look.Label());
    }
    EXPECT_GT(nLooks, 0) << Narrow(style) << " is made for no look";
  }
}

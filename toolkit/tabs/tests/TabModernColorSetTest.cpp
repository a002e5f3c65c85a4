// The modern colour sets: the values they take with and without a theme,
// how they store them, the factories, and the faces and navigate buttons
// they paint.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "TabLooksFixture.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2012.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2012.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2015.h"

// Checks the colour sets numbered 512 to 0x20000 by building a paint manager, installing a set by
// its id and reading the colours back from it. The factories declared here are tested first, for
// the class each id yields and for the set each appearance installs. The value tests share one
// table form, in which a row names a set, a getter made by a macro and the expected colour. They
// run once with no theme loaded and once with an INI loaded into the global resource images
// object, so that shared state has to be cleared again when the themed test ends.
CKTPTabPaintManagerColorSet* KTPCreateTabColorSet(int nColor);
CKTPTabPaintManagerTheme* KTPCreateTabAppearance(int nAppearance);

using namespace tab_looks_test;

namespace {

// Stands for a colour written by a caller. It differs from the expected palette colours, so
// finding it after a refresh shows that the override survived.
constexpr COLORREF kCaller = RGB(201, 1, 2);

// Holds the theme in the global resource images for the length of a scope. The destructor clears
// it even when a failed ASSERT leaves the test early, so later tests that expect default colours
// don't read the INI.
class ThemeLoaded {
 public:
  // A null module name gives the handle of the running executable, so the INI is looked for in the
  // test program itself.
  explicit ThemeLoaded(LPCWSTR pszIni) { m_bLoaded = KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), pszIni); }
  ~ThemeLoaded() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  BOOL IsLoaded() const { return m_bLoaded; }

 private:
  BOOL m_bLoaded;
};

// Gives the manager's current set as T, or null when the installed set is not of that class. The
// manager keeps ownership, so the pointer is good only while the manager lives and keeps that set.
template <class T>
T* SetOf(PaintManagerPtr& pm) {
  return dynamic_cast<T*>(pm->GetColorSet());
}

TEST(TabModernFactory, IdsGiveTheirClasses) {
  struct {
    int nId;
    const std::type_info& colorSet;
    // typeid(void) fills this field in the row whose appearance is -1; it is never compared,
    // because the loop skips that row first.
    const std::type_info& appearance;  // the appearance whose default set it is
    int nAppearance;
  } const kCases[] = {
      {512, typeid(CKTPTabColorSetVisualStudio2012), typeid(CKTPTabThemeVisualStudio2012), 13},
      {1024, typeid(CKTPTabColorSetVisualStudio2012Dark), typeid(void), -1},
      {2048, typeid(CKTPTabColorSetOffice2013), typeid(CKTPTabThemeOffice2013), 14},
      {4096, typeid(CKTPTabColorSetVisualStudio2015), typeid(CKTPTabThemeVisualStudio2015), 15},
      {8192, typeid(CKTPTabColorSetNativeWindows10), typeid(CKTPTabThemeNativeWindows10), 16},
      {0x4000, typeid(CKTPTabColorSetVisualStudio2017), typeid(CKTPTabThemeVisualStudio2017), 17},
      {0x8000, typeid(CKTPTabColorSetVisualStudio2019), typeid(CKTPTabThemeVisualStudio2019), 18},
      {0x10000, typeid(CKTPTabColorSetVisualStudio2022), typeid(CKTPTabThemeVisualStudio2022), 19},
      {0x20000, typeid(CKTPTabColorSetNativeWindows11), typeid(CKTPTabThemeNativeWindows11), 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nId);
    std::unique_ptr<CKTPTabPaintManagerColorSet> pSet(KTPCreateTabColorSet(c.nId));
    ASSERT_TRUE(pSet);
    // Dereferencing the pointer makes typeid report the object's dynamic type. The match is exact,
    // so a set derived from the expected class would fail here, where a dynamic_cast would accept
    // it.
    EXPECT_EQ(typeid(*pSet), c.colorSet);
    if (c.nAppearance < 0) continue;
    std::unique_ptr<CKTPTabPaintManagerTheme> pTheme(KTPCreateTabAppearance(c.nAppearance));
    ASSERT_TRUE(pTheme);
    EXPECT_EQ(typeid(*pTheme), c.appearance);
    // Ties the two factories together: appearance 13, for instance, must name 512 as its default
    // set.
    EXPECT_EQ(pTheme->GetDefaultColorSet(), c.nId);
    // Installing the appearance installs its set.
    PaintManagerPtr pm = MakePaintManager();
    // No SetColor call follows, so the set found next can only come from the appearance itself.
    pm->SetAppearance(c.nAppearance);
    EXPECT_EQ(typeid(*pm->GetColorSet()), c.colorSet);
  }
}

using Get = std::function<COLORREF(CKTPTabPaintManagerColorSet*)>;
// The argument is pasted after the arrow as text, so it may be a nested member such as
// clrHeaderFace.clrLight or even a call such as GetClientColor(nullptr). The declared return type
// turns the member into its effective colour. The cast is not checked, so each row must pair its
// id with the macro for that set's class.
#define M12(m) Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF { return dynamic_cast<CKTPTabColorSetVisualStudio2012*>(p)->m; })
#define M13(m) Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF { return dynamic_cast<CKTPTabColorSetOffice2013*>(p)->m; })
#define M15(m) Get([](CKTPTabPaintManagerColorSet* p) -> COLORREF { return dynamic_cast<CKTPTabColorSetVisualStudio2015*>(p)->m; })

struct ValueCase {
  int nColor;
  const char* pszMember;
  Get get;
  COLORREF clr;
};

// Each row gets a new paint manager, so no colour carries over between rows. Whether defaults or
// theme values are read depends on the theme loaded at the time of the call.
void ExpectValues(const ValueCase* pCases, size_t nCount) {
  for (size_t i = 0; i < nCount; ++i) {
    const ValueCase& c = pCases[i];
    SCOPED_TRACE(::testing::Message() << "set " << c.nColor << ": " << c.pszMember);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetColor(c.nColor);
    EXPECT_EQ(c.get(pm->GetColorSet()), c.clr) << std::hex << c.get(pm->GetColorSet());
  }
}

// Depends on no theme being loaded. Expected values written as KTPGetColor are system colours the
// set leaves alone, so they are looked up at run time and not fixed as numbers.
TEST(TabModernColorSet, WithoutAThemeEachSetTakesItsDefaults) {
  const ValueCase kCases[] = {
      {512, "selected", M12(clrButtonSelected), RGB(0, 122, 204)},
      {512, "header files back hot", M12(clrActiveFilesBackHighlighted), RGB(201, 222, 245)},
      {512, "inactive selected", M12(clrNonActiveButtonSelected), RGB(204, 206, 219)},
      {512, "inactive normal (not assigned)", M12(clrNonActiveButton), kNone},
      {512, "client", M12(clrTabClientBack), RGB(238, 238, 242)},
      {512, "pane follows client", M12(clrPaneFace), RGB(238, 238, 242)},
      {512, "state button face", M12(clrStateButtonFace.clrDark), RGB(0, 122, 204)},
      {1024, "normal", M12(clrButtonNormal), RGB(45, 45, 48)},
      {1024, "selected hot", M12(clrButtonSelectedHighlighted), RGB(82, 176, 239)},
      {1024, "header", M12(clrHeaderFace.clrLight), RGB(45, 45, 48)},
      {1024, "state button border", M12(clrStateButtonBorder.clrLight), RGB(45, 45, 48)},
      {8192, "header files back hot", M12(clrActiveFilesBackHighlighted), RGB(255, 255, 255)},
      {8192, "client keeps the system's", M12(clrTabClientBack), KTPGetColor(COLOR_APPWORKSPACE)},
      {8192, "pane not read", M12(clrPaneFace), KTPGetColor(COLOR_BTNFACE)},
      {0x20000, "inactive selected text pressed", M12(clrNonActiveTextSelectedPressed), RGB(45, 45, 45)},
      {2048, "normal", M13(clrButtonNormal), RGB(255, 255, 255)},
      {2048, "separator", M13(clrButtonSeparator), RGB(153, 153, 153)},
      {2048, "header", M13(clrHeaderFace.clrDark), RGB(230, 230, 230)},
      {2048, "inactive normal", M13(clrNonActiveButton), RGB(255, 255, 255)},
      {2048, "client border", M13(clrTabClientBorder), RGB(171, 171, 171)},
      {2048, "separator highlight copies frame", M13(clrSeparatorHighlight), RGB(255, 255, 255)},
      {4096, "active client", M15(GetClientColor(nullptr)), RGB(255, 0, 0)},
      {4096, "inactive client", M15(clrClientBackInactive), RGB(255, 255, 0)},
      {4096, "pane", M15(clrPaneFace), RGB(214, 219, 233)},
      {4096, "active selected back", M15(stylesActive.style[2].clrBack), RGB(255, 242, 157)},
      {4096, "inactive selected back", M15(stylesInactive.style[2].clrBack), RGB(77, 96, 130)},
      {4096, "hot close normal text", M15(stylesActive.style[1].navButtons.state[0].clrText), RGB(206, 212, 221)},
      {4096, "header button pressed back", M15(navHeaderButtons.state[2].clrBack), RGB(255, 232, 166)},
      {4096, "border", M15(stylesActive.style[0].clrBorder), RGB(0, 0, 0)},
  };
  ExpectValues(kCases, std::size(kCases));
}

// Colours go in as overrides over the base's standard values; a refresh
// replaces what a caller wrote in between. Header and auto-hide faces are
// standard values, so a caller's override of them stays.
TEST(TabModernColorSet, ColoursAreOverridesThatARefreshReplaces) {
  for (int nColor : {512, 1024, 2048, 4096, 8192, 0x4000, 0x8000, 0x10000, 0x20000}) {
    SCOPED_TRACE(nColor);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetColor(nColor);
    CKTPTabPaintManagerColorSet* p = pm->GetColorSet();
    // Both colours are copied out as plain values before the overrides are written, so they still
    // hold the set's own colours when compared after the refresh.
    const COLORREF clrNormal = p->clrButtonNormal;
    const COLORREF clrHeader = p->clrHeaderFace.clrLight;
    // The standard value stays the system button face although the effective colour may differ,
    // which shows that the set's colour lies over it as an override.
    EXPECT_EQ(p->clrButtonNormal.GetStandardColor(), KTPGetColor(COLOR_BTNFACE));
    EXPECT_EQ(p->clrHeaderFace.clrLight.GetStandardColor(), clrHeader);
    p->clrButtonNormal.SetCustomValue(kCaller);
    p->clrHeaderFace.clrLight.SetCustomValue(kCaller);
    p->RefreshColors();
    EXPECT_EQ(p->clrButtonNormal.GetColor(), clrNormal);
    EXPECT_EQ(p->clrHeaderFace.clrLight.GetColor(), kCaller);
  }
}

TEST(TabModernColorSet, VisualStudio2017To2022PaintWithThe2015Colours) {
  PaintManagerPtr base = MakePaintManager();
  base->SetColor(4096);
  // Points into the set owned by base, which therefore has to outlive the loop below.
  auto* p2015 = SetOf<CKTPTabColorSetVisualStudio2015>(base);
  for (int nColor : {0x4000, 0x8000, 0x10000}) {
    SCOPED_TRACE(nColor);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetColor(nColor);
    auto* p = SetOf<CKTPTabColorSetVisualStudio2015>(pm);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->clrButtonSelected.GetColor(), p2015->clrButtonSelected.GetColor());
    EXPECT_EQ(p->clrTabClientBack.GetColor(), p2015->clrTabClientBack.GetColor());
    // Index 2 is the selected tab's style and index 1 the hot one, as the labels in the value
    // tables show; state[1] is likewise the hot button state.
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(p->stylesInactive.style[s].clrBack.GetColor(), p2015->stylesInactive.style[s].clrBack.GetColor());
      EXPECT_EQ(p->stylesActive.style[s].navButtons.state[1].clrBorder.GetColor(),
                p2015->stylesActive.style[s].navButtons.state[1].clrBorder.GetColor());
    }
  }
}

// The program's own INI: each set that reads the theme takes its values as
// overrides, and a refresh puts them back over a caller's; a set with a
// fixed palette reads only the client colours.
TEST(TabModernColorSet, AThemesValuesReachTheMembersAsOverrides) {
  // Declared before any paint manager in the test, so it is destroyed last and the theme stays
  // loaded for all of them.
  ThemeLoaded theme(L"ModernTabs.ini");
  ASSERT_TRUE(theme.IsLoaded());
  // Client and pane have separate values here: set 512 gives 16, 17, 18 for one and 13, 14, 15 for
  // the other, while without a theme its pane repeats the client colour. Sets 512 and 1024 keep
  // their fixed button and header colours despite the INI.
  const ValueCase kCases[] = {
      {512, "fixed normal", M12(clrButtonNormal), RGB(238, 238, 242)},
      {512, "client", M12(clrTabClientBack), RGB(16, 17, 18)},
      {512, "pane", M12(clrPaneFace), RGB(13, 14, 15)},
      {1024, "fixed header", M12(clrHeaderFace.clrLight), RGB(45, 45, 48)},
      {8192, "normal", M12(clrButtonNormal), RGB(1, 2, 3)},
      {8192, "header", M12(clrHeaderFace.clrDark), RGB(7, 8, 9)},
      {8192, "\"-1\" is no colour", M12(clrText), kNone},
      {8192, "client", M12(clrTabClientBack), RGB(16, 17, 18)},
      {8192, "pane not read", M12(clrPaneFace), KTPGetColor(COLOR_BTNFACE)},
      {0x20000, "normal", M12(clrButtonNormal), RGB(1, 2, 3)},
      {2048, "normal", M13(clrButtonNormal), RGB(1, 2, 3)},
      {2048, "separator", M13(clrButtonSeparator), RGB(4, 5, 6)},
      {2048, "inactive text", M13(clrNonActiveText), RGB(10, 11, 12)},
      {2048, "\"-1\" is no colour", M13(clrText), kNone},
      {2048, "pane", M13(clrPaneFace), RGB(13, 14, 15)},
      {4096, "normal", M15(clrButtonNormal), RGB(1, 2, 3)},
      {4096, "pane", M15(clrPaneFace), RGB(13, 14, 15)},
      {4096, "active client", M15(clrClientBackActive), RGB(19, 20, 21)},
      {4096, "inactive selected back", M15(stylesInactive.style[2].clrBack), RGB(22, 23, 24)},
      {4096, "its close button pressed", M15(stylesInactive.style[2].navButtons.state[2].clrText), RGB(25, 26, 27)},
      {4096, "other keys keep defaults", M15(stylesInactive.style[2].navButtons.state[1].clrBack), RGB(255, 252, 244)},
      {0x10000, "header", M15(clrHeaderFace.clrLight), RGB(7, 8, 9)},
      {0x10000, "\"-1\" is no colour", M15(clrText), kNone},
  };
  ExpectValues(kCases, std::size(kCases));

  // Sets 512 and 1024 are left out because their button colours don't come from the theme, so the
  // expected 1, 2, 3 would not hold for them.
  for (int nColor : {2048, 4096, 8192, 0x4000, 0x8000, 0x10000, 0x20000}) {
    SCOPED_TRACE(nColor);
    PaintManagerPtr pm = MakePaintManager();
    pm->SetColor(nColor);
    CKTPTabPaintManagerColorSet* p = pm->GetColorSet();
    EXPECT_EQ(p->clrButtonNormal.GetStandardColor(), KTPGetColor(COLOR_BTNFACE));
    p->clrButtonNormal.SetCustomValue(kCaller);
    p->clrText.SetCustomValue(kCaller);
    p->RefreshColors();
    EXPECT_EQ(p->clrButtonNormal.GetColor(), RGB(1, 2, 3));
    // A theme value of "-1" is written as an override too: the refresh replaces the caller's text
    // colour with kNone instead of leaving it in place.
    EXPECT_EQ(p->clrText.GetColor(), kNone);
  }
  // The border widths are scaled from 96 DPI.
  PaintManagerPtr pm = MakePaintManager();
  pm->SetColor(4096);
  // The expected margin goes through the same DPI helper, so the check holds at any display scale;
  // at 96 DPI it is 1, 2, 3, 4. Limiting before scaling matters above that: at twice 96 DPI a
  // width held to 16 becomes 32, where limiting afterwards would leave 16.
  EXPECT_EQ(SetOf<CKTPTabColorSetVisualStudio2015>(pm)->stylesInactive.style[2].rcBorderMargin,
            KTPDpiHelper()->ScaleRect(CRect(1, 2, 3, 4)));
  // Widths past what a tab shows are held to 0..16 before they are scaled.
  EXPECT_EQ(SetOf<CKTPTabColorSetVisualStudio2015>(pm)->stylesActive.style[1].rcBorderMargin,
            KTPDpiHelper()->ScaleRect(CRect(16, 0, 16, 0)));
}

}  // namespace

#undef M12
#undef M13
#undef M15

// The later flat development looks (themes 16, 18, 19, 20): what the
// factory makes for each id, each year's part painters, and the accent the
// frame and the status bar share.
#include <gtest/gtest.h>

#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/themes/modern/KTPFrameThemeVisualStudio2015.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioLaterThemes.h"

namespace vslater_test {

namespace {

// Checks the four later flat looks one theme id at a time, through the painters and colours a
// created look hands out. A small holder creates each look from its id, refreshes its metrics at
// once and releases it at the end of its scope, so the tests only see looks ready to use. The
// first test compares the run-time classes of the look and its part painters with a table, and
// uses C++ casts for the frames. The second writes an accent through the look, changes it behind
// the look's back on the status bar, and then resets it.
BOOL VsLaterComposed() { return TRUE; }

// Owns one look for a scope. The metrics are refreshed in the constructor, before a test asks for
// any painter or option. The look is given up through InternalRelease, not delete, so pointers to
// its painters must not be used after the holder ends.
struct LaterLook {
  explicit LaterLook(int nTheme) : p(CKTPPaintManager::CreateTheme(nTheme)) { p->RefreshMetrics(); }
  ~LaterLook() { p->InternalRelease(); }
  // Gives null when the factory made some other kind of look, so a caller has to check the result
  // before using it.
  CKTPCommandBarsVisualStudioLaterTheme* Later() const {
    return dynamic_cast<CKTPCommandBarsVisualStudioLaterTheme*>(p);
  }
  CKTPPaintManager* p;
};

// The class name of a painter (its run-time class when it has one).
template <class T>
bool IsExactly(T* pPainter, CRuntimeClass* pClass) {
  // Compares the class descriptors themselves, so a painter of a derived class fails too, where
  // IsKindOf would accept it. A missing painter gives false and not a crash.
  return pPainter && pPainter->GetRuntimeClass() == pClass;
}

}  // namespace

TEST(VisualStudioLaterTheme, TheFactoryMakesEachYearWithItsOwnPainters) {
  KTPThemesRegisterClasses();
  KTPSetPaintManagerCompositionQuery(&VsLaterComposed);
  const struct {
    int nTheme;
    const char* name;
    CRuntimeClass* pLook;
    CRuntimeClass* pProgress;
    CRuntimeClass* pSlider;
    CRuntimeClass* pMessageBar;
    CRuntimeClass* pStatusBar;
    CRuntimeClass* pGallery;
    CRuntimeClass* pScrollBar;
  } rows[] = {
      {16, "CKTPCommandBarsVisualStudio2015Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2015Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2015), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2015),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2015), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2015),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2015Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2015)},
      {18, "CKTPCommandBarsVisualStudio2017Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2017Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2017), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2017),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2017), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2017),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2017Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2017)},
      {19, "CKTPCommandBarsVisualStudio2019Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2019Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2019), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2019),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2019), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2019),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2019Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2019)},
      {20, "CKTPCommandBarsVisualStudio2022Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2022Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2022), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2022),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2022), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2022),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2022Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2022)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nTheme);
    // The lookup by text must give the same descriptor as RUNTIME_CLASS, so a class that is not
    // registered, or is registered under another name, fails here.
    EXPECT_EQ(CRuntimeClass::FromName(row.name), row.pLook);
    EXPECT_EQ(row.pLook->GetBaseClass(), RUNTIME_CLASS(CKTPCommandBarsOffice2013Theme));
    // Set to TRUE before each look is made, so the FALSE expected below can only come from making
    // or refreshing this look and not from the row before.
    g_bFrameDwmAllowed = TRUE;
    LaterLook look(row.nTheme);
    EXPECT_FALSE(g_bFrameDwmAllowed) << "the look draws its frames itself";
    EXPECT_EQ(look.p->GetRuntimeClass(), row.pLook);
    EXPECT_EQ(look.p->GetThemeId(), row.nTheme);
    EXPECT_EQ(look.p->GetThemeStyleValue(), 12);
    EXPECT_TRUE(look.p->m_bUsePreferredFace);
    EXPECT_EQ(look.p->m_strPreferredFace, CString(L"Segoe UI"));
    EXPECT_TRUE(IsExactly(look.p->GetProgressPaintManager(), row.pProgress));
    EXPECT_TRUE(IsExactly(look.p->GetSliderPaintManager(), row.pSlider));
    EXPECT_TRUE(IsExactly(look.p->GetMessageBarPaintManager(), row.pMessageBar));
    EXPECT_TRUE(IsExactly(look.p->GetStatusBarPaintManager(), row.pStatusBar));
    EXPECT_TRUE(IsExactly(look.p->GetGalleryPaintManager(), row.pGallery));
    EXPECT_TRUE(IsExactly(look.p->GetScrollBarPaintManager(), row.pScrollBar));
  }
  // The frames have no run-time class of their own: by their C++ class.
  {
    LaterLook l2015(16), l2017(18), l2019(19), l2022(20);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2015*>(l2015.p->GetFramePaintManager()), nullptr);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2017*>(l2017.p->GetFramePaintManager()), nullptr);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2019*>(l2019.p->GetFramePaintManager()), nullptr);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2022*>(l2022.p->GetFramePaintManager()), nullptr);
  }
  // Takes the test's query out again. The checks above are all EXPECTs, which do not leave the
  // test when they fail, so this reset is still reached.
  KTPSetPaintManagerCompositionQuery(nullptr);
}

// An accent colour goes to the frame's active border and the status bar;
// -1 lets both follow the application's frame colour again. When only one
// of the two has the colour, the look answers none.
TEST(VisualStudioLaterTheme, TheAccentReachesTheFrameAndTheStatusBar) {
  for (int nTheme : {16, 18, 19, 20}) {
    SCOPED_TRACE(nTheme);
    LaterLook look(nTheme);
    CKTPCommandBarsVisualStudioLaterTheme* pLook = look.Later();
    ASSERT_NE(pLook, nullptr);
    auto* pFrame = dynamic_cast<CKTPFrameThemeVisualStudioLater*>(pLook->GetFramePaintManager());
    auto* pStatus = dynamic_cast<CKTPStatusBarThemeVisualStudioLater*>(pLook->GetStatusBarPaintManager());
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pStatus, nullptr);
    // The value -1 becomes 0xFFFFFFFF as a COLORREF. RGB leaves the top byte zero, so no real
    // accent can be mistaken for it; the one used below is 0x007A2168.
    EXPECT_EQ(pLook->GetCustomAccentColor(), static_cast<COLORREF>(-1)) << "following the application";

    constexpr COLORREF kAccent = RGB(104, 33, 122);
    pLook->SetCustomAccentColor(kAccent);
    EXPECT_EQ(pFrame->GetActiveBorderColor(), kAccent);
    EXPECT_EQ(pStatus->GetAccentColor(), kAccent);
    EXPECT_EQ(pLook->GetCustomAccentColor(), kAccent);

    // Changes the status bar alone, leaving the frame on kAccent. The look then answers -1, the
    // same value as when both follow the application, so -1 by itself does not tell a caller which
    // of the two is the case.
    pStatus->SetAccentColor(RGB(1, 2, 3));
    EXPECT_EQ(pLook->GetCustomAccentColor(), static_cast<COLORREF>(-1)) << "the two disagree";

    // Starts from the state where the two disagree, so the reset has to reach both painters. Each
    // is asked directly, because the look's own -1 would also be the answer if only one had been
    // reset.
    pLook->SetCustomAccentColor(static_cast<COLORREF>(-1));
    EXPECT_TRUE(pFrame->IsFollowingApplication());
    EXPECT_TRUE(pStatus->IsFollowingApplication());
    EXPECT_EQ(pLook->GetCustomAccentColor(), static_cast<COLORREF>(-1));
  }
}

}  // namespace vslater_test

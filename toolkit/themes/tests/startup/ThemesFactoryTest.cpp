// The theme factory with every look of the library installed: each id from
// -1 to 23 makes exactly the class its entry names (not a look derived from
// it nor one it derives from), stores the id as asked and leaves composed
// frames as its column says; ids without an entry (-1, 10, 22, 23 and any
// other) make the default look.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <typeinfo>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPVisualStudio6Theme.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/office2007/KTPCommandBarsOffice2007SystemTheme.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"
#include "toolkit/themes/resource/KTPResourceTheme.h"
#include "toolkit/themes/ribbon/KTPRibbonTheme.h"
#include "toolkit/themes/visualstudio/KTPVisualStudio2012Theme.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioLaterThemes.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"
#include "toolkit/themes/windows10/KTPCommandBarsNativeWindowsThemes.h"

namespace {

// The system composes frames for the test's time.
class FactoryComposition {
 public:
  // A lambda without captures converts to the plain function pointer the setter takes.
  FactoryComposition() { KTPSetPaintManagerCompositionQuery([]() -> BOOL { return TRUE; }); }
  // Null withdraws the query, so the fixed TRUE does not outlive the test that asked for it.
  ~FactoryComposition() { KTPSetPaintManagerCompositionQuery(nullptr); }
  // A copy's destructor would clear the query while the first object still relies on it.
  FactoryComposition(const FactoryComposition&) = delete;
  FactoryComposition& operator=(const FactoryComposition&) = delete;
};

// Ids 13, 14 and 15 share one class, so the type check cannot tell light from dark; None marks
// rows where the question is not asked.
enum class Variant { None, Light, Dark };

struct FactoryRow {
  int nTheme;
  // A reference is enough: type_info cannot be copied, and what typeid yields lives until the
  // program ends.
  const std::type_info& type;
  // Only for the failure trace, since the text of type_info::name() depends on the compiler.
  const char* lpszClass;
  // The value g_bFrameDwmAllowed must hold after the look is made.
  BOOL bFramesAllowed;
  Variant variant;
};

// Type and text come from the same token, so they cannot disagree. The values must stay in the
// order of FactoryRow's fields.
#define KTP_FACTORY_ROW(id, cls, frames, variant) {id, typeid(cls), #cls, frames, variant}

// Rows do not depend on their order. 99, INT_MIN and INT_MAX stand for ids far outside the table,
// on both sides of it.
const FactoryRow kFactoryRows[] = {
    KTP_FACTORY_ROW(-1, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(0, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(1, CKTPCommandBarsOfficeXPTheme, TRUE, Variant::None),
    KTP_FACTORY_ROW(2, CKTPCommandBarsOffice2003Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(3, CKTPCommandBarsNativeXPTheme, TRUE, Variant::None),
    KTP_FACTORY_ROW(4, CKTPVisualStudio2005Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(5, CKTPResourceTheme, FALSE, Variant::None),
    KTP_FACTORY_ROW(6, CKTPRibbonTheme, FALSE, Variant::None),
    KTP_FACTORY_ROW(7, CKTPVisualStudio2008Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(8, CKTPVisualStudio6Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(9, CKTPVisualStudio2010Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(10, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(11, CKTPCommandBarsOffice2007SystemTheme, TRUE, Variant::None),
    KTP_FACTORY_ROW(12, CKTPCommandBarsOffice2013Theme, FALSE, Variant::None),
    KTP_FACTORY_ROW(13, CKTPCommandBarsVisualStudio2012Theme, FALSE, Variant::Light),
    KTP_FACTORY_ROW(14, CKTPCommandBarsVisualStudio2012Theme, FALSE, Variant::Light),
    KTP_FACTORY_ROW(15, CKTPCommandBarsVisualStudio2012Theme, FALSE, Variant::Dark),
    KTP_FACTORY_ROW(16, CKTPCommandBarsVisualStudio2015Theme, FALSE, Variant::None),
    KTP_FACTORY_ROW(17, CKTPCommandBarsNativeWindows10Theme, FALSE, Variant::None),
    KTP_FACTORY_ROW(18, CKTPCommandBarsVisualStudio2017Theme, FALSE, Variant::None),
    KTP_FACTORY_ROW(19, CKTPCommandBarsVisualStudio2019Theme, FALSE, Variant::None),
    KTP_FACTORY_ROW(20, CKTPCommandBarsVisualStudio2022Theme, FALSE, Variant::None),
    KTP_FACTORY_ROW(21, CKTPCommandBarsNativeWindows11Theme, FALSE, Variant::None),
    KTP_FACTORY_ROW(22, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(23, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(99, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(INT_MIN, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
    KTP_FACTORY_ROW(INT_MAX, CKTPCommandBarsOffice2000Theme, TRUE, Variant::None),
};

#undef KTP_FACTORY_ROW

}  // namespace

TEST(ThemesFactory, EveryIdMakesTheLookItsEntryNames) {
  FactoryComposition composition;
  for (const FactoryRow& row : kFactoryRows) {
    SCOPED_TRACE(testing::Message() << "theme " << row.nTheme << ", " << row.lpszClass);

    // Starting from the opposite value shows that the factory wrote the flag: for theme 5 it
    // begins TRUE and must end FALSE. Otherwise theme 0 could pass on the TRUE left by theme -1.
    g_bFrameDwmAllowed = !row.bFramesAllowed;  // the factory writes it every time
    CKTPPaintManager* p = CKTPPaintManager::CreateTheme(row.nTheme);
    // Stops here on null, because typeid(*p) below would throw.
    ASSERT_NE(p, nullptr);
    // Dereferencing gives the class of the object itself. Comparing type_info is exact, where a
    // dynamic_cast would also accept a derived look.
    const std::type_info& made = typeid(*p);
    EXPECT_TRUE(made == row.type) << "made " << made.name();
    // Holds for the fallback too: 99 makes the default look but must report 99, not 0.
    EXPECT_EQ(p->GetThemeId(), row.nTheme) << "the id as asked";
    EXPECT_EQ(g_bFrameDwmAllowed, row.bFramesAllowed);
    if (row.variant != Variant::None) {
      // A mismatch in the type check above does not end the test, so the cast can still meet
      // another class and is checked before use.
      auto* pVs = dynamic_cast<CKTPCommandBarsVisualStudio2012Theme*>(p);
      ASSERT_NE(pVs, nullptr);
      // True is expected for theme 15 and false for 13 and 14.
      EXPECT_EQ(pVs->IsDark(), row.variant == Variant::Dark);
    }
    // The look was never made current, so the loop gives back its own reference; neither p nor pVs
    // may be used after this.
    p->InternalRelease();
  }
}

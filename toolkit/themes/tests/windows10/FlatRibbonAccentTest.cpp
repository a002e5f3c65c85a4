// The native looks' ribbons follow the system accent: their caption part,
// drawn from the flat looks' shared archive in the painter's accent brushes,
// takes a new accent as soon as the application announces it (the frame
// reloads the ribbon's parts; the brushes they bind to must be the new
// ones by then).
#include <gtest/gtest.h>

#include <typeinfo>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/tests/AmbientAccentScope.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"

TEST(FlatRibbonAccent, AnAccentChangeRedrawsTheNativeRibbonsCaptionInTheNewAccent) {
  KTPMarkupRegisterClasses();
  for (int nTheme : {17, 21}) {
    SCOPED_TRACE(nTheme);
    ambient_accent::AmbientAccentScope accent(RGB(202, 80, 16), TRUE);
    CKTPPaintManager* pLook = CKTPPaintManager::CreateTheme(nTheme);
    ASSERT_NE(pLook, nullptr);
    pLook->RefreshMetrics();
    auto* pRibbon = dynamic_cast<CKTPRibbonThemeNativeWindows10*>(pLook->GetRibbonPaintManager());
    ASSERT_NE(pRibbon, nullptr);
    ASSERT_TRUE(pRibbon->GetPart(CKTPRibbonMarkupTheme::PartCaptionActive)->IsLoaded());
    commandbars_test::Canvas canvas(40, 20, RGB(1, 2, 3));
    auto caption = [&] {
      pRibbon->DrawPart(canvas.DC(), CRect(0, 0, 40, 20), CKTPRibbonMarkupTheme::PartCaptionActive);
      return canvas.At(20, 10);
    };
    EXPECT_EQ(caption(), RGB(202, 80, 16));
    accent.Change(RGB(0, 120, 215));
    EXPECT_EQ(caption(), RGB(0, 120, 215)) << "the accent announced after the parts were loaded";
    accent.Change(RGB(16, 124, 16));
    EXPECT_EQ(caption(), RGB(16, 124, 16));
    pLook->InternalRelease();
  }
}

// The system style's quick-access strip repainted through its painter (the
// strip's path kept parsed while its size stays) against rendering the same
// path parsed in advance, in the same run (goal <= 1.2). Both draw into a
// 32-bit bitmap.
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"

// Times the painter's DrawQuickAccessArea against KTPMarkupRenderElement on an element parsed
// beforehand from the same markup, so the ratio shows what the painter adds to plain rendering. A
// ribbon with three buttons and a hand-set strip rectangle feeds both sides, which share one
// bitmap. If the painter or its controls are missing, nothing is timed and only the note is set.
KESTRO_BENCH_FIGURE(ribbon_quick_access_strip_vs_parsed) {
  // The static initialiser runs this once per process; the comma expression yields TRUE, and &&
  // skips the theme calls if initialisation fails.
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
  KTPMarkupRegisterClasses();
  bench::Result result;
  CKTPPaintManager* pLook = CKTPPaintManager::CreateTheme(0);
  pLook->RefreshMetrics();
  auto* pPainter = dynamic_cast<CKTPRibbonThemeOffice2007System*>(pLook->GetRibbonPaintManager());
  CKTPRibbonBar* pRibbon = new CKTPRibbonBar();
  pRibbon->SetPaintManager(pLook);
  for (int i = 0; i < 3; ++i) {
    auto* pButton = new CKTPControlButton();
    pButton->SetCaption(L"Quick");
    pRibbon->GetQuickAccessControls()->Add(pButton, 5000 + i);
  }
  pRibbon->m_rcQuickAccess = CRect(40, 4, 120, 26);
  if (pPainter && pRibbon->GetQuickAccessControls()->GetVisibleCount() > 0) {
    Picture picture(200, 40);
    // The painter's strip for this rectangle, parsed beforehand for the baseline.
    const int nBorder = -::GetSystemMetrics(SM_CYBORDER);
    const CRect q = pRibbon->m_rcQuickAccess;
    // At 100% scaling with a one-pixel border, x = 40 - 15 = 25 and y = -1 / 2 + 4 = 4, since
    // integer division truncates to zero. With nBottom = 26 - 1 = 25 the markup is 95 by 21, the
    // size of rc.
    const int x = q.left - KTPDpiHelper()->ScaleX(15), y = nBorder / 2 + q.top;
    const int nBottom = q.bottom - KTPDpiHelper()->ScaleY(1);
    const CRect rc(x, y, q.right, nBottom);
    CKTPMarkupUIElement* pElement = KTPMarkupParseText(
        pPainter->GetMarkupContext(),
        CKTPRibbonThemeOffice2007System::FormatQuickAccessMarkup(q.right + KTPDpiHelper()->ScaleX(15) - q.left,
                                                                 nBottom - y));
    // One untimed draw, so parsing the strip's path falls outside the measurement.
    pPainter->DrawQuickAccessArea(&picture.dc, pRibbon);
    result = bench::compare(
        50,
        [&] {
          // Both sides draw 50 times, then flush, because GDI may batch calls and leave work
          // outside the timing.
          for (int i = 0; i < 50; ++i) pPainter->DrawQuickAccessArea(&picture.dc, pRibbon);
          ::GdiFlush();
        },
        [&] {
          for (int i = 0; i < 50; ++i) KTPMarkupRenderElement(pElement, picture.dc.m_hDC, &rc);
          ::GdiFlush();
        },
        15);
    result.note = "the quick-access strip repainted through the system painter / the same path parsed in advance, "
                  "goal <= 1.2";
    if (pElement) KTPMarkupReleaseElement(pElement);
  } else {
    result.note = "the system painter or its quick-access controls could not be made";
  }
  pRibbon->InternalRelease();
  pLook->InternalRelease();
  return result;
}

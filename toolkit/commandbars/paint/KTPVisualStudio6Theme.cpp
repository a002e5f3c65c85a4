/*
 * Adds the look to the paint manager factory through a creator function and draws its gripper. A
 * single override serves both measuring and painting, so layout and drawing use the same offsets.
 * Bars it does not handle itself go to the base class with their arguments unchanged.
 */
#include "toolkit/commandbars/paint/KTPVisualStudio6Theme.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPVisualStudio6Theme, CKTPCommandBarsOffice2000Theme)

namespace {

constexpr int kThemeId = 8;

CKTPPaintManager* CreateVisualStudio6Theme(int /*nTheme*/) { return new CKTPVisualStudio6Theme(); }

}  // namespace

void KTPInstallVisualStudio6Theme() {
  static const KTPPaintManagerThemeEntry entry = {kThemeId, &CreateVisualStudio6Theme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CSize CKTPVisualStudio6Theme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!pBar || pBar->IsDialogBar()) return CKTPCommandBarsOffice2000Theme::DrawBarGripper(pDC, pBar, bDraw);
  CKTPDpi* pDpi = KTPDpiHelper();
  // Edges are scaled, not widths: unscaled, the lines cover 3 to 6 and 7 to 10 with a gap of 1,
  // and the second line's end is the size returned.
  const int n3 = pDpi->ScaleX(3), n6 = pDpi->ScaleX(6), n7 = pDpi->ScaleX(7), n10 = pDpi->ScaleX(10);
  const int m3 = pDpi->ScaleY(3), m6 = pDpi->ScaleY(6), m7 = pDpi->ScaleY(7), m10 = pDpi->ScaleY(10);
  switch (pBar->GetPosition()) {
    case ktpBarTop:
    case ktpBarBottom:
      if (bDraw && pDC) {
        const int h = GetBarClientRect(pBar).bottom;
        DrawRaised(pDC, CRect(n3, m3, n6, h - m3));
        DrawRaised(pDC, CRect(n7, m3, n10, h - m3));
      }
      // Returned even when nothing was drawn; only the extent along the bar is given, the other
      // stays 0.
      return CSize(n10, 0);
    case ktpBarLeft:
    case ktpBarRight:
      if (bDraw && pDC) {
        const int w = GetBarClientRect(pBar).right;
        DrawRaised(pDC, CRect(n3, m3, w - n3, m6));
        DrawRaised(pDC, CRect(n3, m7, w - n3, m10));
      }
      return CSize(0, m10);
    default:
      // Floating bars keep the caption of the default look.
      return CKTPCommandBarsOffice2000Theme::DrawBarGripper(pDC, pBar, bDraw);
  }
}

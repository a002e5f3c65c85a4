// The Visual Studio looks' entries in the theme factory, and the rounded frame
// the 2008 and 2010 looks draw their highlights and tool-bar faces in.
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {
CKTPPaintManager* CreateVisualStudioTheme(int nTheme) {
  switch (nTheme) {
    case 7:
      return new CKTPVisualStudio2008Theme();
    case 9:
      return new CKTPVisualStudio2010Theme();
    default:
      return new CKTPVisualStudio2005Theme();
  }
}

// The corner pixel at (x, y) blended with what lies there now; nAlpha of
// 255 is the frame colour alone.
void BlendPixel(CDC* pDC, int x, int y, COLORREF clr, int nAlpha) {
  const COLORREF clrBelow = pDC->GetPixel(x, y);
  // Outside the clip or the surface there is nothing to blend with.
  if (clrBelow == CLR_INVALID) return;
  pDC->SetPixel(x, y, CKTPDrawHelpers::BlendColors(clr, clrBelow, nAlpha / 255.0));
}
}  // namespace

void KTPInstallVisualStudioThemes() {
  static const KTPPaintManagerThemeEntry entries[] = {
      {4, &CreateVisualStudioTheme, TRUE},
      {7, &CreateVisualStudioTheme, TRUE},
      {9, &CreateVisualStudioTheme, TRUE},
  };
  KTPInstallPaintManagerThemes(entries, 3);
}

void DrawRoundedFrame(CDC* pDC, CRect rc, COLORREF clr) {
  if (!pDC || !pDC->GetSafeHdc() || rc.IsRectEmpty()) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const int x1 = pDpi->ScaleX(1), x2 = pDpi->ScaleX(2), x3 = pDpi->ScaleX(3);
  const int y1 = pDpi->ScaleY(1), y2 = pDpi->ScaleY(2), y3 = pDpi->ScaleY(3);
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;

  // The straight edges stop three pixels short of each corner.
  if (rc.Width() > 2 * x3) {
    pDC->FillSolidRect(l + x3, t, rc.Width() - 2 * x3, 1, clr);
    pDC->FillSolidRect(l + x3, b - 1, rc.Width() - 2 * x3, 1, clr);
  }
  if (rc.Height() > 2 * y3) {
    pDC->FillSolidRect(l, t + y3, 1, rc.Height() - 2 * y3, clr);
    pDC->FillSolidRect(r - 1, t + y3, 1, rc.Height() - 2 * y3, clr);
  }

  // Each corner: one solid pixel on the diagonal, its two neighbours along
  // the edges faint, the next two fainter still; the corner pixel itself
  // keeps what was there. The corners are given as the inward steps from
  // the corner pixel (dx, dy) and the corner pixel's position.
  struct Corner {
    int x, y, dx, dy;
  };
  const Corner corners[] = {
      {l, t, 1, 1},
      {r - 1, t, -1, 1},
      {l, b - 1, 1, -1},
      {r - 1, b - 1, -1, -1},
  };
  for (const Corner& c : corners) {
    pDC->SetPixel(c.x + c.dx * x1, c.y + c.dy * y1, clr);
    BlendPixel(pDC, c.x + c.dx * x1, c.y, clr, 60);
    BlendPixel(pDC, c.x, c.y + c.dy * y1, clr, 60);
    BlendPixel(pDC, c.x + c.dx * x2, c.y, clr, 120);
    BlendPixel(pDC, c.x, c.y + c.dy * y2, clr, 120);
  }
}

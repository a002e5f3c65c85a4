// The modern appearances: the colour set paints each tab, the paint
// manager its caption; nothing else is drawn on a tab.

#include "toolkit/tabs/appearances/KTPTabThemeVisualStudio2012.h"

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ktp_tab_colors::kNoColor;

namespace {

// A part whose colour is kNoColor is left out, so the colour set decides which parts appear.
void FillNonEmpty(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (clr != kNoColor && !rc.IsRectEmpty()) pDC->FillSolidRect(rc, clr);
}

void FrameNonEmpty(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (clr != kNoColor && !rc.IsRectEmpty()) pDC->Draw3dRect(rc, clr, clr);
}

}  // namespace

void CKTPTabThemeVisualStudio2012::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  if (!pDC || !pItem || !pColorSet || !m_pPaintManager) return;
  pColorSet->FillTabFace(pDC, pItem->GetRect(), pItem);
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, pItem->GetRect(), TRUE);
}

// Part 1 changes the caller's rectangle in place and paints nothing; parts 0, 2, 3 and 4 paint
// from a copy and leave it untouched. Unknown parts do nothing.
void CKTPTabThemeVisualStudio2012::DrawWorkspacePart(CDC* pDC, LPRECT lpRect, int nPart) {
  CKTPTabPaintManagerColorSet* pColorSet = GetColorSet();
  if (!lpRect || !pColorSet) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cx1 = pDpi->ScaleX(1), cx2 = pDpi->ScaleX(2);
  const int cy1 = pDpi->ScaleY(1), cy2 = pDpi->ScaleY(2);

  // The rectangle adjustment draws nothing and needs no DC.
  if (nPart == 1) {
    // With a static frame only the top edge moves up, by one scaled pixel; otherwise all four
    // sides grow by two. A missing paint manager counts as no static frame. At 200 percent scaling
    // the two steps are 2 and 4 pixels.
    if (m_pPaintManager && m_pPaintManager->m_bStaticFrame)
      lpRect->top -= cy1;
    else
      ::InflateRect(lpRect, cx2, cy2);
    return;
  }
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect rc(lpRect);
  switch (nPart) {
    case 0: {
      const COLORREF clrBack = pColorSet->clrTabClientBack;
      FrameNonEmpty(pDC, rc, clrBack);
      CRect rcInner = rc;
      rcInner.DeflateRect(cx1, cy1);
      FrameNonEmpty(pDC, rcInner, clrBack);
      // Drawn last because it lies on the bottom row that the outer frame has just painted in the
      // client colour.
      DrawLine(pDC, pColorSet->clrTabClientBorder, rc.left, rc.bottom - cy1, rc.right, rc.bottom - cy1);
      break;
    }
    case 2:
    case 3: {
      FillNonEmpty(pDC, rc, pColorSet->clrHeaderFace.clrLight);
      const COLORREF clrBorder = pColorSet->clrFrameBorder;
      // The border strip goes over the face: part 2 has it along the right edge, part 3 along the
      // bottom.
      if (nPart == 2)
        FillNonEmpty(pDC, CRect(rc.right - cx1, rc.top, rc.right, rc.bottom), clrBorder);
      else
        FillNonEmpty(pDC, CRect(rc.left, rc.bottom - cy1, rc.right, rc.bottom), clrBorder);
      break;
    }
    case 4:
      FillNonEmpty(pDC, rc, pColorSet->clrTabClientBack);
      break;
    default:
      break;
  }
}

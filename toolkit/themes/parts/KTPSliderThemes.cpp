/*
 * Paints horizontal zoom sliders in two ways: flat shapes filled with plain colours, or bitmaps
 * from the loaded style. In both, RefreshMetrics loads the colours or sizes, and DrawScrollBar
 * later reads them together with the layout and the hot and pressed parts of the slider it is
 * given. The inherited CalcHorzDrawRects turns that layout into the rectangles of the buttons,
 * track and thumb. The Windows 10, Windows 11 and later development looks add no drawing of their
 * own, so a change to the flat painter changes them too.
 */
#include "toolkit/themes/parts/KTPSliderThemes.h"

#include <algorithm>

#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/parts/KTPPartsStyle.h"

IMPLEMENT_DYNAMIC(CKTPSliderThemeOffice2013, CKTPSliderPaintManager)
IMPLEMENT_DYNAMIC(CKTPSliderThemeNativeWindows10, CKTPSliderThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPSliderThemeNativeWindows11, CKTPSliderThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPSliderResourceTheme, CKTPSliderPaintManager)
IMPLEMENT_DYNAMIC(CKTPSliderThemeVisualStudio2015, CKTPSliderThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPSliderThemeVisualStudio2017, CKTPSliderThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPSliderThemeVisualStudio2019, CKTPSliderThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPSliderThemeVisualStudio2022, CKTPSliderThemeOffice2013)

using namespace ktp_parts_detail;

namespace {

// Whether the part shows hot or pressed.
BOOL SliderPartActive(const CKTPScrollBase* pScroll, int nPart) {
  return CKTPScrollBarPaintManager::GetHotPart(pScroll) == nPart ||
         CKTPScrollBarPaintManager::GetPressedPart(pScroll) == nPart;
}

BOOL SliderThumbActive(const CKTPScrollBase* pScroll) {
  // The track on either side of the thumb lights the thumb as well, since the track line has no
  // hot colour of its own.
  return SliderPartActive(pScroll, ScrollHitPageBefore) || SliderPartActive(pScroll, ScrollHitPageAfter) ||
         SliderPartActive(pScroll, ScrollHitThumb);
}

// Fills the part of rc inside rcWithin: a sign centred in a button too
// small for it stays in the button.
void FillSliderRect(CDC* pDC, const CRect& rc, const CRect& rcWithin, COLORREF clr) {
  // Insets that have crossed give an empty intersection, so the sign drops out instead of turning
  // inside out: at 96 DPI the minus in an 8-pixel button would run from 5 to 3, and nothing is
  // filled.
  CRect rcFill;
  if (rcFill.IntersectRect(rc, rcWithin) && clr != static_cast<COLORREF>(-1)) pDC->FillSolidRect(rcFill, clr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The flat look.

CKTPSliderThemeOffice2013::CKTPSliderThemeOffice2013(CKTPPaintManager* pPaintManager)
    : CKTPSliderPaintManager(pPaintManager) {}

void CKTPSliderThemeOffice2013::RefreshMetrics() {
  CKTPSliderPaintManager::RefreshMetrics();
  m_clrSlider.SetStandardValue(KTPIniColor(L"CommandBars.Slider", L"Slider", RGB(171, 171, 171)));
  m_clrScrollBar.SetStandardValue(KTPIniColor(L"CommandBars.Slider", L"ScrollBar", RGB(255, 255, 255)));
  m_clrHighlight.SetStandardValue(KTPIniColor(L"CommandBars.Slider", L"Highlight", RGB(62, 109, 181)));
}

void CKTPSliderThemeOffice2013::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr) return;
  const KTPScrollBarLayout& l = pScroll->GetLayout();
  if (l.vertical || l.sizeBox) return;
  const COLORREF clrNormal =
      pScroll->GetAppearance() == kAppearanceSlider ? m_clrSlider.GetColor() : m_clrScrollBar.GetColor();
  const COLORREF clrActive = m_clrHighlight;
  KTPScrollBarDrawRects rects;
  CalcHorzDrawRects(pScroll, &rects);
  CKTPDpi* pDpi = KTPDpiHelper();
  // One ScaleX value is the thickness of the level and the upright strokes, so the plus keeps
  // equal arms even if the two scales differ.
  const int cxBar = pDpi->ScaleX(2);

  // Minus in the first button.
  const CRect rcFirst(rects.firstArrow);
  const int yFirst = rcFirst.top + (rcFirst.Height() - cxBar) / 2;
  FillSliderRect(pDC, CRect(rcFirst.left + pDpi->ScaleX(5), yFirst, rcFirst.right - pDpi->ScaleX(5), yFirst + cxBar),
                 rcFirst, SliderPartActive(pScroll, ScrollHitFirstArrow) ? clrActive : clrNormal);

  // Plus in the second.
  const CRect rcSecond(rects.secondArrow);
  const COLORREF clrPlus = SliderPartActive(pScroll, ScrollHitSecondArrow) ? clrActive : clrNormal;
  const int ySecond = rcSecond.top + (rcSecond.Height() - cxBar) / 2;
  FillSliderRect(pDC,
                 CRect(rcSecond.left + pDpi->ScaleX(4), ySecond, rcSecond.right - pDpi->ScaleX(4), ySecond + cxBar),
                 rcSecond, clrPlus);
  const int xSecond = rcSecond.left + (rcSecond.Width() - cxBar) / 2;
  FillSliderRect(pDC,
                 CRect(xSecond, rcSecond.top + pDpi->ScaleY(4), xSecond + cxBar, rcSecond.bottom - pDpi->ScaleY(4)),
                 rcSecond, clrPlus);

  // The track line.
  const CRect rcTrack(rects.track);
  // For a track 17 pixels high at 96 DPI this is 17 / 2 - 1 = 7, so the line fills the row just
  // above the middle one.
  const int yTrack = rcTrack.top + rcTrack.Height() / 2 - pDpi->ScaleY(1);
  FillSliderRect(pDC, CRect(rcTrack.left, yTrack, rcTrack.right, yTrack + pDpi->ScaleY(1)), rcTrack, clrNormal);

  // The thumb.
  if (::IsRectEmpty(&rects.thumb)) return;
  // At 96 DPI a thumb of 20 by 20 is drawn 12 wide and 14 high; one 8 pixels wide or less shrinks
  // to nothing.
  CRect rcThumb(rects.thumb);
  rcThumb.left += pDpi->ScaleX(4);
  rcThumb.right -= pDpi->ScaleX(4);
  rcThumb.top += pDpi->ScaleY(2);
  rcThumb.bottom -= pDpi->ScaleY(4);
  FillSliderRect(pDC, rcThumb, CRect(rects.bar), SliderThumbActive(pScroll) ? clrActive : clrNormal);
}

CKTPSliderThemeNativeWindows10::CKTPSliderThemeNativeWindows10(CKTPPaintManager* pPaintManager)
    : CKTPSliderThemeOffice2013(pPaintManager) {}

CKTPSliderThemeNativeWindows11::CKTPSliderThemeNativeWindows11(CKTPPaintManager* pPaintManager)
    : CKTPSliderThemeOffice2013(pPaintManager) {}

// ---------------------------------------------------------------------------
// The bitmap look.

CKTPSliderResourceTheme::CKTPSliderResourceTheme(CKTPPaintManager* pPaintManager)
    : CKTPSliderPaintManager(pPaintManager) {}

void CKTPSliderResourceTheme::RefreshMetrics() {
  CKTPSliderPaintManager::RefreshMetrics();
  // SLIDERUP holds three states side by side in one image, so a third of it sizes a button.
  // Without the image the sizes the base has set stay in force.
  if (CKTPResourceImage* pUp = PartsStyleImage(L"SLIDERUP")) {
    const CSize sz = PartsImageCellSize(pUp, 3);
    m_cxHScroll = sz.cx;
    m_cyHScroll = sz.cy;
  }
  m_nFixedThumbLength = KTPDpiHelper()->ScaleX(11);
}

void CKTPSliderResourceTheme::DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) {
  if (pDC == nullptr || pScroll == nullptr || !PartsStyleLoaded()) return;
  const KTPScrollBarLayout& l = pScroll->GetLayout();
  if (l.vertical || l.sizeBox || ::IsRectEmpty(&l.barRect)) return;
  KTPScrollBarDrawRects rects;
  CalcHorzDrawRects(pScroll, &rects);
  const int nPressed = GetPressedPart(pScroll);
  const int nHot = GetHotPart(pScroll);
  const CRect rcBar(l.barRect);
  // The track, the ticks and the thumb share this line, which keeps them aligned whatever the
  // heights of their images.
  const int yMiddle = rcBar.top + rcBar.Height() / 2;

  // The track, between the buttons.
  CKTPResourceImage* pTrack = PartsStyleImage(L"SLIDERTRACK");
  // Without the track image the slider stays blank, buttons and thumb included; a missing tick
  // image costs just the ticks.
  if (pTrack == nullptr) return;
  const int cyTrack = PartsImageCellSize(pTrack, 1).cy;
  // The bottom is the top plus cyTrack, so an odd height survives the halving: 5 pixels about row
  // 10 run from 8 to 13.
  const CRect rcTrack(l.firstArrowEnd, yMiddle - cyTrack / 2, l.secondArrowStart, yMiddle - cyTrack / 2 + cyTrack);
  DrawPartsImage(pDC, pTrack, rcTrack, 0, 1, CRect(0, 0, 0, 0));

  // The ticks: at their values over the track less 6 pixels each side, or
  // one in the middle when there are none or the range is empty.
  if (CKTPResourceImage* pTick = PartsStyleImage(L"SLIDERTICK")) {
    const CSize szTick = PartsImageCellSize(pTick, 1);
    auto drawTick = [&](int x) {
      DrawPartsImage(pDC, pTick, PartsCentredRect(CPoint(x, yMiddle), szTick), 0, 1, CRect(0, 0, 0, 0));
    };
    // The interface is looked up at run time on the slider object; one that does not implement it
    // gives null and counts as having no ticks.
    const IKTPSliderTicks* pTicks = dynamic_cast<const IKTPSliderTicks*>(pScroll);
    const int nTicks = pTicks ? pTicks->GetTickCount() : 0;
    if (nTicks > 0 && l.minPos < l.maxPos) {
      CRect rcTicks(rcTrack);
      rcTicks.DeflateRect(KTPDpiHelper()->ScaleX(6), 0);
      const double cx = rcTicks.Width();
      // The subtraction is done in double because a very wide range could overflow an integer.
      const double span = static_cast<double>(l.maxPos) - l.minPos;
      for (int i = 0; i < nTicks; ++i) {
        // With a range of 0 to 200 and 100 pixels between the insets, a tick at 50 lands at 50 *
        // 100 / 200 = 25.
        const double x = (pTicks->GetTick(i) - l.minPos) * cx / span;
        // A tick outside the range is left out, not moved to the nearer end.
        if (!(x >= 0 && x <= cx)) continue;  // also skips a NaN
        drawTick(rcTicks.left + static_cast<int>(x));
      }
    } else {
      drawTick(rcTrack.CenterPoint().x);
    }
  }

  // The buttons.
  auto buttonState = [&](int nPart) { return nPressed == nPart ? 2 : nHot == nPart ? 1 : 0; };
  DrawPartsImage(pDC, PartsStyleImage(L"SLIDERUP"), CRect(rects.firstArrow), buttonState(ScrollHitFirstArrow), 3,
                 CRect(0, 0, 0, 0));
  DrawPartsImage(pDC, PartsStyleImage(L"SLIDERDOWN"), CRect(rects.secondArrow), buttonState(ScrollHitSecondArrow), 3,
                 CRect(0, 0, 0, 0));

  // The thumb.
  if (!rects.enabled || ::IsRectEmpty(&rects.thumb)) return;
  CKTPResourceImage* pThumb = PartsStyleImage(L"SLIDERTHUMB");
  int nState = 0;
  // The pressed face is kept for the thumb itself; pressing the track beside it gives the hot
  // face.
  if (nPressed == ScrollHitThumb)
    nState = 2;
  else if (nPressed == ScrollHitPageBefore || nPressed == ScrollHitPageAfter || nHot == ScrollHitPageBefore ||
           nHot == ScrollHitPageAfter || nHot == ScrollHitThumb)
    nState = 1;
  const CPoint ptThumb(CRect(rects.thumb).CenterPoint().x, yMiddle);
  // The thumb is drawn at its image's cell size, so rects.thumb decides where it stands but not
  // how large it looks.
  DrawPartsImage(pDC, pThumb, PartsCentredRect(ptThumb, PartsImageCellSize(pThumb, 3)), nState, 3, CRect(0, 0, 0, 0));
}

// The later development looks.
CKTPSliderThemeVisualStudio2015::CKTPSliderThemeVisualStudio2015(CKTPPaintManager* pPaintManager)
    : CKTPSliderThemeOffice2013(pPaintManager) {}
CKTPSliderThemeVisualStudio2017::CKTPSliderThemeVisualStudio2017(CKTPPaintManager* pPaintManager)
    : CKTPSliderThemeOffice2013(pPaintManager) {}
CKTPSliderThemeVisualStudio2019::CKTPSliderThemeVisualStudio2019(CKTPPaintManager* pPaintManager)
    : CKTPSliderThemeOffice2013(pPaintManager) {}
CKTPSliderThemeVisualStudio2022::CKTPSliderThemeVisualStudio2022(CKTPPaintManager* pPaintManager)
    : CKTPSliderThemeOffice2013(pPaintManager) {}

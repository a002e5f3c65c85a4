/*
 * Paints a progress bar either from three flat colours or from a style's track and chunk images.
 * Both painters take the rectangle from the control, draw the background, step inside its edge and
 * ask ProgressFillOf how many pixels to fill. The flat painter loads its colours in its
 * constructor and again at each RefreshMetrics; the bitmap painter looks its images up at every
 * draw, so it keeps no image pointers.
 */
#include "toolkit/themes/parts/KTPProgressThemes.h"

#include <algorithm>

#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/parts/KTPPartsStyle.h"

IMPLEMENT_DYNAMIC(CKTPProgressThemeOffice2013, CKTPProgressPaintManager)
IMPLEMENT_DYNAMIC(CKTPProgressThemeNativeWindows10, CKTPProgressThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPProgressThemeNativeWindows11, CKTPProgressThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPProgressResourceTheme, CKTPProgressPaintManager)
IMPLEMENT_DYNAMIC(CKTPProgressThemeVisualStudio2015, CKTPProgressThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPProgressThemeVisualStudio2017, CKTPProgressThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPProgressThemeVisualStudio2019, CKTPProgressThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPProgressThemeVisualStudio2022, CKTPProgressThemeOffice2013)

using namespace ktp_parts_detail;

namespace {

// How far the position fills an inside nInnerWidth wide.
int ProgressFillOf(CKTPProgressBase* pProgress, int nInnerWidth) {
  // Range and position are read afresh at each draw, and both painters come through here, so the
  // same control fills equally far in either for the same inside width.
  int nLower = 0, nUpper = 0;
  pProgress->GetRange(nLower, nUpper);
  return KTPProgressFillWidth(nInnerWidth, nLower, nUpper, pProgress->GetPos());
}

// The chunk image's end piece: its last four pixels.
constexpr int kChunkEnd = 4;

}  // namespace

CKTPProgressThemeOffice2013::CKTPProgressThemeOffice2013(CKTPPaintManager* pPaintManager)
    : CKTPProgressPaintManager(pPaintManager) {
  // Virtual calls do not reach derived classes during construction, and the qualified name makes
  // that plain. It gives the colours their values before the first draw, for the derived looks
  // too.
  CKTPProgressThemeOffice2013::RefreshMetrics();
}

void CKTPProgressThemeOffice2013::RefreshMetrics() {
  CKTPProgressPaintManager::RefreshMetrics();
  m_clrBorder.SetStandardValue(KTPIniColor(L"Controls.ProgressBar", L"Border", RGB(188, 188, 188)));
  m_clrBar.SetStandardValue(KTPIniColor(L"Controls.ProgressBar", L"Bar", RGB(6, 176, 37)));
  m_clrBack.SetStandardValue(KTPIniColor(L"Controls.ProgressBar", L"Back", RGB(230, 230, 230)));
}

void CKTPProgressThemeOffice2013::DrawProgress(CDC* pDC, CKTPProgressBase* pProgress) {
  if (pDC == nullptr || pProgress == nullptr) return;
  CRect rc;
  pProgress->GetProgressRect(rc);
  if (rc.IsRectEmpty()) return;
  // A colour of -1 leaves its part out: background, frame and bar are each tested separately.
  if (m_clrBack.GetColor() != static_cast<COLORREF>(-1)) pDC->FillSolidRect(rc, m_clrBack);
  if (m_clrBorder.GetColor() != static_cast<COLORREF>(-1)) pDC->Draw3dRect(rc, m_clrBorder, m_clrBorder);
  CRect rcInner(rc);
  // One pixel is for the frame and one stays as a gap in the background colour. A control of 104 x
  // 12 leaves 100 x 8 for the bar; these two pixels are not scaled with the DPI.
  rcInner.DeflateRect(2, 2);
  if (rcInner.Width() < 2 || rcInner.Height() <= 0) return;
  const int cxFill = ProgressFillOf(pProgress, rcInner.Width());
  if (cxFill > 0 && m_clrBar.GetColor() != static_cast<COLORREF>(-1))
    pDC->FillSolidRect(rcInner.left, rcInner.top, cxFill, rcInner.Height(), m_clrBar);
}

CKTPProgressThemeNativeWindows10::CKTPProgressThemeNativeWindows10(CKTPPaintManager* pPaintManager)
    : CKTPProgressThemeOffice2013(pPaintManager) {}

CKTPProgressThemeNativeWindows11::CKTPProgressThemeNativeWindows11(CKTPPaintManager* pPaintManager)
    : CKTPProgressThemeOffice2013(pPaintManager) {}

CKTPProgressResourceTheme::CKTPProgressResourceTheme(CKTPPaintManager* pPaintManager)
    : CKTPProgressPaintManager(pPaintManager) {
  // Scaled from 96 DPI, so 18 at 144 DPI. DrawProgress does not use it; it draws in the rectangle
  // the control reports.
  m_cyProgress = KTPDpiHelper()->ScaleY(12);
}

void CKTPProgressResourceTheme::DrawProgress(CDC* pDC, CKTPProgressBase* pProgress) {
  if (pDC == nullptr || pProgress == nullptr) return;
  CKTPResourceImage* pTrack = PartsStyleImage(L"PROGRESSTRACK");
  // The track is required: without it the chunk is not drawn either.
  if (pTrack == nullptr) return;
  CRect rc;
  pProgress->GetProgressRect(rc);
  DrawPartsImage(pDC, pTrack, rc, 0, 1, CRect(2, 2, 2, 2));

  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rcInner(rc);
  rcInner.DeflateRect(pDpi->ScaleX(2), pDpi->ScaleY(2));
  if (rcInner.IsRectEmpty()) return;
  const int cxFill = ProgressFillOf(pProgress, rcInner.Width());
  CKTPResourceImage* pChunk = PartsStyleImage(L"PROGRESSCHUNK");
  // An empty bar has no end either: nothing of the chunk shows at all.
  if (pChunk == nullptr || cxFill <= 0) return;
  const CRect rcSource = pChunk->GetSource(0, 1);
  // The image must be wider than its end piece, or no column would be left for the body.
  if (rcSource.Width() <= kChunkEnd) return;

  // The body, its right end kept when the bar is shorter than it.
  CRect rcBody(rcSource.left, rcSource.top, rcSource.right - kChunkEnd, rcSource.bottom);
  // A short bar shows the right part of the body at its natural scale; a longer one stretches the
  // whole body. With a chunk 20 wide the body is columns 0 to 16: at 96 DPI a fill of 10 takes
  // columns 6 to 16, and at 144 DPI a fill of 12 unscales to 8 and takes 8 to 16. The max keeps
  // one source column when a tiny fill unscales to 0.
  if (cxFill < pDpi->ScaleX(rcBody.Width())) rcBody.left = rcBody.right - std::max(1, pDpi->UnscaleX(cxFill));
  pChunk->DrawImage(pDC, CRect(rcInner.left, rcInner.top, rcInner.left + cxFill, rcInner.bottom), rcBody,
                    CRect(2, 2, 2, 2), kPartsMagenta);

  // The end piece after a bar that stops short of the track's end.
  if (rcInner.left + cxFill >= rcInner.right - pDpi->ScaleX(1)) return;
  // The end piece is cut off at the track's end, not squeezed: a fill of 98 leaves 2 pixels, so
  // only its first 2 columns are drawn, while a fill of 50 shows all 4. The source width is held
  // between 1 and 4, so that rounding can neither empty it nor run past the image.
  const int cxEnd = std::min(rcInner.Width() - cxFill, pDpi->ScaleX(kChunkEnd));
  const int cxEndSource = std::min(kChunkEnd, std::max(1, pDpi->UnscaleX(cxEnd)));
  const CRect rcEnd(rcSource.right - kChunkEnd, rcSource.top, rcSource.right - kChunkEnd + cxEndSource,
                    rcSource.bottom);
  pChunk->DrawImage(pDC, CRect(rcInner.left + cxFill, rcInner.top, rcInner.left + cxFill + cxEnd, rcInner.bottom),
                    rcEnd, CRect(0, 2, 0, 2), kPartsMagenta);
}

// The later development looks.
CKTPProgressThemeVisualStudio2015::CKTPProgressThemeVisualStudio2015(CKTPPaintManager* pPaintManager)
    : CKTPProgressThemeOffice2013(pPaintManager) {}
// The parent's constructor has already loaded the colours, so these have nothing to do themselves.
CKTPProgressThemeVisualStudio2017::CKTPProgressThemeVisualStudio2017(CKTPPaintManager* pPaintManager)
    : CKTPProgressThemeOffice2013(pPaintManager) {}
CKTPProgressThemeVisualStudio2019::CKTPProgressThemeVisualStudio2019(CKTPPaintManager* pPaintManager)
    : CKTPProgressThemeOffice2013(pPaintManager) {}
CKTPProgressThemeVisualStudio2022::CKTPProgressThemeVisualStudio2022(CKTPPaintManager* pPaintManager)
    : CKTPProgressThemeOffice2013(pPaintManager) {}

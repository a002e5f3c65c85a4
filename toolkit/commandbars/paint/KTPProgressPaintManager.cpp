#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"

#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPProgressPaintManager, CObject)

CKTPProgressPaintManager::CKTPProgressPaintManager(CKTPPaintManager* pPaintManager)
    : m_cyProgress(KTPDpiHelper()->ScaleY(16)), m_pPaintManager(pPaintManager) {}

CKTPProgressPaintManager::~CKTPProgressPaintManager() = default;

int KTPProgressFillWidth(int nInnerWidth, int nLower, int nUpper, int nPos) {
  // An empty or reversed range, or no room inside the frame, fills nothing;
  // a position outside the range fills nothing or the whole inside, never
  // more. 64-bit arithmetic: the range may span the whole int.
  if (nInnerWidth <= 0 || nUpper <= nLower) return 0;
  if (nPos <= nLower) return 0;
  if (nPos >= nUpper) return nInnerWidth;
  const long long nSpan = static_cast<long long>(nUpper) - nLower;
  const long long nDone = static_cast<long long>(nPos) - nLower;
  return static_cast<int>(static_cast<long long>(nInnerWidth) * nDone / nSpan);
}

void CKTPProgressPaintManager::DrawProgress(CDC* pDC, CKTPProgressBase* pProgress) {
  if (!pDC || !pProgress) return;
  CRect rc;
  pProgress->GetProgressRect(rc);
  int nLower = 0, nUpper = 0;
  pProgress->GetRange(nLower, nUpper);

  pDC->FillSolidRect(rc, KTPGetColor(COLOR_BTNFACE));
  const COLORREF clrFrame = KTPGetColor(COLOR_BTNSHADOW);
  pDC->Draw3dRect(rc, clrFrame, clrFrame);

  CRect rcInner(rc);
  rcInner.DeflateRect(2, 2);
  if (rcInner.Width() < 2 || rcInner.Height() <= 0) return;
  const int cxFill = KTPProgressFillWidth(rcInner.Width(), nLower, nUpper, pProgress->GetPos());
  if (cxFill <= 0) return;
  pDC->FillSolidRect(rcInner.left, rcInner.top, cxFill, rcInner.Height(), KTPGetColor(COLOR_HIGHLIGHT));
}

void CKTPProgressPaintManager::RefreshMetrics() {}

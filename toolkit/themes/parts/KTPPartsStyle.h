#pragma once
// What the bitmap part painters share: their images come from the style
// loaded into the process-wide resource-image store, and without a style
// (no INI text) they draw nothing. Every image is optional: a missing one
// leaves its area as it was. Images without alpha take magenta as their
// transparent colour.

#include <windows.h>

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"

namespace ktp_parts_detail {

constexpr COLORREF kPartsMagenta = RGB(255, 0, 255);

inline BOOL PartsStyleLoaded() { return KTPResourceImages()->IsValid(); }

// The style's image of that name; null without a style or without the image.
inline CKTPResourceImage* PartsStyleImage(LPCWSTR lpszName) {
  return PartsStyleLoaded() ? KTPResourceImages()->LoadFile(lpszName) : nullptr;
}

// State nState of nCount stacked states of the image, nine-grid stretched
// over rcDest with the sizing margins, magenta transparent. Nothing for a
// null image or an empty destination.
inline void DrawPartsImage(CDC* pDC, CKTPResourceImage* pImage, const CRect& rcDest, int nState, int nCount,
                           const CRect& rcMargins) {
  if (pDC == nullptr || pImage == nullptr || rcDest.IsRectEmpty()) return;
  pImage->DrawImage(pDC, rcDest, pImage->GetSource(nState, nCount), rcMargins, kPartsMagenta);
}

// The size a state cell of the image is drawn at: its 96-DPI size scaled.
inline CSize PartsImageCellSize(CKTPResourceImage* pImage, int nCount) {
  if (pImage == nullptr || nCount < 1) return CSize(0, 0);
  const CRect rc = pImage->GetSource(0, nCount);
  return KTPDpiHelper()->ScaleSize(rc.Size());
}

// A rectangle of size sz centred on pt.
inline CRect PartsCentredRect(CPoint pt, CSize sz) {
  return CRect(CPoint(pt.x - sz.cx / 2, pt.y - sz.cy / 2), sz);
}

}  // namespace ktp_parts_detail

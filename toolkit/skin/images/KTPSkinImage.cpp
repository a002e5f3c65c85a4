#include "toolkit/skin/images/KTPSkinImage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/images/KTPSkinImageServices.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"

namespace {

// Every pixel of a bitmap as top-down 32-bit words (blue, green, red, alpha
// from the low byte up), whatever the bitmap's own format.
bool ReadTopDownPixels(HBITMAP hBitmap, int nWidth, int nHeight, std::vector<DWORD>& pixels) {
  if (!hBitmap || nWidth <= 0 || nHeight <= 0) return false;
  BITMAPINFO info = CKTPImageManager::Make32BPPInfo(nWidth, -nHeight);
  try {
    pixels.assign(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  HDC hScreen = ::GetDC(nullptr);
  if (!hScreen) return false;
  const int nRows = ::GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(nHeight), pixels.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hScreen);
  return nRows == nHeight;
}

// The stretch mode of a target for the duration of one draw.
class CStretchModeScope {
 public:
  CStretchModeScope(CDC* pDC, int nMode) : m_pDC(pDC), m_nOld(pDC->SetStretchBltMode(nMode)) {
    // Halftone stretching needs the brush origin reset; the caller's comes back.
    if (nMode == HALFTONE) m_bOrigin = ::SetBrushOrgEx(pDC->m_hDC, 0, 0, &m_ptOldOrg) != FALSE;
  }
  ~CStretchModeScope() {
    if (m_nOld) m_pDC->SetStretchBltMode(m_nOld);
    if (m_bOrigin) ::SetBrushOrgEx(m_pDC->m_hDC, m_ptOldOrg.x, m_ptOldOrg.y, nullptr);
  }
  CStretchModeScope(const CStretchModeScope&) = delete;
  CStretchModeScope& operator=(const CStretchModeScope&) = delete;

 private:
  CDC* m_pDC;
  int m_nOld;
  POINT m_ptOldOrg{};
  bool m_bOrigin = false;
};

// A bitmap compatible with a target, deleted with the scope.
class CScopedBitmap {
 public:
  explicit CScopedBitmap(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}
  ~CScopedBitmap() {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
  }
  CScopedBitmap(const CScopedBitmap&) = delete;
  CScopedBitmap& operator=(const CScopedBitmap&) = delete;
  HBITMAP Get() const { return m_hBitmap; }
  void Reset(HBITMAP hBitmap) {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = hBitmap;
  }

 private:
  HBITMAP m_hBitmap;
};

// Switches a right-to-left target to left to right for one draw, turning
// the destination into the rectangle it covered on the device.
class CLeftToRightScope {
 public:
  CLeftToRightScope(CDC* pDC, CRect& rcDest) : m_pDC(pDC), m_dwLayout(CKTPDrawHelpers::GetLayout(pDC)) {
    if (!(m_dwLayout & LAYOUT_RTL)) return;
    // The device columns of the first and the last logical column.
    POINT pts[2] = {{rcDest.left, rcDest.top}, {rcDest.right - 1, rcDest.bottom}};
    pDC->LPtoDP(pts, 2);
    CKTPDrawHelpers::SetContextRTL(pDC, 0);
    POINT device[2] = {{std::min(pts[0].x, pts[1].x), pts[0].y}, {std::max(pts[0].x, pts[1].x) + 1, pts[1].y}};
    pDC->DPtoLP(device, 2);
    rcDest.SetRect(device[0].x, device[0].y, device[1].x, device[1].y);
  }
  ~CLeftToRightScope() {
    if (m_dwLayout & LAYOUT_RTL) CKTPDrawHelpers::SetContextRTL(m_pDC, m_dwLayout);
  }
  CLeftToRightScope(const CLeftToRightScope&) = delete;
  CLeftToRightScope& operator=(const CLeftToRightScope&) = delete;
  BOOL WasRightToLeft() const { return (m_dwLayout & LAYOUT_RTL) != 0; }

 private:
  CDC* m_pDC;
  DWORD m_dwLayout;
};

bool HasNegativeMargin(const CRect& m) { return m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0; }

// The toolkit objects and system functions a draw uses, made or bound before
// an image takes its lock, so that under it they are only read (making or
// binding one the first time takes a creation lock).
void MakeDrawingServices() {
  KTPImageManager();
  KTPDrawHelpers();
  KTPSystemVersion();
  CKTPDrawHelpers::SetContextRTL(static_cast<HDC>(nullptr), 0);  // binds the layout function; sets nothing
}

}  // namespace

CKTPSkinImage::CKTPSkinImage() = default;

CKTPSkinImage::~CKTPSkinImage() { Clear(); }

void CKTPSkinImage::Clear() {
  ReleaseMirror();
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_bAlpha = FALSE;
  m_bFiltered = FALSE;
  m_bSolidRectsCreated = FALSE;
  m_nWidth = m_nHeight = 0;
  m_arrSolidRects.RemoveAll();
}

BOOL CKTPSkinImage::TakeBitmap(HBITMAP hBitmap, BOOL bAlpha, BOOL bFailEmptyCopy) {
  if (bAlpha) {
    if (KTPSkinImageServices::PreMultiplyImages()) {
      int nAlpha = 0;
      LPBYTE pBits = nullptr;
      HBITMAP hCopy = CKTPImageManager::PreMultiplyAlphaBitmap(hBitmap, &nAlpha, &pBits);
      ::DeleteObject(hBitmap);
      if (!hCopy) return !bFailEmptyCopy;
      m_hBitmap = hCopy;
      // A strip whose pixels are all opaque needs no blending.
      m_bAlpha = nAlpha != 0;
      BITMAP bm{};
      if (!m_bAlpha && pBits && pBits[3] == 0 && ::GetObjectW(hCopy, sizeof(bm), &bm) == sizeof(bm)) {
        // Without real alpha and a transparent first pixel, every pixel is
        // transparent: an image that draws nothing, not an opaque one in the
        // colours its transparent pixels happen to hold.
        std::memset(pBits, 0, static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(bm.bmHeight));
        m_bAlpha = TRUE;
      }
    } else {
      m_hBitmap = hBitmap;
      m_bAlpha = TRUE;
    }
  } else {
    m_hBitmap = hBitmap;
  }
  BITMAP bm{};
  if (::GetObjectW(m_hBitmap, sizeof(bm), &bm) == sizeof(bm)) {
    m_nWidth = std::max(0L, bm.bmWidth);
    m_nHeight = std::max(0L, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
  }
  return m_hBitmap != nullptr;
}

BOOL CKTPSkinImage::LoadFromResource(HMODULE hModule, LPCWSTR lpszResourceName) {
  Clear();
  if (!hModule || !lpszResourceName) return FALSE;
  BOOL bAlpha = FALSE;
  HBITMAP hBitmap = KTPSkinLoadBitmapResource(hModule, lpszResourceName, &bAlpha);
  if (!hBitmap) return FALSE;
  return TakeBitmap(hBitmap, bAlpha, TRUE);
}

BOOL CKTPSkinImage::LoadFromFile(LPCWSTR lpszFileName) {
  Clear();
  if (!lpszFileName) return FALSE;
  BOOL bAlpha = FALSE;
  HBITMAP hBitmap = CKTPImageManager::LoadImageFromFile(lpszFileName, &bAlpha);
  if (!hBitmap) return FALSE;
  // A file whose premultiplied copy fails stays an empty image that draws
  // nothing, so that the cache does not read the file again at every draw.
  return TakeBitmap(hBitmap, bAlpha, FALSE);
}

CRect CKTPSkinImage::GetFrameRect(int nWidth, int nHeight, int nImageCount, BOOL bHorizontalLayout, int nState) {
  if (nWidth <= 0 || nHeight <= 0) return CRect(0, 0, 0, 0);
  const int nCount = std::max(1, nImageCount);
  const int nFrame = nState >= 1 && nState <= nCount ? nState - 1 : 0;
  if (bHorizontalLayout) {
    const int cx = nWidth / nCount;
    if (cx <= 0) return CRect(0, 0, 0, 0);
    return CRect(nFrame * cx, 0, nFrame * cx + cx, nHeight);
  }
  const int cy = nHeight / nCount;
  if (cy <= 0) return CRect(0, 0, 0, 0);
  return CRect(0, nFrame * cy, nWidth, nFrame * cy + cy);
}

// ---- the solid-rectangle scan -------------------------------------------------------

BOOL CKTPSkinImage::CheckSolidRect(const DWORD* pBits, const CRect& rc, int nWidth, int nHeight,
                                   SOLIDRECT& solidRect) const {
  if (!pBits || rc.IsRectEmpty() || rc.left < 0 || rc.top < 0 || rc.right > nWidth || rc.bottom > nHeight) return FALSE;
  const DWORD dwFirst = pBits[static_cast<size_t>(rc.top) * nWidth + rc.left];
  for (int x = rc.left; x < rc.right; ++x)
    for (int y = rc.top; y < rc.bottom; ++y)
      if (pBits[static_cast<size_t>(y) * nWidth + x] != dwFirst) return FALSE;
  const BYTE b = static_cast<BYTE>(dwFirst), g = static_cast<BYTE>(dwFirst >> 8), r = static_cast<BYTE>(dwFirst >> 16);
  solidRect.rc = rc;
  solidRect.clr = RGB(r, g, b) | (m_bAlpha ? (dwFirst & 0xFF000000u) : 0u);
  return TRUE;
}

INT_PTR CKTPSkinImage::GetSolidRectCount() const {
  CKTPLockGuard guard(m_csDraw);
  return m_arrSolidRects.GetSize();
}

void CKTPSkinImage::CreateSolidRectArray(int nImageCount, BOOL bHorizontalLayout, const CRect& rcSizingMargins) {
  // The scan reads the bitmap that a draw on another thread may be filtering
  // or have selected, and fills the array that draws read.
  CKTPLockGuard guard(m_csDraw);
  // The areas are found in the bitmap as loaded, not once it has been
  // filtered (the image itself is never mirrored: its mirror is a copy).
  if (!m_hBitmap || nImageCount < 1 || m_bSolidRectsCreated || m_bFiltered) return;
  m_bSolidRectsCreated = TRUE;
  if (nImageCount > 1 && bHorizontalLayout) return;
  m_arrSolidRects.RemoveAll();
  const int nPartHeight = m_nHeight / nImageCount;
  const CRect& m = rcSizingMargins;
  // A strip with more frames than rows has no frame to scan.
  if (nPartHeight <= 0) return;
  if (m.left == 0 && m.top == 0 && m.right == 0 && m.bottom == 0) return;
  if (HasNegativeMargin(m)) return;
  std::vector<DWORD> pixels;
  if (!ReadTopDownPixels(m_hBitmap, m_nWidth, m_nHeight, pixels)) return;

  const int nWidth = m_nWidth;
  const int nHeight = m_nHeight;
  CKTPCriticalSection cs;
  platform::ParallelFor(0, static_cast<INT_PTR>(nImageCount), [&](INT_PTR i) {
    const int top = static_cast<int>(i) * nPartHeight;
    const int bottom = top + nPartHeight;
    const CRect rects[5] = {
        CRect(0, top + m.top, m.left, bottom - m.bottom),                 // left edge
        CRect(m.left, top, nWidth - m.right, top + m.top),                // top edge
        CRect(nWidth - m.right, top + m.top, nWidth, bottom - m.bottom),  // right edge
        CRect(m.left, bottom - m.bottom, nWidth - m.right, bottom),       // bottom edge
        CRect(m.left, top + m.top, nWidth - m.right, bottom - m.bottom),  // centre
    };
    for (const CRect& rc : rects) {
      SOLIDRECT solid{};
      if (!CheckSolidRect(pixels.data(), rc, nWidth, nHeight, solid)) continue;
      CKTPLockGuard guard(cs);
      m_arrSolidRects.Add(solid);
    }
  });
}

BOOL CKTPSkinImage::FindSolidRect(const CRect& rcSrc, SOLIDRECT& solidRect) const {
  for (INT_PTR i = 0; i < m_arrSolidRects.GetSize(); ++i) {
    const SOLIDRECT& candidate = m_arrSolidRects[i];
    CRect rcIntersect;
    if (rcIntersect.IntersectRect(&candidate.rc, &rcSrc) && rcIntersect == rcSrc) {
      solidRect = candidate;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CKTPSkinImage::DrawSolidRect(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, COLORREF clrTransparent) const {
  SOLIDRECT solid{};
  if (!FindSolidRect(rcSrc, solid)) return FALSE;
  COLORREF clr = solid.clr & 0xFFFFFF;
  if (clr != clrTransparent && m_pDrawFilters) m_pDrawFilters->Apply(clr);
  const CRect rc = PlaceInTarget(rcDest);
  if (!m_bAlpha) {
    if (clr != clrTransparent) KTPSkinFillSolidRect(pDC->m_hDC, rc.left, rc.top, rc.Width(), rc.Height(), clr);
    return TRUE;
  }
  if (solid.clr == 0) return TRUE;  // fully transparent black: nothing to draw
  if ((solid.clr >> 24) == 0xFF) {
    KTPSkinFillSolidRect(pDC->m_hDC, rc.left, rc.top, rc.Width(), rc.Height(), clr);
    return TRUE;
  }
  return FALSE;
}

// ---- colour filtering --------------------------------------------------------------

void CKTPSkinImage::FilterImage(COLORREF clrSkip) {
  if (!m_hBitmap || m_bFiltered) return;
  m_bFiltered = TRUE;
  const KTPSkinImageServices::CColorFilters* pFilters = m_pDrawFilters;
  if (!pFilters || !pFilters->Exist()) return;
  // A mirror made before would show the unfiltered pixels (the draws filter
  // before they mirror, so there is none).
  ReleaseMirror();

  // The filtered pixels go into a new 32-bit DIB section; the old bitmap is
  // released whatever happens, so a failure leaves an image that draws
  // nothing rather than one that draws unfiltered.
  std::vector<DWORD> pixels;
  const bool bRead = ReadTopDownPixels(m_hBitmap, m_nWidth, m_nHeight, pixels);
  ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  if (!bRead) return;
  LPBYTE pBits = nullptr;
  HBITMAP hFiltered = CKTPImageManager::Create32BPPDIBSection(nullptr, m_nWidth, -m_nHeight, &pBits);
  if (!hFiltered || !pBits) {
    if (hFiltered) ::DeleteObject(hFiltered);
    return;
  }
  platform::ParallelFor(
      0, static_cast<INT_PTR>(pixels.size()),
      [&](INT_PTR i) {
        DWORD& px = pixels[static_cast<size_t>(i)];
        COLORREF clr = RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
        if (clr == clrSkip) return;
        pFilters->Apply(clr);
        px = (px & 0xFF000000u) | (static_cast<DWORD>(GetRValue(clr)) << 16) |
             (static_cast<DWORD>(GetGValue(clr)) << 8) | GetBValue(clr);
      },
      16384);
  std::memcpy(pBits, pixels.data(), pixels.size() * sizeof(DWORD));
  m_hBitmap = hFiltered;
}

// ---- drawing -------------------------------------------------------------------------

BOOL CKTPSkinImage::IsSourceInside(const CRect& rcSrc) const {
  return rcSrc.left >= 0 && rcSrc.top >= 0 && rcSrc.right <= m_nWidth && rcSrc.bottom <= m_nHeight &&
         rcSrc.left <= rcSrc.right && rcSrc.top <= rcSrc.bottom;
}

CKTPSkinImage::BANDS CKTPSkinImage::CalcBands(const CSize& szDest, const CSize& szSrc, const CRect& m,
                                              int nSizingType) {
  BANDS bands{m.top, m.bottom, m.left, m.right, nSizingType == SIZINGTYPE_TILE ? TILE_VERT | TILE_HORZ : 0};
  const int nMarginsY = m.top + m.bottom;
  if (szDest.cy <= nMarginsY || szSrc.cy == nMarginsY) {
    // No room for the corners at their size: they share the height in the
    // margins' proportion (no margins: no bands).
    bands.nTop = nMarginsY > 0 ? ::MulDiv(szDest.cy, m.top, nMarginsY) : 0;
    bands.nBottom = nMarginsY > 0 ? szDest.cy - bands.nTop : 0;
    if (bands.nBottom > 0 && (bands.nBottom & 1) != (m.bottom & 1)) ++bands.nBottom;
    if (nSizingType == SIZINGTYPE_TILE) bands.nTileFlags = TILE_HORZ;
  }
  const int nMarginsX = m.left + m.right;
  if (szDest.cx <= nMarginsX || szSrc.cx == nMarginsX) {
    bands.nLeft = nMarginsX > 0 ? ::MulDiv(szDest.cx, m.left, nMarginsX) : 0;
    bands.nRight = nMarginsX > 0 ? szDest.cx - bands.nLeft : 0;
    if (bands.nTileFlags) bands.nTileFlags &= ~TILE_HORZ;
  }
  return bands;
}

void CKTPSkinImage::CalcPieces(const CRect& d, const CRect& s, const CRect& m, const BANDS& b, CRect* pSrc,
                               CRect* pDest) {
  pSrc[0].SetRect(s.left, s.top, s.left + m.left, s.top + m.top);
  pDest[0].SetRect(d.left, d.top, d.left + b.nLeft, d.top + b.nTop);
  pSrc[1].SetRect(s.left + m.left, s.top, s.right - m.right, s.top + m.top);
  pDest[1].SetRect(d.left + b.nLeft, d.top, d.right - b.nRight, d.top + b.nTop);
  pSrc[2].SetRect(s.right - m.right, s.top, s.right, s.top + m.top);
  pDest[2].SetRect(d.right - b.nRight, d.top, d.right, d.top + b.nTop);
  pSrc[3].SetRect(s.left, s.top + m.top, s.left + m.left, s.bottom - m.bottom);
  pDest[3].SetRect(d.left, d.top + b.nTop, d.left + b.nLeft, d.bottom - b.nBottom);
  pSrc[4].SetRect(s.left + m.left, s.top + m.top, s.right - m.right, s.bottom - m.bottom);
  pDest[4].SetRect(d.left + b.nLeft, d.top + b.nTop, d.right - b.nRight, d.bottom - b.nBottom);
  pSrc[5].SetRect(s.right - m.right, s.top + m.top, s.right, s.bottom - m.bottom);
  pDest[5].SetRect(d.right - b.nRight, d.top + b.nTop, d.right, d.bottom - b.nBottom);
  pSrc[6].SetRect(s.left, s.bottom - m.bottom, s.left + m.left, s.bottom);
  pDest[6].SetRect(d.left, d.bottom - b.nBottom, d.left + b.nLeft, d.bottom);
  pSrc[7].SetRect(s.left + m.left, s.bottom - m.bottom, s.right - m.right, s.bottom);
  pDest[7].SetRect(d.left + b.nLeft, d.bottom - b.nBottom, d.right - b.nRight, d.bottom);
  pSrc[8].SetRect(s.right - m.right, s.bottom - m.bottom, s.right, s.bottom);
  pDest[8].SetRect(d.right - b.nRight, d.bottom - b.nBottom, d.right, d.bottom);
}

void CKTPSkinImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                              COLORREF clrTransparent, int nSizingType, BOOL bBorderOnly, BOOL bMirrorImage) {
  if (!pDC || !pDC->m_hDC) return;
  const CRect& m = rcSizingMargins;
  if (HasNegativeMargin(m) || rcSrc.Height() < m.top + m.bottom || rcSrc.Width() < m.left + m.right) return;
  if (rcSrc.IsRectEmpty()) return;

  // Everything from outside the image, before its lock.
  const KTPSkinImageServices::CColorFilters filters;
  MakeDrawingServices();
  // A right-to-left target is drawn left to right on the rectangle it
  // mirrors to, and the image is mirrored here when it may be: how the
  // system's blits treat mirrored contexts then does not matter.
  CRect rcTarget = rcDest;
  CLeftToRightScope leftToRight(pDC, rcTarget);

  CKTPLockGuard guard(m_csDraw);
  // A frame that does not lie inside the bitmap (a count or a state the
  // strip does not have) draws nothing rather than reading beyond it.
  if (!m_hBitmap || !IsSourceInside(rcSrc)) return;
  m_bDrawMirrored = leftToRight.WasRightToLeft() && bMirrorImage;
  m_pDrawFilters = &filters;
  struct CDrawEnd {
    CKTPSkinImage* pImage;
    ~CDrawEnd() {
      pImage->m_bDrawMirrored = FALSE;
      pImage->m_pDrawFilters = nullptr;
      pImage->m_nFlipAxis = kNoFlip;
    }
  } drawEnd{this};

  if (!DrawSolidRect(pDC, rcTarget, rcSrc, clrTransparent)) {
    if (clrTransparent == kKTPSkinNoColor || m_bAlpha) {
      DrawImagePart(pDC, rcTarget, rcSrc, m, clrTransparent, nSizingType, bBorderOnly);
    } else {
      // Key-coloured pixels must escape the colour filters, so the first
      // keyed draw filters with its key colour skipped.
      FilterImage(clrTransparent);
      DrawKeyed(pDC, rcTarget, rcSrc, m, clrTransparent, nSizingType, bBorderOnly);
    }
  }
}

void CKTPSkinImage::DrawKeyed(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& m,
                              COLORREF clrTransparent, int nSizingType, BOOL bBorderOnly) {
  if (!m_hBitmap || rcDest.IsRectEmpty()) return;
  const int cx = rcDest.Width(), cy = rcDest.Height();
  // A buffer without an alpha byte: the copy compares whole pixels with the
  // key colour, and pixels copied from a 32-bit image would otherwise carry
  // their alpha byte into the comparison.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cx;
  info.bmiHeader.biHeight = cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  CScopedBitmap buffer(::CreateDIBSection(pDC->m_hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
  if (!buffer.Get()) return;
  CKTPCompatibleDC bufferDC(pDC, buffer.Get());
  if (!bufferDC.m_hDC) return;
  CKTPDrawHelpers::SetContextRTL(&bufferDC, 0);
  KTPSkinFillSolidRect(bufferDC.m_hDC, 0, 0, cx, cy, clrTransparent);
  DrawImagePart(&bufferDC, CRect(0, 0, cx, cy), rcSrc, m, clrTransparent, nSizingType, bBorderOnly);
  KTPImageManager()->TransparentBlt(pDC->m_hDC, rcDest, bufferDC.m_hDC, CRect(0, 0, cx, cy), clrTransparent);
}

void CKTPSkinImage::ReleaseMirror() {
  if (m_hMirrored) ::DeleteObject(m_hMirrored);
  m_hMirrored = nullptr;
}

HBITMAP CKTPSkinImage::SourceBitmap(BOOL bMirrored) {
  if (!bMirrored || m_hMirrored || !m_hBitmap) return bMirrored ? m_hMirrored : m_hBitmap;
  // The mirror is kept beside the image rather than made in its place, so
  // that draws of either direction find theirs. It is made from a 32-bit
  // copy: a device bitmap or one of fewer bits is first drawn into one.
  HBITMAP hSource = m_hBitmap;
  CScopedBitmap converted(nullptr);
  BITMAP bm{};
  if (::GetObjectW(m_hBitmap, sizeof(bm), &bm) != sizeof(bm)) return nullptr;
  if (bm.bmBitsPixel != 32) {
    HBITMAP hCopy = CKTPImageManager::Create32BPPDIBSection(nullptr, m_nWidth, m_nHeight);
    if (!hCopy) return nullptr;
    converted.Reset(hCopy);
    CKTPCompatibleDC from(nullptr, m_hBitmap);
    CKTPCompatibleDC to(nullptr, hCopy);
    if (!from.m_hDC || !to.m_hDC || !to.BitBlt(0, 0, m_nWidth, m_nHeight, &from, 0, 0, SRCCOPY)) return nullptr;
    hSource = hCopy;
  }
  m_hMirrored = CKTPImageManager::InvertAlphaBitmap(hSource);
  return m_hMirrored;
}

void CKTPSkinImage::DrawImagePart(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& m,
                                  COLORREF clrTransparent, int nSizingType, BOOL bBorderOnly) {
  if (!m_hBitmap || rcSrc.Height() < m.top + m.bottom) return;
  FilterImage(kKTPSkinNoColor);
  if (!m_hBitmap || rcDest.IsRectEmpty()) return;
  CStretchModeScope stretchMode(pDC, clrTransparent == kKTPSkinNoColor ? HALFTONE : COLORONCOLOR);

  // Mirrored, every piece trades sides within the destination and is copied
  // from the mirrored bitmap.
  HBITMAP hSource = SourceBitmap(m_bDrawMirrored);
  if (!hSource) return;
  m_nFlipAxis = m_bDrawMirrored ? rcDest.left + rcDest.right : kNoFlip;
  CKTPCompatibleDC imageDC(pDC, hSource);
  if (imageDC.m_hDC) {
    CKTPDrawHelpers::SetContextRTL(&imageDC, 0);
    const int nTileFlags = nSizingType == SIZINGTYPE_TILE ? TILE_VERT | TILE_HORZ : 0;
    if (m.left == 0 && m.top == 0 && m.right == 0 && m.bottom == 0) {
      DrawImageTile(pDC, &imageDC, rcDest, rcSrc, nTileFlags, clrTransparent);
    } else {
      const BANDS bands = CalcBands(rcDest.Size(), rcSrc.Size(), m, nSizingType);
      CRect src[9], dest[9];
      CalcPieces(rcDest, rcSrc, m, bands, src, dest);
      for (int i = 0; i < 9; ++i) {
        if (i == 4 && bBorderOnly) continue;
        const bool bCorner = i == 0 || i == 2 || i == 6 || i == 8;
        if (bCorner)
          BlitImage(pDC, &imageDC, dest[i], src[i]);
        else
          DrawImageTile(pDC, &imageDC, dest[i], src[i], bands.nTileFlags, clrTransparent);
      }
    }
  }
  m_nFlipAxis = kNoFlip;
}

CRect CKTPSkinImage::PlaceInTarget(const CRect& rcDest) const {
  if (m_nFlipAxis == kNoFlip) return rcDest;
  return CRect(m_nFlipAxis - rcDest.right, rcDest.top, m_nFlipAxis - rcDest.left, rcDest.bottom);
}

void CKTPSkinImage::DrawImageTile(CDC* pDC, CDC* pImageDC, const CRect& rcDest, const CRect& rcSrc, int nTileFlags,
                                  COLORREF clrTransparent) {
  if (rcDest.IsRectEmpty() || rcSrc.IsRectEmpty()) return;
  if (DrawSolidRect(pDC, rcDest, rcSrc, clrTransparent)) return;
  const int cxSrc = rcSrc.Width(), cySrc = rcSrc.Height();
  const int cxDest = rcDest.Width(), cyDest = rcDest.Height();
  if (nTileFlags == 0 || (cxSrc == 1 && (cySrc == 1 || cySrc == cyDest)) ||
      (cySrc == 1 && (cxSrc == 1 || cxSrc == cxDest))) {
    BlitImage(pDC, pImageDC, rcDest, rcSrc);
    return;
  }
  const bool bHorz = (nTileFlags & TILE_HORZ) != 0;
  const bool bVert = (nTileFlags & TILE_VERT) != 0;
  const int cxStep = bHorz ? std::min(cxSrc, cxDest) : cxDest;
  const int cyStep = bVert ? std::min(cySrc, cyDest) : cyDest;
  for (int x = rcDest.left; x < rcDest.right; x += cxStep) {
    const int cx = std::min<int>(cxStep, rcDest.right - x);
    for (int y = rcDest.top; y < rcDest.bottom; y += cyStep) {
      const int cy = std::min<int>(cyStep, rcDest.bottom - y);
      const CRect rcPiece(x, y, x + cx, y + cy);
      const CRect rcPieceSrc(rcSrc.left, rcSrc.top, bHorz ? rcSrc.left + cx : rcSrc.right,
                             bVert ? rcSrc.top + cy : rcSrc.bottom);
      BlitImage(pDC, pImageDC, rcPiece, rcPieceSrc);
    }
  }
}

void CKTPSkinImage::BlitImage(CDC* pDC, CDC* pImageDC, const CRect& rcPiece, const CRect& rcSrc) {
  if (rcPiece.IsRectEmpty() || rcSrc.IsRectEmpty()) return;
  const CRect rcDest = PlaceInTarget(rcPiece);
  // Source rectangles are the loaded bitmap's pixels; its mirrored copy has
  // them at the mirrored place.
  CRect src = rcSrc;
  if (m_bDrawMirrored) src.SetRect(m_nWidth - rcSrc.right, rcSrc.top, m_nWidth - rcSrc.left, rcSrc.bottom);
  if (m_bAlpha) {
    KTPImageManager()->AlphaBlend(pDC->m_hDC, rcDest, pImageDC->m_hDC, src);
  } else if (rcDest.Size() == src.Size()) {
    pDC->BitBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), pImageDC, src.left, src.top, SRCCOPY);
  } else {
    pDC->StretchBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), pImageDC, src.left, src.top, src.Width(),
                    src.Height(), SRCCOPY);
  }
}

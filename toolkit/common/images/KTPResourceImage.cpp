// One image of the resource-image store and its nine-grid drawing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/core/KTPSynchronized.h"

namespace {

constexpr INT_PTR kRowGrain = 16;

// Rows per chunk of a parallel row copy: at least kRowGrain, and enough rows
// for a chunk to move 64 KB, so that a small image is copied on the calling
// thread instead of waking the pool for a few hundred bytes.
INT_PTR RowGrain(int nWidth) {
  // A zero width still counts as one byte, so the division below has a divisor. A width of 100
  // gives 400 bytes and 163 rows a chunk; a width of 2000 gives 8 rows, raised to kRowGrain's 16.
  const INT_PTR nRowBytes = std::max<INT_PTR>(1, static_cast<INT_PTR>(nWidth) * 4);
  return std::max<INT_PTR>(kRowGrain, (64 * 1024) / nRowBytes);
}

// Reflects rc about the middle of rcFrame and keeps its size. In a frame from 0 to 100, a part
// from 10 to 30 lands at 70 to 90.
CRect MirrorInside(const CRect& rc, const CRect& rcFrame) {
  return CRect(rcFrame.left + rcFrame.right - rc.right, rc.top, rcFrame.left + rcFrame.right - rc.left, rc.bottom);
}

}  // namespace

CKTPResourceImage::CKTPResourceImage(CKTPResourceImages* pImages) : m_pImages(pImages) {}

// Cached faces are keyed by this object's address, so they must go before it does; a later image
// at the same address would otherwise find them.
CKTPResourceImage::~CKTPResourceImage() {
  ForgetFaces();
  std::free(m_pBits);
}

// Replaces the pixels with a 32-bit copy of the resource, so the module is not needed for drawing
// afterwards. The old pixels and faces go first, and a FALSE return leaves the image without
// pixels and with a size of 0 x 0.
BOOL CKTPResourceImage::LoadFile(HMODULE hModule, LPCWSTR lpszResourceName) {
  ForgetFaces();
  std::free(m_pBits);
  m_pBits = nullptr;
  m_nWidth = m_nHeight = 0;
  BOOL bAlpha = FALSE;
  HBITMAP hBitmap = CKTPImageManager::LoadBitmapOrPNG(hModule, lpszResourceName, &bAlpha);
  if (!hBitmap) return FALSE;
  BITMAP bm{};
  ::GetObjectW(hBitmap, sizeof(bm), &bm);
  const LONG nRows = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  // The product is formed in 64 bits: 40000 x 40000 x 4 is 6.4 billion and would wrap in 32. A
  // width that is not positive gives 0 and is refused with the oversized ones.
  const ULONGLONG nBytes = static_cast<ULONGLONG>(bm.bmWidth > 0 ? bm.bmWidth : 0) * nRows * 4;
  if (nBytes == 0 || nBytes > CKTPResourceImages::kMaxImageBytes) {
    ::DeleteObject(hBitmap);
    return FALSE;
  }
  m_nWidth = bm.bmWidth;
  m_nHeight = nRows;
  m_bAlpha = bAlpha;
  // The PNG loader premultiplies: the store's premultiplying must not do it
  // a second time.
  m_bPremultiplied = bAlpha && CKTPImageManager::IsPngResource(hModule, lpszResourceName);
  auto* pBits = static_cast<DWORD*>(std::calloc(1, static_cast<size_t>(nBytes)));
  if (pBits) {
    BITMAPINFO info = CKTPImageManager::Make32BPPInfo(m_nWidth, m_nHeight);
    HDC hScreen = ::GetDC(nullptr);
    if (bAlpha) {
      // Only a 32-bit bitmap's own bits carry its alpha.
      if (bm.bmBitsPixel == 32 &&
          ::GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(m_nHeight), pBits, &info, DIB_RGB_COLORS) == m_nHeight) {
        // The member takes over the buffer, and clearing the local pointer keeps the free at the
        // end from releasing it. On failure the local pointer still owns it.
        m_pBits = pBits;
        pBits = nullptr;
      }
    } else {
      // A bitmap without alpha may have any colour depth, so GDI draws it into a 32-bit DIB and
      // the result is copied out. Rows of 32-bit pixels have no padding, so a single memcpy of
      // nBytes takes them all, once the flush has finished GDI's pending drawing.
      LPBYTE pDib = nullptr;
      HBITMAP hDib = CKTPImageManager::Create32BPPDIBSection(hScreen, m_nWidth, m_nHeight, &pDib);
      HDC hMem = hDib && pDib ? ::CreateCompatibleDC(hScreen) : nullptr;
      if (hMem) {
        HGDIOBJ hOld = ::SelectObject(hMem, hDib);
        ::DrawStateW(hMem, nullptr, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, 0, 0, m_nWidth, m_nHeight,
                     DST_BITMAP);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        ::GdiFlush();
        std::memcpy(pBits, pDib, static_cast<size_t>(nBytes));
        m_pBits = pBits;
        pBits = nullptr;
      }
      if (hDib) ::DeleteObject(hDib);
    }
    if (hScreen) ::ReleaseDC(nullptr, hScreen);
    std::free(pBits);
  }
  ::DeleteObject(hBitmap);
  return TRUE;
}

// States are stacked from top to bottom in equal heights, with nState counted from 0. Division
// leaves spare rows at the bottom: 50 rows in 4 states give 12 each, so state 3 is rows 36 to 48
// and the last 2 belong to none.
CRect CKTPResourceImage::GetSource(int nState, int nCount) const {
  if (nCount < 1) return CRect(0, 0, 0, 0);
  const int h = m_nHeight / nCount;
  return CRect(0, nState * h, m_nWidth, nState * h + h);
}

// Changes the pixels in place and at most once, because the flag stops a second pass from
// darkening them again. Faces composed from the old pixels are dropped first.
void CKTPResourceImage::PreMultiply() {
  if (!m_pBits || m_bPremultiplied) return;
  ForgetFaces();
  CKTPImageManager::PreMultiplyAlphaBitmapBits(reinterpret_cast<LPBYTE>(m_pBits), m_nWidth, m_nHeight);
  m_bPremultiplied = TRUE;
}

// Reverses each row into a new buffer and then swaps it in, so a second call restores the picture.
// When memory runs out, the pixels and m_bMirrored both stay as they were.
void CKTPResourceImage::Mirror() {
  const size_t nPixels = static_cast<size_t>(m_nWidth) * m_nHeight;
  auto* pMirrored = static_cast<DWORD*>(std::malloc(nPixels * 4));
  if (!pMirrored) return;
  const int nWidth = m_nWidth;
  const DWORD* pSource = m_pBits;
  platform::ParallelFor(
      0, m_nHeight,
      [&](INT_PTR r) {
        const DWORD* pRow = pSource + r * nWidth;
        DWORD* pOut = pMirrored + r * nWidth;
        for (int x = 0; x < nWidth; ++x) pOut[x] = pRow[nWidth - 1 - x];
      },
      RowGrain(nWidth));
  // The face key does not record the mirrored state, so faces made from the old row order would
  // still match and must be dropped here.
  ForgetFaces();
  std::free(m_pBits);
  m_pBits = pMirrored;
  m_bMirrored = !m_bMirrored;
}

// Draws one nine-grid part by the cheapest fitting call. Empty and inverted rectangles are
// skipped, which NineGridParts relies on when a margin is zero or the two ends leave no room for a
// middle.
void CKTPResourceImage::DrawPart(HDC hDC, HDC hSrcDC, const CRect& rcDest, const CRect& rcSrc) const {
  if (rcSrc.Width() <= 0 || rcSrc.Height() <= 0 || rcDest.Width() <= 0 || rcDest.Height() <= 0) return;
  if (m_bAlpha) {
    KTPImageManager()->AlphaBlend(hDC, rcDest, hSrcDC, rcSrc);
  } else if (rcDest.Width() == rcSrc.Width() && rcDest.Height() == rcSrc.Height()) {
    ::BitBlt(hDC, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), hSrcDC, rcSrc.left, rcSrc.top, SRCCOPY);
  } else {
    ::StretchBlt(hDC, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), hSrcDC, rcSrc.left, rcSrc.top,
                 rcSrc.Width(), rcSrc.Height(), SRCCOPY);
  }
}

void CKTPResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc) {
  DrawImage(pDC, rcDest, rcSrc, CRect(0, 0, 0, 0));
}

// The margins a drawing really uses: none across a dimension drawn at its
// own size.
CRect CKTPResourceImage::EffectiveMargins(const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins) {
  // A 20 x 20 source with margins of 3 drawn at 20 x 60 keeps only its top and bottom margins.
  // Since the face key holds these reduced margins, drawings that differ only in unused margins
  // share one face.
  CRect rc = rcSizingMargins;
  if (rcDest.Width() == rcSrc.Width()) rc.left = rc.right = 0;
  if (rcDest.Height() == rcSrc.Height()) rc.top = rc.bottom = 0;
  return rc;
}

// Cuts source and destination into matching parts, row by row, and returns 1 or 9. With all
// margins zero there is a single stretched part; otherwise nine are returned even if some are
// empty. The rules here decide both what DrawDirect draws and what CanCompose accepts.
int CKTPResourceImage::NineGridParts(const CRect& rcDest, const CRect& rcSrc, const CRect& rcMargins,
                                     GridPart parts[9]) {
  const int nLeft = rcMargins.left, nTop = rcMargins.top, nRight = rcMargins.right, nBottom = rcMargins.bottom;
  const int cyDest = rcDest.Height(), cxDest = rcDest.Width();
  const int cySrc = rcSrc.Height(), cxSrc = rcSrc.Width();
  int dTop = nTop, dBottom = nBottom, dLeft = nLeft, dRight = nRight;
  // With too little room, or no middle rows in the source, the two ends share the whole height in
  // the ratio of their margins. The bottom is then given the parity of its margin: height 5 with
  // margins 3 and 3 gives a top of 3 and a bottom of 2, raised to 3, so row 2 is drawn by both.
  if (nTop + nBottom >= cyDest || cySrc == nTop + nBottom) {
    dTop = nTop + nBottom > 0 ? ::MulDiv(cyDest, nTop, nTop + nBottom) : 0;
    dBottom = cyDest - dTop;
    if (dBottom > 0 && (dBottom & 1) != (nBottom & 1)) dBottom += 1;
  }
  // Across, the division truncates and there is no parity step, so both ends fill the width
  // exactly: width 5 with margins 3 and 3 gives 2 and 3.
  if (nLeft + nRight >= cxDest || cxSrc == nLeft + nRight) {
    dLeft = nLeft + nRight > 0 ? cxDest * nLeft / (nLeft + nRight) : 0;
    dRight = cxDest - dLeft;
  }
  // Source rectangles are in the stretch bitmap, whose row 0 is rcSrc.top.
  const int sx = rcSrc.left;
  if (nLeft == 0 && nTop == 0 && nRight == 0 && nBottom == 0) {
    parts[0] = {rcDest, CRect(sx, 0, rcSrc.right, cySrc)};
    return 1;
  }
  // The corners keep their margin size while the edges and the middle take what is left. Where the
  // ends overlap, dx2 or dy2 lies before dx1 or dy1, and the inverted middle parts are dropped by
  // DrawPart.
  const int sx1 = sx + nLeft, sx2 = rcSrc.right - nRight, sy1 = nTop, sy2 = cySrc - nBottom;
  const int dx0 = rcDest.left, dx1 = rcDest.left + dLeft, dx2 = rcDest.right - dRight, dx3 = rcDest.right;
  const int dy0 = rcDest.top, dy1 = rcDest.top + dTop, dy2 = rcDest.bottom - dBottom, dy3 = rcDest.bottom;
  parts[0] = {CRect(dx0, dy0, dx1, dy1), CRect(sx, 0, sx1, sy1)};
  parts[1] = {CRect(dx1, dy0, dx2, dy1), CRect(sx1, 0, sx2, sy1)};
  parts[2] = {CRect(dx2, dy0, dx3, dy1), CRect(sx2, 0, rcSrc.right, sy1)};
  parts[3] = {CRect(dx0, dy1, dx1, dy2), CRect(sx, sy1, sx1, sy2)};
  parts[4] = {CRect(dx1, dy1, dx2, dy2), CRect(sx1, sy1, sx2, sy2)};
  parts[5] = {CRect(dx2, dy1, dx3, dy2), CRect(sx2, sy1, rcSrc.right, sy2)};
  parts[6] = {CRect(dx0, dy2, dx1, dy3), CRect(sx, sy2, sx1, cySrc)};
  parts[7] = {CRect(dx1, dy2, dx2, dy3), CRect(sx1, sy2, sx2, cySrc)};
  parts[8] = {CRect(dx2, dy2, dx3, dy3), CRect(sx2, sy2, rcSrc.right, cySrc)};
  return 9;
}

// Tries a cached face first and falls back to drawing the parts. The source must be at least as
// high as both margins together, or its middle would be inverted. The lock covers the whole
// drawing, since the stretch bitmap, the memory DC and the faces are shared by the store's images.
void CKTPResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins) {
  if (!pDC || !pDC->m_hDC || !m_pBits || rcSrc.Height() < rcSizingMargins.top + rcSizingMargins.bottom) return;
  CKTPLockGuard lock(m_pImages->m_cs);
  const CRect rcMargins = EffectiveMargins(rcDest, rcSrc, rcSizingMargins);
  ::SetStretchBltMode(pDC->m_hDC, COLORONCOLOR);
  if (rcDest.IsRectEmpty() || rcSrc.Width() == 0) return;
  if (DrawFace(pDC, rcDest, rcSrc, rcMargins, kKTPNoFaceKey)) return;
  DrawDirect(pDC, rcDest, rcSrc, rcMargins);
}

// Copies the source rows into the shared stretch bitmap and draws each part from there. The
// store's lock must be held: DrawImage takes it, and ComposeFace runs beneath it.
void CKTPResourceImage::DrawDirect(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcMargins) {
  HDC hDC = pDC->m_hDC;
  const BOOL bRTL = CKTPDrawHelpers::IsContextRTL(pDC);
  // The pixels are turned only when their present direction differs from the context's, so a run
  // of drawings in one direction pays for one Mirror at most.
  if (m_bAlpha && m_bMirrorForRTL && m_bMirrored != bRTL) Mirror();

  if (!m_pImages->PrepareStretchBitmap(m_nWidth, m_nHeight)) return;
  // The source rows, whole image width, from the stretch bitmap's row 0.
  // Rows outside the image are not read.
  const int nStride = m_pImages->m_szStretch.cx;
  const int nStretchRows = m_pImages->m_szStretch.cy;
  // For rcSrc.top of -2 the copy starts at row 0, which lands in stretch row 2, so the rows still
  // line up with the source rectangle.
  const int nFirst = std::max(0L, rcSrc.top);
  const int nLast = static_cast<int>(std::min({static_cast<LONGLONG>(m_nHeight), static_cast<LONGLONG>(rcSrc.bottom),
                                               static_cast<LONGLONG>(rcSrc.top) + nStretchRows}));
  ::GdiFlush();
  DWORD* pTarget = m_pImages->m_pStretchBits;
  const DWORD* pSource = m_pBits;
  const int nWidth = m_nWidth, nHeight = m_nHeight, nTopRow = rcSrc.top;
  if (nLast > nFirst) {
    platform::ParallelFor(
        nFirst, nLast,
        [&](INT_PTR y) {
          // Both are bottom-up: picture row y is memory row height - 1 - y.
          const int nOut = static_cast<int>(y) - nTopRow;
          // With an image of 10 rows, a stretch bitmap of 12 and rcSrc.top of 4, picture row 4 is
          // read from memory row 5 and written to memory row 11, the top row of the stretch
          // bitmap. The stretch bitmap may be larger than the image, so each side uses its own
          // height and stride.
          std::memcpy(pTarget + static_cast<size_t>(nStretchRows - 1 - nOut) * nStride,
                      pSource + static_cast<size_t>(nHeight - 1 - y) * nWidth, static_cast<size_t>(nWidth) * 4);
        },
        RowGrain(nWidth));
  }
  m_pImages->m_dc.SetBitmap(m_pImages->m_hbmStretch);
  HDC hSrcDC = m_pImages->m_dc.m_hDC;

  const bool bMirrorParts = bRTL && m_bAlpha;
  GridPart parts[9];
  const int nParts = NineGridParts(rcDest, rcSrc, rcMargins, parts);
  for (int i = 0; i < nParts; ++i)
    DrawPart(hDC, hSrcDC, bMirrorParts ? MirrorInside(parts[i].rcDest, rcDest) : parts[i].rcDest, parts[i].rcSrc);
  // The stretch bitmap is let go after each drawing, so PrepareStretchBitmap can replace it for a
  // larger image.
  m_pImages->m_dc.SetBitmap(nullptr);
}

// TRUE means the drawing is done; FALSE means nothing was drawn and the caller must take its
// direct path. Needs the store's lock.
BOOL CKTPResourceImage::DrawFace(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcMargins,
                                 COLORREF clrKey) {
  if (!m_pImages->m_bFaceCache) return FALSE;
  const int cx = rcDest.Width(), cy = rcDest.Height();
  if (cx <= 0 || cy <= 0 || static_cast<LONGLONG>(cx) * cy > CKTPResourceFaceCache::kMaxFacePixels) return FALSE;
  // Rows outside the image would come from whatever the stretch bitmap last
  // held: such a drawing is not the same twice and is not kept.
  if (rcSrc.left < 0 || rcSrc.top < 0 || rcSrc.right > m_nWidth || rcSrc.bottom > m_nHeight ||
      rcSrc.Width() <= 0 || rcSrc.Height() <= 0)
    return FALSE;
  const bool bKeyed = clrKey != kKTPNoFaceKey;
  // Drawn straight into the destination, the parts of a mirrored context do
  // not come out the same from one composed face.
  if (!bKeyed && CKTPDrawHelpers::IsContextRTL(pDC)) return FALSE;
  // An earlier drawing in a mirrored context may have left the pixels turned. They are turned back
  // before the lookup, because Mirror forgets this image's faces and would free one already found.
  if (!bKeyed && m_bAlpha && m_bMirrorForRTL && m_bMirrored) Mirror();
  KTPResourceFaceKey key;
  key.pImage = this;
  key.rcSrc = rcSrc;
  key.rcMargins = rcMargins;
  key.size = SIZE{cx, cy};
  key.clrKey = clrKey;
  CKTPResourceFace* pFace = m_pImages->m_faces.Find(key);
  if (!pFace) pFace = ComposeFace(key);
  // A face without a bitmap is the record that this drawing has to be made directly.
  if (!pFace || !pFace->GetBitmap()) return FALSE;
  pFace->Draw(pDC->m_hDC, rcDest, m_pImages->m_faces);
  return TRUE;
}

// Drawn straight into the destination, parts that overlap or parts outside
// the rectangle do not come out the same from one composed face; into the
// keyed path's buffer they do.
BOOL CKTPResourceImage::CanCompose(const KTPResourceFaceKey& key) const {
  if (key.clrKey != kKTPNoFaceKey) return TRUE;
  if (m_bAlpha && !KTPResourceFaceAlphaUsable()) return FALSE;
  const CRect rcDest(0, 0, key.size.cx, key.size.cy);
  GridPart parts[9];
  const int nParts = NineGridParts(rcDest, CRect(key.rcSrc), CRect(key.rcMargins), parts);
  CRect rcDrawn[9];
  int nDrawn = 0;
  for (int i = 0; i < nParts; ++i) {
    const GridPart& part = parts[i];
    // Skips the same empty parts as DrawPart; the two tests must agree, or a part that is never
    // drawn could rule out a face.
    if (part.rcSrc.Width() <= 0 || part.rcSrc.Height() <= 0 || part.rcDest.Width() <= 0 || part.rcDest.Height() <= 0)
      continue;
    CRect rcInside;
    // The part must lie wholly inside the face and touch no part accepted before it. The shared
    // row that NineGridParts can produce for a small height fails this second test.
    if (!rcInside.IntersectRect(&part.rcDest, &rcDest) || rcInside != part.rcDest) return FALSE;
    for (int j = 0; j < nDrawn; ++j)
      if (rcInside.IntersectRect(&part.rcDest, &rcDrawn[j])) return FALSE;
    rcDrawn[nDrawn++] = part.rcDest;
  }
  return TRUE;
}

// Builds the face for a key that Find did not know and hands it to the cache, which owns it from
// then on. The result may be null, or a face without pixels that stands for direct drawing.
CKTPResourceFace* CKTPResourceImage::ComposeFace(const KTPResourceFaceKey& key) {
  std::unique_ptr<CKTPResourceFace> pFace(new (std::nothrow) CKTPResourceFace);
  if (!pFace) return nullptr;
  // A drawing that cannot come from a face is kept as an empty one, so that
  // the direct path is taken at once next time.
  if (!CanCompose(key)) return m_pImages->m_faces.Add(key, std::move(pFace));
  // A failure here is not recorded, so the next drawing of this key tries again.
  if (!pFace->Create(key.size.cx, key.size.cy)) return nullptr;
  CDC faceDC;
  faceDC.Attach(pFace->GetDC());
  const CRect rcFace(0, 0, key.size.cx, key.size.cy);
  const bool bKeyed = key.clrKey != kKTPNoFaceKey;
  // The same calls the direct path makes, into a clear face (or one of the
  // key colour), so that the face holds exactly what they would draw.
  if (bKeyed) {
    HBRUSH hBrush = ::CreateSolidBrush(key.clrKey);
    ::FillRect(faceDC.m_hDC, &rcFace, hBrush);
    ::DeleteObject(hBrush);
  }
  ::SetStretchBltMode(faceDC.m_hDC, COLORONCOLOR);
  DrawDirect(&faceDC, rcFace, CRect(key.rcSrc), CRect(key.rcMargins));
  // The face keeps its DC for later drawing; without the detach, the CDC's destructor would delete
  // it.
  faceDC.Detach();
  if (!pFace->Finish(key.clrKey, !bKeyed && m_bAlpha)) pFace->Release();
  return m_pImages->m_faces.Add(key, std::move(pFace));
}

// Takes the store's lock itself, for callers such as the destructor that may not hold it. Under a
// drawing the same thread enters it a second time, which a critical section permits.
void CKTPResourceImage::ForgetFaces() {
  if (!m_pImages) return;
  CKTPLockGuard lock(m_pImages->m_cs);
  m_pImages->m_faces.Forget(this);
}

// Draws an opaque image so that pixels of clrTransparent leave the destination untouched. An alpha
// image carries its own transparency, so the key is ignored for it.
void CKTPResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                                  COLORREF clrTransparent) {
  if (clrTransparent == static_cast<COLORREF>(-1) || m_bAlpha) {
    DrawImage(pDC, rcDest, rcSrc, rcSizingMargins);
    return;
  }
  if (!pDC || !pDC->m_hDC || rcDest.IsRectEmpty()) return;
  if (m_pBits && rcSrc.Height() >= rcSizingMargins.top + rcSizingMargins.bottom && rcSrc.Width() != 0) {
    CKTPLockGuard lock(m_pImages->m_cs);
    if (DrawFace(pDC, rcDest, rcSrc, EffectiveMargins(rcDest, rcSrc, rcSizingMargins), clrTransparent)) return;
  }
  // Without a face, the image is laid over the key colour in a buffer of the destination's size,
  // and one keyed copy moves the result. Areas no part covers keep the key colour and stay out of
  // the destination too.
  const CRect rcBuffer(0, 0, rcDest.Width(), rcDest.Height());
  HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, rcBuffer.Width(), rcBuffer.Height());
  if (!hBitmap) return;
  CDC buffer;
  if (buffer.CreateCompatibleDC(pDC)) {
    HGDIOBJ hOld = buffer.SelectObject(hBitmap);
    HBRUSH hBrush = ::CreateSolidBrush(clrTransparent);
    ::FillRect(buffer.m_hDC, &rcBuffer, hBrush);
    ::DeleteObject(hBrush);
    DrawImage(&buffer, rcBuffer, rcSrc, rcSizingMargins);
    KTPImageManager()->TransparentBlt(pDC->m_hDC, rcDest, buffer.m_hDC, rcBuffer, clrTransparent);
    buffer.SelectObject(hOld);
  }
  ::DeleteObject(hBitmap);
}

// Bit 0 of dwFlags turns the key colour into alpha and blends the buffer, instead of making a
// keyed copy. Without that bit, the call is the plain keyed drawing.
void CKTPResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                                  COLORREF clrTransparent, DWORD dwFlags) {
  if (!(dwFlags & 1)) {
    DrawImage(pDC, rcDest, rcSrc, rcSizingMargins, clrTransparent);
    return;
  }
  if (m_bAlpha) {
    DrawImage(pDC, rcDest, rcSrc, rcSizingMargins);
    return;
  }
  if (!pDC || !pDC->m_hDC || rcDest.IsRectEmpty()) return;
  const CRect rcBuffer(0, 0, rcDest.Width(), rcDest.Height());
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CKTPImageManager::Create32BPPDIBSection(pDC->m_hDC, rcBuffer.Width(), rcBuffer.Height(), &pBits);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return;
  }
  CDC buffer;
  if (buffer.CreateCompatibleDC(pDC)) {
    HGDIOBJ hOld = buffer.SelectObject(hBitmap);
    if (clrTransparent != static_cast<COLORREF>(-1)) {
      HBRUSH hBrush = ::CreateSolidBrush(clrTransparent);
      ::FillRect(buffer.m_hDC, &rcBuffer, hBrush);
      ::DeleteObject(hBrush);
    }
    DrawImage(&buffer, rcBuffer, rcSrc, rcSizingMargins);
    ::GdiFlush();
    // A COLORREF holds red in its low byte while a DIB pixel holds blue there, so the components
    // are swapped: RGB(255, 0, 128) is compared as 0xFF0080. With no key, 0xFFFFFFFF can never
    // equal a value masked to 24 bits, so every pixel becomes opaque.
    const DWORD nKey = clrTransparent == static_cast<COLORREF>(-1)
                           ? 0xFFFFFFFF
                           : (static_cast<DWORD>(GetRValue(clrTransparent)) << 16) |
                                 (static_cast<DWORD>(GetGValue(clrTransparent)) << 8) | GetBValue(clrTransparent);
    auto* pPixels = reinterpret_cast<DWORD*>(pBits);
    const size_t nPixels = static_cast<size_t>(rcBuffer.Width()) * rcBuffer.Height();
    // GDI's drawing does not set a meaningful alpha byte, so it is masked out of the comparison
    // and written here. Key pixels become 0, fully clear in premultiplied form, and the rest get
    // alpha 255.
    for (size_t i = 0; i < nPixels; ++i) pPixels[i] = (pPixels[i] & 0xFFFFFF) == nKey ? 0 : (pPixels[i] | 0xFF000000);
    KTPImageManager()->AlphaBlend(pDC->m_hDC, rcDest, buffer.m_hDC, rcBuffer);
    buffer.SelectObject(hOld);
  }
  ::DeleteObject(hBitmap);
}

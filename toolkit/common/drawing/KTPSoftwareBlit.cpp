/*
 * Does alpha blending and colour-keyed copying with plain GDI copies and processor arithmetic. The
 * blend copies both rectangles into 32-bit bitmaps of the destination's size, computes a third
 * bitmap row by row and copies that back. The keyed copy builds a monochrome mask and combines it
 * with the source through raster operations. Small scope classes own the bitmaps and memory DCs,
 * so that each early return releases them.
 */
#include "toolkit/common/drawing/KTPSoftwareBlit.h"

#include <algorithm>

#include "platform/parallel/ParallelFor.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"

namespace {

// Owns a GDI object; deletes it on the way out.
class CGdiHandle {
 public:
  explicit CGdiHandle(HGDIOBJ h) : m_h(h) {}
  ~CGdiHandle() {
    if (m_h) ::DeleteObject(m_h);
  }
  CGdiHandle(const CGdiHandle&) = delete;
  CGdiHandle& operator=(const CGdiHandle&) = delete;
  HGDIOBJ Get() const { return m_h; }

 private:
  HGDIOBJ m_h;
};

// A memory DC with one object selected, put back on the way out.
class CMemoryDCScope {
 public:
  explicit CMemoryDCScope(HDC hdcLike) : m_hDC(::CreateCompatibleDC(hdcLike)) {}
  ~CMemoryDCScope() {
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    if (m_hDC) ::DeleteDC(m_hDC);
  }
  CMemoryDCScope(const CMemoryDCScope&) = delete;
  CMemoryDCScope& operator=(const CMemoryDCScope&) = delete;
  HDC Get() const { return m_hDC; }
  // Only the first replaced object is remembered. It is the DC's original one, which has to be
  // back in place before the DC is deleted.
  void Select(HGDIOBJ h) {
    HGDIOBJ hOld = ::SelectObject(m_hDC, h);
    if (!m_hOld) m_hOld = hOld;
  }
  void Deselect() {
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    m_hOld = nullptr;
  }

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld = nullptr;
};

// A positive cy gives a bottom-up bitmap. The blend uses the same layout for all three of its
// bitmaps, so the row order does not affect the arithmetic. The caller owns the returned bitmap,
// and *ppBits is valid only as long as it exists.
HBITMAP CreateDib32(int cx, int cy, BYTE** ppBits) {
  BITMAPINFO bmi{};
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, cy, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HBITMAP h = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  *ppBits = static_cast<BYTE*>(pBits);
  return h;
}

// The blend walks the three pixel blocks with one stride and one offset, so equal sizes, 32 bits
// and present memory must be confirmed before any pointer is used.
bool SameDib32(HBITMAP a, HBITMAP b) {
  BITMAP ba{}, bb{};
  if (!::GetObjectW(a, sizeof(ba), &ba) || !::GetObjectW(b, sizeof(bb), &bb)) return false;
  return ba.bmWidth == bb.bmWidth && ba.bmHeight == bb.bmHeight && ba.bmPlanes == 1 && bb.bmPlanes == 1 &&
         ba.bmBitsPixel == 32 && bb.bmBitsPixel == 32 && ba.bmBits && bb.bmBits;
}

}  // namespace

BOOL KTPSoftwareAlphaBlend(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc) {
  const int cx = rcDest.right - rcDest.left, cy = rcDest.bottom - rcDest.top;
  const int cxs = rcSrc.right - rcSrc.left, cys = rcSrc.bottom - rcSrc.top;
  if (!hdcDest || !hdcSrc || cx <= 0 || cy <= 0 || cxs <= 0 || cys <= 0) return FALSE;

  // The copies are made in left-to-right DCs, so a right-to-left DC's
  // rectangle arrives mirrored into logical order and the result is
  // mirrored back on the way out: each logical pixel meets its own source
  // pixel, as in the system call, whatever the layouts.
  BYTE *pSrc = nullptr, *pDst = nullptr, *pResult = nullptr;
  // Declared before the DC scopes, so these are destroyed after them. The bitmaps are therefore no
  // longer selected when they are deleted.
  CGdiHandle bmpSrc(CreateDib32(cx, cy, &pSrc)), bmpDst(CreateDib32(cx, cy, &pDst)),
      bmpResult(CreateDib32(cx, cy, &pResult));
  if (!bmpSrc.Get() || !bmpDst.Get() || !bmpResult.Get()) return FALSE;

  {
    CMemoryDCScope dcSrc(hdcSrc), dcDst(hdcSrc);
    if (!dcSrc.Get() || !dcDst.Get()) return FALSE;
    CKTPDrawHelpers::SetContextRTL(dcSrc.Get(), 0);
    CKTPDrawHelpers::SetContextRTL(dcDst.Get(), 0);
    dcSrc.Select(bmpSrc.Get());
    dcDst.Select(bmpDst.Get());
    ::SetStretchBltMode(dcSrc.Get(), COLORONCOLOR);
    ::SetStretchBltMode(dcDst.Get(), COLORONCOLOR);
    // The stretch happens in this copy, so that afterwards source and destination pixels
    // correspond one to one.
    if (!::StretchBlt(dcSrc.Get(), 0, 0, cx, cy, hdcSrc, rcSrc.left, rcSrc.top, cxs, cys, SRCCOPY)) return FALSE;
    if (!::BitBlt(dcDst.Get(), 0, 0, cx, cy, hdcDest, rcDest.left, rcDest.top, SRCCOPY)) return FALSE;
  }
  ::GdiFlush();
  if (!SameDib32(static_cast<HBITMAP>(bmpSrc.Get()), static_cast<HBITMAP>(bmpResult.Get())) ||
      !SameDib32(static_cast<HBITMAP>(bmpDst.Get()), static_cast<HBITMAP>(bmpResult.Get())))
    return FALSE;

  // Four bytes per pixel already meet the DWORD alignment of DIB rows: 10 pixels make exactly 40
  // bytes.
  const size_t stride = static_cast<size_t>(cx) * 4;
  // Rows can run in parallel because each one writes only its own part of pResult, and the two
  // inputs are only read.
  platform::ParallelFor(
      0, cy,
      [&](INT_PTR y) {
        const size_t row = static_cast<size_t>(y) * stride;
        for (int i = 0; i < cx; ++i) {
          const BYTE* s = pSrc + row + static_cast<size_t>(i) * 4;
          const BYTE* d = pDst + row + static_cast<size_t>(i) * 4;
          BYTE* r = pResult + row + static_cast<size_t>(i) * 4;
          // For a source channel of 100 with alpha 128 over a destination of 200, inverse is 127,
          // the destination adds 200 * 127 / 255 = 99, and the result is 199.
          const unsigned inverse = 255u - s[3];
          // A source that is not properly premultiplied could pass 255; it
          // saturates rather than wrapping into a dark pixel.
          for (int c = 0; c < 3; ++c) r[c] = static_cast<BYTE>(std::min(255u, s[c] + d[c] * inverse / 255u));
          r[3] = 0;
        }
      },
      16);

  CMemoryDCScope dcResult(hdcSrc);
  if (!dcResult.Get()) return FALSE;
  CKTPDrawHelpers::SetContextRTL(dcResult.Get(), 0);
  dcResult.Select(bmpResult.Get());
  return ::BitBlt(hdcDest, rcDest.left, rcDest.top, cx, cy, dcResult.Get(), 0, 0, SRCCOPY);
}

BOOL KTPSoftwareTransparentBlt(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc,
                               COLORREF clrTransparent) {
  if (!hdcDest || !hdcSrc) return FALSE;
  const int cx = rcDest.right - rcDest.left, cy = rcDest.bottom - rcDest.top;
  const int cxs = rcSrc.right - rcSrc.left, cys = rcSrc.bottom - rcSrc.top;
  // The checks come before the destination's colours are changed, so leaving here needs no
  // restoring.
  if (cx <= 0 || cy <= 0 || cxs <= 0 || cys <= 0) return FALSE;

  // When a monochrome bitmap is copied to a colour DC, 1 bits take the background colour and 0
  // bits the text colour. White and black turn the mask into a keep-or-clear pattern for SRCAND.
  const COLORREF clrOldBack = ::SetBkColor(hdcDest, RGB(255, 255, 255));
  const COLORREF clrOldText = ::SetTextColor(hdcDest, RGB(0, 0, 0));
  BOOL bResult = FALSE;
  {
    // The mask is made at the source's size, so the key colour is compared with unstretched
    // pixels. Stretching comes last.
    CGdiHandle bmpCopy(::CreateCompatibleBitmap(hdcDest, cxs, cys));
    CGdiHandle bmpMask(::CreateBitmap(cxs, cys, 1, 1, nullptr));
    CMemoryDCScope dcCopy(hdcSrc), dcMask(hdcDest);
    if (bmpCopy.Get() && bmpMask.Get() && dcCopy.Get() && dcMask.Get()) {
      dcCopy.Select(bmpCopy.Get());
      dcMask.Select(bmpMask.Get());
      ::BitBlt(dcCopy.Get(), 0, 0, cxs, cys, hdcSrc, rcSrc.left, rcSrc.top, SRCCOPY);
      ::SetBkColor(dcCopy.Get(), clrTransparent);
      ::BitBlt(dcMask.Get(), 0, 0, cxs, cys, dcCopy.Get(), 0, 0, SRCCOPY);
      // Copying to the mask set a 1 wherever the pixel equalled the background colour
      // clrTransparent. Here the mask is applied with the colours reversed, which turns the
      // transparent pixels of the copy black and leaves the others alone. If the key is black they
      // are black already.
      if (clrTransparent != RGB(0, 0, 0)) {
        ::SetBkColor(dcCopy.Get(), RGB(0, 0, 0));
        ::SetTextColor(dcCopy.Get(), RGB(255, 255, 255));
        ::BitBlt(dcCopy.Get(), 0, 0, cxs, cys, dcMask.Get(), 0, 0, SRCAND);
      }
      // SRCAND keeps the destination under transparent pixels and blackens it elsewhere, then
      // SRCPAINT adds the copy. A transparent pixel ends as D OR 0 = D, an opaque one as 0 OR S =
      // S.
      if (cx == cxs && cy == cys) {
        ::BitBlt(hdcDest, rcDest.left, rcDest.top, cx, cy, dcMask.Get(), 0, 0, SRCAND);
        bResult = ::BitBlt(hdcDest, rcDest.left, rcDest.top, cx, cy, dcCopy.Get(), 0, 0, SRCPAINT);
      } else {
        ::StretchBlt(hdcDest, rcDest.left, rcDest.top, cx, cy, dcMask.Get(), 0, 0, cxs, cys, SRCAND);
        bResult = ::StretchBlt(hdcDest, rcDest.left, rcDest.top, cx, cy, dcCopy.Get(), 0, 0, cxs, cys, SRCPAINT);
      }
    }
  }
  ::SetTextColor(hdcDest, clrOldText);
  ::SetBkColor(hdcDest, clrOldBack);
  // Still FALSE if a bitmap or DC could not be made; the destination's colours are restored in
  // that case as well.
  return bResult;
}

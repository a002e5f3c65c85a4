/*
 * Renders the skin's caption, left, right and bottom images at frame size, finds their
 * key-coloured pixels and subtracts them from the window rectangle. KTPSkinCalcFrameRegion is the
 * entry for a window: it looks for a matching record in the caller's cache, or has
 * KTPSkinBuildFrameRegion draw and scan the four sides into a new one. KTPSkinApplyFrameRegion
 * then places the record's pieces for the actual width and height. Start pieces are stored from
 * the start of their side and end pieces from the start of the end margin, which is why one record
 * can serve many window sizes.
 */
#include "toolkit/skin/images/KTPSkinFrameRegion.h"

#include <vssym32.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

namespace {

// Key colour when the skin names none. Alpha images are drawn over it too, so their fully
// transparent pixels scan as key pixels.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A region of the rectangles, made in one call; an empty region for none.
HRGN RegionFromRects(const std::vector<RECT>& rects) {
  // The guard also protects rects.front() below, which needs at least one element.
  if (rects.empty()) return ::CreateRectRgn(0, 0, 0, 0);
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* pData = reinterpret_cast<RGNDATA*>(data.data());
  pData->rdh.dwSize = sizeof(RGNDATAHEADER);
  pData->rdh.iType = RDH_RECTANGLES;
  pData->rdh.nCount = static_cast<DWORD>(rects.size());
  pData->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  RECT bounds = rects.front();
  // UnionRect grows the bounds over the whole list, because the header must carry a rectangle that
  // encloses the region.
  for (const RECT& rc : rects) ::UnionRect(&bounds, &bounds, &rc);
  pData->rdh.rcBound = bounds;
  std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(pData->Buffer));
  return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), pData);
}

// Pixels of the rendered side, read as colours without their alpha byte.
class CSidePixels {
 public:
  CSidePixels(const DWORD* pBits, int nStride, COLORREF clrKey)
      : m_pBits(pBits),
        m_nStride(nStride),
        m_dwKey(GetBValue(clrKey) | GetGValue(clrKey) << 8 | GetRValue(clrKey) << 16) {}
  bool IsKey(int x, int y) const { return (m_pBits[static_cast<size_t>(y) * m_nStride + x] & 0xFFFFFF) == m_dwKey; }

 private:
  const DWORD* m_pBits;
  int m_nStride;
  DWORD m_dwKey;
};

}  // namespace

void KTPSkinScanFrameRegion(const DWORD* pBits, int nStride, int cx, int cy, KTPSkinFrameSide side,
                            const CRect& rcMargins, COLORREF clrKey, FRAMEREGIONPART& part) {
  // Margins and line count are set before the input is checked, so unusable pixels still leave a
  // defined part: no lines and two empty regions.
  part.rcSizingMargins = rcMargins;
  part.nTransparentLines = 0;
  std::vector<RECT> start, end;
  if (pBits && cx > 0 && cy > 0 && nStride >= cx) {
    const CSidePixels pixels(pBits, nStride, clrKey);
    const bool bHorizontal = side == ktpFrameCaption || side == ktpFrameBottom;
    // Along the side: rows of a caption or bottom, columns of a left or right side.
    const int nLength = bHorizontal ? cx : cy;
    const int nLines = bHorizontal ? cy : cx;
    const int nStartMargin = std::clamp<int>(bHorizontal ? rcMargins.left : rcMargins.top, 0, nLength);
    const int nEndMargin = std::clamp<int>(bHorizontal ? rcMargins.right : rcMargins.bottom, 0, nLength);
    // Where the end margin begins; end runs are stored relative to it. With a length of 100 and an
    // end margin of 8 it is 92, so key pixels 97 to 99 are stored as 5 to 8, the right bound being
    // exclusive.
    const int nEndOrigin = nLength - nEndMargin;
    auto isKey = [&](int along, int line) {
      return bHorizontal ? pixels.IsKey(along, line) : pixels.IsKey(line, along);
    };
    auto addRun = [&](std::vector<RECT>& to, int from, int till, int line, int origin) {
      to.push_back(bHorizontal ? RECT{from - origin, line, till - origin, line + 1}
                               : RECT{line, from - origin, line + 1, till - origin});
    };
    // At the start, one run is taken per line, from the outer end up to the first pixel of another
    // colour; key pixels behind that pixel stay in the window.
    for (int line = 0; line < nLines; ++line) {
      int run = 0;
      while (run < nStartMargin && isKey(run, line)) ++run;
      if (run > 0) addRun(start, 0, run, line, 0);
      // Every run inside the end margin, walking back from the far end.
      int till = -1;
      for (int along = nLength - 1; along >= nEndOrigin; --along) {
        if (isKey(along, line)) {
          if (till < 0) till = along + 1;
        } else if (till >= 0) {
          addRun(end, along + 1, till, line, nEndOrigin);
          till = -1;
        }
      }
      // A run still open here reaches the inner edge of the margin and is closed there.
      if (till >= 0) addRun(end, nEndOrigin, till, line, nEndOrigin);
    }
    // Whole key-coloured lines across the middle, from the outer edge in: the
    // caption's top, the bottom's last row, the left side's first column and
    // the right side's last column.
    if (nStartMargin < nEndOrigin) {
      const bool bFromFarEnd = side == ktpFrameBottom || side == ktpFrameRight;
      for (int i = 0; i < nLines; ++i) {
        const int line = bFromFarEnd ? nLines - 1 - i : i;
        bool bAllKey = true;
        for (int along = nStartMargin; along < nEndOrigin && bAllKey; ++along) bAllKey = isKey(along, line);
        // The first line with another colour ends the count, so key-coloured lines further in are
        // not cut.
        if (!bAllKey) break;
        ++part.nTransparentLines;
      }
    }
  }
  // Attach does not free a region already held, so the old ones go first and a part can be scanned
  // again.
  part.rgnStart.DeleteObject();
  part.rgnEnd.DeleteObject();
  part.rgnStart.Attach(RegionFromRects(start));
  part.rgnEnd.Attach(RegionFromRects(end));
}

BOOL KTPSkinDrawFramePartBitmap(CKTPSkinManagerClass* pWindowClass, int iPartId, BOOL bVerticalSide, int nSize,
                                HBITMAP* phBitmap, const DWORD** ppBits, CSize* pSize, CRect* pMargins,
                                COLORREF* pKeyColor, int nLength) {
  *phBitmap = nullptr;
  *ppBits = nullptr;
  if (!pWindowClass || !pWindowClass->GetImages() || nSize <= 0) return FALSE;
  const CString strFile = pWindowClass->GetThemeString(iPartId, 1, TMT_IMAGEFILE);
  if (strFile.IsEmpty()) return FALSE;
  CKTPSkinImage* pImage = pWindowClass->GetImages()->LoadFile(pWindowClass->GetSchema()->GetImageSource(), strFile);
  if (!pImage || (pImage->GetWidth() == 0 && pImage->GetHeight() == 0)) return FALSE;
  const int nCount = pWindowClass->GetThemeInt(iPartId, 1, TMT_IMAGECOUNT, 1);
  if (nCount < 1) return FALSE;
  // A count beyond the image's rows leaves no frame to render.
  const int nFrameHeight = pImage->GetHeight() / nCount;
  if (nFrameHeight <= 0 || pImage->GetWidth() <= 0) return FALSE;
  const CRect rcSrc(0, 0, pImage->GetWidth(), nFrameHeight);
  // Across the frame the image is forced to nSize; along it, it keeps its own DPI-scaled length,
  // since the scan needs the corners and a sample of the middle, not the window's real length.
  const CSize size = bVerticalSide ? CSize(nSize, KTPDpiHelper()->ScaleY(nFrameHeight))
                                   : CSize(nLength > 0 ? nLength : KTPDpiHelper()->ScaleX(pImage->GetWidth()), nSize);
  if (size.cx <= 0 || size.cy <= 0) return FALSE;

  COLORREF clrKey = kMagenta;
  // The skin's own key counts just for images without alpha that are marked transparent; a stored
  // value of -1 means no colour was given and leaves magenta.
  if (!pImage->IsAlphaImage() && pWindowClass->GetThemeBool(iPartId, 1, TMT_TRANSPARENT, FALSE)) {
    CKTPSkinManagerSchemaProperty* pKey = pWindowClass->GetProperty(ktpSkinPropColor, iPartId, 1, TMT_TRANSPARENTCOLOR);
    if (pKey && pKey->m_clrValue != static_cast<COLORREF>(-1)) clrKey = pKey->m_clrValue;
  }
  CRect margins = pWindowClass->GetThemeRect(iPartId, 1, TMT_SIZINGMARGINS);
  // Keeps the two vertical margins within the rendering: margins of 10 and 10 in a height of 15
  // become 10 and 5.
  if (margins.top + margins.bottom > size.cy) margins.bottom = std::max<LONG>(0, size.cy - margins.top);

  LPBYTE pBits = nullptr;
  // The negative height makes the rows top-down, the order in which the scan indexes them.
  HBITMAP hBitmap = CKTPImageManager::Create32BPPDIBSection(nullptr, size.cx, -size.cy, &pBits);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return FALSE;
  }
  {
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) {
      ::DeleteObject(hBitmap);
      return FALSE;
    }
    HGDIOBJ hOld = dc.SelectObject(hBitmap);
    dc.FillSolidRect(0, 0, size.cx, size.cy, clrKey);
    // Drawn on a ground of the key colour with that colour as transparent, so key pixels come out
    // as exactly the key. Giving a key also makes DrawImage stretch with COLORONCOLOR, which does
    // not mix key pixels with their neighbours as HALFTONE would.
    pImage->DrawImage(&dc, CRect(0, 0, size.cx, size.cy), rcSrc, margins, clrKey, SIZINGTYPE_STRETCH, FALSE);
    // The bitmap must leave the DC before the caller can delete it, and the flush after this block
    // completes batched GDI drawing before the pixels are read directly.
    dc.SelectObject(hOld);
  }
  ::GdiFlush();
  *phBitmap = hBitmap;
  *ppBits = reinterpret_cast<const DWORD*>(pBits);
  *pSize = size;
  *pMargins = margins;
  *pKeyColor = clrKey;
  return TRUE;
}

FRAMEREGION* KTPSkinBuildFrameRegion(CKTPSkinManagerClass* pWindowClass, int nCaptionHeight, int nBorderWidth,
                                     BOOL bToolWindow, int cx) {
  // The caller owns the record. A side that is skipped below keeps its defaults, zero margins and
  // no regions, and so cuts nothing.
  auto* pRegion = new FRAMEREGION;
  pRegion->nCaptionHeight = nCaptionHeight;
  pRegion->nBorderWidth = nBorderWidth;
  pRegion->bToolWindow = bToolWindow;
  struct Side {
    KTPSkinFrameSide side;
    int iPartId;
    BOOL bVertical;
    int nSize;
  };
  const Side sides[4] = {
      {ktpFrameCaption, bToolWindow ? WP_SMALLCAPTION : WP_CAPTION, FALSE, nCaptionHeight},
      {ktpFrameLeft, bToolWindow ? WP_SMALLFRAMELEFT : WP_FRAMELEFT, TRUE, nBorderWidth},
      {ktpFrameRight, bToolWindow ? WP_SMALLFRAMERIGHT : WP_FRAMERIGHT, TRUE, nBorderWidth},
      {ktpFrameBottom, bToolWindow ? WP_SMALLFRAMEBOTTOM : WP_FRAMEBOTTOM, FALSE, nBorderWidth},
  };
  for (const Side& side : sides) {
    HBITMAP hBitmap = nullptr;
    const DWORD* pBits = nullptr;
    CSize size;
    CRect margins;
    COLORREF clrKey = kMagenta;
    if (!KTPSkinDrawFramePartBitmap(pWindowClass, side.iPartId, side.bVertical, side.nSize, &hBitmap, &pBits, &size,
                                    &margins, &clrKey))
      continue;
    if (side.side == ktpFrameCaption && cx > 0 && cx < margins.left + margins.right) {
      // A window narrower than the caption's corners: the caption is drawn
      // at the window's width, so that both corners are scaled into it (the
      // first columns of a wider rendering would hold no right corner), its
      // corners share the width in their proportion, and the record serves
      // this width only.
      ::DeleteObject(hBitmap);
      if (!KTPSkinDrawFramePartBitmap(pWindowClass, side.iPartId, FALSE, side.nSize, &hBitmap, &pBits, &size, &margins,
                                      &clrKey, cx))
        continue;
      // The right margin is the remainder, so the two add up to cx whatever MulDiv rounds. Margins
      // of 24 and 16 in a width of 30 become 18 and 12; no middle is left, so the scan counts no
      // transparent lines.
      const int nLeft = ::MulDiv(cx, margins.left, margins.left + margins.right);
      margins.left = nLeft;
      margins.right = cx - nLeft;
      pRegion->bTemporary = TRUE;
    }
    // Rows of 32-bit pixels have no padding, so the width is also the stride.
    KTPSkinScanFrameRegion(pBits, size.cx, size.cx, size.cy, side.side, margins, clrKey, pRegion->parts[side.side]);
    ::DeleteObject(hBitmap);
  }
  return pRegion;
}

BOOL KTPSkinFrameRegionFits(const FRAMEREGION& region, int cx) {
  // Without a caption image both margins are zero and the record fits any width.
  const RECT& m = region.parts[ktpFrameCaption].rcSizingMargins;
  return cx >= m.left + m.right;
}

HRGN KTPSkinApplyFrameRegion(const FRAMEREGION& region, int cx, int cy) {
  // Starts from the full window rectangle; each cut below only takes away from it.
  HRGN hResult = ::CreateRectRgn(0, 0, cx, cy);
  if (!hResult) return nullptr;
  // One scratch region serves all cuts. If it cannot be made, the cuts are skipped and the uncut
  // rectangle is returned.
  HRGN hPiece = ::CreateRectRgn(0, 0, 0, 0);
  // Shifts a copy, because the record is shared by later calls and must keep its own coordinates.
  auto cut = [&](const CRgn& rgn, int dx, int dy) {
    if (!rgn.m_hObject || !hPiece) return;
    ::CombineRgn(hPiece, static_cast<HRGN>(rgn.m_hObject), nullptr, RGN_COPY);
    ::OffsetRgn(hPiece, dx, dy);
    ::CombineRgn(hResult, hResult, hPiece, RGN_DIFF);
  };
  auto cutRect = [&](int left, int top, int right, int bottom) {
    // Drops empty or inverted rectangles, such as those of a side without transparent lines.
    if (right <= left || bottom <= top || !hPiece) return;
    ::SetRectRgn(hPiece, left, top, right, bottom);
    ::CombineRgn(hResult, hResult, hPiece, RGN_DIFF);
  };
  const int ch = region.nCaptionHeight, bw = region.nBorderWidth;
  const FRAMEREGIONPART& caption = region.parts[ktpFrameCaption];
  const FRAMEREGIONPART& bottom = region.parts[ktpFrameBottom];
  const FRAMEREGIONPART& left = region.parts[ktpFrameLeft];
  const FRAMEREGIONPART& right = region.parts[ktpFrameRight];

  cut(caption.rgnStart, 0, 0);
  // Moves the end piece to where the right margin starts in this window: with cx 400 and a margin
  // of 8, a stored run of 5 to 8 lands on 397 to 400.
  cut(caption.rgnEnd, cx - caption.rcSizingMargins.right, 0);
  cutRect(caption.rcSizingMargins.left, 0, cx - caption.rcSizingMargins.right, caption.nTransparentLines);

  cut(bottom.rgnStart, 0, cy - bw);
  cut(bottom.rgnEnd, cx - bottom.rcSizingMargins.right, cy - bw);
  // The count runs from the outer edge, so the bottom's lines are taken upwards from cy.
  cutRect(bottom.rcSizingMargins.left, cy - bottom.nTransparentLines, cx - bottom.rcSizingMargins.right, cy);

  cut(left.rgnStart, 0, ch);
  // The vertical sides lie between caption and bottom frame, so their end margin stops bw above
  // the window's end: with cy 300, bw 8 and a margin of 10 the piece starts at 282.
  cut(left.rgnEnd, 0, cy - left.rcSizingMargins.bottom - bw);
  cutRect(0, left.rcSizingMargins.top + ch, left.nTransparentLines, cy - left.rcSizingMargins.bottom - bw);

  cut(right.rgnStart, cx - bw, ch);
  cut(right.rgnEnd, cx - bw, cy - right.rcSizingMargins.bottom - bw);
  cutRect(cx - right.nTransparentLines, right.rcSizingMargins.top + ch, cx, cy - right.rcSizingMargins.bottom - bw);

  if (hPiece) ::DeleteObject(hPiece);
  return hResult;
}

HRGN KTPSkinCalcFrameRegion(std::vector<FRAMEREGION*>& cache, CKTPSkinManagerClass* pWindowClass, DWORD dwStyle,
                            DWORD dwExStyle, const CRect& rcBorders, int cx, int cy) {
  // A maximized child does not pass this test and gets the ordinary frame region.
  if ((dwStyle & (WS_MAXIMIZE | WS_CHILD)) == WS_MAXIMIZE) {
    // The system's frame of a maximized window lies off the screen.
    int m = rcBorders.left;
    // Leaves the client edge inside the region. With a left border of 10 and an edge of 2, m is 8,
    // and a 1000 by 700 window keeps 8, 8 to 992, 692.
    if (dwExStyle & WS_EX_CLIENTEDGE) m -= KTPDpiHelper()->ScaleX(2);
    return ::CreateRectRgn(m, m, cx - m, cy - m);
  }
  // The left border stands for the right and bottom ones too.
  const int nCaptionHeight = rcBorders.top, nBorderWidth = rcBorders.left;
  const BOOL bToolWindow = (dwExStyle & WS_EX_TOOLWINDOW) != 0;
  for (FRAMEREGION* pRegion : cache) {
    if (pRegion->nCaptionHeight == nCaptionHeight && pRegion->nBorderWidth == nBorderWidth &&
        pRegion->bToolWindow == bToolWindow && KTPSkinFrameRegionFits(*pRegion, cx))
      return KTPSkinApplyFrameRegion(*pRegion, cx, cy);
  }
  // Held by the unique_ptr so that a temporary record is deleted on return.
  std::unique_ptr<FRAMEREGION> pRegion(
      KTPSkinBuildFrameRegion(pWindowClass, nCaptionHeight, nBorderWidth, bToolWindow, cx));
  HRGN hRgn = KTPSkinApplyFrameRegion(*pRegion, cx, cy);
  // From here the cache holds the raw pointer and whoever owns the cache must delete it. A
  // temporary record stays out, as its corners are scaled to this one width.
  if (!pRegion->bTemporary) cache.push_back(pRegion.release());
  return hRgn;
}

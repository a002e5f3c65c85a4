/*
 * Paints edges, borders, frame controls and text in the skin's look, and turns image resources
 * into bitmaps. The edge and control functions read colours and sizes through a CEdgeMetrics made
 * on the stack, which falls back to the system's values, and they end in KTPSkinFillSolidRect for
 * their solid areas. KTPSkinDrawFrameControl builds push buttons from KTPSkinDrawEdge and leaves
 * scroll-bar parts to a skin class. The bitmap loader is separate from the painting: it validates
 * the resource's header, then goes through a palette for depths below 24 bits or straight to a DIB
 * section for the others.
 */
#include "toolkit/skin/images/KTPSkinDrawingTools.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/common/images/KTPDibReader.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/common/core/KTPEpoch.h"

namespace {

// The skin's colours and border sizes, or the system's without a skin. The
// active skin it reads (and the scroll-bar class a frame control takes
// after it) stay alive while it exists.
class CEdgeMetrics {
 public:
  // Members are initialised in the order they are declared, so m_section is entered before the
  // active skin's metrics pointer is read. Swapping the two declarations would read the pointer
  // outside the section.
  explicit CEdgeMetrics(const CKTPSkinManagerMetrics* pMetrics)
      : m_section(), m_pMetrics(pMetrics ? pMetrics : (KTPSkinManager() ? KTPSkinManager()->GetMetrics() : nullptr)) {}
  // A skin colour of -1 means that the skin sets none for this index, and the system colour is
  // used.
  COLORREF Color(int nIndex) const {
    const COLORREF clr = m_pMetrics ? m_pMetrics->GetColor(nIndex) : static_cast<COLORREF>(-1);
    return clr != static_cast<COLORREF>(-1) ? clr : ::GetSysColor(nIndex);
  }
  COLORREF Light() const { return m_pMetrics ? m_pMetrics->m_clrEdgeLight : ::GetSysColor(COLOR_3DLIGHT); }
  COLORREF HighLight() const { return m_pMetrics ? m_pMetrics->m_clrEdgeHighLight : ::GetSysColor(COLOR_3DHILIGHT); }
  COLORREF Shadow() const { return m_pMetrics ? m_pMetrics->m_clrEdgeShadow : ::GetSysColor(COLOR_3DSHADOW); }
  COLORREF DkShadow() const { return m_pMetrics ? m_pMetrics->m_clrEdgeDkShadow : ::GetSysColor(COLOR_3DDKSHADOW); }
  int CxBorder() const { return m_pMetrics ? m_pMetrics->m_cxBorder : ::GetSystemMetrics(SM_CXBORDER); }
  int CyBorder() const { return m_pMetrics ? m_pMetrics->m_cyBorder : ::GetSystemMetrics(SM_CYBORDER); }

 private:
  CKTPEpochReadSection m_section;
  const CKTPSkinManagerMetrics* m_pMetrics;
};

// The colours of one pass of an edge: left/top and right/bottom.
struct EdgeColors {
  COLORREF clrLT;
  COLORREF clrRB;
};

// Chooses the two colours for one border bit. nPair must be a single BDR_ bit, because the switch
// compares it whole and takes any other value as BDR_SUNKENINNER; FirstBit sees to that. Mono
// passes return before the pair is looked at, with one colour for all four sides.
EdgeColors PassColors(const CEdgeMetrics& metrics, UINT nPair, bool bOuter, UINT nFlags) {
  if (nFlags & BF_MONO) {
    COLORREF clr;
    if (nFlags & BF_FLAT)
      clr = bOuter ? metrics.Color(COLOR_WINDOWFRAME) : metrics.Color(COLOR_WINDOW);
    else
      clr = bOuter ? metrics.Shadow() : metrics.Color(COLOR_BTNFACE);
    return {clr, clr};
  }
  const bool bSoft = (nFlags & BF_SOFT) != 0;
  switch (nPair) {
    case BDR_RAISEDOUTER:
      return {bSoft ? metrics.HighLight() : metrics.Color(COLOR_3DLIGHT), metrics.DkShadow()};
    case BDR_SUNKENOUTER:
      return {bSoft ? metrics.DkShadow() : metrics.Shadow(), metrics.HighLight()};
    case BDR_RAISEDINNER:
      return {bSoft ? metrics.Color(COLOR_3DLIGHT) : metrics.HighLight(), metrics.Shadow()};
    default:  // BDR_SUNKENINNER
      return {bSoft ? metrics.Shadow() : metrics.DkShadow(), metrics.Color(COLOR_3DLIGHT)};
  }
}

// A mono pass with both bits set draws like a single one: the colours do not
// depend on which bit it is.
UINT FirstBit(UINT nPair) { return nPair & (0u - nPair); }

}  // namespace

BOOL KTPSkinFillSolidRect(HDC hDC, int x, int y, int cx, int cy, COLORREF clr) {
  // An opaque text call with no characters fills the rectangle with the background colour, so no
  // brush has to be made or deleted.
  const COLORREF clrOld = ::SetBkColor(hDC, clr);
  const RECT rc{x, y, x + cx, y + cy};
  ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(hDC, clrOld);
  return TRUE;
}

// Approximates a diagonal with whole blocks whose long side is the ratio of the rectangle's sides.
// With borders of 1, a 20 x 5 rectangle gives r = 4: five blocks of 4 x 1, each 4 to the right of
// the last and 1 up or down, and a result of 0x00010004. A null or empty rectangle draws nothing
// and returns 0.
DWORD KTPSkinDrawDiagonalEdge(HDC hDC, RECT* pRect, int nDirection, int /*nCount*/, UINT /*nFlags*/, COLORREF clr,
                              const CKTPSkinManagerMetrics* pMetrics) {
  if (!pRect) return 0;
  const CEdgeMetrics metrics(pMetrics);
  const int w = pRect->right - pRect->left;
  const int h = pRect->bottom - pRect->top;
  // At least 1, since a border of 0 would give blocks without area.
  const int cxBorder = std::max(1, metrics.CxBorder());
  const int cyBorder = std::max(1, metrics.CyBorder());
  if (w <= 0 || h <= 0) return 0;
  int cxBlock, cyBlock, dx, dy;
  // A square takes the second branch with r = 1, so its block is one border wide and one border
  // high.
  if (h < w) {
    const int r = w / h;
    cxBlock = r * cyBorder;
    cyBlock = cyBorder;
    dx = r;
    dy = cyBorder;
  } else {
    const int r = h / w;
    cxBlock = cxBorder;
    cyBlock = r * cyBorder;
    dx = cxBorder;
    dy = r;
  }
  int x = pRect->left;
  int y = nDirection < 0 ? pRect->top : pRect->bottom - cyBlock;
  // The loop stops at the first block that would not fit whole, so a remainder stays bare. In a 10
  // x 3 rectangle with borders of 1 the blocks are 3 wide and end at 9, leaving the last column
  // unpainted.
  while (x + cxBlock <= pRect->right && y >= pRect->top && y + cyBlock <= pRect->bottom) {
    KTPSkinFillSolidRect(hDC, x, y, cxBlock, cyBlock, clr);
    x += dx;
    y += nDirection < 0 ? dy : -dy;
  }
  return static_cast<DWORD>(cyBlock) << 16 | static_cast<DWORD>(cxBlock & 0xFFFF);
}

// Draws the outer ring and then the inner one, shrinking a local rectangle after each side so that
// the next strip starts inside it. With borders of 1, EDGE_RAISED and BF_RECT on (0, 0, 100, 20)
// leave (2, 2, 98, 18), which is the area BF_MIDDLE fills and BF_ADJUST hands back.
BOOL KTPSkinDrawEdge(HDC hDC, RECT* pRect, UINT nEdge, UINT nFlags, const CKTPSkinManagerMetrics* pMetrics) {
  if (!pRect) return FALSE;
  // PassColors looks at BF_FLAT just within its mono branch, so a flat edge has to be mono as
  // well.
  if (nFlags & BF_FLAT) nFlags |= BF_MONO;
  const UINT nOuter = nEdge & BDR_OUTER;
  const UINT nInner = nEdge & BDR_INNER;
  // A pair that is raised and sunken at once has no colours: nothing is drawn.
  if (!(nFlags & BF_MONO) && (nOuter == BDR_OUTER || nInner == BDR_INNER)) return FALSE;
  const CEdgeMetrics metrics(pMetrics);
  RECT rc = *pRect;
  const UINT passes[2] = {nOuter, nInner};
  for (int i = 0; i < 2; ++i) {
    // An edge may name one ring alone: BDR_SUNKENOUTER has no inner bits, so the second pass is
    // skipped and the rectangle shrinks once.
    if (!passes[i]) continue;
    const EdgeColors colors = PassColors(metrics, FirstBit(passes[i]), i == 0, nFlags);
    if (nFlags & BF_DIAGONAL) {
      const UINT nDiagonal = nFlags & BF_DIAGONAL_ENDBOTTOMRIGHT;
      const int nDirection = (nDiagonal == BF_DIAGONAL_ENDTOPLEFT || nDiagonal == BF_DIAGONAL_ENDBOTTOMRIGHT) ? -1 : 1;
      const DWORD dwBlock = KTPSkinDrawDiagonalEdge(hDC, &rc, nDirection, 1, nFlags & ~BF_MIDDLE,
                                                    (nFlags & BF_BOTTOM) ? colors.clrRB : colors.clrLT, pMetrics);
      // The block size moves the rectangle sideways and up or down, so that the inner pass draws
      // its line beside the outer one instead of over it.
      const int cx = LOWORD(dwBlock), cy = HIWORD(dwBlock);
      if (nFlags & BF_TOP)
        rc.left += cx;
      else
        rc.right -= cx;
      if (nFlags & BF_RIGHT)
        rc.top += cy;
      else
        rc.bottom -= cy;
      continue;
    }
    const int cx = metrics.CxBorder(), cy = metrics.CyBorder();
    // The order of the sides settles the corners. The right strip takes both of its corners and
    // the bottom strip the lower left one, in the right/bottom colour; the left strip then takes
    // the upper left corner in the other colour.
    if (nFlags & BF_RIGHT) {
      KTPSkinFillSolidRect(hDC, rc.right - cx, rc.top, cx, rc.bottom - rc.top, colors.clrRB);
      rc.right -= cx;
    }
    if (nFlags & BF_BOTTOM) {
      KTPSkinFillSolidRect(hDC, rc.left, rc.bottom - cy, rc.right - rc.left, cy, colors.clrRB);
      rc.bottom -= cy;
    }
    if (nFlags & BF_LEFT) {
      KTPSkinFillSolidRect(hDC, rc.left, rc.top, cx, rc.bottom - rc.top, colors.clrLT);
      rc.left += cx;
    }
    if (nFlags & BF_TOP) {
      KTPSkinFillSolidRect(hDC, rc.left, rc.top, rc.right - rc.left, cy, colors.clrLT);
      rc.top += cy;
    }
  }
  BOOL bResult = TRUE;
  if (nFlags & BF_MIDDLE) {
    if (nFlags & BF_DIAGONAL) {
      // The diagonal lines are already drawn at this point and BF_ADJUST still takes effect; FALSE
      // reports that the middle was not filled.
      bResult = FALSE;
    } else {
      KTPSkinFillSolidRect(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                           metrics.Color((nFlags & BF_FLAT) ? COLOR_WINDOW : COLOR_BTNFACE));
    }
  }
  if (nFlags & BF_ADJUST) *pRect = rc;
  return bResult;
}

BOOL KTPSkinDrawFrameControl(HDC hDC, RECT* pRect, UINT nType, UINT nState, const CKTPSkinManagerMetrics* pMetrics,
                             CKTPSkinManagerClass* pScrollBarClass) {
  if (!hDC || !pRect) return FALSE;
  const CEdgeMetrics metrics(pMetrics);
  if (nType == DFC_SCROLL) {
    constexpr int kArrowButton = 1, kSizeBox = 10;
    const UINT nDirection = nState & 0x0F;
    // Compared whole: a size grip combined with another flag has 8 in its low four bits, which is
    // above DFCS_SCROLLRIGHT, and is refused below.
    const bool bSizeGrip = nState == DFCS_SCROLLSIZEGRIP;
    if (!bSizeGrip && nDirection > DFCS_SCROLLRIGHT) return FALSE;
    CKTPSkinManagerClass* pClass = pScrollBarClass;
    if (!pClass) {
      CKTPSkinManager* pManager = KTPSkinManager();
      pClass = pManager && pManager->GetSchema() ? pManager->GetSkinClass(nullptr, L"SCROLLBAR") : nullptr;
    }
    if (!pClass) return FALSE;
    CDC* pDC = CDC::FromHandle(hDC);
    if (bSizeGrip) {
      // The button face goes down first, so it shows wherever the image leaves the box uncovered.
      KTPSkinFillSolidRect(hDC, pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top,
                           metrics.Color(COLOR_BTNFACE));
      pClass->DrawThemeBackground(pDC, kSizeBox, 1, pRect);
      return TRUE;
    }
    // The states come in groups of four for up, down, left and right, and inactive wins over
    // pushed. A pushed left arrow has base 3 and direction 2, which gives state 3 + 4 * 2 = 11.
    const int nBase = (nState & DFCS_INACTIVE) ? 4 : (nState & DFCS_PUSHED) ? 3 : 1;
    pClass->DrawThemeBackground(pDC, kArrowButton, nBase + 4 * static_cast<int>(nDirection), pRect);
    return TRUE;
  }
  // Any flag besides pushed and adjust, such as DFCS_INACTIVE or DFCS_CHECKED, makes the test
  // fail, and the function returns FALSE without drawing.
  if (nType == DFC_BUTTON && (nState & DFCS_BUTTONPUSH) &&
      (nState & ~static_cast<UINT>(DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_ADJUSTRECT)) == 0) {
    RECT rc = *pRect;
    KTPSkinDrawEdge(hDC, &rc, (nState & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST, pMetrics);
    KTPSkinFillSolidRect(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, metrics.Color(COLOR_BTNFACE));
    if (nState & DFCS_ADJUSTRECT) *pRect = rc;
    return TRUE;
  }
  return FALSE;
}

void KTPSkinDrawBorder(HDC hDC, const RECT* pRect, int cx, int cy, COLORREF clr) {
  if (!pRect) return;
  const RECT& rc = *pRect;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // The strips overlap at the upper left and lower right corners, which does no harm with a single
  // solid colour.
  KTPSkinFillSolidRect(hDC, rc.left, rc.top, w - cx, cy, clr);
  KTPSkinFillSolidRect(hDC, rc.left, rc.top, cx, h - cy, clr);
  KTPSkinFillSolidRect(hDC, rc.right - cx, rc.top, cx, h, clr);
  KTPSkinFillSolidRect(hDC, rc.left, rc.bottom - cy, w, cy, clr);
}

void KTPSkinDrawBorder(HDC hDC, const RECT* pRect, int nSize, COLORREF clr) {
  KTPSkinDrawBorder(hDC, pRect, nSize, nSize, clr);
}

// The same strips as KTPSkinDrawBorder, filled with a brush. The brush stays the caller's and is
// not deleted here.
void KTPSkinFillBorder(HDC hDC, const RECT* pRect, int nSize, HBRUSH hBrush) {
  if (!pRect || !hBrush) return;
  const RECT& rc = *pRect;
  const RECT strips[4] = {{rc.left, rc.top, rc.right - nSize, rc.top + nSize},
                          {rc.left, rc.top, rc.left + nSize, rc.bottom - nSize},
                          {rc.right - nSize, rc.top, rc.right, rc.bottom},
                          {rc.left, rc.bottom - nSize, rc.right, rc.bottom}};
  for (const RECT& strip : strips) ::FillRect(hDC, &strip, hBrush);
}

int KTPSkinDrawText(HDC hDC, LPCWSTR lpszText, int nCount, RECT* pRect, UINT nFormat, const LOGFONTW* pLogFont) {
  LOGFONTW lf{};
  bool bAnsiFont = false;
  // A font passed with another character set is not used at all: the DC's own font is then
  // examined, and drawn with.
  if (pLogFont && pLogFont->lfCharSet == ANSI_CHARSET) {
    lf = *pLogFont;
    bAnsiFont = true;
  } else if (HGDIOBJ hFont = ::GetCurrentObject(hDC, OBJ_FONT)) {
    bAnsiFont = ::GetObjectW(hFont, sizeof(lf), &lf) == sizeof(lf) && lf.lfCharSet == ANSI_CHARSET;
  }
  if (!bAnsiFont) return ::DrawTextW(hDC, lpszText, nCount, pRect, nFormat);
  lf.lfCharSet = DEFAULT_CHARSET;
  HFONT hFont = ::CreateFontIndirectW(&lf);
  if (!hFont) return 0;
  // The old font goes back before the new one is deleted, because a font must not be deleted while
  // it is selected into a DC.
  HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  const int nResult = ::DrawTextW(hDC, lpszText, nCount, pRect, nFormat);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hFont);
  return nResult;
}

void KTPSkinGetIconSize(HICON hIcon, int* pcx, int* pcy) {
  int cx = 32, cy = 32;
  ICONINFO info{};
  if (hIcon && ::GetIconInfo(hIcon, &info)) {
    BITMAP bm{};
    if (info.hbmMask && ::GetObjectW(info.hbmMask, sizeof(bm), &bm) == sizeof(bm)) {
      cx = bm.bmWidth;
      // Without a colour bitmap the mask holds two images, one above the other, so a 32 x 64 mask
      // belongs to a 32 x 32 icon.
      cy = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    }
    // GetIconInfo makes new bitmaps that the caller owns; without these deletes each call would
    // leak them.
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
  }
  if (pcx) *pcx = cx;
  if (pcy) *pcy = cy;
}

namespace {

// The bytes of one row of a DIB: a whole number of DWORDs.
ULONGLONG RowBytes(ULONGLONG nBitCount, ULONGLONG nWidth) { return ((nBitCount * nWidth + 31) / 32) * 4; }

// Makes a bitmap compatible with the screen from a DIB. pInfo must hold the header and its colour
// table in one block, and nColors may be 0, in which case no palette is made. The caller owns the
// result, which is null on failure.
HBITMAP CreatePaletteBitmap(const BITMAPINFOHEADER& header, const BYTE* pInfo, const BYTE* pBits, UINT nColors) {
  // A palette of the colour table keeps the colours on palette displays.
  std::vector<BYTE> logPalette(sizeof(LOGPALETTE) + nColors * sizeof(PALETTEENTRY));
  auto* pPalette = reinterpret_cast<LOGPALETTE*>(logPalette.data());
  pPalette->palVersion = 0x300;
  pPalette->palNumEntries = static_cast<WORD>(nColors);
  const auto* pTable = reinterpret_cast<const RGBQUAD*>(pInfo + header.biSize);
  for (UINT i = 0; i < nColors; ++i) {
    RGBQUAD quad{};
    std::memcpy(&quad, pTable + i, sizeof(quad));
    // Copied field by field because RGBQUAD stores blue first and PALETTEENTRY red first.
    pPalette->palPalEntry[i] = PALETTEENTRY{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 0};
  }
  HPALETTE hPalette = nColors ? ::CreatePalette(pPalette) : nullptr;
  HDC hScreen = ::GetDC(nullptr);
  if (!hScreen) {
    if (hPalette) ::DeleteObject(hPalette);
    return nullptr;
  }
  // Selected and realized before the bitmap is made, since the pixels are converted through the
  // palette of the DC. It is put back before the palette is deleted.
  HPALETTE hOldPalette = hPalette ? ::SelectPalette(hScreen, hPalette, FALSE) : nullptr;
  if (hPalette) ::RealizePalette(hScreen);
  HBITMAP hBitmap =
      ::CreateDIBitmap(hScreen, &header, CBM_INIT, pBits, reinterpret_cast<const BITMAPINFO*>(pInfo), DIB_RGB_COLORS);
  if (hOldPalette) ::SelectPalette(hScreen, hOldPalette, FALSE);
  ::ReleaseDC(nullptr, hScreen);
  if (hPalette) ::DeleteObject(hPalette);
  return hBitmap;
}

}  // namespace

HBITMAP KTPSkinLoadBitmapResource(HMODULE hModule, LPCWSTR lpszResourceName, BOOL* pbAlpha) {
  if (pbAlpha) *pbAlpha = FALSE;
  if (!hModule || !lpszResourceName) return nullptr;
  // When a PNG resource exists, its result is final: a failed load does not go on to a bitmap of
  // the same name.
  if (CKTPImageManager::IsPngResource(hModule, lpszResourceName))
    return CKTPImageManager::LoadBitmapOrPNG(hModule, lpszResourceName, pbAlpha);

  DWORD nSize = 0;
  BITMAPINFOHEADER header{};
  const BYTE* pBytes = KTPLockBitmapResource(hModule, lpszResourceName, &nSize, &header);
  if (!pBytes) return nullptr;

  // Everything the header claims is checked against the resource in 64 bits
  // before a byte is read: a header that lies would otherwise have the copy
  // read beyond the resource.
  const ULONGLONG nBitCount = header.biBitCount;
  if (header.biSize > nSize || header.biHeight == 0) return nullptr;
  // A negative height marks rows stored from the top down. Widening before the negation gives the
  // right count even for the smallest LONG, which has no positive counterpart in 32 bits.
  const ULONGLONG nRows = header.biHeight < 0 ? 0ull - static_cast<LONGLONG>(header.biHeight) : header.biHeight;
  if (!KTPIsSaneDibHeader(header, static_cast<LONGLONG>(nRows), MAXLONG)) return nullptr;
  // The size computed below holds for uncompressed rows, so run-length encoded bitmaps are turned
  // away.
  if (header.biCompression != BI_RGB && !(header.biCompression == BI_BITFIELDS && (nBitCount == 16 || nBitCount == 32)))
    return nullptr;
  const ULONGLONG nPixelBytes = nRows * RowBytes(nBitCount, static_cast<ULONGLONG>(header.biWidth));
  ULONGLONG nColors = header.biClrUsed;
  // A count of 0 stands for the full table at these depths: 16 entries for 4 bits, 256 for 8.
  if (nColors == 0 && nBitCount <= 8) nColors = 1ull << nBitCount;
  if (nBitCount <= 8 && nColors > (1ull << nBitCount)) return nullptr;
  const ULONGLONG nMasks = header.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
  // For an uncompressed 8-bit image with a 40-byte header and a full table the pixels start at 40
  // + 256 * 4 = 1064.
  const ULONGLONG nOffset = header.biSize + nMasks + (nBitCount < 24 ? nColors * sizeof(RGBQUAD) : 0);
  // The offset is tested first, so the unsigned subtraction after it cannot wrap round. The last
  // test caps the pixels at 256 MB.
  if (nOffset > nSize || nPixelBytes > nSize - nOffset || nPixelBytes > (256ull << 20)) return nullptr;
  const BYTE* pPixels = pBytes + nOffset;

  if (nBitCount < 24) {
    std::vector<BYTE> info(static_cast<size_t>(nOffset));
    std::memcpy(info.data(), pBytes, info.size());
    return CreatePaletteBitmap(header, info.data(), pPixels, static_cast<UINT>(nColors));
  }
  // Decided by the depth alone; the pixels are not searched for alpha values.
  if (pbAlpha) *pbAlpha = nBitCount == 32;
  return KTPCreateDIBSectionFromPixels(header, pPixels, nPixelBytes);
}

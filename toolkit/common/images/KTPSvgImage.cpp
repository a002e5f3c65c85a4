#include "toolkit/common/images/KTPSvgImage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

#include <nanosvg.h>
#include <nanosvgrast.h>

#include "platform/parallel/ParallelFor.h"
#include "toolkit/common/core/KTPTrace.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"

namespace {

const char* UnitText(int nUnit) {
  static const char* const kUnits[] = {"px", "pt", "pc", "mm", "cm", "in", "%", "em", "ex"};
  return nUnit >= 0 && nUnit < static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0])) ? kUnits[nUnit] : "";
}

// Path points of the whole document, counted without overflow.
ULONGLONG PathPoints(const NSVGimage* pImage) {
  ULONGLONG nPoints = 0;
  for (const NSVGshape* shape = pImage->shapes; shape; shape = shape->next)
    for (const NSVGpath* path = shape->paths; path; path = path->next) nPoints += static_cast<ULONGLONG>(path->npts);
  return nPoints;
}

// Every number the rasteriser computes with must be finite, and small enough
// that its products stay finite: a gradient coordinate, radius, stop offset or
// transform of 1e999 or NaN otherwise becomes a colour index far outside the
// rasteriser's table on the first draw.
bool Usable(float value) { return std::isfinite(value) && std::fabs(value) <= CKTPSvgImage::kMaxCoordinate; }

bool UsableAll(const float* pValues, size_t nCount) {
  for (size_t i = 0; i < nCount; ++i)
    if (!Usable(pValues[i])) return false;
  return true;
}

bool UsablePaint(NSVGpaint& paint) {
  if (paint.type != NSVG_PAINT_LINEAR_GRADIENT && paint.type != NSVG_PAINT_RADIAL_GRADIENT) return true;
  NSVGgradient* pGradient = paint.gradient;
  if (!pGradient || pGradient->nstops < 1) return false;
  if (!UsableAll(pGradient->xform, 6)) return false;
  // The focus is set for radial gradients only; a linear one leaves it as
  // the allocation found it.
  if (paint.type == NSVG_PAINT_RADIAL_GRADIENT && (!Usable(pGradient->fx) || !Usable(pGradient->fy))) return false;
  for (int i = 0; i < pGradient->nstops; ++i)
    if (!std::isfinite(pGradient->stops[i].offset)) return false;
  if (pGradient->nstops == 1) {
    // One stop is one colour; the rasteriser would read 256 stops from the
    // gradient's single one. The gradient comes from the parser's malloc.
    const unsigned int color = pGradient->stops[0].color;
    paint.type = NSVG_PAINT_COLOR;
    paint.color = color;
    std::free(pGradient);
  }
  return true;
}

bool UsableNumbers(NSVGimage* pImage) {
  for (NSVGshape* shape = pImage->shapes; shape; shape = shape->next) {
    if (!Usable(shape->opacity) || !Usable(shape->strokeWidth) || !Usable(shape->strokeDashOffset) ||
        !Usable(shape->miterLimit) || !UsableAll(shape->bounds, 4))
      return false;
    const int nDashes = shape->strokeDashCount;
    if (nDashes < 0 || nDashes > 8 || !UsableAll(shape->strokeDashArray, static_cast<size_t>(nDashes))) return false;
    if (!UsablePaint(shape->fill) || !UsablePaint(shape->stroke)) return false;
    for (const NSVGpath* path = shape->paths; path; path = path->next)
      if (path->npts < 0 || !UsableAll(path->bounds, 4) || !UsableAll(path->pts, static_cast<size_t>(path->npts) * 2))
        return false;
  }
  return true;
}

// The parser changes the text it reads, so it reads a copy of ours, ended
// by NULs: one ends the text, the rest are room to spare should a read run
// on past it (the parser's reads of paint ids once did).
constexpr size_t kParserOverread = 64;

char* CopyForParser(const char* pText, size_t cbText) {
  char* pCopy = static_cast<char*>(std::malloc(cbText + kParserOverread));
  if (!pCopy) return nullptr;
  std::memcpy(pCopy, pText, cbText);
  std::memset(pCopy + cbText, 0, kParserOverread);
  return pCopy;
}

// The rasteriser's way of ending a draw, as the draw limit it passed.
KTPSvgLimit DrawLimitOf(int nResult) {
  switch (nResult) {
    case NSVG_RASTER_TOO_MANY_PIECES: return ktpSvgDrawTooManyPieces;
    case NSVG_RASTER_TOO_MANY_DASHES: return ktpSvgDrawTooManyDashes;
    case NSVG_RASTER_TOO_MANY_EDGES: return ktpSvgDrawTooManyEdges;
    case NSVG_RASTER_TOO_MANY_SCAN_STEPS: return ktpSvgDrawTooManyScanSteps;
    case NSVG_RASTER_TOO_MANY_PIXELS: return ktpSvgDrawTooManyPixels;
    case NSVG_RASTER_OUT_OF_MEMORY: return ktpSvgDrawTooMuchMemory;
    case NSVG_RASTER_DASHES_TOO_FINE: return ktpSvgDrawDashesTooFine;
    // Numbers that are not finite at the draw's scale: the scale bound keeps
    // them so, and this names the bound.
    default: return ktpSvgDrawScaleTooLarge;
  }
}

bool UsableExtent(float extent) {
  return std::isfinite(extent) && extent > 0 && extent <= CKTPSvgImage::kMaxDocumentExtent;
}

// The published rasteriser writes straight red, green, blue, alpha; the
// toolkit draws premultiplied blue, green, red, alpha.
void ToPremultipliedBgra(BYTE* pPixels, int nWidth, int nHeight) {
  const size_t stride = static_cast<size_t>(nWidth) * 4;
  // Waking the workers costs more than a small raster's whole pass, so
  // only rasters of a quarter million pixels and more are shared out.
  const INT_PTR kRowsPerTask = 262144 / nWidth + 1;
  platform::ParallelFor(
      0, nHeight,
      [&](INT_PTR y) {
        BYTE* p = pPixels + static_cast<size_t>(y) * stride;
        int x = 0;
        // Four pixels at a time in 16-bit lanes: red and blue change places,
        // and for every product t of two bytes ((t + 128) + ((t + 128) >> 8))
        // >> 8 is exactly (t + 127) / 255, the rounding of the plain loop
        // below. Alpha bytes stay as they are; a clear pixel becomes 0.
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        for (; x + 4 <= nWidth; x += 4, p += 16) {
          const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
          __m128i halves[2] = {_mm_unpacklo_epi8(pixels, zero), _mm_unpackhi_epi8(pixels, zero)};
          for (__m128i& lanes : halves) {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
            const __m128i bgra = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xC6), 0xC6);
            __m128i product = _mm_add_epi16(_mm_mullo_epi16(bgra, alpha), half);
            product = _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
            lanes = _mm_or_si128(_mm_andnot_si128(alphaLanes, product), _mm_and_si128(alphaLanes, lanes));
          }
          _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(halves[0], halves[1]));
        }
        for (; x < nWidth; ++x, p += 4) {
          const unsigned a = p[3];
          if (a == 0) {
            std::memset(p, 0, 4);
            continue;
          }
          const unsigned r = p[0], g = p[1], b = p[2];
          p[0] = static_cast<BYTE>((b * a + 127) / 255);
          p[1] = static_cast<BYTE>((g * a + 127) / 255);
          p[2] = static_cast<BYTE>((r * a + 127) / 255);
        }
      },
      kRowsPerTask);
}

class CMemoryDC {
 public:
  explicit CMemoryDC(HDC hCompatible) : m_hDC(::CreateCompatibleDC(hCompatible)) {}
  ~CMemoryDC() {
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    if (m_hDC) ::DeleteDC(m_hDC);
  }
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;
  HDC Get() const { return m_hDC; }
  void Select(HGDIOBJ hObject) {
    HGDIOBJ hOld = ::SelectObject(m_hDC, hObject);
    if (!m_hOld) m_hOld = hOld;
  }

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld = nullptr;
};

}  // namespace

CKTPSvgImage::~CKTPSvgImage() {
  Reset();
  m_bitmap.DeleteObject();
}

void CKTPSvgImage::DropRaster() {
  m_bitmap.DeleteObject();
  std::free(m_pPixels);
  m_pPixels = nullptr;
  m_bRasterized = FALSE;
}

void CKTPSvgImage::Reset() {
  DropRaster();
  if (m_pImage) nsvgDelete(m_pImage);
  m_pImage = nullptr;
  if (m_pRasterizer) nsvgDeleteRasterizer(m_pRasterizer);
  m_pRasterizer = nullptr;
  m_bLoaded = FALSE;
  m_bAlphaOutput = FALSE;
  m_nWidth = 0;
  m_nHeight = 0;
  m_nRefusedWidth = 0;
  m_nRefusedHeight = 0;
  m_drawWork = KTPSvgDrawWork();
}

BOOL CKTPSvgImage::RefuseSize(ULONGLONG cbText) {
  m_nRefusal = cbText > kMaxTextBytes ? ktpSvgTextTooLarge : ktpSvgWithinLimits;
  return m_nRefusal != ktpSvgWithinLimits;
}

BOOL CKTPSvgImage::Refuse(const char* lpszText, SIZE_T cbText) {
  m_nRefusal = KTPCheckSvgLimits(lpszText, cbText);
  return m_nRefusal != ktpSvgWithinLimits;
}

BOOL CKTPSvgImage::LoadFromStream(IStream* pStream, int nUnit) {
  m_nRefusal = ktpSvgWithinLimits;
  if (!pStream) return FALSE;
  STATSTG stat{};
  // Its size before a copy is made, the rest once it is read.
  if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || RefuseSize(stat.cbSize.QuadPart)) return FALSE;
  const ULONG nSize = static_cast<ULONG>(stat.cbSize.QuadPart);
  char* pText = static_cast<char*>(std::calloc(static_cast<size_t>(nSize) + kParserOverread, 1));
  if (!pText) return FALSE;
  ULONG nRead = 0;
  BOOL bResult = FALSE;
  if (SUCCEEDED(pStream->Read(pText, nSize, &nRead)) && nRead > 0 && !Refuse(pText, nRead))
    bResult = ParseChecked(pText, nUnit);
  std::free(pText);
  return bResult;
}

BOOL CKTPSvgImage::LoadFromMemory(const char* lpszText, UINT nLength, int nUnit) {
  m_nRefusal = ktpSvgWithinLimits;
  // The caller's bytes are checked, before a copy is made.
  if (!lpszText || nLength == 0 || Refuse(lpszText, nLength)) return FALSE;
  char* pText = CopyForParser(lpszText, nLength);
  if (!pText) return FALSE;
  const BOOL bResult = ParseChecked(pText, nUnit);
  std::free(pText);
  return bResult;
}

BOOL CKTPSvgImage::Parse(const char* lpszText, int nUnit) {
  m_nRefusal = ktpSvgWithinLimits;
  if (!lpszText) return ParseChecked(nullptr, nUnit);
  const size_t cbText = strnlen(lpszText, kMaxTextBytes + 1);
  if (Refuse(lpszText, cbText)) return FALSE;
  char* pText = CopyForParser(lpszText, cbText);
  if (!pText) return FALSE;
  const BOOL bResult = ParseChecked(pText, nUnit);
  std::free(pText);
  return bResult;
}

BOOL CKTPSvgImage::ParseChecked(char* lpszText, int nUnit) {
  if (!lpszText) {
    Reset();
    return FALSE;
  }
  NSVGparseBounds bounds{kKTPSvgMaxGradientLookups, 0};
  NSVGimage* pImage = nsvgParseBounded(lpszText, UnitText(nUnit), 96.0f, &bounds);
  if (bounds.lookups > bounds.maxLookups) {
    // A limit the text passed, found while parsing: refused as those found
    // before it are, keeping what the object held.
    if (pImage) nsvgDelete(pImage);
    m_nRefusal = ktpSvgTooManyGradientLookups;
    return FALSE;
  }
  Reset();
  if (!pImage) return FALSE;
  // A document without a usable size cannot be scaled to any target,
  // the rasteriser's work grows with the square of the edges a scanline
  // crosses, so a document of endless paths would hold the thread for minutes,
  // and a number that is not finite ends in a write outside its tables.
  if (!UsableExtent(pImage->width) || !UsableExtent(pImage->height) || PathPoints(pImage) > kMaxPathPoints ||
      !UsableNumbers(pImage)) {
    nsvgDelete(pImage);
    return FALSE;
  }
  m_pImage = pImage;
  m_nWidth = static_cast<int>(pImage->width);
  m_nHeight = static_cast<int>(pImage->height);
  m_bLoaded = TRUE;
  return TRUE;
}

void CKTPSvgImage::SetSize(int nWidth, int nHeight) {
  if (!m_bLoaded || nWidth <= 0 || nHeight <= 0) return;
  if (nWidth == m_nWidth && nHeight == m_nHeight) return;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  DropRaster();
}

BOOL CKTPSvgImage::RefuseDraw(KTPSvgLimit nLimit) {
  m_nRefusal = nLimit;
  m_nRefusedWidth = m_nWidth;
  m_nRefusedHeight = m_nHeight;
  KTPTrace(L"An SVG document was not drawn at %d x %d pixels: %ls", m_nWidth, m_nHeight,
           static_cast<LPCWSTR>(KTPSvgLimitText(nLimit)));
  // What a refused draw grew, it gives back: the pixels and the
  // rasteriser's arrays.
  DropRaster();
  if (m_pRasterizer) nsvgDeleteRasterizer(m_pRasterizer);
  m_pRasterizer = nullptr;
  return FALSE;
}

BOOL CKTPSvgImage::Rasterize() {
  // A size change frees the pixels, so a buffer still held has the current
  // size and is drawn over again.
  m_bitmap.DeleteObject();
  m_bRasterized = FALSE;
  if (!m_bLoaded || m_nWidth <= 0 || m_nHeight <= 0) return FALSE;
  // Refused at this size already: painting again costs nothing.
  if (m_nWidth == m_nRefusedWidth && m_nHeight == m_nRefusedHeight) return FALSE;
  const ULONGLONG nBytes = static_cast<ULONGLONG>(m_nWidth) * m_nHeight * 4;
  if (nBytes > kMaxRasterBytes || m_nWidth > kMaxRasterSide || m_nHeight > kMaxRasterSide) return FALSE;
  m_drawWork = KTPSvgDrawWork();
  const float scale =
      std::fmin(static_cast<float>(m_nHeight) / m_pImage->height, static_cast<float>(m_nWidth) / m_pImage->width);
  if (!(scale <= static_cast<float>(kKTPSvgMaxDrawScale))) return RefuseDraw(ktpSvgDrawScaleTooLarge);
  if (!m_pRasterizer) {
    // Made with tessellation tolerance 0.25 and distance tolerance 0.01.
    m_pRasterizer = nsvgCreateRasterizer();
    if (!m_pRasterizer) return FALSE;
  }
  if (!m_pPixels) m_pPixels = static_cast<BYTE*>(std::calloc(static_cast<size_t>(nBytes), 1));
  if (!m_pPixels) return FALSE;
  const NSVGrasterBounds bounds{kKTPSvgMaxDrawPieces, kKTPSvgMaxDrawDashes, kKTPSvgMaxDrawEdges,
                                kKTPSvgMaxDrawScanSteps, kKTPSvgMaxDrawPixels, kKTPSvgMaxDrawBytes - nBytes};
  nsvgSetRasterBounds(m_pRasterizer, &bounds);
  m_bAlphaOutput = TRUE;
  // The rasteriser clears the buffer itself before drawing.
  nsvgRasterize(m_pRasterizer, m_pImage, 0, 0, scale, m_pPixels, m_nWidth, m_nHeight, m_nWidth * 4);
  NSVGrasterBounds spent{};
  const int nResult = nsvgGetRasterSpent(m_pRasterizer, &spent);
  m_drawWork.nPieces = spent.pieces;
  m_drawWork.nDashes = spent.dashes;
  m_drawWork.nEdges = spent.edges;
  m_drawWork.nScanSteps = spent.scanSteps;
  m_drawWork.nPixels = spent.pixels;
  m_drawWork.nBytes = spent.bytes + nBytes;
  if (nResult != NSVG_RASTER_DRAWN) return RefuseDraw(DrawLimitOf(nResult));
  m_nRefusal = ktpSvgWithinLimits;
  ToPremultipliedBgra(m_pPixels, m_nWidth, m_nHeight);
  m_bRasterized = TRUE;
  return TRUE;
}

CBitmap* CKTPSvgImage::GetBitmap() {
  if (!m_bRasterized && !Rasterize()) return nullptr;
  if (m_bitmap.GetSafeHandle()) return &m_bitmap;

  BITMAPV4HEADER header{};
  header.bV4Size = sizeof(BITMAPV4HEADER);
  header.bV4Width = m_nWidth;
  header.bV4Height = -m_nHeight;
  header.bV4Planes = 1;
  header.bV4BitCount = 32;
  header.bV4V4Compression = BI_BITFIELDS;
  header.bV4RedMask = 0x00FF0000;
  header.bV4GreenMask = 0x0000FF00;
  header.bV4BlueMask = 0x000000FF;
  header.bV4AlphaMask = 0xFF000000;
  CMemoryDC dc(nullptr);
  void* pBits = nullptr;
  HBITMAP hBitmap =
      ::CreateDIBSection(dc.Get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap) return nullptr;
  if (!pBits) {
    ::DeleteObject(hBitmap);
    return nullptr;
  }
  std::memcpy(pBits, m_pPixels, static_cast<size_t>(m_nWidth) * m_nHeight * 4);
  m_bitmap.Attach(hBitmap);
  return &m_bitmap;
}

void CKTPSvgImage::Draw(HDC hDC, int nLeft, int nTop, int nRight, int nBottom, BOOL bAllowAlpha) {
  if (!m_bLoaded || !hDC) return;
  SetSize(nRight - nLeft, nBottom - nTop);
  if (!m_bRasterized && !Rasterize()) return;
  CBitmap* pBitmap = GetBitmap();
  if (!pBitmap) return;
  CMemoryDC dc(hDC);
  if (!dc.Get()) return;
  dc.Select(pBitmap->GetSafeHandle());
  KTPAlphaBlendFn pfnAlphaBlend = KTPDrawHelpers()->m_pfnAlphaBlend;
  if (m_bAlphaOutput && bAllowAlpha && pfnAlphaBlend) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    pfnAlphaBlend(hDC, nLeft, nTop, m_nWidth, m_nHeight, dc.Get(), 0, 0, m_nWidth, m_nHeight, blend);
  } else {
    ::BitBlt(hDC, nLeft, nTop, m_nWidth, m_nHeight, dc.Get(), 0, 0, SRCCOPY);
  }
}

SIZE_T CKTPSvgImage::CopyBits(BYTE* pBuffer, SIZE_T nBufferLength, int nLeft, int nTop, int nRight, int nBottom) {
  if (!pBuffer || !m_bLoaded) return 0;
  SetSize(nRight - nLeft, nBottom - nTop);
  if (!m_bRasterized && !Rasterize()) return 0;
  const SIZE_T nBytes = static_cast<SIZE_T>(m_nWidth) * m_nHeight * 4;
  if (nBufferLength < nBytes) return 0;
  std::memcpy(pBuffer, m_pPixels, nBytes);
  return nBytes;
}

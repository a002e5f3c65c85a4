// The pixel helpers of the image manager: 32-bit DIB sections made, read,
// copied, premultiplied, cut and mirrored, and the software blend.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPPremultiply.h"

#include "toolkit/common/drawing/KTPSoftwareBlit.h"

namespace {

// Room for a BITMAPINFOHEADER and three colour masks.
constexpr size_t kInfoBytes = sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD);
// No helper takes more pixel memory than this for one bitmap.
constexpr ULONGLONG kMaxPixelBytes = 256ull << 20;
// Pixels per chunk of a per-pixel loop, rows per chunk of a per-row loop:
// enough work per chunk that waking a worker pays.
constexpr INT_PTR kPixelGrain = 16384;
// Pixels premultiplied as one run (the unit of the parallel loop).
constexpr INT_PTR kPixelBlock = 4096;
constexpr INT_PTR kRowGrain = 16;

// Releases the screen DC on each way out of a helper, including the early returns.
class CScreenDC {
 public:
  CScreenDC() : m_hDC(::GetDC(nullptr)) {}
  ~CScreenDC() {
    if (m_hDC) ::ReleaseDC(nullptr, m_hDC);
  }
  CScreenDC(const CScreenDC&) = delete;
  CScreenDC& operator=(const CScreenDC&) = delete;
  HDC Get() const { return m_hDC; }

 private:
  HDC m_hDC;
};

// Holds the two malloc blocks GetBitmapBits hands out.
struct CBitmapBlocks {
  PBITMAPINFO pInfo = nullptr;
  LPVOID pBits = nullptr;
  // The byte count of pBits, filled in where a helper reads a whole bitmap as its source.
  UINT nSize = 0;
  // Frees what was not handed on. A helper that passes the blocks to its caller sets both pointers
  // to null first, and free accepts null.
  ~CBitmapBlocks() {
    std::free(pInfo);
    std::free(pBits);
  }
};

// The bytes of a 32-bit image, counted in 64 bits so that large sides do not wrap before the limit
// is checked. A negative height marks rows stored top-down and counts by its size: 100 by -50
// gives 20000. An image without pixels gives 0.
ULONGLONG PixelBytes(LONG nWidth, LONG nHeight) {
  if (nWidth <= 0 || nHeight == 0) return 0;
  return static_cast<ULONGLONG>(nWidth) *
         static_cast<ULONGLONG>(nHeight < 0 ? -static_cast<LONGLONG>(nHeight) : nHeight) * 4;
}

LONG Rows(const BITMAPINFOHEADER& header) { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }

// The new section takes size and row order from the given header, so pixels read with that header
// can be copied in as one block. The pixel pointer is valid as long as the bitmap exists.
HBITMAP CreateFromHeader(const BITMAPINFO* pInfo, LPBYTE* ppBits) {
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, pInfo, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (hBitmap && !pBits) {
    ::DeleteObject(hBitmap);
    return nullptr;
  }
  if (ppBits) *ppBits = static_cast<LPBYTE>(pBits);
  return hBitmap;
}

}  // namespace

// A positive height describes rows stored from the bottom up, a negative one from the top down.
BITMAPINFO CKTPImageManager::Make32BPPInfo(int nWidth, int nHeight) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = nWidth;
  info.bmiHeader.biHeight = nHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

HBITMAP CKTPImageManager::Create32BPPDIBSection(HDC hDC, int nWidth, int nHeight, LPBYTE* ppBits) {
  if (ppBits) *ppBits = nullptr;
  BITMAPINFO info = Make32BPPInfo(nWidth, nHeight);
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  // Still null when the section could not be made, so the caller may test either the bitmap or the
  // pointer.
  if (ppBits) *ppBits = static_cast<LPBYTE>(pBits);
  return hBitmap;
}

// Reads a 32-bit bitmap into two malloc blocks, which the caller frees with free. The outputs are
// emptied first and filled only on full success. Other colour depths are refused.
BOOL CKTPImageManager::GetBitmapBits(CDC* pDC, HBITMAP hBitmap, PBITMAPINFO* ppInfo, LPVOID* ppBits, UINT* pnSize) {
  if (!hBitmap || !ppInfo || !ppBits || !pnSize) return FALSE;
  *ppInfo = nullptr;
  *ppBits = nullptr;
  *pnSize = 0;
  CScreenDC screen;
  HDC hDC = pDC && pDC->m_hDC ? pDC->m_hDC : screen.Get();
  if (!hDC) return FALSE;
  CBitmapBlocks blocks;
  blocks.pInfo = static_cast<PBITMAPINFO>(std::calloc(1, kInfoBytes));
  if (!blocks.pInfo) return FALSE;
  BITMAPINFOHEADER& header = blocks.pInfo->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  // With no pixel buffer and a bit count of 0, GetDIBits only describes the bitmap in the header.
  // The block has room behind the header because masks may be written there.
  if (!::GetDIBits(hDC, hBitmap, 0, 0, nullptr, blocks.pInfo, DIB_RGB_COLORS)) return FALSE;
  if (header.biBitCount != 32 || header.biWidth <= 0 || header.biHeight == 0) return FALSE;
  const ULONGLONG nBytes = PixelBytes(header.biWidth, header.biHeight);
  // The limit itself still passes: 8192 by 8192 pixels take exactly 256 MB.
  if (nBytes > kMaxPixelBytes) return FALSE;
  // Asks for plain pixels without masks, whatever the first query reported.
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(nBytes);
  blocks.pBits = std::malloc(static_cast<size_t>(nBytes));
  if (!blocks.pBits) return FALSE;
  if (::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(Rows(header)), blocks.pBits, blocks.pInfo, DIB_RGB_COLORS) !=
      Rows(header))
    return FALSE;
  *ppInfo = blocks.pInfo;
  *ppBits = blocks.pBits;
  *pnSize = static_cast<UINT>(nBytes);
  // Ownership has moved to the caller, so the destructor must find nothing to free.
  blocks.pInfo = nullptr;
  blocks.pBits = nullptr;
  return TRUE;
}

// Unlike GetBitmapBits, this takes other colour depths too and returns the header together with
// its colour table or masks. The caller frees both blocks with free.
BOOL CKTPImageManager::GetBitmapData(HBITMAP hBitmap, LPVOID* ppBits, UINT* pnBitsSize, PBITMAPINFO* ppInfo,
                                     UINT* pnInfoSize) {
  if (!hBitmap || !ppBits || !pnBitsSize || !ppInfo || !pnInfoSize) return FALSE;
  *ppBits = nullptr;
  *ppInfo = nullptr;
  *pnBitsSize = *pnInfoSize = 0;
  CScreenDC screen;
  if (!screen.Get()) return FALSE;
  BITMAPINFOHEADER query{};
  query.biSize = sizeof(BITMAPINFOHEADER);
  // The first query may write a colour table behind the header.
  alignas(BITMAPINFO) BYTE probe[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
  std::memcpy(probe, &query, sizeof(query));
  auto* pProbe = reinterpret_cast<PBITMAPINFO>(probe);
  if (!::GetDIBits(screen.Get(), hBitmap, 0, 0, nullptr, pProbe, DIB_RGB_COLORS)) return FALSE;
  const BITMAPINFOHEADER& header = pProbe->bmiHeader;
  // Room for the colour table, or for three masks where there is none of 16 or 256 entries. At 8
  // bits the info block takes 40 + 256 * 4 = 1064 bytes, at 32 bits 40 + 3 * 4 = 52.
  const UINT nEntries = header.biBitCount == 4 ? 16 : header.biBitCount == 8 ? 256 : 3;
  const UINT nInfoSize = sizeof(BITMAPINFOHEADER) + nEntries * sizeof(RGBQUAD);
  // Without a reported size, four bytes per pixel are reserved, which is enough for depths up to
  // 32 bits.
  ULONGLONG nBits = header.biSizeImage ? header.biSizeImage : PixelBytes(header.biWidth, header.biHeight);
  if (nBits == 0 || nBits > kMaxPixelBytes) return FALSE;
  CBitmapBlocks blocks;
  blocks.pInfo = static_cast<PBITMAPINFO>(std::calloc(1, nInfoSize));
  blocks.pBits = std::malloc(static_cast<size_t>(nBits));
  if (!blocks.pInfo || !blocks.pBits) return FALSE;
  std::memcpy(blocks.pInfo, probe, nInfoSize);
  if (!::GetDIBits(screen.Get(), hBitmap, 0, static_cast<UINT>(Rows(header)), blocks.pBits, blocks.pInfo,
                   DIB_RGB_COLORS))
    return FALSE;
  *ppBits = blocks.pBits;
  *ppInfo = blocks.pInfo;
  *pnBitsSize = static_cast<UINT>(nBits);
  *pnInfoSize = nInfoSize;
  blocks.pInfo = nullptr;
  blocks.pBits = nullptr;
  return TRUE;
}

// The bytes are copied unchanged, so premultiplied pixels stay premultiplied and others stay as
// they were. A bitmap that is not 32-bit gives null.
HBITMAP CKTPImageManager::CopyAlphaBitmap(HBITMAP hBitmap, LPBYTE* ppBits) {
  if (ppBits) *ppBits = nullptr;
  CBitmapBlocks source;
  if (!GetBitmapBits(nullptr, hBitmap, &source.pInfo, &source.pBits, &source.nSize)) return nullptr;
  LPBYTE pBits = nullptr;
  HBITMAP hCopy = CreateFromHeader(source.pInfo, &pBits);
  if (!hCopy) return nullptr;
  std::memcpy(pBits, source.pBits, source.nSize);
  if (ppBits) *ppBits = pBits;
  return hCopy;
}

// Premultiplies in place and reports on the alpha found through pnAlpha, which is read as well as
// written. Starting at 0, it becomes 1 for partly transparent pixels or a mix of clear and opaque
// ones; starting at -1, one opaque or partial pixel is enough. Otherwise it keeps its value.
void CKTPImageManager::PreMultiplyAlphaBitmapBits(LPBYTE pBits, UINT nSize, int* pnAlpha) {
  if (!pBits || nSize < 4) return;
  const INT_PTR nPixels = static_cast<INT_PTR>(nSize / 4);
  // Rounded up so that the rest gets a block of its own: 10000 pixels make 3 blocks, the last with
  // 10000 - 8192 = 1808.
  const INT_PTR nBlocks = (nPixels + kPixelBlock - 1) / kPixelBlock;
  // Each block only raises flags, so the answer is the same whatever order
  // the blocks run in.
  std::atomic<bool> bPartial{false}, bTransparent{false}, bOpaque{false};
  platform::ParallelFor(
      0, nBlocks,
      [&](INT_PTR nBlock) {
        BYTE* p = pBits + nBlock * kPixelBlock * 4;
        const INT_PTR nCount = std::min(kPixelBlock, nPixels - nBlock * kPixelBlock);
        bool bBlockPartial = false, bBlockTransparent = false, bBlockOpaque = false;
        for (INT_PTR i = 0; i < nCount; ++i) {
          // The alpha byte is the fourth of each pixel. The flags are gathered locally and stored
          // once per block, so that workers do not contend for the shared ones at each pixel.
          const BYTE a = p[i * 4 + 3];
          bBlockTransparent |= a == 0;
          bBlockOpaque |= a == 255;
          bBlockPartial |= a != 0 && a != 255;
        }
        if (bBlockTransparent) bTransparent.store(true, std::memory_order_relaxed);
        if (bBlockOpaque) bOpaque.store(true, std::memory_order_relaxed);
        if (bBlockPartial) bPartial.store(true, std::memory_order_relaxed);
        KTPPremultiplyPixels(p, static_cast<size_t>(nCount));
      },
      kPixelGrain / kPixelBlock);
  if (!pnAlpha) return;
  // Alpha that is 0 everywhere or 255 everywhere says nothing here, as a bitmap with an unused
  // alpha byte looks just the same.
  if (*pnAlpha == 0 && (bPartial || (bTransparent && bOpaque))) *pnAlpha = 1;
  if (*pnAlpha == -1 && (bPartial || bOpaque)) *pnAlpha = 1;
}

void CKTPImageManager::PreMultiplyAlphaBitmapBits(LPBYTE pBits, int nWidth, int nHeight, int* pnAlpha) {
  const LONGLONG nBytes = static_cast<LONGLONG>(nWidth) * nHeight * 4;
  // A product of zero or less is ignored, and so is one that does not fit the 32-bit size of the
  // other overload.
  if (nBytes <= 0 || static_cast<ULONGLONG>(nBytes) > 0xFFFFFFFFull) return;
  PreMultiplyAlphaBitmapBits(pBits, static_cast<UINT>(nBytes), pnAlpha);
}

HBITMAP CKTPImageManager::PreMultiplyAlphaBitmap(HBITMAP hBitmap, int* pnAlpha, LPBYTE* ppBits) {
  if (ppBits) *ppBits = nullptr;
  CBitmapBlocks source;
  if (!GetBitmapBits(nullptr, hBitmap, &source.pInfo, &source.pBits, &source.nSize)) return nullptr;
  LPBYTE pBits = nullptr;
  HBITMAP hCopy = CreateFromHeader(source.pInfo, &pBits);
  if (!hCopy) return nullptr;
  std::memcpy(pBits, source.pBits, source.nSize);
  // This changes the copy while it looks for alpha, so the untouched source must be kept until the
  // answer is known. Without pnAlpha nothing is restored.
  PreMultiplyAlphaBitmapBits(pBits, source.nSize, pnAlpha);
  // An image without alpha keeps its colours.
  if (pnAlpha && *pnAlpha == 0) std::memcpy(pBits, source.pBits, source.nSize);
  if (ppBits) *ppBits = pBits;
  return hCopy;
}

// Cuts a bitmap into nCount parts of equal width, side by side, each a new bitmap the caller
// deletes. After FALSE the entries of pParts must not be used, since parts already made are
// deleted again.
BOOL CKTPImageManager::SplitBitmap(HBITMAP hBitmap, int nCount, HBITMAP* pParts) {
  // A count of 0 would divide by zero; a strip narrower than the count
  // would give parts without pixels.
  if (nCount < 1 || !pParts) return FALSE;
  CBitmapBlocks source;
  if (!GetBitmapBits(nullptr, hBitmap, &source.pInfo, &source.pBits, &source.nSize)) return FALSE;
  const BITMAPINFOHEADER& header = source.pInfo->bmiHeader;
  const LONG nPartWidth = header.biWidth / nCount;
  if (nPartWidth < 1) return FALSE;
  alignas(BITMAPINFO) BYTE partInfo[kInfoBytes];
  std::memcpy(partInfo, source.pInfo, kInfoBytes);
  auto* pPartInfo = reinterpret_cast<PBITMAPINFO>(partInfo);
  // The parts keep the height and row order of the source; only the width and the byte size
  // differ.
  pPartInfo->bmiHeader.biWidth = nPartWidth;
  pPartInfo->bmiHeader.biSizeImage = static_cast<DWORD>(PixelBytes(nPartWidth, header.biHeight));
  std::unique_ptr<LPBYTE[]> partBits(new (std::nothrow) LPBYTE[static_cast<size_t>(nCount)]);
  if (!partBits) return FALSE;
  for (int i = 0; i < nCount; ++i) {
    pParts[i] = CreateFromHeader(pPartInfo, &partBits[i]);
    if (!pParts[i]) {
      while (i > 0) ::DeleteObject(pParts[--i]);
      return FALSE;
    }
  }
  // The source rows are as wide as the source, also when the width is not
  // a multiple of the count: the leftover columns are dropped.
  const auto* pSource = static_cast<const DWORD*>(source.pBits);
  // With width 50 and 3 parts, each part is 16 wide: part 2 starts at column 32 of each row, and
  // columns 48 and 49 are left out. The row step must stay 50, or the rows would drift.
  const LONG nWidth = header.biWidth;
  platform::ParallelFor(
      0, Rows(header),
      [&](INT_PTR r) {
        for (int i = 0; i < nCount; ++i)
          std::memcpy(reinterpret_cast<DWORD*>(partBits[i]) + r * nPartWidth, pSource + r * nWidth + i * nPartWidth,
                      static_cast<size_t>(nPartWidth) * 4);
      },
      kRowGrain);
  return TRUE;
}

// Mirrors the image left to right. No alpha value is inverted; each moves along with its pixel.
HBITMAP CKTPImageManager::InvertAlphaBitmap(HBITMAP hBitmap) {
  CBitmapBlocks source;
  if (!GetBitmapBits(nullptr, hBitmap, &source.pInfo, &source.pBits, &source.nSize)) return nullptr;
  LPBYTE pBits = nullptr;
  HBITMAP hCopy = CreateFromHeader(source.pInfo, &pBits);
  if (!hCopy) return nullptr;
  const LONG nWidth = source.pInfo->bmiHeader.biWidth;
  const auto* pSource = static_cast<const DWORD*>(source.pBits);
  auto* pTarget = reinterpret_cast<DWORD*>(pBits);
  platform::ParallelFor(
      0, Rows(source.pInfo->bmiHeader),
      [&](INT_PTR r) {
        const DWORD* pRow = pSource + r * nWidth;
        DWORD* pOut = pTarget + r * nWidth;
        // With width 4, target column 0 takes source column 3. Reading from a separate buffer
        // keeps a row from overwriting pixels it has yet to read.
        for (LONG x = 0; x < nWidth; ++x) pOut[x] = pRow[nWidth - 1 - x];
      },
      kRowGrain);
  return hCopy;
}

// The software paths are the ones the draw helpers' tests hold against the
// system calls in every combination of layouts.
BOOL CKTPImageManager::BlendImages(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc) {
  return KTPSoftwareAlphaBlend(hDestDC, rcDest, hSrcDC, rcSrc);
}

BOOL CKTPImageManager::TransparentBltEmulation(HDC hDestDC, const RECT& rcDest, HDC hSrcDC, const RECT& rcSrc,
                                               COLORREF clrTransparent) {
  return KTPSoftwareTransparentBlt(hDestDC, rcDest, hSrcDC, rcSrc, clrTransparent);
}

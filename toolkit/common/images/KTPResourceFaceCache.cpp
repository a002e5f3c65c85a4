// Composed resource-image faces and the one-copy drawing of them.
#include "toolkit/common/images/KTPResourceFaceCache.h"

#include <emmintrin.h>

#include <algorithm>
#include <new>

#include "toolkit/common/images/KTPImageManager.h"

namespace {

// The system's AlphaBlend of premultiplied pixels, read back: a colour
// channel becomes source + kColour[alpha][destination], the alpha channel
// kAlpha[source alpha][destination alpha].
struct BlendTables {
  BYTE colour[256][256];
  BYTE alpha[256][256];
  // The tables are destination x (255 - alpha) / 255 rounded to nearest, and
  // the alpha channel source alpha plus that: computed rather than looked
  // up, the tables' 128 KB stay out of the processor's cache.
  bool bRounded;
};

// destination x (255 - alpha) / 255, rounded to nearest.
inline int Scale(int d, int a) { return (d * (255 - a) + 127) / 255; }

// A top-down 32-bit DIB selected into its own memory DC, for the probes.
class ProbeBitmap {
 public:
  ProbeBitmap(int cx, int cy) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_pBits = static_cast<DWORD*>(pBits);
    m_hDC = m_hBitmap && m_pBits ? ::CreateCompatibleDC(nullptr) : nullptr;
    if (m_hDC) m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  ~ProbeBitmap() {
    if (m_hDC) {
      ::SelectObject(m_hDC, m_hOld);
      ::DeleteDC(m_hDC);
    }
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
  }
  ProbeBitmap(const ProbeBitmap&) = delete;
  ProbeBitmap& operator=(const ProbeBitmap&) = delete;
  bool IsValid() const { return m_hDC != nullptr; }
  HDC DC() const { return m_hDC; }
  DWORD* Bits() const { return m_pBits; }

 private:
  HBITMAP m_hBitmap = nullptr;
  DWORD* m_pBits = nullptr;
  HDC m_hDC = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

BYTE Channel(DWORD nPixel, int nShift) { return static_cast<BYTE>(nPixel >> nShift); }

DWORD BlendPixel(const BlendTables& tables, DWORD nSource, DWORD nDest) {
  const BYTE a = Channel(nSource, 24);
  if (tables.bRounded) {
    DWORD nOut = static_cast<DWORD>(std::min(a + Scale(Channel(nDest, 24), a), 255)) << 24;
    for (int nShift = 0; nShift < 24; nShift += 8)
      nOut |= static_cast<DWORD>(std::min(Channel(nSource, nShift) + Scale(Channel(nDest, nShift), a), 255)) << nShift;
    return nOut;
  }
  DWORD nOut = static_cast<DWORD>(tables.alpha[a][Channel(nDest, 24)]) << 24;
  for (int nShift = 0; nShift < 24; nShift += 8) {
    const int c = Channel(nSource, nShift) + tables.colour[a][Channel(nDest, nShift)];
    nOut |= static_cast<DWORD>(std::min(c, 255)) << nShift;
  }
  return nOut;
}

// Reads the tables from the system and checks them on a second sample of
// whole pixels; null when the system's blend is not of that shape, or when
// a clear destination or an opaque source would not come out unchanged
// (composing a face onto zero and copying opaque pixels rely on both).
BlendTables* ReadBlendTables() {
  auto* pTables = new (std::nothrow) BlendTables;
  if (!pTables) return nullptr;
  ProbeBitmap source(256, 256), dest(256, 256);
  bool bUsable = source.IsValid() && dest.IsValid();
  const RECT rc{0, 0, 256, 256};
  if (bUsable) {
    for (DWORD y = 0; y < 256; ++y)
      for (DWORD x = 0; x < 256; ++x) {
        source.Bits()[y * 256 + x] = x << 24;
        dest.Bits()[y * 256 + x] = y * 0x01010101u;
      }
    ::GdiFlush();
    bUsable = KTPImageManager()->AlphaBlend(dest.DC(), rc, source.DC(), rc) != FALSE;
    ::GdiFlush();
  }
  for (int a = 0; bUsable && a < 256; ++a)
    for (int d = 0; bUsable && d < 256; ++d) {
      const DWORD nPixel = dest.Bits()[d * 256 + a];
      const BYTE c = Channel(nPixel, 0);
      bUsable = Channel(nPixel, 8) == c && Channel(nPixel, 16) == c;
      pTables->colour[a][d] = c;
      pTables->alpha[a][d] = Channel(nPixel, 24);
    }
  pTables->bRounded = bUsable;
  for (int a = 0; pTables->bRounded && a < 256; ++a)
    for (int d = 0; pTables->bRounded && d < 256; ++d)
      pTables->bRounded = pTables->colour[a][d] == Scale(d, a) && pTables->alpha[a][d] == std::min(a + Scale(d, a), 255);
  for (int n = 0; bUsable && n < 256; ++n)
    bUsable = pTables->colour[n][0] == 0 && pTables->alpha[n][0] == n && pTables->colour[255][n] == 0 &&
              pTables->alpha[255][n] == 255;
  if (bUsable) {
    DWORD nSeed = 0x2545F491u;
    auto next = [&nSeed] {
      nSeed = nSeed * 1664525u + 1013904223u;
      return nSeed >> 8;
    };
    for (DWORD i = 0; i < 256 * 256; ++i) {
      const DWORD a = next() & 0xFF;
      DWORD nSource = a << 24;
      for (int nShift = 0; nShift < 24; nShift += 8) nSource |= ((next() & 0xFF) * a / 255) << nShift;
      source.Bits()[i] = nSource;
      dest.Bits()[i] = next() ^ (next() << 16);
    }
    std::vector<DWORD> before;
    try {
      before.assign(dest.Bits(), dest.Bits() + 256 * 256);
    } catch (...) {
      bUsable = false;
    }
    ::GdiFlush();
    bUsable = bUsable && KTPImageManager()->AlphaBlend(dest.DC(), rc, source.DC(), rc) != FALSE;
    ::GdiFlush();
    for (size_t i = 0; bUsable && i < before.size(); ++i)
      bUsable = dest.Bits()[i] == BlendPixel(*pTables, source.Bits()[i], before[i]);
  }
  if (!bUsable) {
    delete pTables;
    return nullptr;
  }
  return pTables;
}

const BlendTables* SystemBlendTables() {
  static const BlendTables* const pTables = ReadBlendTables();
  return pTables;
}

// What TransparentBlt does with alpha bytes: a kept pixel is written as
// source & nKept, a left-out pixel becomes destination & nLeftOut. Each mask
// is all ones or clears the alpha byte; bUsable is false when the system
// was seen doing neither.
struct KeyedCopy {
  bool bUsable = false;
  DWORD nKept = 0;
  DWORD nLeftOut = 0;
};

KeyedCopy ReadKeyedCopy() {
  KeyedCopy copy;
  ProbeBitmap source(2, 1), dest(2, 1);
  if (!source.IsValid() || !dest.IsValid()) return copy;
  source.Bits()[0] = 0x7F123456;
  source.Bits()[1] = 0x00FF00FF;
  dest.Bits()[0] = 0xAABBCCDD;
  dest.Bits()[1] = 0x11223344;
  const RECT rc{0, 0, 2, 1};
  ::GdiFlush();
  if (!KTPImageManager()->TransparentBlt(dest.DC(), rc, source.DC(), rc, RGB(255, 0, 255))) return copy;
  ::GdiFlush();
  for (DWORD nKept : {0xFFFFFFFFu, 0x00FFFFFFu})
    for (DWORD nLeftOut : {0xFFFFFFFFu, 0x00FFFFFFu})
      if (dest.Bits()[0] == (0x7F123456u & nKept) && dest.Bits()[1] == (0x11223344u & nLeftOut)) {
        copy.bUsable = true;
        copy.nKept = nKept;
        copy.nLeftOut = nLeftOut;
      }
  return copy;
}

const KeyedCopy& SystemKeyedCopy() {
  static const KeyedCopy copy = ReadKeyedCopy();
  return copy;
}

// Copies pixels sixteen bytes at a time: the C library's memcpy is several
// times slower than the system's own blit on rows as short as a button's.
void CopyPixels(DWORD* pOut, const DWORD* pIn, int nCount) {
  int i = 0;
  for (; i + 4 <= nCount; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(pIn + i)));
  for (; i < nCount; ++i) pOut[i] = pIn[i];
}

DWORD KeyPixel(COLORREF clrKey) {
  return (static_cast<DWORD>(GetRValue(clrKey)) << 16) | (static_cast<DWORD>(GetGValue(clrKey)) << 8) |
         GetBValue(clrKey);
}

}  // namespace

BOOL KTPResourceFaceAlphaUsable() { return SystemBlendTables() != nullptr; }

bool KTPResourceFaceKey::operator==(const KTPResourceFaceKey& other) const {
  auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  return pImage == other.pImage && same(rcSrc, other.rcSrc) && same(rcMargins, other.rcMargins) &&
         size.cx == other.size.cx && size.cy == other.size.cy && clrKey == other.clrKey;
}

CKTPResourceFace::~CKTPResourceFace() { Release(); }

BOOL CKTPResourceFace::Create(int cx, int cy) {
  if (m_hBitmap || cx <= 0 || cy <= 0 || static_cast<LONGLONG>(cx) * cy > CKTPResourceFaceCache::kMaxFacePixels)
    return FALSE;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pBits = nullptr;
  m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!m_hBitmap || !pBits) {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    return FALSE;
  }
  m_hDC = ::CreateCompatibleDC(nullptr);
  if (!m_hDC) {
    Release();
    return FALSE;
  }
  m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
  m_pBits = static_cast<DWORD*>(pBits);
  m_cx = cx;
  m_cy = cy;
  return TRUE;
}

void CKTPResourceFace::Release() {
  if (m_hDC) {
    ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteDC(m_hDC);
  }
  m_hDC = nullptr;
  m_hOldBitmap = nullptr;
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_cx = m_cy = 0;
  m_spans.clear();
  m_spans.shrink_to_fit();
}

BOOL CKTPResourceFace::Finish(COLORREF clrKey, BOOL bAlpha) {
  if (!m_pBits) return FALSE;
  if (bAlpha && !SystemBlendTables()) return FALSE;
  ::GdiFlush();
  m_clrKey = clrKey;
  const bool bKeyed = clrKey != kKTPNoFaceKey;
  const DWORD nKey = KeyPixel(clrKey);
  const KeyedCopy& keyed = SystemKeyedCopy();
  // A kept pixel is stored as the keyed copy writes it, so that copying it
  // by hand, or the whole face at once, gives the same bits.
  if (bKeyed && keyed.bUsable && keyed.nKept != 0xFFFFFFFFu) {
    const size_t nPixels = static_cast<size_t>(m_cx) * m_cy;
    for (size_t i = 0; i < nPixels; ++i)
      if ((m_pBits[i] & 0xFFFFFF) != nKey) m_pBits[i] &= keyed.nKept;
  }
  const Op opLeftOut = keyed.bUsable && keyed.nLeftOut != 0xFFFFFFFFu ? kClearAlpha : kSkip;
  bool bAllCopied = true;
  try {
    m_spans.clear();
    for (int y = 0; y < m_cy; ++y) {
      const DWORD* pRow = m_pBits + static_cast<size_t>(y) * m_cx;
      int x = 0;
      while (x < m_cx) {
        auto opOf = [&](DWORD p) {
          if (bKeyed) return (p & 0xFFFFFF) == nKey ? opLeftOut : kCopy;
          if (!bAlpha) return kCopy;
          const DWORD a = p >> 24;
          if (a == 255) return kCopy;
          return a == 0 && (p & 0xFFFFFF) == 0 ? kSkip : kBlend;
        };
        const Op op = opOf(pRow[x]);
        if (op == kBlend) {
          // The read arithmetic holds for premultiplied pixels only.
          const DWORD a = pRow[x] >> 24;
          if (Channel(pRow[x], 0) > a || Channel(pRow[x], 8) > a || Channel(pRow[x], 16) > a) return FALSE;
        }
        int x1 = x + 1;
        while (x1 < m_cx && opOf(pRow[x1]) == op && op != kBlend) ++x1;
        if (op == kBlend) {
          while (x1 < m_cx && opOf(pRow[x1]) == kBlend) {
            const DWORD a = pRow[x1] >> 24;
            if (Channel(pRow[x1], 0) > a || Channel(pRow[x1], 8) > a || Channel(pRow[x1], 16) > a) return FALSE;
            ++x1;
          }
        }
        if (op != kCopy) bAllCopied = false;
        if (op != kSkip) m_spans.push_back(Span{y, x, x1, op});
        x = x1;
      }
    }
  } catch (...) {
    m_spans.clear();
    return FALSE;
  }
  // A keyed face without key pixels is one plain copy only where the
  // system's keyed copy writes whole pixels; an alpha face without
  // transparent pixels is one in any case (the tables were checked for it).
  if (bAllCopied && (!bKeyed || keyed.bUsable)) {
    m_kind = kOpaque;
    m_spans.clear();
    m_spans.shrink_to_fit();
  } else {
    m_kind = bKeyed ? kKeyed : bAlpha ? kAlpha : kOpaque;
  }
  return TRUE;
}

void CKTPResourceFace::Draw(HDC hDC, const RECT& rcDest, CKTPResourceFaceCache& cache) const {
  if (!m_hDC) return;
  if (m_kind != kOpaque && DrawIntoDib(hDC, rcDest, cache)) return;
  HDC hFaceDC = m_hDC;
  const RECT rcFace{0, 0, m_cx, m_cy};
  switch (m_kind) {
    case kOpaque:
      ::BitBlt(hDC, rcDest.left, rcDest.top, m_cx, m_cy, hFaceDC, 0, 0, SRCCOPY);
      break;
    case kKeyed:
      KTPImageManager()->TransparentBlt(hDC, rcDest, hFaceDC, rcFace, m_clrKey);
      break;
    case kAlpha:
      KTPImageManager()->AlphaBlend(hDC, rcDest, hFaceDC, rcFace);
      break;
  }
}

BOOL CKTPResourceFace::DrawIntoDib(HDC hDC, const RECT& rcDest, CKTPResourceFaceCache& cache) const {
  if (m_kind == kKeyed && !SystemKeyedCopy().bUsable) return FALSE;
  const BlendTables* pTables = m_kind == kAlpha ? SystemBlendTables() : nullptr;
  if (m_kind == kAlpha && !pTables) return FALSE;
  // Only a plain 32-bit DIB addressed one logical unit to one pixel, and a
  // clip that is one rectangle, is written by hand.
  if (::GetLayout(hDC) != 0 || ::GetMapMode(hDC) != MM_TEXT || ::GetGraphicsMode(hDC) != GM_COMPATIBLE) return FALSE;
  HGDIOBJ hBitmap = ::GetCurrentObject(hDC, OBJ_BITMAP);
  DIBSECTION ds{};
  BOOL bTopDownRows = FALSE;
  if (!hBitmap || !cache.DescribeDib(hDC, hBitmap, &ds, &bTopDownRows)) return FALSE;
  RECT rcClip{};
  const int nClip = ::GetClipBox(hDC, &rcClip);
  if (nClip == ERROR || nClip == COMPLEXREGION) return FALSE;
  if (nClip == NULLREGION) return TRUE;
  // One logical unit is one pixel here: a logical point moves to the device
  // by the viewport origin less the window origin.
  POINT ptViewport{}, ptWindow{};
  if (!::GetViewportOrgEx(hDC, &ptViewport) || !::GetWindowOrgEx(hDC, &ptWindow)) return FALSE;
  const POINT ptOrigin{ptViewport.x - ptWindow.x, ptViewport.y - ptWindow.y};
  // Device coordinates, in 64 bits: a hostile rectangle must not wrap.
  const LONGLONG nFaceLeft = static_cast<LONGLONG>(rcDest.left) + ptOrigin.x;
  const LONGLONG nFaceTop = static_cast<LONGLONG>(rcDest.top) + ptOrigin.y;
  const LONGLONG nLeft = std::max({nFaceLeft, static_cast<LONGLONG>(rcClip.left) + ptOrigin.x, 0LL});
  const LONGLONG nTop = std::max({nFaceTop, static_cast<LONGLONG>(rcClip.top) + ptOrigin.y, 0LL});
  const LONGLONG nRight = std::min({nFaceLeft + m_cx, static_cast<LONGLONG>(rcClip.right) + ptOrigin.x,
                                    static_cast<LONGLONG>(ds.dsBm.bmWidth)});
  const LONGLONG nBottom = std::min({nFaceTop + m_cy, static_cast<LONGLONG>(rcClip.bottom) + ptOrigin.y,
                                     static_cast<LONGLONG>(ds.dsBm.bmHeight)});
  if (nLeft >= nRight || nTop >= nBottom) return TRUE;
  // The face's own columns and rows that land inside.
  const int nX0 = static_cast<int>(nLeft - nFaceLeft), nX1 = static_cast<int>(nRight - nFaceLeft);
  const int nY0 = static_cast<int>(nTop - nFaceTop), nY1 = static_cast<int>(nBottom - nFaceTop);
  const bool bTopDown = bTopDownRows != FALSE;
  ::GdiFlush();
  auto* pBase = static_cast<BYTE*>(ds.dsBm.bmBits);
  const size_t nStride = static_cast<size_t>(ds.dsBm.bmWidthBytes);
  for (const Span& span : m_spans) {
    if (span.y < nY0) continue;
    if (span.y >= nY1) break;
    const int x0 = std::max(span.x0, nX0), x1 = std::min(span.x1, nX1);
    if (x0 >= x1) continue;
    const LONGLONG nRow = nFaceTop + span.y;
    auto* pOut = reinterpret_cast<DWORD*>(
                     pBase + static_cast<size_t>(bTopDown ? nRow : ds.dsBm.bmHeight - 1 - nRow) * nStride) +
                 (nFaceLeft + x0);
    const DWORD* pIn = m_pBits + static_cast<size_t>(span.y) * m_cx + x0;
    if (span.op == kCopy) {
      CopyPixels(pOut, pIn, x1 - x0);
    } else if (span.op == kClearAlpha) {
      for (int i = 0; i < x1 - x0; ++i) pOut[i] &= 0x00FFFFFF;
    } else {
      for (int i = 0; i < x1 - x0; ++i) pOut[i] = BlendPixel(*pTables, pIn[i], pOut[i]);
    }
  }
  return TRUE;
}

CKTPResourceFace* CKTPResourceFaceCache::Find(const KTPResourceFaceKey& key) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (!(m_entries[i].key == key)) continue;
    if (i > 0) std::rotate(m_entries.begin(), m_entries.begin() + static_cast<ptrdiff_t>(i),
                           m_entries.begin() + static_cast<ptrdiff_t>(i) + 1);
    return m_entries.front().pFace.get();
  }
  return nullptr;
}

CKTPResourceFace* CKTPResourceFaceCache::Add(const KTPResourceFaceKey& key, std::unique_ptr<CKTPResourceFace> pFace) {
  if (!pFace) return nullptr;
  const LONGLONG nPixels = static_cast<LONGLONG>(pFace->GetWidth()) * pFace->GetHeight();
  if (nPixels > kMaxFacePixels) return nullptr;
  try {
    m_entries.insert(m_entries.begin(), Entry{key, std::move(pFace)});
  } catch (...) {
    return nullptr;
  }
  m_nPixels += nPixels;
  Trim();
  return m_entries.front().pFace.get();
}

void CKTPResourceFaceCache::Trim() {
  while (m_entries.size() > 1 && (m_entries.size() > kMaxFaces || m_nPixels > kMaxTotalPixels)) {
    const CKTPResourceFace* pFace = m_entries.back().pFace.get();
    m_nPixels -= static_cast<LONGLONG>(pFace->GetWidth()) * pFace->GetHeight();
    m_entries.pop_back();
  }
}

void CKTPResourceFaceCache::Forget(const CKTPResourceImage* pImage) {
  for (size_t i = m_entries.size(); i-- > 0;) {
    if (m_entries[i].key.pImage != pImage) continue;
    const CKTPResourceFace* pFace = m_entries[i].pFace.get();
    m_nPixels -= static_cast<LONGLONG>(pFace->GetWidth()) * pFace->GetHeight();
    m_entries.erase(m_entries.begin() + static_cast<ptrdiff_t>(i));
  }
}

BOOL CKTPResourceFaceCache::DescribeDib(HDC hDC, HGDIOBJ hBitmap, DIBSECTION* pds, BOOL* pbTopDown) {
  if (hBitmap == m_hSeenBitmap) {
    *pds = m_seenDib;
    *pbTopDown = m_bSeenTopDown;
    return TRUE;
  }
  DIBSECTION ds{};
  if (::GetObjectW(hBitmap, sizeof ds, &ds) != static_cast<int>(sizeof ds)) return FALSE;
  if (ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits || ds.dsBmih.biCompression != BI_RGB || ds.dsBm.bmWidth <= 0 ||
      ds.dsBm.bmHeight <= 0 || ds.dsBm.bmWidthBytes < ds.dsBm.bmWidth * 4)
    return FALSE;
  BOOL bTopDown = TRUE;
  if (ds.dsBm.bmHeight > 1) {
    // Marks the first pixel of the first and of the last memory row, copies
    // the bitmap's top-left pixel out, and puts both pixels back.
    ProbeBitmap probe(1, 1);
    POINT pt{0, 0};
    if (!probe.IsValid() || !::DPtoLP(hDC, &pt, 1)) return FALSE;
    auto* pFirst = static_cast<DWORD*>(ds.dsBm.bmBits);
    auto* pLast = reinterpret_cast<DWORD*>(static_cast<BYTE*>(ds.dsBm.bmBits) +
                                           static_cast<size_t>(ds.dsBm.bmHeight - 1) * ds.dsBm.bmWidthBytes);
    ::GdiFlush();
    const DWORD nFirst = *pFirst, nLast = *pLast;
    *pFirst = 0x01234567;
    *pLast = 0x07654321;
    const BOOL bCopied = ::BitBlt(probe.DC(), 0, 0, 1, 1, hDC, pt.x, pt.y, SRCCOPY);
    ::GdiFlush();
    const DWORD nSeen = probe.Bits()[0];
    *pFirst = nFirst;
    *pLast = nLast;
    if (!bCopied || (nSeen != 0x01234567 && nSeen != 0x07654321)) return FALSE;
    bTopDown = nSeen == 0x01234567;
  }
  m_hSeenBitmap = hBitmap;
  m_seenDib = ds;
  m_bSeenTopDown = bTopDown;
  *pds = ds;
  *pbTopDown = bTopDown;
  return TRUE;
}

void CKTPResourceFaceCache::Clear() {
  m_entries.clear();
  m_nPixels = 0;
}

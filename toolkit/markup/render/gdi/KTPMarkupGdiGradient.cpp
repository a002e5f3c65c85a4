#include "toolkit/markup/render/gdi/KTPMarkupGdiGradient.h"

#include <algorithm>
#include <cmath>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/render/system/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

namespace {
// The most pixels a work area takes: more than the largest screen shows.
constexpr LONGLONG kMaxGradientPixels = 1LL << 26;

// Offsets are kept in a range where differences and quotients of them stay
// finite: a stop at an infinite offset would otherwise turn every weight
// into NaN.
double SaneOffset(double d) {
  if (!(d == d)) return 0.0;
  return std::clamp(d, -1e15, 1e15);
}

DWORD DibColor(COLORREF clr) {
  return (static_cast<DWORD>(GetRValue(clr)) << 16) | (static_cast<DWORD>(GetGValue(clr)) << 8) | GetBValue(clr);
}

int Channel(DWORD dw, int nShift) { return static_cast<int>((dw >> nShift) & 0xFF); }

int Mix(int nPrevious, int nThis, double w) {
  const double d = nPrevious * w + nThis * (1.0 - w);
  return d <= 0.0 ? 0 : d >= 255.0 ? 255 : static_cast<int>(d);
}
}  // namespace

CKTPMarkupGdiGradient::CKTPMarkupGdiGradient(const CKTPMarkupLinearGradientBrush* pBrush, double cx, double cy) {
  const CKTPMarkupGradientStops* pStops = pBrush ? pBrush->GetGradientStops() : nullptr;
  const int nStops = pStops ? pStops->GetCount() : 0;
  if (nStops < 2) return;

  const CKTPMarkupPoint* pStart = pBrush->GetStartPoint();
  const CKTPMarkupPoint* pEnd = pBrush->GetEndPoint();
  m_sx = (pStart ? pStart->GetX() : 0.0) * cx;
  m_sy = (pStart ? pStart->GetY() : 0.0) * cy;
  m_ex = (pEnd ? pEnd->GetX() : 1.0) * cx;
  m_ey = (pEnd ? pEnd->GetY() : 1.0) * cy;
  if (m_sx == m_ex && m_sy == m_ey) return;
  const double dx = m_ex - m_sx;
  const double dy = m_ey - m_sy;
  m_dLength = std::sqrt(dx * dx + dy * dy);
  // Points far outside the rectangle (or not numbers at all) leave no
  // direction to project on.
  if (!std::isfinite(m_dLength) || m_dLength <= 0.0 || !std::isfinite(m_sx) || !std::isfinite(m_sy)) return;
  m_ux = dx / m_dLength;
  m_uy = dy / m_dLength;

  m_entries.reserve(nStops);
  for (int i = 0; i < nStops; ++i) {
    const CKTPMarkupGradientStop* pStop = pStops->GetStop(i);
    if (!pStop) continue;
    m_entries.push_back(Entry{DibColor(pStop->GetColor()), SaneOffset(pStop->GetOffset()), 0.0});
  }
  if (m_entries.size() < 2) return;
  // Equal offsets keep their markup order: beyond such an offset the later
  // stop's colour applies.
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const Entry& a, const Entry& b) { return a.dOffset < b.dOffset; });
  for (size_t i = 1; i < m_entries.size(); ++i) m_entries[i].dDelta = m_entries[i].dOffset - m_entries[i - 1].dOffset;
  m_bDrawable = TRUE;
}

double CKTPMarkupGdiGradient::Parameter(double x, double y) const {
  return ((x - m_sx) * m_ux + (y - m_sy) * m_uy) / m_dLength;
}

DWORD CKTPMarkupGdiGradient::ColorAt(double t) const {
  if (m_entries.empty()) return 0;
  if (!(t > m_entries.front().dOffset)) return m_entries.front().dwColor;
  if (t >= m_entries.back().dOffset) return m_entries.back().dwColor;
  // The first entry whose offset passes t: its predecessor's offset is at
  // most t, so its delta is above zero.
  const auto it = std::upper_bound(m_entries.begin() + 1, m_entries.end(), t,
                                   [](double v, const Entry& e) { return v < e.dOffset; });
  const Entry& current = *it;
  const Entry& previous = *(it - 1);
  const double w = (current.dOffset - t) / current.dDelta;
  return (static_cast<DWORD>(Mix(Channel(previous.dwColor, 16), Channel(current.dwColor, 16), w)) << 16) |
         (static_cast<DWORD>(Mix(Channel(previous.dwColor, 8), Channel(current.dwColor, 8), w)) << 8) |
         static_cast<DWORD>(Mix(Channel(previous.dwColor, 0), Channel(current.dwColor, 0), w));
}

// A pixel takes the colour of its column's left edge and its row's lower
// edge.
DWORD CKTPMarkupGdiGradient::PixelAt(LONGLONG x, LONGLONG y) const {
  return ColorAt(Parameter(static_cast<double>(x), static_cast<double>(y) + 1.0));
}

void CKTPMarkupGdiGradient::Render(LONGLONG nLeft, LONGLONG nTop, int cx, int cy, DWORD* pBits, int nStride) const {
  if (!m_bDrawable || !pBits || cx <= 0 || cy <= 0) return;
  if (m_sx == m_ex) {
    // Vertical: one colour per row.
    for (int r = 0; r < cy; ++r) {
      DWORD* pRow = pBits + static_cast<INT_PTR>(r) * nStride;
      std::fill(pRow, pRow + cx, PixelAt(nLeft, nTop + r));
    }
  } else if (m_sy == m_ey) {
    // Horizontal: one row of colours, copied to every row.
    DWORD* pFirst = pBits;
    for (int c = 0; c < cx; ++c) pFirst[c] = PixelAt(nLeft + c, nTop);
    for (int r = 1; r < cy; ++r) std::copy(pFirst, pFirst + cx, pBits + static_cast<INT_PTR>(r) * nStride);
  } else {
    for (int r = 0; r < cy; ++r) {
      DWORD* pRow = pBits + static_cast<INT_PTR>(r) * nStride;
      for (int c = 0; c < cx; ++c) pRow[c] = PixelAt(nLeft + c, nTop + r);
    }
  }
}

void KTPMarkupFillGdiGradient(HDC hDC, const RECT& rc, const CKTPMarkupLinearGradientBrush* pBrush,
                              const CKTPMarkupSystemBounds& clip) {
  if (!hDC || !pBrush) return;
  // In 64 bits: a rectangle may span more than the int range.
  const LONGLONG cx = static_cast<LONGLONG>(rc.right) - rc.left;
  const LONGLONG cy = static_cast<LONGLONG>(rc.bottom) - rc.top;
  if (cx <= 0 || cy <= 0) return;
  const CKTPMarkupGdiGradient gradient(pBrush, static_cast<double>(cx), static_cast<double>(cy));
  if (!gradient.IsDrawable()) return;

  // The work area: what can show of the rectangle. Only that is computed,
  // and the bitmap is only as large as that: a rectangle far larger than
  // the window costs what the window costs. Its place within the rectangle
  // may lie further in than an int reaches.
  RECT rcShown;
  if (!clip.CutRect(rc, &rcShown)) return;
  const LONGLONG nLeft = static_cast<LONGLONG>(rcShown.left) - rc.left;
  const LONGLONG nTop = static_cast<LONGLONG>(rcShown.top) - rc.top;
  const LONGLONG nWidth64 = static_cast<LONGLONG>(rcShown.right) - rcShown.left;
  const LONGLONG nHeight64 = static_cast<LONGLONG>(rcShown.bottom) - rcShown.top;
  // A clip box that could not be read spans the origin's whole room: no
  // bitmap is made that large.
  if (nWidth64 * nHeight64 > kMaxGradientPixels) return;
  const int nWidth = static_cast<int>(nWidth64);
  const int nHeight = static_cast<int>(nHeight64);

  LPBYTE pBytes = nullptr;
  CKTPMarkupScopedGdiObject bitmap(CKTPImageManager::Create32BPPDIBSection(hDC, nWidth, nHeight, &pBytes));
  if (!bitmap.Get() || !pBytes) return;
  CKTPMarkupScopedMemoryDC memory(hDC);
  if (!memory.Get()) return;
  {
    CKTPMarkupScopedSelection selection(memory.Get(), bitmap.Get());
    // The DIB is bottom-up: the top row is the last in memory.
    DWORD* pTopRow = reinterpret_cast<DWORD*>(pBytes) + static_cast<INT_PTR>(nHeight - 1) * nWidth;
    gradient.Render(nLeft, nTop, nWidth, nHeight, pTopRow, -nWidth);
    ::GdiFlush();
    ::BitBlt(hDC, rcShown.left, rcShown.top, nWidth, nHeight, memory.Get(), 0, 0, SRCCOPY);
  }
}

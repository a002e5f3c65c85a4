#pragma once
// Markup bytes read as a sequence of code units of one width (1, 2 or 4
// bytes) and byte order, for the checks that run on the bytes before any
// document sees them. Only ASCII matters to those checks, and ASCII is the
// same unit value in every reading that keeps it (UTF-8 and the code pages
// that keep ASCII, UTF-16, UTF-32).

#include <windows.h>

#include <cstdint>

class CKTPMarkupUnitReading {
 public:
  static constexpr SIZE_T kNotFound = static_cast<SIZE_T>(-1);

  // A unit cut off by the end of the bytes is not part of the sequence.
  CKTPMarkupUnitReading(const BYTE* pBytes, SIZE_T cbSize, int nWidth, bool bBigEndian)
      : m_pBytes(pBytes), m_nCount(pBytes ? cbSize / nWidth : 0), m_nWidth(nWidth), m_bBigEndian(bBigEndian) {}

  SIZE_T Count() const { return m_nCount; }
  int Width() const { return m_nWidth; }

  // The unit at i, or 0 past the end (0 is nowhere a character the checks
  // look for).
  std::uint32_t At(SIZE_T i) const {
    if (i >= m_nCount) return 0;
    return Unit(m_pBytes + i * m_nWidth, m_nWidth, m_bBigEndian);
  }

  // The unit whose bytes begin at p. Each width spelt out: the checks read
  // every unit of the markup, some megabytes, and a loop over the bytes of
  // each cost more than the scan; a reading that knows its width and byte
  // order when compiled passes them as constants.
  static std::uint32_t Unit(const BYTE* p, int nWidth, bool bBigEndian) {
    switch (nWidth) {
      case 1:
        return p[0];
      case 2:
        return bBigEndian ? (std::uint32_t{p[0]} << 8 | p[1]) : (std::uint32_t{p[1]} << 8 | p[0]);
      default:
        return bBigEndian
                   ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
    }
  }

  // Whether the ASCII text stands at i, ignoring the case of letters when asked.
  bool Matches(SIZE_T i, const char* lpszAscii, bool bIgnoreCase) const {
    for (SIZE_T k = 0; lpszAscii[k]; ++k) {
      std::uint32_t u = At(i + k);
      std::uint32_t c = static_cast<unsigned char>(lpszAscii[k]);
      if (bIgnoreCase) {
        u = Lower(u);
        c = Lower(c);
      }
      if (i + k >= m_nCount || u != c) return false;
    }
    return true;
  }

  // The first place at or after i where the ASCII text stands; kNotFound when none.
  SIZE_T Find(SIZE_T i, const char* lpszAscii) const {
    const std::uint32_t first = static_cast<unsigned char>(lpszAscii[0]);
    for (; i < m_nCount; ++i)
      if (At(i) == first && Matches(i, lpszAscii, false)) return i;
    return kNotFound;
  }

  static std::uint32_t Lower(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

 protected:
  const BYTE* m_pBytes;
  SIZE_T m_nCount;

 private:
  int m_nWidth;
  bool m_bBigEndian;
};

// The readings every byte check makes, in this order: bytes, UTF-16 little
// and big endian, UTF-32 little and big endian.
struct KTP_MARKUP_READING {
  int nWidth;
  bool bBigEndian;
};
constexpr KTP_MARKUP_READING kKTPMarkupReadings[] = {{1, false}, {2, false}, {2, true}, {4, false}, {4, true}};

#include "toolkit/markup/parser/KTPMarkupDocumentShape.h"

#include <cstdint>

#include "toolkit/markup/parser/KTPMarkupProlog.h"
#include "toolkit/markup/parser/KTPMarkupUnitReading.h"

namespace {

constexpr SIZE_T kNoUnit = CKTPMarkupUnitReading::kNotFound;

// A reading whose width and byte order the compiler knows: the scan reads
// every unit of the markup, and a unit read for any width costs more than
// the scan's own work. Matches and Find, which the scan calls only at a
// '<' and in what it passes over, stay the general reading's.
template <int nWidth, bool bBigEndian>
class CFixedReading : public CKTPMarkupUnitReading {
 public:
  CFixedReading(const BYTE* pBytes, SIZE_T cbSize)
      : CKTPMarkupUnitReading(pBytes, cbSize, nWidth, bBigEndian) {}

  std::uint32_t At(SIZE_T i) const {
    if (i >= m_nCount) return 0;
    return Unit(m_pBytes + i * nWidth, nWidth, bBigEndian);
  }
};

bool IsTagSpace(std::uint32_t c) { return c == 0x20 || c == 0x09 || c == 0x0D || c == 0x0A; }

// Whether the attribute name that ends just before nEnd (white space
// between it and the '=' already passed) is a namespace declaration.
template <class Units>
bool IsNamespaceName(const Units& units, SIZE_T nStart, SIZE_T nEnd) {
  const SIZE_T nLength = nEnd - nStart;
  if (nLength < 5 || !units.Matches(nStart, "xmlns", false)) return false;
  return nLength == 5 || units.At(nStart + 5) == ':';
}

// The start tag from the '<' at i: its attributes and namespace
// declarations counted; the index after its '>' (the end of the units when
// it has none).
template <class Units>
SIZE_T ScanStartTag(const Units& units, SIZE_T i, int* pnAttributes, int* pnNamespaces) {
  const SIZE_T n = units.Count();
  SIZE_T nNameStart = kNoUnit, nNameEnd = kNoUnit;
  for (++i; i < n; ++i) {
    const std::uint32_t c = units.At(i);
    if (c == '>') return i + 1;
    if (c == '"' || c == '\'') {
      // A quoted value may hold '>' and '='.
      for (++i; i < n && units.At(i) != c; ++i) {
      }
      nNameStart = kNoUnit;
      continue;
    }
    if (c == '=') {
      ++*pnAttributes;
      if (nNameStart != kNoUnit && IsNamespaceName(units, nNameStart, nNameEnd)) ++*pnNamespaces;
      nNameStart = kNoUnit;
      continue;
    }
    if (IsTagSpace(c) || c == '/') continue;
    // A character of a name: a new name begins after a break.
    if (nNameStart == kNoUnit || nNameEnd != i) nNameStart = i;
    nNameEnd = i + 1;
  }
  return n;
}

template <class Units>
KTPMarkupShapeVerdict ScanReading(const Units& units, SIZE_T i) {
  const SIZE_T n = units.Count();
  int nNamespaces = 0;
  while (i < n) {
    if (units.At(i) != '<') {
      ++i;
      continue;
    }
    SIZE_T nEnd = kNoUnit;
    if (units.Matches(i, "<!--", false)) {
      nEnd = units.Find(i + 4, "-->");
      nEnd = nEnd == kNoUnit ? n : nEnd + 3;
    } else if (units.Matches(i, "<![CDATA[", false)) {
      nEnd = units.Find(i + 9, "]]>");
      nEnd = nEnd == kNoUnit ? n : nEnd + 3;
    } else if (units.Matches(i, "<?", false)) {
      nEnd = units.Find(i + 2, "?>");
      nEnd = nEnd == kNoUnit ? n : nEnd + 2;
    } else if (units.Matches(i, "</", false) || units.Matches(i, "<!", false)) {
      nEnd = units.Find(i + 2, ">");
      nEnd = nEnd == kNoUnit ? n : nEnd + 1;
    } else {
      int nAttributes = 0;
      nEnd = ScanStartTag(units, i, &nAttributes, &nNamespaces);
      if (nAttributes > kKTPMarkupMaxAttributes) return ktpShapeTooManyAttributes;
      if (nNamespaces > kKTPMarkupMaxNamespaces) return ktpShapeTooManyNamespaces;
    }
    i = nEnd;
  }
  return ktpShapeAccepted;
}

}  // namespace

KTPMarkupShapeVerdict KTPMarkupCheckDocumentShape(const BYTE* pBytes, SIZE_T cbSize) {
  if (!pBytes) return ktpShapeAccepted;
  for (const KTP_MARKUP_READING& reading : kKTPMarkupReadings) {
    const CKTPMarkupUnitReading units(pBytes, cbSize, reading.nWidth, reading.bBigEndian);
    SIZE_T nRoot = 0;
    if (KTPMarkupReadProlog(units, &nRoot) != ktpPrologAccepted) continue;
    KTPMarkupShapeVerdict verdict = ktpShapeAccepted;
    if (reading.nWidth == 1)
      verdict = ScanReading(CFixedReading<1, false>(pBytes, cbSize), nRoot);
    else if (reading.nWidth == 2)
      verdict = reading.bBigEndian ? ScanReading(CFixedReading<2, true>(pBytes, cbSize), nRoot)
                                   : ScanReading(CFixedReading<2, false>(pBytes, cbSize), nRoot);
    else
      verdict = reading.bBigEndian ? ScanReading(CFixedReading<4, true>(pBytes, cbSize), nRoot)
                                   : ScanReading(CFixedReading<4, false>(pBytes, cbSize), nRoot);
    if (verdict != ktpShapeAccepted) return verdict;
  }
  return ktpShapeAccepted;
}

#include "toolkit/markup/parser/KTPMarkupDocumentShape.h"

#include <cstdint>

#include "toolkit/markup/parser/KTPMarkupProlog.h"
#include "toolkit/markup/parser/KTPMarkupUnitReading.h"

namespace {

constexpr SIZE_T kNoUnit = CKTPMarkupUnitReading::kNotFound;

bool IsTagSpace(std::uint32_t c) { return c == 0x20 || c == 0x09 || c == 0x0D || c == 0x0A; }

// Whether the attribute name that ends just before nEnd (white space
// between it and the '=' already passed) is a namespace declaration.
bool IsNamespaceName(const CKTPMarkupUnitReading& units, SIZE_T nStart, SIZE_T nEnd) {
  const SIZE_T nLength = nEnd - nStart;
  if (nLength < 5 || !units.Matches(nStart, "xmlns", false)) return false;
  return nLength == 5 || units.At(nStart + 5) == ':';
}

// The start tag from the '<' at i: its attributes and namespace
// declarations counted; the index after its '>' (the end of the units when
// it has none).
SIZE_T ScanStartTag(const CKTPMarkupUnitReading& units, SIZE_T i, int* pnAttributes, int* pnNamespaces) {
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

KTPMarkupShapeVerdict ScanReading(const CKTPMarkupUnitReading& units, SIZE_T i) {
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
    const KTPMarkupShapeVerdict verdict = ScanReading(units, nRoot);
    if (verdict != ktpShapeAccepted) return verdict;
  }
  return ktpShapeAccepted;
}

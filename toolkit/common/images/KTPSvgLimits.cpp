#include "toolkit/common/images/KTPSvgLimits.h"

#include <cstring>

namespace {

// The parser's white space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool NameIs(const char* pName, const char* pNameEnd, const char* pszWanted) {
  const size_t nLength = std::strlen(pszWanted);
  return static_cast<size_t>(pNameEnd - pName) == nLength && std::memcmp(pName, pszWanted, nLength) == 0;
}

class CSvgCounter {
 public:
  // One tag's text, between its '<' and its '>'.
  KTPSvgLimit Tag(const char* p, const char* pEnd) {
    while (p < pEnd && IsSpace(*p)) ++p;
    if (p < pEnd && *p == '/') {
      if (m_nDepth > 0) --m_nDepth;
      return ktpSvgWithinLimits;
    }
    if (p == pEnd || *p == '?' || *p == '!') return ktpSvgWithinLimits;

    const char* pName = p;
    while (p < pEnd && !IsSpace(*p)) ++p;
    const char* pNameEnd = p;
    // "<g/>": the parser reads the name "g/"; the element is closed all the same.
    bool bClosed = pNameEnd[-1] == '/';
    if (bClosed) --pNameEnd;
    if (++m_nElements > kKTPSvgMaxElements) return ktpSvgTooManyElements;
    if (NameIs(pName, pNameEnd, "stop") && ++m_nStops > kKTPSvgMaxGradientStops) return ktpSvgTooManyGradientStops;
    if (NameIs(pName, pNameEnd, "linearGradient") || NameIs(pName, pNameEnd, "radialGradient")) {
      if (++m_nGradients > kKTPSvgMaxGradients) return ktpSvgTooManyGradients;
      m_nStops = 0;
    }
    if (p < pEnd) ++p;  // the parser steps over the character that ended the name

    UINT nAttributes = 0;
    while (p < pEnd) {
      while (p < pEnd && IsSpace(*p)) ++p;
      if (p == pEnd) break;
      if (*p == '/') {
        bClosed = true;
        break;
      }
      while (p < pEnd && !IsSpace(*p) && *p != '=') ++p;
      if (p < pEnd) ++p;
      while (p < pEnd && *p != '"' && *p != '\'') ++p;
      if (p == pEnd) break;
      const char quote = *p++;
      while (p < pEnd && *p != quote) ++p;
      if (p < pEnd) ++p;
      if (++nAttributes > kKTPSvgMaxAttributes) return ktpSvgTooManyAttributes;
    }
    if (!bClosed && ++m_nDepth > kKTPSvgMaxDepth) return ktpSvgNestedTooDeep;
    return ktpSvgWithinLimits;
  }

 private:
  UINT m_nElements = 0;
  UINT m_nStops = 0;  // of the last gradient begun
  UINT m_nGradients = 0;
  UINT m_nDepth = 0;
};

}  // namespace

KTPSvgLimit KTPCheckSvgLimits(const char* pText, SIZE_T cbText) {
  if (!pText) return ktpSvgWithinLimits;
  if (cbText > kKTPSvgMaxTextBytes) return ktpSvgTextTooLarge;
  const char* const pEnd = pText + cbText;
  CSvgCounter counter;
  // Content up to a '<', then a tag up to the next '>'; a tag that never
  // ends is never read.
  const char* pTag = nullptr;
  for (const char* p = pText; p < pEnd && *p; ++p) {
    if (!pTag) {
      if (*p == '<') pTag = p + 1;
    } else if (*p == '>') {
      const KTPSvgLimit nLimit = counter.Tag(pTag, p);
      if (nLimit != ktpSvgWithinLimits) return nLimit;
      pTag = nullptr;
    }
  }
  return ktpSvgWithinLimits;
}

CString KTPSvgLimitText(KTPSvgLimit nLimit) {
  static const struct {
    KTPSvgLimit nLimit;
    UINT nValue;
    const wchar_t* pszFormat;
  } kTexts[] = {
      {ktpSvgTextTooLarge, static_cast<UINT>(kKTPSvgMaxTextBytes), L"The SVG document is larger than %u bytes."},
      {ktpSvgTooManyElements, kKTPSvgMaxElements, L"The SVG document holds more than %u elements."},
      {ktpSvgTooManyAttributes, kKTPSvgMaxAttributes, L"An element of the SVG document has more than %u attributes."},
      {ktpSvgNestedTooDeep, kKTPSvgMaxDepth, L"The SVG document nests its elements more than %u deep."},
      {ktpSvgTooManyGradients, kKTPSvgMaxGradients, L"The SVG document holds more than %u gradients."},
      {ktpSvgTooManyGradientStops, kKTPSvgMaxGradientStops, L"A gradient of the SVG document has more than %u stops."},
  };
  CString strText;
  for (const auto& text : kTexts)
    if (text.nLimit == nLimit) strText.Format(text.pszFormat, text.nValue);
  return strText;
}

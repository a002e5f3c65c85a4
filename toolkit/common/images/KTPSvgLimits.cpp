/*
 * Counts what an SVG text holds in one forward pass and puts a verdict into words.
 * KTPCheckSvgLimits cuts the text into tags and hands them in document order to one CSvgCounter,
 * whose element, depth and stop counts carry over from tag to tag; the first verdict other than
 * ktpSvgWithinLimits ends the pass. The loops that read a tag have to step as the parser's do, or
 * the counts would no longer describe what the parser meets. KTPSvgLimitText is separate and looks
 * a verdict up in a table.
 */
#include "toolkit/common/images/KTPSvgLimits.h"

#include <cstring>

namespace {

// The parser's white space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool NameIs(const char* p, const char* pEnd, const char* pszWanted) {
  // The name is a slice of the text with no NUL after it, so its length is compared first; "stop/"
  // therefore does not match "stop".
  const size_t nLength = std::strlen(pszWanted);
  return static_cast<size_t>(pEnd - p) == nLength && std::memcmp(p, pszWanted, nLength) == 0;
}

class CSvgCounter {
 public:
  // One tag's text, between its '<' and its '>'.
  KTPSvgLimit Tag(const char* p, const char* pEnd) {
    while (p < pEnd && IsSpace(*p)) ++p;
    if (p < pEnd && *p == '/') {
      // An end tag lowers the depth whatever its name. At depth 0 it is ignored, as the unsigned
      // count would wrap.
      if (m_nDepth > 0) --m_nDepth;
      return ktpSvgWithinLimits;
    }
    // An empty tag returns here too, so the name read below has at least one character and
    // pNameEnd[-1] lies inside the tag.
    if (p == pEnd || *p == '?' || *p == '!') return ktpSvgWithinLimits;

    // The element's name as the parser reads it, up to white space: the
    // slash of "<linearGradient/>" is part of it, and the parser then opens
    // no gradient, as "<stop/>" adds no stop.
    const char* pName = p;
    while (p < pEnd && !IsSpace(*p)) ++p;
    const char* pNameEnd = p;
    if (++m_nElements > kKTPSvgMaxElements) return ktpSvgTooManyElements;
    if (NameIs(pName, pNameEnd, "linearGradient") || NameIs(pName, pNameEnd, "radialGradient")) {
      m_bGradient = true;
      m_nStops = 0;
    } else if (NameIs(pName, pNameEnd, "stop") && m_bGradient && ++m_nStops > kKTPSvgMaxGradientStops) {
      // The conditions run left to right, so a stop met before any gradient is not counted. The
      // 129th stop of a gradient ends up here.
      return ktpSvgTooManyGradientStops;
    }
    bool bClosed = pNameEnd[-1] == '/';
    if (p < pEnd) ++p;  // the parser steps over the character that ended the name

    UINT nAttributes = 0;
    while (p < pEnd) {
      while (p < pEnd && IsSpace(*p)) ++p;
      if (p == pEnd) break;
      // This catches "<g />"; for "<g/>" the slash belongs to the name and bClosed is already set.
      // Whatever follows the slash is not counted.
      if (*p == '/') {
        bClosed = true;
        break;
      }
      while (p < pEnd && !IsSpace(*p) && *p != '=') ++p;
      if (p < pEnd) ++p;
      while (p < pEnd && *p != '"' && *p != '\'') ++p;
      // A name with no quoted value after it is not counted. In "a b='1'" the search for a quote
      // runs from a across b, so the two count as one attribute.
      if (p == pEnd) break;
      const char quote = *p++;
      while (p < pEnd && *p != quote) ++p;
      if (p < pEnd) ++p;
      if (++nAttributes > kKTPSvgMaxAttributes) return ktpSvgTooManyAttributes;
    }
    // Only a tag left open adds a level: "<g><path/></g>" takes the depth to 1, leaves it there,
    // then returns it to 0.
    if (!bClosed && ++m_nDepth > kKTPSvgMaxDepth) return ktpSvgNestedTooDeep;
    return ktpSvgWithinLimits;
  }

 private:
  UINT m_nElements = 0;
  bool m_bGradient = false;  // the parser has opened a gradient
  UINT m_nStops = 0;         // of the gradient it opened last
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
    // Inside a tag a further '<' is ordinary text. "<!-- <g> -->" is thus one tag, "!-- <g", and
    // the rest is content, so that g is not counted.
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
  // Rows are found by verdict, not by position, and a verdict without a row gives an empty text.
  // Each format takes at most one %u, filled from nValue; a format without one ignores it.
  static const struct {
    KTPSvgLimit nLimit;
    UINT nValue;
    const wchar_t* pszFormat;
  } kTexts[] = {
      {ktpSvgTextTooLarge, static_cast<UINT>(kKTPSvgMaxTextBytes), L"The SVG document is larger than %u bytes."},
      {ktpSvgTooManyElements, kKTPSvgMaxElements, L"The SVG document holds more than %u elements."},
      {ktpSvgTooManyAttributes, kKTPSvgMaxAttributes, L"An element of the SVG document has more than %u attributes."},
      {ktpSvgNestedTooDeep, kKTPSvgMaxDepth, L"The SVG document nests its elements more than %u deep."},
      {ktpSvgTooManyGradientStops, kKTPSvgMaxGradientStops, L"A gradient of the SVG document has more than %u stops."},
      {ktpSvgTooManyGradientLookups, kKTPSvgMaxGradientLookups,
       L"Finding the gradients of the SVG document's shapes takes more than %u look-ups."},
      {ktpSvgDrawTooManyPieces, kKTPSvgMaxDrawPieces,
       L"Drawing the SVG document at this size flattens its curves into more than %u pieces."},
      {ktpSvgDrawTooManyDashes, kKTPSvgMaxDrawDashes,
       L"Drawing the SVG document at this size makes more than %u dashes and gaps."},
      {ktpSvgDrawTooManyEdges, kKTPSvgMaxDrawEdges, L"Drawing the SVG document at this size makes more than %u edges."},
      {ktpSvgDrawTooManyScanSteps, kKTPSvgMaxDrawScanSteps,
       L"Drawing the SVG document at this size takes more than %u steps over its rows and edges."},
      {ktpSvgDrawTooManyPixels, kKTPSvgMaxDrawPixels,
       L"Drawing the SVG document at this size covers more than %u pixels."},
      {ktpSvgDrawTooMuchMemory, kKTPSvgMaxDrawBytes,
       L"Drawing the SVG document at this size needs more than %u bytes."},
      {ktpSvgDrawScaleTooLarge, kKTPSvgMaxDrawScale,
       L"The SVG document would be drawn more than %u times its own size."},
      {ktpSvgDrawDashesTooFine, 0, L"The dashes of the SVG document are too fine to draw at this size."},
  };
  CString strText;
  for (const auto& text : kTexts)
    if (text.nLimit == nLimit) strText.Format(text.pszFormat, text.nValue);
  return strText;
}

#include "toolkit/common/images/KTPSvgLimits.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The parser's white space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A piece of the text: a name or a value.
struct CSpan {
  const char* p = nullptr;
  const char* pEnd = nullptr;

  bool Is(const char* pszWanted) const {
    const size_t nLength = std::strlen(pszWanted);
    return static_cast<size_t>(pEnd - p) == nLength && std::memcmp(p, pszWanted, nLength) == 0;
  }
  bool StartsWith(const char* pszWanted) const {
    const size_t nLength = std::strlen(pszWanted);
    return static_cast<size_t>(pEnd - p) >= nLength && std::memcmp(p, pszWanted, nLength) == 0;
  }
  // As the parser copies it into a field of nMax characters.
  std::string Text(size_t nMax) const { return std::string(p, std::min(static_cast<size_t>(pEnd - p), nMax)); }
};

// The parser passes the first 127 attributes of a tag (256 slots, less the
// list's end and one spare pair) and sees nothing of the tag after them.
constexpr UINT kParsedAttributes = 127;
// The parser's fields: gradient ids and paint references of 63 characters,
// references between gradients of 62; a style declaration of 511.
constexpr size_t kIdCharacters = 63;
constexpr size_t kReferenceCharacters = 62;
constexpr size_t kDeclarationCharacters = 511;
// The parser keeps 128 attribute states; a group beyond them shares the
// deepest.
constexpr UINT kAttributeStates = 128;
// Further look-ups along references after the first.
constexpr UINT kReferenceSteps = 33;

// What the parser will pay to find the gradients of the shapes, followed as
// it parses: the gradients so far, newest first, the paint of every
// attribute state, and the shapes.
class CGradientLookups {
 public:
  CGradientLookups() : m_states(1) {}

  ULONGLONG Count() const { return m_nLookups; }

  void StartElement(const CSpan& name, const CSpan* pAttributes, UINT nAttributes) {
    const bool bGradient = name.Is("linearGradient") || name.Is("radialGradient");
    if (m_bInDefinitions && !bGradient && !name.Is("stop")) return;
    if (name.Is("g")) {
      Push();
      Apply(pAttributes, nAttributes);
    } else if (name.Is("path") || name.Is("rect") || name.Is("circle") || name.Is("ellipse") || name.Is("line") ||
               name.Is("polyline") || name.Is("polygon")) {
      Push();
      Apply(pAttributes, nAttributes);
      // Charged whether or not the shape turns out to have an outline.
      const CState& state = m_states[m_nHead];
      if (state.fill.bGradient) m_nLookups += Lookups(state.fill.strId);
      if (state.stroke.bGradient) m_nLookups += Lookups(state.stroke.strId);
      Pop();
    } else if (bGradient) {
      CGradient gradient;
      std::string strId;
      for (UINT i = 0; i < nAttributes; ++i) {
        const CSpan& attributeName = pAttributes[2 * i];
        const CSpan& value = pAttributes[2 * i + 1];
        if (attributeName.Is("id")) {
          strId = value.Text(kIdCharacters);
          continue;
        }
        Attribute(attributeName, value);
        if (attributeName.Is("xlink:href")) {
          // The parser skips the value's first character; of an empty value
          // it reads whatever follows in its buffer.
          gradient.bReferenceUnknown = value.p == value.pEnd;
          if (value.p != value.pEnd) gradient.strReference = CSpan{value.p + 1, value.pEnd}.Text(kReferenceCharacters);
        }
      }
      m_gradients.push_back(gradient);
      if (!strId.empty()) m_newest[strId] = static_cast<UINT>(m_gradients.size() - 1);
    } else if (name.Is("stop")) {
      Apply(pAttributes, nAttributes);
      if (!m_gradients.empty()) ++m_gradients.back().nStops;
    } else if (name.Is("defs")) {
      m_bInDefinitions = true;
    } else if (name.Is("svg")) {
      Apply(pAttributes, nAttributes);
    }
  }

  void EndElement(const CSpan& name) {
    if (name.Is("g"))
      Pop();
    else if (name.Is("defs"))
      m_bInDefinitions = false;
  }

 private:
  struct CPaint {
    bool bGradient = false;
    std::string strId;
  };
  struct CState {
    CPaint fill;
    CPaint stroke;
  };
  struct CGradient {
    std::string strReference;
    bool bReferenceUnknown = false;
    UINT nStops = 0;
  };
  static constexpr UINT kNotFound = ~0u;

  void Push() {
    if (m_nHead + 1 >= kAttributeStates) return;
    if (m_states.size() == m_nHead + 1) m_states.emplace_back();
    m_states[m_nHead + 1] = m_states[m_nHead];
    ++m_nHead;
  }
  void Pop() {
    if (m_nHead > 0) --m_nHead;
  }

  void Apply(const CSpan* pAttributes, UINT nAttributes) {
    for (UINT i = 0; i < nAttributes; ++i) Attribute(pAttributes[2 * i], pAttributes[2 * i + 1]);
  }

  void Attribute(const CSpan& name, const CSpan& value) {
    if (name.Is("style"))
      Style(value);
    else if (name.Is("fill"))
      Paint(m_states[m_nHead].fill, value);
    else if (name.Is("stroke"))
      Paint(m_states[m_nHead].stroke, value);
  }

  static void Paint(CPaint& paint, const CSpan& value) {
    paint.bGradient = value.StartsWith("url(");
    paint.strId.clear();
    if (!paint.bGradient) return;
    // "url(#id)": the id up to ')' or the value's end.
    const char* p = value.p + 4;
    if (p < value.pEnd && *p == '#') ++p;
    const char* pIdEnd = p;
    while (pIdEnd < value.pEnd && *pIdEnd != ')') ++pIdEnd;
    paint.strId = CSpan{p, pIdEnd}.Text(kIdCharacters);
  }

  // Declarations split at ';', each a name and a value around ':'; the
  // parser trims the white space before a ';', not that at the end.
  void Style(const CSpan& text) {
    const char* p = text.p;
    while (p < text.pEnd) {
      while (p < text.pEnd && IsSpace(*p)) ++p;
      const char* pStart = p;
      while (p < text.pEnd && *p != ';') ++p;
      const char* pEnd = p;
      if (p < text.pEnd)
        while (pEnd > pStart && IsSpace(pEnd[-1])) --pEnd;
      Declaration(pStart, pEnd);
      if (p < text.pEnd) ++p;
    }
  }

  void Declaration(const char* pStart, const char* pEnd) {
    const char* pColon = pStart;
    while (pColon < pEnd && *pColon != ':') ++pColon;
    const char* pNameEnd = pColon;
    while (pNameEnd > pStart && IsSpace(pNameEnd[-1])) --pNameEnd;
    const char* pValue = pColon;
    while (pValue < pEnd && (*pValue == ':' || IsSpace(*pValue))) ++pValue;
    const CSpan name{pStart, pStart + std::min(static_cast<size_t>(pNameEnd - pStart), kDeclarationCharacters)};
    const CSpan value{pValue, pValue + std::min(static_cast<size_t>(pEnd - pValue), kDeclarationCharacters)};
    Attribute(name, value);
  }

  // The gradient the parser finds for an id, and the gradients it steps over
  // to get there.
  UINT Find(const std::string& strId, ULONGLONG& nSteps) const {
    if (strId.empty()) return kNotFound;
    const ULONGLONG nCount = m_gradients.size();
    const auto it = m_newest.find(strId);
    if (it == m_newest.end()) {
      nSteps += nCount;
      return kNotFound;
    }
    nSteps += nCount - it->second;
    return it->second;
  }

  ULONGLONG Lookups(const std::string& strId) const {
    ULONGLONG nSteps = 0;
    UINT nGradient = Find(strId, nSteps);
    // Down the references to the first gradient with stops.
    for (UINT nReferences = 0; nGradient != kNotFound && nReferences < kReferenceSteps; ++nReferences) {
      const CGradient& gradient = m_gradients[nGradient];
      if (gradient.nStops > 0) break;
      if (gradient.bReferenceUnknown) {
        nSteps += static_cast<ULONGLONG>(kReferenceSteps - nReferences) * m_gradients.size();
        break;
      }
      const UINT nNext = Find(gradient.strReference, nSteps);
      if (nNext == nGradient) break;
      nGradient = nNext;
    }
    return nSteps;
  }

  std::vector<CState> m_states;
  UINT m_nHead = 0;
  bool m_bInDefinitions = false;
  std::vector<CGradient> m_gradients;
  std::unordered_map<std::string, UINT> m_newest;  // by id, the last gradient of it
  ULONGLONG m_nLookups = 0;
};

class CSvgCounter {
 public:
  // One tag's text, between its '<' and its '>'.
  KTPSvgLimit Tag(const char* p, const char* pEnd) {
    while (p < pEnd && IsSpace(*p)) ++p;
    if (p < pEnd && *p == '/') {
      if (m_nDepth > 0) --m_nDepth;
      ++p;
      if (p == pEnd || *p == '?' || *p == '!') return ktpSvgWithinLimits;
      const char* pName = p;
      while (p < pEnd && !IsSpace(*p)) ++p;
      m_lookups.EndElement(CSpan{pName, p});
      return ktpSvgWithinLimits;
    }
    if (p == pEnd || *p == '?' || *p == '!') return ktpSvgWithinLimits;

    const char* pName = p;
    while (p < pEnd && !IsSpace(*p)) ++p;
    const CSpan name{pName, p};
    const char* pNameEnd = p;
    // "<g/>": the parser reads the name "g/"; the element is closed all the same.
    bool bClosed = pNameEnd[-1] == '/';
    if (bClosed) --pNameEnd;
    const CSpan element{pName, pNameEnd};
    if (++m_nElements > kKTPSvgMaxElements) return ktpSvgTooManyElements;
    if (element.Is("stop") && ++m_nStops > kKTPSvgMaxGradientStops) return ktpSvgTooManyGradientStops;
    if (element.Is("linearGradient") || element.Is("radialGradient")) m_nStops = 0;
    if (p < pEnd) ++p;  // the parser steps over the character that ended the name

    UINT nAttributes = 0;
    // The parser's own end of the tag: "/" where an attribute would begin,
    // as long as it still reads attributes.
    bool bParserCloses = false;
    while (p < pEnd) {
      while (p < pEnd && IsSpace(*p)) ++p;
      if (p == pEnd) break;
      if (*p == '/') {
        bClosed = true;
        if (nAttributes < kParsedAttributes) bParserCloses = true;
        break;
      }
      const char* pAttributeName = p;
      while (p < pEnd && !IsSpace(*p) && *p != '=') ++p;
      const char* pAttributeNameEnd = p;
      if (p < pEnd) ++p;
      while (p < pEnd && *p != '"' && *p != '\'') ++p;
      if (p == pEnd) break;
      const char quote = *p++;
      const char* pValue = p;
      while (p < pEnd && *p != quote) ++p;
      const char* pValueEnd = p;
      if (p < pEnd) ++p;
      if (++nAttributes > kKTPSvgMaxAttributes) return ktpSvgTooManyAttributes;
      if (nAttributes <= kParsedAttributes) {
        m_attributes[2 * (nAttributes - 1)] = CSpan{pAttributeName, pAttributeNameEnd};
        m_attributes[2 * (nAttributes - 1) + 1] = CSpan{pValue, pValueEnd};
      }
    }
    if (!bClosed && ++m_nDepth > kKTPSvgMaxDepth) return ktpSvgNestedTooDeep;

    m_lookups.StartElement(name, m_attributes, std::min(nAttributes, kParsedAttributes));
    if (bParserCloses) m_lookups.EndElement(name);
    if (m_lookups.Count() > kKTPSvgMaxGradientLookups) return ktpSvgTooManyGradientLookups;
    return ktpSvgWithinLimits;
  }

 private:
  UINT m_nElements = 0;
  UINT m_nStops = 0;  // of the last gradient begun
  UINT m_nDepth = 0;
  CSpan m_attributes[2 * kParsedAttributes];
  CGradientLookups m_lookups;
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
      {ktpSvgTooManyGradientStops, kKTPSvgMaxGradientStops, L"A gradient of the SVG document has more than %u stops."},
      {ktpSvgTooManyGradientLookups, kKTPSvgMaxGradientLookups,
       L"Finding the gradients of the SVG document's shapes takes more than %u look-ups."},
  };
  CString strText;
  for (const auto& text : kTexts)
    if (text.nLimit == nLimit) strText.Format(text.pszFormat, text.nValue);
  return strText;
}

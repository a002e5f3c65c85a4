#include "toolkit/markup/parser/KTPMarkupProlog.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr SIZE_T kNotFound = static_cast<SIZE_T>(-1);

// The bytes as a sequence of code units of one width and byte order. A unit
// cut off by the end of the bytes is not part of the sequence.
class CUnitReading {
 public:
  CUnitReading(const BYTE* pBytes, SIZE_T cbSize, int nWidth, bool bBigEndian)
      : m_pBytes(pBytes), m_nCount(cbSize / nWidth), m_nWidth(nWidth), m_bBigEndian(bBigEndian) {}

  SIZE_T Count() const { return m_nCount; }
  int Width() const { return m_nWidth; }

  // The unit at i, or 0 past the end (0 is nowhere a character the prolog may hold).
  std::uint32_t At(SIZE_T i) const {
    if (i >= m_nCount) return 0;
    const BYTE* p = m_pBytes + i * m_nWidth;
    std::uint32_t u = 0;
    for (int k = 0; k < m_nWidth; ++k) {
      const int nByte = m_bBigEndian ? k : m_nWidth - 1 - k;
      u = (u << 8) | p[nByte];
    }
    return u;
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
    for (; i < m_nCount; ++i)
      if (Matches(i, lpszAscii, false)) return i;
    return kNotFound;
  }

  static std::uint32_t Lower(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

 private:
  const BYTE* m_pBytes;
  SIZE_T m_nCount;
  int m_nWidth;
  bool m_bBigEndian;
};

bool IsSpace(std::uint32_t c) { return c == 0x20 || c == 0x09 || c == 0x0D || c == 0x0A; }

// Letters, '_', ':' and every character beyond ASCII may begin a name (the
// DOM decides the rest); a root element begins with '<' and one of these.
bool IsNameStart(std::uint32_t c) {
  const std::uint32_t l = CUnitReading::Lower(c);
  return (l >= 'a' && l <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// The name is in lower case. Encodings in which every ASCII character is the byte (or unit) it is in
// ASCII, and no byte sequence switches to another encoding: what the readings
// above see is then what the DOM reads.
bool IsReadableEncoding(const char* lpszName) {
  static const char* const kNames[] = {
      "utf-8",   "utf8",        "utf-16",          "utf-16le",        "utf-16be",
      "utf-32",  "utf-32le",    "utf-32be",        "ucs-2",           "ucs-4",
      "unicode", "unicodefffe", "iso-10646-ucs-2", "iso-10646-ucs-4", "us-ascii",
      "ascii",   "latin1",      "shift_jis",       "shift-jis",       "sjis",
      "euc-jp",  "euc-kr",      "euc-cn",          "gb2312",          "gbk",
      "gb18030", "big5",        "ks_c_5601-1987",  "koi8-r",          "koi8-u",
      "tis-620", "cp874",       "cp932",           "cp936",           "cp949",
      "cp950",
  };
  static const char* const kPrefixes[] = {"iso-8859-", "windows-", "cp125"};
  for (const char* lpszKnown : kNames)
    if (std::strcmp(lpszKnown, lpszName) == 0) return true;
  for (const char* lpszPrefix : kPrefixes) {
    const size_t nLength = std::strlen(lpszPrefix);
    if (std::strlen(lpszName) > nLength && std::strncmp(lpszName, lpszPrefix, nLength) == 0) return true;
  }
  return false;
}

// The processing instruction from the '<' at nStart to the '?' of its "?>" at
// nEnd: when it is an XML declaration, whether the encoding it names (if any)
// is one the readings see as the DOM does. A value that cannot be read is not.
bool DeclaresReadableEncoding(const CUnitReading& units, SIZE_T nStart, SIZE_T nEnd) {
  if (!units.Matches(nStart + 2, "xml", true)) return true;
  if (nStart + 5 != nEnd && !IsSpace(units.At(nStart + 5))) return true;  // another target beginning with "xml"
  SIZE_T i = nStart + 5;
  while (i < nEnd && !units.Matches(i, "encoding", false)) ++i;
  if (i >= nEnd) return true;
  i += 8;
  while (i < nEnd && IsSpace(units.At(i))) ++i;
  if (i >= nEnd || units.At(i) != '=') return false;
  ++i;
  while (i < nEnd && IsSpace(units.At(i))) ++i;
  const std::uint32_t quote = units.At(i);
  if (i >= nEnd || (quote != '"' && quote != '\'')) return false;
  char szName[32] = {};
  int nLength = 0;
  for (++i; i < nEnd && units.At(i) != quote; ++i) {
    const std::uint32_t c = units.At(i);
    if (c == 0 || c > 0x7E || nLength + 1 >= static_cast<int>(sizeof(szName))) return false;
    szName[nLength++] = static_cast<char>(CUnitReading::Lower(c));
  }
  if (i >= nEnd) return false;
  return IsReadableEncoding(szName);
}

KTPMarkupPrologVerdict ReadProlog(const CUnitReading& units) {
  SIZE_T i = 0;
  // Byte-order marks, as many as there are: the DOM takes the first, and
  // what it makes of further ones is its own affair.
  for (;;) {
    if (units.Width() == 1 && units.At(i) == 0xEF && units.At(i + 1) == 0xBB && units.At(i + 2) == 0xBF)
      i += 3;
    else if (units.Width() > 1 && units.At(i) == 0xFEFF)
      ++i;
    else
      break;
  }
  for (;;) {
    while (i < units.Count() && IsSpace(units.At(i))) ++i;
    if (units.At(i) != '<' || i >= units.Count()) return ktpPrologNoRootElement;
    const std::uint32_t next = units.At(i + 1);
    if (next == '?') {
      const SIZE_T nEnd = units.Find(i + 2, "?>");
      if (nEnd == kNotFound) return ktpPrologNoRootElement;
      if (!DeclaresReadableEncoding(units, i, nEnd)) return ktpPrologEncoding;
      i = nEnd + 2;
    } else if (next == '!' && units.Matches(i + 2, "--", false)) {
      const SIZE_T nEnd = units.Find(i + 4, "-->");
      if (nEnd == kNotFound) return ktpPrologNoRootElement;
      i = nEnd + 3;
    } else if (next == '!' && units.Matches(i + 2, "doctype", true)) {
      return ktpPrologDocumentType;
    } else {
      return IsNameStart(next) ? ktpPrologAccepted : ktpPrologNoRootElement;
    }
  }
}

}  // namespace

KTPMarkupPrologVerdict KTPMarkupCheckProlog(const BYTE* pBytes, SIZE_T cbSize) {
  if (!pBytes) cbSize = 0;
  static const struct {
    int nWidth;
    bool bBigEndian;
  } kReadings[] = {{1, false}, {2, false}, {2, true}, {4, false}, {4, true}};
  bool bRoot = false;
  bool bEncoding = false;
  for (const auto& reading : kReadings) {
    switch (ReadProlog(CUnitReading(pBytes, cbSize, reading.nWidth, reading.bBigEndian))) {
      case ktpPrologDocumentType:
        return ktpPrologDocumentType;
      case ktpPrologEncoding:
        bEncoding = true;
        break;
      case ktpPrologAccepted:
        bRoot = true;
        break;
      case ktpPrologNoRootElement:
        break;
    }
  }
  if (bEncoding) return ktpPrologEncoding;
  return bRoot ? ktpPrologAccepted : ktpPrologNoRootElement;
}

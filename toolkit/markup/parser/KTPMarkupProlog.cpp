#include "toolkit/markup/parser/KTPMarkupProlog.h"

#include <cstdint>
#include <cstring>

namespace {

using CUnitReading = CKTPMarkupUnitReading;
constexpr SIZE_T kNotFound = CKTPMarkupUnitReading::kNotFound;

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

}  // namespace

KTPMarkupPrologVerdict KTPMarkupReadProlog(const CKTPMarkupUnitReading& units, SIZE_T* pnRoot) {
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
      if (!IsNameStart(next)) return ktpPrologNoRootElement;
      if (pnRoot) *pnRoot = i;
      return ktpPrologAccepted;
    }
  }
}

KTPMarkupPrologVerdict KTPMarkupCheckProlog(const BYTE* pBytes, SIZE_T cbSize) {
  if (!pBytes) cbSize = 0;
  bool bRoot = false;
  bool bEncoding = false;
  for (const KTP_MARKUP_READING& reading : kKTPMarkupReadings) {
    switch (KTPMarkupReadProlog(CUnitReading(pBytes, cbSize, reading.nWidth, reading.bBigEndian), nullptr)) {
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

#include "toolkit/skin/manager/KTPSkinManagerSchemaProperty.h"

#include <climits>
#include <cwctype>

#include "toolkit/skin/manager/KTPSkinSchemaNameMaps.h"

namespace {

// A scanf-like reader over a NUL-terminated text that never overflows: each
// number saturates at the range of LONG, as strtol does.
class ValueScanner {
 public:
  explicit ValueScanner(LPCWSTR lpszText) : m_p(lpszText ? lpszText : L"") {}

  void SkipBlanks() {
    while (*m_p && std::iswspace(*m_p)) ++m_p;
  }
  // A literal character of the format; FALSE when the text has another.
  BOOL Match(wchar_t ch) {
    if (*m_p != ch) return FALSE;
    ++m_p;
    return TRUE;
  }
  // "%ld" (bAnyBase FALSE) or "%i" / "%li" (bAnyBase TRUE).
  BOOL ReadLong(LONG& nValue, BOOL bAnyBase) {
    SkipBlanks();
    LPCWSTR p = m_p;
    BOOL bNegative = FALSE;
    if (*p == L'+' || *p == L'-') bNegative = *p++ == L'-';
    int nBase = 10;
    if (bAnyBase && p[0] == L'0') {
      if ((p[1] == L'X' || p[1] == L'x') && std::iswxdigit(p[2])) {
        nBase = 16;
        p += 2;
      } else {
        nBase = 8;
      }
    }
    long long nMagnitude = 0;
    BOOL bDigits = FALSE;
    for (;; ++p) {
      const int nDigit = DigitValue(*p);
      if (nDigit < 0 || nDigit >= nBase) break;
      bDigits = TRUE;
      if (nMagnitude <= LONG_MAX) nMagnitude = nMagnitude * nBase + nDigit;  // stops growing past the range
    }
    if (!bDigits) return FALSE;
    m_p = p;
    if (bNegative) nMagnitude = -nMagnitude;
    nValue = nMagnitude > LONG_MAX ? LONG_MAX : nMagnitude < LONG_MIN ? LONG_MIN : static_cast<LONG>(nMagnitude);
    return TRUE;
  }
  // "%[^,]" bounded to nMax characters: the rest up to the comma is skipped.
  BOOL ReadUpToComma(wchar_t* pBuffer, int nMax) {
    int n = 0;
    LPCWSTR p = m_p;
    for (; *p && *p != L','; ++p)
      if (n < nMax) pBuffer[n++] = *p;
    pBuffer[n] = L'\0';
    if (p == m_p) return FALSE;
    m_p = p;
    return TRUE;
  }
  // "%s" bounded to nMax characters.
  BOOL ReadWord(wchar_t* pBuffer, int nMax) {
    SkipBlanks();
    int n = 0;
    for (; *m_p && !std::iswspace(*m_p); ++m_p)
      if (n < nMax) pBuffer[n++] = *m_p;
    pBuffer[n] = L'\0';
    return n > 0;
  }

 private:
  static int DigitValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    return -1;
  }
  LPCWSTR m_p;
};

}  // namespace

int CKTPSkinManagerSchemaProperty::ParseInt(LPCWSTR lpszText) {
  ValueScanner scanner(lpszText);
  LONG nValue = 0;
  if (!scanner.ReadLong(nValue, FALSE)) return 0;
  return static_cast<int>(nValue);  // LONG is int here
}

COLORREF CKTPSkinManagerSchemaProperty::ParseColor(LPCWSTR lpszText) {
  ValueScanner scanner(lpszText);
  LONG rgb[3] = {};
  for (LONG& n : rgb)
    if (!scanner.ReadLong(n, TRUE)) break;  // the format's blanks are skipped by the next number
  return RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2]));
}

RECT CKTPSkinManagerSchemaProperty::ParseMargins(LPCWSTR lpszText) {
  ValueScanner scanner(lpszText);
  LONG n[4] = {};
  for (int i = 0; i < 4; ++i)
    if ((i > 0 && !scanner.Match(L',')) || !scanner.ReadLong(n[i], FALSE)) break;
  // The file gives margins as left, right, top, bottom.
  return RECT{n[0], n[2], n[1], n[3]};
}

POINT CKTPSkinManagerSchemaProperty::ParsePosition(LPCWSTR lpszText) {
  ValueScanner scanner(lpszText);
  LONG n[2] = {};
  if (scanner.ReadLong(n[0], TRUE) && scanner.Match(L',')) scanner.ReadLong(n[1], TRUE);
  return POINT{n[0], n[1]};
}

void CKTPSkinManagerSchemaProperty::ParseFont(LPCWSTR lpszText, LOGFONTW& lf) {
  ZeroMemory(&lf, sizeof(lf));
  int nDpiY = 96;
  if (HDC hDC = ::GetDC(nullptr)) {
    lf.lfCharSet = static_cast<BYTE>(::GetTextCharset(hDC));
    nDpiY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    ::ReleaseDC(nullptr, hDC);
  }

  ValueScanner scanner(lpszText);
  LONG nPoints = 0;
  wchar_t szWeight[50] = {};
  // A face longer than LOGFONT holds is cut at 31 characters; the size and
  // weight after its comma still count.
  if (scanner.ReadUpToComma(lf.lfFaceName, LF_FACESIZE - 1) && scanner.Match(L',') &&
      scanner.ReadLong(nPoints, FALSE) && scanner.Match(L','))
    scanner.ReadWord(szWeight, 49);
  lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
  lf.lfWeight = ::CompareStringOrdinal(szWeight, -1, L"BOLD", -1, TRUE) == CSTR_EQUAL ? FW_BOLD : FW_NORMAL;
  lf.lfHeight = -::MulDiv(nPoints, nDpiY, 72);
}

BOOL CKTPSkinManagerSchemaProperty::IsImageFileProperty(int nPropertyId) {
  return nPropertyId >= kFirstImageFileProperty && nPropertyId <= kLastImageFileProperty;
}

BOOL CKTPSkinManagerSchemaProperty::Parse(LPCWSTR lpszKey, int nPropertyId, int nType, const CString& strValue) {
  switch (nType) {
    case ktpSkinPropString:
      // Every draw of a part builds, hashes and looks up its image's name:
      // a name no path can hold names no file, and is not kept to be
      // looked up again and again.
      if (IsImageFileProperty(nPropertyId) && strValue.GetLength() > kMaxImageFileName) return FALSE;
      m_strValue = strValue;
      break;
    case ktpSkinPropInt:
      m_nValue = ParseInt(strValue);
      break;
    case ktpSkinPropBool:
      m_nValue = strValue.CompareNoCase(L"TRUE") == 0;
      break;
    case ktpSkinPropColor:
      m_clrValue = ParseColor(strValue);
      break;
    case ktpSkinPropRect:
      m_rcValue = ParseMargins(strValue);
      break;
    case ktpSkinPropFont:
      ParseFont(strValue, m_lfValue);
      break;
    case ktpSkinPropEnum:
      m_nValue = KTPSkinLookupNamePair(ktpSkinEnumValues, lpszKey, strValue);
      break;
    case ktpSkinPropPosition:
      m_ptValue = ParsePosition(strValue);
      break;
    default:
      return FALSE;
  }
  m_nType = nType;
  m_nPropertyId = nPropertyId;
  return TRUE;
}

#include "toolkit/markup/values/KTPMarkupNumber.h"

#include <array>
#include <climits>
#include <cmath>
#include <cwctype>

namespace {
const WCHAR* SkipSpaces(const WCHAR* p) {
  while (*p == L' ') ++p;
  return p;
}
}  // namespace

BOOL KTPMarkupParseDoubleWithDelimiter(LPCWSTR* ppText, double* pValue, WCHAR chDelimiter, BOOL bRequireEnd) {
  if (ppText == nullptr || *ppText == nullptr || pValue == nullptr) return FALSE;
  const WCHAR* p = SkipSpaces(*ppText);
  *ppText = p;

  BOOL bNegative = FALSE;
  if (*p == L'-' || *p == L'+') {
    bNegative = *p == L'-';
    *ppText = ++p;
    if (*p == L'\0') return FALSE;
  }

  // Digits accumulate without an exponent, so a long run of them can reach
  // infinity; that is refused below rather than handed on, since callers
  // cast lengths to int.
  double dValue = 0.0;
  double dPlace = 1.0;
  BOOL bFraction = FALSE;
  const WCHAR* pStart = *ppText;
  const WCHAR* q = p;
  for (; *q != L'\0' && *q != L' ' && (chDelimiter == 0 || *q != chDelimiter); ++q) {
    if (*q == L'.') {
      if (bFraction) return FALSE;
      bFraction = TRUE;
      // A leading point is passed over, so the point alone does not count
      // as something read: a number needs a digit besides it.
      if (q == pStart) pStart = q + 1;
    } else if (*q >= L'0' && *q <= L'9') {
      const int nDigit = *q - L'0';
      if (!bFraction) {
        dValue = dValue * 10.0 + nDigit;
      } else {
        dPlace /= 10.0;
        dValue += nDigit * dPlace;
      }
    } else {
      return FALSE;
    }
  }
  if (*q != L'\0') {
    // Stopped by a space or the delimiter.
    if (q == pStart) return FALSE;
    if (*q == L' ') q = SkipSpaces(q);
    if (chDelimiter != 0 && *q == chDelimiter) ++q;
  }
  if (q == pStart) return FALSE;
  q = SkipSpaces(q);
  if (bRequireEnd && *q != L'\0') return FALSE;
  if (!std::isfinite(dValue)) return FALSE;

  *ppText = q;
  *pValue = bNegative ? -dValue : dValue;
  return TRUE;
}

int KTPMarkupReadInt(LPCWSTR lpszText) {
  if (lpszText == nullptr) return 0;
  const WCHAR* p = lpszText;
  while (KTPMarkupIsSpace(*p)) ++p;
  BOOL bNegative = FALSE;
  if (*p == L'-' || *p == L'+') bNegative = *p++ == L'-';
  // Accumulated as a negative number, whose range holds INT_MIN; once past
  // the int range the remaining digits cannot bring it back.
  LONGLONG nValue = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    if (nValue > LONGLONG{INT_MIN} - 1) nValue = nValue * 10 - (*p - L'0');
  }
  return KTPMarkupSaturateInt(bNegative ? nValue : -nValue);
}

int KTPMarkupSaturateInt(LONGLONG nValue) {
  if (nValue > INT_MAX) return INT_MAX;
  if (nValue < INT_MIN) return INT_MIN;
  return static_cast<int>(nValue);
}

int KTPMarkupSaturateInt(double dValue) {
  if (std::isnan(dValue)) return 0;
  if (dValue >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (dValue <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(dValue);
}

int KTPMarkupMulDivSaturated(int nValue, int nNumerator, int nDenominator) {
  const LONGLONG nProduct = static_cast<LONGLONG>(nValue) * nNumerator;
  const LONGLONG nHalf = nDenominator / 2;
  const LONGLONG nRounded =
      nProduct >= 0 ? (nProduct + nHalf) / nDenominator : -((-nProduct + nHalf) / nDenominator);
  return KTPMarkupSaturateInt(nRounded);
}

namespace {
struct CAsciiAnswers {
  std::array<bool, 128> space;
  std::array<WCHAR, 128> lower;
};
const CAsciiAnswers& AsciiAnswers() {
  static const CAsciiAnswers answers = [] {
    CAsciiAnswers asked = {};
    for (WCHAR c = 0; c < 128; ++c) {
      asked.space[c] = std::iswspace(c) != 0;
      asked.lower[c] = static_cast<WCHAR>(std::towlower(c));
    }
    return asked;
  }();
  return answers;
}
}  // namespace

BOOL KTPMarkupIsSpace(WCHAR c) { return c < 128 ? AsciiAnswers().space[c] : std::iswspace(c) != 0; }

WCHAR KTPMarkupToLower(WCHAR c) { return c < 128 ? AsciiAnswers().lower[c] : static_cast<WCHAR>(std::towlower(c)); }

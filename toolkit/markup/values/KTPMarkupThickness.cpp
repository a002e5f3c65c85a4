#include "toolkit/markup/values/KTPMarkupThickness.h"

#include <cwctype>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupThickness, CKTPMarkupObject)

BEGIN_DISPATCH_MAP(CKTPMarkupThickness, CKTPMarkupObject)
  DISP_PROPERTY_EX_ID(CKTPMarkupThickness, "Left", 100, GetLeftSide, SetLeftSide, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupThickness, "Top", 101, GetTopSide, SetTopSide, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupThickness, "Right", 102, GetRightSide, SetRightSide, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupThickness, "Bottom", 103, GetBottomSide, SetBottomSide, VT_I4)
END_DISPATCH_MAP()

void CKTPMarkupThickness::RegisterProperties() {}

CKTPMarkupThickness::CKTPMarkupThickness(int nAll) : m_nLeft(nAll), m_nTop(nAll), m_nRight(nAll), m_nBottom(nAll) {}

CKTPMarkupThickness::CKTPMarkupThickness(int nHorizontal, int nVertical)
    : m_nLeft(nHorizontal), m_nTop(nVertical), m_nRight(nHorizontal), m_nBottom(nVertical) {}

CKTPMarkupThickness::CKTPMarkupThickness(int nLeft, int nTop, int nRight, int nBottom)
    : m_nLeft(nLeft), m_nTop(nTop), m_nRight(nRight), m_nBottom(nBottom) {}

CKTPMarkupThickness* CKTPMarkupThickness::CreateValue() { return new CKTPMarkupThickness(); }

void CKTPMarkupThickness::SetSide(int& nSide, long nValue) {
  // A frozen thickness is every element's default: changing it in place
  // would move every element that has no margin of its own.
  if (IsFrozen()) SetNotSupported();
  nSide = static_cast<int>(nValue);
}

BOOL CKTPMarkupThickness::IsEqual(const CKTPMarkupObject* pObject) const {
  if (pObject == nullptr || GetClassType() == nullptr || pObject->GetType() != GetClassType()) return FALSE;
  const auto* pOther = static_cast<const CKTPMarkupThickness*>(pObject);
  return pOther->m_nLeft == m_nLeft && pOther->m_nTop == m_nTop && pOther->m_nRight == m_nRight &&
         pOther->m_nBottom == m_nBottom;
}

CRect CKTPMarkupThickness::DeflateRect(const CRect& rc, const CKTPMarkupThickness* pThickness) {
  if (pThickness == nullptr) return rc;
  // In 64 bits: sides and rectangles near the int range must not wrap.
  const LONGLONG nLeft = static_cast<LONGLONG>(rc.left) + pThickness->m_nLeft;
  const LONGLONG nTop = static_cast<LONGLONG>(rc.top) + pThickness->m_nTop;
  LONGLONG nRight = static_cast<LONGLONG>(rc.right) - pThickness->m_nRight;
  LONGLONG nBottom = static_cast<LONGLONG>(rc.bottom) - pThickness->m_nBottom;
  if (nRight - pThickness->m_nLeft - rc.left < 0) nRight = nLeft;
  if (nBottom - pThickness->m_nTop - rc.top < 0) nBottom = nTop;
  return CRect(KTPMarkupSaturateInt(nLeft), KTPMarkupSaturateInt(nTop), KTPMarkupSaturateInt(nRight),
               KTPMarkupSaturateInt(nBottom));
}

// ---- the text ------------------------------------------------------------------

namespace {

// One "%i" conversion as the C library reads it, but saturated to the int
// range where the library would wrap: white space, an optional sign, then
// "0x" and hexadecimal digits, a leading 0 and octal digits, or decimal
// digits. FALSE (nothing converted) when no digit follows.
BOOL ReadScanInt(LPCWSTR& p, int* pValue) {
  LPCWSTR q = p;
  while (*q && KTPMarkupIsSpace(*q)) ++q;
  BOOL bNegative = FALSE;
  if (*q == L'+' || *q == L'-') bNegative = *q++ == L'-';
  unsigned nBase = 10;
  if (q[0] == L'0' && (q[1] == L'x' || q[1] == L'X')) {
    nBase = 16;
    q += 2;
  } else if (q[0] == L'0') {
    nBase = 8;
  }
  // The magnitude stops growing past the int range; the digits are still
  // consumed, as the library consumes them.
  const ULONGLONG nLimit = static_cast<ULONGLONG>(INT_MAX) + 1;
  ULONGLONG nMagnitude = 0;
  int nDigits = 0;
  for (;; ++q, ++nDigits) {
    unsigned nDigit;
    if (*q >= L'0' && *q <= L'9')
      nDigit = *q - L'0';
    else if (nBase == 16 && *q >= L'a' && *q <= L'f')
      nDigit = *q - L'a' + 10;
    else if (nBase == 16 && *q >= L'A' && *q <= L'F')
      nDigit = *q - L'A' + 10;
    else
      break;
    if (nDigit >= nBase) break;
    if (nMagnitude <= nLimit) nMagnitude = nMagnitude * nBase + nDigit;
  }
  if (nDigits == 0) return FALSE;
  if (bNegative)
    *pValue = nMagnitude >= nLimit ? INT_MIN : -static_cast<int>(nMagnitude);
  else
    *pValue = nMagnitude >= nLimit ? INT_MAX : static_cast<int>(nMagnitude);
  p = q;
  return TRUE;
}

// The scanf rules for the few formats a thickness uses: "%i" converts, a
// blank matches any run of white space (none included), any other character
// must be there exactly. The number of values read.
int ScanInts(LPCWSTR lpszText, LPCWSTR lpszFormat, int* pValues, int nMax) {
  int nRead = 0;
  LPCWSTR p = lpszText;
  for (LPCWSTR f = lpszFormat; *f; ++f) {
    if (f[0] == L'%' && f[1] == L'i') {
      if (nRead == nMax || !ReadScanInt(p, &pValues[nRead])) break;
      ++nRead;
      ++f;
    } else if (*f == L' ') {
      while (*p && KTPMarkupIsSpace(*p)) ++p;
    } else {
      if (*p != *f) break;
      ++p;
    }
  }
  return nRead;
}

enum class Unit { Pixel, Point, Inch, Centimetre, Millimetre };

Unit UnitOf(LPCWSTR lpszText, int nLength) {
  if (nLength <= 2) return Unit::Pixel;
  const WCHAR a = KTPMarkupToLower(lpszText[nLength - 2]);
  const WCHAR b = KTPMarkupToLower(lpszText[nLength - 1]);
  if (a == L'p' && b == L't') return Unit::Point;
  if (a == L'i' && b == L'n') return Unit::Inch;
  if (a == L'c' && b == L'm') return Unit::Centimetre;
  if (a == L'm' && b == L'm') return Unit::Millimetre;
  return Unit::Pixel;
}

int ToPixels(int nValue, Unit unit) {
  switch (unit) {
    case Unit::Point: return KTPMarkupMulDivSaturated(nValue, 96, 72);
    case Unit::Inch: return KTPMarkupSaturateInt(static_cast<LONGLONG>(nValue) * 96);
    case Unit::Centimetre: return KTPMarkupSaturateInt(nValue * 37.79528);
    case Unit::Millimetre: return KTPMarkupSaturateInt(nValue * 3.779528);
    default: return nValue;
  }
}

}  // namespace

BOOL KTPMarkupParseThickness(LPCWSTR lpszText, int nLength, int* pSides) {
  if (lpszText == nullptr || pSides == nullptr || nLength < 0) return FALSE;
  const Unit unit = UnitOf(lpszText, nLength);
  LPCWSTR lpszComma = lpszText;
  while (*lpszComma && *lpszComma != L',') ++lpszComma;
  if (!*lpszComma) {
    const int nValue = ToPixels(KTPMarkupReadInt(lpszText), unit);
    for (int i = 0; i < 4; ++i) pSides[i] = nValue;
    return TRUE;
  }
  // The unit, when there is one, must follow every number: the format
  // spells it after each.
  LPCWSTR lpszFormat = L"%i, %i, %i, %i";
  switch (unit) {
    case Unit::Point: lpszFormat = L"%ipt, %ipt, %ipt, %ipt"; break;
    case Unit::Inch: lpszFormat = L"%iin, %iin, %iin, %iin"; break;
    case Unit::Centimetre: lpszFormat = L"%icm, %icm, %icm, %icm"; break;
    case Unit::Millimetre: lpszFormat = L"%imm, %imm, %imm, %imm"; break;
    default: break;
  }
  int values[4] = {};
  if (ScanInts(lpszText, lpszFormat, values, 4) != 4) return FALSE;
  for (int i = 0; i < 4; ++i) pSides[i] = ToPixels(values[i], unit);
  return TRUE;
}

CKTPMarkupObject* CKTPMarkupThickness::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  int sides[4] = {};
  if (!KTPMarkupParseThickness(pText->GetBuffer(), pText->GetLength(), sides)) return nullptr;
  // The two DPI flags act on their own axes: a margin scales its left and
  // right sides horizontally and its top and bottom vertically.
  const CKTPMarkupContext* pContext = pBuilder ? pBuilder->GetMarkupContext() : nullptr;
  const CKTPMarkupDependencyProperty* pProperty = GetAssociatedProperty();
  if (pContext && pProperty) {
    const int nFlags = pProperty->GetFlags();
    if (nFlags & ktpMarkupHorzDpiSensible) {
      sides[0] = pContext->ScaleX(sides[0]);
      sides[2] = pContext->ScaleX(sides[2]);
    }
    if (nFlags & ktpMarkupVertDpiSensible) {
      sides[1] = pContext->ScaleY(sides[1]);
      sides[3] = pContext->ScaleY(sides[3]);
    }
  }
  return new CKTPMarkupThickness(sides[0], sides[1], sides[2], sides[3]);
}

#include "toolkit/markup/graphics/KTPMarkupPoint.h"

#include <cmath>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPRoundDouble.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

namespace {

// The context a conversion scales with: the builder's, else the one the
// converting object was made in.
CKTPMarkupContext* ContextOf(CKTPMarkupBuilder* pBuilder, const CKTPMarkupObject* pObject) {
  if (pBuilder && pBuilder->GetMarkupContext()) return pBuilder->GetMarkupContext();
  return pObject->GetMarkupContext();
}

// One number of a point list at *ppText, which it advances: blanks before
// it, an optional '-' (no '+'), digits with at most one point, ended by the
// end of the text or by one comma or blank, which is consumed. The sign
// counts as part of the number, so a '-' standing alone reads 0, but a
// separator before anything of the number, or the end of the text right
// after the sign or before anything, fails. The digits are summed in double
// and the result must be a finite float: sixty digits fail here instead of
// becoming an infinite coordinate.
BOOL ReadListNumber(LPCWSTR* ppText, float* pfValue) {
  const WCHAR* p = *ppText;
  while (*p == L' ') ++p;
  BOOL bRead = FALSE;
  double dSign = 1.0;
  if (*p == L'-') {
    dSign = -1.0;
    ++p;
    if (*p == L'\0') return FALSE;
    bRead = TRUE;
  }
  double dValue = 0.0;
  double dWeight = 1.0;
  BOOL bFraction = FALSE;
  for (;; ++p) {
    const WCHAR ch = *p;
    if (ch == L'\0') break;
    if (ch >= L'0' && ch <= L'9') {
      if (bFraction) {
        dWeight /= 10.0;
        dValue += (ch - L'0') * dWeight;
      } else {
        dValue = dValue * 10.0 + (ch - L'0');
      }
      bRead = TRUE;
    } else if (ch == L'.') {
      if (bFraction) return FALSE;
      bFraction = TRUE;
      bRead = TRUE;
    } else if (ch == L',' || ch == L' ') {
      if (!bRead) return FALSE;
      ++p;
      break;
    } else {
      return FALSE;
    }
  }
  if (!bRead) return FALSE;
  const float fValue = static_cast<float>(dSign * dValue);
  if (!std::isfinite(fValue)) return FALSE;
  *pfValue = fValue;
  *ppText = p;
  return TRUE;
}

}  // namespace

// ---- CKTPMarkupPoint ---------------------------------------------------------

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupPoint, CKTPMarkupObject)

void CKTPMarkupPoint::RegisterProperties() {}

CKTPMarkupObject* CKTPMarkupPoint::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  LPCWSTR p = pText->GetBuffer();
  double x = 0.0;
  double y = 0.0;
  if (!KTPMarkupParseDoubleWithDelimiter(&p, &x, L',', FALSE)) return nullptr;
  if (!KTPMarkupParseDoubleWithDelimiter(&p, &y, 0, TRUE)) return nullptr;

  const CKTPMarkupDependencyProperty* pProperty = GetAssociatedProperty();
  const int nFlags = pProperty ? pProperty->GetFlags() : 0;
  if (CKTPMarkupContext* pContext = ContextOf(pBuilder, this)) {
    if (nFlags & ktpMarkupHorzDpiSensible) x = pContext->ScaleX(x);
    if (nFlags & ktpMarkupVertDpiSensible) y = pContext->ScaleY(y);
  }
  // A finite number scaled past the double range is no coordinate.
  if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
  return new CKTPMarkupPoint(x, y);
}

// ---- CKTPMarkupPointCollection -----------------------------------------------

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupPointCollection, CKTPMarkupObject)

void CKTPMarkupPointCollection::RegisterProperties() {}

CKTPMarkupPointCollection::CKTPMarkupPointCollection(const CKTPMarkupPointArray& arrPoints) {
  m_arrPoints.Copy(arrPoints);
  UpdateBounds();
}

void CKTPMarkupPointCollection::UpdateBounds() {
  ::SetRectEmpty(&m_rcBounds);
  for (INT_PTR i = 0; i < m_arrPoints.GetSize(); ++i) {
    const int x = KTPRoundDouble(m_arrPoints[i].X);
    const int y = KTPRoundDouble(m_arrPoints[i].Y);
    if (i == 0) {
      m_rcBounds = RECT{x, y, x, y};
      continue;
    }
    if (x < m_rcBounds.left) m_rcBounds.left = x;
    if (x > m_rcBounds.right) m_rcBounds.right = x;
    if (y < m_rcBounds.top) m_rcBounds.top = y;
    if (y > m_rcBounds.bottom) m_rcBounds.bottom = y;
  }
}

void CKTPMarkupPointCollection::GetStretchedPoints(CKTPMarkupPointArray& arrPoints, int cx, int cy) const {
  arrPoints.Copy(m_arrPoints);
  // The extents in double: bounds saturated at both ends of the int range
  // are 2^32 apart, which no int holds.
  const double dWidth = static_cast<double>(m_rcBounds.right) - m_rcBounds.left;
  const double dHeight = static_cast<double>(m_rcBounds.bottom) - m_rcBounds.top;
  if (dWidth == 0.0 && dHeight == 0.0) return;
  for (INT_PTR i = 0; i < arrPoints.GetSize(); ++i) {
    Gdiplus::PointF& pt = arrPoints[i];
    if (dWidth != 0.0) pt.X = static_cast<float>((pt.X - m_rcBounds.left) * static_cast<double>(cx) / dWidth);
    if (dHeight != 0.0) pt.Y = static_cast<float>((pt.Y - m_rcBounds.top) * static_cast<double>(cy) / dHeight);
  }
}

BOOL CKTPMarkupPointCollection::ParsePoints(CKTPMarkupContext* pContext, LPCWSTR lpszText,
                                            CKTPMarkupPointArray& arrPoints) {
  if (lpszText == nullptr) return FALSE;
  LPCWSTR p = lpszText;
  for (;;) {
    while (*p == L' ') ++p;
    if (*p == L'\0') return TRUE;
    float x = 0.0f;
    float y = 0.0f;
    if (!ReadListNumber(&p, &x) || !ReadListNumber(&p, &y)) return FALSE;
    if (pContext) {
      x = pContext->ScaleX(x);
      y = pContext->ScaleY(y);
      if (!std::isfinite(x) || !std::isfinite(y)) return FALSE;
    }
    arrPoints.Add(Gdiplus::PointF(x, y));
  }
}

CKTPMarkupObject* CKTPMarkupPointCollection::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  CKTPMarkupPointArray arrPoints;
  if (!ParsePoints(ContextOf(pBuilder, this), pText->GetBuffer(), arrPoints)) return nullptr;
  return new CKTPMarkupPointCollection(arrPoints);
}

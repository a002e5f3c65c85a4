/*
 * Draws a closed figure through a list of points and lets scripts read and write that list as
 * text. The point collection held by the Points property feeds both measuring, through its bounds,
 * and rendering, through its points or a stretched copy of them. Script writes are parsed in full
 * before the property is touched, then replace the whole collection. KTPMarkupFormatPoints is a
 * free function that does the opposite conversion for script reads.
 */
#include "toolkit/markup-elements/shapes/KTPMarkupPolygon.h"

#include <cwchar>

#include "platform/ole/OleException.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"

IMPLEMENT_MARKUPCLASS(L"Polygon", CKTPMarkupPolygon, CKTPMarkupShape)

CKTPMarkupDependencyProperty* CKTPMarkupPolygon::m_pPointsProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupPolygon, CKTPMarkupShape)
  DISP_PROPERTY_EX_ID(CKTPMarkupPolygon, "Points", 600, GetPointsForDispatch, SetPointsForDispatch, VT_BSTR)
END_DISPATCH_MAP()

void CKTPMarkupPolygon::RegisterProperties() {
  // The collection class has to be registered before its class type can describe the property.
  CKTPMarkupPointCollection::RegisterMarkupClass();
  m_pPointsProperty = CKTPMarkupDependencyProperty::Register(
      L"Points", CKTPMarkupPointCollection::GetClassType(), CKTPMarkupPolygon::GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure));
}

CKTPMarkupPointCollection* CKTPMarkupPolygon::GetPoints() const {
  return static_cast<CKTPMarkupPointCollection*>(
      KTPMarkupDynamicCast(CKTPMarkupPointCollection::GetClassType(), GetValue(m_pPointsProperty)));
}

SIZE CKTPMarkupPolygon::MeasureOverride(CKTPMarkupDrawingContext*, int cxAvailable, int cyAvailable) {
  const CKTPMarkupPointCollection* pPoints = GetPoints();
  if (pPoints == nullptr) return SIZE{0, 0};
  return MeasureBounds(pPoints->GetBounds(), cxAvailable, cyAvailable);
}

void CKTPMarkupPolygon::OnRender(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupStrokeStyle stroke;
  GetStrokeStyle(&stroke);
  CKTPMarkupBrush* pFill = GetFill();
  // One brush is enough to go on: an unfilled outline and a fill without an outline are both
  // valid.
  if (stroke.pBrush == nullptr && pFill == nullptr) return;
  const CKTPMarkupPointCollection* pPoints = GetPoints();
  if (pPoints == nullptr) return;
  CKTPMarkupSmoothingScope smoothing(pDC, GetSmoothingMode());
  if (IsStretched()) {
    // The stretched points go into a local array, so the collection keeps its own coordinates and
    // the next render size starts again from them.
    CKTPMarkupPointArray arrStretched;
    pPoints->GetStretchedPoints(arrStretched, m_szRenderSize.cx, m_szRenderSize.cy);
    pDC->Polygon(arrStretched.GetData(), static_cast<int>(arrStretched.GetSize()), &stroke, pFill);
  } else {
    const CKTPMarkupPointArray& arrPoints = pPoints->GetPoints();
    pDC->Polygon(arrPoints.GetData(), static_cast<int>(arrPoints.GetSize()), &stroke, pFill);
  }
}

// ---- automation ----------------------------------------------------------------------

CString KTPMarkupFormatPoints(const CKTPMarkupPointCollection* pPoints) {
  CString strText;
  // A missing collection gives the empty text, so a script reads an unset property without an
  // error.
  if (pPoints == nullptr) return strText;
  const CKTPMarkupPointArray& arrPoints = pPoints->GetPoints();
  for (INT_PTR i = 0; i < arrPoints.GetSize(); ++i) {
    // %g of a float never needs more than 16 characters ("-1.17549e-038").
    wchar_t szX[16] = {};
    wchar_t szY[16] = {};
    std::swprintf(szX, _countof(szX), L"%g", static_cast<double>(arrPoints[i].X));
    std::swprintf(szY, _countof(szY), L"%g", static_cast<double>(arrPoints[i].Y));
    // The separator goes before every point but the first, which leaves none at the end: (0, 0)
    // and (10.5, 0) give "0 0, 10.5 0".
    if (i > 0) strText += L", ";
    strText += szX;
    strText += L" ";
    strText += szY;
  }
  return strText;
}

BSTR CKTPMarkupPolygon::GetPointsForDispatch() {
  const CString strText = KTPMarkupFormatPoints(GetPoints());
  // An empty text still yields a valid zero-length BSTR, so a null result here means that the
  // allocation failed. The caller owns the returned string.
  BSTR bstrText = ::SysAllocStringLen(strText, static_cast<UINT>(strText.GetLength()));
  if (bstrText == nullptr) AfxThrowOleException(E_FAIL);
  return bstrText;
}

void CKTPMarkupPolygon::SetPointsForDispatch(LPCWSTR lpszPoints) {
  CKTPMarkupPointArray arrPoints;
  // A null text is parsed as an empty one. Parsing fills a local array, and the throw leaves the
  // method before SetValue, so a text that fails keeps the old points in place.
  if (!CKTPMarkupPointCollection::ParsePoints(GetMarkupContext(), lpszPoints ? lpszPoints : L"", arrPoints))
    AfxThrowOleException(E_INVALIDARG);
  // The property gets a new collection instead of an edit of the old one, so the change passes
  // through SetValue.
  SetValue(m_pPointsProperty, new CKTPMarkupPointCollection(arrPoints));
}

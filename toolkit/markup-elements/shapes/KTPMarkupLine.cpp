/*
 * Measures, draws and hit-tests a straight segment whose four coordinates are integer properties.
 * Measuring works on the raw property values, because the render size that stretching needs
 * belongs to a later step. Drawing and hit testing both take their end points from GetLinePoints,
 * so a stretched line is hit where it is drawn. RegisterProperties has to fill the static property
 * pointers before any of these methods, or the script accessors, read a coordinate.
 */
#include "toolkit/markup-elements/shapes/KTPMarkupLine.h"

#include <algorithm>
#include <cmath>

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(L"Line", CKTPMarkupLine, CKTPMarkupShape)

CKTPMarkupDependencyProperty* CKTPMarkupLine::m_pX1Property = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupLine::m_pY1Property = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupLine::m_pX2Property = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupLine::m_pY2Property = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupLine, CKTPMarkupShape)
  DISP_PROPERTY_EX_ID(CKTPMarkupLine, "X1", 600, GetX1ForDispatch, SetX1ForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupLine, "X2", 601, GetX2ForDispatch, SetX2ForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupLine, "Y1", 602, GetY1ForDispatch, SetY1ForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupLine, "Y2", 603, GetY2ForDispatch, SetY2ForDispatch, VT_I4)
END_DISPATCH_MAP()

void CKTPMarkupLine::RegisterProperties() {
  CKTPMarkupType* pOwner = CKTPMarkupLine::GetClassType();
  CKTPMarkupType* pInt = CKTPMarkupInt::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // The end points decide the size the line asks for, so a change to one has to bring a new
  // measure. X and Y values carry separate DPI flags since the two axes can scale differently.
  constexpr int kHorizontal = ktpMarkupAffectsMeasure | ktpMarkupHorzDpiSensible;
  constexpr int kVertical = ktpMarkupAffectsMeasure | ktpMarkupVertDpiSensible;
  m_pX1Property = Property::Register(L"X1", pInt, pOwner, new Metadata(nullptr, kHorizontal));
  m_pY1Property = Property::Register(L"Y1", pInt, pOwner, new Metadata(nullptr, kVertical));
  m_pX2Property = Property::Register(L"X2", pInt, pOwner, new Metadata(nullptr, kHorizontal));
  m_pY2Property = Property::Register(L"Y2", pInt, pOwner, new Metadata(nullptr, kVertical));
}

namespace {
// A stretched pair of coordinates: both in the middle when equal, else the
// larger at the far edge and the smaller at 0.
void StretchPair(int* p1, int* p2, int nLength) {
  // The order of the two values is kept, so the line keeps its direction: with a length of 100,
  // the pair 30 and 10 becomes 100 and 0, while 10 and 30 becomes 0 and 100. Equal values have no
  // direction to keep, so both become 50.
  if (*p1 == *p2) {
    *p1 = *p2 = nLength / 2;
  } else if (*p1 > *p2) {
    *p1 = nLength;
    *p2 = 0;
  } else {
    *p1 = 0;
    *p2 = nLength;
  }
}
}  // namespace

// Any of the four pointers may be null when the caller does not need that coordinate. With Stretch
// the result depends on m_szRenderSize, so it is meaningful only once the element has its render
// size.
void CKTPMarkupLine::GetLinePoints(int* px1, int* py1, int* px2, int* py2) const {
  int x1 = GetIntValue(m_pX1Property, 0);
  int y1 = GetIntValue(m_pY1Property, 0);
  int x2 = GetIntValue(m_pX2Property, 0);
  int y2 = GetIntValue(m_pY2Property, 0);
  if (IsStretched()) {
    StretchPair(&x1, &x2, m_szRenderSize.cx);
    StretchPair(&y1, &y2, m_szRenderSize.cy);
  }
  if (px1) *px1 = x1;
  if (py1) *py1 = y1;
  if (px2) *px2 = x2;
  if (py2) *py2 = y2;
}

SIZE CKTPMarkupLine::MeasureOverride(CKTPMarkupDrawingContext*, int cxAvailable, int cyAvailable) {
  const int x1 = GetIntValue(m_pX1Property, 0);
  const int y1 = GetIntValue(m_pY1Property, 0);
  const int x2 = GetIntValue(m_pX2Property, 0);
  const int y2 = GetIntValue(m_pY2Property, 0);
  // The room is counted from the origin, not from the nearer end: a line from 10 to 50 asks for
  // 50.
  SIZE sz = {std::max(x1, x2), std::max(y1, y2)};
  if ((x1 == x2 || y1 == y2) && GetStroke()) {
    // In 64 bits: a thickness at the top of the int range would wrap.
    const int nHalf = KTPMarkupSaturateInt((static_cast<LONGLONG>(GetStrokeThickness()) + 1) / 2);
    // A vertical line has no width of its own, so half the stroke, rounded up, is added: from (10,
    // 0) to (10, 50) with thickness 3, half is (3 + 1) / 2 = 2 and the size is 12 by 50. When both
    // ends coincide, both axes are widened.
    if (x1 == x2) sz.cx = KTPMarkupAddSaturated(sz.cx, nHalf);
    if (y1 == y2) sz.cy = KTPMarkupAddSaturated(sz.cy, nHalf);
  }
  return ApplyStretchToMeasure(sz, cxAvailable, cyAvailable);
}

void CKTPMarkupLine::OnRender(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupStrokeStyle stroke;
  GetStrokeStyle(&stroke);
  // GetStrokeStyle reports thickness 0 when there is no Stroke brush, so this one test covers a
  // missing brush as well as a zero or negative width.
  if (stroke.nThickness < 1) return;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(&x1, &y1, &x2, &y2);
  // Four zero coordinates, which is also what an unset line yields without Stretch, draw nothing,
  // not even a dot at the origin.
  if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) return;
  CKTPMarkupSmoothingScope smoothing(pDC, GetSmoothingMode());
  pDC->DrawLine(x1, y1, x2, y2, &stroke);
}

CKTPMarkupInputElement* CKTPMarkupLine::HitTestCore(int x, int y) {
  const int nThickness = GetStrokeThickness();
  // A negative width is no stroke either: it would turn the box test
  // below inside out.
  if (GetStroke() == nullptr || nThickness <= 0) return nullptr;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(&x1, &y1, &x2, &y2);
  const double dHalf = nThickness * 0.5;
  // From here on everything is relative to the first point, so the segment runs from (0, 0) to
  // (dx, dy). The subtraction is done in double because the difference of two ints can exceed the
  // int range.
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y2) - y1;
  const double px = static_cast<double>(x) - x1;
  const double py = static_cast<double>(y) - y1;
  // The segment's box widened by half the stroke.
  if (std::min(dx, 0.0) > px + dHalf || px - dHalf > std::max(dx, 0.0)) return nullptr;
  if (std::min(dy, 0.0) > py + dHalf || py - dHalf > std::max(dy, 0.0)) return nullptr;
  // A vertical line has no finite slope, so it is settled by horizontal distance before the
  // division by dx below.
  if (dx == 0.0) return dHalf >= std::fabs(px) ? this : nullptr;
  // The vertical distance from the line against half the stroke measured
  // vertically.
  const double dSlope = dy / dx;
  // Half the stroke is measured across the line, and dividing by the cosine of its angle turns it
  // into a vertical distance. For (0, 0) to (10, 10) with thickness 2 the limit is 1 / cos 45° =
  // 1.41: the point (5, 6) is 1 away and hits, (5, 7) is 2 away and misses.
  return std::fabs(px * dSlope - py) <= std::fabs(dHalf / std::cos(std::atan(dSlope))) ? this : nullptr;
}

/*
 * Builds GDI+ brushes and pens from markup brushes and strokes, calling GDI+ through a table of
 * function pointers. CreateBrush picks the solid or the gradient builder by exact type. CreatePen
 * first tries a plain coloured pen, otherwise makes one from CreateBrush's result, and passes the
 * raw pen to FinishPen, which takes ownership and adds dashes, join and caps. The paint object's
 * opacity enters through KTPMarkupGdiPlusColor, so it ends up in the alpha of the solid fills,
 * pens and gradient stops. The figure length functions give callers the bound that the dash
 * pattern is checked against.
 */
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusPaint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"

namespace {

// Compares type objects by address, so a brush whose GetType() reports a derived type does not
// match, and neither does a null brush. The static_casts in the builders below rely on this check
// having passed.
BOOL IsExactly(const CKTPMarkupBrush* pBrush, const CKTPMarkupType* pType) {
  return pBrush && pType && pBrush->GetType() == pType;
}

// Declared without a general body: only the point types specialized below can be measured.
template <class TPoint>
double Distance(const TPoint& a, const TPoint& b);
template <>
double Distance(const Gdiplus::PointF& a, const Gdiplus::PointF& b) {
  return std::hypot(static_cast<double>(b.X) - a.X, static_cast<double>(b.Y) - a.Y);
}
template <>
double Distance(const POINT& a, const POINT& b) {
  // Widened before subtracting, because the difference of two LONG coordinates can overflow a
  // LONG.
  return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// Adds up the straight distances between neighbours. The points (0,0), (3,0), (3,4) give 3 + 4 = 7
// when open and 7 + 5 = 12 when closed. Fewer than two points have no length, even when closed.
template <class TPoint>
double LengthOf(const TPoint* pPoints, int nCount, BOOL bClosed) {
  if (!pPoints || nCount < 2) return 0.0;
  double dLength = 0.0;
  for (int i = 1; i < nCount; ++i) dLength += Distance(pPoints[i - 1], pPoints[i]);
  if (bClosed) dLength += Distance(pPoints[nCount - 1], pPoints[0]);
  // NaN stays NaN, which the dash rule takes as endless.
  return dLength;
}

// One gradient stop ready for sorting: the opacity is already in its colour, and its offset is
// never NaN.
struct GradientEntry {
  Gdiplus::ARGB color;
  double dOffset;
};

}  // namespace

// COLORREF keeps red in the lowest byte while ARGB keeps blue there, so the two swap places. For
// example 0x80030201 at opacity 0.5 has alpha 128 halved to 64 and becomes 0x40010203.
Gdiplus::ARGB KTPMarkupGdiPlusColor(COLORREF clrValue, double dOpacity) {
  // NaN fails both comparisons and so falls through to 0.0.
  const double dClamped = dOpacity >= 1.0 ? 1.0 : dOpacity > 0.0 ? dOpacity : 0.0;
  const double dAlpha = (static_cast<double>(clrValue >> 24) / 255.0) * dClamped * 255.0;
  const Gdiplus::ARGB alpha = static_cast<Gdiplus::ARGB>(std::min(255.0, dAlpha)) & 0xFF;
  return (alpha << 24) | (static_cast<Gdiplus::ARGB>(GetRValue(clrValue)) << 16) |
         (static_cast<Gdiplus::ARGB>(GetGValue(clrValue)) << 8) | GetBValue(clrValue);
}

BOOL KTPMarkupGetGdiPlusDashPattern(const CKTPMarkupDoubleCollection* pDashes, double dThickness,
                                    double dFigureLength, std::vector<float>* pPattern) {
  if (!pPattern) return FALSE;
  // Cleared before any test, so a FALSE return leaves the caller an empty pattern.
  pPattern->clear();
  const int nCount = pDashes ? pDashes->GetCount() : 0;
  // Written as a negated comparison so that a NaN thickness is refused as well.
  if (nCount <= 0 || !(dThickness > 0.0)) return FALSE;
  const float* pValues = pDashes->GetData();
  double dPatternLength = 0.0;
  for (int i = 0; i < nCount; ++i) {
    const float f = pValues[i];
    if (!std::isfinite(f) || !(f > 0.0f)) return FALSE;
    dPatternLength += f;
  }
  // A lone value stands for a dash and an equal gap, so one repeat is twice as long.
  if (nCount == 1) dPatternLength *= 2.0;
  // Dashes (each followed by its gap) the pattern lays along the figure.
  const double nEntries = nCount == 1 ? 2.0 : nCount;
  // Repeats along the figure times the dashes in each repeat. The pattern {2, 1} at thickness 2 is
  // 6 units long, so a figure of 600 units takes 100 repeats of one dash, 100 in all. Three
  // entries count as one and a half dashes per repeat.
  const double dDashes = dFigureLength / (dPatternLength * dThickness) * (nEntries / 2.0);
  // The negated form also turns a NaN count into a solid line. Exactly the maximum is still
  // dashed.
  if (!(dDashes <= kKTPMarkupMaxDashesAlongFigure)) return FALSE;
  if (nCount == 1)
    pPattern->assign(2, pValues[0]);
  else
    pPattern->assign(pValues, pValues + nCount);
  return TRUE;
}

double KTPMarkupGdiPlusFigureLength(const Gdiplus::PointF* pPoints, int nCount, BOOL bClosed) {
  return LengthOf(pPoints, nCount, bClosed);
}

double KTPMarkupGdiPlusFigureLength(const POINT* pPoints, int nCount, BOOL bClosed) {
  return LengthOf(pPoints, nCount, bClosed);
}

// ---- brushes ----------------------------------------------------------------------

CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CKTPMarkupGdiPlusPaint::CreateSolidBrush(CKTPMarkupBrush* pBrush) const {
  // The cast is valid only because the callers have tested the brush with IsExactly.
  const CKTPMarkupColor* pColor = static_cast<CKTPMarkupSolidColorBrush*>(pBrush)->GetColorValue();
  if (!pColor) return {};
  Gdiplus::GpSolidFill* pFill = nullptr;
  if (m_functions.GdipCreateSolidFill(KTPMarkupGdiPlusColor(pColor->GetValue(), m_dOpacity), &pFill) != Gdiplus::Ok)
    return {};
  return {pFill, m_functions.GdipDeleteBrush};
}

// Places the gradient's axis, sorts the stops along it, makes a two-colour line brush and then
// gives that brush the full list of stops. The x, y, cx and cy arguments are the origin and size
// of the reference rectangle.
CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CKTPMarkupGdiPlusPaint::CreateGradientBrush(CKTPMarkupBrush* pBrush, double x,
                                                                                   double y, double cx, double cy,
                                                                                   BOOL bHonourAbsolute) const {
  auto* pGradient = static_cast<CKTPMarkupLinearGradientBrush*>(pBrush);
  const CKTPMarkupGradientStops* pStops = pGradient->GetGradientStops();
  const int nStops = pStops ? pStops->GetCount() : 0;
  if (nStops <= 0) return {};

  const CKTPMarkupPoint* pStart = pGradient->GetStartPoint();
  const CKTPMarkupPoint* pEnd = pGradient->GetEndPoint();
  // A missing point defaults to the rectangle's top left corner for the start and its bottom right
  // corner for the end when the mapping is relative.
  double sx = pStart ? pStart->GetX() : 0.0, sy = pStart ? pStart->GetY() : 0.0;
  double ex = pEnd ? pEnd->GetX() : 1.0, ey = pEnd ? pEnd->GetY() : 1.0;
  // Points are taken as they are only if the caller allows it and the mapping mode is 0. Otherwise
  // they are fractions of the rectangle: with x = 10 and cx = 200, 0 maps to 10 and 1 to 210.
  if (!bHonourAbsolute || pGradient->GetMappingMode() != 0) {
    sx = x + sx * cx;
    sy = y + sy * cy;
    ex = x + ex * cx;
    ey = y + ey * cy;
  }
  // Narrowed to float before the checks below, because distinct doubles can become the same float:
  // 16777216 and 16777217 do.
  const Gdiplus::PointF start(static_cast<Gdiplus::REAL>(sx), static_cast<Gdiplus::REAL>(sy));
  const Gdiplus::PointF end(static_cast<Gdiplus::REAL>(ex), static_cast<Gdiplus::REAL>(ey));
  // A gradient needs a direction; points that are no finite floats, or one
  // point twice, give none (and GDI draws nothing for them either).
  if (!std::isfinite(start.X) || !std::isfinite(start.Y) || !std::isfinite(end.X) || !std::isfinite(end.Y) ||
      (start.X == end.X && start.Y == end.Y))
    return {};

  std::vector<GradientEntry> entries;
  entries.reserve(static_cast<size_t>(nStops));
  for (int i = 0; i < nStops; ++i) {
    const CKTPMarkupGradientStop* pStop = pStops->GetStop(i);
    if (!pStop) continue;
    const double dOffset = pStop->GetOffset();
    // Only NaN differs from itself. It is replaced by 0 because the sort below needs offsets that
    // compare consistently.
    entries.push_back(GradientEntry{KTPMarkupGdiPlusColor(pStop->GetColor(), m_dOpacity), dOffset == dOffset ? dOffset : 0.0});
  }
  // Null stops were skipped, so the list can be empty here, and front() and back() below need at
  // least one entry.
  if (entries.empty()) return {};
  // Equal offsets keep their markup order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const GradientEntry& a, const GradientEntry& b) { return a.dOffset < b.dOffset; });

  Gdiplus::GpLineGradient* pLine = nullptr;
  if (m_functions.GdipCreateLineBrush(&start, &end, entries.front().color, entries.back().color,
                                      Gdiplus::WrapModeTileFlipXY, &pLine) != Gdiplus::Ok)
    return {};
  CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pResult(pLine, m_functions.GdipDeleteBrush);

  // The blend runs from 0 to 1 through every stop: the first stop's colour
  // before it, the last one's after it. GDI+ takes only positions inside
  // 0..1, so offsets beyond are held at the ends (they would lie outside
  // the gradient's run anyway).
  std::vector<Gdiplus::ARGB> colors;
  std::vector<Gdiplus::REAL> positions;
  colors.reserve(entries.size() + 2);
  positions.reserve(entries.size() + 2);
  // GDI+ requires the first position to be 0 and the last to be 1, hence the two extra entries.
  // Stops A at 0.25 and B at 0.75 become A, A, B, B at 0, 0.25, 0.75, 1.
  colors.push_back(entries.front().color);
  positions.push_back(0.0f);
  for (const GradientEntry& entry : entries) {
    colors.push_back(entry.color);
    // Clamping after the sort keeps the positions in ascending order; an offset of 1.5 becomes 1.
    positions.push_back(static_cast<Gdiplus::REAL>(std::clamp(entry.dOffset, 0.0, 1.0)));
  }
  colors.push_back(entries.back().color);
  positions.push_back(1.0f);
  m_functions.GdipSetLinePresetBlend(pLine, colors.data(), positions.data(), static_cast<INT>(colors.size()));
  return pResult;
}

// The sides are widened to double before subtracting, so a very wide rectangle cannot overflow. A
// null brush or one of another type gives an empty result.
CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CKTPMarkupGdiPlusPaint::CreateBrush(CKTPMarkupBrush* pBrush,
                                                                           const RECT& rc) const {
  if (IsExactly(pBrush, CKTPMarkupSolidColorBrush::GetClassType())) return CreateSolidBrush(pBrush);
  if (IsExactly(pBrush, CKTPMarkupLinearGradientBrush::GetClassType()))
    return CreateGradientBrush(pBrush, rc.left, rc.top, static_cast<double>(rc.right) - rc.left,
                               static_cast<double>(rc.bottom) - rc.top, TRUE);
  return {};
}

CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CKTPMarkupGdiPlusPaint::CreateBrush(CKTPMarkupBrush* pBrush,
                                                                           const Gdiplus::RectF& rc) const {
  if (IsExactly(pBrush, CKTPMarkupSolidColorBrush::GetClassType())) return CreateSolidBrush(pBrush);
  if (IsExactly(pBrush, CKTPMarkupLinearGradientBrush::GetClassType()))
    return CreateGradientBrush(pBrush, rc.X, rc.Y, rc.Width, rc.Height, FALSE);
  return {};
}

// ---- pens ----------------------------------------------------------------------------

Gdiplus::GpPen* CKTPMarkupGdiPlusPaint::CreateSolidPen(const CKTPMarkupStrokeStyle* pStroke, double dWidth,
                                                      BOOL* pbSolid) const {
  *pbSolid = IsExactly(pStroke->pBrush, CKTPMarkupSolidColorBrush::GetClassType());
  // The flag tells two null results apart: a brush that is not solid, for which CreatePen goes on
  // to try a brush pen, and a solid pen that failed, for which it does not.
  if (!*pbSolid) return nullptr;
  const CKTPMarkupColor* pColor = static_cast<CKTPMarkupSolidColorBrush*>(pStroke->pBrush)->GetColorValue();
  Gdiplus::GpPen* pPen = nullptr;
  if (!pColor || m_functions.GdipCreatePen1(KTPMarkupGdiPlusColor(pColor->GetValue(), m_dOpacity),
                                            static_cast<Gdiplus::REAL>(dWidth), Gdiplus::UnitWorld,
                                            &pPen) != Gdiplus::Ok)
    return nullptr;
  return pPen;
}

CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> CKTPMarkupGdiPlusPaint::CreatePen(const CKTPMarkupStrokeStyle* pStroke,
                                                                       const RECT& rc, double dFigureLength,
                                                                       double dWidth) const {
  // Must come first, since CreateSolidPen reads pStroke without checking it.
  if (!CKTPMarkupStrokeStyle::IsVisible(pStroke)) return {};
  BOOL bSolid = FALSE;
  Gdiplus::GpPen* pPen = CreateSolidPen(pStroke, dWidth, &bSolid);
  if (!bSolid) {
    // This brush is deleted at the end of the block; the GDI+ pen keeps its own copy.
    CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pBrush = CreateBrush(pStroke->pBrush, rc);
    if (!pBrush || m_functions.GdipCreatePen2(pBrush.Get(), static_cast<Gdiplus::REAL>(dWidth), Gdiplus::UnitWorld,
                                              &pPen) != Gdiplus::Ok)
      pPen = nullptr;
  }
  return FinishPen(pStroke, pPen, dFigureLength, dWidth);
}

// Takes the same steps as the overload above, but the RectF brush ignores absolute mapping.
CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> CKTPMarkupGdiPlusPaint::CreatePen(const CKTPMarkupStrokeStyle* pStroke,
                                                                       const Gdiplus::RectF& rc, double dFigureLength,
                                                                       double dWidth) const {
  if (!CKTPMarkupStrokeStyle::IsVisible(pStroke)) return {};
  BOOL bSolid = FALSE;
  Gdiplus::GpPen* pPen = CreateSolidPen(pStroke, dWidth, &bSolid);
  if (!bSolid) {
    CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pBrush = CreateBrush(pStroke->pBrush, rc);
    if (!pBrush || m_functions.GdipCreatePen2(pBrush.Get(), static_cast<Gdiplus::REAL>(dWidth), Gdiplus::UnitWorld,
                                              &pPen) != Gdiplus::Ok)
      pPen = nullptr;
  }
  return FinishPen(pStroke, pPen, dFigureLength, dWidth);
}

CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> CKTPMarkupGdiPlusPaint::FinishPen(const CKTPMarkupStrokeStyle* pStroke,
                                                                       Gdiplus::GpPen* pPen, double dFigureLength,
                                                                       double dWidth) const {
  if (!pPen) return {};
  // Owned before the pattern vector grows, so the pen is freed even if an allocation throws.
  CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pResult(pPen, m_functions.GdipDeletePen);
  std::vector<float> pattern;
  // Uses the stroke's own thickness rather than dWidth, because the markup values are multiples of
  // that thickness.
  if (KTPMarkupGetGdiPlusDashPattern(pStroke->pDashArray, pStroke->nThickness, dFigureLength, &pattern)) {
    // GDI+ measures dashes in the pen's widths: a pen made narrower than the
    // stroke gets them as long as the stroke's thickness makes them.
    // A dash or gap longer than the figure draws as one that just covers
    // it, and no longer can it be: a pen far narrower than its stroke would
    // otherwise stretch a long dash past what a float holds.
    if (dWidth > 0.0 && dWidth != pStroke->nThickness) {
      // With thickness 10, dWidth 2 and a dash of 3, the dash becomes 15 pen widths, still 30
      // units long. On a figure 20 units long the limit is 20 / 2 + 1 = 11, so it is held at 22
      // units, which still covers the figure.
      const double dLongest = std::min(static_cast<double>(FLT_MAX), dFigureLength / dWidth + 1.0);
      for (float& f : pattern) f = static_cast<float>(std::min(f * (pStroke->nThickness / dWidth), dLongest));
    }
    m_functions.GdipSetPenDashArray(pPen, pattern.data(), static_cast<INT>(pattern.size()));
  }
  // Zero is the miter join and the flat cap, which a new GDI+ pen already has. Other values are
  // cast directly, so the stroke's numbers must match the GDI+ enumerations.
  if (pStroke->nLineJoin != 0) m_functions.GdipSetPenLineJoin(pPen, static_cast<Gdiplus::LineJoin>(pStroke->nLineJoin));
  if (pStroke->nStartLineCap != 0)
    m_functions.GdipSetPenStartCap(pPen, static_cast<Gdiplus::LineCap>(pStroke->nStartLineCap));
  if (pStroke->nEndLineCap != 0)
    m_functions.GdipSetPenEndCap(pPen, static_cast<Gdiplus::LineCap>(pStroke->nEndLineCap));
  return pResult;
}

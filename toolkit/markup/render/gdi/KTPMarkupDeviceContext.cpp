#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdi/KTPMarkupCornerRadii.h"
#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/images/KTPMarkupGdiImage.h"
#include "toolkit/markup/render/gdi/KTPMarkupGdiGradient.h"
#include "toolkit/markup/render/gdi/KTPMarkupGdiGuard.h"
#include "toolkit/markup/render/system/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/paths/KTPMarkupPathDataBuilder.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDeviceContext, CObject)

namespace {
// The width of pen that draws a stroke as it shows: a pen paints up to half
// its width around the shape, so once half the width reaches from a point
// of the shape (ptOn) past every corner of the clip box, a wider pen paints
// nothing more. GDI's cost of widening grows with the pen's width, and a
// skin may ask for a border of millions of pixels.
int VisibleStrokeWidth(HDC hDC, int nWidth, double xOn, double yOn) {
  RECT rcClip = {};
  if (::GetClipBox(hDC, &rcClip) == ERROR) return nWidth;
  double dReach = 0.0;
  for (double x : {static_cast<double>(rcClip.left), static_cast<double>(rcClip.right)})
    for (double y : {static_cast<double>(rcClip.top), static_cast<double>(rcClip.bottom)})
      dReach = std::max(dReach, std::hypot(x - xOn, y - yOn));
  const double dCap = 2.0 * dReach + 4.0;
  return dCap < nWidth ? static_cast<int>(dCap) : nWidth;
}

// The pen of a stroke: a solid pen of the brush's colour, or none. GDI has
// no dashes, caps or joins to give it.
HPEN CreateStrokePen(HDC hDC, const CKTPMarkupStrokeStyle* pStroke, const POINT& ptOn) {
  if (!CKTPMarkupStrokeStyle::IsVisible(pStroke)) return nullptr;
  return ::CreatePen(PS_SOLID, VisibleStrokeWidth(hDC, pStroke->nThickness, ptOn.x, ptOn.y),
                     pStroke->pBrush->GetColor());
}

HBRUSH CreateFillBrush(CKTPMarkupBrush* pFill) { return pFill ? ::CreateSolidBrush(pFill->GetColor()) : nullptr; }

// The pen and fill brush of one call, selected for its length (the stock
// NULL_PEN and NULL_BRUSH when there is none, or GDI refused to make one).
// ptOn is a point of the shape's outline.
class CShapeTools {
 public:
  CShapeTools(HDC hDC, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill, const POINT& ptOn)
      : m_brush(CreateFillBrush(pFill)),
        m_pen(CreateStrokePen(hDC, pStroke, ptOn)),
        m_selectBrush(hDC, m_brush.Get() ? m_brush.Get() : ::GetStockObject(NULL_BRUSH)),
        m_selectPen(hDC, m_pen.Get() ? m_pen.Get() : ::GetStockObject(NULL_PEN)) {}
  BOOL HasPen() const { return m_pen.Get() != nullptr; }
  BOOL HasBrush() const { return m_brush.Get() != nullptr; }

 private:
  CKTPMarkupScopedGdiObject m_brush;
  CKTPMarkupScopedGdiObject m_pen;
  CKTPMarkupScopedSelection m_selectBrush;
  CKTPMarkupScopedSelection m_selectPen;
};

int PenWidthOf(const CKTPMarkupStrokeStyle* pStroke) {
  return CKTPMarkupStrokeStyle::IsVisible(pStroke) ? pStroke->nThickness : 0;
}

// Draws figures that reach far past the clip box, cut down to what can show.
void DrawGuarded(HDC hDC, const CKTPMarkupGuardedFigures& figures, const CKTPMarkupStrokeStyle* pStroke,
                 CKTPMarkupBrush* pFill) {
  CShapeTools tools(hDC, pStroke, pFill, figures.GetCorner());
  if (tools.HasBrush()) figures.Fill(hDC);
  if (tools.HasPen()) figures.Stroke(hDC);
}

// The box around the points (left, top, right, bottom); a coordinate that
// is not a number counts as out of reach.
double CoordinateOf(double d) { return d == d ? d : HUGE_VAL; }
double XOf(const POINT& pt) { return pt.x; }
double YOf(const POINT& pt) { return pt.y; }
double XOf(const Gdiplus::PointF& pt) { return CoordinateOf(pt.X); }
double YOf(const Gdiplus::PointF& pt) { return CoordinateOf(pt.Y); }

template <class TPoint>
void BoundsOf(const TPoint* pPoints, int nCount, double* pBounds) {
  pBounds[0] = pBounds[2] = XOf(pPoints[0]);
  pBounds[1] = pBounds[3] = YOf(pPoints[0]);
  for (int i = 1; i < nCount; ++i) {
    pBounds[0] = std::min(pBounds[0], XOf(pPoints[i]));
    pBounds[1] = std::min(pBounds[1], YOf(pPoints[i]));
    pBounds[2] = std::max(pBounds[2], XOf(pPoints[i]));
    pBounds[3] = std::max(pBounds[3], YOf(pPoints[i]));
  }
}

// A polyline or polygon that reaches far past the clip box, cut down to what
// can show and drawn; FALSE (nothing drawn) for one within reach, which GDI
// draws as it is.
template <class TPoint>
BOOL DrawFarFigure(HDC hDC, const TPoint* pPoints, int nCount, BOOL bClosed, const CKTPMarkupStrokeStyle* pStroke,
                   CKTPMarkupBrush* pFill) {
  CKTPMarkupGuardedFigures guard(hDC, PenWidthOf(pStroke));
  double bounds[4];
  BoundsOf(pPoints, nCount, bounds);
  if (guard.IsWithinReach(bounds[0], bounds[1], bounds[2], bounds[3])) return FALSE;
  guard.AddPolygon(pPoints, nCount, bClosed);
  DrawGuarded(hDC, guard, pStroke, pFill);
  return TRUE;
}

// A band of a frame: from an edge inwards by the thickness, in 64 bits and
// saturated (a thickness near the int range would otherwise overflow).
LONG Inward(LONG nEdge, int nThickness) {
  const LONGLONG n = static_cast<LONGLONG>(nEdge) + nThickness;
  return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<LONG>(n);
}

std::vector<POINT> ToIntPoints(const Gdiplus::PointF* pPoints, int nCount) {
  std::vector<POINT> points(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i)
    points[i] = POINT{KTPMarkupTruncateToInt(pPoints[i].X), KTPMarkupTruncateToInt(pPoints[i].Y)};
  return points;
}

// a * b / c in 64 bits, truncated toward zero and saturated to an int.
int ScaleOffset(LONG nExtentTo, LONG nValue, LONG nExtentFrom) {
  const LONGLONG n = static_cast<LONGLONG>(nExtentTo) * nValue / nExtentFrom;
  return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}
}  // namespace

CKTPMarkupDeviceContext::CKTPMarkupDeviceContext() = default;

CKTPMarkupDeviceContext::CKTPMarkupDeviceContext(HDC hDC, HDC hAttribDC)
    : m_hDC(hDC), m_hAttribDC(hAttribDC ? hAttribDC : hDC) {
  ReadExtents();
}

CKTPMarkupDeviceContext::~CKTPMarkupDeviceContext() {
  // The drawing context restores the font before it deletes its back end;
  // this covers a device context used on its own.
  if (m_hSavedFont) CKTPMarkupDeviceContext::SetFont(nullptr);
}

void CKTPMarkupDeviceContext::ReadExtents() {
  m_szWindowExt = SIZE{1, 1};
  m_szViewportExt = SIZE{1, 1};
  if (!m_hDC) return;
  SIZE szWindow = {}, szViewport = {};
  if (!::GetWindowExtEx(m_hDC, &szWindow) || !::GetViewportExtEx(m_hDC, &szViewport)) return;
  if (szWindow.cx == 0 || szWindow.cy == 0) return;
  m_szWindowExt = SIZE{std::labs(szWindow.cx), std::labs(szWindow.cy)};
  m_szViewportExt = SIZE{std::labs(szViewport.cx), std::labs(szViewport.cy)};
}

// ---- transforms, origin, quality ------------------------------------------

CKTPMarkupTransformationMatrix* CKTPMarkupDeviceContext::GetTransformationMatrix() { return nullptr; }

void CKTPMarkupDeviceContext::SetTransformationMatrix(CKTPMarkupTransformationMatrix*) {}

void CKTPMarkupDeviceContext::OffsetViewport(const POINT& pt) {
  if (!m_hDC) return;
  ::OffsetViewportOrgEx(m_hDC, ScaleOffset(m_szViewportExt.cx, pt.x, m_szWindowExt.cx),
                        ScaleOffset(m_szViewportExt.cy, pt.y, m_szWindowExt.cy), nullptr);
}

int CKTPMarkupDeviceContext::SetSmoothingMode(int, BOOL) { return m_nSmoothingMode; }

CKTPMarkupDedicatedDC* CKTPMarkupDeviceContext::CreateDedicatedDC(const RECT& rc) {
  return new CKTPMarkupDedicatedDC(this, rc);
}

CKTPMarkupDeviceDependentImage* CKTPMarkupDeviceContext::CreateImage(IKTPMarkupDeviceDependentImageSite* pSite) {
  return new CKTPMarkupGdiImage(pSite);
}

// ---- shapes ------------------------------------------------------------------

void CKTPMarkupDeviceContext::DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  if (!m_hDC) return;
  CKTPMarkupGuardedFigures guard(m_hDC, PenWidthOf(pStroke));
  if (!guard.IsWithinReach(rc.left, rc.top, rc.right, rc.bottom)) {
    guard.AddEllipse(rc);
    DrawGuarded(m_hDC, guard, pStroke, pFill);
    return;
  }
  CShapeTools tools(m_hDC, pStroke, pFill, POINT{rc.left, rc.top / 2 + rc.bottom / 2});
  ::Ellipse(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

void CKTPMarkupDeviceContext::DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness) {
  if (!pBrush || !pThickness) return;
  if (pThickness->GetLeft() > 0)
    FillRectangle(RECT{rc.left, rc.top, Inward(rc.left, pThickness->GetLeft()), rc.bottom}, pBrush);
  if (pThickness->GetRight() > 0)
    FillRectangle(RECT{Inward(rc.right, -pThickness->GetRight()), rc.top, rc.right, rc.bottom}, pBrush);
  if (pThickness->GetTop() > 0)
    FillRectangle(RECT{rc.left, rc.top, rc.right, Inward(rc.top, pThickness->GetTop())}, pBrush);
  if (pThickness->GetBottom() > 0)
    FillRectangle(RECT{rc.left, Inward(rc.bottom, -pThickness->GetBottom()), rc.right, rc.bottom}, pBrush);
}

void CKTPMarkupDeviceContext::FillRectangle(RECT rc, CKTPMarkupBrush* pBrush) {
  if (!pBrush || !m_hDC) return;
  // A solid brush's colour, or a one-stop gradient's: an opaque fill, alpha
  // ignored.
  auto fillSolid = [this, &rc](COLORREF clr) {
    const COLORREF clrOld = ::SetBkColor(m_hDC, clr & 0xFFFFFF);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrOld);
  };
  const CKTPMarkupType* pType = pBrush->GetType();
  if (pType && pType == CKTPMarkupSolidColorBrush::GetClassType()) {
    if (const CKTPMarkupColor* pColor = static_cast<CKTPMarkupSolidColorBrush*>(pBrush)->GetColorValue())
      fillSolid(pColor->GetRGB());
    return;
  }
  if (pType && pType == CKTPMarkupLinearGradientBrush::GetClassType()) {
    auto* pGradient = static_cast<CKTPMarkupLinearGradientBrush*>(pBrush);
    const CKTPMarkupGradientStops* pStops = pGradient->GetGradientStops();
    const int nStops = pStops ? pStops->GetCount() : 0;
    if (nStops == 0 || rc.right <= rc.left || rc.bottom <= rc.top) return;
    if (nStops == 1) {
      if (const CKTPMarkupGradientStop* pStop = pStops->GetStop(0)) fillSolid(pStop->GetColor());
      return;
    }
    KTPMarkupFillGdiGradient(m_hDC, rc, pGradient);
  }
}

void CKTPMarkupDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC) return;
  CKTPMarkupGuardedFigures guard(m_hDC, PenWidthOf(pStroke));
  if (!guard.IsWithinReach(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) {
    const POINT line[] = {{x1, y1}, {x2, y2}};
    guard.AddPolygon(line, 2, FALSE);
    DrawGuarded(m_hDC, guard, pStroke, nullptr);
    return;
  }
  CShapeTools tools(m_hDC, pStroke, nullptr, POINT{x1, y1});
  ::MoveToEx(m_hDC, x1, y1, nullptr);
  ::LineTo(m_hDC, x2, y2);
}

// Float points far past the clip box are cut down as floats: converted to
// ints first, a coordinate beyond the int range would stop at its edge and
// bend the visible part of the shape.
void CKTPMarkupDeviceContext::Polyline(const Gdiplus::PointF* pPoints, int nCount,
                                       const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  if (DrawFarFigure(m_hDC, pPoints, nCount, FALSE, pStroke, nullptr)) return;
  const std::vector<POINT> points = ToIntPoints(pPoints, nCount);
  CShapeTools tools(m_hDC, pStroke, nullptr, points[0]);
  ::Polyline(m_hDC, points.data(), nCount);
}

void CKTPMarkupDeviceContext::Polyline(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  if (DrawFarFigure(m_hDC, pPoints, nCount, FALSE, pStroke, nullptr)) return;
  CShapeTools tools(m_hDC, pStroke, nullptr, pPoints[0]);
  ::Polyline(m_hDC, pPoints, nCount);
}

void CKTPMarkupDeviceContext::Polygon(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                                      CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  if (DrawFarFigure(m_hDC, pPoints, nCount, TRUE, pStroke, pFill)) return;
  const std::vector<POINT> points = ToIntPoints(pPoints, nCount);
  CShapeTools tools(m_hDC, pStroke, pFill, points[0]);
  ::Polygon(m_hDC, points.data(), nCount);
}

void CKTPMarkupDeviceContext::Polygon(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                                      CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  if (DrawFarFigure(m_hDC, pPoints, nCount, TRUE, pStroke, pFill)) return;
  CShapeTools tools(m_hDC, pStroke, pFill, pPoints[0]);
  ::Polygon(m_hDC, pPoints, nCount);
}

void CKTPMarkupDeviceContext::DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke,
                                       CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPathData || pPathData->GetCount() < 1) return;
  const MARKUP_POINTF* pPoints = pPathData->GetPoints();
  const BYTE* pTypes = pPathData->GetTypes();
  const int nCount = pPathData->GetCount();
  auto x = [pPoints](int i) { return KTPMarkupTruncateToInt(pPoints[i].x); };
  auto y = [pPoints](int i) { return KTPMarkupTruncateToInt(pPoints[i].y); };

  CKTPMarkupGuardedFigures guard(m_hDC, PenWidthOf(pStroke));
  const RECT rcBounds = pPathData->GetBounds();
  if (!guard.IsWithinReach(rcBounds.left, rcBounds.top, rcBounds.right, rcBounds.bottom)) {
    guard.AddPath(pPoints, pTypes, nCount);
    DrawGuarded(m_hDC, guard, pStroke, pFill);
    return;
  }

  ::BeginPath(m_hDC);
  for (int i = 0; i < nCount; ++i) {
    switch (pTypes[i] & ktpMarkupPathPointTypeMask) {
      case ktpMarkupPathPointStart:
        ::MoveToEx(m_hDC, x(i), y(i), nullptr);
        break;
      case ktpMarkupPathPointLine:
        ::LineTo(m_hDC, x(i), y(i));
        break;
      case ktpMarkupPathPointBezier: {
        // A Bezier needs its three points; path data made from other arrays
        // may end short of them, and then the rest adds nothing.
        if (i + 2 >= nCount) {
          i = nCount;
          continue;
        }
        const POINT bezier[3] = {{x(i), y(i)}, {x(i + 1), y(i + 1)}, {x(i + 2), y(i + 2)}};
        ::PolyBezierTo(m_hDC, bezier, 3);
        i += 2;
        break;
      }
      default:
        break;
    }
    if (pTypes[i] & ktpMarkupPathPointCloseSubpath) ::CloseFigure(m_hDC);
  }
  ::EndPath(m_hDC);

  CShapeTools tools(m_hDC, pStroke, pFill, POINT{x(0), y(0)});
  if (tools.HasBrush() && tools.HasPen())
    ::StrokeAndFillPath(m_hDC);
  else if (tools.HasBrush())
    ::FillPath(m_hDC);
  else if (tools.HasPen())
    ::StrokePath(m_hDC);
  else
    ::AbortPath(m_hDC);
}

void CKTPMarkupDeviceContext::DrawImage(CKTPMarkupDeviceDependentImage* pImage, RECT rc) {
  auto* pGdiImage = DYNAMIC_DOWNCAST(CKTPMarkupGdiImage, pImage);
  if (!pGdiImage || !pGdiImage->GetIcon()) return;
  // A markup picture drawing itself, directly or through others, stops at
  // the nesting bound.
  const CKTPMarkupImageNesting nesting;
  if (nesting.IsAllowed()) DrawIcon(pGdiImage->GetIcon(), rc);
}

void CKTPMarkupDeviceContext::DrawIcon(CKTPImageManagerIcon* pIcon, RECT rc) {
  if (!pIcon || !m_hDC) return;
  pIcon->Draw(CDC::FromHandle(m_hDC), CPoint(rc.left, rc.top), CSize(rc.right - rc.left, rc.bottom - rc.top));
}

// ---- rounded rectangles (shared with the GDI+ back end) ----------------------

CKTPMarkupPathData* CKTPMarkupDeviceContext::CreateRoundRectanglePath(float fLeft, float fTop, float fRight,
                                                                      float fBottom,
                                                                      const CKTPMarkupCornerRadii& radii) {
  // The two extents along one side may not together pass the side: a
  // radius beyond half a side would draw its side backwards and leave the
  // outline's ends sticking out. As for rounded boxes elsewhere, every
  // extent is scaled by the one factor that makes the most crowded side fit
  // (and negative or non-finite extents count as none).
  double dExtents[CKTPMarkupCornerRadii::count];
  for (int i = 0; i < CKTPMarkupCornerRadii::count; ++i) {
    const double d = radii.dRadii[i];
    dExtents[i] = d > 0 && d < 1e30 ? d : 0;
  }
  const double dWidth = std::max(0.0, static_cast<double>(fRight) - fLeft);
  const double dHeight = std::max(0.0, static_cast<double>(fBottom) - fTop);
  const double dSides[4][2] = {{dExtents[1] + dExtents[2], dWidth},    // top
                               {dExtents[3] + dExtents[4], dHeight},   // right
                               {dExtents[5] + dExtents[6], dWidth},    // bottom
                               {dExtents[7] + dExtents[0], dHeight}};  // left
  double dScale = 1.0;
  for (const auto& side : dSides)
    if (side[0] > side[1]) dScale = std::min(dScale, side[0] > 0 ? side[1] / side[0] : 0.0);
  const auto r = [&dExtents, dScale](int i) { return static_cast<float>(dExtents[i] * dScale); };
  CKTPMarkupPathDataBuilder builder;
  builder.StartFigure(fLeft, fTop + r(0));
  builder.QuadraticBezierTo(fLeft, fTop, fLeft + r(1), fTop);
  builder.LineTo(fRight - r(2), fTop);
  builder.QuadraticBezierTo(fRight, fTop, fRight, fTop + r(3));
  builder.LineTo(fRight, fBottom - r(4));
  builder.QuadraticBezierTo(fRight, fBottom, fRight - r(5), fBottom);
  builder.LineTo(fLeft + r(6), fBottom);
  builder.QuadraticBezierTo(fLeft, fBottom, fLeft, fBottom - r(7));
  builder.CloseFigure();
  CKTPMarkupPathData* pPath = builder.CreatePathData();
  // GDI+ strokes the outline on the pixel grid GDI uses.
  pPath->SetPixelOffsetMode(4);
  return pPath;
}

void CKTPMarkupDeviceContext::FillRoundRectangle(RECT rc, CKTPMarkupBrush* pBrush,
                                                 const CKTPMarkupCornerRadii* pRadii) {
  if (!pRadii) {
    FillRectangle(rc, pBrush);
    return;
  }
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(
      CreateRoundRectanglePath(static_cast<float>(rc.left), static_cast<float>(rc.top), static_cast<float>(rc.right),
                               static_cast<float>(rc.bottom), *pRadii));
  const CKTPMarkupStrokeStyle noStroke;
  DrawPath(pPath, &noStroke, pBrush);
}

void CKTPMarkupDeviceContext::DrawRoundFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness,
                                             const CKTPMarkupCornerRadii* pRadii) {
  if (!pRadii) {
    DrawFrame(rc, pBrush, pThickness);
    return;
  }
  if (!pThickness) return;
  // Stroked along the frame's middle with the left side's width: a rounded
  // frame has one width.
  const int w = pThickness->GetLeft();
  // A frame at least half as thick as the rectangle's smaller side covers
  // all of it: filled, rather than stroked along an inside-out outline
  // with a pen wider than the rectangle.
  const double dSmaller = std::min(static_cast<double>(rc.right) - rc.left, static_cast<double>(rc.bottom) - rc.top);
  if (w > 0 && 2.0 * w >= dSmaller) {
    FillRoundRectangle(rc, pBrush, pRadii);
    return;
  }
  const float fInset = static_cast<float>(w) / 2.0f;
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(
      CreateRoundRectanglePath(static_cast<float>(rc.left) + fInset, static_cast<float>(rc.top) + fInset,
                               static_cast<float>(rc.right) - fInset, static_cast<float>(rc.bottom) - fInset, *pRadii));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = w;
  stroke.pBrush = pBrush;
  DrawPath(pPath, &stroke, nullptr);
}

// ---- clip ----------------------------------------------------------------------

void CKTPMarkupDeviceContext::IntersectClipRect(const RECT& rc) {
  if (m_hDC) ::IntersectClipRect(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

void CKTPMarkupDeviceContext::GetClipBox(RECT* pRect) {
  if (!pRect) return;
  *pRect = RECT{};
  if (m_hDC) ::GetClipBox(m_hDC, pRect);
}

KTPMarkupClipRegion CKTPMarkupDeviceContext::GetClipRegion() {
  if (!m_hDC) return nullptr;
  HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
  if (!hRegion) return nullptr;
  if (::GetClipRgn(m_hDC, hRegion) == 1) return hRegion;
  ::DeleteObject(hRegion);
  return KTPMarkupNoClipRegion();
}

void CKTPMarkupDeviceContext::SelectClipRegion(KTPMarkupClipRegion region) {
  if (!region) return;
  if (region == KTPMarkupNoClipRegion()) {
    if (m_hDC) ::ExtSelectClipRgn(m_hDC, nullptr, RGN_COPY);
    return;
  }
  CKTPMarkupScopedGdiObject owned(static_cast<HRGN>(region));
  if (m_hDC) ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(region), RGN_COPY);
}

// ---- plain GDI -------------------------------------------------------------------

HDC CKTPMarkupDeviceContext::GetDC() { return m_hDC; }

void CKTPMarkupDeviceContext::ReleaseDC(HDC) {}

void CKTPMarkupDeviceContext::Flush() { ::GdiFlush(); }

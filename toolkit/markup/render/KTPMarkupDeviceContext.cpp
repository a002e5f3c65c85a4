/*
 * Draws markup shapes, frames, paths and icons on a plain GDI device context, and offers the
 * viewport and clip calls that go with them. Ellipses, lines, polygons and paths share one
 * pattern: a CShapeTools on the stack makes and selects pen and brush, then GDI draws. Rounded
 * shapes become path data first and go through DrawPath, while square frames and rectangles go
 * through FillRectangle, which fills solid colours without a GDI brush. The extents read at
 * construction give OffsetViewport its scale. GetClipRegion hands out a region that
 * SelectClipRegion later takes back and deletes.
 */
#include "toolkit/markup/render/KTPMarkupDeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/KTPMarkupCornerRadii.h"
#include "toolkit/markup/render/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/KTPMarkupGdiGradient.h"
#include "toolkit/markup/render/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/KTPMarkupPathData.h"
#include "toolkit/markup/render/KTPMarkupPathDataBuilder.h"
#include "toolkit/markup/render/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDeviceContext, CObject)

namespace {
// The pen of a stroke: a solid pen of the brush's colour, or none. GDI has
// no dashes, caps or joins to give it.
HPEN CreateStrokePen(const CKTPMarkupStrokeStyle* pStroke) {
  // The visibility test comes first because the next line reads both the stroke and its brush.
  if (!CKTPMarkupStrokeStyle::IsVisible(pStroke)) return nullptr;
  return ::CreatePen(PS_SOLID, pStroke->nThickness, pStroke->pBrush->GetColor());
}

// The brush is reduced to the one colour GetColor gives, so a gradient passed to an ellipse,
// polygon or path is filled flat; FillRectangle is where gradients are painted.
HBRUSH CreateFillBrush(CKTPMarkupBrush* pFill) { return pFill ? ::CreateSolidBrush(pFill->GetColor()) : nullptr; }

// The pen and fill brush of one call, selected for its length (the stock
// NULL_PEN and NULL_BRUSH when there is none, or GDI refused to make one).
class CShapeTools {
 public:
  // The initialisers of the selections read m_brush and m_pen, so those two must be declared, and
  // thereby constructed, before them.
  CShapeTools(HDC hDC, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill)
      : m_brush(CreateFillBrush(pFill)),
        m_pen(CreateStrokePen(pStroke)),
        m_selectBrush(hDC, m_brush.Get() ? m_brush.Get() : ::GetStockObject(NULL_BRUSH)),
        m_selectPen(hDC, m_pen.Get() ? m_pen.Get() : ::GetStockObject(NULL_PEN)) {}
  // These two report whether GDI really made the object, not whether the caller asked for one;
  // DrawPath picks its paint call by them.
  BOOL HasPen() const { return m_pen.Get() != nullptr; }
  BOOL HasBrush() const { return m_brush.Get() != nullptr; }

 private:
  CKTPMarkupScopedGdiObject m_brush;
  CKTPMarkupScopedGdiObject m_pen;
  // Declared after the objects they select: members are destroyed in reverse order, so the
  // selections end before the pen and brush do. GDI does not delete a pen or brush that is still
  // selected.
  CKTPMarkupScopedSelection m_selectBrush;
  CKTPMarkupScopedSelection m_selectPen;
};

// nCount must not be negative, since the cast to size_t would turn it into a huge size; the
// callers return early for counts of zero or less.
std::vector<POINT> ToIntPoints(const Gdiplus::PointF* pPoints, int nCount) {
  std::vector<POINT> points(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i)
    points[i] = POINT{KTPMarkupTruncateToInt(pPoints[i].X), KTPMarkupTruncateToInt(pPoints[i].Y)};
  return points;
}

// a * b / c in 64 bits, truncated toward zero and saturated to an int.
int ScaleOffset(LONG nExtentTo, LONG nValue, LONG nExtentFrom) {
  // The product of two 32-bit values fits 64 bits, so only the quotient needs the range check.
  // With extents 200 to 100 and a value of 15 this gives 200 * 15 / 100 = 30. nExtentFrom must not
  // be 0, which ReadExtents ensures.
  const LONGLONG n = static_cast<LONGLONG>(nExtentTo) * nValue / nExtentFrom;
  return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}
}  // namespace

CKTPMarkupDeviceContext::CKTPMarkupDeviceContext() = default;

CKTPMarkupDeviceContext::CKTPMarkupDeviceContext(HDC hDC, HDC hAttribDC)
    : m_hDC(hDC), m_hAttribDC(hAttribDC ? hAttribDC : hDC) {
  // Runs after the initialiser list because it reads m_hDC.
  ReadExtents();
}

CKTPMarkupDeviceContext::~CKTPMarkupDeviceContext() {
  // The drawing context restores the font before it deletes its back end;
  // this covers a device context used on its own.
  if (m_hSavedFont) CKTPMarkupDeviceContext::SetFont(nullptr);
}

// Both extents start at 1:1 and are replaced together or not at all, so that every early return
// leaves a usable scale of one.
void CKTPMarkupDeviceContext::ReadExtents() {
  m_szWindowExt = SIZE{1, 1};
  m_szViewportExt = SIZE{1, 1};
  if (!m_hDC) return;
  SIZE szWindow = {}, szViewport = {};
  if (!::GetWindowExtEx(m_hDC, &szWindow) || !::GetViewportExtEx(m_hDC, &szViewport)) return;
  // The window extents are the divisors in OffsetViewport; a zero here would divide by zero there.
  if (szWindow.cx == 0 || szWindow.cy == 0) return;
  // Only the size of the scale is kept. An axis that runs upwards, with a window extent of -100,
  // counts as 100, so the sign of an offset alone decides its direction on the device.
  m_szWindowExt = SIZE{std::labs(szWindow.cx), std::labs(szWindow.cy)};
  m_szViewportExt = SIZE{std::labs(szViewport.cx), std::labs(szViewport.cy)};
}

// ---- transforms, origin, quality ------------------------------------------

CKTPMarkupTransformationMatrix* CKTPMarkupDeviceContext::GetTransformationMatrix() { return nullptr; }

void CKTPMarkupDeviceContext::SetTransformationMatrix(CKTPMarkupTransformationMatrix*) {}

// Converts a logical offset to device units and adds it to the current viewport origin, so calls
// accumulate. With a window extent of 1000 and a viewport extent of 500, 30 logical units move the
// origin by 15. Truncation toward zero is symmetric, so a later offset of -30 moves it back
// exactly.
void CKTPMarkupDeviceContext::OffsetViewport(const POINT& pt) {
  if (!m_hDC) return;
  ::OffsetViewportOrgEx(m_hDC, ScaleOffset(m_szViewportExt.cx, pt.x, m_szWindowExt.cx),
                        ScaleOffset(m_szViewportExt.cy, pt.y, m_szWindowExt.cy), nullptr);
}

// Both arguments are ignored and the unchanged mode is returned, so a caller that saves the result
// and sets it again later still works.
int CKTPMarkupDeviceContext::SetSmoothingMode(int, BOOL) { return m_nSmoothingMode; }

// The object comes from new and no pointer to it is kept here; it is given this device context to
// work with.
CKTPMarkupDedicatedDC* CKTPMarkupDeviceContext::CreateDedicatedDC(const RECT& rc) {
  return new CKTPMarkupDedicatedDC(this, rc);
}

CKTPMarkupDeviceDependentImage* CKTPMarkupDeviceContext::CreateImage(IKTPMarkupDeviceDependentImageSite*) {
  return nullptr;
}

// ---- shapes ------------------------------------------------------------------

void CKTPMarkupDeviceContext::DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  if (!m_hDC) return;
  CShapeTools tools(m_hDC, pStroke, pFill);
  ::Ellipse(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

// Builds the frame from up to four filled bars, skipping sides that are not positive. A left width
// of 2 on a rectangle 0,0,100,50 fills 0,0,2,50. The bars overlap in the corners, where top and
// bottom are painted last.
void CKTPMarkupDeviceContext::DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness) {
  if (!pBrush || !pThickness) return;
  if (pThickness->GetLeft() > 0)
    FillRectangle(RECT{rc.left, rc.top, rc.left + pThickness->GetLeft(), rc.bottom}, pBrush);
  if (pThickness->GetRight() > 0)
    FillRectangle(RECT{rc.right - pThickness->GetRight(), rc.top, rc.right, rc.bottom}, pBrush);
  if (pThickness->GetTop() > 0)
    FillRectangle(RECT{rc.left, rc.top, rc.right, rc.top + pThickness->GetTop()}, pBrush);
  if (pThickness->GetBottom() > 0)
    FillRectangle(RECT{rc.left, rc.bottom - pThickness->GetBottom(), rc.right, rc.bottom}, pBrush);
}

void CKTPMarkupDeviceContext::FillRectangle(RECT rc, CKTPMarkupBrush* pBrush) {
  if (!pBrush || !m_hDC) return;
  // A solid brush's colour, or a one-stop gradient's: an opaque fill, alpha
  // ignored.
  auto fillSolid = [this, &rc](COLORREF clr) {
    // The mask drops the top byte, which GDI would otherwise take as a palette form of the colour:
    // 0x80FF0000 becomes 0x00FF0000. ETO_OPAQUE with no text then fills the rectangle with the
    // background colour, which is put back afterwards.
    const COLORREF clrOld = ::SetBkColor(m_hDC, clr & 0xFFFFFF);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrOld);
  };
  // Types are compared by identity, so a brush whose type is neither of the two below paints
  // nothing.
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
    // Without stops or with an empty or inverted rectangle there is nothing to paint, and the
    // gradient code below sees only rectangles with a positive size and at least two stops.
    if (nStops == 0 || rc.right <= rc.left || rc.bottom <= rc.top) return;
    if (nStops == 1) {
      if (const CKTPMarkupGradientStop* pStop = pStops->GetStop(0)) fillSolid(pStop->GetColor());
      return;
    }
    KTPMarkupFillGdiGradient(m_hDC, rc, pGradient);
  }
}

// LineTo leaves out the end point itself, as GDI lines do. The current position of the DC stays at
// x2, y2 afterwards, even when the stroke is invisible.
void CKTPMarkupDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC) return;
  CShapeTools tools(m_hDC, pStroke, nullptr);
  ::MoveToEx(m_hDC, x1, y1, nullptr);
  ::LineTo(m_hDC, x2, y2);
}

void CKTPMarkupDeviceContext::Polyline(const Gdiplus::PointF* pPoints, int nCount,
                                       const CKTPMarkupStrokeStyle* pStroke) {
  // The count is checked before the conversion, which cannot take a negative one; the device
  // context is checked by the integer overload.
  if (!pPoints || nCount <= 0) return;
  const std::vector<POINT> points = ToIntPoints(pPoints, nCount);
  Polyline(points.data(), nCount, pStroke);
}

void CKTPMarkupDeviceContext::Polyline(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  CShapeTools tools(m_hDC, pStroke, nullptr);
  ::Polyline(m_hDC, pPoints, nCount);
}

void CKTPMarkupDeviceContext::Polygon(const Gdiplus::PointF* pPoints, int nCount,
                                      const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  if (!pPoints || nCount <= 0) return;
  const std::vector<POINT> points = ToIntPoints(pPoints, nCount);
  Polygon(points.data(), nCount, pStroke, pFill);
}

// GDI joins the last point to the first by itself, so callers need not repeat it. Overlapping
// parts are filled by whatever polygon fill mode the DC has, as none is set here.
void CKTPMarkupDeviceContext::Polygon(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                                      CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  CShapeTools tools(m_hDC, pStroke, pFill);
  ::Polygon(m_hDC, pPoints, nCount);
}

// Works in two steps: the points are recorded as a GDI path, then the path is painted in one call.
// Pen and brush matter only at painting, so they may be selected after EndPath.
void CKTPMarkupDeviceContext::DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke,
                                       CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPathData || pPathData->GetCount() < 1) return;
  const MARKUP_POINTF* pPoints = pPathData->GetPoints();
  const BYTE* pTypes = pPathData->GetTypes();
  const int nCount = pPathData->GetCount();
  auto x = [pPoints](int i) { return KTPMarkupTruncateToInt(pPoints[i].x); };
  auto y = [pPoints](int i) { return KTPMarkupTruncateToInt(pPoints[i].y); };

  ::BeginPath(m_hDC);
  for (int i = 0; i < nCount; ++i) {
    // The type byte holds the kind of point under the mask and the close flag apart from it, which
    // is why the flag is tested separately after the switch.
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
          // Setting i to the end finishes the loop, and continue skips the close test below, which
          // would otherwise read pTypes beyond its last entry.
          i = nCount;
          continue;
        }
        const POINT bezier[3] = {{x(i), y(i)}, {x(i + 1), y(i + 1)}, {x(i + 2), y(i + 2)}};
        ::PolyBezierTo(m_hDC, bezier, 3);
        // With the loop's own step this passes all three points. The close test then reads the
        // flag of the curve's last point: a curve starting at index 1 is tested at index 3.
        i += 2;
        break;
      }
      default:
        break;
    }
    if (pTypes[i] & ktpMarkupPathPointCloseSubpath) ::CloseFigure(m_hDC);
  }
  ::EndPath(m_hDC);

  CShapeTools tools(m_hDC, pStroke, pFill);
  // Painting uses up the path, so filling and stroking both need the combined call; FillPath
  // followed by StrokePath would leave the second without a path. With no tool at all, the path is
  // discarded so that it does not linger in the DC.
  if (tools.HasBrush() && tools.HasPen())
    ::StrokeAndFillPath(m_hDC);
  else if (tools.HasBrush())
    ::FillPath(m_hDC);
  else if (tools.HasPen())
    ::StrokePath(m_hDC);
  else
    ::AbortPath(m_hDC);
}

void CKTPMarkupDeviceContext::DrawImage(CKTPMarkupDeviceDependentImage*, RECT) {
  // Device-dependent images, and the image-manager icons they may hold,
  // reach GDI once images exist.
}

void CKTPMarkupDeviceContext::DrawIcon(CKTPImageManagerIcon* pIcon, RECT rc) {
  if (!pIcon || !m_hDC) return;
  // FromHandle may give a temporary CDC, so it is used within this call and not stored. A
  // rectangle 10,20,42,52 becomes the point 10,20 and the size 32 by 32.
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
    // NaN fails the first comparison and infinity the second, so both end as 0 along with negative
    // values.
    const double d = radii.dRadii[i];
    dExtents[i] = d > 0 && d < 1e30 ? d : 0;
  }
  const double dWidth = std::max(0.0, static_cast<double>(fRight) - fLeft);
  const double dHeight = std::max(0.0, static_cast<double>(fBottom) - fTop);
  // The extents run clockwise, two to a corner, starting with the top-left corner's vertical one
  // at 0 and its horizontal one at 1. Each side therefore adds the neighbouring extents of two
  // different corners.
  const double dSides[4][2] = {{dExtents[1] + dExtents[2], dWidth},    // top
                               {dExtents[3] + dExtents[4], dHeight},   // right
                               {dExtents[5] + dExtents[6], dWidth},    // bottom
                               {dExtents[7] + dExtents[0], dHeight}};  // left
  // For a 100 by 40 box with all extents 30, top and bottom need 60 of 100 and fit, but left and
  // right need 60 of 40. The scale becomes 40 / 60, each extent shrinks to 20, and the corners
  // keep their proportions.
  double dScale = 1.0;
  for (const auto& side : dSides)
    if (side[0] > side[1]) dScale = std::min(dScale, side[0] > 0 ? side[1] / side[0] : 0.0);
  const auto r = [&dExtents, dScale](int i) { return static_cast<float>(dExtents[i] * dScale); };
  CKTPMarkupPathDataBuilder builder;
  // The outline starts on the left side below the top-left corner and runs clockwise. Each curve
  // has the corner itself as control point, so it meets both sides smoothly, and extents of 0 give
  // a square corner. CloseFigure draws the rest of the left side.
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
  // The caller owns the path; the callers in this file hold it in a CKTPMarkupAutoPtr.
  return pPath;
}

void CKTPMarkupDeviceContext::FillRoundRectangle(RECT rc, CKTPMarkupBrush* pBrush,
                                                 const CKTPMarkupCornerRadii* pRadii) {
  if (!pRadii) {
    FillRectangle(rc, pBrush);
    return;
  }
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(CreateRoundRectanglePath(
      static_cast<float>(rc.left), static_cast<float>(rc.top), static_cast<float>(rc.right),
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
  // The pen covers half its width on either side of the outline, so this inset keeps the stroke's
  // outer edge on rc. With a width of 4 and a side from 0 to 100, the outline runs from 2 to 98
  // and the stroke reaches 0 and 100.
  const float fInset = static_cast<float>(w) / 2.0f;
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(CreateRoundRectanglePath(
      static_cast<float>(rc.left) + fInset, static_cast<float>(rc.top) + fInset,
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

// A null result means there was no DC or no region could be made; the marker from
// KTPMarkupNoClipRegion means that no clip is set. Any other result is a region the caller owns
// until it passes it to SelectClipRegion.
KTPMarkupClipRegion CKTPMarkupDeviceContext::GetClipRegion() {
  if (!m_hDC) return nullptr;
  HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
  if (!hRegion) return nullptr;
  // GetClipRgn copies into a region that must already exist, hence the empty one made above. Only
  // a result of 1 means that it was filled.
  if (::GetClipRgn(m_hDC, hRegion) == 1) return hRegion;
  ::DeleteObject(hRegion);
  return KTPMarkupNoClipRegion();
}

// Replaces the clip and uses up the region, so a value from GetClipRegion may be passed here once.
// Null leaves the clip as it is.
void CKTPMarkupDeviceContext::SelectClipRegion(KTPMarkupClipRegion region) {
  if (!region) return;
  // The marker is sorted out before the owning wrapper below, so it is never deleted as a region;
  // it removes the clip instead.
  if (region == KTPMarkupNoClipRegion()) {
    if (m_hDC) ::ExtSelectClipRgn(m_hDC, nullptr, RGN_COPY);
    return;
  }
  // GDI selects a copy of the region, so it can be deleted on return. It is taken over even when
  // there is no DC to select it into.
  CKTPMarkupScopedGdiObject owned(static_cast<HRGN>(region));
  if (m_hDC) ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(region), RGN_COPY);
}

// ---- plain GDI -------------------------------------------------------------------

HDC CKTPMarkupDeviceContext::GetDC() { return m_hDC; }

// GetDC lends out the context's own handle, so there is nothing to give back.
void CKTPMarkupDeviceContext::ReleaseDC(HDC) {}

// GDI batches drawing calls per thread; this carries out those of the calling thread, which
// matters before a bitmap's bits are read directly.
void CKTPMarkupDeviceContext::Flush() { ::GdiFlush(); }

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
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/paths/KTPMarkupPathDataBuilder.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDeviceContext, CObject)

namespace {
// The pen of a stroke: a solid pen of the brush's colour, or none. GDI has
// no dashes, caps or joins to give it; its cost of widening grows with the
// pen's width, and a skin may ask for a border of millions of pixels: the
// pen is no wider than can paint more of the clip box around the shape's
// box (left, top, right, bottom).
HPEN CreateStrokePen(const CKTPMarkupSystemBounds& clip, const CKTPMarkupStrokeStyle* pStroke, const double* pShape) {
  if (!CKTPMarkupStrokeStyle::IsVisible(pStroke)) return nullptr;
  const double dWidth = clip.PenWidth(pStroke->nThickness, pShape[0], pShape[1], pShape[2], pShape[3],
                                      CKTPMarkupSystemBounds::Ends::round);
  return ::CreatePen(PS_SOLID, static_cast<int>(dWidth), pStroke->pBrush->GetColor());
}

HBRUSH CreateFillBrush(CKTPMarkupBrush* pFill) { return pFill ? ::CreateSolidBrush(pFill->GetColor()) : nullptr; }

// The pen and fill brush of one call, selected for its length (the stock
// NULL_PEN and NULL_BRUSH when there is none, or GDI refused to make one).
// pShape is the box of the shape drawn.
class CShapeTools {
 public:
  CShapeTools(HDC hDC, const CKTPMarkupSystemBounds& clip, const CKTPMarkupStrokeStyle* pStroke,
              CKTPMarkupBrush* pFill, const double* pShape)
      : m_brush(CreateFillBrush(pFill)),
        m_pen(CreateStrokePen(clip, pStroke, pShape)),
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
void DrawGuarded(HDC hDC, const CKTPMarkupSystemBounds& clip, const CKTPMarkupGuardedFigures& figures,
                 const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  const CKTPMarkupGuardBox box = figures.GetBox();
  const double shape[] = {box.left, box.top, box.right, box.bottom};
  CShapeTools tools(hDC, clip, pStroke, pFill, shape);
  if (tools.HasBrush()) figures.Fill(hDC);
  if (tools.HasPen()) figures.Stroke(hDC);
}

// A polyline or polygon: cut down to what can show and drawn when it
// reaches far past the clip box, else drawn by GDI as it is.
template <class TPoint, class Draw>
void DrawFigure(HDC hDC, const CKTPMarkupSystemBounds& clip, const TPoint* pPoints, int nCount, BOOL bClosed,
                const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill, Draw draw) {
  double bounds[4];
  KTPMarkupBoundsOf(pPoints, nCount, bounds);
  if (!clip.IsWithinReach(bounds[0], bounds[1], bounds[2], bounds[3])) {
    CKTPMarkupGuardedFigures guard(clip, PenWidthOf(pStroke));
    guard.AddPolygon(pPoints, nCount, bClosed);
    DrawGuarded(hDC, clip, guard, pStroke, pFill);
    return;
  }
  CShapeTools tools(hDC, clip, pStroke, pFill, bounds);
  draw();
}

// A band of a frame: from an edge inwards by the thickness, but no further
// than the opposite edge (nLength, the rectangle's side across the band),
// in 64 bits.
LONG Inward(LONG nEdge, int nThickness, LONGLONG nLength) {
  const LONGLONG nDepth = std::min<LONGLONG>(std::abs(static_cast<LONGLONG>(nThickness)), std::max<LONGLONG>(nLength, 0));
  return static_cast<LONG>(nThickness < 0 ? nEdge - nDepth : nEdge + nDepth);
}

std::vector<POINT> ToIntPoints(const Gdiplus::PointF* pPoints, int nCount) {
  std::vector<POINT> points(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i)
    points[i] = POINT{KTPMarkupTruncateToInt(pPoints[i].X), KTPMarkupTruncateToInt(pPoints[i].Y)};
  return points;
}

// a * b / c in 64 bits, truncated toward zero and saturated to an int.
int ScaleOffset(LONG nExtentTo, LONGLONG nValue, LONG nExtentFrom) {
  const double d = static_cast<double>(nExtentTo) * static_cast<double>(nValue) / nExtentFrom;
  return KTPMarkupTruncateToInt(d);
}

// The offsets (logical units) that keep a DC's origin within the limit
// (device pixels) of where it began.
LONGLONG OriginLimit(LONG nWindowExtent, LONG nViewportExtent) {
  const LONGLONG nLimit = CKTPMarkupSystemBounds::kOriginLimit * nWindowExtent / std::max<LONG>(nViewportExtent, 1);
  return std::max<LONGLONG>(nLimit, 1);
}

// The largest work area a cut picture is computed for: more than any
// screen shows (a clip box that could not be read spans the origin's whole
// room).
constexpr LONGLONG kMaxCutIconPixels = 1LL << 26;
// The largest icon drawn through a cut: bigger than any icon.
constexpr int kMaxCutIconSide = 4096;

// A top-down 32-bit DIB section selected into a memory DC of its own.
class CCutIconPixels {
 public:
  CCutIconPixels(HDC hCompatible, int cx, int cy)
      : m_memory(hCompatible), m_bitmap(Create(hCompatible, cx, cy, &m_pBits)), m_selection(m_memory.Get(), m_bitmap.Get()) {}
  HDC Get() const { return m_pBits && m_memory.Get() ? m_memory.Get() : nullptr; }
  DWORD* Bits() const { return m_pBits; }

 private:
  static HBITMAP Create(HDC hCompatible, int cx, int cy, DWORD** ppBits) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hCompatible, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    *ppBits = hBitmap ? static_cast<DWORD*>(pBits) : nullptr;
    return hBitmap;
  }

  DWORD* m_pBits = nullptr;
  CKTPMarkupScopedMemoryDC m_memory;
  CKTPMarkupScopedGdiObject m_bitmap;
  CKTPMarkupScopedSelection m_selection;
};

// The icon pixel each pixel of a cut picture shows, along one axis: the one
// its centre lies on in the whole picture stretched from nStart over
// nLength (64 bits: a picture may span more than the int range).
std::vector<int> CutIconSourcePixels(LONGLONG nStart, LONGLONG nLength, int nSource, LONG nShown, int nCount) {
  std::vector<int> pixels(static_cast<size_t>(nCount));
  const double dScale = static_cast<double>(nSource) / static_cast<double>(nLength);
  for (int i = 0; i < nCount; ++i) {
    const double dSource = (static_cast<double>(nShown) + i + 0.5 - static_cast<double>(nStart)) * dScale;
    pixels[i] = std::clamp(static_cast<int>(std::floor(dSource)), 0, nSource - 1);
  }
  return pixels;
}

// An icon stretched past the bounds' reach: the system would be handed the
// whole rectangle. The icon is drawn at its own size on black and on white
// (the two give its colours and its alpha, whatever kind of icon it is),
// and only the part of the rectangle that can show (rcShown) is computed
// from it, each pixel taking the icon's pixel its centre lies on, as the
// stretch of the whole shows it; that part alone is blended onto the DC.
void DrawIconCut(HDC hDC, CKTPImageManagerIcon* pIcon, const RECT& rc, const RECT& rcShown) {
  // A vector icon has no pixels of its own: it is drawn at its nominal size.
  const BOOL bVector = pIcon->GetKind() == CKTPImageManagerIcon::kindVector;
  const int cxIcon = bVector ? pIcon->GetNominalSize().cx : pIcon->GetWidth();
  const int cyIcon = bVector ? pIcon->GetNominalSize().cy : pIcon->GetHeight();
  if (cxIcon <= 0 || cyIcon <= 0 || cxIcon > kMaxCutIconSide || cyIcon > kMaxCutIconSide) return;
  const LONGLONG cx = static_cast<LONGLONG>(rc.right) - rc.left, cy = static_cast<LONGLONG>(rc.bottom) - rc.top;
  const LONGLONG cxShown = static_cast<LONGLONG>(rcShown.right) - rcShown.left;
  const LONGLONG cyShown = static_cast<LONGLONG>(rcShown.bottom) - rcShown.top;
  if (cx <= 0 || cy <= 0 || cxShown <= 0 || cyShown <= 0 || cxShown * cyShown > kMaxCutIconPixels) return;
  CCutIconPixels onBlack(hDC, cxIcon, cyIcon), onWhite(hDC, cxIcon, cyIcon);
  CCutIconPixels shown(hDC, static_cast<int>(cxShown), static_cast<int>(cyShown));
  if (!onBlack.Get() || !onWhite.Get() || !shown.Get()) return;
  const size_t nIconPixels = static_cast<size_t>(cxIcon) * cyIcon;
  std::fill(onBlack.Bits(), onBlack.Bits() + nIconPixels, 0x000000u);
  std::fill(onWhite.Bits(), onWhite.Bits() + nIconPixels, 0xFFFFFFu);
  pIcon->Draw(CDC::FromHandle(onBlack.Get()), CPoint(0, 0), CSize(cxIcon, cyIcon));
  pIcon->Draw(CDC::FromHandle(onWhite.Get()), CPoint(0, 0), CSize(cxIcon, cyIcon));
  ::GdiFlush();
  // Premultiplied: the colour on black is the colour times alpha, and white
  // shows through by one minus alpha.
  std::vector<DWORD> icon(nIconPixels);
  for (size_t i = 0; i < nIconPixels; ++i) {
    const DWORD b = onBlack.Bits()[i], w = onWhite.Bits()[i];
    int nThrough = 0;
    for (int nShift = 0; nShift < 24; nShift += 8)
      nThrough = std::max(nThrough, static_cast<int>((w >> nShift) & 0xFF) - static_cast<int>((b >> nShift) & 0xFF));
    const DWORD a = static_cast<DWORD>(255 - std::clamp(nThrough, 0, 255));
    DWORD dwPixel = a << 24;
    for (int nShift = 0; nShift < 24; nShift += 8) dwPixel |= std::min((b >> nShift) & 0xFF, a) << nShift;
    icon[i] = dwPixel;
  }
  const std::vector<int> columns =
      CutIconSourcePixels(rc.left, cx, cxIcon, rcShown.left, static_cast<int>(cxShown));
  const std::vector<int> rows = CutIconSourcePixels(rc.top, cy, cyIcon, rcShown.top, static_cast<int>(cyShown));
  DWORD* pOut = shown.Bits();
  for (size_t y = 0; y < rows.size(); ++y) {
    const DWORD* pRow = icon.data() + static_cast<size_t>(rows[y]) * cxIcon;
    for (size_t x = 0; x < columns.size(); ++x) *pOut++ = pRow[columns[x]];
  }
  ::GdiFlush();
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::GdiAlphaBlend(hDC, rcShown.left, rcShown.top, static_cast<int>(cxShown), static_cast<int>(cyShown), shown.Get(), 0,
                  0, static_cast<int>(cxShown), static_cast<int>(cyShown), blend);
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
  m_nOriginLimitX = OriginLimit(m_szWindowExt.cx, m_szViewportExt.cx);
  m_nOriginLimitY = OriginLimit(m_szWindowExt.cy, m_szViewportExt.cy);
}

// ---- transforms, origin, quality ------------------------------------------

CKTPMarkupTransformationMatrix* CKTPMarkupDeviceContext::GetTransformationMatrix() { return nullptr; }

void CKTPMarkupDeviceContext::SetTransformationMatrix(CKTPMarkupTransformationMatrix*) {}

// The DC follows the elements' origin as far as kOriginLimit device pixels
// from where the drawing began; the rest stays here and is added to what is
// drawn (Placed), so that nested offsets adding up past the int range draw
// what comes back into view where it belongs.
void CKTPMarkupDeviceContext::OffsetViewport(const POINT& pt) {
  if (!m_hDC) return;
  m_ptOrigin.x += pt.x;
  m_ptOrigin.y += pt.y;
  const LONGLONG x = KTPMarkupBoundOrigin(m_ptOrigin.x, m_nOriginLimitX);
  const LONGLONG y = KTPMarkupBoundOrigin(m_ptOrigin.y, m_nOriginLimitY);
  const LONGLONG dx = x - m_ptApplied.x, dy = y - m_ptApplied.y;
  m_ptApplied = Offset64{x, y};
  if (dx == 0 && dy == 0) return;
  ::OffsetViewportOrgEx(m_hDC, ScaleOffset(m_szViewportExt.cx, dx, m_szWindowExt.cx),
                        ScaleOffset(m_szViewportExt.cy, dy, m_szWindowExt.cy), nullptr);
  // Where a logical unit is a device unit the clip box simply moves the
  // other way; a scaled mapping rounds the offset, and the DC is asked.
  if (m_szWindowExt.cx == m_szViewportExt.cx && m_szWindowExt.cy == m_szViewportExt.cy)
    MoveClipBounds(static_cast<double>(dx), static_cast<double>(dy));
  else
    ForgetClipBounds();
}

int CKTPMarkupDeviceContext::SetSmoothingMode(int, BOOL) { return m_nSmoothingMode; }

CKTPMarkupDedicatedDC* CKTPMarkupDeviceContext::CreateDedicatedDC(const RECT& rc) {
  return new CKTPMarkupDedicatedDC(this, rc);
}

CKTPMarkupDeviceDependentImage* CKTPMarkupDeviceContext::CreateImage(IKTPMarkupDeviceDependentImageSite* pSite) {
  return new CKTPMarkupGdiImage(pSite);
}

// ---- the bounds of what goes to the system -------------------------------------

void CKTPMarkupDeviceContext::ReadClipBoundsNow() {
  double box[4] = {};
  double dScale = 1.0;
  // A clip that cannot be read is taken as all the room the origin has.
  const double dRoom = static_cast<double>(CKTPMarkupSystemBounds::kOriginLimit);
  if (!ReadClipBounds(box, &dScale)) {
    box[0] = box[1] = -dRoom;
    box[2] = box[3] = dRoom;
  }
  m_clipBounds = CKTPMarkupSystemBounds(box[0], box[1], box[2], box[3], dScale);
  m_bClipBounds = TRUE;
}

BOOL CKTPMarkupDeviceContext::ReadClipBounds(double* pBox, double* pScale) {
  *pScale = 1.0;
  RECT rc = {};
  if (!m_hDC || ::GetClipBox(m_hDC, &rc) == ERROR) return FALSE;
  pBox[0] = rc.left;
  pBox[1] = rc.top;
  pBox[2] = rc.right;
  pBox[3] = rc.bottom;
  return TRUE;
}

RECT CKTPMarkupDeviceContext::ClipBoxOfElements() {
  const CKTPMarkupSystemBounds& clip = ClipBounds();
  const double dx = static_cast<double>(ResidualX()), dy = static_cast<double>(ResidualY());
  return RECT{KTPMarkupTruncateToInt(std::floor(clip.Left() - dx)), KTPMarkupTruncateToInt(std::floor(clip.Top() - dy)),
              KTPMarkupTruncateToInt(std::ceil(clip.Right() - dx)),
              KTPMarkupTruncateToInt(std::ceil(clip.Bottom() - dy))};
}

RECT CKTPMarkupDeviceContext::PlacedApart(const RECT& rc) const {
  const LONGLONG dx = ResidualX(), dy = ResidualY();
  return RECT{KTPMarkupSaturateToLong(rc.left + dx), KTPMarkupSaturateToLong(rc.top + dy),
              KTPMarkupSaturateToLong(rc.right + dx), KTPMarkupSaturateToLong(rc.bottom + dy)};
}

const POINT* CKTPMarkupDeviceContext::Placed(const POINT* pPoints, int nCount, std::vector<POINT>* pMoved) const {
  if (!IsPlacedApart() || !pPoints || nCount <= 0) return pPoints;
  const LONGLONG dx = ResidualX(), dy = ResidualY();
  pMoved->resize(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i)
    (*pMoved)[i] = POINT{KTPMarkupSaturateToLong(pPoints[i].x + dx), KTPMarkupSaturateToLong(pPoints[i].y + dy)};
  return pMoved->data();
}

// In doubles: a point far out and a residual as far back land exactly.
const Gdiplus::PointF* CKTPMarkupDeviceContext::Placed(const Gdiplus::PointF* pPoints, int nCount,
                                                       std::vector<Gdiplus::PointF>* pMoved) const {
  if (!IsPlacedApart() || !pPoints || nCount <= 0) return pPoints;
  const double dx = static_cast<double>(ResidualX()), dy = static_cast<double>(ResidualY());
  pMoved->resize(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i)
    (*pMoved)[i] = Gdiplus::PointF(static_cast<Gdiplus::REAL>(pPoints[i].X + dx),
                                   static_cast<Gdiplus::REAL>(pPoints[i].Y + dy));
  return pMoved->data();
}

// ---- shapes ------------------------------------------------------------------

void CKTPMarkupDeviceContext::DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  if (!m_hDC) return;
  rc = Placed(rc);
  const CKTPMarkupSystemBounds& clip = ClipBounds();
  if (!clip.IsWithinReach(rc.left, rc.top, rc.right, rc.bottom)) {
    CKTPMarkupGuardedFigures guard(clip, PenWidthOf(pStroke));
    guard.AddEllipse(rc);
    DrawGuarded(m_hDC, clip, guard, pStroke, pFill);
    return;
  }
  const double shape[] = {static_cast<double>(rc.left), static_cast<double>(rc.top), static_cast<double>(rc.right),
                          static_cast<double>(rc.bottom)};
  CShapeTools tools(m_hDC, clip, pStroke, pFill, shape);
  ::Ellipse(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

// Each band stays inside the rectangle (a frame thicker than its rectangle
// covers the rectangle, and nothing outside it) and goes through
// FillRectangle, which places and cuts it.
void CKTPMarkupDeviceContext::DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness) {
  if (!pBrush || !pThickness) return;
  const LONGLONG cx = static_cast<LONGLONG>(rc.right) - rc.left, cy = static_cast<LONGLONG>(rc.bottom) - rc.top;
  if (pThickness->GetLeft() > 0)
    FillRectangle(RECT{rc.left, rc.top, Inward(rc.left, pThickness->GetLeft(), cx), rc.bottom}, pBrush);
  if (pThickness->GetRight() > 0)
    FillRectangle(RECT{Inward(rc.right, -pThickness->GetRight(), cx), rc.top, rc.right, rc.bottom}, pBrush);
  if (pThickness->GetTop() > 0)
    FillRectangle(RECT{rc.left, rc.top, rc.right, Inward(rc.top, pThickness->GetTop(), cy)}, pBrush);
  if (pThickness->GetBottom() > 0)
    FillRectangle(RECT{rc.left, Inward(rc.bottom, -pThickness->GetBottom(), cy), rc.right, rc.bottom}, pBrush);
}

void CKTPMarkupDeviceContext::FillRectangle(RECT rc, CKTPMarkupBrush* pBrush) {
  if (!pBrush || !m_hDC) return;
  rc = Placed(rc);
  // A solid brush's colour, or a one-stop gradient's: an opaque fill, alpha
  // ignored, of the part of the rectangle that can show.
  auto fillSolid = [this, &rc](COLORREF clr) {
    RECT rcShown;
    if (!ClipBounds().CutRect(rc, &rcShown)) return;
    const COLORREF clrOld = ::SetBkColor(m_hDC, clr & 0xFFFFFF);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rcShown, nullptr, 0, nullptr);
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
    // Computed over the whole rectangle, drawn only where the clip shows it.
    KTPMarkupFillGdiGradient(m_hDC, rc, pGradient, ClipBounds());
  }
}

void CKTPMarkupDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC) return;
  const RECT rcLine = Placed(RECT{x1, y1, x2, y2});
  const POINT line[] = {{rcLine.left, rcLine.top}, {rcLine.right, rcLine.bottom}};
  DrawFigure(m_hDC, ClipBounds(), line, 2, FALSE, pStroke, nullptr, [&] {
    ::MoveToEx(m_hDC, line[0].x, line[0].y, nullptr);
    ::LineTo(m_hDC, line[1].x, line[1].y);
  });
}

// Float points far past the clip box are cut down as floats: converted to
// ints first, a coordinate beyond the int range would stop at its edge and
// bend the visible part of the shape.
void CKTPMarkupDeviceContext::Polyline(const Gdiplus::PointF* pPoints, int nCount,
                                       const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  std::vector<Gdiplus::PointF> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  DrawFigure(m_hDC, ClipBounds(), pPoints, nCount, FALSE, pStroke, nullptr, [&] {
    const std::vector<POINT> points = ToIntPoints(pPoints, nCount);
    ::Polyline(m_hDC, points.data(), nCount);
  });
}

void CKTPMarkupDeviceContext::Polyline(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  std::vector<POINT> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  DrawFigure(m_hDC, ClipBounds(), pPoints, nCount, FALSE, pStroke, nullptr,
             [&] { ::Polyline(m_hDC, pPoints, nCount); });
}

void CKTPMarkupDeviceContext::Polygon(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                                      CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  std::vector<Gdiplus::PointF> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  DrawFigure(m_hDC, ClipBounds(), pPoints, nCount, TRUE, pStroke, pFill, [&] {
    const std::vector<POINT> points = ToIntPoints(pPoints, nCount);
    ::Polygon(m_hDC, points.data(), nCount);
  });
}

void CKTPMarkupDeviceContext::Polygon(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                                      CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPoints || nCount <= 0) return;
  std::vector<POINT> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  DrawFigure(m_hDC, ClipBounds(), pPoints, nCount, TRUE, pStroke, pFill,
             [&] { ::Polygon(m_hDC, pPoints, nCount); });
}

void CKTPMarkupDeviceContext::DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke,
                                       CKTPMarkupBrush* pFill) {
  if (!m_hDC || !pPathData || pPathData->GetCount() < 1) return;
  const BYTE* pTypes = pPathData->GetTypes();
  const int nCount = pPathData->GetCount();
  const MARKUP_POINTF* pPoints = pPathData->GetPoints();
  // MARKUP_POINTF is laid out as GDI+'s PointF.
  std::vector<Gdiplus::PointF> moved;
  pPoints = reinterpret_cast<const MARKUP_POINTF*>(
      Placed(reinterpret_cast<const Gdiplus::PointF*>(pPoints), nCount, &moved));
  auto x = [pPoints](int i) { return KTPMarkupTruncateToInt(pPoints[i].x); };
  auto y = [pPoints](int i) { return KTPMarkupTruncateToInt(pPoints[i].y); };

  const CKTPMarkupSystemBounds& clip = ClipBounds();
  double bounds[4];
  KTPMarkupBoundsOf(reinterpret_cast<const Gdiplus::PointF*>(pPoints), nCount, bounds);
  if (!clip.IsWithinReach(bounds[0], bounds[1], bounds[2], bounds[3])) {
    CKTPMarkupGuardedFigures guard(clip, PenWidthOf(pStroke));
    guard.AddPath(pPoints, pTypes, nCount);
    DrawGuarded(m_hDC, clip, guard, pStroke, pFill);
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

  CShapeTools tools(m_hDC, clip, pStroke, pFill, bounds);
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

// An icon within the bounds' reach is drawn whole, stretched to the
// rectangle; one reaching past it is cut (DrawIconCut); none when nothing of
// it can show.
void CKTPMarkupDeviceContext::DrawIcon(CKTPImageManagerIcon* pIcon, RECT rc) {
  if (!pIcon || !m_hDC) return;
  rc = Placed(rc);
  const CKTPMarkupSystemBounds& clip = ClipBounds();
  RECT rcShown;
  if (!clip.CutRect(rc, &rcShown)) return;
  if (!clip.IsWithinReach(rc.left, rc.top, rc.right, rc.bottom)) {
    DrawIconCut(m_hDC, pIcon, rc, rcShown);
    return;
  }
  pIcon->Draw(CDC::FromHandle(m_hDC), CPoint(rc.left, rc.top),
              CSize(KTPMarkupSaturateToLong(static_cast<LONGLONG>(rc.right) - rc.left),
                    KTPMarkupSaturateToLong(static_cast<LONGLONG>(rc.bottom) - rc.top)));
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

// Narrowing the clip to more than it already shows changes nothing: the
// rectangle is cut to the clip box first (nothing left: the clip empties).
void CKTPMarkupDeviceContext::IntersectClipRect(const RECT& rc) {
  const CKTPMarkupSystemBounds& clip = ClipBounds();
  if (!m_hDC || clip.IsEmpty()) return;
  RECT rcCut;
  clip.CutRect(Placed(rc), &rcCut);
  ::IntersectClipRect(m_hDC, rcCut.left, rcCut.top, rcCut.right, rcCut.bottom);
  ForgetClipBounds();
}

// In the elements' coordinates: what the DC was not moved by is taken off.
void CKTPMarkupDeviceContext::GetClipBox(RECT* pRect) {
  if (!pRect) return;
  *pRect = RECT{};
  if (m_hDC) *pRect = ClipBoxOfElements();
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
  ForgetClipBounds();
  if (region == KTPMarkupNoClipRegion()) {
    if (m_hDC) ::ExtSelectClipRgn(m_hDC, nullptr, RGN_COPY);
    return;
  }
  CKTPMarkupScopedGdiObject owned(static_cast<HRGN>(region));
  if (m_hDC) ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(region), RGN_COPY);
}

// ---- plain GDI -------------------------------------------------------------------

HDC CKTPMarkupDeviceContext::GetDC() { return m_hDC; }

// Plain GDI drawing may have changed the clip.
void CKTPMarkupDeviceContext::ReleaseDC(HDC) { ForgetClipBounds(); }

void CKTPMarkupDeviceContext::Flush() { ::GdiFlush(); }

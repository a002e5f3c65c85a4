#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/markup/context/KTPMarkupWork.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/gdi/KTPMarkupGdiGuard.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/images/KTPMarkupGdiPlusImage.h"
#include "toolkit/markup/render/system/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusPaint.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusPath.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

IMPLEMENT_DYNAMIC(CKTPMarkupGdiPlusDeviceContext, CKTPMarkupDeviceContext)

// A matrix GetTransformationMatrix hands out: the world transform with the
// residual of the offsets folded in, in floats, for render transforms to
// build on; and exactly what it was made from, so that the same matrix set
// back unchanged puts the world transform and the offsets back as they
// were. A residual past 2^24 device pixels does not survive a float, and
// the elements drawn after the one that set it back would land that far
// off where they belong.
class CKTPMarkupGdiPlusPlacedMatrix : public CKTPMarkupGdiPlusTransformationMatrix {
  DECLARE_DYNAMIC(CKTPMarkupGdiPlusPlacedMatrix)

 public:
  CKTPMarkupGdiPlusPlacedMatrix(Gdiplus::GpMatrix* pMatrix, const KTPMarkupGdiPlusFunctions* pFunctions)
      : CKTPMarkupGdiPlusTransformationMatrix(pMatrix, pFunctions) {}

  const CKTPMarkupGdiPlusDeviceContext* pOwner = nullptr;  // NULL: set back as any matrix is
  Gdiplus::REAL handedOut[6] = {};                         // the matrix's elements as handed out
  Gdiplus::REAL world[6] = {};                             // the world transform, no residual in it
  double worldBase[6] = {};
  BOOL bWorldBase = FALSE;
  LONGLONG originX = 0, originY = 0, appliedX = 0, appliedY = 0;
};

IMPLEMENT_DYNAMIC(CKTPMarkupGdiPlusPlacedMatrix, CKTPMarkupGdiPlusTransformationMatrix)

namespace {

struct Preset {
  int nSmoothing;
  int nPixelOffset;
  int nInterpolation;
  int nTextHint;  // -1: AntiAlias with the text flag, SystemDefault without
};

// The rendering presets 0 to 4.
const Preset kPresets[] = {
    {Gdiplus::SmoothingModeAntiAlias, Gdiplus::PixelOffsetModeHighQuality, Gdiplus::InterpolationModeHighQualityBicubic,
     Gdiplus::TextRenderingHintClearTypeGridFit},
    {Gdiplus::SmoothingModeNone, Gdiplus::PixelOffsetModeNone, Gdiplus::InterpolationModeLowQuality,
     Gdiplus::TextRenderingHintSystemDefault},
    {Gdiplus::SmoothingModeHighSpeed, Gdiplus::PixelOffsetModeHighSpeed, Gdiplus::InterpolationModeLowQuality,
     Gdiplus::TextRenderingHintSystemDefault},
    {Gdiplus::SmoothingModeHighQuality, Gdiplus::PixelOffsetModeHighQuality, Gdiplus::InterpolationModeHighQuality, -1},
    {Gdiplus::SmoothingModeAntiAlias, Gdiplus::PixelOffsetModeHighQuality, Gdiplus::InterpolationModeHighQualityBicubic,
     -1},
};

// The most points one stroke call hands GDI+ (see StrokeLines).
constexpr int kStrokePiece = 1024;

// How far (device pixels) a flattened curve may stray from the curve: what
// GDI+ flattens to itself.
constexpr double kFlatness = 0.25;

LONGLONG Clamp64(LONGLONG n, LONGLONG nLow, LONGLONG nHigh) { return std::max(nLow, std::min(n, nHigh)); }

// The integer and float bounds of points, as the reference rectangles of
// brushes and pens.
RECT BoundsOf(const POINT* pPoints, int nCount) {
  RECT rc = {INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
  for (int i = 0; i < nCount; ++i) {
    rc.left = std::min(rc.left, pPoints[i].x);
    rc.top = std::min(rc.top, pPoints[i].y);
    rc.right = std::max(rc.right, pPoints[i].x);
    rc.bottom = std::max(rc.bottom, pPoints[i].y);
  }
  return rc;
}

Gdiplus::RectF BoundsOf(const Gdiplus::PointF* pPoints, int nCount) {
  Gdiplus::REAL minX = pPoints[0].X, minY = pPoints[0].Y, maxX = pPoints[0].X, maxY = pPoints[0].Y;
  for (int i = 1; i < nCount; ++i) {
    minX = std::min(minX, pPoints[i].X);
    minY = std::min(minY, pPoints[i].Y);
    maxX = std::max(maxX, pPoints[i].X);
    maxY = std::max(maxY, pPoints[i].Y);
  }
  return Gdiplus::RectF(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

// ---- construction --------------------------------------------------------------

CKTPMarkupGdiPlusDeviceContext::CKTPMarkupGdiPlusDeviceContext(Gdiplus::GpGraphics* pGraphics, BOOL bExternalGraphics,
                                                               const KTPMarkupGdiPlusFunctions* pFunctions)
    : m_bExternalGraphics(bExternalGraphics), m_pGraphics(pGraphics), m_pFunctions(pFunctions) {
  ApplyPresets();
  Gdiplus::GpStringFormat* pGeneric = nullptr;
  if (m_pFunctions->GdipStringFormatGetGenericTypographic(&pGeneric) == Gdiplus::Ok && pGeneric &&
      m_pFunctions->GdipCloneStringFormat(pGeneric, &m_pStringFormat) == Gdiplus::Ok && m_pStringFormat) {
    INT nFlags = Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsNoWrap |
                 Gdiplus::StringFormatFlagsMeasureTrailingSpaces | Gdiplus::StringFormatFlagsNoFitBlackBox;
    if (KTPIsRightToLeft()) {
      nFlags |= Gdiplus::StringFormatFlagsDirectionRightToLeft;
      m_pFunctions->GdipSetStringFormatAlign(m_pStringFormat, Gdiplus::StringAlignmentFar);
    }
    m_pFunctions->GdipSetStringFormatFlags(m_pStringFormat, nFlags);
  } else {
    m_pStringFormat = nullptr;
  }
}

CKTPMarkupGdiPlusDeviceContext::~CKTPMarkupGdiPlusDeviceContext() {
  if (m_pFont) m_pFunctions->GdipDeleteFont(m_pFont);
  if (m_pTextBrush) m_pFunctions->GdipDeleteBrush(m_pTextBrush);
  if (m_pStringFormat) m_pFunctions->GdipDeleteStringFormat(m_pStringFormat);
  if (m_pGraphics && !m_bExternalGraphics) m_pFunctions->GdipDeleteGraphics(m_pGraphics);
}

CKTPMarkupGdiPlusPaint CKTPMarkupGdiPlusDeviceContext::Paint() const {
  return CKTPMarkupGdiPlusPaint(*m_pFunctions, m_dOpacity);
}

void CKTPMarkupGdiPlusDeviceContext::ApplyPresets() {
  m_measured.clear();
  m_pFunctions->GdipSetSmoothingMode(m_pGraphics, static_cast<Gdiplus::SmoothingMode>(m_nGdiPlusSmoothingMode));
  m_pFunctions->GdipSetPixelOffsetMode(m_pGraphics, static_cast<Gdiplus::PixelOffsetMode>(m_nPixelOffsetMode));
  m_pFunctions->GdipSetInterpolationMode(m_pGraphics, static_cast<Gdiplus::InterpolationMode>(m_nInterpolationMode));
  m_pFunctions->GdipSetTextRenderingHint(m_pGraphics, static_cast<Gdiplus::TextRenderingHint>(m_nTextRenderingHint));
}

// ---- transforms, origin, quality ------------------------------------------------

// The transform the elements are drawn with: the world transform with the
// residual of the offsets still to be added, and where they stand.
CKTPMarkupTransformationMatrix* CKTPMarkupGdiPlusDeviceContext::GetTransformationMatrix() {
  Gdiplus::GpMatrix* pMatrix = nullptr;
  if (m_pFunctions->GdipCreateMatrix(&pMatrix) != Gdiplus::Ok || !pMatrix) return nullptr;
  if (m_pFunctions->GdipGetWorldTransform(m_pGraphics, pMatrix) != Gdiplus::Ok) {
    m_pFunctions->GdipDeleteMatrix(pMatrix);
    return nullptr;
  }
  auto* pPlaced = new CKTPMarkupGdiPlusPlacedMatrix(pMatrix, m_pFunctions);
  const BOOL bWorld = m_pFunctions->GdipGetMatrixElements(pMatrix, pPlaced->world) == Gdiplus::Ok;
  if (IsPlacedApart())
    m_pFunctions->GdipTranslateMatrix(pMatrix, static_cast<Gdiplus::REAL>(ResidualX()),
                                      static_cast<Gdiplus::REAL>(ResidualY()), Gdiplus::MatrixOrderPrepend);
  if (bWorld && m_pFunctions->GdipGetMatrixElements(pMatrix, pPlaced->handedOut) == Gdiplus::Ok) {
    pPlaced->pOwner = this;
    std::copy(std::begin(m_worldBase), std::end(m_worldBase), pPlaced->worldBase);
    pPlaced->bWorldBase = m_bWorldBase;
    pPlaced->originX = m_ptOrigin.x;
    pPlaced->originY = m_ptOrigin.y;
    pPlaced->appliedX = m_ptApplied.x;
    pPlaced->appliedY = m_ptApplied.y;
  }
  return pPlaced;
}

// A matrix set is the whole transform (GetTransformationMatrix's answers
// carry the residual): offsets count afresh from it. One of this object's
// own answers set back as it was handed out puts back exactly where the
// world transform and the offsets stood.
void CKTPMarkupGdiPlusDeviceContext::SetTransformationMatrix(CKTPMarkupTransformationMatrix* pMatrix) {
  m_measured.clear();
  ForgetClipBounds();
  m_dWorldScale = 0.0;
  // Only a GDI+ matrix carries a world transform; the base class's none.
  auto* pGdiPlusMatrix = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusTransformationMatrix, pMatrix);
  if (!pGdiPlusMatrix || !pGdiPlusMatrix->GetMatrix()) return;
  if (PutBackPlacement(pGdiPlusMatrix)) return;
  m_pFunctions->GdipSetWorldTransform(m_pGraphics, pGdiPlusMatrix->GetMatrix());
  m_ptOrigin = m_ptApplied = Offset64{};
  m_bWorldBase = FALSE;
}

BOOL CKTPMarkupGdiPlusDeviceContext::PutBackPlacement(CKTPMarkupGdiPlusTransformationMatrix* pMatrix) {
  const auto* pPlaced = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusPlacedMatrix, pMatrix);
  if (!pPlaced || pPlaced->pOwner != this) return FALSE;
  // A matrix changed since (a transform built on it in place) is set as it is.
  Gdiplus::REAL m[6] = {};
  if (m_pFunctions->GdipGetMatrixElements(pPlaced->GetMatrix(), m) != Gdiplus::Ok ||
      !std::equal(std::begin(m), std::end(m), std::begin(pPlaced->handedOut)))
    return FALSE;
  const Gdiplus::REAL* w = pPlaced->world;
  Gdiplus::GpMatrix* pRawWorld = nullptr;
  if (m_pFunctions->GdipCreateMatrix2(w[0], w[1], w[2], w[3], w[4], w[5], &pRawWorld) != Gdiplus::Ok || !pRawWorld)
    return FALSE;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpMatrix> pWorld(pRawWorld, m_pFunctions->GdipDeleteMatrix);
  m_pFunctions->GdipSetWorldTransform(m_pGraphics, pRawWorld);
  std::copy(std::begin(pPlaced->worldBase), std::end(pPlaced->worldBase), m_worldBase);
  m_bWorldBase = pPlaced->bWorldBase;
  m_ptOrigin = Offset64{pPlaced->originX, pPlaced->originY};
  m_ptApplied = Offset64{pPlaced->appliedX, pPlaced->appliedY};
  return TRUE;
}

// The world transform follows the offsets while they add up to no more than
// the origin limit and its translation stays where floats hold whole pixels
// exactly; past that, it stays where the offsets began and the whole of them
// is added to what is drawn, in doubles, so that what comes back into view
// lands on its pixel. It is set whole from where the offsets began, kept in
// doubles, never added to in floats: offsets there and back leave it as it
// was. The HDC that plain GDI drawing gets follows the offsets as far as the
// limit.
void CKTPMarkupGdiPlusDeviceContext::OffsetViewport(const POINT& pt) {
  m_ptOrigin.x += pt.x;
  m_ptOrigin.y += pt.y;
  const LONGLONG nLimit = CKTPMarkupSystemBounds::kOriginLimit;
  LONGLONG x = KTPMarkupFollowOrigin(m_ptOrigin.x, nLimit), y = KTPMarkupFollowOrigin(m_ptOrigin.y, nLimit);
  if (!m_bWorldBase && (x != 0 || y != 0)) ReadWorldBase();
  const double* m = m_worldBase;
  // Translating first: the offset goes through the transform's own scale.
  double tx = m[4] + m[0] * x + m[2] * y, ty = m[5] + m[1] * x + m[3] * y;
  if (!KTPMarkupIsExactWorldTranslation(tx, ty)) {
    x = y = 0;
    tx = m[4];
    ty = m[5];
  }
  const LONGLONG dx = x - m_ptApplied.x, dy = y - m_ptApplied.y;
  m_ptApplied = Offset64{x, y};
  if (dx != 0 || dy != 0) {
    SetWorldTranslation(tx, ty);
    MoveClipBounds(static_cast<double>(dx), static_cast<double>(dy));
  }
  m_nHdcOriginX += pt.x;
  m_nHdcOriginY += pt.y;
  const LONGLONG xHdc = KTPMarkupBoundOrigin(m_nHdcOriginX, nLimit), yHdc = KTPMarkupBoundOrigin(m_nHdcOriginY, nLimit);
  const LONGLONG dxHdc = xHdc - m_nHdcAppliedX, dyHdc = yHdc - m_nHdcAppliedY;
  m_nHdcAppliedX = xHdc;
  m_nHdcAppliedY = yHdc;
  if (dxHdc == 0 && dyHdc == 0) return;
  HDC hDC = nullptr;
  if (m_pFunctions->GdipGetDC(m_pGraphics, &hDC) != Gdiplus::Ok || !hDC) return;
  ::OffsetViewportOrgEx(hDC, static_cast<int>(dxHdc), static_cast<int>(dyHdc), nullptr);
  m_pFunctions->GdipReleaseDC(m_pGraphics, hDC);
}

// The world transform is where the offsets begin: read while none of them
// is applied.
void CKTPMarkupGdiPlusDeviceContext::ReadWorldBase() {
  m_bWorldBase = TRUE;
  const double identity[] = {1, 0, 0, 1, 0, 0};
  std::copy(std::begin(identity), std::end(identity), m_worldBase);
  Gdiplus::GpMatrix* pRawMatrix = nullptr;
  if (m_pFunctions->GdipCreateMatrix(&pRawMatrix) != Gdiplus::Ok || !pRawMatrix) return;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpMatrix> pMatrix(pRawMatrix, m_pFunctions->GdipDeleteMatrix);
  Gdiplus::REAL m[6] = {};
  if (m_pFunctions->GdipGetWorldTransform(m_pGraphics, pRawMatrix) != Gdiplus::Ok ||
      m_pFunctions->GdipGetMatrixElements(pRawMatrix, m) != Gdiplus::Ok)
    return;
  std::copy(std::begin(m), std::end(m), m_worldBase);
}

void CKTPMarkupGdiPlusDeviceContext::SetWorldTranslation(double dx, double dy) {
  const double* m = m_worldBase;
  Gdiplus::GpMatrix* pRawMatrix = nullptr;
  if (m_pFunctions->GdipCreateMatrix2(static_cast<Gdiplus::REAL>(m[0]), static_cast<Gdiplus::REAL>(m[1]),
                                      static_cast<Gdiplus::REAL>(m[2]), static_cast<Gdiplus::REAL>(m[3]),
                                      static_cast<Gdiplus::REAL>(dx), static_cast<Gdiplus::REAL>(dy),
                                      &pRawMatrix) != Gdiplus::Ok ||
      !pRawMatrix)
    return;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpMatrix> pMatrix(pRawMatrix, m_pFunctions->GdipDeleteMatrix);
  m_pFunctions->GdipSetWorldTransform(m_pGraphics, pRawMatrix);
}

int CKTPMarkupGdiPlusDeviceContext::SetSmoothingMode(int nMode, BOOL bTextAntiAlias) {
  const int nPrevious = m_nSmoothingMode;
  if (nMode < 0 || nMode >= static_cast<int>(std::size(kPresets)) || nMode == nPrevious) return nPrevious;
  const Preset& preset = kPresets[nMode];
  m_nSmoothingMode = nMode;
  m_nGdiPlusSmoothingMode = preset.nSmoothing;
  m_nPixelOffsetMode = preset.nPixelOffset;
  m_nInterpolationMode = preset.nInterpolation;
  m_nTextRenderingHint = preset.nTextHint >= 0 ? preset.nTextHint
                         : bTextAntiAlias      ? Gdiplus::TextRenderingHintAntiAlias
                                               : Gdiplus::TextRenderingHintSystemDefault;
  ApplyPresets();
  return nPrevious;
}

// Asked of GDI+ once per world transform: every stroke and path reads it.
double CKTPMarkupGdiPlusDeviceContext::WorldScale() {
  if (m_dWorldScale > 0.0) return m_dWorldScale;
  m_dWorldScale = 1.0;
  // The longer of the two unit vectors the world transform maps x and y to.
  Gdiplus::GpMatrix* pRawMatrix = nullptr;
  if (m_pFunctions->GdipCreateMatrix(&pRawMatrix) != Gdiplus::Ok || !pRawMatrix) return m_dWorldScale;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpMatrix> pMatrix(pRawMatrix, m_pFunctions->GdipDeleteMatrix);
  Gdiplus::REAL m[6] = {};
  if (m_pFunctions->GdipGetWorldTransform(m_pGraphics, pRawMatrix) != Gdiplus::Ok ||
      m_pFunctions->GdipGetMatrixElements(pRawMatrix, m) != Gdiplus::Ok)
    return m_dWorldScale;
  // Any finite scale a transform takes: the reach, the margin and the pen's
  // spread are device pixels only when counted with the scale in force.
  const double dScale = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
  m_dWorldScale = dScale > 0.0 && std::isfinite(dScale) ? dScale : 1.0;
  return m_dWorldScale;
}

// The visible clip in world units, the clip box every coordinate handed to
// GDI+ is bounded by, in device pixels as the world transform enlarges them.
BOOL CKTPMarkupGdiPlusDeviceContext::ReadClipBounds(double* pBox, double* pScale) {
  *pScale = WorldScale();
  Gdiplus::RectF bounds;
  if (m_pFunctions->GdipGetVisibleClipBounds(m_pGraphics, &bounds) != Gdiplus::Ok) return FALSE;
  pBox[0] = bounds.X;
  pBox[1] = bounds.Y;
  pBox[2] = static_cast<double>(bounds.X) + bounds.Width;
  pBox[3] = static_cast<double>(bounds.Y) + bounds.Height;
  return TRUE;
}

double CKTPMarkupGdiPlusDeviceContext::PenWidth(const CKTPMarkupStrokeStyle* pStroke, double dLeft, double dTop,
                                                double dRight, double dBottom) {
  if (!CKTPMarkupStrokeStyle::IsVisible(pStroke)) return 0.0;
  return Bounds().PenWidth(pStroke->nThickness, dLeft, dTop, dRight, dBottom, CKTPMarkupSystemBounds::Ends::any);
}

void CKTPMarkupGdiPlusDeviceContext::SetPixelOffsetForPart(int nMode) {
  m_pFunctions->GdipSetPixelOffsetMode(m_pGraphics, static_cast<Gdiplus::PixelOffsetMode>(nMode));
}

CKTPMarkupDedicatedDC* CKTPMarkupGdiPlusDeviceContext::CreateDedicatedDC(const RECT& rc) {
  if (DrawsStraightOnTarget()) return new TargetDC(this, rc);
  return new DedicatedDC(this, rc);
}

CKTPMarkupDeviceDependentImage* CKTPMarkupGdiPlusDeviceContext::CreateImage(IKTPMarkupDeviceDependentImageSite* pSite) {
  return new CKTPMarkupGdiPlusImage(pSite);
}

// ---- rectangles -------------------------------------------------------------------

BOOL CKTPMarkupGdiPlusDeviceContext::FillableRect(const RECT& rc, Gdiplus::Rect* pOut) {
  RECT rcShown;
  if (rc.right <= rc.left || rc.bottom <= rc.top || !Bounds().CutRect(rc, &rcShown)) return FALSE;
  *pOut = Gdiplus::Rect(rcShown.left, rcShown.top, rcShown.right - rcShown.left, rcShown.bottom - rcShown.top);
  return TRUE;
}

// Where a unit is more than a pixel, a far rectangle cut to whole units
// reaches as many pixels past the clip as a unit makes: its cut goes to
// GDI+ in floats.
void CKTPMarkupGdiPlusDeviceContext::FillRect(const RECT& rc, Gdiplus::GpBrush* pBrush) {
  if (!pBrush) return;
  double cut[4];
  if (WorldScale() > 1.0 && CutApart(rc, cut)) {
    if (cut[2] > 0.0)
      m_pFunctions->GdipFillRectangle(m_pGraphics, pBrush, static_cast<Gdiplus::REAL>(cut[0]),
                                      static_cast<Gdiplus::REAL>(cut[1]), static_cast<Gdiplus::REAL>(cut[2]),
                                      static_cast<Gdiplus::REAL>(cut[3]));
    return;
  }
  Gdiplus::Rect fill;
  if (FillableRect(rc, &fill))
    m_pFunctions->GdipFillRectangleI(m_pGraphics, pBrush, fill.X, fill.Y, fill.Width, fill.Height);
}

BOOL CKTPMarkupGdiPlusDeviceContext::CutApart(const RECT& rc, double* pCut) {
  const CKTPMarkupSystemBounds& clip = Bounds();
  const double l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  if (!clip.CutRect(l, t, r, b, pCut)) {
    // Nothing shows: an empty rectangle at the clip box's corner.
    pCut[0] = clip.Left();
    pCut[1] = clip.Top();
    pCut[2] = pCut[3] = 0.0;
    return TRUE;
  }
  return pCut[0] != l || pCut[1] != t || pCut[0] + pCut[2] != r || pCut[1] + pCut[3] != b;
}

void CKTPMarkupGdiPlusDeviceContext::FillRectangle(RECT rc, CKTPMarkupBrush* pBrush) {
  if (!pBrush) return;
  rc = Placed(rc);
  CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pFill = Paint().CreateBrush(pBrush, rc);
  FillRect(rc, pFill.Get());
}

void CKTPMarkupGdiPlusDeviceContext::DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness) {
  if (!pBrush || !pThickness || rc.right <= rc.left || rc.bottom <= rc.top) return;
  rc = Placed(rc);
  CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pFill = Paint().CreateBrush(pBrush, rc);
  if (!pFill) return;
  // In 64 bits, each band kept inside the rectangle.
  const LONGLONG l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const LONGLONG tl = Clamp64(pThickness->GetLeft(), 0, r - l);
  const LONGLONG tr = Clamp64(pThickness->GetRight(), 0, r - l);
  const LONGLONG tt = Clamp64(pThickness->GetTop(), 0, b - t);
  const LONGLONG tb = Clamp64(pThickness->GetBottom(), 0, b - t);
  const LONGLONG xInner = l + tl;
  const LONGLONG xRight = std::max(r - tr, xInner);
  const LONGLONG yInner = t + tt;
  const LONGLONG yBottom = std::max(b - tb, yInner);
  auto band = [&](LONGLONG bl, LONGLONG bt, LONGLONG br, LONGLONG bb) {
    if (br > bl && bb > bt)
      FillRect(RECT{static_cast<LONG>(bl), static_cast<LONG>(bt), static_cast<LONG>(br), static_cast<LONG>(bb)},
               pFill.Get());
  };
  band(l, t, xInner, b);
  band(xRight, t, r, b);
  band(xInner, t, xRight, yInner);
  band(xInner, yBottom, xRight, b);
}

// ---- lines and shapes ---------------------------------------------------------------

void CKTPMarkupGdiPlusDeviceContext::StrokeLines(Gdiplus::GpPen* pPen, const Gdiplus::PointF* pPoints, int nCount,
                                                 BOOL bClosed, double dPenWidth) {
  // A pen of a device pixel or less is drawn as a hairline, never widened.
  if (nCount <= kStrokePiece || dPenWidth * WorldScale() <= 1.0) {
    if (bClosed)
      m_pFunctions->GdipDrawPolygon(m_pGraphics, pPen, pPoints, nCount);
    else
      m_pFunctions->GdipDrawLines(m_pGraphics, pPen, pPoints, nCount);
    return;
  }
  Gdiplus::DashStyle style = Gdiplus::DashStyleSolid;
  const BOOL bDashed =
      m_pFunctions->GdipGetPenDashStyle(pPen, &style) == Gdiplus::Ok && style != Gdiplus::DashStyleSolid;
  double dWalked = 0.0;
  auto piece = [&](const Gdiplus::PointF* pPiece, int nPiece) {
    if (bDashed) m_pFunctions->GdipSetPenDashOffset(pPen, static_cast<Gdiplus::REAL>(dWalked / dPenWidth));
    m_pFunctions->GdipDrawLines(m_pGraphics, pPen, pPiece, nPiece);
    if (bDashed) dWalked += KTPMarkupGdiPlusFigureLength(pPiece, nPiece, FALSE);
  };
  for (int nStart = 0; nStart < nCount - 1; nStart += kStrokePiece - 1)
    piece(pPoints + nStart, std::min(kStrokePiece, nCount - nStart));
  if (bClosed) {
    const Gdiplus::PointF closing[] = {pPoints[nCount - 1], pPoints[0]};
    piece(closing, 2);
  }
  if (bDashed) m_pFunctions->GdipSetPenDashOffset(pPen, 0.0f);
}

void CKTPMarkupGdiPlusDeviceContext::StrokeFlatPath(Gdiplus::GpPen* pPen, Gdiplus::GpPath* pPath,
                                                    const Gdiplus::PointF* pPoints, const BYTE* pTypes, int nCount,
                                                    double dPenWidth) {
  if (nCount <= kStrokePiece || dPenWidth * WorldScale() <= 1.0) {
    m_pFunctions->GdipDrawPath(m_pGraphics, pPen, pPath);
    return;
  }
  for (int nStart = 0; nStart < nCount;) {
    int nEnd = nStart + 1;
    while (nEnd < nCount && (pTypes[nEnd] & ktpMarkupPathPointTypeMask) != ktpMarkupPathPointStart) ++nEnd;
    const BOOL bClosed = (pTypes[nEnd - 1] & ktpMarkupPathPointCloseSubpath) != 0;
    if (nEnd - nStart >= 2) StrokeLines(pPen, pPoints + nStart, nEnd - nStart, bClosed, dPenWidth);
    nStart = nEnd;
  }
}

// The shape's box is measured against the clip box kept in world units: no
// call to GDI+ for a shape near it, and a shape near the element's origin
// is far when the origin is.
template <class AddFigures, class MakeBrush, class MakePen>
BOOL CKTPMarkupGdiPlusDeviceContext::DrawFarShape(const double* pBounds, const CKTPMarkupStrokeStyle* pStroke,
                                                  int nStrokeOffsetMode, AddFigures addFigures, MakeBrush makeBrush,
                                                  MakePen makePen) {
  const CKTPMarkupSystemBounds& clip = Bounds();
  // NaN fails every comparison, so a point that is no number counts as far.
  if (clip.IsWithinReach(pBounds[0], pBounds[1], pBounds[2], pBounds[3])) return FALSE;
  CKTPMarkupGuardedFigures guard(clip, CKTPMarkupStrokeStyle::IsVisible(pStroke) ? pStroke->nThickness : 0);
  addFigures(guard);
  const CKTPMarkupGuardBox& box = guard.GetBox();
  const double guarded[] = {box.left, box.top, box.right, box.bottom};
  std::vector<Gdiplus::PointF> points;
  std::vector<BYTE> types;
  auto draw = [&](auto&& paint) {
    if (points.empty()) return;
    Gdiplus::GpPath* pRawPath = nullptr;
    if (m_pFunctions->GdipCreatePath2(points.data(), types.data(), static_cast<INT>(points.size()),
                                      Gdiplus::FillModeAlternate, &pRawPath) != Gdiplus::Ok)
      return;
    CKTPMarkupGdiPlusPtr<Gdiplus::GpPath> pPath(pRawPath, m_pFunctions->GdipDeletePath);
    paint(pRawPath);
  };
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pBrush = makeBrush()) {
    guard.GetFillPath(&points, &types);
    draw([&](Gdiplus::GpPath* pPath) {
      SetPixelOffsetForPart(m_nPixelOffsetMode);
      m_pFunctions->GdipFillPath(m_pGraphics, pBrush.Get(), pPath);
    });
  }
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pPen = makePen(guarded)) {
    guard.GetStrokePath(&points, &types);
    draw([&](Gdiplus::GpPath* pPath) {
      SetPixelOffsetForPart(nStrokeOffsetMode);
      m_pFunctions->GdipDrawPath(m_pGraphics, pPen.Get(), pPath);
      SetPixelOffsetForPart(m_nPixelOffsetMode);
    });
  }
  return TRUE;
}

namespace {
CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> NoBrush() { return {}; }

std::vector<Gdiplus::PointF> ToFloatPoints(const POINT* pPoints, int nCount) {
  std::vector<Gdiplus::PointF> points(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i)
    points[i] = Gdiplus::PointF(static_cast<Gdiplus::REAL>(pPoints[i].x), static_cast<Gdiplus::REAL>(pPoints[i].y));
  return points;
}
}  // namespace

// Each shape below makes its pen for the box of what it strokes (pShape:
// left, top, right, bottom), no wider than can paint more of the clip box.
void CKTPMarkupGdiPlusDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke) {
  if (!CKTPMarkupStrokeStyle::IsVisible(pStroke)) return;
  const RECT rcReference = Placed(RECT{x1, y1, x2, y2});
  const POINT line[] = {{rcReference.left, rcReference.top}, {rcReference.right, rcReference.bottom}};
  const double dLength = KTPMarkupGdiPlusFigureLength(line, 2, FALSE);
  auto makePen = [&](const double* pShape) {
    return Paint().CreatePen(pStroke, rcReference, dLength, PenWidth(pStroke, pShape[0], pShape[1], pShape[2], pShape[3]));
  };
  double bounds[4];
  KTPMarkupBoundsOf(line, 2, bounds);
  if (DrawFarShape(bounds, pStroke, m_nPixelOffsetMode,
                   [&](CKTPMarkupGuardedFigures& guard) { guard.AddPolygon(line, 2, FALSE); }, NoBrush, makePen))
    return;
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pPen = makePen(bounds))
    m_pFunctions->GdipDrawLineI(m_pGraphics, pPen.Get(), line[0].x, line[0].y, line[1].x, line[1].y);
}

void CKTPMarkupGdiPlusDeviceContext::Polyline(const Gdiplus::PointF* pPoints, int nCount,
                                              const CKTPMarkupStrokeStyle* pStroke) {
  if (!pPoints || nCount <= 0 || !CKTPMarkupStrokeStyle::IsVisible(pStroke)) return;
  std::vector<Gdiplus::PointF> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  const Gdiplus::RectF rcReference = BoundsOf(pPoints, nCount);
  const double dLength = KTPMarkupGdiPlusFigureLength(pPoints, nCount, FALSE);
  double dPenWidth = 0.0;
  auto makePen = [&](const double* pShape) {
    dPenWidth = PenWidth(pStroke, pShape[0], pShape[1], pShape[2], pShape[3]);
    return Paint().CreatePen(pStroke, rcReference, dLength, dPenWidth);
  };
  double bounds[4];
  KTPMarkupBoundsOf(pPoints, nCount, bounds);
  if (DrawFarShape(bounds, pStroke, m_nPixelOffsetMode,
                   [&](CKTPMarkupGuardedFigures& guard) { guard.AddPolygon(pPoints, nCount, FALSE); }, NoBrush,
                   makePen))
    return;
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pPen = makePen(bounds))
    StrokeLines(pPen.Get(), pPoints, nCount, FALSE, dPenWidth);
}

void CKTPMarkupGdiPlusDeviceContext::Polyline(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke) {
  if (!pPoints || nCount <= 0 || !CKTPMarkupStrokeStyle::IsVisible(pStroke)) return;
  std::vector<POINT> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  const RECT rcReference = BoundsOf(pPoints, nCount);
  const double dLength = KTPMarkupGdiPlusFigureLength(pPoints, nCount, FALSE);
  double dPenWidth = 0.0;
  auto makePen = [&](const double* pShape) {
    dPenWidth = PenWidth(pStroke, pShape[0], pShape[1], pShape[2], pShape[3]);
    return Paint().CreatePen(pStroke, rcReference, dLength, dPenWidth);
  };
  double bounds[4];
  KTPMarkupBoundsOf(pPoints, nCount, bounds);
  if (DrawFarShape(bounds, pStroke, m_nPixelOffsetMode,
                   [&](CKTPMarkupGuardedFigures& guard) { guard.AddPolygon(pPoints, nCount, FALSE); }, NoBrush,
                   makePen))
    return;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pPen = makePen(bounds);
  if (!pPen) return;
  if (nCount > kStrokePiece) {
    const std::vector<Gdiplus::PointF> points = ToFloatPoints(pPoints, nCount);
    StrokeLines(pPen.Get(), points.data(), nCount, FALSE, dPenWidth);
    return;
  }
  // POINT and GDI+'s Point are both two ints.
  m_pFunctions->GdipDrawLinesI(m_pGraphics, pPen.Get(), reinterpret_cast<const Gdiplus::GpPoint*>(pPoints), nCount);
}

// Fills with the preset's pixel offset; outlines of odd width on the
// default offset, which puts them on whole pixels, even ones on the
// preset's. The preset's offset is in force again afterwards.
template <class TPoint, class TReference, class Fill, class Draw>
void CKTPMarkupGdiPlusDeviceContext::DrawPolygon(const TPoint* pPoints, int nCount, const TReference& rcReference,
                                                 const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill,
                                                 Fill fill, Draw draw) {
  const BOOL bStroke = CKTPMarkupStrokeStyle::IsVisible(pStroke);
  const int nStrokeOffset = bStroke && pStroke->nThickness % 2 ? Gdiplus::PixelOffsetModeDefault : m_nPixelOffsetMode;
  const double dLength = KTPMarkupGdiPlusFigureLength(pPoints, nCount, TRUE);
  double dPenWidth = 0.0;
  auto makeBrush = [&] {
    return pFill ? Paint().CreateBrush(pFill, rcReference) : CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush>();
  };
  auto makePen = [&](const double* pShape) {
    if (!bStroke) return CKTPMarkupGdiPlusPtr<Gdiplus::GpPen>();
    dPenWidth = PenWidth(pStroke, pShape[0], pShape[1], pShape[2], pShape[3]);
    return Paint().CreatePen(pStroke, rcReference, dLength, dPenWidth);
  };
  double bounds[4];
  KTPMarkupBoundsOf(pPoints, nCount, bounds);
  if (DrawFarShape(bounds, pStroke, nStrokeOffset,
                   [&](CKTPMarkupGuardedFigures& guard) { guard.AddPolygon(pPoints, nCount, TRUE); }, makeBrush,
                   makePen))
    return;
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pBrush = makeBrush()) {
    SetPixelOffsetForPart(m_nPixelOffsetMode);
    fill(pBrush.Get());
  }
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pPen = makePen(bounds)) {
    SetPixelOffsetForPart(nStrokeOffset);
    draw(pPen.Get(), dPenWidth);
    SetPixelOffsetForPart(m_nPixelOffsetMode);
  }
}

void CKTPMarkupGdiPlusDeviceContext::Polygon(const Gdiplus::PointF* pPoints, int nCount,
                                             const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  if (!pPoints || nCount <= 0) return;
  std::vector<Gdiplus::PointF> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  DrawPolygon(
      pPoints, nCount, BoundsOf(pPoints, nCount), pStroke, pFill,
      [&](Gdiplus::GpBrush* pBrush) {
        m_pFunctions->GdipFillPolygon(m_pGraphics, pBrush, pPoints, nCount, Gdiplus::FillModeAlternate);
      },
      [&](Gdiplus::GpPen* pPen, double dPenWidth) { StrokeLines(pPen, pPoints, nCount, TRUE, dPenWidth); });
}

void CKTPMarkupGdiPlusDeviceContext::Polygon(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                                             CKTPMarkupBrush* pFill) {
  if (!pPoints || nCount <= 0) return;
  std::vector<POINT> moved;
  pPoints = Placed(pPoints, nCount, &moved);
  const auto* pGpPoints = reinterpret_cast<const Gdiplus::GpPoint*>(pPoints);
  DrawPolygon(
      pPoints, nCount, BoundsOf(pPoints, nCount), pStroke, pFill,
      [&](Gdiplus::GpBrush* pBrush) {
        m_pFunctions->GdipFillPolygonI(m_pGraphics, pBrush, pGpPoints, nCount, Gdiplus::FillModeAlternate);
      },
      [&](Gdiplus::GpPen* pPen, double dPenWidth) {
        if (nCount <= kStrokePiece) {
          m_pFunctions->GdipDrawPolygonI(m_pGraphics, pPen, pGpPoints, nCount);
          return;
        }
        const std::vector<Gdiplus::PointF> points = ToFloatPoints(pPoints, nCount);
        StrokeLines(pPen, points.data(), nCount, TRUE, dPenWidth);
      });
}

void CKTPMarkupGdiPlusDeviceContext::DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke,
                                              CKTPMarkupBrush* pFill) {
  if (!pPathData || pPathData->GetCount() < 1) return;
  const BOOL bStroke = CKTPMarkupStrokeStyle::IsVisible(pStroke);
  if (!pFill && !bStroke) return;
  // MARKUP_POINTF is laid out as GDI+'s PointF.
  const BYTE* pTypes = pPathData->GetTypes();
  int nCount = pPathData->GetCount();
  std::vector<Gdiplus::PointF> moved;
  const Gdiplus::PointF* pPoints =
      Placed(reinterpret_cast<const Gdiplus::PointF*>(pPathData->GetPoints()), nCount, &moved);
  const auto* pPathPoints = reinterpret_cast<const MARKUP_POINTF*>(pPoints);
  const RECT rcReference = Placed(pPathData->GetBounds());
  const int nOwnMode = pPathData->GetPixelOffsetMode();
  const int nStrokeOffset = nOwnMode ? nOwnMode : m_nPixelOffsetMode;
  // Every point of the path, in order, walks at least the figure's length
  // (control points included), and closing can add at most as much again.
  const double dLength = 2.0 * KTPMarkupGdiPlusFigureLength(pPoints, nCount, TRUE);
  double dPenWidth = 0.0;
  auto makeBrush = [&] {
    return pFill ? Paint().CreateBrush(pFill, rcReference) : CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush>();
  };
  auto makePen = [&](const double* pShape) {
    if (!bStroke) return CKTPMarkupGdiPlusPtr<Gdiplus::GpPen>();
    dPenWidth = PenWidth(pStroke, pShape[0], pShape[1], pShape[2], pShape[3]);
    return Paint().CreatePen(pStroke, rcReference, dLength, dPenWidth);
  };
  double bounds[4];
  KTPMarkupBoundsOf(pPoints, nCount, bounds);
  if (DrawFarShape(bounds, pStroke, nStrokeOffset,
                   [&](CKTPMarkupGuardedFigures& guard) { guard.AddPath(pPathPoints, pTypes, nCount); },
                   makeBrush, makePen))
    return;

  std::vector<Gdiplus::PointF> flatPoints;
  std::vector<BYTE> flatTypes;
  if (KTPMarkupFlattenPathForGdiPlus(pPathPoints, pTypes, nCount, kFlatness / WorldScale(), &flatPoints,
                                     &flatTypes)) {
    if (flatPoints.empty()) return;
    pPoints = flatPoints.data();
    pTypes = flatTypes.data();
    nCount = static_cast<int>(flatPoints.size());
  }
  Gdiplus::GpPath* pRawPath = nullptr;
  if (m_pFunctions->GdipCreatePath2(pPoints, pTypes, nCount, Gdiplus::FillModeAlternate, &pRawPath) != Gdiplus::Ok ||
      !pRawPath)
    return;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpPath> pPath(pRawPath, m_pFunctions->GdipDeletePath);
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pBrush = makeBrush()) {
    SetPixelOffsetForPart(m_nPixelOffsetMode);
    m_pFunctions->GdipFillPath(m_pGraphics, pBrush.Get(), pRawPath);
  }
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pPen = makePen(bounds)) {
    SetPixelOffsetForPart(nStrokeOffset);
    StrokeFlatPath(pPen.Get(), pRawPath, pPoints, pTypes, nCount, dPenWidth);
    SetPixelOffsetForPart(m_nPixelOffsetMode);
  }
}

void CKTPMarkupGdiPlusDeviceContext::DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  rc = Placed(rc);
  const int t = CKTPMarkupStrokeStyle::IsVisible(pStroke) && pStroke->nThickness >= 1 ? pStroke->nThickness : 0;
  const double dHalf = t / 2.0;
  const double dWidth = static_cast<double>(rc.right) - rc.left, dHeight = static_cast<double>(rc.bottom) - rc.top;
  // The ellipse's box bounds its length (its perimeter is shorter).
  const double dLength = 2.0 * (std::fabs(dWidth) + std::fabs(dHeight));
  auto makeBrush = [&] { return pFill ? Paint().CreateBrush(pFill, rc) : CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush>(); };
  auto makePen = [&](const double* pShape) {
    return t > 0 ? Paint().CreatePen(pStroke, rc, dLength, PenWidth(pStroke, pShape[0], pShape[1], pShape[2], pShape[3]))
                 : CKTPMarkupGdiPlusPtr<Gdiplus::GpPen>();
  };
  // A pen wider than the box turns the outline's box inside out, and Wine's
  // GDI+ dies on such an ellipse once the pen is some 100,000 pixels wide,
  // and on any ellipse tens of thousands of pixels across: the outline goes
  // the cut-down way, as a far shape's does (a left edge that is no number
  // counts as far).
  const bool bInsideOut = dWidth < t || dHeight < t;
  const bool bTooWide =
      std::max(std::fabs(dWidth), std::fabs(dHeight)) * WorldScale() > CKTPMarkupSystemBounds::kWidestEllipse;
  const double bounds[] = {bInsideOut || bTooWide ? std::numeric_limits<double>::quiet_NaN() : std::min(rc.left, rc.right),
                           static_cast<double>(std::min(rc.top, rc.bottom)),
                           static_cast<double>(std::max(rc.left, rc.right)),
                           static_cast<double>(std::max(rc.top, rc.bottom))};
  if (DrawFarShape(bounds, pStroke, m_nPixelOffsetMode,
                   [&](CKTPMarkupGuardedFigures& guard) {
                     // The outline runs through the middle of the pen, as
                     // GdipDrawEllipse is given it below.
                     guard.AddEllipse(rc.left + dHalf, rc.top + dHalf, rc.right - dHalf, rc.bottom - dHalf);
                   },
                   makeBrush, makePen))
    return;
  const Gdiplus::REAL x = static_cast<Gdiplus::REAL>(rc.left + dHalf), y = static_cast<Gdiplus::REAL>(rc.top + dHalf);
  const Gdiplus::REAL cx = static_cast<Gdiplus::REAL>(dWidth - t), cy = static_cast<Gdiplus::REAL>(dHeight - t);
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> pBrush = makeBrush())
    m_pFunctions->GdipFillEllipse(m_pGraphics, pBrush.Get(), x, y, cx, cy);
  if (CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> pPen = makePen(bounds))
    m_pFunctions->GdipDrawEllipse(m_pGraphics, pPen.Get(), x, y, cx, cy);
}

// ---- clip ---------------------------------------------------------------------------------

namespace {
// A saved clip: the region and what this back end knew of its shape.
struct CGdiPlusSavedClip {
  Gdiplus::GpRegion* pRegion;
  int nShape;
};
}  // namespace

BOOL CKTPMarkupGdiPlusDeviceContext::MovesByWholePixels() {
  Gdiplus::GpMatrix* pMatrix = nullptr;
  if (m_pFunctions->GdipCreateMatrix(&pMatrix) != Gdiplus::Ok || !pMatrix) return FALSE;
  Gdiplus::REAL m[6] = {};
  const BOOL bMoves = m_pFunctions->GdipGetWorldTransform(m_pGraphics, pMatrix) == Gdiplus::Ok &&
                      m_pFunctions->GdipGetMatrixElements(pMatrix, m) == Gdiplus::Ok && m[0] == 1 && m[1] == 0 &&
                      m[2] == 0 && m[3] == 1 && m[4] == std::floor(m[4]) && m[5] == std::floor(m[5]);
  m_pFunctions->GdipDeleteMatrix(pMatrix);
  return bMoves;
}

BOOL CKTPMarkupGdiPlusDeviceContext::DrawsStraightOnTarget() {
  if (m_nClipShape == kClipOther || IsPlacedApart()) return FALSE;
  if (m_nHdcOriginX != m_nHdcAppliedX || m_nHdcOriginY != m_nHdcAppliedY) return FALSE;
  if (m_nHdcAppliedX != m_ptApplied.x || m_nHdcAppliedY != m_ptApplied.y) return FALSE;
  Gdiplus::GpMatrix* pRawMatrix = nullptr;
  if (m_pFunctions->GdipCreateMatrix(&pRawMatrix) != Gdiplus::Ok || !pRawMatrix) return FALSE;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpMatrix> pMatrix(pRawMatrix, m_pFunctions->GdipDeleteMatrix);
  Gdiplus::REAL m[6] = {};
  return m_pFunctions->GdipGetWorldTransform(m_pGraphics, pRawMatrix) == Gdiplus::Ok &&
         m_pFunctions->GdipGetMatrixElements(pRawMatrix, m) == Gdiplus::Ok && m[0] == 1 && m[1] == 0 && m[2] == 0 &&
         m[3] == 1 && static_cast<double>(m[4]) == static_cast<double>(m_ptApplied.x) &&
         static_cast<double>(m[5]) == static_cast<double>(m_ptApplied.y);
}

// Narrowing the clip to more than it already shows changes nothing: the
// rectangle is cut to the clip box first (nothing left: the clip empties).
void CKTPMarkupGdiPlusDeviceContext::IntersectClipRect(const RECT& rc) {
  const CKTPMarkupSystemBounds& clip = Bounds();
  if (clip.IsEmpty()) return;
  RECT rcCut;
  clip.CutRect(Placed(rc), &rcCut);
  if (m_nClipShape != kClipOther && MovesByWholePixels()) {
    // World and device differ by whole pixels: the clip's bounds in world
    // coordinates are the rectangle itself, and the intersection is exact.
    LONGLONG l = rcCut.left, t = rcCut.top, r = rcCut.right, b = rcCut.bottom;
    Gdiplus::Rect bounds;
    BOOL bKnown = TRUE;
    if (m_nClipShape == kClipRectangle) {
      bKnown = m_pFunctions->GdipGetClipBoundsI(m_pGraphics, &bounds) == Gdiplus::Ok;
      l = std::max<LONGLONG>(l, bounds.X);
      t = std::max<LONGLONG>(t, bounds.Y);
      r = std::max(l, std::min<LONGLONG>(r, static_cast<LONGLONG>(bounds.X) + bounds.Width));
      b = std::max(t, std::min<LONGLONG>(b, static_cast<LONGLONG>(bounds.Y) + bounds.Height));
    }
    if (bKnown) {
      m_pFunctions->GdipSetClipRectI(m_pGraphics, static_cast<INT>(l), static_cast<INT>(t),
                                     static_cast<INT>(Clamp64(r - l, 0, INT_MAX)),
                                     static_cast<INT>(Clamp64(b - t, 0, INT_MAX)), Gdiplus::CombineModeReplace);
      m_nClipShape = kClipRectangle;
      ForgetClipBounds();
      return;
    }
  }
  m_nClipShape = kClipOther;
  if (KTPMARKUPWORK* pWork = GetWork()) ++pWork->nCombinedClips;
  double cut[4];
  if (WorldScale() > 1.0 && CutApart(Placed(rc), cut))
    m_pFunctions->GdipSetClipRect(m_pGraphics, static_cast<Gdiplus::REAL>(cut[0]), static_cast<Gdiplus::REAL>(cut[1]),
                                  static_cast<Gdiplus::REAL>(cut[2]), static_cast<Gdiplus::REAL>(cut[3]),
                                  Gdiplus::CombineModeIntersect);
  else
    m_pFunctions->GdipSetClipRectI(m_pGraphics, rcCut.left, rcCut.top, rcCut.right - rcCut.left,
                                   rcCut.bottom - rcCut.top, Gdiplus::CombineModeIntersect);
  ForgetClipBounds();
}

// The clip actually in force: the Graphics' own clip within what the DC
// lets show, as GDI's clip box is (the Graphics' clip alone starts out
// endless), in world units, saturated.
void CKTPMarkupGdiPlusDeviceContext::GetClipBox(RECT* pRect) {
  if (pRect) *pRect = ClipBoxOfElements();
}

KTPMarkupClipRegion CKTPMarkupGdiPlusDeviceContext::GetClipRegion() {
  Gdiplus::GpRegion* pRegion = nullptr;
  if (m_pFunctions->GdipCreateRegion(&pRegion) != Gdiplus::Ok || !pRegion) return nullptr;
  auto* pSaved = m_pFunctions->GdipGetClip(m_pGraphics, pRegion) == Gdiplus::Ok
                     ? new (std::nothrow) CGdiPlusSavedClip{pRegion, m_nClipShape}
                     : nullptr;
  if (!pSaved) m_pFunctions->GdipDeleteRegion(pRegion);
  return pSaved;
}

void CKTPMarkupGdiPlusDeviceContext::SelectClipRegion(KTPMarkupClipRegion region) {
  // GDI's "no clip region" is no GDI+ region; this back end never gives it out.
  if (!region || region == KTPMarkupNoClipRegion()) return;
  auto* pSaved = static_cast<CGdiPlusSavedClip*>(region);
  m_pFunctions->GdipSetClipRegion(m_pGraphics, pSaved->pRegion, Gdiplus::CombineModeReplace);
  m_nClipShape = static_cast<ClipShape>(pSaved->nShape);
  m_pFunctions->GdipDeleteRegion(pSaved->pRegion);
  delete pSaved;
  ForgetClipBounds();
}

// ---- plain GDI ------------------------------------------------------------------------------

HDC CKTPMarkupGdiPlusDeviceContext::GetDC() {
  HDC hDC = nullptr;
  return m_pFunctions->GdipGetDC(m_pGraphics, &hDC) == Gdiplus::Ok ? hDC : nullptr;
}

// Plain GDI drawing may have changed the clip the Graphics draws within.
void CKTPMarkupGdiPlusDeviceContext::ReleaseDC(HDC hDC) {
  if (hDC) m_pFunctions->GdipReleaseDC(m_pGraphics, hDC);
  ForgetClipBounds();
}

void CKTPMarkupGdiPlusDeviceContext::Flush() { m_pFunctions->GdipFlush(m_pGraphics, Gdiplus::FlushIntentionFlush); }

// ---- the dedicated DC -------------------------------------------------------------------------

// What shows of the rectangle takes its part of the budget all the same:
// the system draws a control's background over all of it.
CKTPMarkupGdiPlusDeviceContext::TargetDC::TargetDC(CKTPMarkupGdiPlusDeviceContext* pOwner, const RECT& rc)
    : CKTPMarkupDedicatedDC(pOwner, rc), m_pOwner(pOwner) {
  RECT rcClip = {}, rcShown = {};
  pOwner->GetClipBox(&rcClip);
  const LONGLONG nPixels =
      ::IntersectRect(&rcShown, &rc, &rcClip)
          ? static_cast<LONGLONG>(rcShown.right - rcShown.left) * (rcShown.bottom - rcShown.top)
          : 0;
  if (pOwner->m_nDedicatedPixels + nPixels > kMaxDedicatedPixels) {
    m_bAsked = TRUE;
    return;
  }
  pOwner->m_nDedicatedPixels += nPixels;
}

// The HDC goes back with its state as it was, clip included, so that what
// the back end knows of the clip still holds.
CKTPMarkupGdiPlusDeviceContext::TargetDC::~TargetDC() {
  if (m_hDC == nullptr) return;
  if (m_nSavedDC) ::RestoreDC(m_hDC, m_nSavedDC);
  m_pOwner->GetFunctions().GdipReleaseDC(m_pOwner->GetGraphics(), m_hDC);
  m_hDC = nullptr;
}

// The HDC knows only the target's own clip: the Graphics' is added, in the
// elements' coordinates the HDC's origin follows. A DC whose units are not
// pixels, or whose own transform turns what is drawn, draws nothing here.
HDC CKTPMarkupGdiPlusDeviceContext::TargetDC::GetDC() {
  if (m_bAsked) return m_bUsable ? m_hDC : nullptr;
  m_bAsked = TRUE;
  // Read before the HDC is taken: GDI+ answers nothing while it is out.
  RECT rcClip = {};
  m_pOwner->GetClipBox(&rcClip);
  HDC hDC = nullptr;
  if (m_pOwner->GetFunctions().GdipGetDC(m_pOwner->GetGraphics(), &hDC) != Gdiplus::Ok || !hDC) return nullptr;
  m_hDC = hDC;
  if (::GetMapMode(hDC) != MM_TEXT || ::GetGraphicsMode(hDC) != GM_COMPATIBLE) return nullptr;
  m_nSavedDC = ::SaveDC(hDC);
  if (m_nSavedDC == 0) return nullptr;
  if (m_pOwner->m_nClipShape == kClipRectangle)
    ::IntersectClipRect(hDC, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
  m_bUsable = TRUE;
  return hDC;
}

// Only the part of the rectangle inside the clip gets a bitmap: a control
// as large as a skin makes it would otherwise ask for gigabytes, and what
// lies outside the clip never shows.
CKTPMarkupGdiPlusDeviceContext::DedicatedDC::DedicatedDC(CKTPMarkupGdiPlusDeviceContext* pOwner, const RECT& rc)
    : CKTPMarkupDedicatedDC(pOwner, rc, TRUE), m_pOwner(pOwner) {
  RECT rcClip = {};
  pOwner->GetClipBox(&rcClip);
  if (!::IntersectRect(&m_rcSurface, &rc, &rcClip)) {
    m_rcSurface = RECT{};
    return;
  }
  const KTPMarkupGdiPlusFunctions& functions = pOwner->GetFunctions();
  const INT cx = m_rcSurface.right - m_rcSurface.left, cy = m_rcSurface.bottom - m_rcSurface.top;
  const LONGLONG nPixels = static_cast<LONGLONG>(cx) * cy;
  if (pOwner->m_nDedicatedPixels + nPixels > kMaxDedicatedPixels) {
    m_rcSurface = RECT{};
    return;
  }
  pOwner->m_nDedicatedPixels += nPixels;
  if (KTPMARKUPWORK* pWork = pOwner->GetWork()) pWork->nSurfacePixels += nPixels;
  if (functions.GdipCreateBitmapFromScan0(cx, cy, 0, PixelFormat32bppPARGB, nullptr, &m_pBitmap) != Gdiplus::Ok) {
    m_pBitmap = nullptr;
    return;
  }
  if (functions.GdipGetImageGraphicsContext(m_pBitmap, &m_pBitmapGraphics) != Gdiplus::Ok) {
    m_pBitmapGraphics = nullptr;
    return;
  }
  if (functions.GdipGetDC(m_pBitmapGraphics, &m_hBitmapDC) != Gdiplus::Ok) {
    m_hBitmapDC = nullptr;
    return;
  }
  // Callers draw in the rectangle's coordinates; the bitmap starts where
  // the clip cut the rectangle (in 64 bits: the two may lie the whole int
  // range apart).
  ::SetViewportOrgEx(m_hBitmapDC, KTPMarkupSaturateToLong(static_cast<LONGLONG>(rc.left) - m_rcSurface.left),
                     KTPMarkupSaturateToLong(static_cast<LONGLONG>(rc.top) - m_rcSurface.top), nullptr);
}

CKTPMarkupGdiPlusDeviceContext::DedicatedDC::~DedicatedDC() {
  const KTPMarkupGdiPlusFunctions& functions = m_pOwner->GetFunctions();
  ReleaseSurfaceDC();
  if (m_pBitmapGraphics) functions.GdipDeleteGraphics(m_pBitmapGraphics);
  if (m_pBitmap) functions.GdipDisposeImage(m_pBitmap);
  // The base class gives back only an HDC it took from the owner; this
  // surface took none.
  m_hDC = nullptr;
}

void CKTPMarkupGdiPlusDeviceContext::DedicatedDC::ReleaseSurfaceDC() {
  if (m_hBitmapDC && m_pBitmapGraphics) m_pOwner->GetFunctions().GdipReleaseDC(m_pBitmapGraphics, m_hBitmapDC);
  m_hBitmapDC = nullptr;
}

HDC CKTPMarkupGdiPlusDeviceContext::DedicatedDC::GetDC() { return m_bApplied ? nullptr : m_hBitmapDC; }

void CKTPMarkupGdiPlusDeviceContext::DedicatedDC::Apply() {
  if (m_bApplied) return;
  m_bApplied = TRUE;
  const BOOL bDrawable = m_hBitmapDC != nullptr;
  ReleaseSurfaceDC();
  if (!bDrawable || !m_pBitmap) return;
  // The surface is in the elements' coordinates, the Graphics in its own.
  const RECT rcPlaced = m_pOwner->Placed(m_rcSurface);
  m_pOwner->GetFunctions().GdipDrawImageRect(
      m_pOwner->GetGraphics(), m_pBitmap, static_cast<Gdiplus::REAL>(rcPlaced.left),
      static_cast<Gdiplus::REAL>(rcPlaced.top), static_cast<Gdiplus::REAL>(m_rcSurface.right - m_rcSurface.left),
      static_cast<Gdiplus::REAL>(m_rcSurface.bottom - m_rcSurface.top));
}

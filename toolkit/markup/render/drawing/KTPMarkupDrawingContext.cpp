#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"

#include <climits>
#include <vector>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/render/gdi/KTPMarkupCornerRadii.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

BOOL KTPMarkupShouldTryGdiPlus(const CKTPMarkupContext* pContext, HDC hDC) {
  if (pContext && !pContext->IsGdiPlusEnabled()) return FALSE;
  // GDI+ lays text and shapes out left to right whatever the DC's layout,
  // so a mirrored DC is drawn with GDI, which mirrors with it.
  return !CKTPDrawHelpers::IsContextRTL(hDC);
}

CKTPMarkupDrawingContext::CKTPMarkupDrawingContext(CKTPMarkupContext* pContext) {
  m_hDC = ::CreateCompatibleDC(nullptr);
  m_hAttribDC = m_hDC;
  m_bOwnsDC = TRUE;
  SelectDeviceContext(pContext);
}

CKTPMarkupDrawingContext::CKTPMarkupDrawingContext(CKTPMarkupContext* pContext, HDC hDC, HDC hAttribDC)
    : m_hDC(hDC), m_hAttribDC(hAttribDC ? hAttribDC : hDC) {
  SelectDeviceContext(pContext);
}

CKTPMarkupDrawingContext::~CKTPMarkupDrawingContext() {
  if (m_pMetricsFont) m_pMetricsFont->Release();
  if (m_pFont) {
    // The DC gets its own font back before the last reference of ours can
    // delete the one still selected.
    m_pDeviceContext->SetFont(nullptr);
    m_pFont->Release();
    m_pFont = nullptr;
  }
  m_pDeviceContext->Flush();
  delete m_pDeviceContext;
  if (m_bOwnsDC && m_hDC) ::DeleteDC(m_hDC);
}

// The GDI+ back end on the DC, or NULL: when GDI+ does not run (or lacks a
// function the back end calls) or cannot make a Graphics for this DC.
static CKTPMarkupDeviceContext* CreateGdiPlusBackEnd(HDC hDC, HDC hAttribDC) {
  const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
  if (!pFunctions || !hDC) return nullptr;
  Gdiplus::GpGraphics* pGraphics = nullptr;
  const Gdiplus::GpStatus status = hAttribDC == hDC ? pFunctions->GdipCreateFromHDC(hDC, &pGraphics)
                                                    : pFunctions->GdipCreateFromHDC2(hDC, hAttribDC, &pGraphics);
  if (status != Gdiplus::Ok || !pGraphics) return nullptr;
  pFunctions->GdipSetPageUnit(pGraphics, Gdiplus::UnitPixel);
  return new CKTPMarkupGdiPlusDeviceContext(pGraphics, FALSE, pFunctions);
}

void CKTPMarkupDrawingContext::SelectDeviceContext(CKTPMarkupContext* pContext) {
  if (KTPMarkupShouldTryGdiPlus(pContext, m_hDC)) m_pDeviceContext = CreateGdiPlusBackEnd(m_hDC, m_hAttribDC);
  if (!m_pDeviceContext) m_pDeviceContext = new CKTPMarkupDeviceContext(m_hDC, m_hAttribDC);
  if (pContext) {
    m_bTextAntiAlias = pContext->GetDefaultTextSmoothing();
    m_pDeviceContext->SetSmoothingMode(pContext->GetDefaultSmoothingMode(), m_bTextAntiAlias);
  }
  m_pFont = nullptr;
  m_rcClipBox = RECT{};
  RefreshClipBox();
  m_pMarkupContext = pContext;
  if (pContext) m_pDeviceContext->SetWork(&pContext->GetWork());
  if (m_hDC) ::SetBkMode(m_hDC, TRANSPARENT);
}

void CKTPMarkupDrawingContext::RefreshClipBox() { m_pDeviceContext->GetClipBox(&m_rcClipBox); }

BOOL CKTPMarkupDrawingContext::IsRemeasureRequired() const { return FALSE; }

void CKTPMarkupDrawingContext::CountText(int nLength) {
  if (m_pMarkupContext == nullptr) return;
  KTPMARKUPWORK& work = m_pMarkupContext->GetWork();
  ++work.nTextCalls;
  if (nLength > 0) work.nTextCharacters += nLength;
}

void CKTPMarkupDrawingContext::DrawTextLine(LPCWSTR lpszText, int nLength, const RECT* pRect) {
  CountText(nLength);
  m_pDeviceContext->DrawTextLine(lpszText, nLength, pRect);
}

BOOL CKTPMarkupDrawingContext::GetPrefixExtents(LPCWSTR lpszText, int nLength, int* pExtents, SIZE* pSize) {
  CountText(nLength);
  return m_pDeviceContext->GetPrefixExtents(lpszText, nLength, pExtents, pSize);
}

SIZE CKTPMarkupDrawingContext::GetTextExtent(LPCWSTR lpszText, int nLength) {
  CountText(nLength);
  return m_pDeviceContext->GetTextExtent(lpszText, nLength);
}

void CKTPMarkupDrawingContext::MeasureString(LPCWSTR lpszText, int nLength, Gdiplus::SizeF* pSize) {
  CountText(nLength);
  m_pDeviceContext->MeasureString(lpszText, nLength, pSize);
}

BOOL CKTPMarkupDrawingContext::GetFontMetrics(CKTPMarkupFont* pFont, int* pAscentDescent) {
  if (!pFont || !pAscentDescent) return FALSE;
  // A font's metrics do not change while a drawing context lives (the
  // reference held keeps the font, and so its handle, as it was).
  if (pFont == m_pMetricsFont) {
    pAscentDescent[0] = m_anMetrics[0];
    pAscentDescent[1] = m_anMetrics[1];
    return TRUE;
  }
  if (!m_pDeviceContext->GetFontMetrics(pFont, pAscentDescent)) return FALSE;
  if (m_pMetricsFont) m_pMetricsFont->Release();
  m_pMetricsFont = pFont;
  m_pMetricsFont->AddRef();
  m_anMetrics[0] = pAscentDescent[0];
  m_anMetrics[1] = pAscentDescent[1];
  return TRUE;
}

void CKTPMarkupDrawingContext::SetFont(CKTPMarkupFont* pFont) {
  if (pFont == m_pFont) return;
  m_pDeviceContext->SetFont(pFont);
  if (m_pFont) m_pFont->Release();
  m_pFont = pFont;
  if (m_pFont) m_pFont->AddRef();
}

void CKTPMarkupDrawingContext::SetTextColor(CKTPMarkupBrush* pBrush) { m_pDeviceContext->SetTextColor(pBrush); }

void CKTPMarkupDrawingContext::DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke) {
  if (!pStroke || pStroke->nThickness <= 0) return;
  m_pDeviceContext->DrawLine(x1, y1, x2, y2, pStroke);
}

void CKTPMarkupDrawingContext::DrawRectangle(RECT rc, CKTPMarkupBrush* pBrush) {
  if (!pBrush) return;
  const int nHorizontal = m_pMarkupContext ? m_pMarkupContext->ScaleX(1) : 1;
  const int nVertical = m_pMarkupContext ? m_pMarkupContext->ScaleY(1) : 1;
  CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(nHorizontal, nVertical));
  m_pDeviceContext->DrawFrame(rc, pBrush, pThickness);
}

void CKTPMarkupDrawingContext::DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness,
                                         const CKTPMarkupCornerRadii* pRadii) {
  if (!pThickness || !pBrush) return;
  if (pRadii)
    m_pDeviceContext->DrawRoundFrame(rc, pBrush, pThickness, pRadii);
  else
    m_pDeviceContext->DrawFrame(rc, pBrush, pThickness);
}

void CKTPMarkupDrawingContext::FillRectangle(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupCornerRadii* pRadii) {
  if (pRadii)
    m_pDeviceContext->FillRoundRectangle(rc, pBrush, pRadii);
  else
    m_pDeviceContext->FillRectangle(rc, pBrush);
}

void CKTPMarkupDrawingContext::FillSolidRect(RECT rc, COLORREF clr) {
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pBrush(new CKTPMarkupSolidColorBrush(0xFF, clr & 0xFFFFFF));
  m_pDeviceContext->FillRectangle(rc, pBrush);
}

void CKTPMarkupDrawingContext::DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) {
  m_pDeviceContext->DrawEllipse(rc, pStroke, pFill);
}

namespace {
BOOL IsWideStroke(const CKTPMarkupStrokeStyle* pStroke) { return pStroke && pStroke->nThickness > 1; }

// kMaxFilledPoints of the points, evenly spread, the first and the last
// among them.
std::vector<Gdiplus::PointF> ThinFilledPoints(const Gdiplus::PointF* pPoints, int nCount) {
  const int nKept = CKTPMarkupDrawingContext::kMaxFilledPoints;
  std::vector<Gdiplus::PointF> kept(static_cast<size_t>(nKept));
  for (int i = 0; i < nKept; ++i)
    kept[static_cast<size_t>(i)] = pPoints[static_cast<LONGLONG>(i) * (nCount - 1) / (nKept - 1)];
  return kept;
}
}  // namespace

void CKTPMarkupDrawingContext::Polyline(const Gdiplus::PointF* pPoints, int nCount,
                                        const CKTPMarkupStrokeStyle* pStroke) {
  if (pPoints && nCount > kMaxFilledPoints && IsWideStroke(pStroke)) {
    const std::vector<Gdiplus::PointF> kept = ThinFilledPoints(pPoints, nCount);
    m_pDeviceContext->Polyline(kept.data(), static_cast<int>(kept.size()), pStroke);
    return;
  }
  m_pDeviceContext->Polyline(pPoints, nCount, pStroke);
}

void CKTPMarkupDrawingContext::Polygon(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                                       CKTPMarkupBrush* pFill) {
  if (pPoints && nCount > kMaxFilledPoints && (pFill || IsWideStroke(pStroke))) {
    const std::vector<Gdiplus::PointF> kept = ThinFilledPoints(pPoints, nCount);
    m_pDeviceContext->Polygon(kept.data(), static_cast<int>(kept.size()), pStroke, pFill);
    return;
  }
  m_pDeviceContext->Polygon(pPoints, nCount, pStroke, pFill);
}

void CKTPMarkupDrawingContext::DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke,
                                        CKTPMarkupBrush* pFill) {
  if (pPathData && pPathData->GetCount() > kMaxFilledPoints) pFill = nullptr;
  m_pDeviceContext->DrawPath(pPathData, pStroke, pFill);
}

void CKTPMarkupDrawingContext::DrawImage(CKTPMarkupDeviceDependentImage* pImage, RECT rc) {
  m_pDeviceContext->DrawImage(pImage, rc);
}

HDC CKTPMarkupDrawingContext::GetDC() { return m_pDeviceContext->GetDC(); }

void CKTPMarkupDrawingContext::ReleaseDC(HDC hDC) { m_pDeviceContext->ReleaseDC(hDC); }

double CKTPMarkupDrawingContext::GetOpacity() const { return m_pDeviceContext->GetOpacity(); }

void CKTPMarkupDrawingContext::SetOpacity(double dOpacity) { m_pDeviceContext->SetOpacity(dOpacity); }

int CKTPMarkupDrawingContext::SetSmoothingMode(int nMode) {
  return m_pDeviceContext->SetSmoothingMode(nMode, m_bTextAntiAlias);
}

void CKTPMarkupDrawingContext::OffsetViewport(const POINT& pt) {
  m_pDeviceContext->OffsetViewport(pt);
  // Every element moves the origin to itself and back: asking the DC for
  // its clip box each time would be the dearest call of a render. Where a
  // logical unit is a device unit the box simply moves the other way; a
  // scaled mapping rounds the offset, and the DC is asked.
  // A box that reaches the ends of the int range, moved there or from there,
  // is asked for too (the back end answers it exactly, saturated).
  const SIZE szWindow = m_pDeviceContext->GetWindowExtent();
  const SIZE szViewport = m_pDeviceContext->GetViewportExtent();
  const RECT& rc = m_rcClipBox;
  const LONGLONG l = static_cast<LONGLONG>(rc.left) - pt.x, t = static_cast<LONGLONG>(rc.top) - pt.y;
  const LONGLONG r = static_cast<LONGLONG>(rc.right) - pt.x, b = static_cast<LONGLONG>(rc.bottom) - pt.y;
  const auto inside = [](LONGLONG n) { return n > INT_MIN && n < INT_MAX; };
  if (szWindow.cx == szViewport.cx && szWindow.cy == szViewport.cy && inside(rc.left) && inside(rc.top) &&
      inside(rc.right) && inside(rc.bottom) && inside(l) && inside(t) && inside(r) && inside(b))
    m_rcClipBox = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
  else
    RefreshClipBox();
}

void CKTPMarkupDrawingContext::IntersectClipRect(const RECT& rc) {
  m_pDeviceContext->IntersectClipRect(rc);
  RefreshClipBox();
}

KTPMarkupClipRegion CKTPMarkupDrawingContext::GetClipRegion() { return m_pDeviceContext->GetClipRegion(); }

void CKTPMarkupDrawingContext::SelectClipRegion(KTPMarkupClipRegion region) {
  if (!region) return;
  m_pDeviceContext->SelectClipRegion(region);
  RefreshClipBox();
}

CKTPMarkupTransformationMatrix* CKTPMarkupDrawingContext::GetTransformationMatrix() {
  return m_pDeviceContext->GetTransformationMatrix();
}

// The clip box kept here is in the coordinates drawn in: a new world
// transform gives it others, and what culls lines and elements by it must
// see them.
void CKTPMarkupDrawingContext::SetTransformationMatrix(CKTPMarkupTransformationMatrix* pMatrix) {
  m_pDeviceContext->SetTransformationMatrix(pMatrix);
  RefreshClipBox();
}

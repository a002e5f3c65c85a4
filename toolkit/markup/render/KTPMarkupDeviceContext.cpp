#include "toolkit/markup/render/KTPMarkupDeviceContext.h"

#include "toolkit/markup/render/KTPMarkupDedicatedDC.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDeviceContext, CObject)

CKTPMarkupDeviceContext::CKTPMarkupDeviceContext() = default;

CKTPMarkupDeviceContext::CKTPMarkupDeviceContext(HDC hDC, HDC hAttribDC)
    : m_hDC(hDC), m_hAttribDC(hAttribDC ? hAttribDC : hDC) {
  ReadExtents();
}

CKTPMarkupDeviceContext::~CKTPMarkupDeviceContext() = default;

void CKTPMarkupDeviceContext::ReadExtents() {}

CKTPMarkupTransformationMatrix* CKTPMarkupDeviceContext::GetTransformationMatrix() { return nullptr; }
void CKTPMarkupDeviceContext::SetTransformationMatrix(CKTPMarkupTransformationMatrix*) {}
void CKTPMarkupDeviceContext::OffsetViewport(const POINT&) {}
int CKTPMarkupDeviceContext::SetSmoothingMode(int, BOOL) { return m_nSmoothingMode; }
CKTPMarkupDedicatedDC* CKTPMarkupDeviceContext::CreateDedicatedDC(const RECT& rc) {
  return new CKTPMarkupDedicatedDC(this, rc);
}
CKTPMarkupDeviceDependentImage* CKTPMarkupDeviceContext::CreateImage(IKTPMarkupDeviceDependentImageSite*) {
  return nullptr;
}
void CKTPMarkupDeviceContext::DrawEllipse(RECT, const CKTPMarkupStrokeStyle*, CKTPMarkupBrush*) {}
void CKTPMarkupDeviceContext::DrawFrame(RECT, CKTPMarkupBrush*, const CKTPMarkupThickness*) {}
void CKTPMarkupDeviceContext::FillRectangle(RECT, CKTPMarkupBrush*) {}
void CKTPMarkupDeviceContext::DrawLine(int, int, int, int, const CKTPMarkupStrokeStyle*) {}
void CKTPMarkupDeviceContext::Polyline(const Gdiplus::PointF*, int, const CKTPMarkupStrokeStyle*) {}
void CKTPMarkupDeviceContext::Polyline(const POINT*, int, const CKTPMarkupStrokeStyle*) {}
void CKTPMarkupDeviceContext::Polygon(const Gdiplus::PointF*, int, const CKTPMarkupStrokeStyle*, CKTPMarkupBrush*) {}
void CKTPMarkupDeviceContext::Polygon(const POINT*, int, const CKTPMarkupStrokeStyle*, CKTPMarkupBrush*) {}
void CKTPMarkupDeviceContext::DrawPath(CKTPMarkupPathData*, const CKTPMarkupStrokeStyle*, CKTPMarkupBrush*) {}
void CKTPMarkupDeviceContext::DrawImage(CKTPMarkupDeviceDependentImage*, RECT) {}
void CKTPMarkupDeviceContext::DrawIcon(CKTPImageManagerIcon*, RECT) {}
void CKTPMarkupDeviceContext::FillRoundRectangle(RECT, CKTPMarkupBrush*, const CKTPMarkupCornerRadii*) {}
void CKTPMarkupDeviceContext::DrawRoundFrame(RECT, CKTPMarkupBrush*, const CKTPMarkupThickness*,
                                             const CKTPMarkupCornerRadii*) {}
void CKTPMarkupDeviceContext::DrawTextLine(LPCWSTR, int, const RECT*) {}
void CKTPMarkupDeviceContext::MeasureString(LPCWSTR, int, Gdiplus::SizeF* pSize) {
  if (pSize) *pSize = Gdiplus::SizeF(0.0f, 0.0f);
}
SIZE CKTPMarkupDeviceContext::GetTextExtent(LPCWSTR, int) { return SIZE{0, 0}; }
void CKTPMarkupDeviceContext::SetTextColor(CKTPMarkupBrush*) {}
void CKTPMarkupDeviceContext::SetFont(CKTPMarkupFont*) {}
BOOL CKTPMarkupDeviceContext::GetFontMetrics(CKTPMarkupFont*, int*) { return FALSE; }
void CKTPMarkupDeviceContext::IntersectClipRect(const RECT&) {}
void CKTPMarkupDeviceContext::GetClipBox(RECT* pRect) {
  if (pRect) *pRect = RECT{};
}
KTPMarkupClipRegion CKTPMarkupDeviceContext::GetClipRegion() { return nullptr; }
void CKTPMarkupDeviceContext::SelectClipRegion(KTPMarkupClipRegion) {}
HDC CKTPMarkupDeviceContext::GetDC() { return m_hDC; }
void CKTPMarkupDeviceContext::ReleaseDC(HDC) {}
void CKTPMarkupDeviceContext::Flush() { ::GdiFlush(); }
CKTPMarkupPathData* CKTPMarkupDeviceContext::CreateRoundRectanglePath(float, float, float, float,
                                                                      const CKTPMarkupCornerRadii&) {
  return nullptr;
}
void CKTPMarkupDeviceContext::SelectFontHandle(HFONT, HFONT*) {}

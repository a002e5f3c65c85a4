/*
 * Wraps GDI handles for fonts, bitmaps, brushes, pens and regions, and deletes the held handle on
 * destruction. The creation methods pass the system's result to Attach, which turns a null handle
 * into FALSE, so failures need no test of their own. The base's m_hObject is the shared state, and
 * it must be emptied by Detach or DeleteObject before the same object creates again. The
 * FromHandle functions go through platform::temporaryFor instead.
 */
#include "platform/gdi/GdiObject.h"

#include "platform/core/Module.h"
#include "platform/core/Exception.h"
#include "platform/core/ThreadState.h"
#include "platform/gdi/DC.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  return platform::temporaryFor<CGdiObject, &CGdiObject::m_hObject>(hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = hObject;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Detach empties the wrapper before the system call, so it counts as empty even if GDI refuses.
  // Deselect a pen, brush, font or bitmap from its DC first.
  return ::DeleteObject(Detach());
}

// Stock objects need no deletion, but GDI tolerates it, so the destructor needs no special case.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

// ---- CFont -------------------------------------------------------------------

CFont* CFont::FromHandle(HFONT hFont) { return platform::temporaryFor<CFont, &CGdiObject::m_hObject>(hFont); }

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont) {
  return lpLogFont ? Attach(::CreateFontIndirectW(lpLogFont)) : FALSE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename) {
  // GDI only records the request here; the real face is matched when the font is selected into a
  // DC, so an uninstalled face name does not make this fail.
  return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                              nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC) {
  LOGFONTW lf{};
  // The zeroed structure would otherwise ask for ANSI_CHARSET, whose value is 0.
  lf.lfCharSet = DEFAULT_CHARSET;
  // Longer names are cut to 31 characters plus the terminator.
  if (lpszFaceName != nullptr) lstrcpynW(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
  HDC hdc = pDC ? pDC->m_hDC : ::GetDC(nullptr);
  int dpi = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
  // Only the screen DC obtained here is released; the caller's DC stays untouched.
  if (pDC == nullptr && hdc != nullptr) ::ReleaseDC(nullptr, hdc);
  // nPointSize is in tenths of a point and an inch has 72 points, hence 720: 90 (9 points) at 96
  // dpi gives 12. The minus sign asks for character height instead of cell height.
  lf.lfHeight = -MulDiv(nPointSize, dpi, 720);
  return CreateFontIndirect(&lf);
}

// ---- CBitmap -----------------------------------------------------------------

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
  return platform::temporaryFor<CBitmap, &CGdiObject::m_hObject>(hBitmap);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }

BOOL CBitmap::LoadBitmap(LPCWSTR lpszResourceName) {
  HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  return Attach(::LoadBitmapW(module, lpszResourceName));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  // The bitmap takes its colour format from what pDC has selected. A fresh memory DC holds a
  // monochrome bitmap, so pass a window or screen DC to get colour.
  return pDC ? Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight)) : FALSE;
}

// ---- CBrush ------------------------------------------------------------------

CBrush::CBrush(COLORREF crColor) {
  // A constructor cannot return FALSE, so failure is thrown.
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) { return platform::temporaryFor<CBrush, &CGdiObject::m_hObject>(hBrush); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
// This brush belongs to the system and follows later changes of the system colour.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  // The brush does not depend on pBitmap afterwards, so the bitmap may be deleted.
  return pBitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject))) : FALSE;
}

// ---- CPen --------------------------------------------------------------------

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

CPen* CPen::FromHandle(HPEN hPen) { return platform::temporaryFor<CPen, &CGdiObject::m_hObject>(hPen); }
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  // Width 0 means one pixel under any mapping mode; dashed and dotted styles come out solid when
  // the width is above 1.
  return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

// ---- CRgn --------------------------------------------------------------------

CRgn* CRgn::FromHandle(HRGN hRgn) { return platform::temporaryFor<CRgn, &CGdiObject::m_hObject>(hRgn); }
// The right and bottom edges are left out: 0, 0, 10, 5 covers 50 pixels.
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
  return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode) {
  // Fewer than three points make no area; the system refuses them too.
  if (!lpPoints || nCount < 3) return FALSE;
  return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

BOOL CRgn::CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData) {
  // nCount is the buffer's size in bytes. The header may be read only once it is known to fit, and
  // the signed comparison also turns away negative counts.
  if (!pRgnData || nCount < static_cast<int>(sizeof(RGNDATAHEADER))) return FALSE;
  const RGNDATAHEADER& header = pRgnData->rdh;
  if (header.dwSize < sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return FALSE;
  // The header's own count must fit in the buffer: a 32-byte header with 3 rectangles of 16 bytes
  // needs 80. In 64 bits a huge count cannot wrap round to a small sum.
  const ULONGLONG need = static_cast<ULONGLONG>(header.dwSize) + static_cast<ULONGLONG>(header.nCount) * sizeof(RECT);
  if (need > static_cast<ULONGLONG>(nCount)) return FALSE;
  return Attach(::ExtCreateRegion(lpXForm, static_cast<DWORD>(nCount), pRgnData));
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
  // This object must already hold a region, whose contents are replaced; it may also be one of the
  // sources. The result is the complexity code, or ERROR.
  return ::CombineRgn(static_cast<HRGN>(m_hObject), pRgn1 ? static_cast<HRGN>(pRgn1->m_hObject) : nullptr,
                      pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) {
  // RGN_COPY uses just the first source. Unlike in CombineRgn, pRgnSrc must not be null.
  return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgnSrc->m_hObject), nullptr, RGN_COPY);
}

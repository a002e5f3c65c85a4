/*
 * Wraps Win32 device contexts in objects and adds small drawing helpers over GDI. Attach, Detach
 * and CreateCompatibleDC change the handle through setHandle, which keeps the current thread's map
 * of DCs matching; FromHandle reads that map before it turns to temporaries. The m_bOwnsDC flag
 * decides whether destruction deletes the DC or merely lets go of it.
 */
#include "platform/gdi/DC.h"

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/core/ThreadState.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
  // Both branches end in setHandle(nullptr), the first by way of Detach, so the thread's map keeps
  // no pointer to a destroyed object.
  if (m_bOwnsDC) {
    DeleteDC();
  } else {
    setHandle(nullptr);
  }
}

void CDC::setHandle(HDC hDC) {
  auto& dcs = platform::ThreadState::current().dcs;
  if (m_hDC != nullptr) {
    auto it = dcs.find(m_hDC);
    // The entry may belong to another object that held the same DC first; only its own holder may
    // remove it.
    if (it != dcs.end() && it->second == this) dcs.erase(it);
  }
  m_hDC = m_hAttribDC = hDC;
  // A DC held by two objects at once (one attached inside the other's
  // lifetime) stays with the first.
  if (hDC != nullptr) dcs.emplace(hDC, this);
}

CDC* CDC::FromHandle(HDC hDC) {
  if (hDC == nullptr) return nullptr;
  auto& state = platform::ThreadState::current();
  if (auto it = state.dcs.find(hDC); it != state.dcs.end()) return static_cast<CDC*>(it->second);
  const void* kind = CDC::GetThisClass();
  if (CObject* existing = state.findTemporary(kind, hDC)) return static_cast<CDC*>(existing);
  // A temporary is not on the map of DCs: it only borrows the handle.
  auto* dc = new CDC;
  dc->m_hDC = dc->m_hAttribDC = hDC;
  // With the handles cleared, the destructor's setHandle has nothing to look up. The DC itself
  // survives, because m_bOwnsDC is still false in a temporary.
  state.addTemporary(kind, hDC, dc, [](CObject* object) {
    auto* d = static_cast<CDC*>(object);
    d->m_hDC = d->m_hAttribDC = nullptr;
    delete d;
  });
  return dc;
}

BOOL CDC::Attach(HDC hDC) {
  if (hDC == nullptr || m_hDC != nullptr) return FALSE;
  setHandle(hDC);
  m_bOwnsDC = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  setHandle(nullptr);
  // Giving up the handle also gives up the duty to delete it: for a DC made by CreateCompatibleDC,
  // that now falls to the caller.
  m_bOwnsDC = false;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (m_hDC != nullptr) return FALSE;
  // A null pDC gives a memory DC compatible with the screen. A new memory DC starts with a 1 by 1
  // monochrome bitmap, so select a real one before drawing.
  HDC h = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
  if (h == nullptr) return FALSE;
  setHandle(h);
  m_bOwnsDC = true;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // Detach runs first, so the object is empty whatever the system answers and the destructor
  // cannot delete the handle a second time. Ownership is not consulted: an explicit call deletes
  // an attached DC too.
  return ::DeleteDC(Detach());
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  // Keep the returned object and select it back before deleting the new one.
  return pObject ? CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject)) : nullptr;
}
CFont* CDC::SelectObject(CFont* pFont) {
  return pFont ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return pBitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return pBrush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush->m_hObject))) : nullptr;
}
CPen* CDC::SelectObject(CPen* pPen) {
  return pPen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen->m_hObject))) : nullptr;
}
int CDC::SelectObject(CRgn* pRgn) {
  // For a region GDI returns a complexity code such as SIMPLEREGION instead of the previous
  // object, hence the cast to int. The DC uses a copy, so pRgn may be deleted afterwards.
  return pRgn ? static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, pRgn->m_hObject))) : ERROR;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

// ExtTextOutW with no characters and ETO_OPAQUE paints the rectangle in the background colour, so
// SetBkColor must come first. GDI_ERROR has all bits set, including LAYOUT_RTL; the extra test
// keeps a failed GetLayout out of the mirrored branch.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  // A mirrored DC places the opaque rectangle of ExtTextOut a pixel off on
  // some platforms; a brush fills exactly the rectangle's pixels.
  if (lpRect && (::GetLayout(m_hDC) & LAYOUT_RTL) && ::GetLayout(m_hDC) != GDI_ERROR) {
    // Puts swapped edges in order: left 30 and right 10 become 10 and 30.
    const RECT rc{std::min(lpRect->left, lpRect->right), std::min(lpRect->top, lpRect->bottom),
                  std::max(lpRect->left, lpRect->right), std::max(lpRect->top, lpRect->bottom)};
    // The stock DC_BRUSH takes its colour from the DC, so no brush has to be created, only the old
    // colour put back.
    const COLORREF clrOld = ::SetDCBrushColor(m_hDC, clr);
    ::FillRect(m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetDCBrushColor(m_hDC, clrOld);
    return;
  }
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// For 0, 0, 10, 5 the top line covers x 0 to 8 and the left line y 0 to 3; the right line then
// fills column 9 and the bottom line row 4. The top right and bottom left corners therefore take
// the second colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}

CSize CDC::GetTextExtent(LPCWSTR lpszString, int nCount) const {
  // Measured in logical units with the font now selected; the zeroed size is what a failed call
  // returns.
  SIZE size{};
  ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
  return CSize(size);
}

CPoint CDC::GetViewportOrg() const {
  POINT origin{};
  ::GetViewportOrgEx(m_hDC, &origin);
  return CPoint(origin);
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT previous{};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  // The result is the origin before the move, ready for SetViewportOrg to restore: from (5, 5), an
  // offset of (10, 0) sets (15, 5) and returns (5, 5).
  POINT previous{};
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &previous);
  return CPoint(previous);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
  // The type is combined with OR, so nFlags must not already carry another DST_ type.
  return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, size.cx, size.cy,
                      nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
  if (pBitmap == nullptr) return FALSE;
  return DrawState(pt, size, static_cast<HBITMAP>(pBitmap->m_hObject), nFlags,
                   pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx, size.cy,
                      nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, hIcon, nFlags, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCWSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
  if (lpszText == nullptr) return FALSE;
  return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText), static_cast<WPARAM>(nTextLen), pt.x,
                      pt.y, size.cx, size.cy, nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

#include "Kestro/vq7/ui/LogoStatic.h"

#include <algorithm>

namespace Kestro::plox {

BEGIN_MESSAGE_MAP(Y3LogoStatic, CStatic)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONUP()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

Y3LogoStatic::Y3LogoStatic() = default;

Y3LogoStatic::~Y3LogoStatic() { m_bitmap.DeleteObject(); }

bool Y3LogoStatic::SetBitmap(UINT resourceId)
{
    m_bitmap.DeleteObject();
    m_bitmapHeader = BITMAP{};
    if (!m_bitmap.LoadBitmap(resourceId)) return false;
    m_bitmap.GetBitmap(&m_bitmapHeader);
    if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

void Y3LogoStatic::SetNoStretch(bool on)
{
    if (m_noStretch == on) return;
    m_noStretch = on;
    if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void Y3LogoStatic::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    ::GetClientRect(m_hWnd, &m_clientRect);
}

void Y3LogoStatic::Draw(HDC target)
{
    HBITMAP bitmap = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    if (bitmap == nullptr || ::GetObjectType(bitmap) != OBJ_BITMAP) return;
    HDC memory = ::CreateCompatibleDC(target);
    if (memory == nullptr) return;
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::GetObjectW(bitmap, sizeof(m_bitmapHeader), &m_bitmapHeader);

    const int clientWidth = m_clientRect.right - m_clientRect.left;
    const int clientHeight = m_clientRect.bottom - m_clientRect.top;
    const int bitmapWidth = m_bitmapHeader.bmWidth;
    const int bitmapHeight = m_bitmapHeader.bmHeight;
    if (m_noStretch) {
        ::BitBlt(target, 0, 0, std::min(clientWidth, bitmapWidth), std::min(clientHeight, bitmapHeight), memory, 0, 0,
                 SRCCOPY);
    } else if (clientWidth == bitmapWidth && clientHeight == bitmapHeight) {
        ::BitBlt(target, m_clientRect.left, m_clientRect.top, bitmapWidth, bitmapHeight, memory, 0, 0, SRCCOPY);
    } else {
        const int previousMode = ::SetStretchBltMode(target, HALFTONE);
        // HALFTONE needs the brush origin reset after the mode is set.
        ::SetBrushOrgEx(target, 0, 0, nullptr);
        ::StretchBlt(target, 0, 0, clientWidth, clientHeight, memory, 0, 0, bitmapWidth, bitmapHeight, SRCCOPY);
        ::SetStretchBltMode(target, previousMode);
    }
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
}

BOOL Y3LogoStatic::OnEraseBkgnd(CDC* pDC)
{
    if (pDC != nullptr) Draw(pDC->GetSafeHdc());
    return TRUE;
}

HBRUSH Y3LogoStatic::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

void Y3LogoStatic::OnLButtonUp(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonUp(nFlags, point);
    HWND parent = ::GetParent(m_hWnd);
    if (parent != nullptr && ::IsWindow(parent))
        ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void Y3LogoStatic::OnSize(UINT nType, int cx, int cy)
{
    CStatic::OnSize(nType, cx, cy);
    ::GetClientRect(m_hWnd, &m_clientRect);
}

void Y3LogoStatic::OnDestroy()
{
    CStatic::OnDestroy();
    m_bitmap.DeleteObject();
}

}  // namespace Kestro::plox

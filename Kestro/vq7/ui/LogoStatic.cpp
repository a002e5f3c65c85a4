/*
 * Shows a bitmap resource in a static control and reports clicks on it to the parent. The picture
 * is painted while the background is erased, from a client rectangle cached at subclassing and on
 * each resize. Changing the bitmap or the stretch mode invalidates the window, which leads back to
 * that erase.
 */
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

Y3LogoStatic::~Y3LogoStatic()
{
    bitmap_.DeleteObject();
}

bool Y3LogoStatic::SetBitmap(UINT resourceId)
{
    // The old bitmap goes first because the MFC object has to be empty before it takes a new
    // handle. If the load then fails, the control has no picture and Draw does nothing.
    bitmap_.DeleteObject();
    bitmapHeader_ = BITMAP {};
    if (!bitmap_.LoadBitmap(resourceId)) return false;
    bitmap_.GetBitmap(&bitmapHeader_);
    if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

void Y3LogoStatic::SetNoStretch(bool on)
{
    if (noStretch_ == on) return;
    noStretch_ = on;
    if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void Y3LogoStatic::PreSubclassWindow()
{
    // A control subclassed from a dialog already has its size and may see no WM_SIZE, so the
    // rectangle is first read here.
    CStatic::PreSubclassWindow();
    ::GetClientRect(m_hWnd, &clientRect_);
}

void Y3LogoStatic::Draw(HDC target)
{
    HBITMAP bitmap = static_cast<HBITMAP>(bitmap_.GetSafeHandle());
    if (bitmap == nullptr || ::GetObjectType(bitmap) != OBJ_BITMAP) return;
    HDC memory = ::CreateCompatibleDC(target);
    if (memory == nullptr) return;
    // The previous object is kept so it can be selected back before the memory context is deleted;
    // a bitmap still selected into a context cannot be deleted.
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::GetObjectW(bitmap, sizeof(bitmapHeader_), &bitmapHeader_);

    const int clientWidth = clientRect_.right - clientRect_.left;
    const int clientHeight = clientRect_.bottom - clientRect_.top;
    const int bitmapWidth = bitmapHeader_.bmWidth;
    const int bitmapHeight = bitmapHeader_.bmHeight;
    // Unstretched, the picture is cropped at the top left: a 160 pixel wide bitmap in a 100 pixel
    // wide control copies 100 columns.
    if (noStretch_) {
        ::BitBlt(target, 0, 0, std::min(clientWidth, bitmapWidth), std::min(clientHeight, bitmapHeight), memory, 0, 0,
            SRCCOPY);
    } else if (clientWidth == bitmapWidth && clientHeight == bitmapHeight) {
        ::BitBlt(target, clientRect_.left, clientRect_.top, bitmapWidth, bitmapHeight, memory, 0, 0, SRCCOPY);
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
    // TRUE says the background is done, so no default erase paints over the picture.
    return TRUE;
}

HBRUSH Y3LogoStatic::CtlColor(CDC*, UINT)
{
    // With a hollow brush the static's own painting does not fill over the picture drawn during
    // the erase.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void Y3LogoStatic::OnLButtonUp(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonUp(nFlags, point);
    HWND parent = ::GetParent(m_hWnd);
    // Sent as a control notification with code 0, the value of STN_CLICKED. It is posted, so the
    // parent handles it after this mouse message has returned.
    if (parent != nullptr && ::IsWindow(parent))
        ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void Y3LogoStatic::OnSize(UINT nType, int cx, int cy)
{
    CStatic::OnSize(nType, cx, cy);
    ::GetClientRect(m_hWnd, &clientRect_);
}

void Y3LogoStatic::OnDestroy()
{
    CStatic::OnDestroy();
    // The destructor deletes again, which does nothing once the object is empty.
    bitmap_.DeleteObject();
}

}  // namespace Kestro::plox

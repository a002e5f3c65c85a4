/*
 * Prepares the window class, the style and the old window in that order, so that the final
 * CreateEx can find the class and gets an object without a live window.
 */
#include "Kestro/vq7/ui/PopupWindow.h"

#include "Kestro/vq7/window/Window.h"

namespace Kestro::vq7::win32 {

bool create_popup_window(const wchar_t* class_name, const wchar_t* window_name, CWnd* window, CWnd* parent, DWORD style,
    DWORD ex_style, const RECT& rect, UINT id, bool clip_children)
{
    if (window == nullptr) return false;
    window_class description(
        class_name != nullptr ? class_name : L"", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, GetModuleHandleW(nullptr));
    register_window_class(description);

    DWORD popup_style = style | WS_POPUP;
    if (clip_children) popup_style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (window->m_hWnd != nullptr && IsWindow(window->m_hWnd)) window->DestroyWindow();

    HWND parent_window = parent != nullptr ? parent->m_hWnd : nullptr;
    // CreateEx wants a width and a height, so edges 10 and 110 become a width of 100. A pop-up's
    // position is in screen coordinates, even with a parent.
    return window->CreateEx(ex_style, description.name().c_str(), window_name, popup_style, rect.left, rect.top,
               rect.right - rect.left, rect.bottom - rect.top, parent_window,
               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))
        != FALSE;
}

}  // namespace Kestro::vq7::win32

/*
 * Creates a template dialog for as long as a ScopedDialog lives, and lets tests run the message
 * loop for a limited time.
 */
#include "UiTestSupport.h"

#include <commctrl.h>

namespace uitest {

namespace {

INT_PTR CALLBACK plainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

ScopedDialog::ScopedDialog(int templateId, bool visible)
{
    // The list view class must be registered first, or creating a dialog that contains one fails.
    INITCOMMONCONTROLSEX controls {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    m_window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), nullptr, plainDialogProc, 0);
    if (m_window != nullptr && visible) {
        ShowWindow(m_window, SW_SHOW);
        UpdateWindow(m_window);
    }
}

ScopedDialog::~ScopedDialog()
{
    // A test may already have destroyed the window itself.
    if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
}

RECT ScopedDialog::itemRect(int id) const
{
    RECT rect {};
    GetWindowRect(item(id), &rect);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void pump(DWORD milliseconds)
{
    // The unsigned difference below stays right when the tick count wraps to 0.
    const DWORD start = GetTickCount();
    MSG message;
    // Runs at least once, so pump(0) still empties the queue.
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

}  // namespace uitest

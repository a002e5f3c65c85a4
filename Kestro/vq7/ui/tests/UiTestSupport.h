// Fixtures shared by the dialog support tests: modeless dialogs made from
// the test program's own templates, destroyed with their owner object.
#pragma once

#include <windows.h>

namespace uitest {

class ScopedDialog {
public:
    // A visible modeless dialog from the template (common controls ready).
    explicit ScopedDialog(int templateId, bool visible = true);
    ~ScopedDialog();
    ScopedDialog(const ScopedDialog&) = delete;
    ScopedDialog& operator=(const ScopedDialog&) = delete;

    HWND get() const { return m_window; }
    HWND item(int id) const { return GetDlgItem(m_window, id); }
    // The item's rectangle in the dialog's client coordinates.
    RECT itemRect(int id) const;

private:
    HWND m_window = nullptr;
};

// Runs the thread's messages for a while.
void pump(DWORD milliseconds);

}  // namespace uitest

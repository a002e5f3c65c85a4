// Thin window helpers: messages that go only to windows that exist, generated
// class names with idempotent registration, message-only windows, the table
// of system class names and a window's class name. post_message and
// send_message may be called from any thread; class registration is
// serialised by a process-wide lock.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <string_view>

namespace Kestro::vq7::win32 {

// True when the window is live (or HWND_BROADCAST) and PostMessageW succeeded.
bool post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// SendMessageW's result, or -1 when the window is null or not live (and not
// HWND_BROADCAST).
LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A class description: its name (empty until generated) and the WNDCLASSW
// that points at it. Copying re-points the class name at the copy's own text.
class window_class {
public:
    // General form: a null procedure means DefWindowProcW, a null instance
    // the program's own module; class extra 0, window extra 4, no menu.
    window_class(std::wstring_view name, UINT style, HBRUSH background, HCURSOR cursor, HICON icon, HINSTANCE instance,
        WNDPROC procedure);
    // Simple form: arrow cursor, COLOR_WINDOW + 1 background, no icon, the
    // default procedure.
    window_class(std::wstring_view name, UINT style, HINSTANCE instance);
    window_class(const window_class& other);
    window_class& operator=(const window_class& other);

    const tstring& name() const { return name_; }
    const WNDCLASSW& info() const { return info_; }
    WNDCLASSW& info() { return info_; }
    void set_name(const tstring& name);

private:
    tstring name_;
    WNDCLASSW info_;
};

// Names the class when its name is empty ("vq7:%p:%x", with the handles when
// any is set, and ":%p" of a custom procedure) and registers it unless a
// class of that name already exists for the instance.
void register_window_class(window_class& description);

// A message-only window (parent HWND_MESSAGE) of the described class.
HWND create_window(const window_class& description, const wchar_t* window_name);

// The 18 upper-case system class names, built once on first use.
struct system_class_name {
    const wchar_t* text;
    size_t length;
};
struct system_class_names {
    static const system_class_names& get();
    system_class_name entries[18];
};

// GetClassNameW into 256 units; empty on failure.
tstring get_class_name(HWND window);

}  // namespace Kestro::vq7::win32

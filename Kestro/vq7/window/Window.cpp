/*
 * Wraps window messaging and class registration for code that works with bare handles. A
 * window_class holds a name and the WNDCLASSW that points into it; register_window_class fills in
 * a missing name and registers the class, and only then can create_window use that name. The class
 * lock and the system class table are function-local statics, built on first use.
 */
#include "Kestro/vq7/window/Window.h"

#include <mutex>
#include <shared_mutex>

namespace Kestro::vq7::win32 {
namespace {

bool is_target(HWND window)
{
    // HWND_BROADCAST is let through explicitly because it is not a real window that IsWindow would
    // accept. Null is refused since PostMessageW would take it as a message to the calling thread
    // and could report success.
    return window != nullptr && (window == HWND_BROADCAST || IsWindow(window));
}

std::shared_mutex& class_registration_lock()
{
    static std::shared_mutex lock;
    return lock;
}

}  // namespace

bool post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return is_target(window) && PostMessageW(window, message, wparam, lparam);
}

LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!is_target(window)) return -1;
    return SendMessageW(window, message, wparam, lparam);
}

window_class::window_class(std::wstring_view name, UINT style, HBRUSH background, HCURSOR cursor, HICON icon,
    HINSTANCE instance, WNDPROC procedure)
    : name_(std::wstring(name)), info_()
{
    info_.style = style;
    info_.lpfnWndProc = procedure ? procedure : DefWindowProcW;
    info_.cbClsExtra = 0;
    info_.cbWndExtra = 4;
    info_.hInstance = instance ? instance : GetModuleHandleW(nullptr);
    info_.hIcon = icon;
    info_.hCursor = cursor;
    info_.hbrBackground = background;
    info_.lpszMenuName = nullptr;
    info_.lpszClassName = name_.c_str();
}

window_class::window_class(std::wstring_view name, UINT style, HINSTANCE instance)
    : window_class(name, style, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)),
        LoadCursorW(nullptr, IDC_ARROW), nullptr, instance, nullptr)
{
}

window_class::window_class(const window_class& other) : name_(other.name_), info_(other.info_)
{
    // The copied info_ still points at the other object's text, which may change or be freed
    // first.
    info_.lpszClassName = name_.c_str();
}

window_class& window_class::operator=(const window_class& other)
{
    if (this != &other) {
        name_ = other.name_;
        info_ = other.info_;
        info_.lpszClassName = name_.c_str();
    }
    return *this;
}

void window_class::set_name(const tstring& name)
{
    name_ = name;
    info_.lpszClassName = name_.c_str();
}

void register_window_class(window_class& description)
{
    WNDCLASSW& info = description.info();
    if (description.name().empty()) {
        tstring name;
        // With style 3 and no handles the name is "vq7:", the instance, then ":3". One handle that
        // is set brings in all three, an unset one printing as 0, so descriptions that differ in
        // these fields get different names.
        if (!info.hCursor && !info.hbrBackground && !info.hIcon) {
            name.format(L"vq7:%p:%x", static_cast<void*>(info.hInstance), info.style);
        } else {
            name.format(L"vq7:%p:%x:%llx:%llx:%llx", static_cast<void*>(info.hInstance), info.style,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.hCursor)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.hbrBackground)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.hIcon)));
        }
        if (info.lpfnWndProc != DefWindowProcW)
            name.append_format(L":%p", reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(info.lpfnWndProc)));
        // info refers into description, so set_name also updates the pointer that RegisterClassW
        // reads below.
        description.set_name(name);
    }

    // Lookup and registration share one lock, so two threads with the same description cannot both
    // find the class absent.
    std::unique_lock<std::shared_mutex> guard(class_registration_lock());
    WNDCLASSW existing = {};
    if (!GetClassInfoW(info.hInstance, description.name().c_str(), &existing)) RegisterClassW(&info);
}

HWND create_window(const window_class& description, const wchar_t* window_name)
{
    return CreateWindowExW(0, description.name().c_str(), window_name, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
        description.info().hInstance, nullptr);
}

const system_class_names& system_class_names::get()
{
    static const system_class_names table = [] {
        static const wchar_t* const names[18] = {L"BUTTON", L"COMBOBOX", L"EDIT", L"LISTBOX", L"MDICLIENT",
            L"SCROLLBAR", L"STATIC", L"COMBOLBOX", L"DDEMLEVENT", L"MESSAGE", L"#32768", L"#32769", L"#32770",
            L"#32771", L"#32772", L"MSCTLS_UPDOWN32", L"SYSLISTVIEW32", L"SYSTREEVIEW32"};
        system_class_names result = {};
        // Lengths leave out the terminator: the first entry is BUTTON with 6.
        for (int i = 0; i < 18; ++i) result.entries[i] = {names[i], wcslen(names[i])};
        return result;
    }();
    return table;
}

tstring get_class_name(HWND window)
{
    wchar_t buffer[256];
    int n = GetClassNameW(window, buffer, 256);
    if (n <= 0) return tstring();
    // n excludes the terminator, so for a class named Edit it is 4 and exactly 4 units are copied.
    return tstring(buffer, buffer + n);
}

}  // namespace Kestro::vq7::win32

/*
 * Wraps a dialog handle so that its controls can be read, changed, moved and sized by id. Item
 * operations go through live_item() or a similar check, which looks the control up afresh and
 * gives the caller a null to turn into a neutral result. The fitting path reads the text with
 * window_text(), measures it with measure_text() and places the control in the client coordinates
 * that item_rect() yields. Apart from the window, the helper holds an atomic handler id: attach()
 * can obtain it, post() sends jobs under it, and detach() gives it up.
 */
#include "Kestro/vq7/ui/DialogHelper.h"

#include "Kestro/vq7/window/Window.h"

#include <cstdarg>
#include <utility>

namespace Kestro::vq7::win32 {

namespace {

constexpr DWORD kLayoutRtl = 0x400000;  // WS_EX_LAYOUTRTL
// The low style bits belong to each control class. 0x2000 is ES_MULTILINE for an edit and
// BS_MULTILINE for a button, so both are word-broken in measure_text(); 0x20 means left text only
// for a button.
constexpr DWORD kMultiLine = 0x2000;    // ES_MULTILINE
constexpr DWORD kLeftText = 0x20;       // BS_LEFTTEXT

// A handle can outlive its window, so the system is asked on each call and the answer is not kept.
bool live(HWND window)
{
    return window != nullptr && IsWindow(window);
}

}  // namespace

// Takes no handler id, so post() returns false until attach() registers one.
dialog_helper::dialog_helper(HWND window) : window_(window) { }

// An exception that left a destructor would end the program, so whatever detach() throws is
// swallowed.
dialog_helper::~dialog_helper()
{
    try {
        detach();
    } catch (...) {
    }
}

// Without register_handler an id that is already held stays in place. The id passes through a
// plain local because the member is atomic, and the final store makes it visible to post() on
// other threads.
void dialog_helper::attach(HWND window, bool register_handler)
{
    window_ = window;
    if (!register_handler) return;
    uint64_t slot = handler_id_.load();
    message_window_registry::get().window().add_handler(slot);
    handler_id_.store(slot);
}

bool dialog_helper::detach()
{
    window_ = nullptr;
    // Taking the id and writing 0 is one step, so of two detach calls only one gets to remove the
    // handler; the other sees 0 and returns true.
    uint64_t slot = handler_id_.exchange(0);
    if (slot == 0) return true;
    return message_window_registry::get().window().remove_handler(slot);
}

bool dialog_helper::post(message_window::job work)
{
    // One load serves both the test and the call, so a detach() on another thread cannot slip a 0
    // in between.
    const uint64_t slot = handler_id_.load();
    if (slot == 0) return false;
    return message_window_registry::get().window().post(slot, std::move(work));
}

HWND dialog_helper::live_item(int id) const
{
    if (!live(window_)) return nullptr;
    HWND item = GetDlgItem(window_, id);
    return live(item) ? item : nullptr;
}

// Tests only that the lookup finds a handle, while item_exists() also asks whether that handle is
// a live window.
bool dialog_helper::has_item(int id) const
{
    return live(window_) && GetDlgItem(window_, id) != nullptr;
}

bool dialog_helper::item_exists(int id) const
{
    return live_item(id) != nullptr;
}

HWND dialog_helper::item(int id) const
{
    return live_item(id);
}

// False does not mean failure: it is also the answer for an item that was already enabled.
bool dialog_helper::enable_item(int id, bool enable)
{
    HWND item = live_item(id);
    return item != nullptr && EnableWindow(item, enable ? TRUE : FALSE) != FALSE;
}

// False is also the answer for an item that was hidden before the call.
bool dialog_helper::show_item(int id, bool show)
{
    HWND item = live_item(id);
    return item != nullptr && ShowWindow(item, show ? SW_SHOW : SW_HIDE) != FALSE;
}

// Null can mean a missing item, a failed call or that no window had the focus before.
HWND dialog_helper::focus_item(int id)
{
    HWND item = live_item(id);
    return item != nullptr ? SetFocus(item) : nullptr;
}

// The third, indeterminate state of a check box counts as not checked.
bool dialog_helper::is_item_checked(int id) const
{
    HWND item = live_item(id);
    return item != nullptr && SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void dialog_helper::check_item(int id, bool checked)
{
    if (HWND item = live_item(id)) SendMessageW(item, BM_SETCHECK, checked ? 1 : 0, 0);
}

// In an edit control the limit applies to typing, not to text set by set_item_text(), and 0 asks
// for the largest limit.
void dialog_helper::limit_item_text(int id, UINT limit)
{
    if (HWND item = live_item(id)) SendMessageW(item, EM_LIMITTEXT, limit, 0);
}

void dialog_helper::select_item_text(int id, bool scroll)
{
    HWND item = live_item(id);
    if (item == nullptr) return;
    // An end past the text is cut back to its length, so 10 characters are selected from 0 to 10.
    // Selecting does not scroll by itself, hence the separate caret message.
    SendMessageW(item, EM_SETSEL, 0, 0xFFFF);
    if (scroll) SendMessageW(item, EM_SCROLLCARET, 0, 0);
}

// The font is not taken over, so the caller must keep it alive while the item uses it.
void dialog_helper::set_item_font(int id, HFONT font, bool redraw)
{
    if (HWND item = live_item(id))
        SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

// 0 can be the message's own answer or stand for a missing item.
LRESULT dialog_helper::send_item_message(int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND item = live_item(id);
    return item != nullptr ? send_message(item, message, wparam, lparam) : 0;
}

bool dialog_helper::post_item_message(int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND item = live_item(id);
    return item != nullptr && post_message(item, message, wparam, lparam);
}

// An entry whose stored data is -1 cannot be told apart from no selection or a missing item.
LRESULT dialog_helper::combo_selected_data(int id)
{
    HWND item = live_item(id);
    if (item == nullptr) return -1;
    const LRESULT selected = SendMessageW(item, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) return -1;
    return SendMessageW(item, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
}

bool dialog_helper::combo_select_by_data(int id, LRESULT data)
{
    HWND item = live_item(id);
    if (item == nullptr) return false;
    const LRESULT selected = SendMessageW(item, CB_GETCURSEL, 0, 0);
    const LRESULT count = SendMessageW(item, CB_GETCOUNT, 0, 0);
    // Runs from the end, so the last of several matches wins: with data 5, 7, 5 a search for 5
    // selects index 2. An empty list, or a count of CB_ERR, skips the loop and gives false.
    for (LRESULT index = count - 1; index >= 0; --index) {
        if (SendMessageW(item, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) != data) continue;
        // Re-selecting the selected entry would only send a needless change notification.
        if (index != selected) SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return true;
    }
    return false;
}

// Index -1 addresses the selection field and 0 the list entries, unless the list is owner-drawn
// with variable heights. Only the low 16 bits of the height are sent, so it must lie between 0 and
// 65535.
bool dialog_helper::combo_set_item_height(int id, int height, int index)
{
    HWND item = live_item(id);
    return item != nullptr
        && SendMessageW(item, CB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<WORD>(height)) == 0;
}

tstring dialog_helper::item_text(int id) const
{
    HWND item = live_item(id);
    return item != nullptr ? window_text(item) : tstring();
}

// Passes the text on as it is, while set_item_text_ptr() first turns null into an empty text.
bool dialog_helper::set_text(const wchar_t* text)
{
    return live(window_) && SetWindowTextW(window_, text) != FALSE;
}

// The overloads all end in set_item_text_ptr(), which takes a zero-terminated text, so anything
// after an embedded zero character is not shown.
bool dialog_helper::set_item_text(int id, const tstring& text)
{
    return set_item_text_ptr(id, text.c_str());
}

bool dialog_helper::set_item_text(int id, const Q5String& text)
{
    return set_item_text_ptr(id, text.data());
}

bool dialog_helper::set_item_text(int id, const std::wstring& text)
{
    return set_item_text_ptr(id, text.c_str());
}

bool dialog_helper::set_item_text_ptr(int id, const wchar_t* text)
{
    HWND item = live_item(id);
    return item != nullptr && SetWindowTextW(item, text != nullptr ? text : L"") != FALSE;
}

// The arguments are read only once the item and format are known to be usable. They must match the
// format; pass a string object as its character pointer.
bool dialog_helper::set_item_text_format(int id, const wchar_t* format, ...)
{
    HWND item = live_item(id);
    if (item == nullptr || format == nullptr) return false;
    tstring text;
    va_list args;
    va_start(args, format);
    text.vformat(format, args);
    va_end(args);
    return SetWindowTextW(item, text.c_str()) != FALSE;
}

RECT dialog_helper::client_rect() const
{
    RECT rect {};
    if (live(window_) && !GetClientRect(window_, &rect)) rect = RECT {};
    return rect;
}

RECT dialog_helper::item_window_rect(int id) const
{
    RECT rect {};
    HWND item = live_item(id);
    if (item != nullptr && !GetWindowRect(item, &rect)) rect = RECT {};
    return rect;
}

// Measures the whole control with its borders; a missing item gives 0 by 0.
SIZE dialog_helper::item_size(int id) const
{
    const RECT rect = item_window_rect(id);
    return SIZE {rect.right - rect.left, rect.bottom - rect.top};
}

RECT dialog_helper::item_rect(int id) const
{
    HWND item = live_item(id);
    RECT rect {};
    if (item == nullptr || !GetWindowRect(item, &rect)) return RECT {};
    // Corners are converted one by one, so mirroring can return them reversed. Left 290 and right
    // 190 are exchanged to 190 and 290, which keeps the width at 100 instead of -100 for callers
    // that subtract.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(window_, &corners[0]);
    ScreenToClient(window_, &corners[1]);
    rect = RECT {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // In a mirrored dialog the screen's left edge maps to the client's right edge.
    if (GetWindowLongPtrW(window_, GWL_EXSTYLE) & kLayoutRtl) std::swap(rect.left, rect.right);
    return rect;
}

// The rectangle is in the dialog's client coordinates, as item_rect() gives it, not the screen
// coordinates of item_window_rect().
bool dialog_helper::set_item_rect(int id, const RECT& rect, UINT flags)
{
    HWND item = live_item(id);
    return item != nullptr
        && SetWindowPos(
               item, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags | SWP_NOZORDER)
        != FALSE;
}

bool dialog_helper::move_item(int id, int x, int y, bool redraw)
{
    HWND item = live_item(id);
    if (item == nullptr) return false;
    // These flags make SetWindowPos ignore the zero width and height and the null insert-after
    // handle passed below.
    UINT flags = SWP_NOSIZE | SWP_NOZORDER;
    if (!redraw) flags |= SWP_NOREDRAW;
    if (!SetWindowPos(item, nullptr, x, y, 0, 0, flags)) return false;
    if (redraw) InvalidateRect(item, nullptr, TRUE);
    return true;
}

bool dialog_helper::move_item(int id, POINT point, bool redraw)
{
    return move_item(id, point.x, point.y, redraw);
}

bool dialog_helper::resize_item(int id, int width, int height, bool repaint)
{
    HWND item = live_item(id);
    if (item == nullptr) return false;
    // MoveWindow sets position and size together, so the current position is read back in client
    // coordinates and passed in unchanged.
    const RECT rect = item_rect(id);
    return MoveWindow(item, rect.left, rect.top, width, height, repaint ? TRUE : FALSE) != FALSE;
}

bool dialog_helper::fit_item_to_text(int id, SIZE padding, UINT format_flags)
{
    HWND item = live_item(id);
    if (item == nullptr) return false;
    const tstring text = window_text(item);
    if (text.empty()) return false;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(item, GWL_STYLE));
    const SIZE size = measure_text(item, style, text.c_str(), format_flags, padding);
    // measure_text() gives 0 by 0 when it has no device context; the item then keeps its size.
    if (size.cx == 0 && size.cy == 0) return false;
    const int width = size.cx + padding.cx;
    const int height = size.cy + padding.cy;
    if (style & kLeftText) {
        // Text on the left of the box: the box stays where it is and the control grows to the left.
        const RECT rect = item_rect(id);
        // Keeps the right edge in place. With right 300, padding 20 and text width 80, left
        // becomes 200 and the width 100, ending at 300 again.
        return SetWindowPos(item, nullptr, rect.right - padding.cx - size.cx, rect.top, width, height, SWP_NOZORDER)
            != FALSE;
    }
    return SetWindowPos(item, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

bool dialog_helper::fit_item_to_text_default(int id, UINT format_flags)
{
    return fit_item_to_text(id, padding_, format_flags);
}

tstring window_text(HWND window)
{
    if (!live(window)) return tstring();
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return tstring();
    // GetWindowTextW counts the terminator in its size, so "abc" needs 4 characters; the resize
    // then drops the extra one.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, buffer.data(), length + 1);
    buffer.resize(static_cast<size_t>(length));
    return tstring(std::move(buffer));
}

SIZE measure_text(HWND window, DWORD style, const wchar_t* text, UINT format_flags, SIZE padding)
{
    HDC dc = GetDC(window);
    if (dc == nullptr) return SIZE {0, 0};
    RECT rect {};
    GetClientRect(window, &rect);
    // Moving left inward narrows the room for word breaking: a client width of 200 with padding 20
    // breaks lines at 180 pixels. The returned size is that of the text alone, which is why
    // fit_item_to_text() adds the padding.
    rect.left = padding.cx;
    rect.top = padding.cy;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    // DT_CALCRECT makes DrawTextW draw nothing and only update the rectangle.
    UINT flags = format_flags | DT_CALCRECT;
    if (style & kMultiLine) flags |= DT_WORDBREAK;
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_RTLREADING) flags |= DT_RTLREADING;
    DrawTextW(dc, text != nullptr ? text : L"", -1, &rect, flags);
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return SIZE {rect.right - rect.left, rect.bottom - rect.top};
}

// Turns a wanted client rectangle into the window rectangle, in place. The menu counts as one row,
// even if it would wrap.
bool adjust_window_rect(HWND window, RECT& rect, bool has_menu)
{
    DWORD style = 0;
    DWORD ex_style = 0;
    if (live(window)) {
        style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    }
    return AdjustWindowRectEx(&rect, style, has_menu ? TRUE : FALSE, ex_style) != FALSE;
}

// insert_after is not checked for being live, since it may be a special value such as
// HWND_TOPMOST.
bool set_window_z_order(HWND window, HWND insert_after, UINT flags)
{
    return live(window) && SetWindowPos(window, insert_after, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE) != FALSE;
}

// The size is that of the whole window; for a wanted client size, pass the rectangle through
// adjust_window_rect() first.
bool set_window_size(HWND window, SIZE size, UINT flags)
{
    return live(window)
        && SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

}  // namespace Kestro::vq7::win32

// The per-dialog item helper: a dialog's window plus its handler id at the
// hidden message window. Every item operation first checks that the dialog
// and the item are live windows and otherwise does nothing and returns a
// neutral result (false, 0, null, -1, an empty text or an all-zero
// rectangle), so calls made while a dialog is being torn down, or for an item
// its template lacks, are harmless.
//
// Threads: item operations send messages to the dialog's controls and must
// run on the thread that owns the dialog. post() may be called from any
// thread; the job then runs on the message window's (UI) thread, and jobs
// still queued when the helper detaches are dropped unrun.
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/Q5Foundation/vq7_tstring.h"
#include "Kestro/vq7/window/MessageWindow.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace Kestro::vq7::win32 {

class dialog_helper {
public:
    explicit dialog_helper(HWND window = nullptr);
    // Same as detach(); never throws.
    ~dialog_helper();
    dialog_helper(const dialog_helper&) = delete;
    dialog_helper& operator=(const dialog_helper&) = delete;

    // Stores the window; with register_handler, takes a new handler id at
    // the process's message window.
    void attach(HWND window, bool register_handler);
    // Clears the window and gives the handler id back; the removal's result
    // (true when there was none).
    bool detach();
    // Queues a job for the UI thread under the helper's handler id; false
    // (the job dropped) without a registered id or a live message window.
    bool post(message_window::job work);

    HWND window() const { return window_; }
    uint64_t handler_id() const { return handler_id_.load(); }
    SIZE default_padding() const { return padding_; }

    bool has_item(int id) const;
    bool item_exists(int id) const;
    HWND item(int id) const;

    // EnableWindow's result: true when the item was disabled before.
    bool enable_item(int id, bool enable);
    // ShowWindow's result: true when the item was visible before.
    bool show_item(int id, bool show);
    // The window that had the focus.
    HWND focus_item(int id);
    bool is_item_checked(int id) const;
    void check_item(int id, bool checked);
    void limit_item_text(int id, UINT limit);
    // Selects the whole text (0 to 0xFFFF); with scroll, scrolls the caret into view.
    void select_item_text(int id, bool scroll);
    void set_item_font(int id, HFONT font, bool redraw);
    LRESULT send_item_message(int id, UINT message, WPARAM wparam, LPARAM lparam);
    bool post_item_message(int id, UINT message, WPARAM wparam, LPARAM lparam);

    // Item data of the selected combo-box entry; -1 when none is selected.
    LRESULT combo_selected_data(int id);
    // Selects the last entry whose item data equals data; sends CB_SETCURSEL
    // only when that entry is not selected already. True when found.
    bool combo_select_by_data(int id, LRESULT data);
    // True when CB_SETITEMHEIGHT answered 0.
    bool combo_set_item_height(int id, int height, int index);

    tstring item_text(int id) const;
    // The dialog's own caption.
    bool set_text(const wchar_t* text);
    bool set_item_text(int id, const tstring& text);
    bool set_item_text(int id, const Q5String& text);
    bool set_item_text(int id, const std::wstring& text);
    // Null sets the empty text.
    bool set_item_text_ptr(int id, const wchar_t* text);
    // The platform's wide printf conventions (%s wide, %S narrow).
    bool set_item_text_format(int id, const wchar_t* format, ...);

    RECT client_rect() const;
    // Screen coordinates.
    RECT item_window_rect(int id) const;
    SIZE item_size(int id) const;
    // Dialog client coordinates; left and right exchanged in a dialog with
    // WS_EX_LAYOUTRTL.
    RECT item_rect(int id) const;
    // SetWindowPos to the rectangle with flags | SWP_NOZORDER.
    bool set_item_rect(int id, const RECT& rect, UINT flags);
    // With redraw false nothing is repainted; with redraw true the whole item
    // is invalidated after a successful move.
    bool move_item(int id, int x, int y, bool redraw);
    bool move_item(int id, POINT point, bool redraw);
    // Keeps the top-left corner of item_rect.
    bool resize_item(int id, int width, int height, bool repaint);
    // Sizes the item to its text as DrawTextW lays it out plus padding; a
    // check box or radio button with its text on the left (BS_LEFTTEXT)
    // keeps its right edge. False for an empty text.
    bool fit_item_to_text(int id, SIZE padding, UINT format_flags);
    bool fit_item_to_text_default(int id, UINT format_flags);

private:
    // The item's handle when the dialog and the item are live, else null.
    HWND live_item(int id) const;

    HWND window_ = nullptr;
    std::atomic<uint64_t> handler_id_ {0};
    SIZE padding_ {20, 2};
};

// The window's text; empty for a null or dead window.
tstring window_text(HWND window);
// The text's size as DrawTextW lays it out in the window's font, starting
// from the client rectangle with its left and top moved to the padding;
// word-broken for an ES_MULTILINE (0x2000) style, right-to-left reading for
// a window with WS_EX_RTLREADING. (0, 0) without a device context.
SIZE measure_text(HWND window, DWORD style, const wchar_t* text, UINT format_flags, SIZE padding);
// AdjustWindowRectEx with the window's own styles (0 for a dead window).
bool adjust_window_rect(HWND window, RECT& rect, bool has_menu);
// SetWindowPos with SWP_NOSIZE | SWP_NOMOVE added; false for a dead window.
bool set_window_z_order(HWND window, HWND insert_after, UINT flags);
// SetWindowPos with SWP_NOMOVE | SWP_NOZORDER added; false for a dead window.
bool set_window_size(HWND window, SIZE size, UINT flags);

}  // namespace Kestro::vq7::win32

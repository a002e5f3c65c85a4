// (Re)creates a platform window object as a pop-up window on a class of the
// utility library (registered once per name; CS_HREDRAW | CS_VREDRAW |
// CS_DBLCLKS, the program's module). A live window the object already has
// is destroyed first. UI thread; the window belongs to the calling thread.
#pragma once

#include "platform/platform.h"

namespace Kestro::vq7::win32 {

// style gets WS_POPUP, plus WS_CLIPCHILDREN | WS_CLIPSIBLINGS with
// clip_children; parent may be null; id becomes the child id or menu.
// False without a window object or when creation fails.
bool create_popup_window(const wchar_t* class_name, const wchar_t* window_name, CWnd* window, CWnd* parent, DWORD style,
    DWORD ex_style, const RECT& rect, UINT id, bool clip_children);

}  // namespace Kestro::vq7::win32

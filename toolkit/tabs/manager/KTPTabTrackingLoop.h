#pragma once
// The rules every press and drag loop of a tab row shares (a tab pressed, a
// tab dragged, a navigate button held), on top of CModalLoop's own.

#include <windows.h>

#include "platform/platform.h"

// The mouse point of a mouse message: signed, so that a point left of or
// above the window stays there.
inline CPoint KTPTabLoopPoint(LPARAM lParam) {
  return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Whether the message cancels the loop: WM_CANCELMODE, the right button or
// Escape. Other key-downs are swallowed while a loop runs.
inline BOOL KTPTabLoopCancels(const MSG& msg) {
  return msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN ||
         (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE);
}

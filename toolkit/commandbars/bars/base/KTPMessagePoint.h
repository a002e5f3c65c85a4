#pragma once
// The drag loops of popup bars read mouse messages off the queue themselves;
// their coordinates belong to the message's window and are wanted on the
// screen.

#include "platform/platform.h"

// The screen point of a mouse message taken from the queue.
inline CPoint KTPScreenPointOf(const MSG& msg) {
  POINT pt{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  if (msg.hwnd) ::MapWindowPoints(msg.hwnd, nullptr, &pt, 1);
  return CPoint(pt);
}

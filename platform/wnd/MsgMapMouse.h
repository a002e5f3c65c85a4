/*
 * Unpacks the wParam and lParam of mouse messages into typed arguments and calls a fixed-name
 * member on pThis_. Button, move and hover entries share PLATFORM_WM_MOUSE; cursor, leave and
 * wheel messages carry different parameters and expand PLATFORM_WM directly. Every thunk returns
 * TRUE, and only the cursor and vertical wheel entries store the handler's answer in *pResult_.
 */
#pragma once
// Message-map entries for the mouse: buttons, moves and the cursor. Handlers
// take the key flags and the point in client coordinates.

#include "platform/wnd/MsgMapWindow.h"

#define PLATFORM_WM_MOUSE(msg, fn) \
  PLATFORM_WM(msg, pThis_->fn(static_cast<UINT>(wParam_), CPoint(lParam_)); return TRUE;)
#define ON_WM_LBUTTONDOWN()   PLATFORM_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP()     PLATFORM_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() PLATFORM_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()   PLATFORM_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP()     PLATFORM_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE()     PLATFORM_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// Here wParam_ is the window under the cursor, and lParam_ holds the hit-test code and the mouse
// message's id, not a point. FromHandle may give a temporary object, so a handler must not keep
// the pointer.
#define ON_WM_SETCURSOR()                                                                                      \
  PLATFORM_WM(WM_SETCURSOR, *pResult_ = pThis_->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_)), \
                                                            LOWORD(lParam_), HIWORD(lParam_));                 \
              return TRUE;)
#define ON_WM_RBUTTONDBLCLK() PLATFORM_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN()   PLATFORM_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP()     PLATFORM_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() PLATFORM_WM_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER()    PLATFORM_WM_MOUSE(WM_MOUSEHOVER, OnMouseHover)
// Arrives only after TrackMouseEvent asked for it, and carries no flags or point.
#define ON_WM_MOUSELEAVE()    PLATFORM_WM(WM_MOUSELEAVE, pThis_->OnMouseLeave(); return TRUE;)
// The wheels: the key flags, the signed delta and the point in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                                             \
  PLATFORM_WM(WM_MOUSEWHEEL,                                                                                           \
              *pResult_ = pThis_->OnMouseWheel(LOWORD(wParam_), static_cast<short>(HIWORD(wParam_)), CPoint(lParam_)); \
              return TRUE;)
// The cast to short keeps the sign: a high word of 0xFF88 gives -120 rather than 65416.
#define ON_WM_MOUSEHWHEEL()                                                                                 \
  PLATFORM_WM(WM_MOUSEHWHEEL,                                                                               \
              pThis_->OnMouseHWheel(LOWORD(wParam_), static_cast<short>(HIWORD(wParam_)), CPoint(lParam_)); \
              return TRUE;)

#pragma once
// Message-map entries for the keyboard.

#include "platform/wnd/MsgMapWindow.h"

#define ON_WM_KEYDOWN() \
  PLATFORM_WM(WM_KEYDOWN, pThis_->OnKeyDown(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); return TRUE;)

// Key handlers take the key (or character), the repeat count and the flags
// word (scan code, extended, context, previous state, transition).
#define PLATFORM_WM_KEY(msg, fn) \
  PLATFORM_WM(msg, pThis_->fn(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); return TRUE;)
#define ON_WM_KEYUP()      PLATFORM_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR()       PLATFORM_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() PLATFORM_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP()   PLATFORM_WM_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR()    PLATFORM_WM_KEY(WM_SYSCHAR, OnSysChar)
// `UINT OnGetDlgCode()`: the DLGC_* keys the control wants for itself.
#define ON_WM_GETDLGCODE() PLATFORM_WM(WM_GETDLGCODE, *pResult_ = pThis_->OnGetDlgCode(); return TRUE;)

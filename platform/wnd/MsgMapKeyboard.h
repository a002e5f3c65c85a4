#pragma once
// Message-map entries for the keyboard.

#include "platform/wnd/MsgMapWindow.h"

#define ON_WM_KEYDOWN() \
  PLATFORM_WM(WM_KEYDOWN, pThis_->OnKeyDown(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); return TRUE;)

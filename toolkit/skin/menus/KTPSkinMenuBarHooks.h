#pragma once
// The replacement of DrawMenuBar (hook id 132): while a skin is enabled with
// ktpSkinApplyFrame and the window has a frame skin object, the object lays
// its skinned menu bar out again and repaints its frame
// (CKTPSkinObjectFrame::RefreshFrame), and the system's menu bar is not
// touched; every other call goes to the system. Called for a window of
// another thread, the frame is invalidated and its own thread repaints it.

#include <windows.h>

BOOL WINAPI KTPSkinDrawMenuBarHook(HWND hWnd);

#pragma once
// The replacements of the scroll-bar functions (hook ids 97-100). The system
// draws a window's standard scroll bars itself when asked to redraw, over
// the skin's bars; while a skin is enabled and the window has a skin
// object, the redraw is left to the frame object instead:
// - SetScrollInfo on SB_HORZ or SB_VERT with redraw: the system call without
//   redraw, then the skin redraws the bar;
// - SetScrollPos: the system call without redraw; with redraw, SB_CTL
//   invalidates the control (which paints itself through its skin object)
//   and the other bars are redrawn by the skin;
// - EnableScrollBar: the system call, then the skin redraws the bars named
//   (SB_CTL: none);
// - GetScrollInfo with SIF_TRACKPOS while the frame object drags that bar's
//   thumb: nTrackPos is the position of the drag, which the system does not
//   know, since the skin runs the drag.
// A window of another thread is not drawn from the calling thread: its
// frame is invalidated instead, and its own thread paints the bars. Every
// result is the system's.

#include <windows.h>

int WINAPI KTPSkinSetScrollInfoHook(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw);
int WINAPI KTPSkinSetScrollPosHook(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
BOOL WINAPI KTPSkinGetScrollInfoHook(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
BOOL WINAPI KTPSkinEnableScrollBarHook(HWND hWnd, UINT wSBflags, UINT wArrows);

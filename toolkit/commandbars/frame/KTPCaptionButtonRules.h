#pragma once
// Which caption buttons a window shows, and which of them are enabled, from
// its styles and its system menu, as the system's own caption has them. The
// frame hook's caption buttons and the menu title bar's follow these rules.
//
// - Close: shown with a system menu; disabled while the system menu's Close
//   item is (a system menu without that item leaves it enabled; a tool
//   window's system menu is not asked).
// - Minimise, maximise and restore: shown only for a window with a system
//   menu and a minimise or maximise box that is no tool window; minimise
//   hides while the window is minimised, maximise while it is maximised,
//   restore shows while it is either. Minimise is enabled by the minimise
//   box, maximise by the maximise box, restore by the box of the state it
//   leaves (the minimise box while minimised, else the maximise box).

#include <windows.h>

struct KTPCaptionButtonRules {
  BOOL bMinimized = FALSE;
  BOOL bMaximized = FALSE;
  BOOL bSysMenu = FALSE;
  // Minimise, maximise and restore may show.
  BOOL bMinMax = FALSE;
  BOOL bMinimizeBox = FALSE;
  BOOL bMaximizeBox = FALSE;
  BOOL bCloseEnabled = TRUE;

  // The rules for a window of these styles; its system menu is asked for
  // the Close item (hWnd may be NULL: Close stays enabled).
  static KTPCaptionButtonRules ForWindow(HWND hWnd, DWORD dwStyle, DWORD dwExStyle);
};

struct KTPCaptionButtonState {
  BOOL bVisible = FALSE;
  BOOL bEnabled = FALSE;
};

// The state of the caption button of a system command (SC_CLOSE,
// SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE); any other id is hidden and
// disabled.
KTPCaptionButtonState KTPGetCaptionButtonState(const KTPCaptionButtonRules& rules, int nId);

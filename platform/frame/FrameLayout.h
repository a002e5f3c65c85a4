#pragma once
// How a frame shares its client area among its bars and the pane it keeps for
// the view (or the MDI client).
//
// RepositionBars sends WM_SIZEPARENT to each child whose id lies in the given
// range, in Z order, with an AFX_SIZEPARENTPARAMS: a bar takes its strip off
// `rect` (the space still free), adds its size to `sizeTotal` and, when
// `hDWP` is set, moves itself there with AfxRepositionWindow. What is left
// goes to the child with the left-over id. The window ids, message values and
// style bits below are the platform's; other programs and the toolkit's bars
// rely on them.

#include <windows.h>

class CWnd;

// Sent by RepositionBars to each bar; lParam is an AFX_SIZEPARENTPARAMS*.
constexpr UINT WM_SIZEPARENT = 0x0361;
// wParam a string id (or 0), lParam the text itself (or 0): the frame shows
// that text, or the message string of the id, in its status line. Answers
// the id shown before.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// The frame's views get it once, before they are first shown.
constexpr UINT WM_INITIALUPDATE = 0x0364;
// Sent to the floating windows a frame owns when the frame's state changes;
// wParam is a set of FS_* flags.
constexpr UINT WM_FLOATSTATUS = 0x036D;
// As WM_SETMESSAGESTRING, for the text a bar shows while its tool is pointed at.
constexpr UINT WM_POPMESSAGESTRING = 0x0375;

// Sent to a window in help mode to ask for the help context under the
// point in lParam (client coordinates); answers the context, 0 for none.
constexpr UINT WM_HELPHITTEST = 0x0366;

constexpr DWORD FS_SHOW = 0x01;
constexpr DWORD FS_HIDE = 0x02;
constexpr DWORD FS_ACTIVATE = 0x04;
constexpr DWORD FS_DEACTIVATE = 0x08;
constexpr DWORD FS_ENABLE = 0x10;
constexpr DWORD FS_DISABLE = 0x20;
constexpr DWORD FS_SYNCACTIVE = 0x40;

// Window ids of a frame's parts.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802;
constexpr UINT AFX_IDW_RESIZE_BAR = 0xE803;
constexpr UINT AFX_IDW_REBAR = 0xE804;
constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
constexpr UINT AFX_IDW_HSCROLL_FIRST = 0xEA00;
constexpr UINT AFX_IDW_VSCROLL_FIRST = 0xEA10;
constexpr UINT AFX_IDW_SIZE_BOX = 0xEA20;
constexpr UINT AFX_IDW_PANE_SAVE = 0xEA21;

struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;       // null: the bars only report their sizes
  RECT rect;       // the part of the parent's client area still free
  SIZE sizeTotal;  // the bars' sizes added up
  BOOL bStretch;   // bars should stretch across the free width
};

// Moves hWnd to lpRect (its parent's client coordinates) within the batch of
// lpLayout; nothing without a batch or when the window is already there.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

// Control-bar styles: the style word of a bar, apart from its window style.
// The low bits say how it sizes and floats, the next nibble which edges
// carry a border, the next which frame edges it may dock to.
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_FLOATING = 0x00000001;
constexpr DWORD CBRS_SIZE_FIXED = 0x00000002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x00000004;
constexpr DWORD CBRS_HIDE_INPLACE = 0x00000008;
constexpr DWORD CBRS_TOOLTIPS = 0x00000010;
constexpr DWORD CBRS_FLYBY = 0x00000020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x00000040;
constexpr DWORD CBRS_BORDER_3D = 0x00000080;
constexpr DWORD CBRS_BORDER_LEFT = 0x00000100;
constexpr DWORD CBRS_BORDER_TOP = 0x00000200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x00000400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x00000800;
constexpr DWORD CBRS_BORDER_ANY = 0x00000F00;
constexpr DWORD CBRS_ALIGN_LEFT = 0x00001000;
constexpr DWORD CBRS_ALIGN_TOP = 0x00002000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x00004000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x00008000;
constexpr DWORD CBRS_ALIGN_ANY = 0x0000F000;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
// A bar docked at an edge has the border on the side facing the pane.
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Layout modes a frame passes to a bar's dynamic layout.
constexpr DWORD LM_STRETCH = 0x01;   // stretch across the length given
constexpr DWORD LM_HORZ = 0x02;      // lay out horizontally
constexpr DWORD LM_MRUWIDTH = 0x04;  // the most recently used floating width
constexpr DWORD LM_HORZDOCK = 0x08;  // docked at the top or bottom
constexpr DWORD LM_VERTDOCK = 0x10;  // docked at the left or right
constexpr DWORD LM_LENGTHY = 0x20;   // the length given is a height
constexpr DWORD LM_COMMIT = 0x40;    // remember the result as the floating size

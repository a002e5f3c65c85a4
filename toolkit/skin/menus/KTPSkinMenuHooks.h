#pragma once
// The replacements of the menu functions.
// - TrackPopupMenu (hook id 129), TrackPopupMenuEx (130) and the system call
//   beneath it, NtUserTrackPopupMenuEx (131, from win32u.dll): while a skin
//   is enabled with ktpSkinApplyMenus, the menu is shown and tracked as a
//   skinned popup (CKTPSkinPopupMenu::TrackPopupMenu); every other call goes
//   to the system. TrackPopupMenu passes its last argument as the exclusion
//   rectangle, the Ex forms the one of their TPMPARAMS. The owner's thread.
// - GetMenuItemRect (133): a skinned popup menu is not the system's menu
//   window, so while menus are skinned there is no item rectangle to give:
//   FALSE, the rectangle untouched.
// DrawMenuBar (132) is in KTPSkinMenuBarHooks.

#include <windows.h>

BOOL WINAPI KTPSkinTrackPopupMenuHook(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                                      const RECT* prcRect);
BOOL WINAPI KTPSkinTrackPopupMenuExHook(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);
BOOL WINAPI KTPSkinNtUserTrackPopupMenuExHook(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);
BOOL WINAPI KTPSkinGetMenuItemRectHook(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);

#pragma once
// The replacements of TrackPopupMenu (hook id 129) and TrackPopupMenuEx
// (130): while a skin is enabled with ktpSkinApplyMenus, the menu is shown
// and tracked as a skinned popup (CKTPSkinPopupMenu::TrackPopupMenu); every
// other call goes to the system. TrackPopupMenu passes its last argument as
// the exclusion rectangle, TrackPopupMenuEx the one of its TPMPARAMS. The
// owner's thread.

#include <windows.h>

BOOL WINAPI KTPSkinTrackPopupMenuHook(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                                      const RECT* prcRect);
BOOL WINAPI KTPSkinTrackPopupMenuExHook(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);

#pragma once
// The window hooks of the skin framework: which windows get a skin object,
// and when.
//
// Every user-interface thread carries one window-creation (CBT) hook: the
// thread that makes the skin manager, and every thread the skin's
// CreateThread starts. For each window being created it asks the current
// skin manager (never creating one) for the window's skin object
// (CKTPSkinManager::SetHook). Subclassed windows run through
// KTPSkinManagerWndProc, which offers each message to the object first and
// otherwise calls the window's own procedure. One process-wide WinEvent hook
// watches z-order changes so that skinned dialog frames refresh after the
// system drew over them. Nothing thrown inside a hook or the window
// procedure leaves it.

#include <windows.h>

class CKTPSkinManager;

LRESULT CALLBACK KTPSkinManagerCbtHookProc(int nCode, WPARAM wParam, LPARAM lParam);
void CALLBACK KTPSkinManagerWinEventProc(HWINEVENTHOOK hWinEventHook, DWORD dwEvent, HWND hWnd, LONG idObject,
                                         LONG idChild, DWORD dwEventThread, DWORD dwmsEventTime);

// Timer of a skinned frame started by the reorder event: refreshes the
// frame's non-client area once and kills itself.
constexpr UINT_PTR kKTPSkinFrameRefreshTimer = 2765;
void CALLBACK KTPSkinFrameRefreshTimerProc(HWND hWnd, UINT nMessage, UINT_PTR nIDEvent, DWORD dwTime);

// Whole window-class names that are never skinned (any letter case).
BOOL KTPSkinIsExcludedClassName(LPCWSTR lpszClassName);
// Class names with these fragments (matched with case) are never skinned.
BOOL KTPSkinHasExcludedClassFragment(LPCWSTR lpszClassName);

// The dialog kind of a new "#32770" window: 6 for a page of a property
// sheet that is no wizard (drawn on the tab body), else 2.
int KTPSkinGetDialogKind(CKTPSkinManager* pManager, HWND hWnd, LPCREATESTRUCTW lpcs);

// The window a DC draws on: its own, or for an off-screen buffer of the
// calling thread (CKTPBufferDC, CKTPBufferDCEx) that of its destination.
HWND KTPSkinWindowFromDC(HDC hDC);

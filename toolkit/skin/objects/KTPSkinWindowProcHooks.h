#pragma once
// The redirected default window procedures, CallWindowProc and class
// registration: the road by which windows whose procedure is the program's
// own (not subclassed by the skin) reach their skin object.
//
// A window procedure of the program that asks for default processing
// (DefWindowProc, DefDlgProc, DefMDIChildProc, DefFrameProc, or
// CallWindowProc of the procedure below it) lands here; while a skin is
// active and the window has a skin object on this thread, the object sees
// the message first (CKTPSkinObject::OnHookDefWindowProc) with a descriptor
// naming the very function and arguments the program used, so that the
// object's own default processing continues where the program meant it to
// go. A message the object leaves alone reaches that system function with
// the (possibly changed) parameters.
//
// Windows of other threads are never routed; a default call made from
// inside the skin's own handling of the same message is not routed again.
// Nothing thrown by a skin handler leaves these functions: the routing's
// holds are given back and the system function answers instead.
//
// RegisterClassA/W: a class whose procedure is one of the redirected
// DefWindowProc, DefMDIChildProc or DefDlgProc (the address a patched
// module sees) is registered with the system's own function of that kind.

#include <windows.h>

LRESULT WINAPI KTPSkinDefWindowProcAHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinDefWindowProcWHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinDefMDIChildProcAHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinDefMDIChildProcWHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinDefFrameProcAHook(HWND hWnd, HWND hWndMDIClient, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinDefFrameProcWHook(HWND hWnd, HWND hWndMDIClient, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinDefDlgProcAHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinDefDlgProcWHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinCallWindowProcAHook(WNDPROC pfnPrev, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI KTPSkinCallWindowProcWHook(WNDPROC pfnPrev, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
ATOM WINAPI KTPSkinRegisterClassAHook(const WNDCLASSA* lpWndClass);
ATOM WINAPI KTPSkinRegisterClassWHook(const WNDCLASSW* lpWndClass);

// The system's CallWindowProcW and DefWindowProcW, never their
// replacements: the skin's own procedure and its objects' default
// processing use them, so that what they hand on is not routed back to a
// skin object. Any thread.
LRESULT KTPSkinCallSystemWindowProc(WNDPROC pfnWndProc, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
LRESULT KTPSkinCallSystemDefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

#pragma once
// Whether a window procedure belongs to the system: the test that decides,
// when a skin object attaches, whether the window is subclassed.
//
// A narrow stand-in: the module list and its cached module ranges of the
// API redirection answer the same question once they are built in, and
// replace this file.

#include <windows.h>

// TRUE for the system's window-procedure handles (bits 16 to 31 of the
// pointer-sized value all set and nothing above them) and for addresses
// inside USER32, COMCTL32 (any loaded copy), NTDLL or APPHELP.
BOOL KTPSkinIsSystemModuleAddress(const void* pAddress);

#pragma once
// The replacements of the loader functions (hook ids 0-87): LoadLibrary*,
// FreeLibrary*, GetProcAddress and GetModuleHandle*, which keep the API
// redirection current as modules come and go.
//
// - A load through LoadLibrary(Ex)A/W is counted and, when it is the
//   outermost load on its thread and the module's first tracked reference,
//   the new module is patched at once.
// - A free through FreeLibrary(AndExitThread) that gives back a module's
//   last tracked reference restores its imports before the system frees it.
//   The visual-style substitute handle is never passed to the system: a
//   free of it succeeds and does nothing.
// - GetProcAddress by name answers a redirected function's replacement, so
//   that code binding functions at run time reaches the skin too; by
//   ordinal, during installation and for the real visual-style library it
//   answers what the system answers.
// - GetModuleHandle(Ex) hands out KTP_UXTHEME_SUBSTITUTE_HANDLE for
//   "UxTheme.dll" while a skin with colours is active and the visual-style
//   functions are redirected.
// Each replacement keeps the caller's last-error value of the system call.

#include <windows.h>

// The replacement for a loader hook id 0-87, null for other ids.
void* KTPSkinLoaderReplacement(int nId);

#pragma once
// Which modules stay loaded for the life of the process: the program module
// and every module its import tables reach, directly or through other
// modules' imports. The API redirection neither counts nor restores those on
// a free, and the module list gives their extra load reference back at once.
// The set is found once per process. Any thread.

#include <windows.h>

BOOL KTPSkinIsPersistentModule(HMODULE hModule);

#pragma once
// Which modules stay loaded for the life of the process: the program module
// and every module its import tables reach, directly or through other
// modules' imports. The API redirection neither counts nor restores those on
// a free, and the module list gives their extra load reference back at once.
// One answer is cached per module handle. Any thread.

#include <windows.h>

BOOL KTPSkinIsPersistentModule(HMODULE hModule);

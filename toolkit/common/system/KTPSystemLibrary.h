#pragma once
// Libraries the toolkit binds at run time come from the system folder only:
// the programs run elevated, often from a download folder, where a library
// of the same name planted beside them must never load.

#include <windows.h>

// The system folder's library of this name, or null. The caller frees it.
HMODULE KTPLoadSystemLibrary(LPCWSTR lpszName);

#pragma once
// The module the layer loads its resources from. Both default to the program
// itself (GetModuleHandle(NULL)); the entry point sets the instance it is
// given. Safe to read from any thread; set them before other threads start.

#include <windows.h>

HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE instance);
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);
// The resource module, or the program when a resource of that name is absent there.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);

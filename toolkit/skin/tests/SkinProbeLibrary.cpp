// A library of the test build that imports GetSysColor the ordinary way,
// so that tests can watch its import slot being redirected and restored.
#include <windows.h>

extern "C" {
// The import address slot of USER32!GetSysColor in this library.
extern void* __imp_GetSysColor;

__declspec(dllexport) DWORD WINAPI ProbeButtonFace() { return ::GetSysColor(COLOR_BTNFACE); }

__declspec(dllexport) void** WINAPI ProbeGetSysColorSlot() { return &__imp_GetSysColor; }
}

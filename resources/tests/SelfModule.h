#pragma once
// The resource tests are linked with a program's resources and read them from
// their own executable.

#include <windows.h>

inline HMODULE Self() { return GetModuleHandleW(nullptr); }

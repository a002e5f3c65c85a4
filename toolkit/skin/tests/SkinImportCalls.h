#pragma once
// Calls through the test program's own import slots, each made afresh:
// within one function the compiler may load an import slot once and keep it
// across an installation, which would bypass the patch being tested.
#include <windows.h>

namespace skintest {

__attribute__((noinline)) inline int CallGetSystemMetrics(int n) { return GetSystemMetrics(n); }
__attribute__((noinline)) inline HBRUSH CallGetSysColorBrush(int n) { return GetSysColorBrush(n); }

}  // namespace skintest

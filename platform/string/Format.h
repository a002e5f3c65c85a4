#pragma once
// The platform's wide printf, implemented here so that every build formats
// alike whatever the C runtime does: in a wide format "%s" and "%c" take wide
// text, "%S" and "%C" narrow text (converted with the ANSI code page); "h"
// forces narrow, "l" and "w" force wide. Integer sizes: "h", "hh", "l" (32
// bits), "ll", "I64" (64 bits), "I32", "I", "z", "t", "j" (pointer-sized).
// A null string argument prints "(null)". "%n" is not supported and prints
// nothing. Thread-safe.

#include <cstdarg>
#include <string>

namespace platform {

std::wstring formatWideV(const wchar_t* format, va_list args);
std::wstring formatWide(const wchar_t* format, ...);

}  // namespace platform

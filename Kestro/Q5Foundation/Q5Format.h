// The framework's printf-style formatter over UTF-16 text.
//
// Differences from the platform's wide print that callers rely on: "%@" inserts
// the toString text of a Q5Object pointer ("(null)" for null), %s and %c take
// narrow arguments and %S and %C wide ones, and "ll" is accepted as "I64".
// Every other field goes to the platform print one at a time and is at most 255
// units long (a long %S argument excepted). A format field without a
// conversion letter ends the process after a message on the wide error stream.
// Re-entrant; %s converts under the conversion-locale mutex.
// A "%@" argument is read as a Q5Object pointer: pass static_cast<const
// Q5Object*>(p) for a class whose first base is not Q5Object (a window class
// that also derives from Q5Thread, for instance).
#pragma once

#include <cstdarg>
#include <string>

namespace Kestro {

// Clears result, then fills it from format and args.
void _q5_wstring_vformat(std::wstring& result, const wchar_t* format, va_list args);

// Convenience front end for plain wide strings.
std::wstring q5Format(const wchar_t* format, ...);

}  // namespace Kestro

// Libraries bound at run time, from the system folder only. Both programs run
// elevated, often from a download folder: a library of the same name beside
// the program, in the working folder or on PATH must never be the one that
// loads. Every run-time load of the programs goes through here; the static
// imports stay within the libraries Windows always takes from the system.
// Callable from any thread.
#pragma once

#include <windows.h>

namespace Kestro::vq7::win32 {

// The system folder's library of this name (LoadLibraryExW with
// LOAD_LIBRARY_SEARCH_SYSTEM32), or the one of that name the process already
// has; null when there is none. The caller frees what it gets.
HMODULE load_system_library(const wchar_t* name);

// A function of a system library that stays loaded for the rest of the
// process; null when the library or the function is missing. Bind it once
// (a function-local static) where it is called.
FARPROC system_library_proc(const wchar_t* library, const char* function);

template <class Function> Function system_library_function(const wchar_t* library, const char* function)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(system_library_proc(library, function)));
}

}  // namespace Kestro::vq7::win32

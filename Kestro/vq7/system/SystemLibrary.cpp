#include "Kestro/vq7/system/SystemLibrary.h"

namespace Kestro::vq7::win32 {

HMODULE load_system_library(const wchar_t* name)
{
    if (!name) return nullptr;
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC system_library_proc(const wchar_t* library, const char* function)
{
    // Never freed: the caller keeps the address for the life of the process.
    HMODULE module = load_system_library(library);
    return module ? GetProcAddress(module, function) : nullptr;
}

}  // namespace Kestro::vq7::win32
